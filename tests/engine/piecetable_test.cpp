#include "engine/piecetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/random.h"
#include "piecetable_fixture.h"

namespace px {
namespace {

using testing::Build3x3;

// The plain exchange sort the draw order is defined by: position j takes
// every later entry that belongs before it. Only the order of group ids it
// leaves is promised; pieces of one group may come in any order.
std::vector<TGroupOrderItem> ExchangeSort(const std::vector<TPiece>& pieces, int32_t n, bool descending) {
    std::vector<TGroupOrderItem> a(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) a[static_cast<size_t>(i)] = {pieces[static_cast<size_t>(i)].Group, i};
    for (size_t j = 0; j + 1 < a.size(); ++j)
        for (size_t k = j + 1; k < a.size(); ++k)
            if (descending ? a[k].Group > a[j].Group : a[k].Group < a[j].Group) std::swap(a[j], a[k]);
    return a;
}

TEST(SortGroupOrder, GroupSequenceMatchesExchangeSortAndEveryPieceAppearsOnce) {
    TRandom rnd(77);
    for (int32_t n : {0, 1, 2, 9, 50, 400}) {
        for (int32_t spread : {1, 3, 1000}) {
            for (bool desc : {false, true}) {
                TGameState g;
                g.JigP.TotalTileNum = n;
                g.Pieces.assign(static_cast<size_t>(n) + 1, TPiece{});
                for (auto& p : g.Pieces)
                    p.Group = static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(spread))) - spread / 2;
                const auto want = ExchangeSort(g.Pieces, n, desc);
                const auto& got = SortGroupOrder(g, desc);
                // The table has a spare record; the order must not list it.
                ASSERT_EQ(got.size(), static_cast<size_t>(n));
                std::vector<int> seen(static_cast<size_t>(n), 0);
                for (int32_t i = 0; i < n; ++i) {
                    const auto& e = got[static_cast<size_t>(i)];
                    EXPECT_EQ(e.Group, want[static_cast<size_t>(i)].Group) << "n " << n << " at " << i;
                    ASSERT_GE(e.Piece, 0);
                    ASSERT_LT(e.Piece, n);
                    EXPECT_EQ(e.Group, g.Pieces[static_cast<size_t>(e.Piece)].Group);
                    ++seen[static_cast<size_t>(e.Piece)];
                }
                EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
            }
        }
    }
}

TEST(SortGroupOrder, CountBeyondTheTableIsCappedAndTheSortRebuildsFromScratch) {
    TGameState g;
    g.JigP.TotalTileNum = 5000;  // damaged: more than the records held
    g.Pieces.assign(3, TPiece{});
    g.Pieces[0].Group = 2;
    g.Pieces[1].Group = 0;
    g.Pieces[2].Group = 1;
    g.GroupOrder.assign(3, TGroupOrderItem{99, 99});
    const auto& got = SortGroupOrder(g);
    ASSERT_EQ(PieceCount(g), 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Piece, 1);
    EXPECT_EQ(got[1].Piece, 2);
    EXPECT_EQ(got[2].Piece, 0);
}

// Turning the painted mask r times must put every pixel of a piece, and
// only those, inside the piece's box for rotation r; reading the mask
// through the turn sees exactly the turned copy, strips included.
TEST(PieceRect, BoxForEveryTurnHoldsExactlyThePiecesPixels) {
    TGameState g;
    Build3x3(g);
    std::array<TDib, 3> turned{};
    for (int k = 0; k < 3; ++k) DibRotate90Margin(turned[k], k == 0 ? g.ImageSlots[IS_MASK] : turned[k - 1], kMaskStrip);
    for (int rot = 0; rot < 4; ++rot) {
        const TDib& mask = rot == 0 ? g.ImageSlots[IS_MASK] : turned[static_cast<size_t>(rot) - 1];
        int64_t differ = 0;
        for (int32_t y = -1; y <= mask.Height; ++y)
            for (int32_t x = -1; x <= mask.Width; ++x) {
                const bool in = x >= 0 && y >= 0 && x < mask.Width && y < mask.Height;
                differ += TurnedMaskBlue(g, rot, x, y) != (in ? DibPixelPtr(mask, x, y)[0] : -1);
            }
        EXPECT_EQ(differ, 0) << "rot " << rot;
        for (int32_t i = 0; i < 9; ++i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            const TPieceRect r = GetPieceRectForRotation(g.JigP, p, rot);
            EXPECT_EQ(r.W * r.H, p.SrcW * p.SrcH);
            int32_t inside = 0, total = 0;
            for (int32_t y = 0; y < mask.Height; ++y)
                for (int32_t x = 0; x < mask.Width; ++x) {
                    if (DibPixelPtr(mask, x, y)[0] != p.MaskId) continue;
                    ++total;
                    if (x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H) ++inside;
                }
            EXPECT_EQ(total, p.SrcW * p.SrcH) << "piece " << i << " rot " << rot;
            EXPECT_EQ(inside, total) << "piece " << i << " rot " << rot;
        }
    }
    for (TDib& d : turned) DibFree(d);
}

}  // namespace
}  // namespace px
