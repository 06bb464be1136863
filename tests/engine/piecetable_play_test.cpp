// Hit test, dragging, turning, selection, keeping in view, the solved test
// and progress, on a hand-built 3 x 3 table.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <set>

#include "engine/piecetable.h"
#include "piecetable_fixture.h"

namespace px {
namespace {

using testing::AddFrame;
using testing::Build3x3;
using testing::FieldX;
using testing::FieldY;
using testing::PlaceSolved;
using testing::SetupField;
using testing::TRecordingHost;

class Play : public ::testing::Test {
protected:
    void SetUp() override {
        Build3x3(g);
        SetupField(f);
    }
    std::set<int32_t> Groups() const {
        std::set<int32_t> s;
        for (int32_t i = 0; i < PieceCount(g); ++i) s.insert(g.Pieces[static_cast<size_t>(i)].Group);
        return s;
    }
    TGameState g;
    TPlayField f;
    TRecordingHost host;
};

// --- Hit test ------------------------------------------------------------------------

TEST_F(Play, HitTestFindsTheTopPieceThroughTheTurnedMask) {
    // Piece 4 (group 4) laid over piece 0; the top group wins.
    const TPiece& p0 = g.Pieces[0];
    g.Pieces[4].X = p0.X;
    g.Pieces[4].Y = p0.Y;
    const int32_t x = FieldX(f, p0.X + 1), y = FieldY(f, p0.Y + 1);
    EXPECT_EQ(HitTestPiece(g, f, x, y), 4);
    g.Play.HeldPiece = 0;
    RaiseGroups(g, false);
    EXPECT_EQ(HitTestPiece(g, f, x, y), 0);
    // The order is left ascending for drawing.
    for (size_t j = 1; j < 9; ++j) EXPECT_LE(g.GroupOrder[j - 1].Group, g.GroupOrder[j].Group);

    // Every turn reads its own mask: each pixel of a turned piece's box hits it.
    for (uint8_t rot = 0; rot < 4; ++rot) {
        Build3x3(g);
        PlaceSolved(g, 5, rot, 300, 300);
        const TPiece& p = g.Pieces[5];
        for (int32_t dy = 0; dy < p.RotH; ++dy)
            for (int32_t dx = 0; dx < p.RotW; ++dx)
                ASSERT_EQ(HitTestPiece(g, f, FieldX(f, p.X + dx), FieldY(f, p.Y + dy)), 5)
                    << "rot " << int(rot) << " at " << dx << "," << dy;
        EXPECT_EQ(HitTestPiece(g, f, FieldX(f, p.X + p.RotW), FieldY(f, p.Y)), -1);
    }
}

TEST_F(Play, HitTestSeesThroughHolesAndIgnoresOtherWindowsAndBadBoxes) {
    // A hole in piece 4's mask shows piece 0 below it.
    g.Pieces[4].X = g.Pieces[0].X;
    g.Pieces[4].Y = g.Pieces[0].Y;
    DibSetPixel(g.ImageSlots[IS_MASK], g.Pieces[4].RotX + 2, g.Pieces[4].RotY + 1, 0);
    EXPECT_EQ(HitTestPiece(g, f, FieldX(f, g.Pieces[0].X + 2), FieldY(f, g.Pieces[0].Y + 1)), 0);
    g.Pieces[0].Win = MW_SIDE1;
    EXPECT_EQ(HitTestPiece(g, f, FieldX(f, g.Pieces[0].X + 2), FieldY(f, g.Pieces[0].Y + 1)), -1);
    // A box pointing outside the mask (a damaged saved game) hits nothing.
    g.Pieces[4].RotX = 1 << 30;
    EXPECT_EQ(HitTestPiece(g, f, FieldX(f, g.Pieces[4].X + 1), FieldY(f, g.Pieces[4].Y + 1)), -1);
    f.CurWin = -1;
    EXPECT_EQ(HitTestPiece(g, f, 0, 0), -1);
}

// --- Pick-up and moving -------------------------------------------------------------

TEST_F(Play, DraggedGroupFollowsTheMouseAndCarriesIntoAPocket) {
    g.Pieces[1].Group = 0;  // 0 and 1 joined
    const TPiece start0 = g.Pieces[0], start1 = g.Pieces[1], start2 = g.Pieces[2];
    g.Play.HeldPiece = 1;
    const int32_t x = FieldX(f, start1.X + 3), y = FieldY(f, start1.Y + 2);
    StartDragGroup(g, f, host, x, y, false);
    EXPECT_EQ(g.Play.DragState, TDragState::Holding);
    EXPECT_EQ(g.Pieces[0].Group, 8);  // raised to the top id
    MoveDraggedPieces(g, f, host, x + 50, y - 7, -1, false);
    EXPECT_EQ(g.Pieces[0].X, start0.X + 50);
    EXPECT_EQ(g.Pieces[1].Y, start1.Y - 7);
    EXPECT_EQ(g.Pieces[2].X, start2.X);

    // Into pocket 3, whose content starts elsewhere: the held piece lands
    // under the mouse minus the grab offset, in the pocket's coordinates.
    TFloatWin& pocket = f.Wins[MW_POCKET + 1];
    BoxSetXYWH(pocket.Client, 400, 300, 200, 200);
    pocket.ScrollX = 0;
    pocket.ScrollY = 0;
    MoveDraggedPieces(g, f, host, 450, 350, MW_POCKET + 1, false);
    EXPECT_EQ(g.Pieces[1].X, 50 - 3);
    EXPECT_EQ(g.Pieces[1].Y, 50 - 2);
    EXPECT_EQ(g.Pieces[0].Win, MW_POCKET + 1);
    EXPECT_EQ(g.Pieces[1].Win, MW_POCKET + 1);
    EXPECT_EQ(g.Pieces[2].Win, MW_SIDE0);
    EXPECT_EQ(f.CurWin, MW_POCKET + 1);
    EXPECT_EQ(host.Pockets, std::vector<int>{MW_POCKET + 1});
    EXPECT_EQ(host.Front, std::vector<int>{MW_POCKET + 1});
}

TEST_F(Play, HeldSelectionMovesEverySelectedPieceAndNothingElse) {
    g.Pieces[2].Selected = g.Pieces[7].Selected = 1;
    const std::vector<TPiece> before = g.Pieces;
    g.Play.HeldPiece = 7;
    const int32_t x = FieldX(f, g.Pieces[7].X), y = FieldY(f, g.Pieces[7].Y);
    StartDragGroup(g, f, host, x, y, true);
    EXPECT_EQ(g.Play.bSelectionHeld, 1);
    MoveDraggedPieces(g, f, host, x - 20, y + 30, -1, true);
    for (int32_t i = 0; i < 9; ++i) {
        const bool sel = i == 2 || i == 7;
        EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].X, before[static_cast<size_t>(i)].X - (sel ? 20 : 0)) << i;
        EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Y, before[static_cast<size_t>(i)].Y + (sel ? 30 : 0)) << i;
    }
}

