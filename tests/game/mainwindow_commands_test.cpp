// The main window's commands end to end: keys, toolbar clicks and menu
// items reach one handler each; the commands follow the game's state; the
// options dialog, the console and the system report work on the running
// window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "game/console.h"
#include "game/consolepanel.h"
#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/report.h"
#include "game/shell.h"
#include "game/toolbar.h"
#include "home_fixture.h"
#include "download/downloadtree.h"
#include "library/download_parvex.h"
#include "settings/colorpicker.h"
#include "settings/info.h"
#include "settings/options.h"
#include "window_hit.h"

namespace px {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(PARVEX_SOURCE_DIR) + "/data/jigsaws/Mountain Lake.pz6";

// Presses and releases a key on the window, as the keyboard would.
void Stroke(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyPress(w, key, mods);
    QTest::keyRelease(w, key, mods);
}

// A main window in a home of its own, shown offscreen, with the dialogs
// and the desktop answered by the test.
struct TCommandWindow {
    testing::TTempHome Home;
    std::unique_ptr<TF_Main> W;
    std::vector<std::string> Messages;
    std::vector<TDirViewRequest> Requests;  // every open/save dialog asked for
    std::vector<std::string> Opened;        // what the desktop was asked to open
    bool DesktopOpens = true;               // whether the desktop has a program for it

