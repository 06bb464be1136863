// The open, save and autosave flow: its decisions as tables, and the main
// window opening real jigsaws and saved games with the dialog answered by
// the test.
#include <QAction>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/host.h"
#include "game/fileflow.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "home_fixture.h"
#include "library/dirview_preview.h"

namespace px {
namespace {

namespace fs = std::filesystem;

const std::string kSampleDir = std::string(PARVEX_SOURCE_DIR) + "/data/jigsaws/";

void SaveShot(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

// ---- Decisions ----------------------------------------------------------------------

TEST(FileFlow, AutoSaveTickTable) {
    const int64_t ten = AutoSaveIntervalMs(10);
    ASSERT_EQ(ten, 600000);
    struct Case {
        const char* Name;
        TAutoSaveTick Tick;
        TAutoSaveStep Want;
    };
    // A game changed since its start at 1000 ms, ten minutes' interval.
    const auto base = [&](int64_t now) {
        TAutoSaveTick t;
        t.JigLoaded = t.Enabled = t.AutoModified = true;
        t.LastSaveMs = 1000;
        t.NowMs = now;
        t.IntervalMs = ten;
        return t;
    };
    auto with = [](TAutoSaveTick t, auto change) {
        change(t);
        return t;
    };
    const Case cases[] = {
        {"a tick before the interval is over", base(1000 + ten - 5000), TAutoSaveStep::Wait},
        {"the first tick at the interval", base(1000 + ten), TAutoSaveStep::Save},
        {"a late tick", base(1000 + ten + 4999), TAutoSaveStep::Save},
        {"nothing changed", with(base(1000 + ten), [](auto& t) { t.AutoModified = false; }), TAutoSaveStep::Idle},
        {"autosave off", with(base(1000 + ten), [](auto& t) { t.Enabled = false; }), TAutoSaveStep::Idle},
        {"no game", with(base(1000 + ten), [](auto& t) { t.JigLoaded = false; }), TAutoSaveStep::Idle},
        {"a command runs", with(base(1000 + ten), [](auto& t) { t.InAction = true; }), TAutoSaveStep::Idle},
        {"long work runs", with(base(1000 + ten), [](auto& t) { t.Busy = true; }), TAutoSaveStep::Idle},
        {"a save is writing", with(base(1000 + ten), [](auto& t) { t.Saving = true; }), TAutoSaveStep::Wait},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideAutoSave(c.Tick), c.Want) << c.Name;
    // A damaged interval of 0 minutes never saves on every tick.
    EXPECT_EQ(AutoSaveIntervalMs(0), 1000);
}

TEST(FileFlow, SaveNameTableForcesTheSavedGameExtension) {
    struct Case {
        const char* Chosen;
        const char* Want;
    } const cases[] = {
        {"/g/My Game", "/g/My Game.sv8"},
        {"/g/My Game.sv8", "/g/My Game.sv8"},
        {"/g/My Game.SV8", "/g/My Game.SV8"},  // the file the list shows keeps its spelling
        {"/g/Mountain Lake.pz6", "/g/Mountain Lake.sv8"},
        {"/g/v1.2 game", "/g/v1.sv8"},
        {"/g/game.", "/g/game.sv8"},
        {"/g/game.txt", "/g/game.sv8"},
        {"/g/", ""},
        {"", ""},
        {"/g/   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveTargetPath(c.Chosen), c.Want) << c.Chosen;
}

TEST(FileFlow, OpenDialogPreselectsTheGameFileElseTheFirstListed) {
    EXPECT_EQ(OpenDialogPreselect("/s/a.sv8", "/j/b.pz6", "/l/", {"c.pz6"}), "/s/a.sv8");
    EXPECT_EQ(OpenDialogPreselect("", "/j/b.pz6", "/l/", {"c.pz6"}), "/j/b.pz6");
    EXPECT_EQ(OpenDialogPreselect("", "", "/l/", {"c.pz6", "d.pz4"}), "/l/c.pz6");
    EXPECT_EQ(OpenDialogPreselect("", "", "/l/", {}), "");
}

TEST(FileFlow, OnlyARecentSavedGameThatReadsOpensWithoutTheDialog) {
    TTempDir dir;
    const std::string game = (dir / "g.sv8").string(), jig = (dir / "j.pz6").string();
    std::ofstream(game) << "x";
    std::ofstream(jig) << "x";
    const auto reads = [](const std::string&) { return true; };
    const auto broken = [](const std::string&) { return false; };
    EXPECT_TRUE(OpensWithoutDialog(game, true, reads));
    EXPECT_FALSE(OpensWithoutDialog(game, false, reads));          // File > Open always shows the dialog
    EXPECT_FALSE(OpensWithoutDialog(game, true, broken));          // a damaged file: the dialog says why
    EXPECT_FALSE(OpensWithoutDialog(jig, true, reads));            // a jigsaw needs its level
    EXPECT_FALSE(OpensWithoutDialog((dir / "gone.sv8").string(), true, reads));
}

// ---- The main window -------------------------------------------------------------------

// A main window in a home of its own, shown offscreen, with the shape data
// its cuts need and every message box answered by the test.
struct TFlowWindow {
    testing::TTempHome Home;
    std::unique_ptr<TF_Main> W;
    std::vector<std::string> Messages;
    int32_t Answer = kIdCancel;  // what every message box answers
    std::vector<TDirViewRequest> Requests;
    TDirViewResult Next;  // what the dialog gives
    int64_t Now = 1000;

    TFlowWindow() {
        fs::copy_file(std::string(PARVEX_SOURCE_DIR) + "/data/pic_parvex.dat", Home.Prog + "/pic_parvex.dat");
        W = std::make_unique<TF_Main>(Home.Env());
        SetMsgBoxAnswerer([this](const std::string& text, int32_t) {
            Messages.push_back(text);
            return Answer;
        });
        W->Hooks.RunDirView = [this](const TDirViewRequest& r) {
            Requests.push_back(r);
            TDirViewResult out;
            out.Ok = Next.Ok;
            out.Path = Next.Path;
            out.Folder = Next.Folder;
            out.Level = Next.Level;
            out.SeedText = Next.SeedText;
            out.SideThumb = Next.SideThumb;
            out.RunningSaveDeleted = Next.RunningSaveDeleted;
            return out;
        };
        W->Hooks.MonoClockMs = [this] { return Now; };
        W->SetFormReady(true);
        W->resize(1000, 700);
        W->show();
        W->LoadSettingsAndLanguage();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    }
    ~TFlowWindow() {
        // The window asks nothing on the way out.
        W->Session().Settings.AutoSave.bModified = 0;
        W.reset();
    }
    bool Open(const std::string& name) { return W->OpenFile(kSampleDir + name); }
    // Opens a sample and saves it as `saved` in the saved-games folder; the
    // saved game's path, empty when either failed.
    std::string OpenAndSave(const std::string& name, const std::string& saved) {
        const std::string path = W->Session().Paths.sSavesPath + saved;
        return Open(name) && W->SaveGameFile(path) ? path : std::string();
    }
};

TEST(FileFlowWindow, OpeningAJigsawShowsItsPiecesSpreadOnTheFirstSide) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open("Mountain Lake.pz6")) << (f.Messages.empty() ? "" : f.Messages[0]);
    EXPECT_TRUE(w.Session().Paths.bJigLoaded);
    EXPECT_EQ(w.Session().Paths.sJig, kSampleDir + "Mountain Lake.pz6");
    EXPECT_EQ(w.Session().Paths.sJigName, "Mountain Lake");
    EXPECT_TRUE(w.Session().Paths.sSolve.empty());
    ASSERT_TRUE(w.Session().Game);
    EXPECT_GT(w.Session().Game->JigP.TotalTileNum, 1);
    EXPECT_EQ(w.Session().Settings.RecentFiles[0].sPath, w.Session().Paths.sJig);
    EXPECT_TRUE(w.AutoSaveTimer()->isActive());
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 0);
    EXPECT_GT(w.Session().ThumbPic.Dib.Width, 0);                    // kept for the saved game
    EXPECT_GT(w.Session().Field.Wins[MW_THUMB].MaxW, 0);              // the thumbnail window knows the picture
    EXPECT_GE(w.Session().Field.SideExtentW, w.Session().FieldW);
    EXPECT_TRUE(w.Session().Field.Wins[MW_SIDE0].Visible);
    EXPECT_FALSE(w.Session().Field.Wins[MW_SIDE1].Visible);
    for (const TPiece& p : w.Session().Game->Pieces) EXPECT_EQ(p.Win, MW_SIDE0);

    QTest::qWait(20);
    const QImage shot = w.grab().toImage();
    SaveShot(shot, "flow_open_jigsaw.png");
    // Pieces are spread over the field: the field shows more than its grey.
    int grey = 0, other = 0;
    const QPoint at = w.FieldArea()->pos();
    for (int y = 10; y < w.Session().FieldH - 10; y += 7)
        for (int x = 10; x < w.Session().FieldW - 10; x += 7)
            (shot.pixel(at.x() + x, at.y() + y) == qRgb(0x98, 0x98, 0x98) ? grey : other) += 1;
    EXPECT_GT(other, (grey + other) / 5);
    EXPECT_GT(grey, (grey + other) / 10);
}

TEST(FileFlowWindow, ANewJigsawClosesThePocketsAndBringsTheThumbnailToTheTopLeft) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open("Mountain Lake.pz6"));
    TFloatWin& thumb = w.Session().Field.Wins[MW_THUMB];
    BoxSetXYWH(thumb.Bounds, 300, 200, thumb.Bounds.Width, thumb.Bounds.Height);
    LayoutWindow(thumb);
    SetWindowVisible(w.Session().Field, MW_THUMB, true);
    w.ShowPocket(MW_POCKET, true);
    ASSERT_TRUE(w.Session().Field.Wins[MW_POCKET].Visible);

