// Floating windows: the hit test, scrolling, the z-order and the current
// window.
#include <gtest/gtest.h>

#include "floatwin_fixture.h"

namespace px {
namespace {

// Pocket at (100, 50), 200 x 150, over 400 x 400 content: both bars (the
// boxes are pinned in the layout tests).
TEST(FloatWinHitTest, PocketParts) {
    TFloatWin w = MakeWin(WK_POCKET, 100, 50, 200, 150, 400, 400);
    struct Case {
        int32_t x, y;
        uint8_t code;
        const char* what;
    };
    const Case cases[] = {
        {290, 55, WP_CLOSE, "close button"},
        {280, 50, WP_CLOSE, "close button's top-left pixel, on the top border"},
        {279, 51, WP_EDGE_TOP, "top edge ends left of the close button"},
        {298, 60, WP_CLOSE, "right border beside the close button"},
        {298, 70, WP_EDGE_RIGHT, "right edge starts below the close button"},
        {101, 100, WP_EDGE_LEFT, "left edge"},
        {150, 199, WP_EDGE_BOTTOM, "bottom edge"},
        {101, 51, WP_CORNER_TOPLEFT, "top-left corner"},
        {101, 198, WP_CORNER_BOTTOMLEFT, "bottom-left corner"},
        {298, 198, WP_CORNER_BOTTOMRIGHT, "bottom-right corner"},
        {285, 185, WP_CORNER_BOTTOMRIGHT, "grip over the scroll corner"},
        {150, 100, WP_NONE, "content"},
        {150, 60, WP_NONE, "caption: the mouse code makes it a move"},
        {110, 185, WP_SCROLL_LEFT, "left arrow"},
        {270, 185, WP_SCROLL_RIGHT, "right arrow"},
        {130, 185, WP_HTHUMB, "horizontal thumb"},
        {200, 185, WP_SCROLL_RIGHT, "track right of the thumb pages right"},
        {285, 80, WP_SCROLL_UP, "up arrow"},
        {285, 170, WP_SCROLL_DOWN, "down arrow"},
        {285, 95, WP_VTHUMB, "vertical thumb"},
        {285, 150, WP_SCROLL_DOWN, "track below the thumb pages down"},
        {99, 100, WP_NONE, "outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTestWindow(w, c.x, c.y, false), c.code) << c.what;

    // At the content's end the track left of the thumb pages back.
    ScrollWindowContent(w, WP_HTHUMB, 10000, 0);
    EXPECT_EQ(HitTestWindow(w, 130, 185, false), WP_SCROLL_LEFT);

    w.Visible = 0;
    EXPECT_EQ(HitTestWindow(w, 290, 55, false), WP_NONE);
}

TEST(FloatWinHitTest, ButtonsRememberHoverAndPress) {
    TFloatWin w = MakeWin(WK_POCKET, 100, 50, 200, 150);
    EXPECT_EQ(HitTestWindow(w, 290, 55, true), WP_CLOSE);
    EXPECT_EQ(w.HotButton, WB_CLOSE);
    EXPECT_TRUE(w.Buttons[WB_CLOSE].Hover);
    EXPECT_TRUE(w.Buttons[WB_CLOSE].Pressed);
    EXPECT_EQ(HitTestWindow(w, 150, 100, false), WP_NONE);
    EXPECT_EQ(w.HotButton, -1);
    EXPECT_FALSE(w.Buttons[WB_CLOSE].Hover || w.Buttons[WB_CLOSE].Pressed);
}

TEST(FloatWinHitTest, SideCornerThumbnailGripAndGlass) {
    TFloatWin side = MakeWin(WK_SIDE, 0, 0, 400, 300, 1000, 1000);
    EXPECT_EQ(HitTestWindow(side, 390, 290, false), WP_CORNER_BOTTOMRIGHT);
    EXPECT_EQ(HitTestWindow(side, 1, 1, false), WP_NONE);

    // The thumbnail has no bars: its grip lies over the client's corner.
    TFloatWin thumb = MakeWin(WK_THUMB, 0, 0, 200, 200);
    EXPECT_EQ(HitTestWindow(thumb, 190, 190, false), WP_CORNER_BOTTOMRIGHT);
    EXPECT_EQ(HitTestWindow(thumb, 170, 170, false), WP_NONE);
    EXPECT_EQ(CursorForPart(WP_CORNER_BOTTOMLEFT), TWinCursor::SizeNESW);
    EXPECT_EQ(CursorForPart(WP_EDGE_TOP), TWinCursor::SizeNS);
    EXPECT_EQ(CursorForPart(WP_CLOSE), TWinCursor::Arrow);

    TFieldWindows field;
    SetupFieldWindows(field, {});
    TFloatWin& g = field.GlassWin;
    g.Visible = 1;  // at (0, 0), 240 x 240; grip (215, 216) 21 x 21
    EXPECT_EQ(HitTestWindow(g, 234, 235, false), WP_CORNER_BOTTOMRIGHT);  // lower-right triangle
    EXPECT_EQ(HitTestWindow(g, 216, 217, false), WP_NONE);                // upper-left triangle
    EXPECT_EQ(HitTestWindow(g, 20, 20, false), WP_ZOOM2);
    EXPECT_EQ(HitTestWindow(g, 217, 20, false), WP_CLOSE);
    EXPECT_EQ(HitTestWindow(g, 120, 120, false), WP_NONE);
    g.Buttons[WB_ZOOM2].Visible = 0;
    g.Buttons[WB_ZOOM3].Visible = 1;
    EXPECT_EQ(HitTestWindow(g, 20, 20, false), WP_ZOOM3);
}

TEST(FloatWinHitTest, ScrollBarAndChrome) {
    const TFloatWin w = MakeWin(WK_POCKET, 100, 50, 200, 150, 400, 100);  // horizontal bar only
    EXPECT_TRUE(IsOnScrollBar(w, 110, 185));   // arrow
    EXPECT_TRUE(IsOnScrollBar(w, 200, 185));   // track
    EXPECT_TRUE(IsOnScrollBar(w, 285, 185));   // corner
    EXPECT_FALSE(IsOnScrollBar(w, 285, 100));  // no vertical bar: content
    TWinSkins none;
    EXPECT_TRUE(IsOnWindowChrome(w, none, 150, 60));
    EXPECT_FALSE(IsOnWindowChrome(w, none, 150, 100));
}

// A thumb held at its 12-pixel minimum still brings the content's end into
// view at the track's end (before, a 78 x 78 side over 2000 x 2000 stopped
// at 1111 of 1939).
TEST(FloatWinScroll, ShortThumbReachesTheEnd) {
    TFloatWin w = MakeWin(WK_SIDE, 0, 0, 78, 78, 2000, 2000);
    const TWinButton& thumb = w.Buttons[WB_HTHUMB];
    ASSERT_EQ(thumb.Bounds.Width, kMinThumb);
    ASSERT_EQ(w.HTrack.Width, 27);
    ScrollWindowContent(w, WP_HTHUMB, w.HTrack.Right, 0);  // clamped to the track's end
    EXPECT_EQ(thumb.Bounds.Right, w.HTrack.Right);
    EXPECT_EQ(w.ScrollX, 2000 - 61);
    ScrollWindowContent(w, WP_VTHUMB, 0, 100000);
    EXPECT_EQ(w.ScrollY, 2000 - 61);
    // Dragged back to the start, to 0; the layout puts the thumb where the
    // offset says.
    ScrollWindowContent(w, WP_HTHUMB, -50, 0);
    EXPECT_EQ(w.ScrollX, 0);
    w.ScrollX = 1939;
    LayoutWindow(w);
    EXPECT_EQ(thumb.Bounds.Right, w.HTrack.Right);
}

TEST(FloatWinScroll, ArrowsStepATenthAndStopAtTheEnds) {
    TFloatWin w = MakeWin(WK_SIDE, 0, 0, 400, 300, 1000, 1000);
    const int32_t last = 1000 - w.Client.Width;
    ScrollWindowContent(w, WP_SCROLL_LEFT, 0, 0);
    EXPECT_EQ(w.ScrollX, 0);
    ScrollWindowContent(w, WP_SCROLL_RIGHT, 0, 0);
    EXPECT_EQ(w.ScrollX, 100);
    for (int k = 0; k < 10; ++k) ScrollWindowContent(w, WP_SCROLL_RIGHT, 0, 0);
    EXPECT_EQ(w.ScrollX, last);
    EXPECT_EQ(w.Buttons[WB_HTHUMB].Bounds.Right, w.HTrack.Right);
    ScrollWindowContent(w, WP_SCROLL_DOWN, 0, 0);
    EXPECT_EQ(w.ScrollY, 100);
    // Panning moves both thumbs; other codes do nothing.
    ScrollWindowContent(w, WP_PAN, w.HTrack.Left, w.VTrack.Left + 100000);
    EXPECT_EQ(w.ScrollX, 0);
    EXPECT_EQ(w.ScrollY, 1000 - w.Client.Height);
    ScrollWindowContent(w, WP_CLOSE, 50, 50);
    EXPECT_EQ(w.ScrollX, 0);
}

TEST(FloatWinScroll, BothSidesScrollTogether) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    for (int i : {MW_SIDE0, MW_SIDE1}) {
        TFloatWin& s = field.Wins[static_cast<size_t>(i)];
        s.ContentW = 1200;
        s.ContentH = 900;
        SetWindowClientSize(s, true, 500, 400);
    }
    const TFloatWin& a = field.Wins[MW_SIDE0];
    const TFloatWin& b = field.Wins[MW_SIDE1];
    ScrollSideWindow(field, MW_SIDE0, WP_SCROLL_RIGHT, 0, 0);
    ScrollSideWindow(field, MW_SIDE1, WP_VTHUMB, 0, b.VTrack.Top + 40);
    ScrollSideWindow(field, MW_SIDE0, WP_SCROLL_DOWN, 0, 0);
    EXPECT_EQ(a.ScrollX, 120);
    EXPECT_GT(a.ScrollY, 0);
    EXPECT_EQ(b.ScrollX, a.ScrollX);
    EXPECT_EQ(b.ScrollY, a.ScrollY);
    EXPECT_EQ(Edges(b.Buttons[WB_HTHUMB].Bounds), Edges(a.Buttons[WB_HTHUMB].Bounds));
    EXPECT_EQ(Edges(b.Buttons[WB_VTHUMB].Bounds), Edges(a.Buttons[WB_VTHUMB].Bounds));
    // A pocket scrolls alone.
    TFloatWin& p = field.Wins[MW_POCKET];
    p.ContentW = 1200;
    p.ContentH = 900;
    SetWindowClientSize(p, true, 300, 300);
    ScrollSideWindow(field, MW_POCKET, WP_SCROLL_RIGHT, 0, 0);
    EXPECT_EQ(p.ScrollX, 120);
    EXPECT_EQ(a.ScrollX, 120);
}

TEST(FloatWinOrder, FrontCurrentAndHiding) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    for (int i = MW_POCKET; i <= MW_THUMB; ++i) field.Wins[static_cast<size_t>(i)].Visible = 1;

    BringWindowToFront(field, MW_POCKET + 1);
    const std::array<uint8_t, kFloatWinCount> expect{0, 1, 2, 4, 5, 6, 3};
    EXPECT_EQ(field.WinOrder, expect);
    for (int k = 0; k < kFloatWinCount; ++k) EXPECT_EQ(field.Wins[expect[static_cast<size_t>(k)]].ZIndex, k);
    EXPECT_EQ(field.CurWin, MW_POCKET + 1);
    EXPECT_TRUE(field.Wins[MW_POCKET + 1].Active);
    EXPECT_TRUE(field.Wins[MW_POCKET + 1].Buttons[WB_CLOSE].WinActive);

    // The sides never move, and bringing one forward changes nothing.
    BringWindowToFront(field, MW_SIDE1);
    EXPECT_EQ(field.WinOrder, expect);
    EXPECT_EQ(field.CurWin, MW_POCKET + 1);

    // Hiding the current window passes "current" on to a side.
    SetWindowVisible(field, MW_POCKET + 1, false);
    EXPECT_FALSE(field.Wins[MW_POCKET + 1].Active);
    EXPECT_EQ(field.CurWin, MW_SIDE0);
    field.Wins[MW_SIDE0].Visible = 0;
    SetWindowVisible(field, MW_SIDE0, false);
    EXPECT_EQ(field.CurWin, MW_SIDE1);

    // The magnifier can be current, but it is no piece window.
    SetCurrentWindow(field, MW_GLASS);
    EXPECT_TRUE(field.GlassWin.Active);
    EXPECT_FALSE(field.Wins[MW_SIDE1].Active);
    EXPECT_FALSE(field.HasCurrent());
    EXPECT_EQ(field.Window(MW_GLASS), &field.GlassWin);
    SetCurrentWindow(field, -1);
    EXPECT_EQ(field.CurWin, -1);
    EXPECT_FALSE(field.GlassWin.Active);
}

}  // namespace
}  // namespace px
