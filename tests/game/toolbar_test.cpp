// The toolbar widget driven with real mouse events, offscreen.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/commandmenu.h"
#include "game/toolbar.h"
#include "game/toolbar_skin.h"

namespace px {
namespace {

// Writes the picture into the folder PX_SHOTS names, for a person to look at.
void SaveShot(const QImage& image, const QString& name) {
    // Saves nothing unless PX_SHOTS is set, so the tests run the same without it; the folder must
    // already exist.
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Each Show builds a new bar and a new spy on it, so a test that calls Show more than once starts
// over with a zero click count.
class Toolbar : public ::testing::Test {
protected:
    // The spy is made last, after the window is exposed, so it counts only the commands the test
    // itself triggers.
    void Show(int width, bool fullScreen = false) {
        Bar = std::make_unique<TToolbar>();
        Bar->SetFullScreen(fullScreen);
        Bar->resize(width, kToolbarHeight);
        Bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Bar.get()));
        Clicks = std::make_unique<QSignalSpy>(Bar.get(), &TToolbar::CommandClicked);
    }
    // The centre comes from the bar's own layout for its current width: for a slot with Left 4,
    // Width 29 and Top t, Height h, x is 4 + 14 = 18 and y is t + h / 2.
    QPoint Centre(int32_t slot) const {
        const TBarPlace& p = Bar->Layout().Places[static_cast<size_t>(slot)];
        return QPoint(p.Left + p.Width / 2, p.Top + p.Height / 2);
    }
    // The move comes first so the button is lit before the press, as a real pointer would light
    // it.
    void Click(int32_t slot, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(Bar.get(), Centre(slot));
        QTest::mouseClick(Bar.get(), button, Qt::NoModifier, Centre(slot));
    }
    // The first argument of the i-th recorded CommandClicked, read as the menu item it stands for,
    // such as MI_FileOpen.
    int ClickedRow(int i) const { return Clicks->at(i).at(0).toInt(); }

    std::unique_ptr<TToolbar> Bar;
    std::unique_ptr<QSignalSpy> Clicks;
};

TEST_F(Toolbar, HasItsGlyphsAndSkin) {
    Show(1024);
    EXPECT_TRUE(Bar->HasGlyphs());
    EXPECT_FALSE(LoadWindowSkinSheet().isNull());
}

TEST_F(Toolbar, OneCommandPerReleaseOfTheLeftButton) {
    Show(1024);
    Click(BS_Open);
    ASSERT_EQ(Clicks->count(), 1);
    EXPECT_EQ(ClickedRow(0), MI_FileOpen);

    // Nothing on the press: the click is the release, wherever it happens.
    QTest::mouseMove(Bar.get(), Centre(BS_Help));
    QTest::mousePress(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Help));
    EXPECT_EQ(Clicks->count(), 1);
    // Released over Open but pressed on Help, the command is Help's: the press picks the button,
    // the release fires it.
    QTest::mouseRelease(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Open));
    ASSERT_EQ(Clicks->count(), 2);
    EXPECT_EQ(ClickedRow(1), MI_HelpCont);

    // Neither the right nor the middle button may fire anything.
    Click(BS_Open, Qt::RightButton);
    Click(BS_Open, Qt::MiddleButton);
    EXPECT_EQ(Clicks->count(), 2) << "only the left button clicks";

    // A release with no press on a button (the press was on the bare strip).
    QTest::mousePress(Bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 33));
    // The press at (2,33) lies left of the menu button at x 4, so no button was pressed and the
    // release over Open fires nothing.
    QTest::mouseRelease(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Open));
    EXPECT_EQ(Clicks->count(), 2);
}