TEST_F(Play, WeightedGroupIsNotRaisedWhenPickedUp) {
    g.Play.WeightPiece = 3;
    MakeWeightGroupFirst(g);
    EXPECT_EQ(g.Pieces[3].Group, 0);
    g.Play.HeldPiece = 3;
    StartDragGroup(g, f, host, FieldX(f, g.Pieces[3].X), FieldY(f, g.Pieces[3].Y), false);
    EXPECT_EQ(g.Pieces[3].Group, 0);
}

TEST_F(Play, OtherSideTakesTheHeldGroupOrTheSelection) {
    g.Pieces[1].Group = 0;
    g.Play.HeldPiece = 0;
    MoveToOtherSide(g, f, host, false);
    EXPECT_EQ(g.Pieces[0].Win, MW_SIDE1);
    EXPECT_EQ(g.Pieces[1].Win, MW_SIDE1);
    EXPECT_EQ(g.Pieces[2].Win, MW_SIDE0);
    EXPECT_EQ(g.Play.HeldPiece, -1);

    f.CurWin = MW_POCKET;  // a pocket sends to side 0
    g.Pieces[5].Win = MW_POCKET;
    g.Pieces[5].Selected = 1;
    g.Pieces[0].Selected = 1;
    MoveToOtherSide(g, f, host, true);
    EXPECT_EQ(g.Pieces[5].Win, MW_SIDE0);
    EXPECT_EQ(g.Pieces[0].Win, MW_SIDE0);
    EXPECT_EQ(g.Pieces[1].Win, MW_SIDE1);
}