    TCommandWindow() {
        fs::copy_file(std::string(PARVEX_SOURCE_DIR) + "/data/pic_parvex.dat", Home.Prog + "/pic_parvex.dat");
        W = std::make_unique<TF_Main>(Home.Env());
        SetMsgBoxAnswerer([this](const std::string& text, int32_t) {
            Messages.push_back(text);
            return kIdCancel;
        });
        SetShellOpenHandler([this](const std::string& target) {
            Opened.push_back(target);
            return DesktopOpens;
        });
        W->Hooks.RunDirView = [this](const TDirViewRequest& r) {
            Requests.push_back(r);
            return TDirViewResult{};  // cancelled
        };
        W->SetFormReady(true);
        W->resize(1000, 700);
        W->show();
        W->LoadSettingsAndLanguage();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    }
    ~TCommandWindow() {
        W->Session().Settings.AutoSave.bModified = 0;
        W.reset();
        SetShellOpenHandler(nullptr);
    }
    bool Open() { return W->OpenFile(kSample); }
    bool SideShown() const { return W->Session().Field.Wins[MW_SIDE1].Visible != 0; }
    bool ThumbShown() const { return W->Session().Field.Wins[MW_THUMB].Visible != 0; }
    QRect Slot(int32_t slot) const {
        const TBarPlace& p = W->Toolbar()->Layout().Places[static_cast<size_t>(slot)];
        return QRect(p.Left, p.Top, p.Width, p.Height);
    }
    void ClickButton(int32_t slot) { QTest::mouseClick(W->Toolbar(), Qt::LeftButton, {}, Slot(slot).center()); }
    // Opens the console with its keys, types the text and Return.
    void TypeInConsole(const char* text) {
        auto* edit = W->ConsolePanel()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        Stroke(W.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

void SendKey(QWidget* w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, bool autoRepeat) {
    QKeyEvent e(type, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

void SaveShot(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Runs `answer` on the next modal dialog once it shows.
void AnswerNextDialog(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// ---- Keys ----------------------------------------------------------------------------------

TEST(CommandWindow, KeysRunTheirCommandsOnRelease) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());

    // S with the game bound to a file saves it there without a dialog;
    // Shift+S always asks where.
    w.Session().Paths.sSolve = w.Session().Paths.sSavesPath + "keys.sv8";
    Stroke(&w, Qt::Key_S);
    EXPECT_TRUE(f.Requests.empty());
    EXPECT_TRUE(fs::exists(w.Session().Paths.sSolve));
    Stroke(&w, Qt::Key_S, Qt::ShiftModifier);
    ASSERT_EQ(f.Requests.size(), 1u);
    EXPECT_EQ(f.Requests[0].Mode, kDirSave);

    // Space swaps the sides; with a modifier it does nothing.
    ASSERT_FALSE(f.SideShown());
    Stroke(&w, Qt::Key_Space);
    EXPECT_TRUE(f.SideShown());
    EXPECT_TRUE(w.CommandActions().Actions[MI_GameWin2]->isChecked());
    Stroke(&w, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(f.SideShown());
    Stroke(&w, Qt::Key_Space);
    EXPECT_FALSE(f.SideShown());

    // Nothing acts on the press alone.
    const bool thumb = f.ThumbShown();
    QTest::keyPress(&w, Qt::Key_T);
    EXPECT_EQ(f.ThumbShown(), thumb);
    QTest::keyRelease(&w, Qt::Key_T);
    EXPECT_NE(f.ThumbShown(), thumb);
}

// Space takes a held selection along to the other side and keeps it; only
// a selection that is not held is dropped.
TEST(CommandWindow, SpaceKeepsAHeldSelectionAndDropsALooseOne) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    testing::SetPlayLevel(w, false);
    ASSERT_TRUE(f.Open());
    TGameState& g = *w.Session().Game;
    auto selected = [&] { return std::vector<int>{g.Pieces[0].Selected, g.Pieces[1].Selected}; };
    auto select = [&] {
        g.Pieces[0].Selected = g.Pieces[1].Selected = 1;
        g.Play.bSelectionHeld = 1;
    };
    QPoint at;
    ASSERT_TRUE(testing::HitPoint(w, 0, at));
    select();
    QTest::mousePress(w.FieldCanvas(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
    ASSERT_EQ(g.Play.DragState, TDragState::Holding);
    ASSERT_EQ(g.Play.HeldPiece, 0);
    Stroke(&w, Qt::Key_Space);
    EXPECT_TRUE(f.SideShown());
    EXPECT_EQ(g.Play.DragState, TDragState::Holding);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1})) << "the held selection was dropped";
    QTest::mouseRelease(w.FieldCanvas(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
    ASSERT_EQ(g.Play.DragState, TDragState::Idle);

    select();
    Stroke(&w, Qt::Key_Space);
    EXPECT_FALSE(f.SideShown());
    EXPECT_EQ(selected(), (std::vector<int>{0, 0})) << "a loose selection stays";
}

// The join tolerance set in the options reaches the drop: a piece dropped
// beside a neighbour less than round(StuckDist x tolerance / 10) pixels off
// its place joins it; one that far off or farther stays apart. Each case
// lies on the other side of the default tolerance 12.
TEST(CommandWindow, TheJoinToleranceSetInTheOptionsReachesTheDrop) {
    struct TCase {
        int32_t Koef;
        bool OffByDefaultReach;  // off by round(StuckDist x 1.2), else by StuckDist
        bool Joins;
    } cases[] = {{30, true, true}, {10, false, false}};
    for (const TCase& t : cases) {
        SCOPED_TRACE("tolerance " + std::to_string(t.Koef));
        TCommandWindow f;
        TF_Main& w = *f.W;
        testing::SetPlayLevel(w, false);
        ASSERT_TRUE(f.Open());
        AnswerNextDialog([&](QWidget* dialog) {
            auto* options = qobject_cast<TF_Options*>(dialog);
            ASSERT_NE(options, nullptr);
            options->SB_StuckKoef->setValue(t.Koef);
            options->B_Ok->click();
        });
        w.CommandActions().Actions[MI_Options]->trigger();
        ASSERT_EQ(w.Session().Settings.Opts.iStuckKoef, t.Koef);

        TGameState& g = *w.Session().Game;
        const int32_t sd = g.JigP.StuckDist;
        ASSERT_GE(sd, 3) << "the default tolerance must reach farther than StuckDist";
        const int32_t off = t.OffByDefaultReach ? static_cast<int32_t>(std::nearbyint(sd * 12 / 10.0)) : sd;
        ASSERT_EQ(off < static_cast<int32_t>(std::nearbyint(sd * t.Koef / 10.0)), t.Joins);
        ASSERT_NE(off < static_cast<int32_t>(std::nearbyint(sd * 12 / 10.0)), t.Joins);
        // A piece and a neighbour across an edge, both in view; the piece is
        // dropped where it belongs beside the neighbour, `off` too far right.
        const TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
        int32_t p = -1, q = -1;
        QPoint from, to;
        for (int32_t i = 0; i < PieceCount(g) && p < 0; ++i)
            for (int k : {NB_LEFT, NB_TOP, NB_RIGHT, NB_BOTTOM}) {
                const int32_t j = g.Pieces[static_cast<size_t>(i)].Nb[static_cast<size_t>(k)];
                if (j < 0 || !testing::HitPoint(w, i, from)) continue;
                const TPiece& a = g.Pieces[static_cast<size_t>(i)];
                const TPiece& b = g.Pieces[static_cast<size_t>(j)];
                if (a.Win != MW_SIDE0 || b.Win != MW_SIDE0) continue;
                to = from + QPoint(b.X + (a.SrcX - b.SrcX) + off - a.X, b.Y + (a.SrcY - b.SrcY) - a.Y);
                if (!BoxContains(side.Client, to.x(), to.y())) continue;
                p = i, q = j;
                break;
            }
        ASSERT_GE(p, 0) << "no piece can be dropped beside a neighbour in view";
        QTest::mousePress(w.FieldCanvas(), Qt::LeftButton, Qt::KeyboardModifiers(), from);
        ASSERT_EQ(g.Play.HeldPiece, p);
        QTest::mouseRelease(w.FieldCanvas(), Qt::LeftButton, Qt::KeyboardModifiers(), to);
        EXPECT_EQ(g.Pieces[static_cast<size_t>(p)].Group == g.Pieces[static_cast<size_t>(q)].Group, t.Joins)
            << "piece " << p << " dropped " << off << " px off its place beside " << q << " (StuckDist " << sd << ")";
    }
}

TEST(CommandWindow, AutoRepeatAndOverlappingKeysRunOneCommandAtMost) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    const bool thumb = f.ThumbShown();
    // A held T repeats; only its last, real release counts.
    SendKey(&w, QEvent::KeyPress, Qt::Key_T, {}, false);
    for (int i = 0; i < 5; ++i) {
        SendKey(&w, QEvent::KeyRelease, Qt::Key_T, {}, true);
        SendKey(&w, QEvent::KeyPress, Qt::Key_T, {}, true);
    }
    EXPECT_EQ(f.ThumbShown(), thumb);
    SendKey(&w, QEvent::KeyRelease, Qt::Key_T, {}, false);
    EXPECT_NE(f.ThumbShown(), thumb);

    // Holding T and pressing 1: letting go of T does nothing, letting go
    // of 1 opens the first pocket.
    const bool thumbNow = f.ThumbShown();
    QTest::keyPress(&w, Qt::Key_T);
    QTest::keyPress(&w, Qt::Key_1);
    QTest::keyRelease(&w, Qt::Key_T);
    EXPECT_EQ(f.ThumbShown(), thumbNow);
    EXPECT_FALSE(w.Session().Field.Wins[MW_POCKET].Visible);
    QTest::keyRelease(&w, Qt::Key_1);
    EXPECT_TRUE(w.Session().Field.Wins[MW_POCKET].Visible);
    EXPECT_TRUE(w.PocketItem(0)->isChecked());
    EXPECT_TRUE(w.Toolbar()->IsButtonDown(BS_Pocket1));
}

TEST(CommandWindow, ADisabledCommandRunsNothingByKeyOrButton) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    // No game: saving and the game's commands are off.
    Stroke(&w, Qt::Key_S);
    Stroke(&w, Qt::Key_S, Qt::ShiftModifier);
    f.ClickButton(BS_Save);
    EXPECT_TRUE(f.Requests.empty());
    const bool side = f.SideShown();
    Stroke(&w, Qt::Key_Space);
    EXPECT_EQ(f.SideShown(), side);
    // With a game, Arrange waits for a selection.
    ASSERT_TRUE(f.Open());
    const int32_t x0 = w.Session().Game->Pieces[0].X;
    Stroke(&w, Qt::Key_R);
    f.ClickButton(BS_Arrange);
    EXPECT_EQ(w.Session().Game->Pieces[0].X, x0);
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 0);
    // Select All enables it.
    Stroke(&w, Qt::Key_A);
    EXPECT_TRUE(w.CommandActions().Actions[MI_GameArrange]->isEnabled());
    EXPECT_TRUE(w.Toolbar()->IsButtonEnabled(BS_Arrange));
}

TEST(CommandWindow, CtrlShiftCTogglesTheConsoleAndOnlyThat) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    const bool thumb = f.ThumbShown();
    const bool pocket = w.Session().Field.Wins[MW_POCKET].Visible != 0;
    Stroke(&w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(w.ConsolePanel()->IsShown());
    Stroke(&w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.ConsolePanel()->IsShown());
    EXPECT_TRUE(w.ConsolePanel()->isVisible());
    // Keys typed into the console are not shortcuts.
    auto* edit = w.ConsolePanel()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "t");
    EXPECT_EQ(f.ThumbShown(), thumb);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(w.ConsolePanel()->IsShown());
    // Cascade (plain C) never opened anything on the way.
    EXPECT_EQ(w.Session().Field.Wins[MW_POCKET].Visible != 0, pocket);
}

// ---- Toolbar and menu ----------------------------------------------------------------------

TEST(CommandWindow, AToolbarClickRunsTheSameHandlerAsItsMenuItem) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    struct Case {
        int32_t Slot;
        int32_t Row;
        std::function<bool()> State;
    } const cases[] = {
        {BS_Thumb, MI_GameThumb, [&] { return f.ThumbShown(); }},
        {BS_Win2, MI_GameWin2, [&] { return f.SideShown(); }},
        {BS_Pocket1 + 2, MI_PocketsPocket3, [&] { return w.Session().Field.Wins[MW_POCKET + 2].Visible != 0; }},
        {BS_Glass, MI_GameGlass, [&] { return w.Session().Field.GlassWin.Visible != 0; }},
    };
    for (const Case& c : cases) {
        const bool before = c.State();
        f.ClickButton(c.Slot);
        EXPECT_NE(c.State(), before) << "button " << c.Slot;
        w.CommandActions().Actions[static_cast<size_t>(c.Row)]->trigger();
        if (c.Row == MI_GameWin2)
            w.CommandActions().Actions[MI_GameWin1]->trigger();  // the side items show, not toggle
        EXPECT_EQ(c.State(), before) << "menu row " << c.Row;
    }
    // The save button asks as the menu's Save does for a game without a file.
    f.ClickButton(BS_Save);
    w.CommandActions().Actions[MI_FileSave]->trigger();
    ASSERT_EQ(f.Requests.size(), 2u);
    EXPECT_EQ(f.Requests[0].Mode, kDirSave);
    EXPECT_EQ(f.Requests[1].Mode, kDirSave);
}

TEST(CommandWindow, GameCommandsFollowTheOpenGame) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    const auto on = [&](int32_t row) { return IsRowEffective(w.AppliedCommandFlags(), row); };
    for (int32_t row : {MI_FileSave, MI_FileSaveAs, MI_GameThumb, MI_PocketsPocket1, MI_GameInfo})
        EXPECT_FALSE(on(row)) << kCommands[static_cast<size_t>(row)].Name;
    for (int32_t slot : {BS_Save, BS_BkgAll, BS_Win1, BS_Thumb, BS_Info, BS_Pocket1, BS_Glass, BS_Weight})
        EXPECT_FALSE(w.Toolbar()->IsButtonEnabled(slot)) << slot;
    EXPECT_TRUE(w.Toolbar()->IsButtonEnabled(BS_Open));
    EXPECT_TRUE(w.Toolbar()->IsButtonEnabled(BS_Options));
    EXPECT_FALSE(w.CommandActions().Actions[MI_Game]->isEnabled());

