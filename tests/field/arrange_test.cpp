// Arrange, Gather, Tile and Cascade on small hand-made games.
#include "field/arrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "command_fixture.h"
#include "floatwin_fixture.h"

namespace px {
namespace {

using testing::MakeCommandField;
using testing::MakeLooseGame;
using testing::TFakeCommandHost;

struct TGridCase {
    int32_t n;
    int64_t aw, ah;
    int32_t cols, rows;
};

TEST(ArrangeGrid, FollowsTheAreaAndRoundsHalvesToEven) {
    const TGridCase cases[] = {
        {12, 800, 600, 4, 3},  // sqrt 16 and sqrt 9
        {5, 500, 500, 3, 2},   // 2 x 2 holds too few: a column more (3 x 2 <= 2 x 3)
        {2, 300, 300, 2, 1},   // 1 x 1: a column more
        // sqrt 6.25 = 2.5 rounds to 2, sqrt 100 = 10; 2 x 10 < 25 and
        // 3 x 10 > 11 x 2, so a row more.
        {25, 100, 400, 2, 11},
        {3, 1000, 100, 5, 1},  // sqrt 30 = 5.48, sqrt 0.3 = 0.55: 5 x 1
        // One piece in a tall narrow strip rounds the columns to 0.
        {1, 10, 1000, 1, 10},
        {1, 100, 400, 1, 2},  // sqrt 0.25 = 0.5 rounds to 0
        // An area with no size counts as square.
        {4, 0, 600, 2, 2},
        {4, 800, 0, 2, 2},
        {9, -5, -5, 3, 3},
    };
    for (const TGridCase& c : cases) {
        const TArrangeGrid g = ArrangeGridFor(c.n, c.aw, c.ah);
        EXPECT_EQ(g.Cols, c.cols) << c.n << " in " << c.aw << " x " << c.ah;
        EXPECT_EQ(g.Rows, c.rows) << c.n << " in " << c.aw << " x " << c.ah;
    }
}

class ArrangeTest : public ::testing::Test {
protected:
    TGameState game;
    TPlayField field;
    TFakeCommandHost host{field};
    bool inAction = false;

