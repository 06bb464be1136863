// The recent-files list of the File menu.
#include "game/recentfiles.h"

#include <algorithm>

#include "imaging/helpers.h"

namespace px {

void AddRecentFile(TRecentFiles& files, int32_t& lastFileNum, const std::string& path) {
    if (path.empty()) return;
    const int32_t count = std::clamp(lastFileNum, 0, kRecentFileCount);
    int32_t k = -1;
    for (int32_t i = 0; i < count && k < 0; ++i)
        if (SameTextIgnoringCase(files[static_cast<size_t>(i)].sPath, path)) k = i;
    // Found: the entries above it move down one place; not found: all of
    // them do, the last falling off.
    const int32_t last = k >= 0 ? k : kRecentFileCount - 1;
    for (int32_t i = last; i > 0; --i) files[static_cast<size_t>(i)] = files[static_cast<size_t>(i - 1)];
    files[0] = TRecentFile{path, RecentFileName(path)};
    lastFileNum = k >= 0 ? count : std::min(count + 1, kRecentFileCount);
}

std::string RecentFileCaption(int32_t i, const TRecentFile& file, bool nameOnly) {
    return "&" + std::to_string(i + 1) + ". " + (nameOnly ? file.sName : file.sPath);
}

}  // namespace px
