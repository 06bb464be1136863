// Snapping and joining on drop, on a hand-built 3 x 3 table.
#include <gtest/gtest.h>

#include <set>

#include "engine/piecetable.h"
#include "piecetable_fixture.h"

namespace px {
namespace {

using testing::AddFrame;
using testing::Build3x3;
using testing::PlaceSolved;
using testing::SetupField;
using testing::TRecordingHost;

class Snap : public ::testing::Test {
protected:
    void SetUp() override {
        Build3x3(g, false);
        SetupField(f);
        f.Opts.ShowJoin = false;
    }
    // Only the listed pieces stay in side 0; the rest go to side 1, out of reach.
    void KeepOnly(std::set<int32_t> keep) {
        for (int32_t i = 0; i < PieceCount(g); ++i)
            g.Pieces[static_cast<size_t>(i)].Win = keep.count(i) ? MW_SIDE0 : MW_SIDE1;
    }
    void Join(std::initializer_list<int32_t> pieces, int32_t group) {
        for (int32_t i : pieces) g.Pieces[static_cast<size_t>(i)].Group = group;
    }
    void Drop(int32_t held) {
        g.Play.HeldPiece = held;
        g.Play.DragState = TDragState::Holding;
        SnapDroppedGroup(g, f, host);
    }
    // The picture origin under a piece, for its turn: equal for pieces in place.
    std::pair<int32_t, int32_t> Origin(int32_t i) const {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        return {p.X - p.RotX, p.Y - p.RotY};
    }
    TGameState g;
    TPlayField f;
    TRecordingHost host;
};

// StuckDist 4 with the factor 12 gives a tolerance of Round(4.8) = 5: an
// offset of 4 on either axis, either way, joins; 5 does not. Every turn has
// its own expected offsets, so each is tried.
TEST_F(Snap, ToleranceIsStrictOnBothAxesInEveryTurn) {
    struct Case {
        int32_t dx, dy;
        bool joins;
    };
    const Case cases[] = {{4, 0, true}, {-4, 0, true}, {0, 4, true},  {0, -4, true}, {4, -4, true},
                          {5, 0, false}, {-5, 0, false}, {0, 5, false}, {0, -5, false}, {4, 5, false}};
    for (uint8_t rot = 0; rot < 4; ++rot) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "rot " << int(rot) << " offset " << c.dx << "," << c.dy);
            Build3x3(g, false);
            KeepOnly({0, 1});
            PlaceSolved(g, 0, rot);
            PlaceSolved(g, 1, rot);
            const TPiece before1 = g.Pieces[1];
            g.Pieces[0].X += c.dx;
            g.Pieces[0].Y += c.dy;
            const TPiece before0 = g.Pieces[0];
            Drop(0);
            if (c.joins) {
                EXPECT_EQ(g.Pieces[0].Group, 0);
                EXPECT_EQ(g.Pieces[1].Group, 0);
                // Equal groups: the dragged one moved into place.
                EXPECT_EQ(g.Pieces[1].X, before1.X);
                EXPECT_EQ(g.Pieces[1].Y, before1.Y);
                EXPECT_EQ(Origin(0), Origin(1));
            } else {
                EXPECT_NE(g.Pieces[0].Group, g.Pieces[1].Group);
                EXPECT_EQ(g.Pieces[0].X, before0.X);
                EXPECT_EQ(g.Pieces[0].Y, before0.Y);
            }
            EXPECT_EQ(g.Play.HeldPiece, -1);
            EXPECT_EQ(g.Play.DragState, TDragState::Idle);
        }
    }
}

TEST_F(Snap, PiecesOfOtherTurnOrWindowDoNotJoin) {
    KeepOnly({0, 1});
    PlaceSolved(g, 0, 0);
    PlaceSolved(g, 1, 1);
    g.Pieces[1].X = g.Pieces[0].X + g.Pieces[0].RotW;  // right beside it, but turned
    Drop(0);
    EXPECT_NE(g.Pieces[0].Group, g.Pieces[1].Group);

    PlaceSolved(g, 1, 0);
    g.Pieces[1].Win = MW_SIDE1;
    Drop(0);
    EXPECT_NE(g.Pieces[0].Group, g.Pieces[1].Group);
}