    ASSERT_TRUE(f.Open("Patchwork Quilt.pz6"));
    EXPECT_FALSE(w.Session().Field.Wins[MW_POCKET].Visible);
    EXPECT_FALSE(w.PocketItem(0)->isChecked());
    ASSERT_TRUE(thumb.Visible);
    EXPECT_EQ(thumb.Bounds.Left, 0);
    EXPECT_EQ(thumb.Bounds.Top, 0);
    EXPECT_EQ(w.Session().Field.WinOrder[kFloatWinCount - 1], MW_THUMB);
    QTest::qWait(20);
    const QImage shot = w.grab().toImage();
    SaveShot(shot, "flow_thumbnail.png");
    // The thumbnail shows the new picture inside its frame.
    const QPoint at = w.FieldArea()->pos();
    const QPoint mid(at.x() + thumb.Client.Left + thumb.Client.Width / 2,
                     at.y() + thumb.Client.Top + thumb.Client.Height / 2);
    EXPECT_NE(shot.pixel(mid), qRgb(0x98, 0x98, 0x98));
    EXPECT_NE(shot.pixel(mid), qRgb(0xFF, 0xFF, 0xFF));
}

TEST(FileFlowWindow, ASavedGameOpensAndABadFileKeepsTheRunningGame) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    const std::string saved = f.OpenAndSave("Rose Window.pz6", "rose.sv8");
    ASSERT_FALSE(saved.empty());
    const int32_t pieces = w.Session().Game->JigP.TotalTileNum;
    ASSERT_TRUE(f.Open("Harbour at Dusk.pz6"));

    // Saved game: the game, its file and its name come back.
    ASSERT_TRUE(w.OpenFile(saved));
    EXPECT_EQ(w.Session().Paths.sSolve, saved);
    EXPECT_EQ(w.Session().Paths.sJigName, "Rose Window");
    EXPECT_EQ(w.Session().Game->JigP.TotalTileNum, pieces);
    EXPECT_TRUE(w.Session().Field.Wins[MW_SIDE0].Visible);

    // A damaged file of either kind: a message, and the game plays on.
    const TGameState* before = w.Session().Game.get();
    const std::string badJig = w.Session().Paths.sJigsPath + "broken.pz6";
    const std::string badGame = w.Session().Paths.sSavesPath + "broken.sv8";
    testing::WriteFile(badJig, "PZ6 but nothing after it");
    std::string header = std::string(SavedGameMagic) + std::string(40, '\xff');
    testing::WriteFile(badGame, header);
    for (const std::string& bad : {badJig, badGame}) {
        SCOPED_TRACE(bad);
        f.Messages.clear();
        EXPECT_FALSE(w.OpenFile(bad));
        EXPECT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(w.Session().Game.get(), before);
        EXPECT_TRUE(w.Session().Paths.bJigLoaded);
        EXPECT_EQ(w.Session().Paths.sSolve, saved);
        EXPECT_EQ(w.Session().Settings.RecentFiles[0].sPath, saved);
    }
}

