// The piece index: it lists every piece a box meets, as walking all of them
// finds, and it is not trusted once the pieces moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "engine/piecetable.h"
#include "field/render_index.h"
#include "render_fixture.h"

namespace px {
namespace {

// Pieces scattered over a few windows, some huge, some empty, some far out
// (as a damaged saved game may hold), stacked in a shuffled order.
TGameState ScatteredPieces(std::mt19937& rng, int32_t n) {
    TGameState g;
    g.JigP.TotalTileNum = n;
    AllocPieceTable(g, n);
    std::uniform_int_distribution<int32_t> place(-200, 3000), size(0, 120), win(0, 6), odd(0, 40);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        p.X = place(rng);
        p.Y = place(rng);
        p.RotW = size(rng);
        p.RotH = size(rng);
        p.Win = static_cast<uint8_t>(win(rng));
        switch (odd(rng)) {
            case 0: p.X = INT32_MAX - 5; break;
            case 1: p.Y = INT32_MIN + 3; break;
            case 2: p.RotW = 2900; break;
            case 3: p.RotH = -4; break;
            case 4: p.Win = 200; break;
            default: break;
        }
    }
    g.GroupOrder.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) g.GroupOrder[static_cast<size_t>(i)].Piece = i;
    std::shuffle(g.GroupOrder.begin(), g.GroupOrder.end(), rng);
    g.GroupOrder[3].Piece = -1;  // entries that name no piece are passed over
    g.GroupOrder[4].Piece = n + 7;
    return g;
}

// What walking every piece finds: the places in the order of the pieces of
// win whose box, widened by reach, meets box (only place `only`, if given).
std::vector<uint32_t> Walk(const TGameState& g, int32_t win, const TBox& box, int32_t reach, int64_t only = -1) {
    std::vector<uint32_t> out;
    for (size_t k = 0; k < g.GroupOrder.size(); ++k) {
        if (only >= 0 && k != static_cast<size_t>(only)) continue;
        const int32_t i = g.GroupOrder[k].Piece;
        if (i < 0 || i >= PieceCount(g)) continue;
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        const int64_t w = int64_t{p.RotW} + reach, h = int64_t{p.RotH} + reach;
        if (p.Win != win || w <= 0 || h <= 0) continue;
        if (int64_t{p.X} < int64_t{box.Left} + box.Width && int64_t{p.X} + w > box.Left &&
            int64_t{p.Y} < int64_t{box.Top} + box.Height && int64_t{p.Y} + h > box.Top)
            out.push_back(static_cast<uint32_t>(k));
    }
    return out;
}

// How far from a box a piece the index lists for it may lie: the index
// sorts boxes into cells a few dozen pixels square.
constexpr int32_t kCellSlack = 128;

// A piece too far out (or too odd) for any grid: the index may always list it.
bool FarOut(const TPiece& p, int32_t reach) {
    return p.X < -5000 || p.Y < -5000 || p.X > 1'000'000 || p.Y > 1'000'000 || p.RotW + reach <= 0 ||
           p.RotH + reach <= 0;
}

TEST(RenderIndex, FindsEveryPieceTheWalkFindsAndLittleMore) {
    std::mt19937 rng(99);
    for (int32_t reach : {0, 3, 7}) {
        TGameState g = ScatteredPieces(rng, 2500);
        TPieceIndex index;
        index.Build(g, reach);
        ASSERT_TRUE(index.Fresh(g, reach));
        std::uniform_int_distribution<int32_t> at(-300, 3200), side(1, 400), win(0, 6);
        std::vector<uint32_t> found;
        size_t hits = 0;
        for (int q = 0; q < 3000; ++q) {
            TBox box;
            BoxSetXYWH(box, at(rng), at(rng), side(rng) / (q % 3 == 0 ? 1 : 10) + 1, side(rng) / (q % 2 ? 1 : 10) + 1);
            const int32_t w = win(rng);
            index.Query(w, box, found);
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
            ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            const std::vector<uint32_t> want = Walk(g, w, box, reach);
            hits += want.size();
            ASSERT_TRUE(std::includes(found.begin(), found.end(), want.begin(), want.end()))
                << "window " << w << " box " << box.Left << "," << box.Top << " " << box.Width << "x" << box.Height;
            // And little more: what comes besides lies in a cell the box
            // meets, so near it, unless it is of no cell (far out, or of
            // another window).
            TBox near;
            BoxSetXYWH(near, box.Left - kCellSlack, box.Top - kCellSlack, box.Width + 2 * kCellSlack,
                       box.Height + 2 * kCellSlack);
            std::vector<uint32_t> extra;
            std::set_difference(found.begin(), found.end(), want.begin(), want.end(), std::back_inserter(extra));
            for (uint32_t k : extra) {
                const int32_t i = g.GroupOrder[k].Piece;
                ASSERT_TRUE(i >= 0 && i < PieceCount(g)) << "an entry of no piece: " << k;
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                if (p.Win != w || FarOut(p, reach)) continue;
                ASSERT_EQ(Walk(g, w, near, reach, k), std::vector<uint32_t>{k})
                    << "piece " << g.GroupOrder[k].Piece << " at " << p.X << "," << p.Y << " listed for box "
                    << box.Left << "," << box.Top << " " << box.Width << "x" << box.Height;
            }
        }
        EXPECT_GT(hits, 1000u) << "the boxes meet pieces";
    }
}

