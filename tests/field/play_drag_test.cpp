// Mouse play: dragging groups between windows, click-to-drag, the rubber
// band and presses through the magnifier.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace px {
namespace {

using namespace px::testing;


TEST_F(PlayField, DraggingFromASideIntoAPocketMovesTheGroupIntoIt) {
    const int32_t x = PieceX(4), y = PieceY(4);
    Down(kButtonLeft, 0, x, y);
    ASSERT_EQ(game.Play.DragState, TDragState::Holding);
    EXPECT_EQ(host.DragLayers.back(), TDragLayerMode::Held);
    // Over the pocket's content the group goes in and the pocket is current.
    const TBox& client = field.Wins[MW_POCKET].Client;
    Move(kHeldLeft, client.Left + 50, client.Top + 50);
    EXPECT_EQ(Piece(4).Win, MW_POCKET);
    EXPECT_EQ(field.CurWin, MW_POCKET);
    EXPECT_EQ(Piece(0).Win, MW_SIDE0);  // only the held group
    Up(kButtonLeft, 0, client.Left + 50, client.Top + 50);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(Piece(4).Win, MW_POCKET);
    // The piece lies under the point where it was let go, held where it was grabbed.
    EXPECT_EQ(PieceX(4), client.Left + 50);
    EXPECT_EQ(PieceY(4), client.Top + 50);
    EXPECT_GT(host.DragLayerEnds, 0);

    // And back out onto the side.
    Down(kButtonLeft, 0, PieceX(4), PieceY(4));
    Move(kHeldLeft, 300, 400);
    Up(kButtonLeft, 0, 300, 400);
    EXPECT_EQ(Piece(4).Win, MW_SIDE0);
}

TEST_F(PlayField, DropTargetsNeverTakeAGroupFromOneSideToTheOther) {
    field.Wins[MW_SIDE1].Visible = 1;  // both shown where they overlap
    const TBox& pc = field.Wins[MW_POCKET].Client;
    SetCurrentWindow(field, MW_SIDE0);
    EXPECT_EQ(FindDropWindow(field, 300, 400), -1);           // side over side
    EXPECT_EQ(FindDropWindow(field, pc.Left + 5, pc.Top + 5), MW_POCKET);
    EXPECT_EQ(FindDropWindow(field, pc.Left + 5, kPocketT + 8), -1);  // its caption
    SetCurrentWindow(field, MW_POCKET);
    EXPECT_EQ(FindDropWindow(field, pc.Left + 5, pc.Top + 5), -1);  // already there
    EXPECT_EQ(FindDropWindow(field, 300, 400), MW_SIDE1);            // the top side
    // The pocket's frame holds the group in the pocket, over a side.
    EXPECT_EQ(FindDropWindow(field, kPocketL + 1, kPocketT + 50), -1);
    // A hidden window takes nothing.
    field.Wins[MW_POCKET].Visible = 0;
    SetCurrentWindow(field, MW_SIDE0);
    EXPECT_EQ(FindDropWindow(field, pc.Left + 5, pc.Top + 5), -1);

    // A drag from side 0 across the field stays on side 0.
    field.Wins[MW_POCKET].Visible = 1;
    Down(kButtonLeft, 0, PieceX(4), PieceY(4));
    Move(kHeldLeft, 500, 500);
    Up(kButtonLeft, 0, 500, 500);
    EXPECT_EQ(Piece(4).Win, MW_SIDE0);
}

TEST_F(PlayField, ClickToDragPicksUpCarriesAndDropsWithTheNextClick) {
    bindings = SimplePlay();
    const int32_t x = PieceX(4), y = PieceY(4);
    Down(kButtonLeft, 0, x, y);
    // The release of the picking click, a pixel off across and two down, keeps it.
    Up(kButtonLeft, 0, x + 1, y + 2);
    ASSERT_EQ(game.Play.DragState, TDragState::Holding);
    EXPECT_EQ(mouse.bPressPending, 0);
    // Carried without a button.
    Move(0, x + 200, y + 100);
    EXPECT_EQ(PieceX(4), x + 200);
    EXPECT_EQ(PieceY(4), y + 100);
    // The next click drops it, whatever lies under that press.
    game.Pieces[0].X = Piece(4).X;  // another piece right under the mouse
    game.Pieces[0].Y = Piece(4).Y;
    Down(kButtonLeft, 0, x + 200, y + 100);
    EXPECT_EQ(game.Play.HeldPiece, 4);
    EXPECT_EQ(game.Play.DragState, TDragState::Holding);
    Up(kButtonLeft, 0, x + 200, y + 100);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(game.Play.HeldPiece, -1);
    EXPECT_EQ(PieceX(4), x + 200);
    EXPECT_EQ(Piece(0).Group != Piece(4).Group, true);

    // A release far from the picking press (a drag) drops at once.
    Down(kButtonLeft, 0, PieceX(8), PieceY(8));
    Move(kHeldLeft, 600, 500);
    Up(kButtonLeft, 0, 600, 500);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
}

// The release that belongs to the picking click may stray 1 pixel across
// and 2 down or up; one pixel more on either axis is a drag, and drops.
TEST_F(PlayField, ClickToDragKeepsTheGroupOnlyForAReleaseWithinOneByTwoPixels) {
    struct TCase {
        int32_t Dx, Dy;
        bool Kept;
    } cases[] = {
        {1, 2, true}, {-1, -2, true}, {1, -2, true}, {0, 0, true},
        {2, 0, false}, {-2, 0, false}, {0, 3, false}, {0, -3, false}, {2, 2, false}, {1, 3, false},
    };
    bindings = SimplePlay();
    for (const TCase& t : cases) {
        const int32_t x = PieceX(4), y = PieceY(4);
        Down(kButtonLeft, 0, x, y);
        ASSERT_EQ(game.Play.DragState, TDragState::Holding);
        Up(kButtonLeft, 0, x + t.Dx, y + t.Dy);
        EXPECT_EQ(game.Play.DragState, t.Kept ? TDragState::Holding : TDragState::Idle)
            << "released " << t.Dx << "," << t.Dy << " from the press";
        if (game.Play.DragState == TDragState::Holding) {  // the next click drops it
            Down(kButtonLeft, 0, x, y);
            Up(kButtonLeft, 0, x, y);
        }
        ASSERT_EQ(game.Play.DragState, TDragState::Idle);
    }
}

TEST_F(PlayField, APressOverTheThumbnailWhileCarryingDropsInTheGroupsOwnWindow) {
    bindings = SimplePlay();
    Down(kButtonLeft, 0, PieceX(4), PieceY(4));
    Up(kButtonLeft, 0, PieceX(4), PieceY(4));
    // A press over the thumbnail while carrying hits no piece there; the
    // held piece stays, and the drop lands in the group's own window.
    field.Wins[MW_THUMB].Visible = 1;
    BoxSetXYWH(field.Wins[MW_THUMB].Bounds, 20, 400, 150, 120);
    SetWindowClientSize(field.Wins[MW_THUMB], false, 0, 0);
    BringWindowToFront(field, MW_THUMB);
    Move(0, 60, 470);
    Down(kButtonLeft, 0, 60, 470);
    EXPECT_EQ(game.Play.HeldPiece, 4);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);  // carrying: the thumbnail does not move
    Up(kButtonLeft, 0, 60, 470);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(Piece(4).Win, MW_SIDE0);
    EXPECT_EQ(PieceX(4), 60);
    EXPECT_EQ(PieceY(4), 470);
}

