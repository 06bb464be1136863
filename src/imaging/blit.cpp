// DibBlit and DibBlitKeyed: copies with alpha, colour key and stretched axes.
#include <cstddef>
#include <cstring>

#include "imaging/draw.h"
#include "imaging/simd.h"

namespace px {

namespace {

// A clipped blit: destination and source start pointers and the steps.
struct BlitPlan {
    uint8_t* d = nullptr;
    const uint8_t* s = nullptr;
    int32_t w = 0, h = 0;
    int32_t dStep = 0;      // destination bytes per pixel
    ptrdiff_t dRow = 0;     // destination bytes per row down (negative)
    int32_t sStep = 0;      // source bytes per destination pixel (0: stretched X)
    ptrdiff_t sRow = 0;     // source bytes per destination row (0: stretched Y)
    bool sameBits = false;  // source and destination share their pixel memory
};

// Where a blit may write and read. The source area is the caller's to
// choose; it is also kept inside Src here (a non-stretched axis is cut to
// it, a stretched axis whose repeated column or row lies outside draws
// nothing), so no call reads outside a record. Callers that keep the area
// inside Src see no difference.
bool PlanBlit(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
              int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip, BlitPlan& plan) {
    if (dst.Width <= 0 || src.Width <= 0 || dst.Height <= 0 || src.Height <= 0) return false;
    const bool stretchX = w != srcW && h == srcH;
    const bool stretchY = h != srcH && w == srcW;
    if (!DibClipBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH)) return false;
    const int32_t keepX = srcX, keepY = srcY;
    if (!BoxClipBlit(clip, x, y, w, h, srcX, srcY)) return false;
    if (stretchX) srcX = keepX;
    if (stretchY) srcY = keepY;

    if (stretchX) {
        if (srcX < 0 || srcX >= src.Width) return false;
    } else {
        if (srcX < 0) {
            x -= srcX;
            w += srcX;
            srcX = 0;
        }
        if (static_cast<int64_t>(srcX) + w > src.Width) w = src.Width - srcX;
        if (w <= 0) return false;
    }
    if (stretchY) {
        if (srcY < 0 || srcY >= src.Height) return false;
    } else {
        if (srcY < 0) {
            y -= srcY;
            h += srcY;
            srcY = 0;
        }
        if (static_cast<int64_t>(srcY) + h > src.Height) h = src.Height - srcY;
        if (h <= 0) return false;
    }
    plan.d = DibPixelPtr(dst, x, y);
    plan.s = DibPixelPtr(src, srcX, srcY);
    plan.w = w;
    plan.h = h;
    plan.dStep = dst.BytesPerPixel;
    plan.dRow = -static_cast<ptrdiff_t>(dst.Stride);
    plan.sStep = stretchX ? 0 : src.BytesPerPixel;
    plan.sRow = stretchY ? 0 : -static_cast<ptrdiff_t>(src.Stride);
    plan.sameBits = dst.Bits == src.Bits;
    return true;
}

void CopyRow(uint8_t* d, const uint8_t* s, int32_t w, int32_t dStep, int32_t sStep) {
    if (dStep == 3 && sStep == 3) {
        std::memmove(d, s, static_cast<size_t>(w) * 3);
        return;
    }
    for (int32_t i = 0; i < w; ++i, d += dStep, s += sStep) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

void BlendRow(uint8_t* d, const uint8_t* s, int32_t w, int32_t dStep, int32_t sStep) {
    for (int32_t i = 0; i < w; ++i, d += dStep, s += sStep) {
        const uint32_t a = s[3];
        if (a == 255) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        } else if (a != 0) {
            const uint32_t na = 255 - a;
            d[0] = static_cast<uint8_t>((d[0] * na + s[0] * a) / 255);
            d[1] = static_cast<uint8_t>((d[1] * na + s[1] * a) / 255);
            d[2] = static_cast<uint8_t>((d[2] * na + s[2] * a) / 255);
        }
    }
}

void KeyedRow(uint8_t* d, const uint8_t* s, int32_t w, int32_t dStep, int32_t sStep, uint8_t kb, uint8_t kg,
              uint8_t kr) {
    for (int32_t i = 0; i < w; ++i, d += dStep, s += sStep) {
        if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

// The AVX2 rows take 3- and 4-byte pixels with the source stepping one
// pixel per pixel (not a stretched X axis), from another bitmap (within one
// bitmap the plain loops keep their pixel-by-pixel order).
bool Avx2Fits(const BlitPlan& p) {
    return simd::UseAvx2() && p.w >= 8 && !p.sameBits && (p.dStep == 3 || p.dStep == 4) &&
           (p.sStep == 3 || p.sStep == 4);
}

}  // namespace

void DibBlit(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
             int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip) {
    BlitPlan p;
    if (!PlanBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH, clip, p)) return;
    const bool alpha = src.HasAlpha && src.BytesPerPixel >= 4;
    const bool fast = Avx2Fits(p);
    uint8_t* d = p.d;
    const uint8_t* s = p.s;
    for (int32_t j = 0; j < p.h; ++j, d += p.dRow, s += p.sRow) {
        int32_t done = 0;
        if (alpha) {
            if (fast && p.sStep == 4) done = simd::BlendRow8(d, s, p.w, p.dStep);
            BlendRow(d + done * p.dStep, s + done * p.sStep, p.w - done, p.dStep, p.sStep);
        } else {
            if (fast && !(p.dStep == 3 && p.sStep == 3)) done = simd::CopyRow8(d, s, p.w, p.dStep, p.sStep);
            CopyRow(d + done * p.dStep, s + done * p.sStep, p.w - done, p.dStep, p.sStep);
        }
    }
}

void DibBlitKeyed(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
                  int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip, TColor transColor) {
    BlitPlan p;
    if (!PlanBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH, clip, p)) return;
    int32_t r, g, b;
    SplitColor(transColor, r, g, b);
    const bool fast = Avx2Fits(p);
    const uint32_t key = static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16;
    uint8_t* d = p.d;
    const uint8_t* s = p.s;
    for (int32_t j = 0; j < p.h; ++j, d += p.dRow, s += p.sRow) {
        const int32_t done = fast ? simd::KeyedRow8(d, s, p.w, p.dStep, p.sStep, key) : 0;
        KeyedRow(d + done * p.dStep, s + done * p.sStep, p.w - done, p.dStep, p.sStep, static_cast<uint8_t>(b),
                 static_cast<uint8_t>(g), static_cast<uint8_t>(r));
    }
}

}  // namespace px
