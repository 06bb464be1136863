// Bilinear resize and quarter turns of TDib records.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "imaging/dib.h"
#include "imaging/dib_internal.h"
#include "imaging/simd.h"

namespace px {

namespace {

// The column tables of one resize: source byte offsets of the left and
// right neighbour and the 15-bit fraction of every destination column,
// plus the kernel's own orderings of them.
struct ResizeColumns {
    std::unique_ptr<int32_t[]> off0, off1, fx;
    std::unique_ptr<simd::ResizeGroup[]> groups;  // simd::ResizeRow24's tables
    std::unique_ptr<uint16_t[]> fx16;
    std::unique_ptr<simd::ResizeBlock512[]> blocks512;  // simd::ResizeRow24x512's tables
    std::unique_ptr<uint16_t[]> fx32;
    int32_t fast = 0;    // leading columns for the AVX2 kernel (multiple of 16)
    int32_t fast512 = 0;  // leading columns for the AVX-512 kernel (multiple of 16)  // leading columns for the kernel (multiple of 16)
};

bool MakeColumns(ResizeColumns& t, int32_t dstW, int32_t srcW, int64_t stepX, int32_t sbpp, bool kernel) {
    const size_t n = static_cast<size_t>(dstW);
    t.off0.reset(new (std::nothrow) int32_t[n]);
    t.off1.reset(new (std::nothrow) int32_t[n]);
    t.fx.reset(new (std::nothrow) int32_t[n]);
    if (!t.off0 || !t.off1 || !t.fx) return false;
    for (int32_t i = 0; i < dstW; ++i) {
        const int64_t X = i * stepX;
        const int32_t c0 = static_cast<int32_t>(X >> 15);
        const int32_t c1 = c0 < srcW - 1 ? c0 + 1 : c0;
        t.off0[i] = c0 * sbpp;
        t.off1[i] = c1 * sbpp;
        t.fx[i] = static_cast<int32_t>(X & 0x7FFF);
    }
    t.fast = 0;
    if (!kernel || dstW < 16) return true;
    const int32_t blocks = dstW / 16;
    if (simd::UseAvx512Vbmi()) {
        t.blocks512.reset(new (std::nothrow) simd::ResizeBlock512[static_cast<size_t>(blocks)]);
        t.fx32.reset(new (std::nothrow) uint16_t[static_cast<size_t>(blocks + 1) / 2 * 32]);
        if (t.blocks512 && t.fx32) {
            for (int32_t b = 0; b < blocks; ++b) {
                const int32_t i = b * 16;
                if (!simd::MakeResizeBlock512(t.blocks512[b], &t.off0[i], &t.off1[i])) break;
                t.fast512 = i + 16;
            }
            for (int32_t i = 0; i < t.fast512; i += 32)
                simd::MakeResizeFx32(&t.fx32[i], &t.fx[i], t.fast512 - i < 32 ? t.fast512 - i : 32);
        }
        // Shrinking by more than about 2.6 leaves the windows too small: the
        // AVX2 kernel may then go further.
        if (t.fast512 == blocks * 16) return true;
    }
    t.groups.reset(new (std::nothrow) simd::ResizeGroup[static_cast<size_t>(blocks) * 2]);
    t.fx16.reset(new (std::nothrow) uint16_t[static_cast<size_t>(blocks) * 16]);
    if (!t.groups || !t.fx16) return true;
    // The kernel runs over the leading 16-pixel blocks whose source windows
    // fit (all of them but the last few when shrinking by up to about 3).
    static constexpr int kFx[16] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t i = b * 16;
        if (!simd::MakeResizeGroup(t.groups[2 * b], &t.off0[i], &t.off1[i], srcW * sbpp) ||
            !simd::MakeResizeGroup(t.groups[2 * b + 1], &t.off0[i + 8], &t.off1[i + 8], srcW * sbpp))
            break;
        for (int k = 0; k < 16; ++k) t.fx16[i + k] = static_cast<uint16_t>(t.fx[i + kFx[k]]);
        t.fast = i + 16;
    }
    return true;
}

}  // namespace