    // The places the shuffled list of `taken` pieces (in draw order) gets on
    // a cols-wide grid from (left, top) with the given steps. The shuffle
    // is replayed from its own generator: n draws of Random(n).
    std::vector<std::pair<int32_t, int32_t>> Expected(std::vector<int32_t> taken, uint32_t seed, int32_t cols,
                                                      int32_t left, int32_t top, int32_t sx, int32_t sy) {
        TRandom r(seed);
        const uint32_t n = static_cast<uint32_t>(taken.size());
        for (uint32_t j = 0; j < n; ++j) std::swap(taken[j], taken[r.Random(n)]);
        std::vector<std::pair<int32_t, int32_t>> at(game.Pieces.size());
        for (size_t k = 0; k < taken.size(); ++k)
            at[static_cast<size_t>(taken[k])] = {left + sx * static_cast<int32_t>(k % cols),
                                                 top + sy * static_cast<int32_t>(k / cols)};
        return at;
    }
};

TEST_F(ArrangeTest, TwelvePiecesInAFourByThreeAreaMakeAFourByThreeGrid) {
    MakeCommandField(field, 1000, 700, 800, 600);
    MakeLooseGame(game, 12);
    for (int32_t i = 0; i < 12; ++i) game.Pieces[static_cast<size_t>(i)].Selected = 1;
    TRandom rnd(99);
    ASSERT_TRUE(ArrangeSelection(game, field, host, rnd, inAction));
    std::vector<int32_t> all(12);
    for (int32_t i = 0; i < 12; ++i) all[static_cast<size_t>(i)] = i;
    // The step is 40 + 2 x 10 + 10 = 70; 4 x 70 fits 800 and 3 x 70 fits 600.
    const auto want = Expected(all, 99, 4, 1000, 2000, 70, 70);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(game.Pieces[static_cast<size_t>(i)].X, want[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(game.Pieces[static_cast<size_t>(i)].Y, want[static_cast<size_t>(i)].second) << i;
    }
    // The generator ran exactly twelve draws.
    TRandom after(99);
    for (int k = 0; k < 12; ++k) after.Random(12);
    EXPECT_EQ(rnd.Seed(), after.Seed());
    EXPECT_FALSE(inAction);
    EXPECT_EQ(host.Redraws, 1);
    EXPECT_EQ(host.Modified, 1);
    EXPECT_EQ(game.Play.DirtyMode, TDirtyMode::All);
    EXPECT_TRUE(host.Extents.empty());  // side 0 has no content size to refresh
}

TEST_F(ArrangeTest, FivePiecesInASquareAreaMakeThreeByTwoFromTheSelectionsCorner) {
    MakeCommandField(field, 1000, 700, 500, 500);
    MakeLooseGame(game, 8);
    // Pieces 0 and 1 are joined: they keep their places but their corner
    // still counts for the arrangement's top-left.
    game.Pieces[0].Group = game.Pieces[1].Group = 0;
    game.Pieces[0].X = 300;
    game.Pieces[1].Y = 400;
    for (int32_t i : {0, 1, 2, 4, 5, 6, 7}) game.Pieces[static_cast<size_t>(i)].Selected = 1;
    SortGroupOrder(game);
    TRandom rnd(7);
    ASSERT_TRUE(ArrangeSelection(game, field, host, rnd, inAction));
    const auto want = Expected({2, 4, 5, 6, 7}, 7, 3, 300, 400, 70, 70);
    for (int32_t i : {2, 4, 5, 6, 7}) {
        EXPECT_EQ(game.Pieces[static_cast<size_t>(i)].X, want[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(game.Pieces[static_cast<size_t>(i)].Y, want[static_cast<size_t>(i)].second) << i;
    }
    EXPECT_EQ(game.Pieces[0].X, 300);
    EXPECT_EQ(game.Pieces[1].Y, 400);
    EXPECT_EQ(game.Pieces[3].X, 1030);  // not selected
}

TEST_F(ArrangeTest, OnlyJoinedGroupsChangeNothingAndDoNotRedraw) {
    MakeCommandField(field, 1000, 700, 800, 600);
    MakeLooseGame(game, 4);
    for (TPiece& p : game.Pieces) p.Group = 0;
    game.Pieces[0].Selected = game.Pieces[1].Selected = 1;
    SortGroupOrder(game);
    const std::vector<TPiece> before = game.Pieces;
    TRandom rnd(5);
    EXPECT_FALSE(ArrangeSelection(game, field, host, rnd, inAction));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(game.Pieces[i].X, before[i].X);
        EXPECT_EQ(game.Pieces[i].Y, before[i].Y);
    }
    EXPECT_EQ(rnd.Seed(), 5u);
    EXPECT_EQ(host.Redraws, 0);
    EXPECT_EQ(host.Modified, 0);
    EXPECT_FALSE(inAction);
}

TEST_F(ArrangeTest, TheFramePieceIsNeverArranged) {
    MakeCommandField(field, 1000, 700, 800, 600);
    MakeLooseGame(game, 5);
    game.JigP.BorderStyle = 2;  // the last piece is the frame
    for (TPiece& p : game.Pieces) p.Selected = 1;
    TRandom rnd(3);
    ASSERT_TRUE(ArrangeSelection(game, field, host, rnd, inAction));
    EXPECT_EQ(game.Pieces[4].X, 1040);
    EXPECT_EQ(game.Pieces[4].Y, 2040);
    // Four pieces: a 2 x 2 grid at the corner of all five.
    std::set<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 0; i < 4; ++i)
        places.insert({game.Pieces[static_cast<size_t>(i)].X, game.Pieces[static_cast<size_t>(i)].Y});
    EXPECT_EQ(places, (std::set<std::pair<int32_t, int32_t>>{{1000, 2000}, {1070, 2000}, {1000, 2070}, {1070, 2070}}));
}

TEST_F(ArrangeTest, CellsShrinkToTheAreaAndAnAreaWithoutSizeDividesNothing) {
    struct TCase {
        int32_t cw, ch, n;
        std::set<std::pair<int32_t, int32_t>> places;  // relative to the corner
    };
    const TCase cases[] = {
        // One piece in a strip 10 wide: 1 x 10, the step shrinks to 10 div 1.
        {10, 1000, 1, {{0, 0}}},
        // 4 pieces, 2 x 2 in 100 x 100: the step 70 shrinks to 50.
        {100, 100, 4, {{0, 0}, {50, 0}, {0, 50}, {50, 50}}},
        // Side 0 not laid out yet: square, the step stays 70.
        {0, 0, 4, {{0, 0}, {70, 0}, {0, 70}, {70, 70}}},
    };
    for (const TCase& c : cases) {
        MakeCommandField(field, 1000, 700, c.cw, c.ch);
        MakeLooseGame(game, c.n);
        for (TPiece& p : game.Pieces) p.Selected = 1;
        TRandom rnd(11);
        ASSERT_TRUE(ArrangeSelection(game, field, host, rnd, inAction));
        std::set<std::pair<int32_t, int32_t>> places;
        for (int32_t i = 0; i < c.n; ++i)
            places.insert({game.Pieces[static_cast<size_t>(i)].X - 1000, game.Pieces[static_cast<size_t>(i)].Y - 2000});
        EXPECT_EQ(places, c.places) << c.cw << " x " << c.ch;
    }
}

TEST_F(ArrangeTest, InAPocketTheFieldIsTheAreaAndThePocketsExtentIsRefreshed) {
    MakeCommandField(field, 140, 1000, 800, 600);
    MakeLooseGame(game, 2);
    for (TPiece& p : game.Pieces) {
        p.Selected = 1;
        p.Win = MW_POCKET + 1;
    }
    field.CurWin = MW_POCKET + 1;
    TRandom rnd(1);
    ASSERT_TRUE(ArrangeSelection(game, field, host, rnd, inAction));
    // 140 x 1000: sqrt 0.28 rounds to 1 column, sqrt 14.3 to 14 rows.
    std::set<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 0; i < 2; ++i)
        places.insert({game.Pieces[static_cast<size_t>(i)].X, game.Pieces[static_cast<size_t>(i)].Y});
    EXPECT_EQ(places, (std::set<std::pair<int32_t, int32_t>>{{1000, 2000}, {1000, 2070}}));
    EXPECT_EQ(host.Extents, std::vector<int>{MW_POCKET + 1});
}

TEST_F(ArrangeTest, NothingSelectedOrAnotherCommandRunningDoesNothing) {
    MakeCommandField(field, 1000, 700, 800, 600);
    MakeLooseGame(game, 3);
    TRandom rnd(2);
    EXPECT_FALSE(ArrangeSelection(game, field, host, rnd, inAction));
    game.Pieces[0].Selected = 1;
    inAction = true;
    EXPECT_FALSE(ArrangeSelection(game, field, host, rnd, inAction));
    EXPECT_TRUE(inAction);
    EXPECT_EQ(rnd.Seed(), 2u);
    EXPECT_EQ(host.Redraws, 0);
}

// --- Gather --------------------------------------------------------------------------

TEST(LargestGroupRun, TheFirstOfEquallyLongRunsWinsAndTheLastRunCounts) {
    auto order = [](std::initializer_list<int32_t> groups) {
        std::vector<TGroupOrderItem> o;
        int32_t i = 0;
        for (int32_t g : groups) o.push_back({g, i++});
        return o;
    };
    const auto a = order({0, 1, 1, 2, 2, 3});
    EXPECT_EQ(LargestGroupRun(a, 6).First, 1);
    EXPECT_EQ(LargestGroupRun(a, 6).Length, 2);
    const auto b = order({0, 1, 2, 2, 2});  // the longest run ends the order
    EXPECT_EQ(LargestGroupRun(b, 5).First, 2);
    EXPECT_EQ(LargestGroupRun(b, 5).Length, 3);
    EXPECT_EQ(LargestGroupRun(b, 3).Length, 1);  // only the first three entries
    EXPECT_EQ(LargestGroupRun(b, 0).First, -1);
}

class GatherTest : public ::testing::Test {
protected:
    TGameState game;
    TPlayField field;
    TFakeCommandHost host{field};
    bool inAction = false;