    ASSERT_TRUE(f.Open());
    for (int32_t row : {MI_FileSave, MI_FileSaveAs, MI_GameThumb, MI_PocketsPocket1, MI_GameInfo, MI_GameWin2})
        EXPECT_TRUE(on(row)) << kCommands[static_cast<size_t>(row)].Name;
    for (int32_t slot : {BS_Save, BS_BkgAll, BS_Win1, BS_Thumb, BS_Info, BS_Pocket1, BS_Glass, BS_Weight})
        EXPECT_TRUE(w.Toolbar()->IsButtonEnabled(slot)) << slot;
    EXPECT_TRUE(w.Toolbar()->IsButtonDown(BS_Win1));
    EXPECT_FALSE(on(MI_FileSaveImage));  // not solved yet
    // The recent file the open added shows in the menu.
    EXPECT_TRUE(w.CommandActions().Actions[MI_FileLast0]->isVisible());
    EXPECT_TRUE(w.CommandActions().Actions[MI_FileLastSep]->isVisible());

    // Single-window play keeps the side commands off.
    w.Session().Settings.PlaySettings.bSingleWin = 1;
    w.UpdateCommands();
    EXPECT_FALSE(on(MI_GameWin2));
    EXPECT_FALSE(w.Toolbar()->IsButtonEnabled(BS_Win2));
    Stroke(&w, Qt::Key_Space);
    EXPECT_FALSE(f.SideShown());

