// Spreading pieces when a jigsaw opens, and clearing seams in the join-edge
// maps when groups join.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/piecetable.h"
#include "engine/relief.h"
#include "piecetable_fixture.h"

namespace px {
namespace {

using testing::AddFrame;
using testing::Build3x3;
using testing::SetupField;

class Spread : public ::testing::Test {
protected:
    void SetUp() override {
        Build3x3(g, false);
        g.JigP.Margin = 5;
        SetupField(f);
    }
    std::vector<std::pair<int32_t, int32_t>> Places() const {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t i = 0; i < PieceCount(g); ++i) v.emplace_back(g.Pieces[static_cast<size_t>(i)].X, g.Pieces[static_cast<size_t>(i)].Y);
        return v;
    }
    TGameState g;
    TPlayField f;
};

// Whole layouts for one seed, so a change in the draws or their order shows
// (checked against the generator's formula worked out by hand in Python).
TEST_F(Spread, PinnedLayoutsForAFixedSeed) {
    TRandom grid(2024);
    SpreadPieces(g, f, grid, MW_SIDE0, true);
    // 9 pieces on an 800 x 600 field: 3 x 3 cells of (800 - 10) / 3 by (600 - 10) / 3.
    const std::vector<std::pair<int32_t, int32_t>> wantGrid = {
        {531, 201}, {268, 5}, {531, 398}, {531, 5}, {268, 398}, {5, 201}, {5, 398}, {5, 5}, {268, 201}};
    EXPECT_EQ(Places(), wantGrid);

    TRandom scatter(2024);
    SpreadPieces(g, f, scatter, MW_SIDE0, false);
    // X = Random(800 - 10 - 30) + 5, then Y = Random(600 - 10 - 30) + 5.
    const std::vector<std::pair<int32_t, int32_t>> wantScatter = {
        {394, 162}, {98, 324}, {239, 158}, {583, 59}, {404, 483}, {60, 186}, {101, 471}, {620, 142}, {746, 367}};
    EXPECT_EQ(Places(), wantScatter);
    EXPECT_EQ(scatter.Seed(), 2778610206u);
}

// Joined pieces, pieces of other windows and the frame stay where they are.
TEST_F(Spread, OnlyLoosePiecesOfTheWindowMove) {
    AddFrame(g);
    g.Pieces[0].Group = g.Pieces[1].Group = 0;
    g.Pieces[2].Win = MW_SIDE1;
    const auto before = Places();
    for (bool grid : {true, false}) {
        TRandom rnd(7);
        SpreadPieces(g, f, rnd, MW_SIDE0, grid);
        const auto after = Places();
        for (int32_t i : {0, 1, 2, 9}) EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
        for (int32_t i : {3, 4, 5, 6, 7, 8}) EXPECT_NE(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
    }
}

// Empty, flat or oddly shaped fields: no division by zero, every loose
// piece lands on the field, and the grid gives each its own cell.
TEST_F(Spread, DegenerateFieldsStillSpreadInsideTheField) {
    struct Case {
        int32_t fieldW, fieldH, extentW, extentH;
    };
    const Case cases[] = {
        {800, 0, 800, 600},      // no field height
        {0, 0, 800, 600},        // no field at all
        {-50, 600, 800, 600},    // negative width
        {100000, 1, 800, 600},   // so wide that more columns than pieces would come out
        {1, 100000, 800, 600},   // so tall that one column holds them all
        {800, 600, 20, 20},      // an extent smaller than a piece and its margins
        {800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool grid : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.fieldW << "x" << c.fieldH << " extent " << c.extentW << "x"
                                              << c.extentH << (grid ? " grid" : " random"));
            f.FieldW = c.fieldW;
            f.FieldH = c.fieldH;
            f.SideExtentW = c.extentW;
            f.SideExtentH = c.extentH;
            TRandom rnd(99);
            SpreadPieces(g, f, rnd, MW_SIDE0, grid);
            std::set<std::pair<int32_t, int32_t>> cells;
            for (int32_t i = 0; i < 9; ++i) {
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                const int32_t m = g.JigP.Margin;
                EXPECT_GE(p.X, std::min(m, c.extentW - m));
                EXPECT_LE(p.X, std::max(m, c.extentW - m));
                EXPECT_GE(p.Y, std::min(m, c.extentH - m));
                EXPECT_LE(p.Y, std::max(m, c.extentH - m));
                cells.insert({p.X, p.Y});
            }
            if (grid && c.extentW > 100) {
                EXPECT_EQ(cells.size(), 9u);
            }
        }
    }
}

// --- Join edges ---------------------------------------------------------------------------

// Pieces 0 and 1 side by side, their borders built; one pixel below the
// seam that both borders reach. Of two borders meeting there only one may
// survive.
class JoinEdges : public ::testing::Test {
protected:
    void SetUp() override {
        Build3x3(g, true);
        g.JigP.Rotate = 0;
        opts.WoodStyle = 1;
        BuildReliefMaps(g, opts, SilentHost());
        ASSERT_EQ(opts.WoodWidth, 3);
        // The first pixel both pieces reach shifted, and one only piece 0
        // of the two does.
        for (int32_t y = 0; y < testing::kPicH + 5 && !both; ++y)
            for (int32_t x = 0; x < testing::kPicW + 5 && !both; ++x) {
                uint8_t* a = ReliefReach(g, 0, 0, x, y).Band;
                uint8_t* b = ReliefReach(g, 0, 1, x, y).Band;
                if (a != nullptr && b != nullptr) both = x * 1000 + y;
            }
        ASSERT_NE(both, 0);
        for (int32_t y = 0; y < testing::kPicH + 5 && !alone; ++y)
            for (int32_t x = 0; x < testing::kPicW + 5 && !alone; ++x)
                if (ReliefReach(g, 0, 0, x, y).Band != nullptr && !ReliefReach(g, 0, 1, x, y).Reached)
                    alone = x * 1000 + y;
        ASSERT_NE(alone, 0);
    }
    uint8_t* Band(int32_t piece, int32_t at) { return ReliefReach(g, 0, piece, at / 1000, at % 1000).Band; }
    void Set(uint32_t a, uint32_t b) {
        *Band(0, both) = static_cast<uint8_t>(kBandReached | a);
        *Band(1, both) = static_cast<uint8_t>(kBandReached | b);
    }
    std::pair<uint32_t, uint32_t> Fields() { return {*Band(0, both) & 7u, *Band(1, both) & 7u}; }
    TGameState g;
    TReliefOptions opts;
    int32_t both = 0;   // x * 1000 + y
    int32_t alone = 0;
};

TEST_F(JoinEdges, TheNearerBorderSurvivesWhereTwoMeet) {
    struct Case {
        uint32_t a, b, wantA, wantB;
    };
    const Case cases[] = {
        {2, 1, 0, 1},  // P's border is the farther: it goes
        {2, 0, 0, 0},  // over N's body (or a field already cleared)
        {1, 2, 1, 0},  // N's border is the farther
        {0, 3, 0, 0},  // N's border over P's body
        {2, 2, 2, 2},  // equal: both stay
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a " << c.a << " b " << c.b);
        Set(c.a, c.b);
        UpdateJoinEdges(g, opts, 0, g.Pieces[1].Group);
        EXPECT_EQ(Fields(), std::make_pair(c.wantA, c.wantB));
    }
}

TEST_F(JoinEdges, OtherPixelsPiecesAndStylesAreLeftAlone) {
    Set(2, 1);
    *Band(0, alone) = kBandReached | 2;
    opts.WoodStyle = 0;
    UpdateJoinEdges(g, opts, 0, g.Pieces[1].Group);
    EXPECT_EQ(Fields(), std::make_pair(2u, 1u));
    opts.WoodStyle = 1;
    UpdateJoinEdges(g, opts, 0, g.Pieces[1].Group);
    EXPECT_EQ(Fields(), std::make_pair(0u, 1u));
    EXPECT_EQ(*Band(0, alone) & 7u, 2u);  // piece 1 does not reach it
    // Joining the piece below, which does not reach the pixel either.
    ASSERT_FALSE(ReliefReach(g, 0, 3, both / 1000, both % 1000).Reached);
    *Band(0, both) = kBandReached | 2;
    UpdateJoinEdges(g, opts, 0, g.Pieces[3].Group);
    EXPECT_EQ(Fields(), std::make_pair(2u, 1u));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// A join clears the seam in the maps of every rotation exactly as building
// the maps afresh for the joined table does.
TEST(JoinEdgesOnBuiltMaps, JoinGivesTheMapsARebuildGives) {
    struct Case {
        int32_t dragged, other;
        uint8_t woodStyle;
    };
    const Case cases[] = {{0, 1, 1}, {0, 3, 2}, {4, 7, 2}, {7, 4, 1}, {5, 2, 2}, {5, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dragged << " onto " << c.other << " wood " << int(c.woodStyle));
        TGameState g;
        Build3x3(g);
        TPlayField f;
        SetupField(f);
        f.Opts.ShowJoin = false;
        f.Opts.Relief.WoodStyle = c.woodStyle;
        BuildReliefMaps(g, f.Opts.Relief, SilentHost());
        ASSERT_TRUE(g.ReliefMaps.HasBorder(3));
        for (int32_t i = 0; i < 9; ++i)
            if (i != c.dragged && i != c.other) g.Pieces[static_cast<size_t>(i)].Win = MW_SIDE1;
        g.Pieces[static_cast<size_t>(c.dragged)].X += 2;
        g.Play.HeldPiece = c.dragged;
        g.Play.DragState = TDragState::Holding;
        SnapDroppedGroup(g, f, SilentHost());
        ASSERT_EQ(g.Pieces[static_cast<size_t>(c.dragged)].Group, g.Pieces[static_cast<size_t>(c.other)].Group);

        std::vector<std::vector<uint8_t>> joined;
        for (int r = 0; r < 4; ++r)
            for (const TReliefBand& b : g.ReliefMaps.Bands[static_cast<size_t>(r)]) joined.push_back(b.Bytes);
        BuildReliefMaps(g, f.Opts.Relief, SilentHost());
        std::vector<std::vector<uint8_t>> rebuilt;
        for (int r = 0; r < 4; ++r)
            for (const TReliefBand& b : g.ReliefMaps.Bands[static_cast<size_t>(r)]) rebuilt.push_back(b.Bytes);
        EXPECT_EQ(joined, rebuilt);
    }
}

}  // namespace
}  // namespace px