TEST_F(Toolbar, ADisabledButtonFiresNothingNotEvenTheLitOne) {
    Show(1024);
    // A disabled button fires nothing on a full click.
    Bar->SetToolbarButtonEnabled(BS_Save, false);
    Click(BS_Save);
    EXPECT_EQ(Clicks->count(), 0);

    // A latched button stays the lit one while the mouse moves on to a
    // disabled button; pressing there must not click the latched one.
    Bar->SetToolbarButtonDown(BS_Win1, true);
    // Win1 is latched down, so it stays the lit slot when the mouse moves on to disabled Save.
    QTest::mouseMove(Bar.get(), Centre(BS_Win1));
    ASSERT_EQ(Bar->HotBarSlot(), BS_Win1);
    QTest::mouseMove(Bar.get(), Centre(BS_Save));
    EXPECT_EQ(Bar->HotBarSlot(), BS_Win1);
    QTest::mouseClick(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Save));
    EXPECT_EQ(Clicks->count(), 0);

    // Pressed while enabled, disabled before the release (long work began).
    QTest::mouseMove(Bar.get(), Centre(BS_Info));
    QTest::mousePress(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Info));
    // Disabling between press and release cancels the pending click.
    Bar->SetToolbarButtonEnabled(BS_Info, false);
    QTest::mouseRelease(Bar.get(), Qt::LeftButton, Qt::NoModifier, Centre(BS_Info));
    EXPECT_EQ(Clicks->count(), 0);
}

TEST_F(Toolbar, HoverLightsOnlyEnabledButtons) {
    Show(1024);
    Bar->SetToolbarButtonEnabled(BS_Save, false);
    QTest::mouseMove(Bar.get(), Centre(BS_Open));
    EXPECT_EQ(Bar->HotBarSlot(), BS_Open);
    QTest::mouseMove(Bar.get(), Centre(BS_Save));
    // Moving from a lit button onto a disabled one clears the light rather than keeping it.
    EXPECT_EQ(Bar->HotBarSlot(), -1) << "a disabled button never becomes lit";
    QTest::mouseMove(Bar.get(), Centre(BS_Info));
    EXPECT_EQ(Bar->HotBarSlot(), BS_Info);
    Bar->ReleaseBarHover();
    EXPECT_EQ(Bar->HotBarSlot(), -1);
    QTest::mouseMove(Bar.get(), Centre(BS_Info));
    // The bare strip at (2,33) lies outside every button.
    QTest::mouseMove(Bar.get(), QPoint(2, 33));
    EXPECT_EQ(Bar->HotBarSlot(), -1) << "the bare strip clears it";

    // A latched button stays the lit one over the field; the strip clears it.
    Bar->SetToolbarButtonDown(BS_Info, true);
    QTest::mouseMove(Bar.get(), Centre(BS_Info));
    Bar->ReleaseBarHover();
    // ReleaseBarHover leaves a latched button lit; only moving over the bare strip clears it.
    EXPECT_EQ(Bar->HotBarSlot(), BS_Info);
    QTest::mouseMove(Bar.get(), QPoint(2, 33));
    EXPECT_EQ(Bar->HotBarSlot(), -1);
}

TEST_F(Toolbar, FullScreenClosesFromTheTopRightCorner) {
    Show(1024, true);
    // In full screen the top-right pixel belongs to Close, whose box starts at 1024 - 30 = 994 and
    // reaches row 0, and it fires MI_Exit.
    QTest::mouseClick(Bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1023, 0));
    ASSERT_EQ(Clicks->count(), 1);
    EXPECT_EQ(ClickedRow(0), MI_Exit);
    Click(BS_Min);
    ASSERT_EQ(Clicks->count(), 2);
    EXPECT_EQ(ClickedRow(1), MI_Min);

    // Out of full screen Close is hidden, so the same corner fires nothing and the count stays 2.
    Bar->SetFullScreen(false);
    QTest::mouseClick(Bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1023, 0));
    EXPECT_EQ(Clicks->count(), 2);
}