// The magnifier can be the current window, but it holds no pieces: piece
// operations treat it as no window, never as side 0.
TEST_F(Play, MagnifierAsCurrentWindowIsNoPieceWindow) {
    const int32_t x = FieldX(f, g.Pieces[0].X + 2), y = FieldY(f, g.Pieces[0].Y + 2);
    ASSERT_EQ(HitTestPiece(g, f, x, y), 0);
    f.CurWin = MW_GLASS;
    EXPECT_EQ(HitTestPiece(g, f, x, y), -1);
    g.Play.HeldPiece = 0;
    MoveToOtherSide(g, f, host, false);
    EXPECT_EQ(g.Pieces[0].Win, MW_SIDE0);
    EXPECT_EQ(RotateGroup(g, f, host, x, y, true), -1);
    const std::vector<TPiece> before = g.Pieces;
    SelectPieces(g, f, host, true);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(g.Pieces[i].Win, before[i].Win);
}

// --- Turning ---------------------------------------------------------------------------

// Four quarter turns either way, about any point, bring every piece back;
// after each turn the group's pieces still lie exactly in their solved
// relation for the new turn.
TEST_F(Play, FourQuarterTurnsAboutAnyPointGiveThePlacesBack) {
    for (int32_t i = 0; i < 9; ++i) g.Pieces[static_cast<size_t>(i)].Group = 0;
    g.Play.bSolved = 1;  // the whole table turned home would otherwise be solved and moved
    const std::vector<TPiece> start = g.Pieces;
    const std::pair<int32_t, int32_t> pivots[] = {{105, 103}, {125, 129}, {100, 100}, {128, 101}};
    for (bool cw : {true, false}) {
        for (auto [px, py] : pivots) {
            for (int turn = 1; turn <= 4; ++turn) {
                g.Play.DragState = TDragState::Holding;  // held: the pivot need not be on a piece
                g.Play.HeldPiece = 4;
                ASSERT_EQ(RotateGroup(g, f, host, FieldX(f, px), FieldY(f, py), cw), 0);
                const int rot = cw ? turn % 4 : (4 - turn) % 4;
                for (int32_t i = 0; i < 9; ++i) {
                    const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                    ASSERT_EQ(p.Rot, rot);
                    EXPECT_EQ(p.X - p.RotX, g.Pieces[0].X - g.Pieces[0].RotX) << i;
                    EXPECT_EQ(p.Y - p.RotY, g.Pieces[0].Y - g.Pieces[0].RotY) << i;
                }
            }
            for (int32_t i = 0; i < 9; ++i) {
                EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].X, start[static_cast<size_t>(i)].X);
                EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Y, start[static_cast<size_t>(i)].Y);
            }
        }
    }
}

TEST_F(Play, TurnMovesTheGrabSoTheHeldPieceStaysUnderTheMouse) {
    g.Play.HeldPiece = 4;
    const int32_t x = FieldX(f, g.Pieces[4].X + 2), y = FieldY(f, g.Pieces[4].Y + 3);
    StartDragGroup(g, f, host, x, y, false);
    RotateGroup(g, f, host, x, y, true);
    const TPiece before = g.Pieces[4];
    MoveDraggedPieces(g, f, host, x, y, -1, false);  // the mouse has not moved
    EXPECT_EQ(g.Pieces[4].X, before.X);
    EXPECT_EQ(g.Pieces[4].Y, before.Y);
}

TEST_F(Play, FrameGroupDoesNotTurnAndNoPieceMeansMinusOne) {
    AddFrame(g);
    g.Pieces[0].Group = 9;
    g.Play.HeldPiece = 0;
    g.Play.DragState = TDragState::Holding;
    const TPiece before = g.Pieces[0];
    EXPECT_EQ(RotateGroup(g, f, host, 0, 0, true), 9);
    EXPECT_EQ(g.Pieces[0].Rot, 0);
    EXPECT_EQ(g.Pieces[0].X, before.X);
    g.Play.DragState = TDragState::Idle;
    EXPECT_EQ(RotateGroup(g, f, host, 5000, 5000, true), -1);
    EXPECT_EQ(g.Play.HeldPiece, -1);
}