    void SetUp() override {
        MakeCommandField(field, 1000, 700, 800, 600);
        MakeLooseGame(game, 9);
    }
    // Joins the given pieces into group g.
    void Join(std::initializer_list<int32_t> pieces, int32_t g) {
        for (int32_t i : pieces) game.Pieces[static_cast<size_t>(i)].Group = g;
        SortGroupOrder(game);
    }
};

TEST_F(GatherTest, AGroupOfHalfThePiecesOrMoreIsDrawnAtTheBottom) {
    struct TCase {
        std::vector<std::pair<std::vector<int32_t>, int32_t>> joins;
        int32_t piece;  // a piece of the group that should be group 0
        bool bottom;
    };
    const TCase cases[] = {
        // 4 of 9 is 9 div 2: group 6 goes to the bottom.
        {{{{3, 4, 6, 8}, 6}}, 6, true},
        // Two groups of four: the first in the draw order (id 2) wins.
        {{{{0, 2, 5, 7}, 7}, {{1, 3, 4, 6}, 2}}, 1, true},
        // 3 of 9 is too few: the order stays.
        {{{{4, 5, 8}, 8}}, 8, false},
    };
    for (const TCase& c : cases) {
        MakeLooseGame(game, 9);
        for (const auto& [pieces, g] : c.joins)
            for (int32_t i : pieces) game.Pieces[static_cast<size_t>(i)].Group = g;
        SortGroupOrder(game);
        const int32_t oldGroup = game.Pieces[static_cast<size_t>(c.piece)].Group;
        GatherAllPieces(game, field, host, inAction);
        const int32_t g = game.Pieces[static_cast<size_t>(c.piece)].Group;
        EXPECT_EQ(g == 0, c.bottom) << "piece " << c.piece;
        if (!c.bottom) {
            EXPECT_EQ(g, oldGroup);
        }
        EXPECT_EQ(game.GroupOrder[0].Group, 0);
        EXPECT_EQ(game.Play.WeightPiece, -1);  // only borrowed
    }
}

TEST_F(GatherTest, AWeightedPuzzleKeepsItsOrder) {
    Join({3, 4, 6, 8}, 6);
    Join({0}, 0);
    game.Play.WeightPiece = 0;
    GatherAllPieces(game, field, host, inAction);
    EXPECT_EQ(game.Pieces[6].Group, 6);
    EXPECT_EQ(game.Play.WeightPiece, 0);
}

TEST_F(GatherTest, EveryPieceGoesToSideZeroAndThePocketsEmpty) {
    game.Pieces[2].Win = MW_POCKET;
    game.Pieces[5].Win = MW_POCKET + 3;
    game.Pieces[1].Selected = 1;
    game.Play.DragState = TDragState::Holding;
    game.Play.HeldPiece = 1;
    field.Wins[MW_POCKET].Visible = 1;
    field.Wins[MW_POCKET].PieceCount = 1;
    field.Wins[MW_POCKET + 3].PieceCount = 1;
    field.CurWin = MW_POCKET;
    GatherAllPieces(game, field, host, inAction);
    for (const TPiece& p : game.Pieces) {
        EXPECT_EQ(p.Win, MW_SIDE0);
        EXPECT_EQ(p.Selected, 0);
    }
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(game.Play.HeldPiece, -1);
    for (int w = MW_POCKET; w < MW_POCKET + kPocketCount; ++w) {
        EXPECT_EQ(field.Wins[static_cast<size_t>(w)].PieceCount, 0);
        EXPECT_FALSE(field.Wins[static_cast<size_t>(w)].Visible);
    }
    EXPECT_EQ(host.PocketRefreshes, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(host.Calls.back(), "side 0");
    EXPECT_EQ(field.CurWin, MW_SIDE0);
    // The pieces were far outside the 800 x 600 content: pulled back in.
    for (const TPiece& p : game.Pieces) {
        EXPECT_LT(p.X, 800);
        EXPECT_LT(p.Y, 600);
    }
    EXPECT_EQ(host.Redraws, 1);
    EXPECT_FALSE(inAction);
}

// --- Tile and Cascade ---------------------------------------------------------------

class PocketLayoutTest : public ::testing::Test {
protected:
    TGameState game;
    TPlayField field;
    TFakeCommandHost host{field};

    void SetUp() override { MakeCommandField(field, 1000, 600, 800, 600); }
    TFloatWin& Pocket(int k) { return field.Wins[static_cast<size_t>(MW_POCKET + k)]; }
};

TEST_F(PocketLayoutTest, TileStacksThreePocketsInTheRightQuarter) {
    Pocket(0).Visible = 1;
    Pocket(1).PieceCount = 2;  // hidden but holding pieces: shown
    Pocket(3).Visible = 1;     // pocket 2 (index 4) stays hidden and empty
    EXPECT_EQ(TilePockets(game, field, host), 3);
    EXPECT_EQ(host.Calls, std::vector<std::string>{"show 3"});
    EXPECT_EQ(Edges(Pocket(0).Bounds), "750,0,999,199");
    EXPECT_EQ(Edges(Pocket(1).Bounds), "750,200,999,399");
    EXPECT_EQ(Edges(Pocket(3).Bounds), "750,400,999,599");
    EXPECT_FALSE(Pocket(2).Visible);
    // Placed in index order, each brought to the front: the last on top.
    EXPECT_EQ(field.WinOrder[kFloatWinCount - 1], MW_POCKET + 3);
    EXPECT_EQ(field.CurWin, MW_POCKET + 3);
    EXPECT_EQ(host.Extents, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(game.Play.DirtyMode, TDirtyMode::All);
    EXPECT_EQ(host.DragLayerRefreshes, 1);
    EXPECT_EQ(host.Redraws, 1);
}

TEST_F(PocketLayoutTest, CascadeStepsTwoPocketsDownAndRight) {
    Pocket(1).Visible = 1;
    Pocket(2).Visible = 1;
    EXPECT_EQ(CascadePockets(game, field, host), 2);
    EXPECT_EQ(Edges(Pocket(1).Bounds), "720,0,969,531");
    EXPECT_EQ(Edges(Pocket(2).Bounds), "750,34,999,565");
}

TEST_F(PocketLayoutTest, NoVisiblePocketDoesNothing) {
    EXPECT_EQ(TilePockets(game, field, host), 0);
    EXPECT_EQ(CascadePockets(game, field, host), 0);
    EXPECT_EQ(host.Redraws, 0);
    EXPECT_TRUE(host.Calls.empty());
}

}  // namespace
}  // namespace px
