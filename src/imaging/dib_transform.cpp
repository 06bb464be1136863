// Part 1.101: bilinear resize and quarter turns of TDib records.
#include <cstddef>

#include "imaging/dib.h"

namespace px {

// Part 1.101's resize reads and writes 3 bytes per pixel; pixels are stepped
// by each record's BytesPerPixel (3 for the 24-bit records it is used on).
// Issue 2: a non-positive size, or an area larger than its record, does
// nothing (no division by zero, no read or write outside a record). The
// fixed-point positions are kept in 64 bits so that very wide pictures do
// not overflow; the values are those of the Part's 32-bit arithmetic
// wherever that does not overflow.
void DibResizeArea(TDib& dst, int32_t dstW, int32_t dstH, const TDib& src, int32_t srcW, int32_t srcH) {
    if (dst.Width <= 0 || src.Width <= 0 || dst.Bits == nullptr || src.Bits == nullptr) return;
    if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0) return;
    if (dstW > dst.Width || dstH > dst.Height || srcW > src.Width || srcH > src.Height) return;
    const int64_t stepX = (static_cast<int64_t>(srcW - 1) << 15) / dstW;
    const int64_t stepY = (static_cast<int64_t>(srcH - 1) << 15) / dstH;
    const int32_t sbpp = src.BytesPerPixel, dbpp = dst.BytesPerPixel;
    for (int32_t j = 0; j < dstH; ++j) {
        const int64_t Y = j * stepY;
        const int32_t r0 = static_cast<int32_t>(Y >> 15);
        const int32_t r1 = r0 < srcH - 1 ? r0 + 1 : r0;
        const int32_t fy = static_cast<int32_t>(Y & 0x7FFF);
        const uint8_t* top = DibScanLine(src, r0);
        const uint8_t* bot = DibScanLine(src, r1);
        uint8_t* out = DibScanLine(dst, j);
        for (int32_t i = 0; i < dstW; ++i, out += dbpp) {
            const int64_t X = i * stepX;
            const int32_t c0 = static_cast<int32_t>(X >> 15);
            const int32_t c1 = c0 < srcW - 1 ? c0 + 1 : c0;
            const int32_t fx = static_cast<int32_t>(X & 0x7FFF);
            const int32_t wTR = (fx * (32768 - fy)) >> 15;
            const int32_t wTL = (32768 - fy) - wTR;
            const int32_t wBR = (fx * fy) >> 15;
            const int32_t wBL = fy - wBR;
            const uint8_t* tl = top + static_cast<ptrdiff_t>(c0) * sbpp;
            const uint8_t* tr = top + static_cast<ptrdiff_t>(c1) * sbpp;
            const uint8_t* bl = bot + static_cast<ptrdiff_t>(c0) * sbpp;
            const uint8_t* br = bot + static_cast<ptrdiff_t>(c1) * sbpp;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((tl[c] * wTL + tr[c] * wTR + bl[c] * wBL + br[c] * wBR) >> 15);
        }
    }
}

void DibResize(TDib& dst, const TDib& src) { DibResizeArea(dst, dst.Width, dst.Height, src, src.Width, src.Height); }

// Issue: a negative margin would read outside Src; it counts as 0. The turn
// is made in a fresh record first, so Dst may be Src itself.
void DibRotate90Margin(TDib& dst, const TDib& src, int32_t margin) {
    if (margin < 0) margin = 0;
    TDib out;
    DibCreate24(out, src.Height, src.Width);
    // The new bitmap is zero-filled: the black strips at right and bottom
    // are already there.
    const int32_t h = src.Height - margin, w = src.Width - margin;
    if (out.Width > 0 && h > 0 && w > 0) {
        const int32_t sbpp = src.BytesPerPixel;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* s = DibScanLine(src, y);
            const int32_t col = h - 1 - y;
            for (int32_t x = 0; x < w; ++x, s += sbpp) {
                uint8_t* d = DibPixelPtr(out, col, x);
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
    DibFree(dst);  // src is no longer read
    dst = out;
}

void DibRotate90(TDib& dst, const TDib& src) { DibRotate90Margin(dst, src, 0); }

}  // namespace px