// Grid pieces across a corner (slots 4 and 6) are not partners; slots 5 and
// 7 hold picture pieces, which are; a picture piece in slot 4 or 6 is too.
TEST_F(Snap, CornerSlotsFourAndSixNeverSnapOrdinaryPieces) {
    struct Case {
        int slot;
        bool picturePiece;  // the partner counts as a picture piece
        bool joins;
    };
    const Case cases[] = {{4, false, false}, {6, false, false}, {5, false, true}, {7, false, true},
                          {4, true, true},   {6, true, true},   {0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " picture " << c.picturePiece);
        Build3x3(g, false);
        if (c.picturePiece) g.JigP.TileNum = 8;  // piece 8 is then beyond the grid pieces
        KeepOnly({0, 8});
        PlaceSolved(g, 8, 0);
        PlaceSolved(g, 0, 0);
        g.Pieces[0].X += 2;
        g.Pieces[0].Nb.fill(kNoNeighbour);
        g.Pieces[0].Nb[static_cast<size_t>(c.slot)] = 8;
        Drop(0);
        EXPECT_EQ(g.Pieces[0].Group == g.Pieces[8].Group, c.joins);
    }
}

// Pieces taken into the dragged group during the walk take part when the
// walk reaches them; pieces it has passed do not. Piece 0 joins 1 (its
// first fitting slot), 1 joins 2, 2 joins 5 and 5 joins 4; 3, 6, 7 and 8
// were passed before anything of the group could reach them.
TEST_F(Snap, OneDropJoinsSeveralNeighboursInIndexOrder) {
    for (int32_t i = 0; i < 9; ++i) PlaceSolved(g, i, 0);
    g.Pieces[0].X -= 3;
    g.Pieces[0].Y += 2;
    Drop(0);
    for (int32_t i : {0, 1, 2, 4, 5}) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Group, 0) << i;
    for (int32_t i : {3, 6, 7, 8}) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Group, i) << i;
    for (int32_t i : {1, 2, 4, 5}) EXPECT_EQ(Origin(i), Origin(0)) << i;
    EXPECT_EQ(host.Sounds, std::vector<std::string>{"set.wav"});
    EXPECT_EQ(host.SoundFlags, std::vector<uint32_t>{kSoundFileName | kSoundNoWait | kSoundAsync});
    // The draw order is current and ascending.
    for (size_t j = 1; j < 9; ++j) EXPECT_LE(g.GroupOrder[j - 1].Group, g.GroupOrder[j].Group);
}

// The smaller group moves; on a tie the dragged one; the joined group keeps
// the dragged group's id either way.
TEST_F(Snap, SmallerGroupMovesAndTheDraggedIdStays) {
    struct Case {
        std::initializer_list<int32_t> dragged;  // pieces of the held group, the first held
        std::initializer_list<int32_t> other;
        bool draggedMoves;
    };
    const Case cases[] = {
        {{0, 3}, {1, 4}, true},      // equal: the dragged group moves
        {{0}, {1, 2}, true},         // dragged smaller
        {{0, 3, 6}, {1}, false},     // dragged larger: the other comes to it
    };
    for (const Case& c : cases) {
        Build3x3(g, false);
        std::set<int32_t> keep(c.dragged);
        keep.insert(c.other.begin(), c.other.end());
        KeepOnly(keep);
        for (int32_t i : keep) PlaceSolved(g, i, 0);
        const int32_t held = *c.dragged.begin();
        const int32_t otherId = *c.other.begin();
        Join(c.dragged, held);
        Join(c.other, otherId);
        for (int32_t i : c.dragged) g.Pieces[static_cast<size_t>(i)].X += 3;
        std::vector<TPiece> before = g.Pieces;
        Drop(held);
        for (int32_t i : keep) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            EXPECT_EQ(p.Group, held) << i;
            const bool inDragged = std::set<int32_t>(c.dragged).count(i) > 0;
            const bool shouldMove = inDragged == c.draggedMoves;
            EXPECT_EQ(p.X != before[static_cast<size_t>(i)].X, shouldMove) << i;
            EXPECT_EQ(Origin(i), Origin(otherId)) << i;
        }
    }
}