TEST(FileFlowWindow, ASavedGameWithAllItsPiecesOnTheSecondSideShowsThatSide) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open("Starry Hills.pz6"));
    for (TPiece& p : w.Session().Game->Pieces) p.Win = MW_SIDE1;
    const std::string saved = w.Session().Paths.sSavesPath + "hills.sv8";
    ASSERT_TRUE(w.SaveGameFile(saved));
    ASSERT_TRUE(f.Open("Starry Hills.pz6"));
    ASSERT_TRUE(w.Session().Field.Wins[MW_SIDE0].Visible);

    ASSERT_TRUE(w.OpenFile(saved));
    EXPECT_TRUE(w.Session().Field.Wins[MW_SIDE1].Visible);
    EXPECT_FALSE(w.Session().Field.Wins[MW_SIDE0].Visible);
    EXPECT_EQ(w.Session().Render.VisibleSide, MW_SIDE1);
    EXPECT_EQ(w.Session().Field.CurWin, MW_SIDE1);
}

TEST(FileFlowWindow, TheOpenDialogsOkOpensAndCancelKeepsEverything) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    // With no game the dialog preselects the first file its folder lists.
    w.Hooks.ListOpenFolder = [](const std::string&) { return std::vector<std::string>{"First.pz6", "Second.pz6"}; };
    f.Next.Ok = false;
    w.ShowOpenDialog({}, false);
    ASSERT_EQ(f.Requests.size(), 1u);
    EXPECT_EQ(f.Requests[0].Mode, kDirOpen);
    EXPECT_EQ(f.Requests[0].SelectedPath, w.Session().Paths.sJigsPath + "First.pz6");
    EXPECT_EQ(f.Requests[0].FileName, "First.pz6");
    EXPECT_FALSE(w.Session().Game);

    // OK on a jigsaw with the dialog's level and seed: opened at that seed.
    f.Next.Ok = true;
    f.Next.Path = kSampleDir + "Starry Hills.pz6";
    f.Next.Folder = kSampleDir;
    TPreviewInput in;
    in.Path = f.Next.Path;
    in.DefJigP = w.Session().Settings.DefJigP;
    in.FitAreaW = w.Session().FieldW;
    in.FitAreaH = w.Session().FieldH;
    TPreview preview = PreviewFile(in);
    ASSERT_TRUE(preview.Readable);
    ASSERT_TRUE(CountDefaultLevel(preview.Level));
    f.Next.Level = preview.Level;
    f.Next.SeedText = "12345";
    f.Next.SideThumb = preview.SideThumbs[0];
    w.ShowOpenDialog({}, false);
    ASSERT_TRUE(w.Session().Game);
    EXPECT_EQ(w.Session().Game->JigP.GameSeed, 12345);
    EXPECT_EQ(w.Session().Paths.sLastOpenDir, kSampleDir);
    // File > Open now preselects the running jigsaw.
    f.Next.Ok = false;
    EXPECT_FALSE(w.InAction());
    EXPECT_EQ(w.Session().Paths.sJig, kSampleDir + "Starry Hills.pz6");
    const size_t asked = f.Requests.size();
    w.MI_FileOpenClick();
    ASSERT_EQ(f.Requests.size(), asked + 1);
    EXPECT_EQ(f.Requests.back().SelectedPath, kSampleDir + "Starry Hills.pz6");
    EXPECT_FALSE(w.InAction());
    EXPECT_EQ(w.Session().Paths.sJigName, "Starry Hills");
}