    // Long work turns every command off.
    w.SetUiEnabled(false);
    EXPECT_FALSE(w.Toolbar()->IsButtonEnabled(BS_Open));
    EXPECT_FALSE(w.CommandActions().Actions[MI_FileOpen]->isEnabled());
    w.SetUiEnabled(true);
    EXPECT_TRUE(w.Toolbar()->IsButtonEnabled(BS_Open));
}

TEST(CommandWindow, InfoShowsTheGamesFactsAndTheSolvedPictureGoesToThePicturesFolder) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    AnswerNextDialog([&](QWidget* dialog) {
        auto* info = qobject_cast<TF_Info*>(dialog);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->L_PieceNum->text().contains(QString::number(w.Session().Game->JigP.TotalTileNum)));
        EXPECT_EQ(info->L_Jig->text(), QStringLiteral("Mountain Lake"));
        EXPECT_TRUE(w.InAction());  // autosave waits while the box shows
        info->accept();
    });
    Stroke(&w, Qt::Key_I);
    EXPECT_FALSE(w.InAction());

    // Save Solved Image waits for the solved state.
    std::vector<std::string> suggested;
    fs::create_directories(f.Home.Pics);
    const std::string target = f.Home.Pics + "/solved.bmp";
    w.Hooks.RunSolvedImageDialog = [&](const std::string& s) {
        suggested.push_back(s);
        return target;
    };
    EXPECT_FALSE(w.CommandActions().Actions[MI_FileSaveImage]->isEnabled());
    w.Session().Game->Play.bSolved = 1;
    w.UpdateCommands();
    ASSERT_TRUE(w.CommandActions().Actions[MI_FileSaveImage]->isEnabled());
    w.CommandActions().Actions[MI_FileSaveImage]->trigger();
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(fs::path(suggested[0]).filename(), "Mountain Lake.bmp");
    EXPECT_TRUE(fs::exists(target)) << (f.Messages.empty() ? "" : f.Messages[0]);
    EXPECT_EQ(testing::ReadFile(target).substr(0, 2), "BM");
    EXPECT_EQ(fs::path(suggested[0]).parent_path(), fs::path(f.Home.Pics));

    // Without a pictures folder the dialog opens in the program's folder.
    fs::remove_all(f.Home.Pics);
    w.Hooks.RunSolvedImageDialog = [&](const std::string& s) {
        suggested.push_back(s);
        return std::string();  // cancelled
    };
    w.CommandActions().Actions[MI_FileSaveImage]->trigger();
    ASSERT_EQ(suggested.size(), 2u);
    EXPECT_EQ(suggested[1], w.Session().Paths.sProgDir + "Mountain Lake.bmp");
}

// ---- Options, console, report ----------------------------------------------------------

TEST(CommandWindow, OptionsOkAppliesAChangedEmbossStyleToTheRunningField) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    const uint8_t before = w.Session().Settings.Opts.EmbossStyle;
    const uint8_t wanted = before == 0 ? 2 : 0;
    const TDib& mask = w.Session().Game->ImageSlots[IS_MASK];
    const std::vector<uint8_t> maskBefore(mask.Bits, mask.Bits + static_cast<size_t>(mask.Stride) * mask.Height);
    AnswerNextDialog([&](QWidget* dialog) {
        auto* options = qobject_cast<TF_Options*>(dialog);
        ASSERT_NE(options, nullptr);
        options->SetEmbossStyle(wanted);
        options->B_Ok->click();
    });
    w.CommandActions().Actions[MI_Options]->trigger();
    EXPECT_EQ(w.Session().Settings.Opts.EmbossStyle, wanted);
    EXPECT_EQ(w.Session().Field.Opts.Relief.EmbossStyle, wanted);
    const std::vector<uint8_t> maskAfter(mask.Bits, mask.Bits + static_cast<size_t>(mask.Stride) * mask.Height);
    EXPECT_NE(maskAfter, maskBefore);  // the relief was built again for the new style
    EXPECT_FALSE(w.InAction());
    EXPECT_TRUE(w.UiEnabled());

    // Cancel changes nothing.
    AnswerNextDialog([&](QWidget* dialog) {
        auto* options = qobject_cast<TF_Options*>(dialog);
        ASSERT_NE(options, nullptr);
        options->SetEmbossStyle(before);
        options->B_Cancel->click();
    });
    w.CommandActions().Actions[MI_Options]->trigger();
    EXPECT_EQ(w.Session().Settings.Opts.EmbossStyle, wanted);
}