// The group holding the frame never moves: dragged onto a larger group, that
// group comes to the frame; a group dragged to the frame goes to it.
TEST_F(Snap, FrameGroupNeverMoves) {
    for (bool dragFrame : {true, false}) {
        SCOPED_TRACE(dragFrame ? "frame dragged" : "pieces dragged");
        Build3x3(g, false);
        AddFrame(g);
        KeepOnly({0, 1, 2, 9});
        for (int32_t i : {0, 1, 2}) PlaceSolved(g, i, 0, 100, 100);
        Join({0, 1, 2}, 0);  // a group of three
        PlaceSolved(g, 9, 0, 103, 98);
        const std::vector<TPiece> before = g.Pieces;
        Drop(dragFrame ? 9 : 1);
        const int32_t keptId = dragFrame ? 9 : 0;
        for (int32_t i : {0, 1, 2, 9}) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Group, keptId) << i;
        EXPECT_EQ(g.Pieces[9].X, before[9].X);
        EXPECT_EQ(g.Pieces[9].Y, before[9].Y);
        for (int32_t i : {0, 1, 2}) EXPECT_EQ(Origin(i), Origin(9)) << i;
    }
}

// The frame's tolerance is as strict as between pieces: with StuckDist 4 and
// the factor 12 it is Round(4.8) = 5, so a frame dropped 4 pixels off a
// border piece on either axis joins it and 5 off does not.
TEST_F(Snap, FrameToleranceIsStrictOnBothAxes) {
    struct Case {
        int32_t dx, dy;
        bool joins;
    };
    const Case cases[] = {{4, 0, true},   {-4, 4, true},  {0, -4, true},  {5, 0, false},
                          {-5, 0, false}, {0, 5, false},  {4, -5, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.dx << "," << c.dy);
        Build3x3(g, false);
        AddFrame(g);
        KeepOnly({0, 9});
        PlaceSolved(g, 0, 0);
        PlaceSolved(g, 9, 0, 100 + c.dx, 100 + c.dy);
        Drop(9);
        EXPECT_EQ(g.Pieces[0].Group == g.Pieces[9].Group, c.joins);
        if (c.joins) {
            EXPECT_EQ(Origin(0), Origin(9));
        }
    }
}

// The frame takes only pieces on the cut area's border.
TEST_F(Snap, FrameTakesOnlyBorderPieces) {
    AddFrame(g);
    KeepOnly({4, 9});
    PlaceSolved(g, 4, 0);
    PlaceSolved(g, 9, 0, 101, 100);
    Drop(9);
    EXPECT_NE(g.Pieces[4].Group, g.Pieces[9].Group);
}

TEST_F(Snap, JoinTakingInTheWeightedGroupMakesItGroupZeroAndShowsTheStar) {
    f.Opts.ShowJoin = true;
    KeepOnly({4, 5});
    PlaceSolved(g, 4, 0);
    PlaceSolved(g, 5, 0);
    g.Pieces[5].Y += 1;
    g.Play.WeightPiece = 4;
    Drop(5);
    EXPECT_EQ(g.Pieces[4].Group, 0);
    EXPECT_EQ(g.Pieces[5].Group, 0);
    for (int32_t i : {0, 1, 2, 3, 6, 7, 8}) EXPECT_NE(g.Pieces[static_cast<size_t>(i)].Group, 0);
    EXPECT_EQ(host.Sleeps, 6);
    EXPECT_EQ(g.Play.StarFrame, -1);
    EXPECT_EQ(g.Play.StarBox.Width, 23);
}

TEST_F(Snap, DropWithoutPartnerJoinsNothingAndIsQuiet) {
    KeepOnly({0, 1});
    PlaceSolved(g, 0, 0);
    PlaceSolved(g, 1, 0, 300, 300);
    Drop(0);
    EXPECT_NE(g.Pieces[0].Group, g.Pieces[1].Group);
    EXPECT_TRUE(host.Sounds.empty());
    EXPECT_EQ(host.Sleeps, 0);
}

}  // namespace
}  // namespace px