TEST_F(Toolbar, StatesFollowTheCommandFlags) {
    Show(1024);
    // A default state has no game loaded, so commands that need one, such as Save, SelectAll and
    // Arrange, are off.
    Bar->ApplyCommandFlags(ComputeCommandFlags(TCommandState{}));
    EXPECT_TRUE(Bar->IsButtonEnabled(BS_Open));
    EXPECT_TRUE(Bar->IsButtonEnabled(BS_App));
    EXPECT_FALSE(Bar->IsButtonEnabled(BS_Save));
    EXPECT_FALSE(Bar->IsButtonEnabled(BS_SelectAll)) << "select-all needs a game like its menu item";
    EXPECT_FALSE(Bar->IsButtonEnabled(BS_Arrange));

    TCommandState s;
    s.Loaded = true;
    // VisibleSide 1 latches Win2 rather than Win1, and PocketVisible[1] latches the slot one past
    // BS_Pocket1, so the pocket slots run in order.
    s.VisibleSide = 1;
    s.PocketVisible[1] = true;
    s.WeightOn = true;
    s.FullScreen = true;
    Bar->ApplyCommandFlags(ComputeCommandFlags(s));
    EXPECT_TRUE(Bar->IsButtonEnabled(BS_Save));
    EXPECT_TRUE(Bar->IsButtonDown(BS_Win2));
    EXPECT_FALSE(Bar->IsButtonDown(BS_Win1));
    EXPECT_TRUE(Bar->IsButtonDown(BS_Pocket1 + 1));
    EXPECT_TRUE(Bar->IsButtonDown(BS_FullScreen));
    EXPECT_EQ(Bar->ButtonGlyph(BS_Weight), kGlyphWeightOn);
}

TEST_F(Toolbar, HintsFollowTheMenuCaptions) {
    Show(1024);
    QWidget owner;
    const TCommandActions menu = BuildCommandMenu(owner, nullptr);
    Bar->BindHints(menu);
    // Each hint is the menu caption followed by its shortcut in brackets.
    EXPECT_EQ(Bar->ButtonHint(BS_Save), "Save (S)");
    EXPECT_EQ(Bar->ButtonHint(BS_BkgCur), "Bkg for Cur Win (Shift+B)");
    EXPECT_EQ(Bar->ButtonHint(BS_Options), "Options");
    // Renaming the action changes the hint at once, with the trailing dots dropped.
    menu.Actions[MI_FileSave]->setText("Sichern...");
    EXPECT_EQ(Bar->ButtonHint(BS_Save), "Sichern (S)");

    // The hint shows over its button.
    QHelpEvent over(QEvent::ToolTip, Centre(BS_Save), Bar->mapToGlobal(Centre(BS_Save)));
    // A synthetic tooltip event at Save's centre stands for the pointer resting there.
    QApplication::sendEvent(Bar.get(), &over);
    EXPECT_EQ(QToolTip::text(), "Sichern (S)");
    QToolTip::hideText();
}

TEST_F(Toolbar, LooksDifferForNormalLitPressedAndDisabledButtons) {
    Show(800);
    const QPoint at = Centre(BS_Thumb);
    // A 30 by 30 box whose top left lies 14 pixels up and left of the button's centre.
    const QRect cell(at - QPoint(14, 14), QSize(30, 30));
    const QImage normal = Bar->grab(cell).toImage();
    QTest::mouseMove(Bar.get(), at);
    const QImage lit = Bar->grab(cell).toImage();
    QTest::mousePress(Bar.get(), Qt::LeftButton, Qt::NoModifier, at);
    const QImage pressed = Bar->grab(cell).toImage();
    QTest::mouseRelease(Bar.get(), Qt::LeftButton, Qt::NoModifier, at);
    Bar->SetToolbarButtonEnabled(BS_Thumb, false);
    const QImage disabled = Bar->grab(cell).toImage();
    EXPECT_NE(normal, lit);
    // The lit and pressed cells must differ.
    EXPECT_NE(lit, pressed) << "the pressed look sits a pixel lower right";
    EXPECT_NE(normal, disabled);
    EXPECT_NE(lit, disabled);
    // The four looks side by side, enlarged four times, for a person to compare.
    QImage looks(30 * 4, 30, QImage::Format_ARGB32);
    QPainter p(&looks);
    // The init statement keeps i across the loop, so the looks land at x 0, 30, 60 and 90.
    for (int i = 0; const QImage* img : {&normal, &lit, &pressed, &disabled}) p.drawImage(30 * i++, 0, *img);
    p.end();
    SaveShot(looks.scaled(looks.size() * 4), "toolbar_looks.png");
}

