// How a piece becomes pixels: the per-pixel rule case by case, turned
// pieces against their unturned drawing, the frame piece and the border's
// reach.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/relief.h"
#include "imaging/draw.h"
#include "render_fixture.h"

namespace px {
namespace {

using testing::TRenderFixture;

// ---- The rule, one pixel at a time -------------------------------------------

struct TPixelCase {
    const char* What;
    uint8_t Kind;                 // kRowClear, kRowPiece or a border step
    std::array<uint8_t, 3> Colour;  // the picture's pixel, blue, green, red
    uint8_t Shade;
    uint8_t Emboss, Wood;
    int32_t WoodWidth;
    bool Selected;
    std::array<uint8_t, 3> Below;   // what the field held
    std::array<uint8_t, 3> Want;
};

constexpr std::array<uint8_t, 3> kBelow = {100, 150, 200};
constexpr TColor kWood = 0x102A4B;  // red 0x4B, green 0x2A, blue 0x10

const TPixelCase kPixelCases[] = {
    {"clear leaves the field", kRowClear, {1, 2, 3}, 128, 1, 2, 5, false, kBelow, kBelow},
    {"piece pixel", kRowPiece, {10, 20, 30}, 128, 0, 0, 0, false, kBelow, {10, 20, 30}},
    {"shade ignored without emboss", kRowPiece, {10, 20, 30}, 200, 0, 0, 0, false, kBelow, {10, 20, 30}},
    {"flat shade", kRowPiece, {10, 20, 30}, 128, 1, 0, 0, false, kBelow, {10, 20, 30}},
    {"lit, clamped at 255", kRowPiece, {10, 200, 250}, 178, 1, 0, 0, false, kBelow, {60, 250, 255}},
    {"shaded, clamped at 0", kRowPiece, {10, 200, 250}, 28, 3, 0, 0, false, kBelow, {0, 100, 150}},
    {"selected inverts", kRowPiece, {10, 20, 30}, 128, 0, 0, 0, true, kBelow, {245, 235, 225}},
    {"selected inverts the embossed picture", kRowPiece, {10, 200, 250}, 178, 1, 0, 0, true, kBelow, {195, 5, 0}},
    {"border without a border style", 1, {}, 0, 1, 0, 5, false, kBelow, kBelow},
    {"wood step 1 is the wood colour", 1, {}, 0, 0, 1, 3, false, kBelow, {0x10, 0x2A, 0x4B}},
    {"wood step 3 is 20 darker, not below 0", 3, {}, 0, 0, 1, 3, false, kBelow, {0, 0x16, 0x37}},
    {"shadow step 1 halves", 1, {}, 0, 0, 2, 5, false, kBelow, {50, 75, 100}},
    {"shadow step 5 of 5", 5, {}, 0, 0, 2, 5, false, kBelow, {93, 140, 187}},  // A = 128 - 4 x 28 = 16
    {"shadow step 2 of 3", 2, {}, 0, 0, 2, 3, false, kBelow, {71, 107, 143}},  // A = 128 - 56 = 72
    {"shadow of a single step", 1, {}, 0, 0, 2, 1, false, kBelow, {50, 75, 100}},
    {"wood of a single step", 1, {}, 0, 0, 1, 1, false, kBelow, {0x10, 0x2A, 0x4B}},
    {"step beyond the width looks like the last", 6, {}, 0, 0, 2, 5, false, kBelow, {93, 140, 187}},
};

TEST(RenderPixels, RuleCases) {
    for (const TPixelCase& c : kPixelCases) {
        TPieceRow row;
        row.Kind = {c.Kind};
        row.Colour = {c.Colour[0], c.Colour[1], c.Colour[2]};
        row.Shade = {c.Shade};
        std::array<uint8_t, 3> dst = c.Below;
        DrawPieceRow(dst.data(), row, 1, MakePieceStyle(c.Emboss, c.Wood, c.WoodWidth, kWood), c.Selected);
        EXPECT_EQ(dst, c.Want) << c.What;
    }
}

// ---- Whole pieces on a real cut -------------------------------------------------

// Piece i drawn alone in turn rot into a bitmap of its turned box (plus the
// border), on grey.
TOwnedDib DrawAlone(const TGameState& g, int32_t i, int rot, const TPieceStyle& style) {
    const TPiecePixels pixels(g, i, rot);
    const TPieceRect& r = pixels.Box();
    const int32_t ww = style.WoodStyle ? style.WoodWidth : 0;
    TOwnedDib out;
    DibCreate24(out.Dib, r.W + ww, r.H + ww);
    DibFillRect(out.Dib, 0, 0, out.Dib.Width, out.Dib.Height, 0x808080);
    TBox all;
    BoxSetXYWH(all, 0, 0, out.Dib.Width, out.Dib.Height);
    DrawPiecePixels(pixels, false, out.Dib, all, r.X, r.Y, r.W + ww, r.H + ww, 0, 0, style);
    return out;
}

TEST(RenderPixels, TurnedPieceIsTheUnturnedDrawingTurned) {
    for (uint8_t border : {0, 2}) {
        TRenderFixture f;
        ASSERT_TRUE(f.Cut(160, 120, 30, 0, border, true, 0, 0));
        const TPieceStyle plain = MakePieceStyle(0, 0, 0, 0);
        const int32_t n = PieceCount(f.Game) - (HasFramePiece(f.Game.JigP) ? 1 : 0);
        for (int32_t i = 0; i < n; ++i) {
            TOwnedDib turned = DrawAlone(f.Game, i, 0, plain);
            for (int rot = 1; rot < 4; ++rot) {
                TOwnedDib next;
                DibRotate90(next.Dib, turned.Dib);
                turned = std::move(next);
                const TOwnedDib drawn = DrawAlone(f.Game, i, rot, plain);
                ASSERT_TRUE(testing::SameDib(turned.Dib, drawn.Dib))
                    << "border " << int(border) << " piece " << i << " rot " << rot << " at "
                    << testing::FirstDifference(turned.Dib, drawn.Dib);
            }
        }
    }
}

// The field's drawing reads a piece straight into the field rather than
// through a row: for every piece in every turn, every look and selected or
// not, and blocks cut anywhere across the widened box (clipped by a window
// or a band of rows), it must leave exactly the bytes the rule leaves when
// fed the rows ReadRow gives. The field below is not flat, so shadows show
// what they darken.
TEST(RenderPixels, DrawingStraightFromThePieceFollowsTheRowRule) {
    for (uint8_t border : {0, 2}) {
        TRenderFixture f;
        ASSERT_TRUE(f.Cut(150, 110, 30, 3, border, true, 3, 2));
        const int32_t ww = f.Field.Opts.Relief.WoodWidth;
        ASSERT_GT(ww, 0);
        TRandom rnd(99);
        TPieceRow row;
        for (uint8_t emboss : {0, 3})
            for (uint8_t wood : {0, 1, 2}) {
                const TPieceStyle style = MakePieceStyle(emboss, wood, ww, 0x3A6A9A);
                for (int32_t i = 0; i < PieceCount(f.Game); ++i)
                    for (int rot = 0; rot < 4; ++rot) {
                        const TPiecePixels pixels(f.Game, i, rot);
                        const TPieceRect& r = pixels.Box();
                        const int32_t w = r.W + ww + 6, h = r.H + ww + 6;
                        TOwnedDib fused, rows;
                        DibCreate24(fused.Dib, w, h);
                        for (int32_t y = 0; y < h; ++y)
                            for (int32_t x = 0; x < w; ++x)
                                DibSetPixel(fused.Dib, x, y, static_cast<TColor>(0x102030 + 0x030507 * (x ^ y)));
                        DibCreate24(rows.Dib, w, h);
                        DibCopyRect(rows.Dib, 0, 0, w, h, fused.Dib, 0, 0);
                        // The whole box with a margin of three, or a random part.
                        auto pick = [&rnd](int32_t below) {
                            return static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(below)));
                        };
                        TBox clip;
                        BoxSetXYWH(clip, 0, 0, w, h);
                        if ((i + rot) % 2 == 1) {
                            const int32_t cx = pick(w), cy = pick(h);
                            BoxSetXYWH(clip, cx, cy, 1 + pick(w - cx), 1 + pick(h - cy));
                        }
                        const bool selected = (i + rot) % 3 == 0;
                        DrawPiecePixels(pixels, selected, fused.Dib, clip, r.X - 3, r.Y - 3, w, h, 0, 0, style);
                        for (int32_t y = clip.Top; y <= clip.Bottom; ++y) {
                            pixels.ReadRow(r.X - 3 + clip.Left, r.Y - 3 + y, clip.Width, row);
                            DrawPieceRow(DibPixelPtr(rows.Dib, clip.Left, y), row, clip.Width, style, selected);
                        }
                        ASSERT_TRUE(testing::SameDib(rows.Dib, fused.Dib))
                            << "border " << int(border) << " emboss " << int(emboss) << " wood " << int(wood)
                            << " piece " << i << " rot " << rot << " at "
                            << testing::FirstDifference(rows.Dib, fused.Dib);
                    }
            }
    }
}

