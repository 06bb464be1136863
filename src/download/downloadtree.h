#pragma once
// The catalogue as the download dialog shows it: a two-level tree of sets
// and their jigsaws with the pictures of each node, which downloads a mode
// may start, and which jigsaws a batch takes. Plain data, so the dialog's
// rules are tested without a window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "download/catalogue.h"

namespace px {

// Node pictures.
inline constexpr int32_t npSetIncomplete = 0;
inline constexpr int32_t npSetComplete = 1;
inline constexpr int32_t npJigsawAbsent = 2;
inline constexpr int32_t npJigsawPresent = 3;
inline constexpr int32_t npJigsawOtherSize = 4;

// Download modes, the order of the dialog's mode list.
inline constexpr int32_t dmSelectedJigsaw = 0;
inline constexpr int32_t dmNewInSet = 1;
inline constexpr int32_t dmAllInSet = 2;
inline constexpr int32_t dmNewJigsaws = 3;
inline constexpr int32_t dmAllJigsaws = 4;

struct TDownloadSetNode {
    std::string Name;
    std::vector<size_t> Items;  // indices into the entry list, in order
};

// Sets in catalogue order. A new set node starts at the first entry and
// whenever an entry's set name differs from the one before it (so a set
// split in two blocks gives two nodes of one name).
std::vector<TDownloadSetNode> BuildDownloadTree(const std::vector<TDownloadEntry>& entries);

int32_t JigsawPicture(uint8_t state);
// npSetComplete when every jigsaw of the set is present with its size.
int32_t SetPicture(const TDownloadSetNode& set, const std::vector<TDownloadEntry>& entries);

// The selected node: a set (Item -1) or one of its jigsaws; Set -1 for none.
struct TTreeSelection {
    int32_t Set = -1;
    int32_t Item = -1;
};

// "" when the mode may start; otherwise the key, in the language section
// "Download", of the text that says why not.
std::string CheckCanDownload(const std::vector<TDownloadSetNode>& tree, const std::vector<TDownloadEntry>& entries,
                             int32_t mode, TTreeSelection selection);

// The entries a mode goes through, in tree order (call only after
// CheckCanDownload allowed it). The "new" modes pass over a jigsaw already
// present when its turn comes: see SkipInBatch.
std::vector<size_t> BatchEntries(const std::vector<TDownloadSetNode>& tree, int32_t mode, TTreeSelection selection);
bool SkipInBatch(int32_t mode, const TDownloadEntry& e);

// Before fetching a single jigsaw: the local file it would replace, looked
// for in its set folder and then the home folder (".pz4" before ".pz6");
// "" when there is none.
std::string ExistingJigsawFile(const std::string& home, const TDownloadEntry& e);

}  // namespace px