// A language chosen in the options re-captions the field's windows that
// take their captions from it, the thumbnail window among them.
TEST(CommandWindow, ANewLanguageRecaptionsTheThumbnailAndThePockets) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    EXPECT_EQ(w.Session().Field.Wins[MW_THUMB].Caption, "Thumbnail");
    testing::WriteFile(f.Home.Prog + "/language/zz.lng",
                       "\xEF\xBB\xBF[Language Info]\n<EngName> Zedish\n[Pocket]\n<PocketCaption> Tasche %d (%d)\n"
                       "[Thumbnail]\n<FormCaption> Vorschau\n");
    AnswerNextDialog([&](QWidget* dialog) {
        auto* options = qobject_cast<TF_Options*>(dialog);
        ASSERT_NE(options, nullptr);
        const QList<QListWidgetItem*> zz = options->LV_LangList->findItems("Zedish", Qt::MatchExactly);
        ASSERT_EQ(zz.size(), 1);
        options->LV_LangList->setCurrentItem(zz[0]);
        options->B_Ok->click();
    });
    w.CommandActions().Actions[MI_Options]->trigger();
    EXPECT_EQ(w.Session().Settings.sCurLang, "zz");
    EXPECT_EQ(w.Session().Field.Wins[MW_THUMB].Caption, "Vorschau");
    EXPECT_EQ(w.Session().Field.Wins[MW_POCKET].Caption, "Tasche 1 (0)");
    ASSERT_TRUE(f.Open());
    w.CommandActions().Actions[MI_GameThumb]->trigger();
    ASSERT_TRUE(f.ThumbShown());
    if (!qEnvironmentVariable("PX_SHOTS").isEmpty())
        w.grab().save(qEnvironmentVariable("PX_SHOTS") + "/thumbnail_caption.png");
}

// OK takes the chosen language's file afresh even when the choice stays:
// a file edited or installed under that name since it was last read shows
// at once, in the field's windows and the menus alike.
TEST(CommandWindow, OptionsOkReadsTheChosenLanguageAgain) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    const auto writeZedish = [&](const std::string& thumb, const std::string& open) {
        testing::WriteFile(f.Home.Prog + "/language/zz.lng",
                           "\xEF\xBB\xBF[Language Info]\n<EngName> Zedish\n[Thumbnail]\n<FormCaption> " + thumb +
                               "\n[Main Form]\n<MI_FileOpen> " + open + "\n");
    };
    const auto ok = [&](bool chooseZedish) {
        AnswerNextDialog([&](QWidget* dialog) {
            auto* options = qobject_cast<TF_Options*>(dialog);
            ASSERT_NE(options, nullptr);
            if (chooseZedish) {
                const QList<QListWidgetItem*> zz = options->LV_LangList->findItems("Zedish", Qt::MatchExactly);
                ASSERT_EQ(zz.size(), 1);
                options->LV_LangList->setCurrentItem(zz[0]);
            }
            options->B_Ok->click();
        });
        w.CommandActions().Actions[MI_Options]->trigger();
    };
    writeZedish("Vorschau", "Aufmachen");
    ok(true);
    ASSERT_EQ(w.Session().Settings.sCurLang, "zz");
    EXPECT_EQ(w.Session().Field.Wins[MW_THUMB].Caption, "Vorschau");
    EXPECT_EQ(w.CommandActions().Actions[MI_FileOpen]->text().toStdString(), "Aufmachen");

    writeZedish("Miniatur", "Oeffnen");
    ok(false);
    EXPECT_EQ(w.Session().Settings.sCurLang, "zz");
    EXPECT_EQ(w.Session().Field.Wins[MW_THUMB].Caption, "Miniatur");
    EXPECT_EQ(w.CommandActions().Actions[MI_FileOpen]->text().toStdString(), "Oeffnen");
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
}

TEST(CommandWindow, ConsoleCommandsRunThroughThePanel) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    f.TypeInConsole("  cmd-gather-jigs ");
    EXPECT_FALSE(w.ConsolePanel()->IsShown());
    for (int32_t i = 0; i < PieceCount(*w.Session().Game); ++i) {
        const TPiece& p = w.Session().Game->Pieces[static_cast<size_t>(i)];
        EXPECT_EQ(p.X, p.RotX) << i;
        EXPECT_EQ(p.Y, p.RotY) << i;
    }
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 1);
    EXPECT_FALSE(w.InAction());

    f.TypeInConsole("CMD-GATHER-JIGS");
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "Unknown command: CMD-GATHER-JIGS");
}

TEST(CommandWindow, TheRecutLetsGoOfAHeldGroupAndARefusalSaysWhy) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    // A group picked up with the mouse, held while the command is typed.
    SetWindowVisible(w.Session().Field, MW_THUMB, false);
    QPoint at(-1, -1);
    for (int32_t y = 5; y < w.Session().FieldH && at.x() < 0; y += 7)
        for (int32_t x = 5; x < w.Session().FieldW && at.x() < 0; x += 7)
            if (HitTestPiece(*w.Session().Game, w.Session().Field, x, y) >= 0) at = QPoint(x, y);
    ASSERT_GE(at.x(), 0);
    QTest::mousePress(w.FieldCanvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(w.Session().Game->Play.DragState, TDragState::Holding);
    const int32_t held = w.Session().Game->Play.HeldPiece;
    const int32_t heldX = w.Session().Game->Pieces[static_cast<size_t>(held)].X;
    f.TypeInConsole("cmd-recut-jigsaw");
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_EQ(w.Session().Game->Play.DragState, TDragState::Idle);
    EXPECT_EQ(w.Session().Game->Play.HeldPiece, -1);
    EXPECT_EQ(w.Session().Game->Pieces[static_cast<size_t>(held)].X, heldX);
    for (int32_t i = 0; i < PieceCount(*w.Session().Game); ++i)
        EXPECT_EQ(w.Session().Game->Pieces[static_cast<size_t>(i)].Group, i);
    // The button let go afterwards puts nothing down.
    QTest::mouseRelease(w.FieldCanvas(), Qt::LeftButton, {}, at + QPoint(30, 30));
    EXPECT_EQ(w.Session().Game->Pieces[static_cast<size_t>(held)].X, heldX);

    // Refused while another command runs: the box says so.
    {
        TActionScope running = w.HoldAction();
        f.TypeInConsole("cmd-recut-jigsaw");
    }
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], ConsoleResultMessage(TConsoleResult::Busy));
}

