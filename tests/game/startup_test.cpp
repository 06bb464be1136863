/*
 * Tests of the main window's start-up behaviour, each building its own temporary home and its own
 * TF_Main. The covered behaviour is the first layout and caption, the progress panel over the
 * field, where error messages go, the recent-file menu items, the download server list and
 * full-screen geometry. The last test removes leftover save files. Tests that look at geometry or
 * pixels call SetFormReady, show and LoadSettingsAndLanguage, then wait for the window to be
 * exposed before measuring.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <QAction>
#include <QMenu>
#include <QScreen>

#include "engine/host.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "imaging/helpers.h"
#include "download/download_sources.h"
#include "home_fixture.h"

namespace px {
namespace {

// Writes the picture into the folder PX_SHOTS names, for a person to look at.
void SaveShot(const QImage& image, const char* name) {
    // With PX_SHOTS unset nothing is written, so the tests run the same with or without shots.
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

TEST(Startup, MainWindowOpensCaptionedAndCloses) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    window.RemoveStaleSaves();
    window.SetFormReady(true);
    window.show();
    window.LoadSettingsAndLanguage();
    // Field sizes are compared only after exposure, once the field area has the size it is shown
    // at.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parvex"));
    EXPECT_EQ(window.Session().FieldW, window.FieldArea()->width());
    EXPECT_GT(window.Session().FieldW, 0);
    EXPECT_EQ(window.Session().Field.Wins[MW_SIDE0].Bounds.Width, window.Session().FieldW);
    // Pocket captions come from the texts LoadSettingsAndLanguage read, so this is checked after
    // that call.
    EXPECT_EQ(window.Session().Field.Wins[MW_POCKET].Caption, "Pocket 1 (0)");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(Startup, TheProgressPanelStandsCentredOverTheField) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    window.SetFormReady(true);
    window.resize(900, 600);
    window.show();
    window.LoadSettingsAndLanguage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Four steps with two taken leave the bar half filled, which the pixel comparison below
    // depends on.
    window.Host().ShowProgress("Prog_OpenJig", 4);
    window.Host().StepProgress();
    window.Host().StepProgress();
    const QImage shot = window.grab().toImage();
    SaveShot(shot, "main_progress.png");
    // The panel's geometry is relative to the field area, so it is moved by the field area's
    // position into the grabbed window's coordinates.
    const QRect panel = window.Progress()->geometry().translated(window.FieldArea()->pos());
    EXPECT_EQ(panel.center().x(), window.FieldArea()->geometry().center().x());
    // Horizontal centring must match exactly, but vertical centring may be a pixel off.
    EXPECT_NEAR(panel.center().y(), window.FieldArea()->geometry().center().y(), 1);
    // Half the bar is filled, the other half is not; the field around is grey.
    const int barY = panel.top() + window.Progress()->height() - 35;
    const QRgb filled = shot.pixel(panel.left() + 40, barY);
    const QRgb empty = shot.pixel(panel.right() - 40, barY);
    EXPECT_NE(filled, empty);
    EXPECT_EQ(shot.pixel(5, window.FieldArea()->y() + 5), qRgb(0x98, 0x98, 0x98));
    // The skin's rounded corner lets the field show through.
    EXPECT_EQ(shot.pixel(panel.topLeft()), qRgb(0x98, 0x98, 0x98));
    window.Host().HideProgress();
    EXPECT_FALSE(window.Progress()->isVisible());
}

TEST(Startup, HelperFailuresShowOverTheMainWindowWhileItLives) {
    testing::TTempHome home;
    std::vector<std::pair<std::string, int32_t>> shown;
    {
        TF_Main window(home.Env());
        // The answerer is installed while the window lives; the message shown after the window is
        // gone never reaches it, so exactly one entry is recorded.
        SetMsgBoxAnswerer([&](const std::string& text, int32_t flags) {
            shown.emplace_back(text, flags);
            return kIdOk;
        });
        ShowErrorMessage("Cannot read \"x.jpg\"");
    }
    ShowErrorMessage("after the window");  // nobody left to show it
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Cannot read \"x.jpg\"");
    // Error messages carry the error icon flag.
    EXPECT_EQ(shown[0].second, kMsgIconError);
}

TEST(Startup, RecentFileItemsFollowTheListAndTheBusyState) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    window.LoadSettingsAndLanguage();
    EXPECT_FALSE(window.RecentFilesSeparator()->isVisible());
    window.AddRecentFile("/g/Mountain Lake.pz6");
    window.AddRecentFile("/g/mine.sv8");
    // The newest file comes first and is numbered from one; items added while running show only
    // the file name.
    EXPECT_EQ(window.RecentFileItem(0)->text(), QStringLiteral("&1. mine.sv8"));
    EXPECT_EQ(window.RecentFileItem(1)->text(), QStringLiteral("&2. Mountain Lake.pz6"));
    EXPECT_TRUE(window.RecentFileItem(1)->isVisible());
    // With two entries, the third item stays hidden.
    EXPECT_FALSE(window.RecentFileItem(2)->isVisible());
    EXPECT_TRUE(window.RecentFilesSeparator()->isVisible());
    {
        // The busy scope disables the items while it lives; leaving the block enables them again.
        TBusyScope busy = window.HoldBusy();
        EXPECT_FALSE(window.RecentFileItem(0)->isEnabled());  // no open while a cut runs
    }
    EXPECT_TRUE(window.RecentFileItem(0)->isEnabled());
}

// As read from the settings the items show their positions and full paths;
// an entry without a path keeps its place and its number.
TEST(Startup, RecentFileItemsAfterStartShowFullPathsInTheirPlaces) {
    testing::TTempHome home;
    // Three entries are listed with the middle one empty, to show that an empty entry still takes
    // a place.
    testing::WriteFile(home.Data + "/Parvex/parvex.ini",
                       "[Files]\r\n   <LastFileNum> 3\r\n   <Last0> /g/Mountain Lake.pz6\r\n   <Last1>\r\n"
                       "   <Last2> /g/mine.sv8\r\n");
    TF_Main window(home.Env());
    window.LoadSettingsAndLanguage();
    const char* expected[] = {"&1. /g/Mountain Lake.pz6", "&2. ", "&3. /g/mine.sv8"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.RecentFileItem(static_cast<size_t>(i))->text().toStdString(), expected[i]);
        EXPECT_TRUE(window.RecentFileItem(static_cast<size_t>(i))->isVisible()) << i;
    }
    EXPECT_FALSE(window.RecentFileItem(3)->isVisible());
    if (QMenu* file = window.CommandActions().Actions[MI_File]->menu(); file && qEnvironmentVariableIsSet("PX_SHOTS")) {
        file->popup(QPoint(0, 0));
        file->grab().save(qEnvironmentVariable("PX_SHOTS") + "/recent_files.png");
        file->hide();
    }
    // The new file goes to the top and the others shift down by one. The empty entry keeps its
    // blank text as item three, and the names are then shown without their folders.
    window.AddRecentFile("/g/new.pz6");
    const char* added[] = {"&1. new.pz6", "&2. Mountain Lake.pz6", "&3. ", "&4. mine.sv8"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.RecentFileItem(static_cast<size_t>(i))->text().toStdString(), added[i]);
}

// Whoever installs the game names its download servers in a file in the
// program folder; the first is the default of a new player.
TEST(Startup, TheDownloadServersComeFromTheProgramFolder) {
    testing::TTempHome home;
    // The comment line starting with # is not taken as a server; the first real line becomes the
    // new player's default.
    testing::WriteFile(home.Prog + "/download-servers.txt", "# ours\njigsaws.example.org\nmirror.example.org\n");
    {
        TF_Main window(home.Env());
        window.LoadSettingsAndLanguage();
        EXPECT_EQ(DownloadSources(), (std::vector<std::string>{"jigsaws.example.org", "mirror.example.org"}));
        EXPECT_EQ(window.Session().Settings.Opts.sDnSrc, "jigsaws.example.org");
    }
    // The first window is gone by now, so a fresh one reads the folder without the file.
    std::filesystem::remove(home.Prog + "/download-servers.txt");
    TF_Main window(home.Env());
    window.LoadSettingsAndLanguage();
    EXPECT_EQ(DownloadSources()[0], kBuiltInDownloadSources[0]) << "no file: the built-in servers";
}

TEST(Startup, FullScreenStaysWholeWhenTheWorkAreaChanges) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    window.SetFormReady(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->geometry();
    window.SetFullScreen(true);
    // Shrinking the window by hand stands in for a desktop change; WorkAreaChanged must restore
    // the whole screen.
    window.setGeometry(10, 10, 300, 200);  // as a moved panel would leave it
    window.WorkAreaChanged();
    EXPECT_EQ(window.geometry(), screen);
    window.SetFullScreen(false);
    window.resize(640, 480);
    window.WorkAreaChanged();
    // A windowed main window is laid out again, so the field's sizes follow the field area.
    EXPECT_EQ(window.Session().FieldW, window.FieldArea()->width());  // a windowed one is laid out again
    EXPECT_EQ(window.Session().Field.Wins[MW_SIDE1].Bounds.Height, window.FieldArea()->height());
}

TEST(Startup, LeftoversOfAnInterruptedSaveGo) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    const std::string reportDir =
        std::filesystem::path(window.Session().Paths.sReportFile).parent_path().string() + "/";
    // A half-written save temporary must also be removed.
    testing::WriteFile(window.Session().Paths.sSaveTemp, "half");
    // Leftovers of a save, of the settings and of the report, each beside
    // its file; what is ours but no leftover, and what is not ours, stays.
    const std::string folders[] = {window.Session().Paths.sSavesPath, window.Session().Paths.sAppDataDir, reportDir};
    for (const std::string& dir : folders) {
        // The same three files go into each of the three folders. Only the parvex-numbered .svt
        // counts as a leftover; the game file and the other program's .svt must survive.
        testing::WriteFile(dir + "parvex-1234-abcd.svt", "half");
        testing::WriteFile(dir + "keep.sv8", "a game");
        testing::WriteFile(dir + "other-1.svt", "not ours");
    }
    // A save in progress holds its file locked.
    const std::string busy = window.Session().Paths.sAppDataDir + "parvex-99-beef.svt";
    testing::WriteFile(busy, "being written");
    // The exclusive lock is held on a separate descriptor throughout RemoveStaleSaves. A locked
    // leftover counts as a save in progress and must stay; the descriptor is closed only after the
    // call returns.
    const int fd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    window.RemoveStaleSaves();
    ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(window.Session().Paths.sSaveTemp));
    for (const std::string& dir : folders) {
        EXPECT_FALSE(std::filesystem::exists(dir + "parvex-1234-abcd.svt")) << dir;
        EXPECT_TRUE(std::filesystem::exists(dir + "keep.sv8")) << dir;
        EXPECT_TRUE(std::filesystem::exists(dir + "other-1.svt")) << dir;
    }
    EXPECT_TRUE(std::filesystem::exists(busy));
}

}  // namespace
}  // namespace px
