/*
 * Tests how the game's folder set is built and filled, and how files are moved into it. Each test
 * makes a fresh TTempHome that supplies a program folder, a registry store and user folders.
 * InitPaths reads the user folders from the registry store, derives every path, and creates the
 * data folders. On first start it also copies shipped settings, moves old games out of the program
 * folder and copies listed jigsaws. A start counts as the first only while the settings file is
 * missing, so tests write sIniFile before calling InitPaths again to act as a later start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/paths.h"
#include "home_fixture.h"
#include "platform/registry_store.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TTempHome;
using testing::WriteFile;

// Every folder path ends in a slash, and derived file paths are built by appending a name to one
// of those folders.
TEST(InitPaths, MakesTheFolderSetFromTheUserFolders) {
    TTempHome home;
    TPaths p;
    InitPaths(p, home.Prog, *home.Registry);
    EXPECT_EQ(p.sProgDir, home.Prog + "/");
    EXPECT_EQ(p.sDocsDir, home.Docs + "/");
    EXPECT_EQ(p.sPicturesDir, home.Pics + "/");
    // Only the data folder gets its own program subfolder; documents and pictures are used as the
    // registry gives them.
    EXPECT_EQ(p.sAppDataDir, home.Data + "/Parvex/");
    EXPECT_EQ(p.sUserDir, home.UserDir());
    // Jigsaws, saves and the last-save folder all start out as the user folder.
    EXPECT_EQ(p.sJigsPath, p.sUserDir);
    EXPECT_EQ(p.sSavesPath, p.sUserDir);
    EXPECT_EQ(p.sLastSaveDir, p.sSavesPath);
    EXPECT_EQ(p.sAutoSave, p.sUserDir + "autosaved.sv8");
    EXPECT_EQ(p.sSaveTemp, p.sUserDir + "parvex.svt");
    EXPECT_EQ(p.sIniFile, p.sAppDataDir + "parvex.ini");
    EXPECT_EQ(p.sIniFileW, p.sAppDataDir + "parvex_unicode.ini");
    EXPECT_EQ(p.sLangDir, p.sProgDir + "language/");
    EXPECT_EQ(p.sBkgPicsDir, p.sProgDir + "bkg-pics/");
    EXPECT_EQ(p.sDatFile, p.sProgDir + "pic_parvex.dat");
    // The data home did not exist on this fresh account: made with the rest.
    for (const std::string& dir : {p.sAppDataDir, p.sMakerDir, p.sUserDir, p.sCacheDir})
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    // This is true because no settings file existed before this call.
    EXPECT_TRUE(p.bFirstRun);
    EXPECT_TRUE(p.DistJigList.empty());  // no list shipped: nothing to copy
}

// bFirstRun is decided before the shipped settings are copied. A second start then finds the
// copied file, so it does not overwrite the player's edit.
TEST(InitPaths, ShippedSettingsAreCopiedOnceAndEndTheFirstRun) {
    TTempHome home;
    WriteFile(fs::path(home.Prog) / "parvex.ini", "[Main]\n");
    TPaths p;
    InitPaths(p, home.Prog, *home.Registry);
    EXPECT_TRUE(p.bFirstRun);  // tested before the copy
    EXPECT_EQ(ReadFile(p.sIniFile), "[Main]\n");
    // This stands for the player changing their settings between starts.
    WriteFile(p.sIniFile, "[Main]\nmine\n");
    TPaths again;
    InitPaths(again, home.Prog, *home.Registry);
    EXPECT_FALSE(again.bFirstRun);
    EXPECT_EQ(ReadFile(p.sIniFile), "[Main]\nmine\n");  // the player's settings stay
}

// The registry holds documents and data but no pictures entry, so pictures fall back to the
// program folder.
TEST(InitPaths, NoPicturesFolderMeansTheProgramFolder) {
    TTempHome home;
    TMemoryRegistryStore registry;
    const std::string key(TSystemRegistryStore::ShellFoldersKey);
    registry.SetString(TRegRoot::CurrentUser, key, "Personal", home.Docs);
    registry.SetString(TRegRoot::CurrentUser, key, "Local AppData", home.Data);
    TPaths p;
    InitPaths(p, home.Prog, registry);
    EXPECT_EQ(p.sPicturesDir, p.sProgDir);
}

TEST(InitPaths, NoHomeFolderAtAllKeepsEverythingOffTheRoot) {
    TTempHome home;
    const fs::path before = fs::current_path();
    // With an empty registry, the folders fall back to paths relative to the working directory.
    // The test moves into the temporary directory so that nothing is made elsewhere.
    fs::current_path(home.Dir.Path());
    TPaths p;
    InitPaths(p, home.Prog, TEmptyRegistryStore());
    // The working directory is restored before any check, so a failing check cannot leave later
    // tests in the temporary directory.
    fs::current_path(before);
    EXPECT_EQ(p.sDocsDir, "./");
    EXPECT_EQ(p.sAppDataDir, "./Parvex/");
    // The document and data subfolders are created under the working directory.
    EXPECT_TRUE(fs::is_directory(home.Dir / "Orvane Games" / "Parvex"));
    EXPECT_TRUE(fs::is_directory(home.Dir / "Parvex"));
}

// CopyIfMissing returns true only when it wrote the destination. Its third argument removes the
// source, but only after a copy succeeds.
TEST(CopyIfMissing, CopiesOnlyWhatIsMissingAndMovesWhenAsked) {
    testing::TTempHome home;
    const fs::path d = home.Dir.Path();
    WriteFile(d / "src", "new");
    WriteFile(d / "there", "old");
    // An existing destination blocks the copy: the call returns false and both files are left as
    // they were.
    EXPECT_FALSE(CopyIfMissing((d / "src").string(), (d / "there").string(), true));
    EXPECT_EQ(ReadFile(d / "there"), "old");
    EXPECT_TRUE(fs::exists(d / "src"));  // nothing copied, so nothing deleted
    // A missing source gives false and creates no destination.
    EXPECT_FALSE(CopyIfMissing((d / "absent").string(), (d / "dest").string(), false));
    EXPECT_FALSE(fs::exists(d / "dest"));
    EXPECT_TRUE(CopyIfMissing((d / "src").string(), (d / "dest").string(), true));
    EXPECT_EQ(ReadFile(d / "dest"), "new");
    EXPECT_FALSE(fs::exists(d / "src"));
    // No half-copied file is left beside the destination.
    for (const auto& e : fs::directory_iterator(d)) EXPECT_EQ(e.path().string().find(".part"), std::string::npos);
}

// The first run takes the jigsaws and saved games out of the program folder.
TEST(MigrateHomeFiles, CopiesJigsawsMovesSavesAndKeepsWhatIsThere) {
    TTempHome home;
    const fs::path prog = home.Prog;
    const fs::path user = home.UserDir();
    WriteFile(prog / "a.pz6", "jig a");
    // The search goes into subfolders, and the extension test ignores case.
    WriteFile(prog / "sub" / "b.PZ4", "jig b");
    WriteFile(prog / "c.sv8", "save c");
    WriteFile(prog / "d.sv8", "save d, old copy");
    WriteFile(user / "d.sv8", "save d, the player's");
    WriteFile(prog / "notes.txt", "not a game");
    WriteFile(prog / "empty" / "readme", "no games here");
    TPaths p;
    InitPaths(p, home.Prog, *home.Registry);

    // sourceStays false means the file was moved, not copied. Jigsaws are copied and saves are
    // moved.
    struct Case {
        std::string rel;
        bool sourceStays;
        std::string dest;  // "" = must not be made
    } cases[] = {
        {"a.pz6", true, "jig a"},
        {"sub/b.PZ4", true, "jig b"},
        {"c.sv8", false, "save c"},
        {"d.sv8", true, "save d, the player's"},  // already present: neither copied nor deleted
        {"notes.txt", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(prog / c.rel), c.sourceStays) << c.rel;
        if (c.dest.empty()) EXPECT_FALSE(fs::exists(user / c.rel)) << c.rel;
        else EXPECT_EQ(ReadFile(user / c.rel), c.dest) << c.rel;
    }
    // Folders are created only when a game file is copied into them.
    EXPECT_FALSE(fs::exists(user / "empty"));  // no folder without a game in it
    const std::vector<std::string> from = p.MovedFrom;
    // Four game files sit in the program folder, and the move lists hold four entries; the first
    // maps a.pz6 into the user folder.
    ASSERT_EQ(from.size(), 4u);
    EXPECT_EQ(p.MovedTo.size(), 4u);
    EXPECT_EQ(from[0], p.sProgDir + "a.pz6");
    EXPECT_EQ(p.MovedTo[0], p.sUserDir + "a.pz6");

    // A second start migrates nothing: the settings file now exists.
    WriteFile(p.sIniFile, "x");
    WriteFile(prog / "late.pz6", "late");
    TPaths again;
    InitPaths(again, home.Prog, *home.Registry);
    EXPECT_TRUE(again.MovedFrom.empty());
    EXPECT_FALSE(fs::exists(user / "late.pz6"));
}

TEST(MigrateHomeFiles, FollowsNoLinksAndNeverCopiesAFolderIntoItself) {
    TTempHome home;
    const fs::path prog = home.Prog;
    const fs::path outside = home.Dir / "outside";
    WriteFile(outside / "secret.pz6", "not the program's");
    WriteFile(prog / "x.pz6", "x");
    // Following this link would walk the same tree again and again.
    fs::create_directory_symlink(prog, prog / "loop");          // a loop back up the tree
    // Following this link would reach files outside the program folder.
    fs::create_directory_symlink(outside, prog / "elsewhere");  // a way out of it
    fs::create_symlink(outside / "secret.pz6", prog / "link.pz6");
    // The jigsaw folder lies inside the program folder.
    const fs::path dest = prog / "home";
    WriteFile(dest / "already.pz6", "already");
    TPaths p;
    // The call is made directly, with a destination that lies inside the source, to check that the
    // walk skips its own output.
    MigrateHomeFiles(p, home.Prog + "/", dest.string() + "/");
    EXPECT_EQ(ReadFile(dest / "x.pz6"), "x");
    EXPECT_FALSE(fs::exists(dest / "loop"));
    EXPECT_FALSE(fs::exists(dest / "elsewhere"));
    EXPECT_FALSE(fs::exists(dest / "link.pz6"));
    // The destination folder is not copied into itself.
    EXPECT_FALSE(fs::exists(dest / "home"));
    EXPECT_EQ(p.MovedFrom, std::vector<std::string>{home.Prog + "/x.pz6"});
}

TEST(DistJigList, ListedJigsawsComeBackAndStayInsideTheProgramFolder) {
    TTempHome home;
    const fs::path prog = home.Prog;
    WriteFile(home.Dir / "secret.pz6", "outside");
    WriteFile(prog / "Mountain Lake.pz6", "lake");
    WriteFile(prog / "jigsaws" / "Harbour.pz6", "harbour");
    // The list uses backslash separators, CRLF line ends, a blank line, and entries that leave the
    // program folder.
    WriteFile(prog / "distjiglist.txt",
              "\xEF\xBB\xBFMountain Lake.pz6\r\n"
              "jigsaws\\Harbour.pz6\r\n"
              "\r\n"
              "../secret.pz6\r\n"
              "/etc/hostname\r\n"
              "C:\\secret.pz6\r\n"
              "jigsaws/../../secret.pz6\r\n");
    TPaths p;
    InitPaths(p, home.Prog, *home.Registry);
    // Backslashes become slashes. The blank line and every entry that is absolute, has a drive
    // letter, or climbs out of the program folder are dropped.
    EXPECT_EQ(p.DistJigList, (std::vector<std::string>{"Mountain Lake.pz6", "jigsaws/Harbour.pz6"}));
    EXPECT_EQ(p.DistJigCount, 2);
    const fs::path user = home.UserDir();
    EXPECT_EQ(ReadFile(user / "Mountain Lake.pz6"), "lake");
    EXPECT_EQ(ReadFile(user / "jigsaws" / "Harbour.pz6"), "harbour");
    // Nothing landed outside the user folder by way of the escaping entries.
    EXPECT_FALSE(fs::exists(home.Dir / "home/Documents/Orvane Games/secret.pz6"));

    // The player deletes one and changes the other: the deleted one comes
    // back at the next start, the changed one is left alone.
    fs::remove(user / "Mountain Lake.pz6");
    WriteFile(user / "jigsaws" / "Harbour.pz6", "the player's own");
    // Listed jigsaws are copied again on a later start, not just the first. A copy still happens
    // only where the file is missing.
    WriteFile(p.sIniFile, "x");
    TPaths next;
    InitPaths(next, home.Prog, *home.Registry);
    EXPECT_EQ(ReadFile(user / "Mountain Lake.pz6"), "lake");
    EXPECT_EQ(ReadFile(user / "jigsaws" / "Harbour.pz6"), "the player's own");
}

}  // namespace
}  // namespace px