TEST(FileFlowWindow, ARecentSavedGameOpensAtOnceAndARecentJigsawThroughTheDialog) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    const std::string saved = f.OpenAndSave("Fruit Still Life.pz6", "fruit.sv8");
    ASSERT_FALSE(saved.empty());
    w.AddRecentFile(saved);
    const size_t asked = f.Requests.size();
    w.MI_FileLastClick(0);
    EXPECT_EQ(f.Requests.size(), asked);  // no dialog
    EXPECT_EQ(w.Session().Paths.sSolve, saved);

    w.AddRecentFile(kSampleDir + "Fruit Still Life.pz6");
    f.Next.Ok = false;
    w.MI_FileLastClick(0);
    ASSERT_EQ(f.Requests.size(), asked + 1);
    EXPECT_EQ(f.Requests.back().SelectedPath, kSampleDir + "Fruit Still Life.pz6");
    EXPECT_EQ(w.Session().Paths.sSolve, saved);  // Cancel kept the game
}

TEST(FileFlowWindow, SaveAsWritesTheChosenNameAsASavedGame) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open("Patchwork Quilt.pz6"));
    w.SetModified();
    f.Next.Ok = true;
    f.Next.Path = w.Session().Paths.sSavesPath + "quilt.pz6";  // typed with the jigsaw's extension
    w.MI_FileSaveAsClick();
    ASSERT_EQ(f.Requests.back().Mode, kDirSave);
    EXPECT_EQ(w.Session().Paths.sSolve, w.Session().Paths.sSavesPath + "quilt.sv8");
    EXPECT_TRUE(fs::exists(w.Session().Paths.sSolve));
    EXPECT_FALSE(fs::exists(w.Session().Paths.sSavesPath + "quilt.pz6"));
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 0);
    EXPECT_EQ(w.Session().Settings.RecentFiles[0].sPath, w.Session().Paths.sSolve);
    EXPECT_EQ(w.Session().Paths.sLastSaveDir, w.Session().Paths.sSavesPath);

    // Save while the game's file is the autosave file asks for a new name.
    w.Session().Paths.sSolve = w.Session().Paths.sAutoSave;
    f.Next.Ok = false;
    const size_t asked = f.Requests.size();
    w.MI_FileSaveClick();
    EXPECT_EQ(f.Requests.size(), asked + 1);
    EXPECT_TRUE(w.Session().Paths.sSolve.empty());
}

