// Field drawing: how one piece becomes pixels (picture, emboss, selection,
// wood or shadow border) and where it lands in its window.
#include <algorithm>

#include "game/render.h"
#include "game/render_internal.h"

namespace px {

TPieceStyle MakePieceStyle(uint8_t embossStyle, uint8_t woodStyle, int32_t woodWidth, TColor woodColor) {
    TPieceStyle s;
    s.EmbossStyle = embossStyle;
    // Wood styles above 2 fall back to 0, and the width is kept within 0..kMaxBorderStep.
    s.WoodStyle = woodStyle <= 2 ? woodStyle : 0;
    s.WoodWidth = std::clamp(woodWidth, 0, kMaxBorderStep);
    // Red is the low byte of woodColor. WoodShade stores blue first, which is the byte order
    // DrawPixels writes.
    const int32_t r = woodColor & 0xFF, g = (woodColor >> 8) & 0xFF, b = (woodColor >> 16) & 0xFF;
    // Shadows fade from a half at the piece towards nothing; with a single
    // step there is nothing to fade (and no step to divide by).
    const int32_t fade = s.WoodWidth > 1 ? 112 / (s.WoodWidth - 1) : 0;
    for (int32_t k = 1; k <= kMaxBorderStep; ++k) {
        // Steps past WoodWidth come only from maps built for a wider border:
        // they look like the last one.
        const int32_t step = std::min(k, std::max(s.WoodWidth, 1));
        // Each step darkens every channel by 10 more, floored at 0; step 3 darkens by 20.
        const int32_t lower = 10 * (step - 1);
        s.WoodShade[static_cast<size_t>(k)] = {static_cast<uint8_t>(std::max(b - lower, 0)),
                                               static_cast<uint8_t>(std::max(g - lower, 0)),
                                               static_cast<uint8_t>(std::max(r - lower, 0))};
        const int32_t a = std::clamp(128 - (step - 1) * fade, 0, 256);
        s.ShadowKeep[static_cast<size_t>(k)] = static_cast<uint16_t>(256 - a);
    }
    return s;
}

namespace {

// The result is clamped to 0..255, so 250 plus 10 gives 255 and 5 minus 10 gives 0.
inline uint8_t Lit(uint8_t c, int32_t d) {
    const int32_t v = c + d;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

namespace {

void DrawPixels(uint8_t* dst, const uint8_t* kind, const uint8_t* colour, const uint8_t* shade, int32_t n,
                const TPieceStyle& style, bool selected) {
    const bool emboss = style.EmbossStyle != 0;
    const uint8_t flip = selected ? 0xFF : 0x00;  // 255 - v is v ^ 255 for a byte
    const uint8_t wood = style.WoodStyle;
    for (int32_t i = 0; i < n; ++i, dst += 3) {
        const uint8_t k = kind[i];
        // A clear pixel leaves whatever the target already holds.
        if (k == kRowClear) continue;
        if (k == kRowPiece) {
            const uint8_t* c = colour + 3 * i;
            // Emboss shifts each channel by the shade's distance from kMaskFlatShade. A flat shade
            // gives 0 and a plain copy.
            const int32_t d = emboss ? int32_t{shade[i]} - kMaskFlatShade : 0;
            if (d == 0) {
                dst[0] = c[0] ^ flip;
                dst[1] = c[1] ^ flip;
                dst[2] = c[2] ^ flip;
            } else {
                dst[0] = Lit(c[0], d) ^ flip;
                dst[1] = Lit(c[1], d) ^ flip;
                dst[2] = Lit(c[2], d) ^ flip;
            }
            continue;
        }
        // Any other kind is a border step. Steps above kMaxBorderStep, or wood style 0, leave the
        // pixel unchanged.
        if (k > kMaxBorderStep || wood == 0) continue;
        if (wood == 1) {
            const auto& w = style.WoodShade[k];
            dst[0] = w[0];
            dst[1] = w[1];
            dst[2] = w[2];
        } else {
            const uint32_t keep = style.ShadowKeep[k];
            // The shadow scales the pixel already drawn by keep/256. For example, keep 128 turns
            // 200 into 100.
            dst[0] = static_cast<uint8_t>((keep * dst[0]) >> 8);
            dst[1] = static_cast<uint8_t>((keep * dst[1]) >> 8);
            dst[2] = static_cast<uint8_t>((keep * dst[2]) >> 8);
        }
    }
}

}  // namespace

void DrawPieceRow(uint8_t* dst, const TPieceRow& row, int32_t n, const TPieceStyle& style, bool selected) {
    DrawPixels(dst, row.Kind.data(), row.Colour.data(), row.Shade.data(), n, style, selected);
}

void DrawPiecePixels(const TPiecePixels& piece, bool selected, const TDib& dst, const TBox& clip, int32_t srcX,
                     int32_t srcY, int32_t w, int32_t h, int32_t x, int32_t y, const TPieceStyle& style,
                     TPieceRow& row) {
    // Only 24-bit targets are drawn. The area at x, y is cut to the bitmap and to clip.
    if (dst.Bits == nullptr || dst.BytesPerPixel != 3 || w <= 0 || h <= 0) return;
    TBox area, inDst, box;
    BoxSetXYWH(area, x, y, w, h);
    BoxSetXYWH(inDst, 0, 0, dst.Width, dst.Height);
    if (!render::Meet(area, inDst, box) || !render::Meet(box, clip, box)) return;
    // The source start moves by as much as the area's left and top were cut. For example, x = -5
    // cut to 0 reads from srcX + 5.
    const int32_t sx = srcX + (box.Left - x);
    const int32_t sy = srcY + (box.Top - y);
    for (int32_t j = 0; j < box.Height; ++j) {
        // Each row is read into the caller's buffer and drawn before the next row is read.
        piece.ReadRow(sx, sy + j, box.Width, row);
        DrawPieceRow(DibPixelPtr(dst, box.Left, box.Top + j), row, box.Width, style, selected);
    }
}

namespace {

// The frame piece's four bars, in picture coordinates: a border reaches
// WoodWidth further right and down, so the top and bottom bars grow and the
// side bars start lower (their top is the top bar's border).
std::array<TBox, 4> FrameBars(const TJigParams& jig, int32_t ww) {
    // The bar thickness is 20, or 1.5 tiles under border style 3; for example, TileS 40 gives 60.
    const int32_t g = jig.BorderStyle == 3 ? jig.TileS + jig.TileS / 2 : 20;
    const int32_t W = jig.ImageW, H = jig.ImageH;
    std::array<TBox, 4> bars;
    BoxSetXYWH(bars[0], 0, 0, W + ww, g + ww);
    BoxSetXYWH(bars[1], 0, H - g, W + ww, g + ww);
    // The side bars run from g + ww down to H - g, where the bottom bar begins, so no pixel is
    // drawn twice.
    BoxSetXYWH(bars[2], 0, g + ww, g + ww, H - 2 * g - ww);
    BoxSetXYWH(bars[3], W - g, g + ww, g + ww, H - 2 * g - ww);
    return bars;
}

}  // namespace

namespace {

// The reader's row, one per thread composing.
thread_local TPieceRow tRow;

}  // namespace

void DrawPiece(TFieldScene& s, const TDib& dst, const TBox& clip, const TFloatWin& win, int32_t i,
               const TPieceStyle& style) {
    const TGameState& game = s.Game;
    const int32_t n = PieceCount(game);
    if (i < 0 || i >= n) return;
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    if (p.Rot > 3) return;
    // The border adds width only when a wood style is on.
    const int32_t ww = style.WoodStyle != 0 ? style.WoodWidth : 0;
    int32_t x = 0, y = 0;
    if (!render::PiecePlace(win, p, x, y)) return;
    TBox where, view;
    // The spot on the field includes the border to the right and below, as the cut to the window
    // and clip needs.
    BoxSetXYWH(where, x, y, p.RotW + ww, p.RotH + ww);
    if (!render::Meet(where, win.Client, view) || !render::Meet(view, clip, view)) return;
    const TPiecePixels pixels(game, i, p.Rot);
    const TPieceRect& r = pixels.Box();
    const bool selected = p.Selected != 0;
    // The frame piece is the last one. Only its four bars are drawn, so the area inside the frame
    // is neither read nor drawn.
    if (HasFramePiece(game.JigP) && i == n - 1) {
        for (const TBox& bar : FrameBars(game.JigP, ww)) {
            if (bar.Width <= 0 || bar.Height <= 0) continue;
            // Bars are in picture coordinates, so r.X and r.Y are subtracted to place each bar
            // relative to the piece's spot.
            DrawPiecePixels(pixels, selected, dst, view, bar.Left, bar.Top, bar.Width, bar.Height,
                            x + bar.Left - r.X, y + bar.Top - r.Y, style, tRow);
        }
        return;
    }
    DrawPiecePixels(pixels, selected, dst, view, r.X, r.Y, r.W + ww, r.H + ww, x, y, style, tRow);
}

// The carried piece's arrays hold c.W entries per row; the colour array holds three bytes per
// pixel, so the colour offset is 3 * at.
void DrawCarriedPiece(const TCarriedPiece& c, bool selected, const TDib& dst, const TBox& clip, int32_t x,
                      int32_t y, const TPieceStyle& style) {
    if (dst.Bits == nullptr || dst.BytesPerPixel != 3) return;
    TBox area, inDst, box;
    BoxSetXYWH(area, x, y, c.W, c.H);
    BoxSetXYWH(inDst, 0, 0, dst.Width, dst.Height);
    if (!render::Meet(area, inDst, box) || !render::Meet(box, clip, box)) return;
    const size_t sx = static_cast<size_t>(box.Left - x);
    for (int32_t j = 0; j < box.Height; ++j) {
        const size_t at = static_cast<size_t>(box.Top - y + j) * static_cast<size_t>(c.W) + sx;
        DrawPixels(DibPixelPtr(dst, box.Left, box.Top + j), c.Kind.data() + at, c.Colour.data() + 3 * at,
                   c.Shade.data() + at, box.Width, style, selected);
    }
}

}  // namespace px
