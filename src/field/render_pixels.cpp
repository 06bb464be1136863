// Field drawing: how one piece becomes pixels (picture, emboss, selection,
// wood or shadow border) and where it lands in its window.
#include <algorithm>
#include <cstring>

#include "field/render.h"
#include "field/render_internal.h"
#include "field/render_rule.h"
#include "field/render_simd.h"
#include "imaging/simd.h"

namespace px {

TPieceStyle MakePieceStyle(uint8_t embossStyle, uint8_t woodStyle, int32_t woodWidth, TColor woodColor) {
    TPieceStyle s;
    s.EmbossStyle = embossStyle;
    s.WoodStyle = woodStyle <= static_cast<uint8_t>(TWoodStyle::Shadows) ? woodStyle : 0;
    s.WoodWidth = std::clamp(woodWidth, 0, kMaxBorderStep);
    const int32_t r = woodColor & 0xFF, g = (woodColor >> 8) & 0xFF, b = (woodColor >> 16) & 0xFF;
    // Shadows fade from a half at the piece towards nothing; with a single
    // step there is nothing to fade (and no step to divide by).
    const int32_t fade = s.WoodWidth > 1 ? 112 / (s.WoodWidth - 1) : 0;
    for (int32_t k = 1; k <= kMaxBorderStep; ++k) {
        // Steps past WoodWidth come only from maps built for a wider border:
        // they look like the last one.
        const int32_t step = std::min(k, std::max(s.WoodWidth, 1));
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

using render::PutBorderPixel;
using render::PutPiecePixel;

void DrawPixels(uint8_t* dst, const uint8_t* kind, const uint8_t* colour, const uint8_t* shade, int32_t n,
                const TPieceStyle& style, bool selected) {
    const bool emboss = ToEmbossStyle(style.EmbossStyle) != TEmbossStyle::None;
    const uint8_t flip = selected ? 0xFF : 0x00;
    const uint8_t wood = style.WoodStyle;
    for (int32_t i = 0; i < n; ++i, dst += 3) {
        const uint8_t k = kind[i];
        if (k == kRowClear) continue;
        if (k == kRowPiece) {
            PutPiecePixel(dst, colour + 3 * i, emboss ? int32_t{shade[i]} - kMaskFlatShade : 0, flip);
            continue;
        }
        if (k > kMaxBorderStep || ToWoodStyle(wood) == TWoodStyle::None) continue;
        PutBorderPixel(dst, k, wood, style);
    }
}

}  // namespace

void DrawPieceRow(uint8_t* dst, const TPieceRow& row, int32_t n, const TPieceStyle& style, bool selected) {
    DrawPixels(dst, row.Kind.data(), row.Colour.data(), row.Shade.data(), n, style, selected);
}

namespace {

// The rule of DrawPixels for the spans handed over by
// TPiecePixels::VisitRuns, drawn where they land: block row j starts Top +
// j RowStep. Made for each emboss and border style, so no choice is made
// again at every pixel.
template <bool Emboss, uint8_t Wood>
struct TDrawSink {
    uint8_t* Top;
    ptrdiff_t RowStep;
    uint8_t Flip;
    const TPieceStyle* Style;

    struct TWriter {
        uint8_t* Dst;  // the row's first pixel
        uint8_t Flip;
        const TPieceStyle* Style;

        void Border(int32_t a, int32_t e, const uint8_t* bytes) const {
            if constexpr (Wood == 0) return;
            uint8_t* d = Dst + 3 * static_cast<ptrdiff_t>(a);
            for (int32_t i = 0; i < e - a; ++i) {
                const uint8_t k = bytes[i] & kBandFieldMask;
                if (k != 0) PutBorderPixel(d + 3 * static_cast<ptrdiff_t>(i), k, Wood, *Style);
            }
        }
        void Own(int32_t a, int32_t e, const TPiecePixels::TOwnRow& w) const {
            uint8_t* d = Dst + 3 * static_cast<ptrdiff_t>(a);
            const uint8_t* mp = w.Mask;
            const uint8_t* cp = w.Colour;
            const uint8_t* sp = w.Shade;
            const uint8_t id = w.Id;
            for (int32_t i = 0; i < e - a; ++i, mp += w.MaskCol, cp += w.ColourCol, sp += w.ShadeCol)
                if (*mp == id)
                    PutPiecePixel(d + 3 * static_cast<ptrdiff_t>(i), cp, Emboss ? int32_t{*sp} - kMaskFlatShade : 0,
                                  Flip);
        }
    };
    TWriter Row(int32_t j) const { return {Top + j * RowStep, Flip, Style}; }
};

template <bool Emboss, uint8_t Wood>
void DrawStyled(const TPiecePixels& piece, int32_t sx, int32_t sy, int32_t w, int32_t h, uint8_t* top,
                ptrdiff_t rowStep, uint8_t flip, const TPieceStyle& style) {
    TDrawSink<Emboss, Wood> sink{top, rowStep, flip, &style};
    piece.VisitRuns(sx, sy, w, h, sink);
}

// A block of a piece's turned picture, w x h from (srcX, srcY), cut to what
// shows of it at (x, y) of dst within clip: Src* and Box say what is left.
struct TBlock {
    int32_t SrcX = 0, SrcY = 0;
    TBox Box;  // in dst
};

bool CutBlock(const TDib& dst, const TBox& clip, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t x,
              int32_t y, TBlock& out) {
    if (dst.Bits == nullptr || dst.BytesPerPixel != 3 || w <= 0 || h <= 0) return false;
    TBox area, inDst;
    BoxSetXYWH(area, x, y, w, h);
    BoxSetXYWH(inDst, 0, 0, dst.Width, dst.Height);
    if (!render::Meet(area, inDst, out.Box) || !render::Meet(out.Box, clip, out.Box)) return false;
    out.SrcX = srcX + (out.Box.Left - x);
    out.SrcY = srcY + (out.Box.Top - y);
    return true;
}

void DrawBlock(const TPiecePixels& piece, bool selected, const TDib& dst, const TBlock& b, const TPieceStyle& style,
               const TCachedPiece* cached) {
    uint8_t* top = DibPixelPtr(dst, b.Box.Left, b.Box.Top);
    // Rows are stored bottom-up: the next row down is a stride lower.
    const ptrdiff_t rowStep = -static_cast<ptrdiff_t>(dst.Stride);
    if (simd::UseAvx2()) {
        TPiecePixels::TRunPlan plan;
        if (!piece.PlanRuns(b.SrcX, b.SrcY, b.Box.Width, b.Box.Height, plan, cached == nullptr)) return;
        const render::TRunTarget target{top, rowStep, b.Box.Width, b.Box.Height, dst.Width - b.Box.Left};
        if (cached == nullptr) {
            render::DrawRunsAvx2(plan, target, style, selected);
            return;
        }
        const render::TCachedRows rows{cached, int64_t{cached->Box.X} - b.SrcX,
                                       int64_t{cached->Box.Y} + cached->Row0 - b.SrcY};
        render::DrawRunsAvx2(plan, target, style, selected, &rows);
        return;
    }
    const uint8_t flip = selected ? 0xFF : 0x00;  // 255 - v is v ^ 255 for a byte
    const bool emboss = ToEmbossStyle(style.EmbossStyle) != TEmbossStyle::None;
    using TDraw = void (*)(const TPiecePixels&, int32_t, int32_t, int32_t, int32_t, uint8_t*, ptrdiff_t, uint8_t,
                           const TPieceStyle&);
    static constexpr TDraw kDraw[2][3] = {
        {DrawStyled<false, 0>, DrawStyled<false, 1>, DrawStyled<false, 2>},
        {DrawStyled<true, 0>, DrawStyled<true, 1>, DrawStyled<true, 2>},
    };
    kDraw[emboss ? 1 : 0][style.WoodStyle <= 2 ? style.WoodStyle : 0](piece, b.SrcX, b.SrcY, b.Box.Width,
                                                                      b.Box.Height, top, rowStep, flip, style);
}

}  // namespace

void DrawPiecePixels(const TPiecePixels& piece, bool selected, const TDib& dst, const TBox& clip, int32_t srcX,
                     int32_t srcY, int32_t w, int32_t h, int32_t x, int32_t y, const TPieceStyle& style,
                     const TCachedPiece* cached) {
    TBlock b;
    if (CutBlock(dst, clip, srcX, srcY, w, h, x, y, b)) DrawBlock(piece, selected, dst, b, style, cached);
}

namespace {

// The frame piece's four bars, in picture coordinates: a border reaches
// WoodWidth further right and down, so the top and bottom bars grow and the
// side bars start lower (their top is the top bar's border).
std::array<TBox, 4> FrameBars(const TJigParams& jig, int32_t ww) {
    const int32_t g = ToBorderStyle(jig.BorderStyle) == TBorderStyle::EdgeKnobsFrame ? jig.TileS + jig.TileS / 2 : 20;
    const int32_t W = jig.ImageW, H = jig.ImageH;
    std::array<TBox, 4> bars;
    BoxSetXYWH(bars[0], 0, 0, W + ww, g + ww);
    BoxSetXYWH(bars[1], 0, H - g, W + ww, g + ww);
    BoxSetXYWH(bars[2], 0, g + ww, g + ww, H - 2 * g - ww);
    BoxSetXYWH(bars[3], W - g, g + ww, g + ww, H - 2 * g - ww);
    return bars;
}

}  // namespace

namespace {

// Where piece i shows in window win within clip, and how to read it.
struct TPlaced {
    TBox View;  // what shows of its box widened by the border
    int32_t X = 0, Y = 0;  // where the box's top-left lands
    bool Frame = false;     // the frame piece, drawn as its bars
};

bool PlacePiece(const TGameState& game, const TBox& clip, const TFloatWin& win, int32_t i, int32_t ww,
                TPlaced& out) {
    const int32_t n = PieceCount(game);
    if (i < 0 || i >= n) return false;
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    if (p.Rot > 3) return false;
    if (!render::PiecePlace(win, p, out.X, out.Y)) return false;
    TBox where;
    BoxSetXYWH(where, out.X, out.Y, p.RotW + ww, p.RotH + ww);
    if (!render::Meet(where, win.Client, out.View) || !render::Meet(out.View, clip, out.View)) return false;
    out.Frame = HasFramePiece(game.JigP) && i == n - 1;
    return true;
}

}  // namespace

bool PieceShows(const TGameState& game, const TBox& clip, const TFloatWin& win, int32_t i, int32_t ww) {
    TPlaced at;
    return PlacePiece(game, clip, win, i, ww, at);
}

void DrawPiece(TFieldScene& s, const TDib& dst, const TBox& clip, const TFloatWin& win, int32_t i,
               const TPieceStyle& style) {
    const TGameState& game = s.Game;
    const int32_t ww = style.BorderReach();
    TPlaced at;
    if (!PlacePiece(game, clip, win, i, ww, at)) return;
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    const TPiecePixels pixels(game, i, p.Rot);
    const TPieceRect& r = pixels.Box();
    const bool selected = p.Selected != 0;
    const TCachedPiece* cached = simd::UseAvx2() ? s.Render.Pieces.Find(game, i, r) : nullptr;
    if (at.Frame) {
        for (const TBox& bar : FrameBars(game.JigP, ww)) {
            if (bar.Width <= 0 || bar.Height <= 0) continue;
            DrawPiecePixels(pixels, selected, dst, at.View, bar.Left, bar.Top, bar.Width, bar.Height,
                            at.X + bar.Left - r.X, at.Y + bar.Top - r.Y, style, cached);
        }
        return;
    }
    DrawPiecePixels(pixels, selected, dst, at.View, r.X, r.Y, r.W + ww, r.H + ww, at.X, at.Y, style, cached);
}

bool PrefetchPiece(TFieldScene& s, const TDib& dst, const TBox& clip, const TFloatWin& win, int32_t i,
                   const TPieceStyle& style) {
    const TGameState& game = s.Game;
    const int32_t ww = style.BorderReach();
    TPlaced at;
    if (!PlacePiece(game, clip, win, i, ww, at)) return false;
    if (at.Frame) return true;
    const TPiecePixels pixels(game, i, game.Pieces[static_cast<size_t>(i)].Rot);
    const TPieceRect& r = pixels.Box();
    TBlock b;
    if (!CutBlock(dst, at.View, r.X, r.Y, r.W + ww, r.H + ww, at.X, at.Y, b)) return false;
    // A few rows of a piece (a small redraw) are read soon enough when
    // drawn; asking for them ahead costs more than it saves.
    constexpr int64_t kPrefetchPixels = 1024;
    if (int64_t{b.Box.Width} * b.Box.Height < kPrefetchPixels) return true;
    const TCachedPiece* cached = simd::UseAvx2() ? s.Render.Pieces.Find(game, i, r) : nullptr;
    pixels.Prefetch(b.SrcX, b.SrcY, b.Box.Width, b.Box.Height, cached == nullptr);
    if (cached != nullptr) {
        // Its own pixels and their runs lie in one block.
        const uint8_t* px = reinterpret_cast<const uint8_t*>(cached->Data);
        const size_t bytes = cached->Words() * sizeof(uint32_t);
        for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch(px + k);
    }
    // The field's pixels it lands on, to be written.
    const size_t bytes = 3 * static_cast<size_t>(b.Box.Width);
    for (int32_t j = 0; j < b.Box.Height; ++j) {
        const uint8_t* row = DibPixelPtr(dst, b.Box.Left, b.Box.Top + j);
        for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch(row + k, 1);
        __builtin_prefetch(row + bytes - 1, 1);
    }
    return true;
}

void BeginCarriedPiece(TCarriedPiece& c, int32_t w, int32_t h, const TPieceStyle& style, bool selected) {
    c.W = w;
    c.H = h;
    c.Style = style;
    c.Selected = selected;
    c.RowRuns.assign(1, 0);
    c.RowRuns.reserve(static_cast<size_t>(h) + 1);
    c.Runs.clear();
    c.Solid.clear();
    c.Keep.clear();
    // Most of a box is piece: room for all of it spares regrowing.
    c.Solid.reserve(3 * static_cast<size_t>(w) * static_cast<size_t>(h));
}

void AddCarriedRow(TCarriedPiece& c, const TPieceRow& row) {
    const TPieceStyle& style = c.Style;
    const bool emboss = ToEmbossStyle(style.EmbossStyle) != TEmbossStyle::None;
    const uint8_t flip = c.Selected ? 0xFF : 0x00;
    const uint8_t wood = style.WoodStyle;
    const int32_t n = std::min(c.W, static_cast<int32_t>(row.Kind.size()));
    // Kind of run pixel i starts or continues: 0 none, 1 solid, 2 shadow.
    int open = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t k = row.Kind[static_cast<size_t>(i)];
        int kind = 0;
        if (k == kRowPiece)
            kind = 1;
        else if (k != kRowClear && k <= kMaxBorderStep && ToWoodStyle(wood) != TWoodStyle::None)
            kind = ToWoodStyle(wood) == TWoodStyle::Wood ? 1 : 2;
        if (kind != open || kind == 0) {
            open = kind;
            if (kind == 0) continue;
            TCarriedRun r;
            r.X = i;
            r.Shadow = kind == 2;
            r.At = static_cast<uint32_t>(r.Shadow ? c.Keep.size() : c.Solid.size());
            c.Runs.push_back(r);
        }
        ++c.Runs.back().Len;
        if (kind == 2) {
            const uint16_t keep = style.ShadowKeep[k];
            c.Keep.insert(c.Keep.end(), {keep, keep, keep});
            continue;
        }
        uint8_t px[3];
        if (k == kRowPiece)
            PutPiecePixel(px, row.Colour.data() + 3 * i,
                          emboss ? int32_t{row.Shade[static_cast<size_t>(i)]} - kMaskFlatShade : 0, flip);
        else
            PutBorderPixel(px, k, wood, style);
        c.Solid.insert(c.Solid.end(), px, px + 3);
    }
    c.RowRuns.push_back(static_cast<uint32_t>(c.Runs.size()));
}

namespace {

// n bytes below a shadow, each kept keep[i] / 256 (keep is at most 256,
// so the product fits 16 bits and the loop vectorises).
void Darken(uint8_t* dst, const uint16_t* keep, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(static_cast<uint16_t>(keep[i] * dst[i]) >> 8);
}

}  // namespace

void DrawCarriedPiece(const TCarriedPiece& c, const TDib& dst, const TBox& clip, int32_t x, int32_t y) {
    if (dst.Bits == nullptr || dst.BytesPerPixel != 3) return;
    if (c.RowRuns.size() != static_cast<size_t>(c.H) + 1) return;
    TBox area, inDst, box;
    BoxSetXYWH(area, x, y, c.W, c.H);
    BoxSetXYWH(inDst, 0, 0, dst.Width, dst.Height);
    if (!render::Meet(area, inDst, box) || !render::Meet(box, clip, box)) return;
    const int32_t lo = box.Left - x, hi = lo + box.Width;  // the columns that show
    for (int32_t j = 0; j < box.Height; ++j) {
        const size_t r = static_cast<size_t>(box.Top - y + j);
        uint8_t* line = DibPixelPtr(dst, box.Left, box.Top + j);
        for (uint32_t e = c.RowRuns[r]; e < c.RowRuns[r + 1]; ++e) {
            const TCarriedRun& run = c.Runs[e];
            const int32_t a = std::max(run.X, lo), b = std::min(run.X + run.Len, hi);
            if (a >= b) continue;
            uint8_t* d = line + 3 * static_cast<ptrdiff_t>(a - lo);
            const size_t skip = 3 * static_cast<size_t>(a - run.X);
            if (run.Shadow)
                Darken(d, c.Keep.data() + run.At + skip, 3 * (b - a));
            else
                std::memcpy(d, c.Solid.data() + run.At + skip, 3 * static_cast<size_t>(b - a));
        }
    }
}

}  // namespace px
