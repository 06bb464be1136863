#pragma once
// The open/save dialog's view of the disk: the files of one folder that a
// filter lets through, and the folder navigator (the places to start from,
// the folders leading to the current one and its sub-folders). Plain
// functions over std::filesystem; no widget.
#include <cstdint>
#include <string>
#include <vector>

namespace px {

// The files (no folders) of `folder` whose extension is one of exts, ignoring
// case, sorted by name ignoring case (ties by exact name, so the order is
// stable). A folder that cannot be read lists nothing.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::vector<std::string>& exts);

// The sub-folders of `folder`, hidden ones (leading dot) left out, sorted
// like the files.
std::vector<std::string> ListSubFolders(const std::string& folder);

// A place the navigator starts from: the player's home, the file system's
// root and the mounted volumes.
struct TNavRoot {
    std::string Path;  // ends with "/"
    std::string Name;
    enum TKind : uint8_t { Home, Root, Volume } Kind = Root;
};

// home: the player's home folder ("" none); mountParents: folders whose
// sub-folders are mounted volumes (/media/<user>, /run/media/<user>, /mnt),
// those that do not exist skipped.
std::vector<TNavRoot> BuildNavRoots(const std::string& home, const std::vector<std::string>& mountParents);
// The root the folder lies in: the longest root path that starts it; -1 none.
int32_t RootOfFolder(const std::vector<TNavRoot>& roots, const std::string& folder);

// One row of the folder list: the folders from the root down to the current
// one (opened), then the current folder's sub-folders (closed).
struct TNavEntry {
    std::string Path;  // ends with "/"
    std::string Name;
    int32_t Depth = 0;     // indent level
    bool Opened = false;   // on the way to the current folder (or the current one)
    bool Current = false;
};

// root and current end with "/"; current lies under root (else the list
// starts at current itself).
std::vector<TNavEntry> BuildNavEntries(const std::string& rootPath, const std::string& rootName,
                                       const std::string& current, const std::vector<std::string>& subFolders);

// "/a/b" -> "/a/b/"; "" stays "".
std::string FolderWithSlash(std::string folder);

}  // namespace px