TEST(FileFlowWindow, AFailedSaveOnCloseKeepsTheWindowOpenAndTheChanges) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open("Flower Meadow.pz6"));
    w.SetModified();
    // The game's file lies in a folder that is gone: its save must fail.
    w.Session().Paths.sSolve = w.Session().Paths.sSavesPath + "gone/flowers.sv8";
    f.Answer = kIdYes;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 1);
    EXPECT_FALSE(w.InAction());
    ASSERT_GE(f.Messages.size(), 2u);  // the question, then why the save failed

    // Cancel in the save dialog that Yes leads to counts as Cancel.
    w.Session().Paths.sSolve.clear();
    f.Next.Ok = false;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 1);
}

TEST(FileFlowWindow, TheAutosaveTickSavesOnceTheIntervalIsOverAndSomethingChanged) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    w.Session().Settings.AutoSave.iIntervalMin = 10;
    f.Now = 50000;
    ASSERT_TRUE(f.Open("Fractal Garden.pz6"));
    const std::string autoFile = w.Session().Paths.sAutoSave;
    struct Step {
        int64_t At;
        bool Change;   // the player changes the game just before the tick
        bool InAction;
        bool Saved;    // the tick writes the autosave file
    } const steps[] = {
        {50000 + 595000, true, false, false},   // not ten minutes yet
        {50000 + 600000, false, true, false},   // a command runs
        {50000 + 605000, false, false, true},   // the first free tick after ten minutes
        {50000 + 610000, true, false, false},   // changed again: the interval starts at the last save
        {50000 + 1205000, false, false, true},
        {50000 + 1900000, false, false, false}, // nothing changed since
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.At);
        std::error_code ec;
        fs::remove(autoFile, ec);
        f.Now = s.At;
        if (s.Change) w.SetModified();
        if (s.InAction) {
            TActionScope running = w.HoldAction();
            w.T_AutoSaveTimer();
        } else {
            w.T_AutoSaveTimer();
        }
        EXPECT_EQ(fs::exists(autoFile), s.Saved);
    }
    EXPECT_EQ(w.AutoSaveTimer()->interval(), kAutoSaveTickMs);
    // An autosave leaves the game unsaved for the save question.
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 1);
    EXPECT_EQ(w.Session().Settings.AutoSave.bAutoModified, 0);
}

TEST(FileFlowWindow, TheFirstDownloadedJigsawIsOfferedWithItsExtensionReplaced) {
    TFlowWindow f;
    TF_Main& w = *f.W;
    const std::string base = w.Session().Paths.sJigsPath + "Fresh";
    testing::WriteFile(base + ".pz6", "x");
    testing::WriteFile(base + ".pz4", "x");
    f.Answer = kIdYes;
    f.Next.Ok = false;
    w.OfferFirstDownloaded(base + ".zip");
    ASSERT_EQ(f.Requests.size(), 1u);
    EXPECT_EQ(f.Requests[0].SelectedPath, base + ".pz4");
    EXPECT_FALSE(w.InAction());

    // Nothing fetched, or nothing on disk: no question.
    f.Messages.clear();
    w.OfferFirstDownloaded("");
    w.OfferFirstDownloaded(w.Session().Paths.sJigsPath + "Missing");
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_EQ(f.Requests.size(), 1u);
}

}  // namespace
}  // namespace px
