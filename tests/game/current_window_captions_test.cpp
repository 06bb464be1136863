// The current window is set by play, the pockets' keys, menu items, toolbar
// buttons and close buttons; the Game menu, the toolbar's hints and the
// colour picker's title name it. Whatever way the player takes, what the
// window says is the window the commands act on.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/commands.h"
#include "game/fieldcanvas.h"
#include "game/toolbar.h"
#include "play_window.h"
#include "render_shots.h"

namespace px {
namespace {

using testing::THand;
using testing::TPlayWindow;

// How the game names window n in its captions.
std::string WindowName(int32_t n) {
    return n >= MW_POCKET ? "Pocket " + std::to_string(n - 1) : "Win " + std::to_string(n + 1);
}

// The title of the colour picker that the current window's background
// command opens, read while it shows and closed unanswered.
std::string PickerTitle(TF_Main& w) {
    std::string title;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle().toStdString();
            box->close();
        }
    });
    w.RunCommandRow(MI_GameBkgCur);
    return title;
}

QPoint Middle(const TBox& b) { return QPoint(b.Left + b.Width / 2, b.Top + b.Height / 2); }

// A point of window k's client that no window above it covers.
QPoint ShownPoint(const TPlayField& f, int32_t k) {
    const TFloatWin& win = f.Wins[static_cast<size_t>(k)];
    for (int32_t y = win.Client.Top + 2; y < win.Client.Bottom; y += 4)
        for (int32_t x = win.Client.Left + 2; x < win.Client.Right; x += 4) {
            bool covered = false;
            for (int slot = win.ZIndex + 1; slot < kFloatWinCount; ++slot) {
                const TFloatWin& above = f.Wins[f.WinOrder[static_cast<size_t>(slot)]];
                covered = covered || (above.Visible && BoxContains(above.Bounds, x, y));
            }
            if (!covered) return QPoint(x, y);
        }
    ADD_FAILURE() << "window " << k << " is covered";
    return {};
}

TEST(CurrentWindowCaptions, EveryWayOfShowingHidingOrActivatingAWindowIsNamedInTheCaptions) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.OpenSample());
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    THand hand{w.FieldCanvas(), {}};
    const auto toolbarClick = [&](int32_t slot) {
        const TBarPlace& p = w.Toolbar()->Layout().Places[static_cast<size_t>(slot)];
        QTest::mouseMove(w.Toolbar(), QPoint(p.Left + p.Width / 2, p.Top + p.Height / 2));
        QTest::mouseClick(w.Toolbar(), Qt::LeftButton, {}, QPoint(p.Left + p.Width / 2, p.Top + p.Height / 2));
    };
    const auto pocket = [&](int32_t k) -> TFloatWin& {
        return w.Session().Field.Wins[static_cast<size_t>(MW_POCKET + k)];
    };
    // An empty spot of side 0: the pockets start at the right.
    const QPoint sideSpot(w.Session().Field.Wins[MW_SIDE0].Client.Left + 3,
                          w.Session().Field.Wins[MW_SIDE0].Client.Bottom - 3);

    struct TStep {
        const char* Name;
        std::function<void()> Act;
        int32_t Want;  // the current window afterwards; -1: whichever the game chose
    };
    const TStep steps[] = {
        {"pocket 1 shown by its key", [&] { QTest::keyClick(&w, Qt::Key_1); }, MW_POCKET},
        {"pocket 2 shown by its key", [&] { QTest::keyClick(&w, Qt::Key_2); }, MW_POCKET + 1},
        {"pocket 3 shown from the menu", [&] { w.CommandActions().Actions[MI_PocketsPocket3]->trigger(); },
         MW_POCKET + 2},
        {"pocket 4 shown by its toolbar button", [&] { toolbarClick(BS_Pocket1 + 3); }, MW_POCKET + 3},
        {"side 1 activated by a press", [&] { hand.Click(sideSpot, Qt::LeftButton); }, MW_SIDE0},
        {"pocket 2 activated by a press",
         [&] { hand.Click(ShownPoint(w.Session().Field, MW_POCKET + 1), Qt::LeftButton); }, MW_POCKET + 1},
        {"pocket 2 hidden by its key",
         [&] {
             QTest::keyClick(&w, Qt::Key_2);
             EXPECT_FALSE(pocket(1).Visible);
         },
         -1},
        {"pocket 4 activated by its caption",
         [&] { hand.Click(QPoint(pocket(3).Bounds.Left + 20, pocket(3).Bounds.Top + 5), Qt::LeftButton); },
         MW_POCKET + 3},
        {"pocket 4 hidden by its close button",
         [&] {
             hand.Click(Middle(pocket(3).Buttons[WB_CLOSE].Bounds), Qt::LeftButton);
             EXPECT_FALSE(pocket(3).Visible);
         },
         -1},
        {"pocket 3 hidden from the menu", [&] { w.CommandActions().Actions[MI_PocketsPocket3]->trigger(); }, -1},
        {"pocket 1 hidden by its toolbar button",
         [&] {
             toolbarClick(BS_Pocket1);
             EXPECT_FALSE(pocket(0).Visible);
         },
         -1},
        {"the second side shown", [&] { w.CommandActions().Actions[MI_GameWin2]->trigger(); }, MW_SIDE1},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act();
        QApplication::processEvents();
        const int32_t cur = w.CurrentWindow();
        if (step.Want >= 0) {
            ASSERT_EQ(cur, step.Want);
        }
        const std::string bkg = "Bkg for " + WindowName(cur);
        const std::string all = "Select All in " + WindowName(cur);
        EXPECT_EQ(w.CommandActions().Actions[MI_GameBkgCur]->text().remove('&').toStdString(), bkg);
        EXPECT_EQ(w.CommandActions().Actions[MI_GameSelectAll]->text().remove('&').toStdString(), all);
        EXPECT_TRUE(w.Toolbar()->ButtonHint(BS_BkgCur).startsWith(QString::fromStdString(bkg)))
            << w.Toolbar()->ButtonHint(BS_BkgCur).toStdString();
        EXPECT_TRUE(w.Toolbar()->ButtonHint(BS_SelectAll).startsWith(QString::fromStdString(all)))
            << w.Toolbar()->ButtonHint(BS_SelectAll).toStdString();
        EXPECT_EQ(PickerTitle(w), bkg);
        if (step.Want == MW_POCKET + 3) testing::SaveShot(w.grab().toImage(), "captions_pocket4_current.png");
    }
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
}

}  // namespace
}  // namespace px
