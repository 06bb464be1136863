// Mouse play: what a press and its release do, by binding, by what lies
// under the mouse and by preset; the wheel; the other-side binding.
#include <gtest/gtest.h>

#include <string>

#include "play_fixture.h"

namespace px {
namespace {

using namespace px::testing;


enum class TOutcome { None, PickUp, Band, Pan, TurnCW, TurnCCW, OtherSide };

const char* Name(TOutcome o) {
    switch (o) {
    case TOutcome::None: return "nothing";
    case TOutcome::PickUp: return "pick-up";
    case TOutcome::Band: return "rubber band";
    case TOutcome::Pan: return "panning";
    case TOutcome::TurnCW: return "turn clockwise";
    case TOutcome::TurnCCW: return "turn counter-clockwise";
    case TOutcome::OtherSide: return "other side";
    }
    return "?";
}

struct TBindingCase {
    const char* Preset;
    uint8_t Button;
    uint8_t Shift;
    bool OnPiece;
    bool Rotate;  // the level turns pieces
    TOutcome Expected;
};

class Bindings : public PlayField, public ::testing::WithParamInterface<TBindingCase> {};

TEST_P(Bindings, PressAndReleaseDoWhatTheBindingSays) {
    const TBindingCase& t = GetParam();
    bindings = std::string(t.Preset) == "standard" ? StandardPlay() : SimplePlay();
    game.JigP.Rotate = t.Rotate ? 1 : 0;
    const int32_t x = t.OnPiece ? PieceX(4) : 400, y = t.OnPiece ? PieceY(4) : 400;
    Down(t.Button, t.Shift, x, y);
    TOutcome seen = TOutcome::None;
    if (game.Play.DragState == TDragState::Holding) seen = TOutcome::PickUp;
    if (game.Play.DragState == TDragState::RubberBand) seen = TOutcome::Band;
    if (mouse.Action.Code == WP_PAN) seen = TOutcome::Pan;
    if (Piece(4).Rot == 1) seen = TOutcome::TurnCW;
    if (Piece(4).Rot == 3) seen = TOutcome::TurnCCW;
    Up(t.Button, t.Shift, x, y);
    if (Piece(4).Win == MW_SIDE1) seen = TOutcome::OtherSide;
    EXPECT_EQ(Name(seen), Name(t.Expected));
}

constexpr uint8_t L = kButtonLeft, R = kButtonRight, M = kButtonMiddle;
constexpr uint8_t Ctl = kShiftCtrl, Alt = kShiftAlt, Sh = kShiftShift;

INSTANTIATE_TEST_SUITE_P(
    Table, Bindings,
    ::testing::Values(
        // Standard: Right + Ctrl clockwise, Left + Ctrl counter-clockwise, Right the other side.
        TBindingCase{"standard", L, 0, true, true, TOutcome::PickUp},
        TBindingCase{"standard", L, Ctl, true, true, TOutcome::TurnCCW},
        TBindingCase{"standard", R, Ctl, true, true, TOutcome::TurnCW},
        TBindingCase{"standard", R, 0, true, true, TOutcome::OtherSide},
        TBindingCase{"standard", L, Alt, true, true, TOutcome::None},
        TBindingCase{"standard", L, Sh, true, true, TOutcome::None},
        TBindingCase{"standard", M, 0, true, true, TOutcome::None},
        TBindingCase{"standard", R, Ctl, true, false, TOutcome::None},  // the level does not turn
        TBindingCase{"standard", L, 0, false, true, TOutcome::Band},
        TBindingCase{"standard", L, Ctl, false, true, TOutcome::None},
        TBindingCase{"standard", R, 0, false, true, TOutcome::Pan},
        TBindingCase{"standard", R, Ctl, false, true, TOutcome::Pan},
        // Simple: Right clockwise, Right + Ctrl counter-clockwise, Left + Ctrl the other
        // side (but one window only), click to drag.
        TBindingCase{"simple", R, 0, true, true, TOutcome::TurnCW},
        TBindingCase{"simple", R, Ctl, true, true, TOutcome::TurnCCW},
        TBindingCase{"simple", L, Ctl, true, true, TOutcome::None},
        TBindingCase{"simple", L, 0, true, true, TOutcome::PickUp},
        TBindingCase{"simple", L, 0, false, true, TOutcome::Band},
        TBindingCase{"simple", R, 0, false, true, TOutcome::Pan}),
    // Stable names from the case's fields, e.g. standard_Right_Ctrl_OnPiece.
    [](const ::testing::TestParamInfo<TBindingCase>& info) {
        const TBindingCase& t = info.param;
        std::string name = std::string(t.Preset) + (t.Button == L ? "_Left" : t.Button == R ? "_Right" : "_Middle");
        if (t.Shift & Sh) name += "_Shift";
        if (t.Shift & Alt) name += "_Alt";
        if (t.Shift & Ctl) name += "_Ctrl";
        name += t.OnPiece ? "_OnPiece" : "_OnEmpty";
        if (!t.Rotate) name += "_NoTurning";
        return name;
    });

TEST_F(PlayField, OtherSideFiresOnlyWhenThePressMatchedItsBinding) {
    // Right + Ctrl turns; letting go of Ctrl before the button makes the
    // release look like the other-side binding (Right alone).
    const int32_t x = PieceX(4), y = PieceY(4);
    Down(kButtonRight, kShiftCtrl, x, y);
    Up(kButtonRight, 0, x, y);
    EXPECT_EQ(Piece(4).Rot, 1);
    EXPECT_EQ(Piece(4).Win, MW_SIDE0);
    // A real other-side click still works, and with a selection sends it all.
    Down(kButtonRight, 0, x, y);
    Up(kButtonRight, 0, x, y);
    EXPECT_EQ(Piece(4).Win, MW_SIDE1);
}

TEST_F(PlayField, OtherSideSendsTheSelectionWhenASelectedPieceIsClicked) {
    game.Pieces[0].Selected = game.Pieces[1].Selected = 1;
    game.Play.bSelectionHeld = 1;
    Down(kButtonRight, 0, PieceX(1), PieceY(1));
    Up(kButtonRight, 0, PieceX(1), PieceY(1));
    EXPECT_EQ(Piece(0).Win, MW_SIDE1);
    EXPECT_EQ(Piece(1).Win, MW_SIDE1);
    EXPECT_EQ(Piece(2).Win, MW_SIDE0);
    EXPECT_EQ(Piece(0).Selected, 0);
    // In a pocket the binding does nothing: groups leave pockets by dragging.
    game.Pieces[5].Win = MW_POCKET;
    game.Pieces[5].X = 10;
    game.Pieces[5].Y = 10;
    Down(kButtonRight, 0, PieceX(5), PieceY(5));
    Up(kButtonRight, 0, PieceX(5), PieceY(5));
    EXPECT_EQ(Piece(5).Win, MW_POCKET);
}

TEST_F(PlayField, TheWheelTurnsTheGroupUnderTheMouseOnlyWhenTheLevelTurns) {
    auto c = Ctx();
    WheelRotate(c, false, PieceX(4), PieceY(4));
    EXPECT_EQ(Piece(4).Rot, 1);
    WheelRotate(c, true, PieceX(4), PieceY(4));
    EXPECT_EQ(Piece(4).Rot, 0);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);  // the press the wheel makes picks nothing up
    game.JigP.Rotate = 0;
    WheelRotate(c, false, PieceX(4), PieceY(4));
    EXPECT_EQ(Piece(4).Rot, 0);
    // Outside the field, while busy or without a jigsaw: nothing.
    game.JigP.Rotate = 1;
    WheelRotate(c, false, kFieldW + 5, PieceY(4));
    c.Busy = true;
    WheelRotate(c, false, PieceX(4), PieceY(4));
    c.Busy = false;
    c.JigLoaded = false;
    WheelRotate(c, false, PieceX(4), PieceY(4));
    EXPECT_EQ(Piece(4).Rot, 0);
}

TEST_F(PlayField, TheWheelOverACaptionMovesNothing) {
    const TBox before = field.Wins[MW_POCKET].Bounds;
    auto c = Ctx();
    // The pocket's caption bar, and the thumbnail that moves by its body.
    WheelRotate(c, false, kPocketL + 40, kPocketT + 8);
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
    Move(0, kPocketL - 100, kPocketT + 200);
    Move(kHeldLeft, kPocketL - 100, kPocketT + 200);
    EXPECT_EQ(field.Wins[MW_POCKET].Bounds.Left, before.Left);
    EXPECT_EQ(field.Wins[MW_POCKET].Bounds.Top, before.Top);
    // Even with a binding of the plain left button (a saved game may hold
    // one), the wheel only turns: it picks nothing up.
    bindings.RotCW_Button = kButtonLeft;
    bindings.RotCW_Shift = 0;
    WheelRotate(c, false, PieceX(4), PieceY(4));
    EXPECT_EQ(Piece(4).Rot, 1);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(mouse.bPressPending, 0);
}

TEST_F(PlayField, TheWheelDuringADragTurnsTheHeldGroupAndLeavesWindowDragsAlone) {
    // A group dragged over the thumbnail: the wheel turns it, and it stays
    // in its own window, under the mouse.
    TFloatWin& t = field.Wins[MW_THUMB];
    t.Visible = 1;
    BoxSetXYWH(t.Bounds, 20, 380, 150, 120);
    SetWindowClientSize(t, false, 0, 0);
    BringWindowToFront(field, MW_THUMB);
    SetCurrentWindow(field, MW_SIDE0);
    Down(kButtonLeft, 0, PieceX(4), PieceY(4));
    Move(kHeldLeft, 80, 450);
    auto c = Ctx();
    WheelRotate(c, false, 80, 450);
    EXPECT_EQ(Piece(4).Rot, 1);
    EXPECT_EQ(field.CurWin, MW_SIDE0);
    EXPECT_EQ(game.Play.HeldPiece, 4);
    Move(kHeldLeft, 90, 450);
    Up(kButtonLeft, 0, 90, 450);
    EXPECT_EQ(Piece(4).Win, MW_SIDE0);
    EXPECT_EQ(HitTestPiece(game, field, 90, 450), 4);

    // A pocket moved by its caption keeps following the mouse through a wheel turn.
    Down(kButtonLeft, 0, kPocketL + 50, kPocketT + 8);
    WheelRotate(c, false, kPocketL + 50, kPocketT + 8);
    EXPECT_EQ(mouse.Action.Code, WP_MOVE);
    Move(kHeldLeft, kPocketL + 20, kPocketT + 8);
    EXPECT_EQ(field.Wins[MW_POCKET].Bounds.Left, kPocketL - 30);
}

}  // namespace
}  // namespace px