// --- Group ids --------------------------------------------------------------------------

// Ids from a saved game may lie anywhere; raising must neither merge two
// groups nor leave the raised one below another.
TEST_F(Play, RaisingKeepsGroupsApartWhateverTheIdsWere) {
    const std::vector<std::vector<int32_t>> tables = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {0, 0, 2, 3, 3, 5, 6, 7, 8},
        {-1, 9, 9, 40, 2, 2, -1, 100000, 7},
        {8, 8, 8, 8, 8, 8, 8, 8, 7},
    };
    for (const auto& ids : tables) {
        for (int32_t held = 0; held < 9; ++held) {
            for (int32_t i = 0; i < 9; ++i) g.Pieces[static_cast<size_t>(i)].Group = ids[static_cast<size_t>(i)];
            g.Play.HeldPiece = held;
            RaiseGroups(g, false);
            for (int32_t a = 0; a < 9; ++a)
                for (int32_t b = 0; b < 9; ++b)
                    EXPECT_EQ(ids[static_cast<size_t>(a)] == ids[static_cast<size_t>(b)],
                              g.Pieces[static_cast<size_t>(a)].Group == g.Pieces[static_cast<size_t>(b)].Group);
            for (int32_t i = 0; i < 9; ++i) {
                const int32_t id = g.Pieces[static_cast<size_t>(i)].Group;
                EXPECT_GE(id, 0);
                EXPECT_LE(id, 8);
                if (ids[static_cast<size_t>(i)] != ids[static_cast<size_t>(held)]) {
                    EXPECT_LT(id, g.Pieces[static_cast<size_t>(held)].Group);
                }
            }
        }
    }
}

TEST_F(Play, SelectionRaiseCompactsIdsInDrawingOrder) {
    const int32_t ids[9] = {0, 0, 5, 3, 3, 8, 6, 7, 7};
    for (int32_t i = 0; i < 9; ++i) g.Pieces[static_cast<size_t>(i)].Group = ids[i];
    g.Pieces[0].Selected = g.Pieces[1].Selected = 1;  // group 0
    g.Pieces[5].Selected = 1;                           // group 8
    RaiseGroups(g, true);
    // Unselected ids 3, 5, 6, 7 become 0..3; the selected 0 and 8 then 4 and 5.
    const int32_t want[9] = {4, 4, 1, 0, 0, 5, 2, 3, 3};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Group, want[i]) << i;
}

TEST_F(Play, CountGroupsInWindowCountsAJoinedGroupOnce) {
    for (int32_t i : {0, 1, 2, 3}) g.Pieces[static_cast<size_t>(i)].Group = 1;  // a group of four
    for (int32_t i : {7, 8}) g.Pieces[static_cast<size_t>(i)].Win = MW_POCKET;
    EXPECT_EQ(CountGroupsInWindow(g, f.Wins[MW_SIDE0], true), 4);  // {0..3}, 4, 5, 6
    EXPECT_EQ(CountGroupsInWindow(g, f.Wins[MW_POCKET], true), 2);
    EXPECT_EQ(CountGroupsInWindow(g, f.Wins[MW_SIDE1], true), 0);
}

// --- Selection ----------------------------------------------------------------------------

TEST_F(Play, RubberBandSelectsOnlyGroupsWhoseEveryPieceHasItsMiddleThirdInside) {
    for (int32_t i : {0, 1, 2}) g.Pieces[static_cast<size_t>(i)].Group = 0;  // the top row, 30 wide
    // A band over pieces 0 and 1 only: two thirds of the group.
    const TPiece& p0 = g.Pieces[0];
    BoxSetXYWH(g.Play.RubberBand, p0.X - 1, p0.Y - 1, 7 + 10 + 2, 6);
    SelectPieces(g, f, host, false);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Selected, 0) << i;
    EXPECT_EQ(g.Play.bSelectionHeld, 0);

    // Just enough: the band ends where the last piece's middle third does.
    const TPiece& p2 = g.Pieces[2];
    const int32_t right = p2.X + p2.RotW - p2.RotW / 3;
    BoxSetXYWH(g.Play.RubberBand, p0.X + p0.RotW / 3, p0.Y + 1, right - (p0.X + p0.RotW / 3), 3);
    SelectPieces(g, f, host, false);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Selected, i < 3 ? 1 : 0) << i;
    EXPECT_EQ(g.Play.bSelectionHeld, 1);
    // The selection is on top.
    EXPECT_EQ(g.GroupOrder[8].Group, g.Pieces[0].Group);
}