TEST_F(Toolbar, RendersAtThreeWidths) {
    struct Case {
        int Width;
        bool Full;
    };
    // Each width builds a fresh bar through Show.
    for (const Case c : {Case{640, false}, Case{800, true}, Case{1280, false}}) {
        Show(c.Width, c.Full);
        TCommandState s;
        s.Loaded = true;
        s.FullScreen = c.Full;
        s.PocketVisible[0] = true;
        Bar->ApplyCommandFlags(ComputeCommandFlags(s));
        const QImage shot = Bar->grab().toImage();
        ASSERT_EQ(shot.width(), c.Width);
        // A glyph shows in the menu button; the strip shows between buttons.
        const TBarPlace& app = Bar->Layout().Places[BS_App];
        // The strip's colour is sampled two pixels left of the menu button; any pixel of row 17
        // across the button that differs from it counts as glyph ink.
        const QRgb strip = shot.pixel(app.Left - 2, 20);
        bool inked = false;
        for (int x = app.Left; x <= app.Right(); ++x) inked = inked || shot.pixel(x, 17) != strip;
        EXPECT_TRUE(inked) << c.Width;
        SaveShot(shot, QStringLiteral("toolbar_%1%2.png").arg(c.Width).arg(c.Full ? "_full" : ""));
    }
}

// Built at 333 wide and kToolbarHeight high with a 300 wide progress box; the size checks show
// kToolbarHeight is 35.
TEST(SkinBackgrounds, CapsAtTheEndsTilesBetween) {
    const QImage skin = LoadWindowSkinSheet();
    ASSERT_FALSE(skin.isNull());
    const TSkinBackgrounds b = BuildSkinBackgrounds(skin, 333, kToolbarHeight, 300);
    ASSERT_EQ(b.Toolbar.size(), QSize(333, 35));
    ASSERT_EQ(b.ProgressBkg.size(), QSize(300, 100));
    ASSERT_EQ(b.ProgressBar.size(), QSize(230, 20));
    ASSERT_EQ(b.ProgressBarEmpty.size(), QSize(230, 20));
    // Only the colour channels are compared; alpha is masked off.
    auto same = [](const QImage& img, int x, int y, const QImage& sheet, int sx, int sy) {
        return (img.pixel(x, y) & 0xffffff) == (sheet.pixel(sx, sy) & 0xffffff);
    };
    for (int y : {0, 17, 34}) {
        // The toolbar's first column is sheet column 308 and its last is 377. Column 67 is 10 + 50
        // + 7, so past a 10 wide cap the middle repeats a 50 wide tile whose first column is sheet
        // column 318: 67 lands on 318 + 7.
        EXPECT_TRUE(same(b.Toolbar, 0, y, skin, 308, 115 + y));
        EXPECT_TRUE(same(b.Toolbar, 332, y, skin, 377, 115 + y));
        EXPECT_TRUE(same(b.Toolbar, 10 + 50 + 7, y, skin, 318 + 7, 115 + y));
    }
    for (int y : {0, 50, 99}) {
        // The progress background takes its left and right columns from sheet columns 308 and 337,
        // starting at sheet row 1.
        EXPECT_TRUE(same(b.ProgressBkg, 0, y, skin, 308, 1 + y));
        EXPECT_TRUE(same(b.ProgressBkg, 299, y, skin, 337, 1 + y));
    }
    // The full and empty bars are cut from sheet rows 11 and 32 at x 350.
    EXPECT_TRUE(same(b.ProgressBar, 100, 10, skin, 350, 11));
    EXPECT_TRUE(same(b.ProgressBarEmpty, 100, 10, skin, 350, 32));
    // A 10 by 10 sheet is too small to cut from, so the toolbar image comes back null.
    EXPECT_TRUE(BuildSkinBackgrounds(QImage(10, 10, QImage::Format_ARGB32), 300, 35, 300).Toolbar.isNull());
}

}  // namespace
}  // namespace px