// With no border nothing is drawn off the piece's own pixels; with one,
// the drawing reaches WoodWidth further right and down only.
TEST(RenderPixels, BorderReachesRightAndDownOnly) {
    for (uint8_t wood : {0, 1, 2}) {
        TRenderFixture f;
        ASSERT_TRUE(f.Cut(160, 120, 30, 0, 0, true, 1, wood));
        const TPieceStyle style = SceneStyle(f.Scene);
        const int32_t ww = wood ? f.Field.Opts.Relief.WoodWidth : 0;
        for (int32_t i = 0; i < PieceCount(f.Game); ++i) {
            TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            TOwnedDib field;
            const int32_t pad = 10;
            DibCreate24(field.Dib, p.RotW + 2 * pad, p.RotH + 2 * pad);
            DibFillRect(field.Dib, 0, 0, field.Dib.Width, field.Dib.Height, 0x808080);
            TFloatWin win;
            BoxSetXYWH(win.Client, 0, 0, field.Dib.Width, field.Dib.Height);
            win.Index = p.Win;
            p.X = pad;
            p.Y = pad;
            DrawPiece(f.Scene, field.Dib, win.Client, win, i, style);
            for (int32_t y = 0; y < field.Dib.Height; ++y)
                for (int32_t x = 0; x < field.Dib.Width; ++x) {
                    if (DibGetPixel(field.Dib, x, y) == 0x808080) continue;
                    const int32_t cx = x - pad, cy = y - pad;
                    const bool own = cx >= 0 && cy >= 0 && cx < p.RotW && cy < p.RotH &&
                                     TurnedMaskBlue(f.Game, p.Rot, p.RotX + cx, p.RotY + cy) == p.MaskId;
                    if (own) continue;
                    ASSERT_TRUE(ww > 0 && cx >= 0 && cy >= 0 && cx < p.RotW + ww && cy < p.RotH + ww)
                        << "wood " << int(wood) << " piece " << i << " drew at " << cx << "," << cy;
                }
        }
    }
}