TEST_F(Play, SelectAllLeavesTheWeightedGroupAndOtherWindows) {
    g.Pieces[4].Group = 3;
    g.Play.WeightPiece = 3;
    g.Pieces[8].Win = MW_SIDE1;
    f.CurWin = -1;  // no current window: the active side is taken
    SelectPieces(g, f, host, true);
    EXPECT_EQ(f.CurWin, MW_SIDE0);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Selected, (i == 3 || i == 4 || i == 8) ? 0 : 1) << i;
    DeselectAll(g, f, host);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Selected, 0);
}

// --- Keeping groups in view ----------------------------------------------------------------

TEST_F(Play, PullIntoWindowBringsGroupsBack) {
    struct Case {
        int mode;
        int32_t x, y;            // piece 4's place (content of side 0, 800 x 600)
        int32_t wantX, wantY;
    };
    const Case cases[] = {
        // Piece 4 is 10 x 9; mode 1 wants its middle half inside.
        {1, -5, 50, -2, 50},
        {1, 795, 595, 800 - 10 + 2, 600 - 9 + 2},
        // Mode 0 wants s = Min(Min(40, TileS 10), 10 * 3 / 4) = 7 pixels inside.
        {0, -2, 50, -2, 50},
        {0, -9, 50, -3, 50},
        {0, 799, 50, 800 - 7, 50},
        // A runaway coordinate goes back to 0 first.
        {0, 250000, 50, 0, 50},
        {1, 250000, -300000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.x << "," << c.y);
        g.Pieces[4].X = c.x;
        g.Pieces[4].Y = c.y;
        const bool moved = PullPiecesIntoWindow(g, f, host, MW_SIDE0, c.mode);
        EXPECT_EQ(g.Pieces[4].X, c.wantX);
        EXPECT_EQ(g.Pieces[4].Y, c.wantY);
        EXPECT_EQ(moved, c.wantX != c.x || c.wantY != c.y);
    }
}

TEST_F(Play, PullIntoAWindowWithoutExtentKeepsPiecesOnTheField) {
    f.Wins[MW_SIDE0].ContentW = 0;
    f.Wins[MW_SIDE0].ContentH = 0;
    const auto before = g.Pieces;
    EXPECT_FALSE(PullPiecesIntoWindow(g, f, host, MW_SIDE0, 1));
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].X, before[static_cast<size_t>(i)].X);
}

TEST_F(Play, PullMovesAGroupOnlyWhenNoneOfItIsInsideInModeZero) {
    for (int32_t i : {0, 1}) g.Pieces[static_cast<size_t>(i)].Group = 0;
    g.Pieces[0].X = -100;  // far out
    g.Pieces[1].X = 10;    // inside
    PullPiecesIntoWindow(g, f, host, MW_SIDE0, 0);
    EXPECT_EQ(g.Pieces[0].X, -100);
    PullPiecesIntoWindow(g, f, host, MW_SIDE0, 1);
    EXPECT_EQ(g.Pieces[0].X, -1);  // the middle half of the 7-wide piece from 0 on
    EXPECT_EQ(g.Pieces[1].X, 10 + 99);
}

// --- Solved and progress ------------------------------------------------------------------------