TEST_F(PlayField, CarryingTheWeightedGroupUnderAnotherPieceDropsTheCarriedGroup) {
    // The weighted group is never raised, so carried it passes under loose
    // pieces; the click that puts it down then hits one of those.
    bindings = SimplePlay();
    game.Play.WeightPiece = 4;
    MakeWeightGroupFirst(game);
    const int32_t x = PieceX(4), y = PieceY(4);
    Down(kButtonLeft, 0, x, y);
    Up(kButtonLeft, 0, x, y);
    ASSERT_EQ(game.Play.HeldPiece, 4);
    game.Pieces[8].X = 400;  // a loose piece out in the open
    game.Pieces[8].Y = 300;
    const int32_t over = PieceX(8), under = PieceY(8);
    Move(0, over, under);
    ASSERT_EQ(HitTestPiece(game, field, over, under), 8);  // 8 lies on top
    Down(kButtonLeft, 0, over, under);
    EXPECT_EQ(game.Play.HeldPiece, 4);
    Up(kButtonLeft, 0, over, under);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(PieceX(4), over);  // the carried piece went down here
    EXPECT_EQ(Piece(8).X, 400);  // the one on top did not move
}

TEST_F(PlayField, ARubberBandSelectsTheGroupsItCoversDrawnEitherWay) {
    // Around pieces 0, 1 and 2 (the top row, content 100..129 across,
    // 100..104 down), drawn from the lower right up to the upper left.
    const TFloatWin& s = field.Wins[MW_SIDE0];
    const int32_t x0 = s.Client.Left - s.ScrollX, y0 = s.Client.Top - s.ScrollY;
    Down(kButtonLeft, 0, x0 + 132, y0 + 108);
    ASSERT_EQ(game.Play.DragState, TDragState::RubberBand);
    EXPECT_EQ(host.DragLayers.back(), TDragLayerMode::RubberBand);
    Move(kHeldLeft, x0 + 97, y0 + 97);
    EXPECT_LT(game.Play.RubberBand.Width, 0);
    Up(kButtonLeft, 0, x0 + 97, y0 + 97);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(Piece(0).Selected, 1);
    EXPECT_EQ(Piece(1).Selected, 1);
    EXPECT_EQ(Piece(2).Selected, 1);
    EXPECT_EQ(Piece(3).Selected, 0);  // its middle third reaches below the band
    // Dragging a selected piece carries the selection; the drop keeps it.
    const int32_t px = PieceX(0), py = PieceY(0);
    Down(kButtonLeft, 0, px, py);
    EXPECT_EQ(game.Play.bSelectionHeld, 1);
    Move(kHeldLeft, px + 300, py);
    Up(kButtonLeft, 0, px + 300, py);
    EXPECT_EQ(Piece(1).X, 100 + 7 + 300);
    EXPECT_EQ(Piece(1).Selected, 1);
    // A press on an empty spot drops the selection.
    Down(kButtonLeft, 0, x0 + 600, y0 + 500);
    EXPECT_EQ(Piece(0).Selected, 0);
}

