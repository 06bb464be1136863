#pragma once
// The four recent files of the File menu, newest first. The settings load
// and save them (settings/setengine.h); the main window shows them.
#include <array>
#include <cstdint>
#include <string>

#include "settings/setengine.h"

namespace px {

using TRecentFiles = std::array<TRecentFile, kRecentFileCount>;

// Puts path at the head: a path already listed (compared ignoring case)
// moves up and the count stays; a new one pushes the oldest out when all
// four are taken. An empty path changes nothing.
void AddRecentFile(TRecentFiles& files, int32_t& lastFileNum, const std::string& path);

// The menu caption of entry i: "&1. " and the text shown, with the position
// as accelerator digit. As loaded at start-up the item shows the full path;
// once a file was added during this run, the file name.
std::string RecentFileCaption(int32_t i, const TRecentFile& file, bool nameOnly);

}  // namespace px