TEST(CommandWindow, TheReportIsWrittenToTheDocumentsFolderAndOpened) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    w.CommandActions().Actions[MI_HelpReport]->trigger();
    const fs::path report = fs::path(f.Home.Docs) / std::string(kReportFileName);
    EXPECT_EQ(w.ReportPath(), report.string());
    ASSERT_TRUE(fs::exists(report));
    ASSERT_EQ(f.Opened.size(), 1u);
    EXPECT_EQ(f.Opened[0], report.string());
    // UTF-16LE with its mark; the game's name is in it.
    const std::string bytes = testing::ReadFile(report);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);
    std::string narrow;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) narrow += bytes[i];
    EXPECT_NE(narrow.find("Mountain Lake"), std::string::npos);
    // Shown by the desktop: nothing to say.
    EXPECT_TRUE(f.Messages.empty());
}

TEST(CommandWindow, AReportNoProgramCanShowIsAnnouncedWithItsPlace) {
    TCommandWindow f;
    f.DesktopOpens = false;
    f.W->CommandActions().Actions[MI_HelpReport]->trigger();
    const std::string report = f.W->ReportPath();
    EXPECT_TRUE(fs::exists(report));
    ASSERT_EQ(f.Opened.size(), 1u);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find("\"" + report + "\""), std::string::npos) << f.Messages[0];
}

TEST(CommandWindow, HomePageItemsOpenOneAddressEach) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    w.CommandActions().Actions[MI_HelpHomePage]->trigger();
    w.CommandActions().Actions[MI_HelpProductHomePage]->trigger();
    ASSERT_EQ(f.Opened.size(), 2u);
    EXPECT_EQ(f.Opened[0], HomePageAddress(false));
    EXPECT_EQ(f.Opened[1], HomePageAddress(true));
}

TEST(CommandWindow, TheBackgroundPickerShowsPicksLiveAndCancelPutsEveryWindowBack) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    const TBkgBlock before = w.Session().Settings.Bkg;
    const TBox cell = PaletteCell(5);
    const auto pick = [&](QWidget* dialog) {
        auto* picker = qobject_cast<TF_ColorPicker*>(dialog);
        EXPECT_NE(picker, nullptr);
        picker->PalPress(cell.Left + 3, cell.Top + 3);
        return picker;
    };
    // Cancel after a live pick: every window as it was.
    AnswerNextDialog([&](QWidget* dialog) {
        TF_ColorPicker* picker = pick(dialog);
        EXPECT_EQ(w.Session().Settings.Bkg.lBkg, PaletteColors[5]);
        EXPECT_EQ(w.Session().Field.Wins[MW_SIDE1].Bkg, PaletteColors[5]);
        picker->B_Cancel->click();
    });
    Stroke(&w, Qt::Key_B);
    EXPECT_EQ(w.Session().Settings.Bkg.lBkg, before.lBkg);
    EXPECT_EQ(w.Session().Settings.Bkg.WinBkg, before.WinBkg);
    EXPECT_EQ(w.Session().Field.Wins[MW_SIDE0].Bkg, before.WinBkg[0]);
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 0);
    // Shift+B picks for the current window only; OK keeps it.
    AnswerNextDialog([&](QWidget* dialog) { pick(dialog)->B_OK->click(); });
    Stroke(&w, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(w.Session().Settings.Bkg.WinBkg[MW_SIDE0], PaletteColors[5]);
    EXPECT_EQ(w.Session().Settings.Bkg.WinBkg[MW_SIDE1], before.WinBkg[MW_SIDE1]);
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 1);
    EXPECT_FALSE(w.InAction());
}

