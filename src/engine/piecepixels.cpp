#include "engine/piecepixels.h"

#include <algorithm>
#include <cstring>

#include "engine/relief.h"
#include "imaging/dib.h"

namespace px {

namespace {

// Walks a bitmap along a turned row: the pointer to the unturned pixel of
// the row's first column, and the byte step to the next column's.
struct TWalk {
    const uint8_t* At = nullptr;
    ptrdiff_t Step = 0;
};

// For turned row y starting at column x, of a picture w0 x h0 kept as dib
// (bytesPerPixel, stride as dib), or as a plane of w0 bytes a row (dib null).
TWalk WalkFrom(int rot, int32_t w0, int32_t h0, int32_t x, int32_t y, const TDib* dib, const uint8_t* plane) {
    int32_t px, py, qx, qy;
    UnturnPoint(rot, w0, h0, x, y, px, py);
    UnturnPoint(rot, w0, h0, x + 1, y, qx, qy);
    TWalk w;
    if (dib != nullptr) {
        w.At = DibScanLine(*dib, 0) + static_cast<ptrdiff_t>(px) * dib->BytesPerPixel -
               static_cast<ptrdiff_t>(py) * dib->Stride;
        // Rows are stored bottom-up: a row further down is a stride lower.
        w.Step = static_cast<ptrdiff_t>(qx - px) * dib->BytesPerPixel - static_cast<ptrdiff_t>(qy - py) * dib->Stride;
    } else {
        w.At = plane + static_cast<ptrdiff_t>(py) * w0 + px;
        w.Step = static_cast<ptrdiff_t>(qx - px) + static_cast<ptrdiff_t>(qy - py) * w0;
    }
    return w;
}

}  // namespace

TPiecePixels::TPiecePixels(const TGameState& game, int32_t piece, int rot)
    : game_(&game), piece_(&game.Pieces[static_cast<size_t>(piece)]), rot_(rot & 3),
      box_(GetPieceRectForRotation(game.JigP, *piece_, rot_)) {
    const TReliefMaps& maps = game.ReliefMaps;
    if (maps.HasBorder(rot_) && static_cast<size_t>(piece) < maps.Bands[static_cast<size_t>(rot_)].size())
        band_ = &maps.Bands[static_cast<size_t>(rot_)][static_cast<size_t>(piece)];
}

void TPiecePixels::ReadRow(int32_t x, int32_t y, int32_t n, TPieceRow& row) const {
    const size_t count = static_cast<size_t>(n > 0 ? n : 0);
    row.Kind.assign(count, kRowClear);
    row.Colour.resize(3 * count);
    row.Shade.resize(count);
    if (count == 0) return;
    const TGameState& game = *game_;
    const TDib& mask = game.ImageSlots[IS_MASK];
    const TDib& picture = game.ImageSlots[IS_PIC];
    if (mask.Bits == nullptr || mask.BytesPerPixel < 3) return;
    if (rot_ != 0 && !game.JigP.Rotate) return;  // no turn is in play but the first

    // The piece's own pixels: those of its mask id inside its box widened
    // by the border and inside the turned picture.
    const int32_t mw = mask.Width - kMaskStrip, mh = mask.Height - kMaskStrip;
    const int32_t ww = game.ReliefMaps.WoodWidth;
    const int32_t tw = rot_ % 2 == 0 ? mw : mh, th = rot_ % 2 == 0 ? mh : mw;
    const int64_t x0 = std::max<int64_t>({int64_t{x}, int64_t{box_.X}, 0});
    const int64_t x1 = std::min<int64_t>({int64_t{x} + n, int64_t{box_.X} + box_.W + ww, int64_t{tw}});
    const bool rowInside = y >= 0 && y < th && int64_t{y} >= box_.Y && int64_t{y} < int64_t{box_.Y} + box_.H + ww;
    if (rowInside && x0 < x1) {
        const int32_t first = static_cast<int32_t>(x0), len = static_cast<int32_t>(x1 - x0);
        const TWalk m = WalkFrom(rot_, mw, mh, first, y, &mask, nullptr);
        // Colour and shade walk beside the mask; where there is nothing to
        // read they stand still on a fixed value.
        static constexpr uint8_t kNoColour[3] = {0, 0, 0};
        static constexpr uint8_t kFlat = kMaskFlatShade;
        TWalk pic{kNoColour, 0};
        if (picture.Bits != nullptr && picture.BytesPerPixel >= 3 && picture.Width == mw && picture.Height == mh)
            pic = WalkFrom(rot_, mw, mh, first, y, &picture, nullptr);
        TWalk shade{&kFlat, 0};
        if (rot_ == 0) {
            shade = {m.At + 2, m.Step};  // turn 0 keeps its shade in the mask's red byte
        } else if (const uint8_t* plane = game.ReliefMaps.ShadePlane(rot_)) {
            shade = WalkFrom(rot_, game.ReliefMaps.ShadeW, game.ReliefMaps.ShadeH, first, y, nullptr, plane);
        }
        const uint8_t id = piece_->MaskId;
        const size_t base = static_cast<size_t>(x0 - x);
        uint8_t* kind = row.Kind.data() + base;
        uint8_t* colour = row.Colour.data() + 3 * base;
        uint8_t* shades = row.Shade.data() + base;
        const uint8_t* mp = m.At;
        const uint8_t* pp = pic.At;
        const uint8_t* sp = shade.At;
        for (int32_t i = 0; i < len; ++i, mp += m.Step, pp += pic.Step, sp += shade.Step) {
            if (*mp != id) continue;
            kind[i] = kRowPiece;
            colour[3 * i] = pp[0];
            colour[3 * i + 1] = pp[1];
            colour[3 * i + 2] = pp[2];
            shades[i] = *sp;
        }
    }
    if (band_ == nullptr) return;
    const TReliefBand& b = *band_;
    const int64_t r = int64_t{y} - b.OwnY;
    if (r < 0 || r >= b.BandH) return;
    for (uint32_t k = b.RowRun[static_cast<size_t>(r)]; k < b.RowRun[static_cast<size_t>(r) + 1]; ++k) {
        const TReliefBand::TRun& run = b.Runs[k];
        const int64_t rx0 = std::max<int64_t>(int64_t{b.OwnX} + run.X, x);
        const int64_t rx1 = std::min<int64_t>(int64_t{b.OwnX} + run.X + run.Len, int64_t{x} + n);
        for (int64_t px = rx0; px < rx1; ++px) {
            const uint8_t step = b.Bytes[run.At + static_cast<size_t>(px - b.OwnX - run.X)] & kBandFieldMask;
            if (step != 0) row.Kind[static_cast<size_t>(px - x)] = step;
        }
    }
}

}  // namespace px
