/*
 * Tests the download tree: how catalogue entries are grouped into set nodes, which picture a set
 * or jigsaw gets, which message key blocks each download mode for a given selection, which entry
 * indexes a batch covers and skips, and where an already downloaded jigsaw file is looked for.
 * Entries builds the test input from set names and states, where 0 is absent, 1 is present and 2
 * is present with another size.
 */
#include "download/downloadtree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download/temp_dir.h"

namespace px {
namespace {

// Jigsaw names are j0.rar, j1.rar and so on by position, so each entry can be told apart by its
// index.
std::vector<TDownloadEntry> Entries(const std::vector<std::pair<std::string, uint8_t>>& sets) {
    std::vector<TDownloadEntry> out;
    for (const auto& [set, state] : sets) {
        TDownloadEntry e;
        e.SetName = set;
        e.JigName = "j" + std::to_string(out.size()) + ".rar";
        e.State = state;
        out.push_back(e);
    }
    return out;
}

// A new set node starts only where the set name differs from the entry before. The "A" that
// follows "B" therefore gets a fourth node, and the empty name forms a set of its own. A set is
// complete only when every one of its entries has state 1.
TEST(DownloadTree, SetNodesFollowAdjacency) {
    const auto entries = Entries({{"", 0}, {"", 1}, {"A", 1}, {"A", 1}, {"B", 2}, {"A", 0}});
    const auto tree = BuildDownloadTree(entries);
    ASSERT_EQ(tree.size(), 4u);  // "", A, B, and A again
    EXPECT_EQ(tree[0].Name, "");
    EXPECT_EQ(tree[0].Items, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(tree[1].Items, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(tree[3].Name, "A");
    EXPECT_EQ(tree[3].Items, std::vector<size_t>{5});
    EXPECT_EQ(SetPicture(tree[0], entries), npSetIncomplete);
    EXPECT_EQ(SetPicture(tree[1], entries), npSetComplete);
    EXPECT_EQ(SetPicture(tree[2], entries), npSetIncomplete);  // present with another size is not complete
    EXPECT_EQ(JigsawPicture(jsAbsent), npJigsawAbsent);
    EXPECT_EQ(JigsawPicture(jsPresent), npJigsawPresent);
    EXPECT_EQ(JigsawPicture(jsOtherSize), npJigsawOtherSize);
    EXPECT_TRUE(BuildDownloadTree({}).empty());
}

// CheckCanDownload returns the language key of the message that blocks the download, or an empty
// string when it may go ahead. A selection is {Set, Item}, where -1 as the item means the set
// itself.
TEST(DownloadTree, CheckCanDownload) {
    const auto partial = Entries({{"Done", 1}, {"Done", 1}, {"Open", 0}, {"Open", 2}});
    const auto complete = Entries({{"Done", 1}, {"Done", 1}});
    const auto treeP = BuildDownloadTree(partial);
    const auto treeC = BuildDownloadTree(complete);
    const TTreeSelection none;
    const TTreeSelection doneSet{0, -1}, doneJig{0, 1}, openSet{1, -1}, openJig{1, 0};
    struct Case {
        const std::vector<TDownloadSetNode>* tree;
        const std::vector<TDownloadEntry>* entries;
        int32_t mode;
        TTreeSelection sel;
        const char* key;
    };
    const std::vector<TDownloadSetNode> noTree;
    // Without a tree, every mode asks for the list to be loaded. The new-in-set mode judges the
    // selected item's whole set, so an item in the completed "Done" set still gets the
    // no-new-jigsaws key.
    const Case cases[] = {
        {&noTree, &partial, dmAllJigsaws, none, "PX_MS_LoadList"},
        {&treeP, &partial, dmSelectedJigsaw, none, "MS_SelJigsaw"},
        {&treeP, &partial, dmSelectedJigsaw, openSet, "MS_SelJigsaw"},
        {&treeP, &partial, dmSelectedJigsaw, doneJig, ""},
        {&treeP, &partial, dmNewInSet, none, "PX_MS_SelSet"},
        {&treeP, &partial, dmNewInSet, doneSet, "PX_MS_NoNewJigsInSet"},
        {&treeP, &partial, dmNewInSet, doneJig, "PX_MS_NoNewJigsInSet"},
        {&treeP, &partial, dmNewInSet, openJig, ""},
        {&treeP, &partial, dmAllInSet, none, "PX_MS_SelSet"},
        {&treeP, &partial, dmAllInSet, doneSet, ""},
        {&treeP, &partial, dmNewJigsaws, none, ""},
        {&treeC, &complete, dmNewJigsaws, none, "MS_NoNewJigs"},
        {&treeC, &complete, dmAllJigsaws, none, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCanDownload(*c.tree, *c.entries, c.mode, c.sel), c.key)
            << "mode " << c.mode << " set " << c.sel.Set << " item " << c.sel.Item;
}

// Selection {1, 0} is the first item of set B, which is entry 2. The all-in-set mode takes the
// whole set even when an item is selected.
TEST(DownloadTree, BatchEntriesByMode) {
    const auto entries = Entries({{"A", 1}, {"A", 0}, {"B", 2}, {"B", 1}});
    const auto tree = BuildDownloadTree(entries);
    EXPECT_EQ(BatchEntries(tree, dmSelectedJigsaw, {1, 0}), std::vector<size_t>{2});
    EXPECT_EQ(BatchEntries(tree, dmAllInSet, {1, 1}), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(BatchEntries(tree, dmNewJigsaws, {}), (std::vector<size_t>{0, 1, 2, 3}));
    std::vector<size_t> fetched;
    // The new-jigsaws batch lists every entry. SkipInBatch then drops the present ones (state 1)
    // and keeps absent and other-size ones, but in all-in-set mode it skips nothing.
    for (size_t i : BatchEntries(tree, dmNewJigsaws, {}))
        if (!SkipInBatch(dmNewJigsaws, entries[i])) fetched.push_back(i);
    EXPECT_EQ(fetched, (std::vector<size_t>{1, 2}));
    EXPECT_FALSE(SkipInBatch(dmAllInSet, entries[0]));
}

// Each file written is one the lookup prefers over those written before it. The full order is the
// set folder's .pz4, then its .pz6, then home's .pz4, then home's .pz6, and an empty string when
// none exists.
TEST(DownloadTree, ExistingFileLookupOrder) {
    test::TTempDir home;
    std::filesystem::create_directory(home.Path() / "S");
    TDownloadEntry e;
    e.SetName = "S";
    e.JigName = "j.rar";
    EXPECT_EQ(ExistingJigsawFile(home.Dir(), e), "");
    test::WriteFile(home.File("j.pz6"), "x");
    EXPECT_EQ(ExistingJigsawFile(home.Dir(), e), home.Dir() + "j.pz6");
    test::WriteFile(home.File("j.pz4"), "x");
    EXPECT_EQ(ExistingJigsawFile(home.Dir(), e), home.Dir() + "j.pz4");
    test::WriteFile(home.File("S/j.pz6"), "x");
    EXPECT_EQ(ExistingJigsawFile(home.Dir(), e), home.Dir() + "S/j.pz6");
    test::WriteFile(home.File("S/j.pz4"), "x");
    EXPECT_EQ(ExistingJigsawFile(home.Dir(), e), home.Dir() + "S/j.pz4");
}

}  // namespace
}  // namespace px
