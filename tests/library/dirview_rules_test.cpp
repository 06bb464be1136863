// The open/save dialog's rules as tables: what OK does, the name a save
// goes to, the popup, the selection after a delete, the download match.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/dirview_rules.h"

namespace px {
namespace {

struct TOkCase {
    int32_t Mode;
    bool LevelPageActive;
    const char* Name;
    TOkAction Action;
    const char* Path;  // "" when none
    const char* Arg;
};

TEST(DirViewRules, OkFlowTable) {
    // The folder holds "Lake.pz6", "game.sv8" and "Old.SV8".
    const std::set<std::string> disk = {"/j/Lake.pz6", "/j/game.sv8", "/j/Old.SV8"};
    auto exists = [&](const std::string& p) { return disk.count(p) > 0; };
    const TOkCase cases[] = {
        // Open mode, list page: a jigsaw (or nothing named, or a file that is
        // not there) goes to the level page first; a saved game (any case)
        // opens at once.
        {kDirOpen, false, "Lake.pz6", TOkAction::ShowLevelPage, "", ""},
        {kDirOpen, false, "LAKE.PZ6", TOkAction::ShowLevelPage, "", ""},
        {kDirOpen, false, "", TOkAction::ShowLevelPage, "", ""},
        {kDirOpen, false, "Gone.pz6", TOkAction::ShowLevelPage, "", ""},
        {kDirOpen, false, "game.sv8", TOkAction::Open, "/j/game.sv8", ""},
        {kDirOpen, false, " Old.SV8 ", TOkAction::Open, "/j/Old.SV8", ""},
        {kDirOpen, false, "Gone.sv8", TOkAction::CantFindFile, "", "Gone.sv8"},
        // Open mode, level page: the jigsaw opens at the level chosen there.
        {kDirOpen, true, "Lake.pz6", TOkAction::Open, "/j/Lake.pz6", ""},
        {kDirOpen, true, "game.sv8", TOkAction::Open, "/j/game.sv8", ""},
        {kDirOpen, true, "", TOkAction::Nothing, "", ""},
        // Names: trimmed, folder part cut, slashes and "?" refused.
        {kDirOpen, true, "  C:\\pics\\Lake.pz6 ", TOkAction::Open, "/j/Lake.pz6", ""},
        {kDirOpen, true, "   ", TOkAction::EnterFileName, "", ""},
        {kDirOpen, true, "dir\\", TOkAction::EnterFileName, "", ""},
        {kDirOpen, true, "sub/Lake.pz6", TOkAction::InvalidName, "", ""},
        {kDirOpen, true, "what?.pz6", TOkAction::InvalidName, "", ""},
        {kDirOpen, true, "Gone.pz6", TOkAction::CantFindFile, "", "Gone.pz6"},
        // Save mode: no level page; always ".sv8"; the question names the
        // file replaced.
        {kDirSave, false, "new", TOkAction::Save, "/j/new.sv8", ""},
        {kDirSave, false, "game", TOkAction::AskOverwrite, "/j/game.sv8", "game.sv8"},
        {kDirSave, false, "game.pz6", TOkAction::AskOverwrite, "/j/game.sv8", "game.sv8"},
        {kDirSave, false, "Old.SV8", TOkAction::AskOverwrite, "/j/Old.SV8", "Old.SV8"},
        {kDirSave, false, "", TOkAction::Nothing, "", ""},
        {kDirSave, false, "a/b", TOkAction::InvalidName, "", ""},
    };
    for (const TOkCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.Mode) + (c.LevelPageActive ? " level" : " list") +
                     " page, name '" + c.Name + "'");
        TOkInput in;
        in.Mode = c.Mode;
        in.LevelPageActive = c.LevelPageActive;
        in.NameText = c.Name;
        in.Folder = "/j/";
        const TOkDecision d = DecideOk(in, exists);
        EXPECT_EQ(d.Action, c.Action);
        if (*c.Path) {
            EXPECT_EQ(d.Path, c.Path);
        }
        EXPECT_EQ(d.Arg, c.Arg);
    }
}