// The resize reads and writes 3 bytes per pixel; pixels are stepped
// by each record's BytesPerPixel (3 for the 24-bit records it is used on).
// A non-positive size, or an area larger than its record, does
// nothing (no division by zero, no read or write outside a record). The
// fixed-point positions are kept in 64 bits so that very wide pictures do
// not overflow; the values are those of plain 32-bit arithmetic
// wherever that does not overflow.
void DibResizeArea(TDib& dst, int32_t dstW, int32_t dstH, const TDib& src, int32_t srcW, int32_t srcH) {
    if (dst.Width <= 0 || src.Width <= 0 || dst.Bits == nullptr || src.Bits == nullptr) return;
    if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0) return;
    if (dstW > dst.Width || dstH > dst.Height || srcW > src.Width || srcH > src.Height) return;
    const int64_t stepX = (static_cast<int64_t>(srcW - 1) << 15) / dstW;
    const int64_t stepY = (static_cast<int64_t>(srcH - 1) << 15) / dstH;
    const int32_t sbpp = src.BytesPerPixel, dbpp = dst.BytesPerPixel;
    ResizeColumns cols;
    const bool kernel = sbpp == 3 && dbpp == 3 && simd::UseAvx2();
    const bool tables = MakeColumns(cols, dstW, srcW, stepX, sbpp, kernel);
    for (int32_t j = 0; j < dstH; ++j) {
        const int64_t Y = j * stepY;
        const int32_t r0 = static_cast<int32_t>(Y >> 15);
        const int32_t r1 = r0 < srcH - 1 ? r0 + 1 : r0;
        const int32_t fy = static_cast<int32_t>(Y & 0x7FFF);
        const uint8_t* top = DibScanLine(src, r0);
        const uint8_t* bot = DibScanLine(src, r1);
        uint8_t* out = DibScanLine(dst, j);
        int32_t i = 0;
        if (cols.fast512 >= cols.fast && cols.fast512 > 0) {
            simd::ResizeRow24x512(out, top, bot, srcW * sbpp, cols.blocks512.get(), cols.fx32.get(), cols.fast512,
                                  fy);
            i = cols.fast512;
        } else if (cols.fast > 0) {
            simd::ResizeRow24(out, top, bot, cols.groups.get(), cols.fx16.get(), cols.fast, fy);
            i = cols.fast;
        }
        for (out += static_cast<ptrdiff_t>(i) * dbpp; i < dstW; ++i, out += dbpp) {
            int32_t o0, o1, fx;
            if (tables) {
                o0 = cols.off0[i];
                o1 = cols.off1[i];
                fx = cols.fx[i];
            } else {  // no memory for the tables: work them out here
                const int64_t X = i * stepX;
                const int32_t c0 = static_cast<int32_t>(X >> 15);
                o0 = c0 * sbpp;
                o1 = (c0 < srcW - 1 ? c0 + 1 : c0) * sbpp;
                fx = static_cast<int32_t>(X & 0x7FFF);
            }
            const int32_t wTR = (fx * (32768 - fy)) >> 15;
            const int32_t wTL = (32768 - fy) - wTR;
            const int32_t wBR = (fx * fy) >> 15;
            const int32_t wBL = fy - wBR;
            const uint8_t* tl = top + o0;
            const uint8_t* tr = top + o1;
            const uint8_t* bl = bot + o0;
            const uint8_t* br = bot + o1;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((tl[c] * wTL + tr[c] * wTR + bl[c] * wBL + br[c] * wBR) >> 15);
        }
    }
}

void DibResize(TDib& dst, const TDib& src) { DibResizeArea(dst, dst.Width, dst.Height, src, src.Width, src.Height); }

namespace {

// Dst pixel (h - 1 - y, x) = Src pixel (x, y) for y in [y0, y1), x in [x0, x1).
void RotatePlain(const TDib& dst, const TDib& src, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t h) {
    const int32_t sbpp = src.BytesPerPixel;
    const ptrdiff_t dStride = dst.Stride;
    // Tiles of 32 x 32 keep the destination rows written in cache.
    for (int32_t ty = y0; ty < y1; ty += 32) {
        const int32_t ey = ty + 32 < y1 ? ty + 32 : y1;
        for (int32_t tx = x0; tx < x1; tx += 32) {
            const int32_t ex = tx + 32 < x1 ? tx + 32 : x1;
            for (int32_t y = ty; y < ey; ++y) {
                const uint8_t* s = DibPixelPtr(src, tx, y);
                uint8_t* d = DibPixelPtr(dst, h - 1 - y, tx);
                for (int32_t x = tx; x < ex; ++x, s += sbpp, d -= dStride) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            }
        }
    }
}

}  // namespace

// Dst is a new 24-bit record, except that when Dst
// already owns a 24-bit bitmap of the turned size (and is not Src) that
// memory is reused: the resulting bytes are the same, the allocation is
// saved. Every byte is written: the turned pixels, the black strips and the
// row padding. A negative margin (which would read outside Src) counts as
// 0. The turn is made in a fresh record first, so Dst may be Src itself.
void DibRotate90Margin(TDib& dst, const TDib& src, int32_t margin) {
    if (margin < 0) margin = 0;
    const int32_t outW = src.Height, outH = src.Width;
    const bool reuse = dst.OwnsBitmap && dst.Bitmap != nullptr && dst.BytesPerPixel == 3 && dst.Width == outW &&
                       dst.Height == outH && dst.Bits != src.Bits && &dst != &src;
    TDib out;
    if (reuse) {
        out = dst;
    } else {
        DibCreate24Uncleared(out, outW, outH);
        if (out.Width <= 0) {
            DibFree(dst);
            dst = out;
            return;
        }
    }
    const int32_t h = src.Height - margin, w = src.Width - margin;
    const bool turn = h > 0 && w > 0;
    // Black strips and padding: on rows x < w everything after the h turned
    // pixels; rows from w on wholly.
    for (int32_t x = 0; x < outH; ++x) {
        const int32_t from = (turn && x < w) ? h * 3 : 0;
        std::memset(DibScanLine(out, x) + from, 0, static_cast<size_t>(out.Stride - from));
    }
    if (turn) {
        int32_t w8 = 0, h8 = 0;
        if (src.BytesPerPixel == 3 && simd::UseAvx2()) {
            w8 = w & ~7;
            h8 = h & ~7;
            simd::Rotate90Blocks24(out, src, w8, h8, h);
        }
        RotatePlain(out, src, w8, w, 0, h8, h);  // right of the blocks
        RotatePlain(out, src, 0, w, h8, h, h);   // below the blocks
    }
    if (!reuse) {
        DibFree(dst);  // src is no longer read
        dst = out;
    }
}

void DibRotate90(TDib& dst, const TDib& src) { DibRotate90Margin(dst, src, 0); }

}  // namespace px
