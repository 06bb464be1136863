#include "engine/piecepixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/relief.h"
#include "imaging/dib.h"

namespace px {

namespace {

// Walks a bitmap through the turn: the pointer to the unturned pixel of a
// turned point, and the byte steps to the next turned column's and row's.
struct TWalk {
    const uint8_t* At = nullptr;
    ptrdiff_t Col = 0, Row = 0;
};

// From turned point (x, y) of a picture w0 x h0 kept as dib (bytesPerPixel,
// stride as dib), or as a plane of w0 bytes a row (dib null).
TWalk WalkFrom(int rot, int32_t w0, int32_t h0, int32_t x, int32_t y, const TDib* dib, const uint8_t* plane) {
    int32_t px, py, cx, cy, rx, ry;
    UnturnPoint(rot, w0, h0, x, y, px, py);
    UnturnPoint(rot, w0, h0, x + 1, y, cx, cy);
    UnturnPoint(rot, w0, h0, x, y + 1, rx, ry);
    TWalk w;
    if (dib != nullptr) {
        // Rows are stored bottom-up: a row further down is a stride lower.
        const ptrdiff_t bpp = dib->BytesPerPixel, stride = dib->Stride;
        w.At = DibScanLine(*dib, 0) + static_cast<ptrdiff_t>(px) * bpp - static_cast<ptrdiff_t>(py) * stride;
        w.Col = static_cast<ptrdiff_t>(cx - px) * bpp - static_cast<ptrdiff_t>(cy - py) * stride;
        w.Row = static_cast<ptrdiff_t>(rx - px) * bpp - static_cast<ptrdiff_t>(ry - py) * stride;
    } else {
        w.At = plane + static_cast<ptrdiff_t>(py) * w0 + px;
        w.Col = static_cast<ptrdiff_t>(cx - px) + static_cast<ptrdiff_t>(cy - py) * w0;
        w.Row = static_cast<ptrdiff_t>(rx - px) + static_cast<ptrdiff_t>(ry - py) * w0;
    }
    return w;
}

// Fills a TPieceRow with what a block of one row holds.
struct TRowSink {
    struct TWriter {
        uint8_t* Kind;
        uint8_t* Colour;
        uint8_t* Shade;
        void Piece(int32_t i, const uint8_t* bgr, uint8_t shade) const {
            Kind[i] = kRowPiece;
            Colour[3 * i] = bgr[0];
            Colour[3 * i + 1] = bgr[1];
            Colour[3 * i + 2] = bgr[2];
            Shade[i] = shade;
        }
        void Border(int32_t i, uint8_t step) const { Kind[i] = step; }
    };
    TPieceRow& Out;
    TWriter Row(int32_t) const { return {Out.Kind.data(), Out.Colour.data(), Out.Shade.data()}; }
};

}  // namespace

TPiecePixels::TPiecePixels(const TGameState& game, int32_t piece, int rot)
    : game_(&game), piece_(&game.Pieces[static_cast<size_t>(piece)]), rot_(rot & 3),
      box_(GetPieceRectForRotation(game.JigP, *piece_, rot_)) {
    const TReliefMaps& maps = game.ReliefMaps;
    if (maps.HasBorder(rot_) && static_cast<size_t>(piece) < maps.Bands[static_cast<size_t>(rot_)].size())
        band_ = &maps.Bands[static_cast<size_t>(rot_)][static_cast<size_t>(piece)];
}

int TPiecePixels::OwnWalk(int32_t x, int32_t y, int32_t n, int32_t h, TOwnWalk& w) const {
    const TGameState& game = *game_;
    const TDib& mask = game.ImageSlots[IS_MASK];
    const TDib& picture = game.ImageSlots[IS_PIC];
    if (mask.Bits == nullptr || mask.BytesPerPixel < 3) return kNothing;
    if (rot_ != 0 && !game.JigP.Rotate) return kNothing;  // no turn is in play but the first

    // The piece's own pixels: those of its mask id inside its box widened
    // by the border and inside the turned picture.
    const int32_t mw = mask.Width - kMaskStrip, mh = mask.Height - kMaskStrip;
    const int32_t ww = game.ReliefMaps.WoodWidth;
    const int32_t tw = rot_ % 2 == 0 ? mw : mh, th = rot_ % 2 == 0 ? mh : mw;
    const int64_t x0 = std::max<int64_t>({int64_t{x}, int64_t{box_.X}, 0});
    const int64_t x1 = std::min<int64_t>({int64_t{x} + n, int64_t{box_.X} + box_.W + ww, int64_t{tw}});
    const int64_t y0 = std::max<int64_t>({int64_t{y}, int64_t{box_.Y}, 0});
    const int64_t y1 = std::min<int64_t>({int64_t{y} + h, int64_t{box_.Y} + box_.H + ww, int64_t{th}});
    if (x0 >= x1 || y0 >= y1) return kBorderOnly;
    const int32_t fx = static_cast<int32_t>(x0), fy = static_cast<int32_t>(y0);
    w.I0 = static_cast<int32_t>(x0 - x);
    w.I1 = static_cast<int32_t>(x1 - x);
    w.J0 = static_cast<int32_t>(y0 - y);
    w.J1 = static_cast<int32_t>(y1 - y);
    w.Id = piece_->MaskId;
    const TWalk m = WalkFrom(rot_, mw, mh, fx, fy, &mask, nullptr);
    w.Mask = m.At;
    w.MaskCol = m.Col;
    w.MaskRow = m.Row;
    auto end = [](const TDib& d) { return d.Bits + static_cast<ptrdiff_t>(d.Height) * d.Stride; };
    w.MaskBegin = mask.Bits;
    w.MaskEnd = end(mask);
    // Colour and shade walk beside the mask; where there is nothing to read
    // they stand still on a fixed value.
    static constexpr uint8_t kNoColour[3] = {0, 0, 0};
    static constexpr uint8_t kFlat = kMaskFlatShade;
    w.Colour = kNoColour;
    w.ColourBegin = kNoColour;
    w.ColourEnd = kNoColour + 3;
    if (picture.Bits != nullptr && picture.BytesPerPixel >= 3 && picture.Width == mw && picture.Height == mh) {
        const TWalk c = WalkFrom(rot_, mw, mh, fx, fy, &picture, nullptr);
        w.Colour = c.At;
        w.ColourCol = c.Col;
        w.ColourRow = c.Row;
        w.ColourBegin = picture.Bits;
        w.ColourEnd = end(picture);
    }
    w.Shade = &kFlat;
    w.ShadeBegin = &kFlat;
    w.ShadeEnd = &kFlat + 1;
    if (rot_ == 0) {
        // Turn 0 keeps its shade in the mask's red byte.
        w.Shade = m.At + 2;
        w.ShadeCol = m.Col;
        w.ShadeRow = m.Row;
        w.ShadeBegin = w.MaskBegin;
        w.ShadeEnd = w.MaskEnd;
    } else if (const uint8_t* plane = game.ReliefMaps.ShadePlane(rot_)) {
        const TWalk sh = WalkFrom(rot_, game.ReliefMaps.ShadeW, game.ReliefMaps.ShadeH, fx, fy, nullptr, plane);
        w.Shade = sh.At;
        w.ShadeCol = sh.Col;
        w.ShadeRow = sh.Row;
        w.ShadeBegin = plane;
        w.ShadeEnd = plane + static_cast<ptrdiff_t>(game.ReliefMaps.ShadeW) * game.ReliefMaps.ShadeH;
    }
    return kOwnAndBorder;
}

namespace {

// The lines of a block walked from at by col (n times) and row (h times):
// whichever step is the smaller runs along the bitmap's rows, the other
// jumps from row to row.
void PrefetchWalk(const uint8_t* at, ptrdiff_t col, ptrdiff_t row, int32_t n, int32_t h) {
    if (std::abs(row) < std::abs(col)) {
        std::swap(row, col);
        std::swap(n, h);
    }
    if (col == 0 && row == 0) return;
    constexpr ptrdiff_t kLine = 64;
    const ptrdiff_t span = col * (n - 1);
    for (int32_t j = 0; j < h; ++j, at += row) {
        const uint8_t* lo = span < 0 ? at + span : at;
        const uint8_t* hi = (span < 0 ? at : at + span) + std::abs(col);
        for (const uint8_t* p = lo; p < hi; p += kLine) __builtin_prefetch(p);
        __builtin_prefetch(hi - 1);
    }
}

}  // namespace

void TPiecePixels::Prefetch(int32_t x, int32_t y, int32_t n, int32_t h, bool own) const {
    if (n <= 0 || h <= 0) return;
    TOwnWalk w;
    if (own && OwnWalk(x, y, n, h, w) == kOwnAndBorder) {
        const int32_t wn = w.I1 - w.I0, wh = w.J1 - w.J0;
        PrefetchWalk(w.Mask, w.MaskCol, w.MaskRow, wn, wh);
        PrefetchWalk(w.Colour, w.ColourCol, w.ColourRow, wn, wh);
        if (rot_ != 0) PrefetchWalk(w.Shade, w.ShadeCol, w.ShadeRow, wn, wh);
    }
    if (band_ != nullptr && !band_->Bytes.empty()) {
        // The runs' lists lie apart from their bytes.
        auto ahead = [](const void* p, size_t size) {
            const uint8_t* bytes = static_cast<const uint8_t*>(p);
            for (size_t k = 0; k < size; k += 64) __builtin_prefetch(bytes + k);
        };
        ahead(band_->Bytes.data(), band_->Bytes.size());
        ahead(band_->RowRun.data(), band_->RowRun.size() * sizeof(uint32_t));
        ahead(band_->Runs.data(), band_->Runs.size() * sizeof(TReliefBand::TRun));
    }
}

bool TPiecePixels::PlanRuns(int32_t x, int32_t y, int32_t n, int32_t h, TRunPlan& plan, bool own) const {
    if (n <= 0 || h <= 0) return false;
    TBlockRows rows;
    if (own) {
        if (!BlockRows(x, y, n, h, plan.Own, rows)) return false;
    } else {
        BandRows(y, h, rows);
        rows.J0 = rows.BandJ0;
        rows.J1 = rows.BandJ1;
    }
    plan.J0 = rows.J0;
    plan.J1 = rows.J1;
    plan.BandJ0 = rows.BandJ0;
    plan.BandJ1 = rows.BandJ1;
    const TReliefBand* b = band_;
    if (b != nullptr && rows.BandJ0 < rows.BandJ1) {
        plan.RowRun = b->RowRun.data() + (int64_t{y} + rows.BandJ0 - b->OwnY);
        plan.Runs = b->Runs.data();
        plan.Bytes = b->Bytes.data();
        plan.ByteCount = b->Bytes.size();
        plan.RunX = int64_t{b->OwnX} - x;
    }
    // Where the band knows each row's first and last own pixel and its
    // rows and columns cover the walk, only those columns are looked at.
    const TOwnWalk& w = plan.Own;
    if (b != nullptr && !b->OwnSpans.empty() && w.I0 < w.I1 && w.J0 < w.J1) {
        const int64_t spanX = int64_t{b->OwnX} - x, spanY = int64_t{b->OwnY} - y;
        if (w.I0 >= spanX && w.I1 <= spanX + b->BandW && w.J0 >= spanY && w.J1 <= spanY + b->BandH) {
            plan.Spans = b->OwnSpans.data();
            plan.SpanX = spanX;
            plan.SpanY = spanY;
        }
    }
    return true;
}

void TPiecePixels::ReadRow(int32_t x, int32_t y, int32_t n, TPieceRow& row) const {
    const size_t count = static_cast<size_t>(n > 0 ? n : 0);
    row.Kind.assign(count, kRowClear);
    row.Colour.resize(3 * count);
    row.Shade.resize(count);
    TRowSink sink{row};
    VisitBlock(x, y, n, 1, sink);
}

}  // namespace px