TEST_F(Play, SolvedOnceWhenAllPiecesAreOneGroupTurnedHome) {
    for (int32_t i = 0; i < 9; ++i) g.Pieces[static_cast<size_t>(i)].Group = 2;
    g.Pieces[8].Group = 8;
    CheckSolved(g, f, host);
    EXPECT_EQ(g.Play.bSolved, 0);
    g.Pieces[8].Group = 2;
    for (auto& p : g.Pieces) p.Rot = 1;
    CheckSolved(g, f, host);
    EXPECT_EQ(g.Play.bSolved, 0);
    for (auto& p : g.Pieces) p.Rot = 0;
    const int32_t dx = g.Pieces[5].X - g.Pieces[0].X;
    CheckSolved(g, f, host);
    EXPECT_EQ(g.Play.bSolved, 1);
    EXPECT_EQ(g.Pieces[0].X, (800 - 30) / 2);
    EXPECT_EQ(g.Pieces[0].Y, (600 - 30) / 2);
    EXPECT_EQ(g.Pieces[5].X - g.Pieces[0].X, dx);
    EXPECT_EQ(host.Sounds, std::vector<std::string>{"win.wav"});
    // The fanfare waits for a sound still playing rather than being dropped.
    EXPECT_EQ(host.SoundFlags, std::vector<uint32_t>{kSoundFileName | kSoundAsync});
    EXPECT_EQ(host.Finish, 1);
    CheckSolved(g, f, host);
    EXPECT_EQ(host.Finish, 1);
}

TEST_F(Play, OnePieceTableIsSolvedByTheFirstDrop) {
    g.JigP.TotalTileNum = 1;
    g.Play.HeldPiece = 0;
    g.Play.DragState = TDragState::Holding;
    SnapDroppedGroup(g, f, host);
    EXPECT_EQ(g.Play.bSolved, 1);
}

TEST_F(Play, SolveProgressAtBothEnds) {
    int32_t unsolved = 0, percent = 0;
    EXPECT_FALSE(GetSolveProgress(g, false, unsolved, percent));
    EXPECT_EQ(unsolved, -1);
    EXPECT_EQ(percent, -1);

    ASSERT_TRUE(GetSolveProgress(g, true, unsolved, percent));  // all loose
    EXPECT_EQ(unsolved, 9);
    EXPECT_EQ(percent, 0);

    for (int32_t i : {0, 1, 2, 3, 4}) g.Pieces[static_cast<size_t>(i)].Group = 0;  // 5 groups left
    ASSERT_TRUE(GetSolveProgress(g, true, unsolved, percent));
    EXPECT_EQ(unsolved, 4);
    EXPECT_EQ(percent, 56);  // 5 * 100 / 9 = 55.6

    for (auto& p : g.Pieces) {
        p.Group = 0;
        p.Rot = 2;  // one group, not yet turned home
    }
    ASSERT_TRUE(GetSolveProgress(g, true, unsolved, percent));
    EXPECT_EQ(unsolved, 0);
    EXPECT_EQ(percent, 100);

    g.JigP.TotalTileNum = 0;  // an empty table has nothing to divide by
    EXPECT_FALSE(GetSolveProgress(g, true, unsolved, percent));
}

// --- Rescaling --------------------------------------------------------------------------------

TEST_F(Play, RescaleKeepsEachGroupsRelativePlace) {
    for (int32_t i : {0, 1}) g.Pieces[static_cast<size_t>(i)].Group = 0;
    g.Pieces[0].X = 100;
    g.Pieces[0].Y = 50;
    g.Pieces[1].X = 107;
    g.Pieces[1].Y = 50;  // the group spans x 100..116, y 50..54: centre (108, 52)
    g.Pieces[2].Win = MW_SIDE1;
    const int32_t x2 = g.Pieces[2].X;
    RescaleGroupPositions(g, f, true, MW_SIDE0, 400, 300);  // the field doubled to 800 x 600
    EXPECT_EQ(g.Pieces[0].X, 208);
    EXPECT_EQ(g.Pieces[1].X, 215);
    EXPECT_EQ(g.Pieces[0].Y, 102);
    EXPECT_EQ(g.Pieces[2].X, x2);
    const int32_t x0 = g.Pieces[0].X;
    RescaleGroupPositions(g, f, true, MW_SIDE0, 0, 0);
    EXPECT_EQ(g.Pieces[0].X, x0);
}

// --- The table ---------------------------------------------------------------------------