TEST(DirViewRules, SaveNameAlwaysEndsInSv8) {
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game.sv8"},         {"game.pz6", "game.sv8"},       {"game.sv8", "game.sv8"},
        {"Game.SV8", "Game.SV8"},     {"my.game.v2", "my.game.sv8"},  {"name.", "name.sv8"},
        {".hidden", ".hidden.sv8"},   {"Lake at dusk.jpg", "Lake at dusk.sv8"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(SaveFileName(typed), saved) << typed;
}

TEST(DirViewRules, OkCaptionFollowsModePageAndName) {
    EXPECT_EQ(OkCaptionKey(kDirSave, true, "x.pz6"), "B_Save");
    EXPECT_EQ(OkCaptionKey(kDirOpen, true, "x.pz6"), "B_Next");
    EXPECT_EQ(OkCaptionKey(kDirOpen, true, ""), "B_Next");
    EXPECT_EQ(OkCaptionKey(kDirOpen, true, "x.SV8"), "B_Open");
    EXPECT_EQ(OkCaptionKey(kDirOpen, false, "x.pz6"), "B_Open");
}

TEST(DirViewRules, PopupShowsTheItemsOfTheSelection) {
    const TPopupItems none = PopupItemsFor(false, "");
    EXPECT_FALSE(none.JigsOpen || none.GamesOpen || none.OpenSep || none.JigsDel || none.GamesDel);
    EXPECT_TRUE(none.GamesDelAll);
    const TPopupItems jig = PopupItemsFor(true, "a.pz6");
    EXPECT_TRUE(jig.JigsOpen && jig.JigsDel && jig.OpenSep);
    EXPECT_FALSE(jig.GamesOpen || jig.GamesDel);
    const TPopupItems game = PopupItemsFor(true, "a.Sv8");
    EXPECT_TRUE(game.GamesOpen && game.GamesDel && game.OpenSep);
    EXPECT_FALSE(game.JigsOpen || game.JigsDel);
}

TEST(DirViewRules, SelectionAfterDeleteTable) {
    // (deleted index, items left) -> index selected
    const int32_t cases[][3] = {{0, 0, -1}, {3, 3, 2}, {1, 3, 1}, {0, 2, 0}, {5, 2, 1}};
    for (const auto& c : cases) EXPECT_EQ(SelectionAfterDelete(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(DirViewRules, DownloadedJigsawIsFoundWithItsExtensionReplaced) {
    const std::set<std::string> disk = {"/d/Sea.pz4", "/d/Hills.pz6"};
    auto exists = [&](const std::string& p) { return disk.count(p) > 0; };
    const std::vector<std::string> order = {".pz6", ".pz4"};
    // The download run may name the jigsaw with its archive's extension.
    EXPECT_EQ(FindDownloadedJigsaw("/d/Sea.rar", order, exists), "/d/Sea.pz4");
    EXPECT_EQ(FindDownloadedJigsaw("/d/Hills", order, exists), "/d/Hills.pz6");
    EXPECT_EQ(FindDownloadedJigsaw("/d/None.rar", order, exists), "");
    EXPECT_EQ(FindDownloadedJigsaw("", order, exists), "");
    const std::vector<std::string> names = {"aa.pz6", "SEA.pz4", "sea.sv8"};
    EXPECT_EQ(FindByStem(names, "/d/Sea.rar"), 1);
    EXPECT_EQ(FindByStem(names, "/d/zz.rar"), -1);
}

TEST(DirViewRules, NamesAndFilters) {
    EXPECT_EQ(ExtLower("A.PZ6"), ".pz6");
    EXPECT_EQ(ExtLower("dir.v2/file"), "");
    EXPECT_EQ(FileNamePart("C:x.pz6"), "x.pz6");
    EXPECT_EQ(FindName({"a.pz6", "A.pz6", "b.pz6"}, "A.pz6"), 1);  // the exact spelling wins
    EXPECT_EQ(FindName({"a.pz6", "b.pz6"}, "B.PZ6"), 1);
    const auto open = FilterTable(kDirOpen, {"all", "ours", "saved", "glt", "vlr"});
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(MaskText(open[1].Exts), "*.pz6;*.pz4");
    EXPECT_EQ(MaskText(open[0].Exts), "*.pz6;*.pz4;*.sv8;*.glt;*.vlr");
    const auto save = FilterTable(kDirSave, {"all", "ours", "saved", "glt", "vlr"});
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].Caption, "saved");
    EXPECT_TRUE(MatchesExts("X.GLT", open[0].Exts));
    EXPECT_FALSE(MatchesExts("x.jpg", open[0].Exts));
}

}  // namespace
}  // namespace px