// The frame piece is drawn as its four bars: the picture of the frame and
// its border, nothing inside the hole.
TEST(RenderPixels, FramePieceDrawsItsBars) {
    TRenderFixture f;
    ASSERT_TRUE(f.Cut(200, 150, 20, 0, 2, false, 0, 1));
    const int32_t last = PieceCount(f.Game) - 1;
    for (int32_t i = 0; i < last; ++i) f.Game.Pieces[static_cast<size_t>(i)].Win = MW_POCKET;  // out of the way
    f.Redraw(TDirtyMode::All);
    const TPiece& frame = f.Game.Pieces[static_cast<size_t>(last)];
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    const int32_t x0 = side.Client.Left + frame.X - side.ScrollX, y0 = side.Client.Top + frame.Y - side.ScrollY;
    const TDib& pic = f.Game.ImageSlots[IS_PIC];
    // On the top bar and the left bar: the picture.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{100, 10}, std::pair{8, 70}, std::pair{195, 140}})
        EXPECT_EQ(DibGetPixel(f.Back(), x0 + x, y0 + y), DibGetPixel(pic, x, y)) << x << "," << y;
    // In the middle of the hole: the window's background.
    EXPECT_EQ(DibGetPixel(f.Back(), x0 + 100, y0 + 75), 0x989898);
    // The wood border falls inside the hole, right of the left bar and
    // below the top bar.
    const int32_t ww = f.Field.Opts.Relief.WoodWidth;
    ASSERT_GT(ww, 0);
    EXPECT_EQ(DibGetPixel(f.Back(), x0 + 20, y0 + 75), f.Render.WoodColor);
    EXPECT_EQ(DibGetPixel(f.Back(), x0 + 100, y0 + 20), f.Render.WoodColor);
}

}  // namespace
}  // namespace px
