/*
 * Checks what happens when a game is closed. AskSaveChanges is driven through a TSaveQuestion
 * whose Ask, Save and SaveAs callbacks record into an Answer. FormCloseQuery is checked for how it
 * handles the in-action guard and the settings save. The real TF_Main window is then closed under
 * a scripted message-box answerer. Last come ResolveStartFile's choice between the argument and
 * the recent list, and QuickHelpPlace's position.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host.h"
#include "game/closequery.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/startup.h"
#include "home_fixture.h"

namespace px {
namespace {

// Reply, SaveWorks and Solve are inputs that the callbacks hand back. Saved, SaveAsCalls and Asked
// record what AskSaveChanges called.
struct Answer {
    int32_t Reply = kIdCancel;
    bool SaveWorks = true;
    std::string Solve;
    // What happened.
    std::vector<std::string> Saved;
    int SaveAsCalls = 0;
    int Asked = 0;
};

// The callbacks capture a by reference, so the caller reads the counts from a once AskSaveChanges
// returns.
bool AskWith(Answer& a, bool modified) {
    TSaveQuestion q;
    q.bModified = modified;
    q.sSolve = &a.Solve;
    q.sAutoSave = "/s/autosaved.sv8";
    q.Question = "Save?";
    q.Ask = [&](const std::string&, int32_t flags) {
        ++a.Asked;
        // Every question must be asked with flags 35; the reply is passed back unchanged.
        EXPECT_EQ(flags, 35);
        return a.Reply;
    };
    q.Save = [&](const std::string& path) {
        a.Saved.push_back(path);
        return a.SaveWorks;
    };
    q.SaveAs = [&] {
        ++a.SaveAsCalls;
        return a.SaveWorks;
    };
    return AskSaveChanges(q);
}

// In the last case, Solve differs from sAutoSave only in letter case, yet it still goes to SaveAs
// rather than Save. So that comparison ignores case.
TEST(AskSaveChanges, AnswersAndSaves) {
    struct Case {
        const char* name;
        bool modified;
        int32_t reply;
        bool saveWorks;
        std::string solve;
        bool goOn;
        size_t saves;
        int saveAs;
    } cases[] = {
        {"unchanged", false, kIdCancel, true, "/s/g.sv8", true, 0, 0},
        {"no drops the changes", true, kIdNo, true, "/s/g.sv8", true, 0, 0},
        {"cancel stays", true, kIdCancel, true, "/s/g.sv8", false, 0, 0},
        {"yes saves", true, kIdYes, true, "/s/g.sv8", true, 1, 0},
        {"yes, the save fails: stay", true, kIdYes, false, "/s/g.sv8", false, 1, 0},
        {"never saved: save as", true, kIdYes, true, "", true, 0, 1},
        {"save as cancelled", true, kIdYes, false, "", false, 0, 1},
        {"the autosave file is no target", true, kIdYes, true, "/S/AUTOSAVED.SV8", true, 0, 1},
    };
    for (const Case& c : cases) {
        Answer a;
        a.Reply = c.reply;
        a.SaveWorks = c.saveWorks;
        a.Solve = c.solve;
        EXPECT_EQ(AskWith(a, c.modified), c.goOn) << c.name;
        EXPECT_EQ(a.Saved.size(), c.saves) << c.name;
        EXPECT_EQ(a.SaveAsCalls, c.saveAs) << c.name;
        // The question is put only when there are changes, so an unchanged game closes without a
        // prompt.
        EXPECT_EQ(a.Asked, c.modified ? 1 : 0) << c.name;
    }
}

// While work runs, or while inAction is already set, the close is refused without asking. Cancel
// leaves the guard clear. Yes sets it and saves the settings once.
TEST(FormCloseQuery, RefusedWhileWorkRunsKeepsTheGuardOnClose) {
    int asked = 0, settingsSaved = 0;
    bool answer = false;
    const auto ask = [&] {
        ++asked;
        return answer;
    };
    const auto save = [&] { ++settingsSaved; };

    bool inAction = false;
    EXPECT_FALSE(FormCloseQuery(inAction, /*busy*/ true, ask, save));  // a cut or load runs
    inAction = true;
    EXPECT_FALSE(FormCloseQuery(inAction, false, ask, save));  // a save runs: no second one
    EXPECT_TRUE(inAction);                                     // and its guard is left alone
    EXPECT_EQ(asked, 0);

    inAction = false;
    EXPECT_FALSE(FormCloseQuery(inAction, false, ask, save));  // Cancel
    EXPECT_FALSE(inAction);                                    // autosave may run again
    EXPECT_EQ(settingsSaved, 0);

    answer = true;
    EXPECT_TRUE(FormCloseQuery(inAction, false, ask, save));
    EXPECT_TRUE(inAction);  // no autosave during shut-down
    EXPECT_EQ(settingsSaved, 1);
}

