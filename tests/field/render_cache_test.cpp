// The pieces kept ready for the AVX2 drawer: whatever is kept, and however
// little may be, the field shows what the plain loops draw, and nothing
// kept outlives what it was read from.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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
// once it changes or room is made.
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
    // The budget set again: every piece gets its entry at the next redraw,
    // as if it had never been nothing.
    f.Render.Pieces.SetBudget(TPieceCache::kBudget);
    EXPECT_TRUE(wanted(4));
    EXPECT_TRUE(DrawsAsThePlainLoops(f));
    EXPECT_EQ(KeptPieces(f), PieceCount(f.Game));
}

// Pieces taken out of view (every other one, or all but a few), then
// brought back. A whole redraw keeps only what it draws; a redraw of a
// part gives nothing back. On a field large enough that what is given
// back leaves the cache's memory mostly unused, so the rest is moved.
TEST(RenderCache, WhatGoesOutOfViewIsGivenBackAndDrawnAgainWhenItReturns) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    for (const int32_t keepEvery : {2, 9}) {
        TRenderFixture f;
        f.SetField(1600, 1200);
        ASSERT_TRUE(f.Cut(1400, 1000, 1200, 1, 3, true, 3, 2, 23));
        ASSERT_TRUE(DrawsAsThePlainLoops(f));
        const int32_t n = PieceCount(f.Game) - 1;  // the frame piece stays
        ASSERT_EQ(KeptPieces(f), PieceCount(f.Game));
        const int64_t all = f.Render.Pieces.Bytes();
        std::vector<int32_t> homeX(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            homeX[static_cast<size_t>(i)] = p.X;
            if (i % keepEvery != 0) p.X += 4 * f.Field.FieldW;
        }
        TBox tile;
        BoxSetXYWH(tile, 100, 100, 300, 200);
        ComposeField(f.Scene, f.Back(), tile, CF_ALL);
        EXPECT_EQ(f.Render.Pieces.Bytes(), all) << "a part's redraw gives nothing back";
        ASSERT_TRUE(DrawsAsThePlainLoops(f)) << "every " << keepEvery << "th kept";
        for (int32_t i = 0; i < n; ++i) {
            const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            const bool kept = f.Render.Pieces.Find(f.Game, i, GetPieceRectForRotation(f.Game.JigP, p, p.Rot));
            EXPECT_EQ(kept, i % keepEvery == 0) << "piece " << i;
        }
        EXPECT_LT(f.Render.Pieces.Bytes(), all);
        for (int32_t i = 0; i < n; ++i) f.Game.Pieces[static_cast<size_t>(i)].X = homeX[static_cast<size_t>(i)];
        EXPECT_TRUE(DrawsAsThePlainLoops(f)) << "back in view, every " << keepEvery << "th kept";
        EXPECT_EQ(KeptPieces(f), PieceCount(f.Game));
    }
}

// A drag carries the held group: the still part of the field drawn for
// it gives back the group's entries, and the group is drawn as before
// once it is put down.
TEST(RenderCache, ADraggedGroupIsDrawnAsThePlainLoopsWhenPutDown) {
    if (!simd::UseAvx2()) GTEST_SKIP() << "only the AVX2 drawer keeps pieces";
    TRenderFixture f;
    f.SetField(640, 480);
    ASSERT_TRUE(f.Cut(560, 400, 80, 1, 3, true, 3, 2, 23));
    ASSERT_TRUE(DrawsAsThePlainLoops(f));
    f.Game.Play.HeldPiece = 4;
    f.Game.Play.DragState = TDragState::Holding;
    RedrawDragLayer(f.Scene, TDragLayerMode::Held);
    const TPiece& held = f.Game.Pieces[4];
    EXPECT_EQ(f.Render.Pieces.Find(f.Game, 4, GetPieceRectForRotation(f.Game.JigP, held, held.Rot)), nullptr);
    EXPECT_GT(KeptPieces(f), 0);
    f.Game.Play = TPlayState{};
    EndDragLayer(f.Scene);
    EXPECT_TRUE(DrawsAsThePlainLoops(f));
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
