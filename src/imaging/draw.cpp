// Lines, rectangles, tint, destination clipping to a box, and the
// small colour, integer and angle helpers. Flood fill is in floodfill.cpp,
// the blits in blit.cpp.
#include "imaging/draw.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace px {

namespace {

inline void PutBGR(uint8_t* p, uint8_t b, uint8_t g, uint8_t r) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// Writes one pixel when it lies inside the bitmap.
inline void Plot(const TDib& dib, int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
    if (x >= 0 && y >= 0 && x < dib.Width && y < dib.Height) PutBGR(DibPixelPtr(dib, x, y), b, g, r);
}

// A run of pixels from (x, y) on, n of them, each `step` bytes after the last.
void Run(uint8_t* p, int32_t n, ptrdiff_t step, uint8_t b, uint8_t g, uint8_t r) {
    for (int32_t i = 0; i < n; ++i, p += step) PutBGR(p, b, g, r);
}

}  // namespace

// Clipped to the bitmap, so no caller can tint outside it.
// Steps by the record's BytesPerPixel (3 on the 24-bit records it is meant
// for), so a 32-bit record keeps its alpha bytes.
void DibTintRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color, TColor transColor) {
    if (dib.Width <= 0 || !DibClipRect(dib, x, y, w, h)) return;
    uint8_t tb, tg, tr;
    SplitColorBGR(transColor, tb, tg, tr);
    uint8_t cb, cg, cr;
    SplitColorBGR(color, cb, cg, cr);
    const int32_t hb = cb / 2, hg = cg / 2, hr = cr / 2;
    const int32_t bpp = dib.BytesPerPixel;
    for (int32_t j = 0; j < h; ++j) {
        uint8_t* p = DibPixelPtr(dib, x, y + j);
        for (int32_t i = 0; i < w; ++i, p += bpp) {
            if (p[0] == tb && p[1] == tg && p[2] == tr) continue;
            p[0] = ClampToByte(p[0] / 2 + hb);
            p[1] = ClampToByte(p[1] / 2 + hg);
            p[2] = ClampToByte(p[2] / 2 + hr);
        }
    }
}

void DibLine(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color) {
    if (dib.Width <= 0 || dib.Height <= 0) return;
    uint8_t b, g, r;
    SplitColorBGR(color, b, g, r);
    if (x1 == x2 && y1 == y2) {
        Plot(dib, x1, y1, b, g, r);
        return;
    }
    if (x1 == x2 || y1 == y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        if (x2 < 0 || y2 < 0 || x1 >= dib.Width || y1 >= dib.Height) return;
        x1 = ClampInt(x1, 0, dib.Width - 1);
        x2 = ClampInt(x2, 0, dib.Width - 1);
        y1 = ClampInt(y1, 0, dib.Height - 1);
        y2 = ClampInt(y2, 0, dib.Height - 1);
        if (y1 == y2)
            Run(DibPixelPtr(dib, x1, y1), x2 - x1 + 1, dib.BytesPerPixel, b, g, r);
        else
            Run(DibPixelPtr(dib, x1, y1), y2 - y1 + 1, -static_cast<ptrdiff_t>(dib.Stride), b, g, r);
        return;
    }
    // The integer digital line; 64-bit error terms so far-off ends cannot overflow.
    const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    const int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const int64_t adx = dx > 0 ? dx : -dx, ady = dy > 0 ? dy : -dy;
    const int64_t ax = 2 * adx, ay = 2 * ady;
    int32_t x = x1, y = y1;
    Plot(dib, x, y, b, g, r);
    if (ax > ay) {
        int64_t d = ay - adx;
        while (x != x2) {
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
            Plot(dib, x, y, b, g, r);
        }
    } else {
        int64_t d = ax - ady;
        while (y != y2) {
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
            Plot(dib, x, y, b, g, r);
        }
    }
}

void DibFrameRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color) {
    const int32_t right = x + w - 1, bottom = y + h - 1;
    DibLine(dib, x, y, right, y, color);
    DibLine(dib, right, y, right, bottom, color);
    DibLine(dib, right, bottom, x, bottom, color);
    DibLine(dib, x, bottom, x, y, color);
}

void DibFillRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color) {
    if (dib.Width <= 0 || !DibClipRect(dib, x, y, w, h)) return;
    uint8_t b, g, r;
    SplitColorBGR(color, b, g, r);
    if (dib.BytesPerPixel != 3) {
        // Each pixel keeps its own alpha byte.
        for (int32_t j = 0; j < h; ++j) Run(DibPixelPtr(dib, x, y + j), w, dib.BytesPerPixel, b, g, r);
        return;
    }
    // The first row pixel by pixel, the others copied from it: a whole
    // field's background is filled at the speed of a copy.
    const uint8_t* first = DibPixelPtr(dib, x, y);
    Run(DibPixelPtr(dib, x, y), w, 3, b, g, r);
    const size_t bytes = 3 * static_cast<size_t>(w);
    for (int32_t j = 1; j < h; ++j) std::memcpy(DibPixelPtr(dib, x, y + j), first, bytes);
}

bool BoxClipBlit(const TBox& box, int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& srcX, int32_t& srcY) {
    if (box.Left > x) {
        const int32_t d = box.Left - x;
        w -= d;
        srcX += d;
        x = box.Left;
    }
    if (static_cast<int64_t>(x) + w > static_cast<int64_t>(box.Right) + 1) w = box.Right - x + 1;
    if (box.Top > y) {
        const int32_t d = box.Top - y;
        h -= d;
        srcY += d;
        y = box.Top;
    }
    if (static_cast<int64_t>(y) + h > static_cast<int64_t>(box.Bottom) + 1) h = box.Bottom - y + 1;
    return w > 0 && h > 0;
}

// A ray of length zero has no direction: the angle is then 0. The
// ArcCos argument is clamped to [-1, 1] against rounding just outside it.
double AngleBetween(const TPoint& a, const TPoint& vertex, const TPoint& b) {
    const long double ux = static_cast<long double>(a.X) - vertex.X;
    const long double uy = static_cast<long double>(a.Y) - vertex.Y;
    const long double vx = static_cast<long double>(b.X) - vertex.X;
    const long double vy = static_cast<long double>(b.Y) - vertex.Y;
    const long double n = (ux * ux + uy * uy) * (vx * vx + vy * vy);
    if (n == 0) return 0.0;
    long double c = (ux * vx + uy * vy) / std::sqrt(n);
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return static_cast<double>(std::acos(c));
}

void SplitColor(TColor color, int32_t& r, int32_t& g, int32_t& b) {
    r = color & 0xFF;
    g = (color >> 8) & 0xFF;
    b = (color >> 16) & 0xFF;
}

void SplitColorBGR(TColor color, uint8_t& b, uint8_t& g, uint8_t& r) {
    b = static_cast<uint8_t>(color >> 16);
    g = static_cast<uint8_t>(color >> 8);
    r = static_cast<uint8_t>(color);
}

TColor MakeColor(int32_t r, int32_t g, int32_t b) {
    // No masking; wraps like the 32-bit original rather than overflowing.
    return static_cast<TColor>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                               static_cast<uint32_t>(b) * 65536u);
}

uint8_t ClampToByte(int32_t value) {
    if (value > 255) return 255;
    if (value < 0) return 0;
    return static_cast<uint8_t>(value);
}

int32_t ClampInt(int32_t value, int32_t low, int32_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

}  // namespace px