TEST_F(PlayField, APressInsideTheMagnifierPicksUpThePieceItShows) {
    // The magnifier over an empty part of side 0; its lens shows piece 8.
    TFloatWin& g = field.GlassWin;
    g.Visible = 1;
    BoxSetXYWH(g.Bounds, 300, 250, 240, 240);
    LayoutWindow(g);
    BoxSetXYWH(host.GlassLens, 360, 310, 120, 120);
    host.GlassToX = PieceX(8);
    host.GlassToY = PieceY(8);
    const int32_t x = g.Client.Left + g.Client.Width / 2, y = g.Client.Top + g.Client.Height / 2;
    Down(kButtonLeft, 0, x, y);
    EXPECT_EQ(game.Play.HeldPiece, 8);
    EXPECT_EQ(game.Play.DragState, TDragState::Holding);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);  // the magnifier itself stays put
    Up(kButtonLeft, 0, x, y);
    // The magnifier's buttons are its own: zoom x2 switches to x3 on release.
    const TBox& zoom = g.Buttons[WB_ZOOM2].Bounds;
    Down(kButtonLeft, 0, zoom.Left + 3, zoom.Top + 3);
    EXPECT_EQ(field.CurWin, MW_GLASS);
    EXPECT_EQ(mouse.Action.Code, WP_ZOOM2);
    Up(kButtonLeft, 0, zoom.Left + 3, zoom.Top + 3);
    EXPECT_EQ(field.GlassZoom, 3);
    EXPECT_EQ(g.Buttons[WB_ZOOM3].Visible, 1);
    EXPECT_EQ(g.Buttons[WB_ZOOM2].Visible, 0);
}

}  // namespace
}  // namespace px
