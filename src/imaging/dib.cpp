// The bitmap record TDib: making, freeing and addressing it,
// clipping and 1:1 copies. Resize and quarter turns are in dib_transform.cpp.
#include "imaging/dib.h"
#include "imaging/dib_internal.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#endif

namespace px {

namespace {

// Makes a bitmap and its pixel memory. It returns nullptr when the size is not positive, when the
// depth is neither 24 nor 32, when a row or the whole image does not fit in int32, or when an
// allocation fails; the unique_ptr then frees whatever was already made.
std::unique_ptr<TBitmap> MakeBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, bool clear) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
    // Row bytes are rounded up to a multiple of 4: width 5 at 24 bits gives 15 + 3 = 18, masked to
    // 16.
    const int64_t rowBytes = (static_cast<int64_t>(width) * (bitsPerPixel / 8) + 3) & ~int64_t{3};
    const int64_t total = rowBytes * height;
    // ImageSize is a signed 32-bit field: refuse what it cannot hold.
    if (rowBytes > std::numeric_limits<int32_t>::max() || total > std::numeric_limits<int32_t>::max())
        return nullptr;
    std::unique_ptr<TBitmap> bmp(new (std::nothrow) TBitmap);
    if (!bmp) return nullptr;
    const size_t n = static_cast<size_t>(total);
    bmp->Pixels.reset(new (std::nothrow) uint8_t[n]);
    if (!bmp->Pixels) return nullptr;
    if (clear) std::memset(bmp->Pixels.get(), 0, n);
    bmp->Width = width;
    bmp->Height = height;
    bmp->BitsPerPixel = bitsPerPixel;
    bmp->WidthBytes = static_cast<int32_t>(rowBytes);
    return bmp;
}

// The record is freed and reset first, so a failure leaves it empty with Width 0. OwnsBitmap is
// set only after DibAttach, because DibAttach clears it; from then on DibFree deletes the bitmap.
bool DibCreate(TDib& dib, int32_t width, int32_t height, int32_t bitsPerPixel, bool clear) {
    DibFree(dib);
    DibInit(dib);
    std::unique_ptr<TBitmap> bmp = MakeBitmap(width, height, bitsPerPixel, clear);
    if (!bmp) return false;  // Width stays 0
    const bool alpha = DibAttach(bmp.release(), dib);
    dib.OwnsBitmap = true;
    return alpha;
}

}  // namespace

std::unique_ptr<TBitmap> TBitmap::Create(int32_t width, int32_t height, int32_t bitsPerPixel) {
    return MakeBitmap(width, height, bitsPerPixel, true);
}

void DibInit(TDib& dib) { dib = TDib{}; }

bool DibCreate24(TDib& dib, int32_t width, int32_t height) { return DibCreate(dib, width, height, 24, true); }

bool DibCreate32(TDib& dib, int32_t width, int32_t height) { return DibCreate(dib, width, height, 32, true); }

bool DibCreate24Uncleared(TDib& dib, int32_t width, int32_t height) {
    return DibCreate(dib, width, height, 24, false);
}

bool DibAttach(TBitmap* bitmap, TDib& dib) {
    DibInit(dib);
    if (!bitmap || !bitmap->Pixels || bitmap->Width <= 0 || bitmap->Height <= 0) return false;
    dib.Bitmap = bitmap;
    dib.Stride = bitmap->WidthBytes + (bitmap->WidthBytes % 4);
    dib.BytesPerPixel = bitmap->BitsPerPixel / 8;
    dib.Bits = bitmap->Pixels.get();
    dib.ImageSize = dib.Stride * bitmap->Height;
    dib.Width = bitmap->Width;
    dib.Height = bitmap->Height;
    dib.HasAlpha = dib.BytesPerPixel == 4;
    dib.OwnsBitmap = false;
    return dib.HasAlpha;
}

void DibFree(TDib& dib) {
    if (dib.Width <= 0) return;
    if (dib.OwnsBitmap) delete dib.Bitmap;
    DibInit(dib);
}

uint8_t* DibScanLine(const TDib& dib, int32_t y) {
    // Rows are stored bottom-up, so y = 0 is the last row in memory: with Height 10 and Stride 16
    // it starts 144 bytes after Bits. Callers keep y within [0, Height).
    return dib.Bits + static_cast<ptrdiff_t>(dib.Height - 1 - y) * dib.Stride;
}

uint8_t* DibPixelPtr(const TDib& dib, int32_t x, int32_t y) {
    return DibScanLine(dib, y) + static_cast<ptrdiff_t>(x) * dib.BytesPerPixel;
}