// Backgrounds picked for all windows and for the current one, in turn:
// the current window's picker offers no textures, every window shows what
// its stored value says, and a saved game comes back showing the same.
TEST(CommandWindow, WhatTheBackgroundPickersShowIsWhatIsSavedInEverySequence) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    fs::copy(std::string(PARVEX_SOURCE_DIR) + "/data/bkg-pics", f.Home.Prog + "/bkg-pics");
    ASSERT_TRUE(f.Open());
    enum class Pick { Texture, Palette };
    struct TStep {
        const char* Name;
        bool AllWindows;
        int32_t Current;  // the window made current first
        Pick What;
        int32_t Index;    // texture 0..7 or palette cell
    };
    const TStep steps[] = {
        {"all windows: parquet", true, MW_SIDE0, Pick::Texture, 0},
        {"first side: a colour", false, MW_SIDE0, Pick::Palette, 5},
        {"pocket 1: a colour", false, MW_POCKET, Pick::Palette, 7},
        {"all windows: wood", true, MW_POCKET, Pick::Texture, 3},
        {"first side: a texture is not offered", false, MW_SIDE0, Pick::Texture, 1},
        {"pocket 1: another colour", false, MW_POCKET, Pick::Palette, 12},
    };
    const auto shownAsStored = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int32_t i = 0; i < kBkgWindowCount; ++i) {
            const int32_t v = w.Session().Settings.Bkg.WinBkg[static_cast<size_t>(i)];
            EXPECT_EQ(w.Session().Field.Wins[static_cast<size_t>(i)].Bkg, v) << "window " << i;
            // A textured window is painted with the one texture the field holds.
            if (IsTextureIndex(v)) {
                EXPECT_EQ(w.Session().BkgTex.Code, v) << "window " << i;
            }
        }
    };
    w.ShowPocket(MW_POCKET, true);
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        SetCurrentWindow(w.Session().Field, step.Current);
        w.UpdateCurWinMenuCaptions();
        const TBkgBlock before = w.Session().Settings.Bkg;
        bool texturesOffered = true;
        AnswerNextDialog([&](QWidget* dialog) {
            auto* picker = qobject_cast<TF_ColorPicker*>(dialog);
            ASSERT_NE(picker, nullptr);
            texturesOffered = picker->ShowTextures && picker->I_BkgPics->isVisible();
            if (step.What == Pick::Texture) {
                const TBox cell = TextureCell(step.Index);
                picker->BkgPicsPress(cell.Left + 3, cell.Top + 3);
            } else {
                const TBox cell = PaletteCell(step.Index);
                picker->PalPress(cell.Left + 3, cell.Top + 3);
            }
            if (step.AllWindows && step.What == Pick::Texture) SaveShot(picker->grab().toImage(), "bkg_picker_all.png");
            if (!step.AllWindows) SaveShot(picker->grab().toImage(), "bkg_picker_current.png");
            picker->B_OK->click();
        });
        Stroke(&w, Qt::Key_B, step.AllWindows ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(texturesOffered, step.AllWindows);
        const int32_t want = step.What == Pick::Texture ? (step.AllWindows ? kFirstTextureCode + step.Index : -1)
                                                        : PaletteColors[static_cast<size_t>(step.Index)];
        for (int32_t i = 0; i < kBkgWindowCount; ++i) {
            const int32_t v = w.Session().Settings.Bkg.WinBkg[static_cast<size_t>(i)];
            if (step.AllWindows || i == step.Current)
                EXPECT_EQ(v, want < 0 ? before.WinBkg[static_cast<size_t>(i)] : want) << "window " << i;
            else
                EXPECT_EQ(v, before.WinBkg[static_cast<size_t>(i)]) << "window " << i;
        }
        shownAsStored("after the pick");
    }

    // Saved and opened again: every window shows what it showed.
    const TBkgBlock saved = w.Session().Settings.Bkg;
    ASSERT_TRUE(std::any_of(saved.WinBkg.begin(), saved.WinBkg.end(), [](int32_t v) { return IsTextureIndex(v); }));
    w.Session().Paths.sSolve = w.Session().Paths.sSavesPath + "backgrounds.sv8";
    Stroke(&w, Qt::Key_S);
    ASSERT_TRUE(fs::exists(w.Session().Paths.sSolve));
    ASSERT_TRUE(w.OpenFile(w.Session().Paths.sSavesPath + "backgrounds.sv8"));
    EXPECT_EQ(w.Session().Settings.Bkg.WinBkg, saved.WinBkg);
    shownAsStored("after the reload");
}

// Opening a jigsaw or a saved game brings an open thumbnail and magnifier
// back to the top left, the thumbnail in front of the pockets; closed ones
// stay closed.
TEST(CommandWindow, OpeningAnyGameBringsTheThumbnailAndMagnifierBackToTheTopLeft) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    const std::string saved = w.Session().Paths.sSavesPath + "windows.sv8";
    w.Session().Paths.sSolve = saved;
    Stroke(&w, Qt::Key_S);
    ASSERT_TRUE(fs::exists(saved));
    struct TCase {
        const char* Name;
        std::string Path;
        bool Thumb, Glass;  // open before
    };
    const TCase cases[] = {
        {"a jigsaw, both open", kSample, true, true},
        {"a saved game, both open", saved, true, true},
        {"a saved game, only the magnifier", saved, false, true},
        {"a saved game, both closed", saved, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFloatWin& thumb = w.Session().Field.Wins[MW_THUMB];
        TFloatWin& glass = w.Session().Field.GlassWin;
        SetWindowVisible(w.Session().Field, MW_THUMB, c.Thumb);
        SetWindowVisible(w.Session().Field, MW_GLASS, c.Glass);
        BoxSetXYWH(thumb.Bounds, 300, 200, thumb.Bounds.Width, thumb.Bounds.Height);
        LayoutWindow(thumb);
        BoxSetXYWH(glass.Bounds, 250, 150, glass.Bounds.Width, glass.Bounds.Height);
        LayoutWindow(glass);
        // A pocket in front of the thumbnail.
        w.ShowPocket(MW_POCKET + 1, true);
        ASSERT_EQ(w.Session().Field.WinOrder.back(), MW_POCKET + 1);
        w.Session().Settings.AutoSave.bModified = 0;
        ASSERT_TRUE(w.OpenFile(c.Path));
        EXPECT_EQ(thumb.Visible != 0, c.Thumb);
        EXPECT_EQ(glass.Visible != 0, c.Glass);
        if (c.Thumb) {
            EXPECT_EQ(thumb.Bounds.Left, 0);
            EXPECT_EQ(thumb.Bounds.Top, 0);
            EXPECT_EQ(w.Session().Field.WinOrder.back(), MW_THUMB);
        }
        if (c.Glass) {
            EXPECT_EQ(glass.Bounds.Left, 0);
            EXPECT_EQ(glass.Bounds.Top, 0);
        }
        if (c.Thumb && c.Glass && c.Path == saved) {
            QTest::qWait(10);
            SaveShot(w.grab().toImage(), "open_saved_thumb_glass.png");
        }
    }
}