TEST(RenderIndex, IsNotFreshOnceAnythingItListsChanged) {
    auto start = [] {
        std::mt19937 rng(5);
        return ScatteredPieces(rng, 300);
    };
    struct TCase {
        const char* What;
        void (*Change)(TGameState&);
    };
    const TCase cases[] = {
        {"moved", [](TGameState& g) { g.Pieces[17].X += 1; }},
        {"moved down", [](TGameState& g) { g.Pieces[299].Y -= 1; }},
        {"turned", [](TGameState& g) { std::swap(g.Pieces[8].RotW, g.Pieces[8].RotH); g.Pieces[8].RotW += 1; }},
        {"other window", [](TGameState& g) { g.Pieces[0].Win ^= 1; }},
        {"raised", [](TGameState& g) { std::swap(g.GroupOrder[10], g.GroupOrder[200]); }},
        {"fewer pieces", [](TGameState& g) { g.GroupOrder.pop_back(); }},
    };
    for (const TCase& c : cases) {
        TGameState g = start();
        TPieceIndex index;
        index.Build(g, 3);
        c.Change(g);
        EXPECT_FALSE(index.Fresh(g, 3)) << c.What;
        index.Refresh(g, 3);
        EXPECT_TRUE(index.Fresh(g, 3)) << c.What;
    }
    const TGameState g = start();
    TPieceIndex index;
    index.Build(g, 3);
    EXPECT_FALSE(index.Fresh(g, 5)) << "a wider border reaches further";
    index.Clear();
    EXPECT_FALSE(index.Fresh(g, 3));
}

// Small redraws between moves, turns and raises, with no whole redraw
// between them, give the very bytes a whole composition gives.
TEST(RenderIndex, SmallRedrawsAfterMovesEqualAWholeComposition) {
    testing::TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 120, 1, 3, true, 3, 2));
    f.ShowWindow(MW_POCKET, 380, 200, 200, 160);
    f.Redraw(TDirtyMode::All);
    std::mt19937 rng(11);
    const int32_t n = PieceCount(f.Game);
    std::uniform_int_distribution<int32_t> piece(0, n - 2), step(-30, 30), at(0, 600), turn(0, 3);
    for (int round = 0; round < 40; ++round) {
        TPiece& p = f.Game.Pieces[static_cast<size_t>(piece(rng))];
        switch (round % 4) {
            case 0: p.X += step(rng), p.Y += step(rng); break;
            case 1: p.Rot = static_cast<uint8_t>(turn(rng)), ComputePieceSourceRect(f.Game.JigP, p); break;
            case 2: std::swap(f.Game.GroupOrder[static_cast<size_t>(piece(rng))], f.Game.GroupOrder.back()); break;
            case 3: p.Win = p.Win == MW_SIDE0 ? MW_POCKET : MW_SIDE0; break;
        }
        for (int k = 0; k < 6; ++k) {
            TBox box;
            BoxSetXYWH(box, at(rng) % 620, at(rng) % 460, 24, 24);
            RedrawFieldBox(f.Scene, box);
        }
        // The field recomposed as tiles, each a small part that goes by
        // the index; composing it whole must then change nothing.
        for (int32_t y = 0; y < 480; y += 60)
            for (int32_t x = 0; x < 640; x += 80) {
                TBox box;
                BoxSetXYWH(box, x, y, 80, 60);
                ComposeField(f.Scene, f.Back(), box, CF_ALL);
            }
        TOwnedDib tiles(f.Render.BackBuffer);
        ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
        ASSERT_TRUE(testing::SameDib(tiles.Dib, f.Back())) << "round " << round << " at "
                                                           << testing::FirstDifference(tiles.Dib, f.Back());
    }
}

}  // namespace
}  // namespace px
