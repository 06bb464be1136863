// Mouse play on the windows' chrome: moving, resizing within the limits,
// closing, scrolling and panning, hover and cursors; the field layout.
#include <gtest/gtest.h>

#include <string>

#include "play_fixture.h"

namespace px {
namespace {

using namespace px::testing;


// The press lands on the pocket's caption, 50 pixels in and 8 down from its top-left corner. That
// press both arms a window move and makes the pocket the current window.
TEST_F(PlayField, TheCaptionMovesAPocketAndTheMoveKeepsItOnTheField) {
    Down(kButtonLeft, 0, kPocketL + 50, kPocketT + 8);
    ASSERT_EQ(mouse.Action.Code, WP_MOVE);
    EXPECT_EQ(field.CurWin, MW_POCKET);
    EXPECT_EQ(host.DragLayers.back(), TDragLayerMode::Window);
    // The mouse goes from (kPocketL + 50, kPocketT + 8) to (kPocketL - 150, kPocketT + 108), a
    // shift of (-200, +100). The bounds follow by the same amount, so the left edge moves from 560
    // to 360 and the top from 40 to 140.
    Move(kHeldLeft, kPocketL - 150, kPocketT + 108);
    const TFloatWin& p = field.Wins[MW_POCKET];
    EXPECT_EQ(p.Bounds.Left, kPocketL - 200);
    EXPECT_EQ(p.Bounds.Top, kPocketT + 100);
    EXPECT_EQ(p.Bounds.Width, kPocketW);
    // The client box is derived from the bounds, so it must be laid out again on every move, not
    // only at the release.
    EXPECT_EQ(p.Client.Left, p.Bounds.Left + p.BorderW);  // laid out at its new place
    Up(kButtonLeft, 0, kPocketL - 150, kPocketT + 108);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
    // Pulling windows back inside the field is asked of the host once, at the release, not on each
    // move.
    EXPECT_EQ(host.KeepInField, 1);
    // After the release the mouse moves the window no more.
    Move(0, 10, 10);
    // A move with no button held leaves the last dragged position unchanged.
    EXPECT_EQ(p.Bounds.Left, kPocketL - 200);
}

struct TResizeCase {
    uint8_t Code;
    // LeftMoves and TopMoves tell whether the dragged edge is the left or top one. On those edges
    // the mouse must go towards smaller coordinates to make the window larger.
    int32_t Dx, Dy;  // 1 on an axis the part moves along
    bool LeftMoves, TopMoves;
};

class Resize : public PlayField, public ::testing::WithParamInterface<TResizeCase> {
protected:
    // A point on the part that answers `code`.
    bool PointOn(uint8_t code, int32_t& x, int32_t& y) {
        TFloatWin& p = field.Wins[MW_POCKET];
        for (y = p.Bounds.Top; y <= p.Bounds.Bottom; ++y)
            for (x = p.Bounds.Left; x <= p.Bounds.Right; ++x)
                if (HitTestWindow(p, x, y, false) == code) return true;
        return false;
    }
};

TEST_P(Resize, EachDirectionStopsAtTheLimitsAndKeepsTheOppositeEdges) {
    const TResizeCase& t = GetParam();
    const TFloatWin& p = field.Wins[MW_POCKET];
    const TBox before = p.Bounds;
    int32_t x, y;
    ASSERT_TRUE(PointOn(t.Code, x, y));
    // Every later move in this test is measured from this one press point, not from the previous
    // move.
    Down(kButtonLeft, 0, x, y);
    ASSERT_EQ(mouse.Action.Code, t.Code);
    // Far inwards: the smallest size; far outwards: the largest.
    for (int32_t k : {-1000, 1000, 7}) {
        // Outward on a left edge is towards smaller x, so the sign of k flips. For WP_EDGE_LEFT
        // with k = 1000, mx = x - 1000, which is far left, and the width reaches OuterMaxW.
        const int32_t mx = x + (t.Dx ? (t.LeftMoves ? -k : k) : 0);
        const int32_t my = y + (t.Dy ? (t.TopMoves ? -k : k) : 0);
        Move(kHeldLeft, mx, my);
        // The edges not dragged stay where they were.
        EXPECT_EQ(t.LeftMoves ? p.Bounds.Right : p.Bounds.Left, t.LeftMoves ? before.Right : before.Left);
        EXPECT_EQ(t.TopMoves ? p.Bounds.Bottom : p.Bounds.Top, t.TopMoves ? before.Bottom : before.Top);
        // Far inwards the smallest size, far outwards the largest, a small
        // pull follows the mouse.
        auto want = [&](bool moves, int32_t was, int32_t lo, int32_t hi) {
            // An axis that is not dragged keeps its size. For a dragged axis, -1000 gives the
            // minimum, 1000 gives the maximum, and 7 gives exactly 7 more, which needs the start
            // to be at least 7 under the outer maximum.
            return !moves ? was : k < 0 ? lo : k > 100 ? hi : was + 7;
        };
        EXPECT_EQ(p.Bounds.Width, want(t.Dx != 0, before.Width, p.OuterMinW, p.OuterMaxW)) << k;
        EXPECT_EQ(p.Bounds.Height, want(t.Dy != 0, before.Height, p.OuterMinH, p.OuterMaxH)) << k;
    }
    Up(kButtonLeft, 0, x, y);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
}

INSTANTIATE_TEST_SUITE_P(Table, Resize,
                         ::testing::Values(TResizeCase{WP_EDGE_LEFT, 1, 0, true, false},
                                           TResizeCase{WP_EDGE_TOP, 0, 1, false, true},
                                           TResizeCase{WP_EDGE_RIGHT, 1, 0, false, false},
                                           TResizeCase{WP_EDGE_BOTTOM, 0, 1, false, false},
                                           TResizeCase{WP_CORNER_TOPLEFT, 1, 1, true, true},
                                           TResizeCase{WP_CORNER_BOTTOMLEFT, 1, 1, true, false},
                                           TResizeCase{WP_CORNER_BOTTOMRIGHT, 1, 1, false, false}),
                         // Stable names: the part dragged.
                         [](const ::testing::TestParamInfo<TResizeCase>& info) -> std::string {
                             // Parameter names must be unique words. Any code not listed falls
                             // back to "Code" followed by its number.
                             switch (info.param.Code) {
                             case WP_EDGE_LEFT: return "EdgeLeft";
                             case WP_EDGE_TOP: return "EdgeTop";
                             case WP_EDGE_RIGHT: return "EdgeRight";
                             case WP_EDGE_BOTTOM: return "EdgeBottom";
                             case WP_CORNER_TOPLEFT: return "CornerTopLeft";
                             case WP_CORNER_BOTTOMLEFT: return "CornerBottomLeft";
                             case WP_CORNER_BOTTOMRIGHT: return "CornerBottomRight";
                             }
                             return "Code" + std::to_string(info.param.Code);
                         });

TEST_F(PlayField, ASidesCornerResizesTheMainWindowAndTheThumbnailKeepsItsAspect) {
    const TFloatWin& s = field.Wins[MW_SIDE0];
    ASSERT_TRUE(s.HScroll && s.VScroll);
    // The scroll corner of a side answers as a bottom-right corner, yet dragging it resizes the
    // main window instead of the side.
    const int32_t x = s.ScrollCorner.Left + 3, y = s.ScrollCorner.Top + 3;
    Down(kButtonLeft, 0, x, y);
    ASSERT_EQ(mouse.Action.Code, WP_CORNER_BOTTOMRIGHT);
    Move(kHeldLeft, x - 100, y - 50);
    ASSERT_EQ(host.MainResizes.size(), 1u);
    // A pull of (-100, -50) gives one resize request of 900 x 650 from the host's 1000 x 700.
    EXPECT_EQ(host.MainResizes[0], std::make_pair(host.MainW - 100, host.MainH - 50));
    EXPECT_EQ(s.Bounds.Width, kFieldW);  // the side itself waits for the new layout
    Up(kButtonLeft, 0, x - 100, y - 50);

    TFloatWin& t = field.Wins[MW_THUMB];
    // A 400 x 200 maximum gives the thumbnail a 2:1 client aspect. The bounds start at 200 wide
    // and 100 + FrameH tall.
    t.MaxW = 400;
    t.MaxH = 200;
    UpdateWindowSizeLimits(t);
    t.Visible = 1;
    BoxSetXYWH(t.Bounds, 100, 300, 200, 100 + t.FrameH);
    SetWindowClientSize(t, false, 0, 0);
    BringWindowToFront(field, MW_THUMB);
    const TBox g = t.Grip;
    Down(kButtonLeft, 0, g.Right - 1, g.Bottom - 1);
    ASSERT_EQ(mouse.Action.Code, WP_CORNER_BOTTOMRIGHT);
    Move(kHeldLeft, g.Right + 60, g.Bottom + 5);
    EXPECT_GT(t.Bounds.Width, 200);
    // The client height is half the client width, rounded down by the integer division. For
    // example, if the bounds are 260 wide with an 8-pixel FrameW, the client is 252 wide and 126
    // tall.
    EXPECT_EQ(t.Bounds.Height - t.FrameH, (t.Bounds.Width - t.FrameW) * 200 / 400);
    EXPECT_GT(host.ThumbRedraws, 0);
    Up(kButtonLeft, 0, g.Right + 60, g.Bottom + 5);
    // Its body moves it.
    Down(kButtonLeft, 0, t.Client.Left + 20, t.Client.Top + 20);
    EXPECT_EQ(mouse.Action.Code, WP_MOVE);
}

TEST_F(PlayField, TheCloseButtonHidesAPocketOnRelease) {
    const TBox c = field.Wins[MW_POCKET].Buttons[WB_CLOSE].Bounds;
    // The press only arms the close and draws the button pressed. The pocket is hidden by
    // ShowPocket at the release.
    Down(kButtonLeft, 0, c.Left + 5, c.Top + 5);
    EXPECT_EQ(mouse.Action.Code, WP_CLOSE);
    EXPECT_EQ(field.Wins[MW_POCKET].Buttons[WB_CLOSE].Pressed, 1);
    EXPECT_TRUE(host.Pockets.empty());
    Up(kButtonLeft, 0, c.Left + 5, c.Top + 5);
    ASSERT_EQ(host.Pockets.size(), 1u);
    EXPECT_EQ(host.Pockets[0], std::make_pair(int(MW_POCKET), false));
    EXPECT_EQ(field.Wins[MW_POCKET].Buttons[WB_CLOSE].Pressed, 0);
}

TEST_F(PlayField, ScrollPartsAndPanningScrollBothSides) {
    TFloatWin& s = field.Wins[MW_SIDE0];
    const TBox right = s.Buttons[WB_RIGHT].Bounds;
    Down(kButtonLeft, 0, right.Left + 3, right.Top + 3);
    // The content is 1600 wide, so one step is 160. Both sides share the scroll position.
    EXPECT_EQ(s.ScrollX, 160);  // a tenth of the content at once
    EXPECT_EQ(field.Wins[MW_SIDE1].ScrollX, 160);
    Up(kButtonLeft, 0, right.Left + 3, right.Top + 3);
    // The thumb follows the mouse.
    const TBox thumb = s.Buttons[WB_HTHUMB].Bounds;
    Down(kButtonLeft, 0, thumb.Left + 2, thumb.Top + 2);
    ASSERT_EQ(mouse.Action.Code, WP_HTHUMB);
    Move(kHeldLeft, thumb.Left + 2 + 100, thumb.Top + 2);
    EXPECT_EQ(s.Buttons[WB_HTHUMB].Bounds.Left, thumb.Left + 100);
    const int32_t scrolled = s.ScrollX;
    EXPECT_GT(scrolled, 160);
    EXPECT_EQ(game.Play.DirtyMode, TDirtyMode::All);  // a side scrolled: the whole field
    // The thumb's release point does not matter; any release ends the thumb drag.
    Up(kButtonLeft, 0, 0, 0);
    // A right press on an empty spot grabs the content: it follows the hand.
    Down(kButtonRight, 0, 500, 400);
    ASSERT_EQ(mouse.Action.Code, WP_PAN);
    EXPECT_EQ(host.Cursor, TFieldCursor::Pan);
    Move(kHeldRight, 560, 400);
    EXPECT_LT(s.ScrollX, scrolled);
    EXPECT_EQ(field.Wins[MW_SIDE1].ScrollX, s.ScrollX);
    // A move without a button ends panning.
    Move(0, 560, 400);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
    EXPECT_EQ(host.Cursor, TFieldCursor::Arrow);
    // A pocket without bars does not pan.
    const TBox& pc = field.Wins[MW_POCKET].Client;
    // The pocket has no scroll bars, so a right press in it starts nothing.
    Down(kButtonRight, 0, pc.Left + 20, pc.Top + 20);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
}

TEST_F(PlayField, HoverShowsTheSizingCursorAndRedrawsOnlyChangedParts) {
    const TFloatWin& p = field.Wins[MW_POCKET];
    // The edges give SizeWE for left, SizeNS for bottom and SizeNESW for the bottom-left corner.
    Move(0, p.Bounds.Left + 1, p.Bounds.Top + 60);  // its left edge
    EXPECT_EQ(host.Cursor, TFieldCursor::SizeWE);
    Move(0, p.Bounds.Left + 60, p.Bounds.Bottom - 1);
    EXPECT_EQ(host.Cursor, TFieldCursor::SizeNS);
    Move(0, p.Bounds.Left + 1, p.Bounds.Bottom - 1);
    EXPECT_EQ(host.Cursor, TFieldCursor::SizeNESW);
    EXPECT_TRUE(host.BoxRedraws.empty());  // edges have no hover look
    const TBox c = p.Buttons[WB_CLOSE].Bounds;
    Move(0, c.Left + 4, c.Top + 4);
    EXPECT_EQ(host.Cursor, TFieldCursor::Arrow);
    EXPECT_EQ(p.Buttons[WB_CLOSE].Hover, 1);
    ASSERT_EQ(host.BoxRedraws.size(), 1u);
    EXPECT_EQ(host.BoxRedraws[0].Left, c.Left);
    // A redraw is asked for only when the hover state changes: once on entering the button and
    // once on leaving it.
    Move(0, c.Left + 6, c.Top + 6);  // still on it: nothing to redraw
    EXPECT_EQ(host.BoxRedraws.size(), 1u);
    Move(0, 300, 300);
    EXPECT_EQ(p.Buttons[WB_CLOSE].Hover, 0);
    ASSERT_EQ(host.BoxRedraws.size(), 2u);  // the old look taken away
    EXPECT_EQ(host.BoxRedraws[1].Left, c.Left);
}

struct TLayoutCase {
    bool FullScreen, Maximised;
    int32_t FieldW, FieldH, MaxW, MaxH;
};

TEST(FieldLayout, TheFieldFillsTheWorkAreaLessFrameCaptionAndToolbar) {
    // The expected sizes read 23 as the caption height and each 4 as a frame width per side.
    // Bottom is inclusive: 30 + 1050 - 1 = 1079.
    const TWorkArea work = ReadWorkArea(0, 30, 1920, 1050, 23, 4, 4);
    EXPECT_EQ(work.Area.Top, 30);
    EXPECT_EQ(work.Area.Bottom, 1079);
    // Windowed play loses both frames (8 pixels), the caption and the 40-pixel toolbar. Maximised
    // play loses the caption and toolbar only. Full screen takes the whole 1920 x 1080 less the
    // toolbar, and its maximum window size is 0 x 0.
    const TLayoutCase cases[] = {
        {false, false, 1920 - 8, 1050 - 8 - 23 - 40, 1920, 1050},
        {false, true, 1920, 1050 - 23 - 40, 1920, 1050},
        {true, false, 1920, 1080 - 40, 0, 0},
    };
    for (const TLayoutCase& t : cases) {
        TPlayField f;
        TMainWindowState main;
        main.FullScreen = t.FullScreen;
        main.Maximised = t.Maximised;
        main.Width = 1920;
        main.Height = 1080;
        main.ToolbarH = 40;
        const TFieldLayout out = LayoutField(f, work, main);
        EXPECT_EQ(f.FieldW, t.FieldW) << t.FullScreen << t.Maximised;
        EXPECT_EQ(f.FieldH, t.FieldH) << t.FullScreen << t.Maximised;
        EXPECT_EQ(out.MaxWindowW, t.MaxW);
        EXPECT_EQ(out.MaxWindowH, t.MaxH);
    }
    // A screen smaller than the toolbar still gives a field.
    TPlayField f;
    // With a 40-pixel toolbar on a 10-pixel screen the field height would go below zero, but it is
    // held at 1 at least.
    LayoutField(f, ReadWorkArea(0, 0, 10, 10, 23, 4, 4), TMainWindowState{false, false, 10, 10, 40});
    EXPECT_GE(f.FieldH, 1);
}

}  // namespace
}  // namespace px