// The real window: its close request goes through the same query.
class MainWindowClose : public ::testing::Test {
protected:
    void TearDown() override { SetMsgBoxAnswerer(nullptr); }
    testing::TTempHome home;
};

TEST_F(MainWindowClose, YesWithAFailingSaveKeepsTheWindowOpen) {
    TF_Main w(home.Env());
    w.SetFormReady(true);
    w.show();
    w.Session().Paths.sSolve = w.Session().Paths.sSavesPath + "mine.sv8";
    w.SetModified();
    std::vector<std::string> shown;
    // Flags 35 marks the save question and gets Yes. Any other box, here the failure message, gets
    // Ok.
    SetMsgBoxAnswerer([&](const std::string& text, int32_t flags) {
        shown.push_back(text);
        return flags == 35 ? kIdYes : kIdOk;
    });
    EXPECT_FALSE(w.close());  // no game to write: the save fails and says so
    EXPECT_TRUE(w.isVisible());
    // The two messages are the question and then the failure report, which names the file.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("mine.sv8"), std::string::npos);
    EXPECT_FALSE(w.InAction());
    // The failed save leaves the game marked modified.
    EXPECT_TRUE(w.Session().Settings.AutoSave.bModified);

    SetMsgBoxAnswerer([](const std::string&, int32_t) { return kIdNo; });
    EXPECT_TRUE(w.close());
    // The second close is answered No, so it goes through, and the settings file is written on the
    // way out.
    EXPECT_TRUE(std::filesystem::exists(w.Session().Paths.sIniFileW));  // the settings were saved on the way out
}

TEST_F(MainWindowClose, RefusedWhileTheProgressPanelShows) {
    TF_Main w(home.Env());
    w.SetFormReady(true);
    w.show();
    // Stepping the progress panel sets bBusy, and that alone refuses the close until HideProgress
    // clears it.
    w.Host().ShowProgress("Prog_OpenJig", 3);
    w.Host().StepProgress();
    EXPECT_TRUE(w.BusyState().bBusy);
    EXPECT_TRUE(w.Progress()->isVisible());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    w.Host().HideProgress();
    EXPECT_FALSE(w.BusyState().bBusy);
    EXPECT_TRUE(w.close());
}

TEST(StartFile, TheArgumentWhenItExistsElseTheNewestRecentFile) {
    TTempDir dir("px-start");
    const std::string file = (dir / "Mountain Lake.pz6").string();
    testing::WriteFile(file, "x");
    TRecentFiles recent{};
    recent[0] = {"/g/newest.sv8", "newest.sv8"};
    recent[1] = {"/g/older.pz6", "older.pz6"};
    // The argument is kept only if the file exists. The dotted form comes back as the plain path.
    // A missing file falls back to recent[0], and with a count of 0 the result is empty.
    EXPECT_EQ(ResolveStartFile({file}, recent, 2), file);
    const std::string dotted = (dir / "." / "Mountain Lake.pz6").string();
    EXPECT_EQ(ResolveStartFile({dotted}, recent, 2), file);
    EXPECT_EQ(ResolveStartFile({(dir / "gone.pz6").string()}, recent, 2), "/g/newest.sv8");
    EXPECT_EQ(ResolveStartFile({}, recent, 2), "/g/newest.sv8");
    EXPECT_EQ(ResolveStartFile({(dir / "gone.pz6").string()}, recent, 0), "");
}

TEST(StartFile, QuickHelpStandsAtTheRightCentredDown) {
    // x is 790, so the panel's right side (790 + 300 = 1090) stands 10 pixels inside the rect's
    // right end at 1100. y is 50 + (700 - 401) / 2 = 50 + 149 = 199.
    EXPECT_EQ(QuickHelpPlace(QRect(100, 50, 1000, 700), QSize(300, 401)), QPoint(790, 199));
}

}  // namespace
}  // namespace px
