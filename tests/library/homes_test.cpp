// The "Games Home" list: the program's two entries and the siblings found
// through the registry store.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/homes.h"
#include "support/tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// With an empty store, the list holds only the program's own two folders, and the third folder
// passed in is never listed.
TEST(HomeFolders, WithoutSiblingsOnlyTheProgramsTwoEntries) {
    TEmptyRegistryStore empty;
    THomeFolders homes;
    // The first two paths become the two entries; the third path is used only when a sibling's own
    // path is missing.
    BuildHomeFolderList({"/docs/Parvex/Jigsaws", "/opt/parvex/", "/docs/Orvane Games/"}, empty, homes);
    ASSERT_EQ(homes.Names.size(), 2u);
    // A trailing slash is added where missing, and a path that already ends in one keeps a single
    // slash.
    EXPECT_EQ(homes.Folders[0], "/docs/Parvex/Jigsaws/");
    EXPECT_EQ(homes.Folders[1], "/opt/parvex/");
    EXPECT_EQ(HomeDisplayNames(homes, "New", "")[0], "New");
    EXPECT_EQ(HomeDisplayNames(homes, "New", "")[1], "Parvex Old Home");
    // Lookup matches a folder written without its trailing slash, but a bare parent such as "/opt"
    // is not a match and gives -1.
    EXPECT_EQ(FindHomeFolder(homes, "/opt/parvex"), 1);
    EXPECT_EQ(FindHomeFolder(homes, "/opt"), -1);
}

// Each sibling key in the store resolves to its install path, to a jigsaws subfolder, or to a
// folder in the maker path, or it is dropped.
TEST(HomeFolders, SiblingsFromTheStore) {
    TTempDir tmp;
    const fs::path maker = tmp / "maker";
    fs::create_directories(maker / "Velra Jigsaw 2" / "Jigsaws");      // the player's own folder
    fs::create_directories(tmp / "glint" / "jigsaws");                  // never looked into
    fs::create_directories(tmp / "velra1");                             // no jigsaws/ inside
    fs::create_directories(tmp / "velra3" / "jigsaws");
    TMemoryRegistryStore store;
    const std::string key = "Software\\OrvaneGames\\";
    store.SetString(TRegRoot::CurrentUser, key + "Parvex", "InstPath", (tmp / "self").string());
    store.SetString(TRegRoot::CurrentUser, key + "Glintory 1.5", "InstPath", (tmp / "glint").string());
    store.SetString(TRegRoot::CurrentUser, key + "Velra Jigsaw", "InstPath", (tmp / "velra1").string());
    store.SetString(TRegRoot::CurrentUser, key + "Velra Jigsaw 2", "InstPath", (tmp / "gone").string());
    store.SetString(TRegRoot::CurrentUser, key + "VELRA JIGSAW 3", "InstPath", (tmp / "velra3").string());
    store.SetString(TRegRoot::CurrentUser, key + "Glintory 2", "InstPath", (tmp / "missing").string());
    THomeFolders homes;
    // "/j/" and "/p/" are the program's entries; the maker path is where a sibling whose install
    // path is gone is looked for.
    BuildHomeFolderList({"/j/", "/p/", maker.string()}, store, homes);
    const std::vector<std::string> names = {"Parvex New Home", "Parvex Old Home", "Glintory 1.5",
                                            "Velra Jigsaw", "Velra Jigsaw 2", "VELRA JIGSAW 3"};
    EXPECT_EQ(homes.Names, names);
    ASSERT_EQ(homes.Folders.size(), names.size());
    // The glint install holds a jigsaws folder, yet its entry is the install path itself.
    EXPECT_EQ(homes.Folders[2], (tmp / "glint").string() + "/");
    EXPECT_EQ(homes.Folders[3], (tmp / "velra1").string() + "/");
    // "gone" does not exist, so the entry falls back to the folder named after the key, with its
    // "Jigsaws" subfolder, under the maker path.
    EXPECT_EQ(homes.Folders[4], (maker / "Velra Jigsaw 2" / "Jigsaws").string() + "/");
    // "Glintory 2" points at a missing folder with no fallback, so it is absent from the names
    // above.
    EXPECT_EQ(homes.Folders[5], (tmp / "velra3" / "jigsaws").string() + "/");
}

}  // namespace
}  // namespace px