TEST(PieceTable, AllocationGivesZeroedRecordsAndRefusesImpossibleSizes) {
    TGameState g;
    Build3x3(g, false);
    ASSERT_TRUE(AllocPieceTable(g, 10));
    uint8_t bytes[kPieceSize];
    for (const TPiece& p : g.Pieces) {
        WritePiece(p, bytes);
        EXPECT_TRUE(std::all_of(bytes, bytes + kPieceSize, [](uint8_t b) { return b == 0; }));
    }
    EXPECT_FALSE(AllocPieceTable(g, -1));
    EXPECT_TRUE(g.Pieces.empty());
    EXPECT_FALSE(AllocPieceTable(g, kMaxPieces + 2));
    EXPECT_TRUE(AllocPieceTable(g, kMaxPieces + 1));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// Play fields as a damaged saved game may hold them (ReadPiece has already
// checked windows, turns and neighbour indices): extreme positions, boxes
// and ids. No operation may overflow, index past a bitmap or the table, or
// divide by zero; the sanitizer build checks that.
TEST(PieceTableRobustness, DamagedTablesNeverBreakPlay) {
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -100001, -1, 0, 1, 7, 100001, INT32_MAX - 1, INT32_MAX};
    TRandom rnd(4242);
    auto pick = [&] { return extremes[rnd.Random(std::size(extremes))]; };
    for (int round = 0; round < 500; ++round) {
        TGameState g;
        Build3x3(g);
        TPlayField f;
        SetupField(f);
        f.Opts.Relief.WoodStyle = 1;
        if (round % 3 == 0) AddFrame(g);
        BuildReliefMaps(g, f.Opts.Relief, SilentHost());
        g.JigP.StuckDist = pick();
        g.JigP.Margin = pick();
        g.JigP.TileS = pick();
        g.JigP.JigsL = pick();
        g.JigP.JigsT = pick();
        for (int32_t i = 0; i < PieceCount(g); ++i) {
            TPiece& p = g.Pieces[static_cast<size_t>(i)];
            p.X = pick();
            p.Y = pick();
            p.Group = rnd.Random(2) ? pick() : static_cast<int32_t>(rnd.Random(3));
            p.Rot = static_cast<uint8_t>(rnd.Random(4));
            p.Win = static_cast<uint8_t>(rnd.Random(2));
            p.Selected = static_cast<uint8_t>(rnd.Random(2));
            if (rnd.Random(2)) {
                p.RotX = pick();
                p.RotY = pick();
                p.RotW = pick();
                p.RotH = pick();
                p.SrcX = pick();
                p.SrcY = pick();
                p.SrcW = pick();
                p.SrcH = pick();
                p.EdgeSlot = pick();
                p.EdgeBits = pick();
            }
        }
        TEngineHost host;
        g.Play.WeightPiece = static_cast<int32_t>(rnd.Random(12)) - 2;
        const int32_t x = pick(), y = pick();
        g.Play.HeldPiece = HitTestPiece(g, f, x, y);
        if (g.Play.HeldPiece < 0) g.Play.HeldPiece = static_cast<int32_t>(rnd.Random(9));
        StartDragGroup(g, f, host, x, y, rnd.Random(2) != 0);
        MoveDraggedPieces(g, f, host, pick(), pick(), rnd.Random(2) ? MW_POCKET : -1, g.Play.bSelectionHeld != 0);
        RotateGroup(g, f, host, pick(), pick(), rnd.Random(2) != 0);
        SnapDroppedGroup(g, f, host);
        BoxSetXYWH(g.Play.RubberBand, pick() / 4, pick() / 4, pick() / 4, pick() / 4);
        SelectPieces(g, f, host, rnd.Random(2) != 0);
        DeselectAll(g, f, host);
        g.Play.HeldPiece = 0;
        MoveToOtherSide(g, f, host, false);
        PullPiecesIntoAllWindows(g, f, host);
        RescaleGroupPositions(g, f, true, MW_SIDE0, pick(), pick());
        f.SideExtentW = pick();
        f.SideExtentH = pick();
        f.FieldW = pick();
        f.FieldH = pick();
        SpreadPieces(g, f, rnd, MW_SIDE0, rnd.Random(2) != 0);
        int32_t unsolved, percent;
        EXPECT_TRUE(GetSolveProgress(g, true, unsolved, percent));
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        EXPECT_GE(CountGroupsInWindow(g, f.Wins[MW_SIDE0], true), 0);
    }
}

}  // namespace
}  // namespace px
