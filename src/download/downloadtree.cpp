/*
 * Shapes catalogue entries into the dialog's set nodes and decides what each download mode may do.
 * Nodes hold only indices into the entry vector they were built from, so that vector, with States
 * computed, must accompany the tree in every later call. The dialog checks a mode with
 * CheckCanDownload, expands it with BatchEntries, and asks SkipInBatch as each entry's turn comes.
 */
#include "download/downloadtree.h"

#include <algorithm>
#include <filesystem>

#include "imaging/helpers.h"

namespace px {

// For example, set names A, A, B, A give three nodes: A {0, 1}, B {2} and A {3}.
std::vector<TDownloadSetNode> BuildDownloadTree(const std::vector<TDownloadEntry>& entries) {
    std::vector<TDownloadSetNode> tree;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The first entry always opens a set, even with an empty name: no
        // jigsaw stands in the tree without one.
        if (i == 0 || entries[i].SetName != entries[i - 1].SetName) tree.push_back({entries[i].SetName, {}});
        tree.back().Items.push_back(i);
    }
    return tree;
}

int32_t JigsawPicture(uint8_t state) {
    if (state == jsPresent) return npJigsawPresent;
    if (state == jsOtherSize) return npJigsawOtherSize;
    return npJigsawAbsent;
}

// A set with no items counts as complete, since all_of holds on an empty range.
int32_t SetPicture(const TDownloadSetNode& set, const std::vector<TDownloadEntry>& entries) {
    const bool complete = std::all_of(set.Items.begin(), set.Items.end(),
                                      [&](size_t i) { return entries[i].State == jsPresent; });
    return complete ? npSetComplete : npSetIncomplete;
}

namespace {
bool ValidSet(const std::vector<TDownloadSetNode>& tree, TTreeSelection s) {
    return s.Set >= 0 && static_cast<size_t>(s.Set) < tree.size();
}
// The set is checked first, so tree[s.Set] is only read with a valid index.
bool ValidJigsaw(const std::vector<TDownloadSetNode>& tree, TTreeSelection s) {
    return ValidSet(tree, s) && s.Item >= 0 && static_cast<size_t>(s.Item) < tree[s.Set].Items.size();
}
}  // namespace

std::string CheckCanDownload(const std::vector<TDownloadSetNode>& tree, const std::vector<TDownloadEntry>& entries,
                             int32_t mode, TTreeSelection selection) {
    if (tree.empty()) return "PX_MS_LoadList";
    switch (mode) {
        case dmSelectedJigsaw:
            return ValidJigsaw(tree, selection) ? "" : "MS_SelJigsaw";
        case dmNewInSet:
            if (!ValidSet(tree, selection)) return "PX_MS_SelSet";
            // A jigsaw of another size does not count as present, so it keeps the set open for
            // this mode.
            return SetPicture(tree[selection.Set], entries) == npSetComplete ? "PX_MS_NoNewJigsInSet" : "";
        case dmAllInSet:
            return ValidSet(tree, selection) ? "" : "PX_MS_SelSet";
        case dmNewJigsaws:
            for (const TDownloadSetNode& set : tree)
                for (size_t i : set.Items)
                    if (JigsawPicture(entries[i].State) != npJigsawPresent) return "";
            return "MS_NoNewJigs";
        // dmAllJigsaws lands here and is always allowed once a catalogue is loaded.
        default:
            return "";
    }
}

// An invalid selection gives an empty list; the two whole-catalogue modes, and any unknown mode,
// take every entry in tree order.
std::vector<size_t> BatchEntries(const std::vector<TDownloadSetNode>& tree, int32_t mode, TTreeSelection selection) {
    std::vector<size_t> out;
    if (mode == dmSelectedJigsaw) {
        if (ValidJigsaw(tree, selection)) out.push_back(tree[selection.Set].Items[selection.Item]);
    } else if (mode == dmNewInSet || mode == dmAllInSet) {
        if (ValidSet(tree, selection)) out = tree[selection.Set].Items;
    } else {
        for (const TDownloadSetNode& set : tree) out.insert(out.end(), set.Items.begin(), set.Items.end());
    }
    return out;
}

// Only the new modes skip, and only entries present with the catalogue's size; a file of another
// size is fetched again.
bool SkipInBatch(int32_t mode, const TDownloadEntry& e) {
    return (mode == dmNewInSet || mode == dmNewJigsaws) && e.State == jsPresent;
}

std::string ExistingJigsawFile(const std::string& home, const TDownloadEntry& e) {
    const std::string stem = StripExtension(e.JigName);
    // Checking the stem with ".pz4" also covers ".pz6", which has the same length and the same
    // kinds of characters.
    if (!LocalNameIsSafe(stem + ".pz4")) return {};
    std::string homeDir = home;
    AddTrailingBackslash(homeDir);
    for (const std::string& folder : {LocalSetFolder(homeDir, e.SetName), homeDir})
        for (const char* ext : {".pz4", ".pz6"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder + stem + ext, ec)) return folder + stem + ext;
        }
    return {};
}

}  // namespace px