// The download dialog is made once: the mode, size and place the player
// left it with are there at the next showing. Its messages are the game's
// boxes over it, titled with the product's name, never with its own.
TEST(CommandWindow, TheDownloadDialogKeepsItsStateAndItsMessagesCarryTheProductName) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    // Nothing listens there: each showing's catalogue fails at once, which
    // is told and followed by the offer of another server.
    w.Session().Settings.Opts.sDnSrc = "127.0.0.1:1";
    w.Session().Settings.Opts.bUseSecure = 0;
    SetMsgBoxAnswerer(nullptr);  // the real boxes, answered below

    struct TShownBox {
        QString title;
        QWidget* owner;
    };
    std::vector<TShownBox> boxes;
    struct TShowing {
        TF_Download* dialog;
        int mode;
        QRect geometry;
    };
    std::vector<TShowing> showings;
    const QRect left(40, 30, 720, 560);
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back({box->windowTitle(), box->parentWidget()});
            if (boxes.size() == 1) SaveShot(box->grab().toImage(), "download_message.png");
            box->escapeButton()->click();
            return;
        }
        auto* dlg = qobject_cast<TF_Download*>(modal);
        // Each showing answers its two boxes first.
        if (!dlg || dlg->Working() || boxes.size() < 2 * (showings.size() + 1)) return;
        auto* mode = dlg->findChild<QComboBox*>("CB_DownMode");
        showings.push_back({dlg, mode->currentIndex(), dlg->geometry()});
        if (showings.size() == 1) {
            mode->setCurrentIndex(dmSelectedJigsaw);
            dlg->setGeometry(left);
        } else {
            SaveShot(dlg->grab().toImage(), "download_kept.png");
        }
        dlg->findChild<QPushButton*>("B_Ok")->click();
    });
    player.start(10);
    EXPECT_EQ(w.RunDownloadDialog(), "");
    EXPECT_EQ(w.RunDownloadDialog(), "");
    player.stop();

    ASSERT_EQ(showings.size(), 2u);
    EXPECT_EQ(showings[0].mode, dmNewJigsaws);
    EXPECT_EQ(showings[1].dialog, showings[0].dialog);
    EXPECT_EQ(showings[1].mode, dmSelectedJigsaw);
    EXPECT_EQ(showings[1].geometry, left);
    ASSERT_EQ(boxes.size(), 4u);
    for (const TShownBox& b : boxes) {
        EXPECT_EQ(b.title, QStringLiteral("Parvex"));
        EXPECT_EQ(b.owner, showings[0].dialog);
    }
}

TEST(CommandWindow, FullScreenLatchesItsButtonAndShowsTheWindowButtons) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    Stroke(&w, Qt::Key_U);
    EXPECT_TRUE(w.FullScreen());
    EXPECT_TRUE(w.CommandActions().Actions[MI_FullScreen]->isChecked());
    EXPECT_TRUE(w.Toolbar()->IsButtonDown(BS_FullScreen));
    EXPECT_TRUE(w.Toolbar()->IsFullScreen());
    EXPECT_TRUE(w.Toolbar()->Layout().Places[BS_Close].Visible);
    f.ClickButton(BS_FullScreen);
    EXPECT_FALSE(w.FullScreen());
    EXPECT_FALSE(w.Toolbar()->IsButtonDown(BS_FullScreen));
    EXPECT_FALSE(w.Toolbar()->Layout().Places[BS_Close].Visible);
    // Every piece stays on the field it was rescaled to.
    for (int32_t i = 0; i < PieceCount(*w.Session().Game); ++i)
        EXPECT_LT(w.Session().Game->Pieces[static_cast<size_t>(i)].X, w.Session().Field.SideExtentW);
}

// ---- The look -----------------------------------------------------------------------------

TEST(CommandWindow, RendersWithTheToolbarAboveTheFieldAndTheMenuPoppedUp) {
    TCommandWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.Open());
    QTest::qWait(20);
    // The toolbar stands above the field, as wide as the window.
    EXPECT_EQ(w.Toolbar()->geometry().top(), 0);
    EXPECT_EQ(w.Toolbar()->height(), kToolbarHeight);
    EXPECT_EQ(w.Toolbar()->width(), w.width());
    EXPECT_GE(w.FieldArea()->geometry().top(), w.Toolbar()->geometry().bottom());
    const QImage window = w.grab().toImage();
    SaveShot(window, "commands_window.png");
    // The progress panel wears the same skin, its rounded corners clear.
    EXPECT_TRUE(w.Progress()->IsSkinned());

    // M pops the menu up under the application button.
    Stroke(&w, Qt::Key_M);
    QMenu* menu = w.CommandActions().Menu;
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), w.Toolbar()->MenuAnchor());
    QMenu* game = w.CommandActions().Actions[MI_Game]->menu();
    ASSERT_NE(game, nullptr);
    game->popup(menu->pos() +
                QPoint(menu->width() - 4, menu->actionGeometry(w.CommandActions().Actions[MI_Game]).top()));
    QTest::qWait(20);
    QImage shot = window.copy();
    {
        QPainter p(&shot);
        p.drawImage(w.mapFromGlobal(menu->pos()), menu->grab().toImage());
        p.drawImage(w.mapFromGlobal(game->pos()), game->grab().toImage());
    }
    SaveShot(shot, "commands_menu.png");
    game->hide();
    menu->hide();
}

}  // namespace
}  // namespace px
