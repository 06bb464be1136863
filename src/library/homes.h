#pragma once
// The "Games Home" folders the open/save dialog offers: the program's own
// jigsaw folder, its former one, and the jigsaw folders of the maker's
// sibling products found through the registry store (on Linux none, unless
// a store is configured). Built once at start-up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"

namespace px {

// The two lists are kept in step: entry i of one belongs to entry i of the
// other. Every folder ends with "/".
struct THomeFolders {
    std::vector<std::string> Names;
    std::vector<std::string> Folders;
};

struct THomePaths {
    std::string JigsPath;    // the jigsaw folder under the player's documents
    std::string OldHomeDir;  // the program's folder, where jigsaws used to live
    std::string MakerDir;    // the maker's folder under the player's documents
};

// The maker's key under the current user's root.
inline constexpr std::string_view kMakerRegKey = "Software\\OrvaneGames";

// Appends the program's two entries, then one per sibling product whose
// jigsaw folder exists. The first two are appended even when their folders
// are missing.
void BuildHomeFolderList(const THomePaths& paths, const TRegistryStore& store, THomeFolders& homes);

// The names the combo shows: the first two take the language's texts when
// those are not empty.
std::vector<std::string> HomeDisplayNames(const THomeFolders& homes, std::string_view newHomeText,
                                          std::string_view oldHomeText);

// The entry whose folder is `folder` (with or without its "/"); -1 none.
int FindHomeFolder(const THomeFolders& homes, std::string_view folder);

}  // namespace px
