// The AVX2 drawer gives the bytes of the plain loops: every emboss and
// border style, every turn, selected or not, pieces cut at every column by
// the clip, read through their turn or from the pieces kept ready.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/simd.h"
#include "render_fixture.h"

namespace px {
namespace {

using testing::FirstDifference;
using testing::SameDib;
using testing::TRenderFixture;

// all cut into tiles of odd sizes, so that spans end at every column of
// the eight-pixel steps.
std::vector<TBox> OddTiles(const TBox& all) {
    std::vector<TBox> tiles;
    int32_t th = 13;
    for (int32_t y = 0; y < all.Height; y += th, th = th % 37 + 11) {
        int32_t tw = 7;
        for (int32_t x = 0; x < all.Width; x += tw, tw = tw % 53 + 9) {
            TBox tile;
            BoxSetXYWH(tile, x, y, std::min(tw, all.Width - x), std::min(th, all.Height - y));
            tiles.push_back(tile);
        }
    }
    return tiles;
}

void ComposeInTiles(TRenderFixture& f) {
    for (const TBox& tile : OddTiles(FieldBox(f.Scene))) ComposeField(f.Scene, f.Back(), tile, CF_ALL);
}

TEST(RenderSimd, SpansEqualThePlainLoops) {
    struct TStyle {
        uint8_t Emboss, Wood;
    };
    for (const TStyle st : {TStyle{0, 0}, TStyle{3, 0}, TStyle{0, 1}, TStyle{3, 1}, TStyle{1, 2}, TStyle{0, 2}}) {
        TRenderFixture f;
        f.SetField(640, 480);
        ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, st.Emboss, st.Wood, 23));
        int turns[4] = {};
        for (int32_t i = 0; i < PieceCount(f.Game); ++i) {
            TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            p.Selected = i % 3 == 0 ? 1 : 0;
            ++turns[p.Rot & 3];
        }
        for (int t : turns) ASSERT_GT(t, 0) << "every turn is drawn";
        for (const int64_t budget : {int64_t{0}, TPieceCache::kBudget}) {
            for (bool tiles : {false, true}) {
                f.Render.Pieces.Clear();
                f.Render.Pieces.SetBudget(budget);
                simd::SetMaxLevel(0);
                const TOwnedDib start(f.Render.BackBuffer);
                if (tiles)
                    ComposeInTiles(f);
                else
                    ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
                const TOwnedDib plain(f.Render.BackBuffer);
                f.Render.BackBuffer = start;
                simd::SetMaxLevel(2);
                if (tiles)
                    ComposeInTiles(f);
                else
                    ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
                EXPECT_TRUE(SameDib(f.Back(), plain.Dib))
                    << "emboss " << int{st.Emboss} << " wood " << int{st.Wood} << (tiles ? " in tiles" : "")
                    << (budget == 0 ? ", nothing kept" : ", kept") << " at " << FirstDifference(f.Back(), plain.Dib);
            }
        }
    }
}

// A composition of part of the field writes nothing outside it, even where
// a span ends short of eight pixels next to the clip.
TEST(RenderSimd, NothingOutsideTheClipChanges) {
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    const TBox all = FieldBox(f.Scene);
    for (const int64_t budget : {int64_t{0}, TPieceCache::kBudget}) {
        f.Render.Pieces.Clear();
        f.Render.Pieces.SetBudget(budget);
        ComposeField(f.Scene, f.Back(), all, CF_ALL);
        for (const TBox& tile : OddTiles(all)) {
            // Inverted, so any pixel the tile's drawing writes shows.
            for (int32_t r = 0; r < all.Height; ++r) {
                uint8_t* p = DibPixelPtr(f.Back(), 0, r);
                for (int32_t i = 0; i < 3 * all.Width; ++i) p[i] = static_cast<uint8_t>(~p[i]);
            }
            const TOwnedDib before(f.Render.BackBuffer);
            ComposeField(f.Scene, f.Back(), tile, CF_ALL);
            for (int32_t r = 0; r < all.Height; ++r) {
                const uint8_t* now = DibPixelPtr(f.Back(), 0, r);
                const uint8_t* was = DibPixelPtr(before.Dib, 0, r);
                for (int32_t i = 0; i < all.Width; ++i) {
                    const bool inside = r >= tile.Top && r <= tile.Bottom && i >= tile.Left && i <= tile.Right;
                    if (!inside && std::memcmp(now + 3 * i, was + 3 * i, 3) != 0)
                        FAIL() << (budget == 0 ? "nothing kept" : "kept") << ": tile at " << tile.Left << ","
                               << tile.Top << " " << tile.Width << "x" << tile.Height << " wrote (" << i << "," << r
                               << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace px