TColor DibGetPixel(const TDib& dib, int32_t x, int32_t y) {
    // Outside the bitmap this returns -1. Otherwise the bytes are packed with red in the low byte:
    // B 1, G 2, R 3 give 0x010203.
    if (x < 0 || y < 0 || x >= dib.Width || y >= dib.Height) return -1;
    const uint8_t* p = DibPixelPtr(dib, x, y);
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

void DibSetPixel(const TDib& dib, int32_t x, int32_t y, TColor color) {
    // Reverses DibGetPixel's packing and leaves a 32-bit record's alpha byte as it is; x and y
    // must lie inside the bitmap.
    uint8_t* p = DibPixelPtr(dib, x, y);
    p[0] = static_cast<uint8_t>(color >> 16);
    p[1] = static_cast<uint8_t>(color >> 8);
    p[2] = static_cast<uint8_t>(color);
}

uint8_t DibGetAlpha(const TDib& dib, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= dib.Width || y >= dib.Height) return 0;
    // Outside the bitmap gives 0, and a record without alpha reads as fully opaque.
    if (!dib.HasAlpha) return 255;
    return DibPixelPtr(dib, x, y)[3];
}

namespace {

// One axis of DibClipRect / DibClipBlit. Sums in 64 bits so that extreme
// arguments cannot overflow.
bool ClipAxis(int32_t limit, int32_t& x, int32_t& w, int32_t* srcX) {
    // A negative start shortens the run and moves the source start by the same amount: limit 100,
    // x -10, w 30 give srcX + 10, x 0, w 20.
    if (x < 0) {
        if (srcX) *srcX -= x;
        w = static_cast<int32_t>(static_cast<int64_t>(w) + x);
        x = 0;
    }
    if (static_cast<int64_t>(x) + w > limit) w = limit - x;
    // False when nothing is left, for example when x is at or past limit or w has dropped to 0 or
    // below.
    return x < limit && w > 0;
}

}  // namespace

bool DibClipRect(const TDib& dib, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    if (!ClipAxis(dib.Width, x, w, nullptr)) return false;
    return ClipAxis(dib.Height, y, h, nullptr);
}

bool DibClipBlit(const TDib& dst, int32_t& x, int32_t& y, int32_t& w, int32_t& h, const TDib& /*src*/,
                 int32_t& srcX, int32_t& srcY, int32_t& srcW, int32_t& srcH) {
    // An axis counts as stretched only when its size differs and the other axis matches. A
    // stretched axis keeps its source start and size as given, since a clipped destination edge
    // does not map pixel for pixel onto the source there.
    const bool stretchX = w != srcW && h == srcH;
    const bool stretchY = h != srcH && w == srcW;
    if (!ClipAxis(dst.Width, x, w, stretchX ? nullptr : &srcX)) return false;
    if (!ClipAxis(dst.Height, y, h, stretchY ? nullptr : &srcY)) return false;
    if (!stretchX) srcW = w;
    if (!stretchY) srcH = h;
    return true;
}

void DibCopyRect(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
                 int32_t srcY) {
    if (dst.Width <= 0 || src.Width <= 0) return;
    int32_t srcW = w, srcH = h;
    if (!DibClipBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH)) return;
    // Like a block copy between two surfaces, the source area is clipped to
    // the source bitmap as well (what lies outside it is left untouched).
    if (srcX < 0) {
        w += srcX;
        x -= srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        h += srcY;
        y -= srcY;
        srcY = 0;
    }
    if (static_cast<int64_t>(srcX) + w > src.Width) w = src.Width - srcX;
    if (static_cast<int64_t>(srcY) + h > src.Height) h = src.Height - srcY;
    if (w <= 0 || h <= 0) return;

    const int32_t dbpp = dst.BytesPerPixel, sbpp = src.BytesPerPixel;
    // Identical pixel memory means the two areas may overlap. memmove handles overlap within a
    // row; the row order below handles overlap between rows.
    const bool overlap = dst.Bits == src.Bits;
    for (int32_t j = 0; j < h; ++j) {
        // Overlapping areas of one bitmap copy from the far end first when
        // the destination lies below the source.
        const int32_t row = (overlap && y > srcY) ? h - 1 - j : j;
        uint8_t* d = DibPixelPtr(dst, x, y + row);
        const uint8_t* s = DibPixelPtr(src, srcX, srcY + row);
        if (dbpp == sbpp) {
            std::memmove(d, s, static_cast<size_t>(w) * dbpp);
        } else {
            // 24 <-> 32 bit: colour bytes copied, a 32-bit destination's
            // alpha set to 0 as a block copy from 24-bit leaves it.
            for (int32_t i = 0; i < w; ++i, d += dbpp, s += sbpp) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (dbpp == 4) d[3] = 0;
            }
        }
    }
}

void DibCreateFromBitmap(TDib& dib, const TBitmap& bitmap) {
    // Made in a fresh record first: the bitmap may be the one dib owns.
    TDib copy;
    DibCreate24(copy, bitmap.Width, bitmap.Height);
    if (copy.Width > 0 && bitmap.Pixels) {
        TDib src;
        // src is only a view, so it never frees the caller's bitmap.
        DibAttach(const_cast<TBitmap*>(&bitmap), src);
        DibCopyRect(copy, 0, 0, copy.Width, copy.Height, src, 0, 0);
    }
    // The old contents are freed only once the copy exists. A failed DibCreate24 leaves dib as an
    // empty record.
    DibFree(dib);
    dib = copy;
}

}  // namespace px
