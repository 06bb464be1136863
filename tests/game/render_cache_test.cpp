// The pieces kept ready for the AVX2 drawer: whatever is kept, and however
// little may be, the field shows what the plain loops draw, and nothing
// kept outlives what it was read from.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "imaging/simd.h"
#include "render_fixture.h"

namespace px {
namespace {

using testing::FirstDifference;
using testing::SameDib;
using testing::TRenderFixture;

// The whole field composed by the plain loops, the back buffer left as it was.
TOwnedDib PlainField(TRenderFixture& f) {
    simd::SetMaxLevel(0);
    const TOwnedDib before(f.Render.BackBuffer);
    ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
    const TOwnedDib plain(f.Render.BackBuffer);
    f.Render.BackBuffer = before;
    simd::SetMaxLevel(2);
    return plain;
}

int32_t KeptPieces(const TRenderFixture& f) {
    int32_t kept = 0;
    for (int32_t i = 0; i < PieceCount(f.Game); ++i) {
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        kept += f.Render.Pieces.Find(f.Game, i, GetPieceRectForRotation(f.Game.JigP, p, p.Rot)) != nullptr;
    }
    return kept;
}

// Composes the whole field twice with AVX2 (the first makes the entries,
// the second only reads them) and says where it differs from the plain loops.
::testing::AssertionResult DrawsAsThePlainLoops(TRenderFixture& f) {
    const TOwnedDib plain = PlainField(f);
    for (int pass = 0; pass < 2; ++pass) {
        ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
        if (!SameDib(f.Back(), plain.Dib))
            return ::testing::AssertionFailure() << "pass " << pass << " at " << FirstDifference(f.Back(), plain.Dib);
    }
    return ::testing::AssertionSuccess();
}

// With room for a few pieces only, some are drawn from what is kept and
// the rest through their turn, side by side.
TEST(RenderCache, APartlyFilledCacheDrawsAsThePlainLoops) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    for (int32_t i = 0; i < PieceCount(f.Game); i += 3) f.Game.Pieces[static_cast<size_t>(i)].Selected = 1;
    constexpr int64_t kBudget = 40 << 10;
    f.Render.Pieces.SetBudget(kBudget);
    EXPECT_TRUE(DrawsAsThePlainLoops(f));
    EXPECT_LE(f.Render.Pieces.Bytes(), kBudget);
    const int32_t kept = KeptPieces(f);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, PieceCount(f.Game));
}

// A piece refused for want of room is not read again at every redraw, only
// once it changes.
TEST(RenderCache, ARefusedPieceIsAskedForAgainOnlyOnceItChanges) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    f.Render.Pieces.SetBudget(0);
    ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
    auto wanted = [&f](int32_t i) {
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        return f.Render.Pieces.Wanted(f.Game, i, GetPieceRectForRotation(f.Game.JigP, p, p.Rot));
    };
    for (int32_t i = 0; i < PieceCount(f.Game); ++i) EXPECT_FALSE(wanted(i)) << "piece " << i;
    TPiece& turned = f.Game.Pieces[3];
    turned.Rot = static_cast<uint8_t>((turned.Rot + 1) & 3);
    ComputePieceSourceRect(f.Game.JigP, turned);
    EXPECT_TRUE(wanted(3));
    EXPECT_FALSE(wanted(4));
}

// A piece lying at the middle of the picture keeps its box when turned
// half round; what was kept of the other turn must still not be drawn.
TEST(RenderCache, AnEntryServesItsOwnTurnOnly) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    f.Render.Pieces.Prepare(f.Game);
    TPiece& p = f.Game.Pieces[5];
    const TPieceRect box = GetPieceRectForRotation(f.Game.JigP, p, p.Rot);
    f.Render.Pieces.Make(f.Game, 5);
    ASSERT_NE(f.Render.Pieces.Find(f.Game, 5, box), nullptr);
    p.Rot = static_cast<uint8_t>((p.Rot + 2) & 3);
    EXPECT_EQ(f.Render.Pieces.Find(f.Game, 5, box), nullptr);
    EXPECT_TRUE(f.Render.Pieces.Wanted(f.Game, 5, box));
}

TEST(RenderCache, WhatChangesUnderAKeptPieceShows) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    ASSERT_TRUE(DrawsAsThePlainLoops(f));
    // Each change leaves the entries made before it in place; drawing
    // must see that they no longer tell the truth.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"pieces turned",
         [&f] {
             for (int32_t i = 0; i < PieceCount(f.Game); i += 2) {
                 TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
                 p.Rot = static_cast<uint8_t>((p.Rot + 1) & 3);
                 ComputePieceSourceRect(f.Game.JigP, p);
             }
         }},
        {"another emboss",
         [&f] {
             f.Field.Opts.Relief.EmbossStyle = 1;
             BuildReliefMaps(f.Game, f.Field.Opts.Relief, SilentHost());
         }},
        {"another cut of the same size", [&f] { ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 1, 2, 99)); }},
        {"the picture made again",
         [&f] {
             TDib& pic = f.Game.ImageSlots[IS_PIC];
             TDib fresh;
             DibCreate24(fresh, pic.Width, pic.Height);
             for (int32_t y = 0; y < pic.Height; ++y)
                 for (int32_t x = 0; x < 3 * pic.Width; ++x)
                     DibPixelPtr(fresh, 0, y)[x] = static_cast<uint8_t>(255 - DibPixelPtr(pic, 0, y)[x]);
             DibFree(pic);
             pic = fresh;
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_TRUE(DrawsAsThePlainLoops(f)) << "after " << name;
    }
}

// Pieces cut by the right edge of a field one row tall, at every column
// and every row: a kept run ending there has no room for eight pixels at
// once, and past the row there is no memory to touch.
TEST(RenderCache, RunsAtTheFieldsRightEdge) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    const TPieceStyle style = SceneStyle(f.Scene);
    const int32_t ww = style.BorderReach();
    f.Render.Pieces.Prepare(f.Game);
    for (int32_t i = 0; i < PieceCount(f.Game) - 1; i += 7) {
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        const TPiecePixels pixels(f.Game, i, p.Rot);
        const TPieceRect& r = pixels.Box();
        f.Render.Pieces.Make(f.Game, i);
        const TCachedPiece* kept = f.Render.Pieces.Find(f.Game, i, r);
        ASSERT_NE(kept, nullptr);
        for (int32_t row = 0; row < r.H + ww; ++row)
            for (int32_t width = 1; width <= r.W + ww; width += 2)
                // The piece's right part on the field, its border on it or beyond it.
                for (const int32_t beyond : {0, ww}) {
                    TOwnedDib plain, fast;
                    DibCreate24(plain.Dib, width, 1);
                    DibCreate24(fast.Dib, width, 1);
                    TBox all;
                    BoxSetXYWH(all, 0, 0, width, 1);
                    const int32_t x = width + beyond - (r.W + ww);
                    simd::SetMaxLevel(0);
                    DrawPiecePixels(pixels, i % 2 == 0, plain.Dib, all, r.X, r.Y, r.W + ww, r.H + ww, x, -row, style);
                    simd::SetMaxLevel(2);
                    DrawPiecePixels(pixels, i % 2 == 0, fast.Dib, all, r.X, r.Y, r.W + ww, r.H + ww, x, -row, style,
                                    kept);
                    ASSERT_TRUE(SameDib(fast.Dib, plain.Dib)) << "piece " << i << " row " << row << " on a field "
                                                               << width << " wide, " << beyond << " beyond";
                }
    }
}

}  // namespace
}  // namespace px
