#include "engine/cutterlines.h"

#include <cmath>
#include <cstdlib>

#include "engine/mathutil.h"

namespace px {

namespace {

bool Inside(const TDib& dib, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < dib.Width && y < dib.Height;
}

bool HasColour(const TDib& dib, int32_t x, int32_t y, TColor colour) {
    // DibGetPixel answers -1 outside, which no colour equals.
    return DibGetPixel(dib, x, y) == (colour & 0xFFFFFF);
}

}  // namespace

void SetPixelClipped(const TDib& dib, int32_t x, int32_t y, TColor colour) {
    if (Inside(dib, x, y)) DibSetPixel(dib, x, y, colour);
}

void PenLine(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor colour) {
    if (x1 == x2 && y1 == y2) return;
    if (x1 == x2 || y1 == y2) {
        const int32_t sx = Sign(x2 - x1);
        const int32_t sy = Sign(y2 - y1);
        for (int32_t x = x1, y = y1; x != x2 || y != y2; x += sx, y += sy) SetPixelClipped(dib, x, y, colour);
        return;
    }
    // The same digital line as DibLine, walked from the first end; the
    // pixel at the second end is the one left out.
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    const int32_t sx = Sign(dx);
    const int32_t sy = Sign(dy);
    const int32_t ax = 2 * std::abs(dx);
    const int32_t ay = 2 * std::abs(dy);
    int32_t x = x1;
    int32_t y = y1;
    if (ax > ay) {
        int32_t d = ay - std::abs(dx);
        while (x != x2) {
            SetPixelClipped(dib, x, y, colour);
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    } else {
        int32_t d = ax - std::abs(dy);
        while (y != y2) {
            SetPixelClipped(dib, x, y, colour);
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
        }
    }
}

void PenLineWithEnd(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor colour) {
    PenLine(dib, x1, y1, x2, y2, colour);
    SetPixelClipped(dib, x2, y2, colour);
}

bool WalkLineToColour(const TDib& mask, TPoint from, TPoint to, bool stopOnHit, TColor colour, int32_t& x,
                      int32_t& y) {
    const int32_t dx = to.X - from.X;
    const int32_t dy = to.Y - from.Y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int32_t major = xMajor ? std::abs(dx) : std::abs(dy);
    const int32_t minor = xMajor ? std::abs(dy) : std::abs(dx);
    const int32_t sx = Sign(dx);
    const int32_t sy = Sign(dy);
    int32_t error = 2 * minor - major;
    int32_t cx = from.X;
    int32_t cy = from.Y;
    int32_t prevX = from.X;
    int32_t prevY = from.Y;
    for (int32_t i = 0; i <= major; ++i) {
        if (HasColour(mask, cx, cy, colour)) {
            // Without stopOnHit the caller wants the last pixel before the
            // hit; when the hit is the first pixel that is the start itself.
            x = stopOnHit ? cx : prevX;
            y = stopOnHit ? cy : prevY;
            return true;
        }
        prevX = cx;
        prevY = cy;
        // No step after the last pixel: for a walk of one pixel the error
        // would never fall below zero.
        if (i == major) break;
        while (error >= 0) {
            if (xMajor)
                cy += sy;
            else
                cx += sx;
            error -= 2 * major;
        }
        if (xMajor)
            cx += sx;
        else
            cy += sy;
        error += 2 * minor;
    }
    x = prevX;
    y = prevY;
    return false;
}

bool LineCrossing(TPoint a, TPoint b, TPoint c, TPoint d, int32_t& x, int32_t& y) {
    const double rx = static_cast<double>(b.X) - a.X;
    const double ry = static_cast<double>(b.Y) - a.Y;
    const double sx = static_cast<double>(d.X) - c.X;
    const double sy = static_cast<double>(d.Y) - c.Y;
    const double denom = rx * sy - ry * sx;
    if (denom != 0.0) {
        const double qx = static_cast<double>(c.X) - a.X;
        const double qy = static_cast<double>(c.Y) - a.Y;
        const double t = (qx * sy - qy * sx) / denom;
        const double px = a.X + t * rx;
        const double py = a.Y + t * ry;
        // Nearly parallel lines meet far outside any picture; such a point
        // is no pixel and would not fit an integer.
        constexpr double kFar = 1e9;
        if (std::fabs(px) <= kFar && std::fabs(py) <= kFar) {
            x = Round(px);
            y = Round(py);
            return true;
        }
    }
    x = Round((static_cast<double>(a.X) + b.X) / 2.0);
    y = Round((static_cast<double>(a.Y) + b.Y) / 2.0);
    return false;
}

bool HasCutNeighbour(const TDib& mask, int32_t x, int32_t y) {
    static constexpr int32_t kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& o : kOffsets)
        if (HasColour(mask, x + o[0], y + o[1], kCutColour)) return true;
    return false;
}

void DrawLineToCut(const TDib& mask, TPoint from, TPoint to, TColor colour) {
    if (!HasColour(mask, from.X, from.Y, kWhite)) return;
    int32_t x = 0;
    int32_t y = 0;
    WalkLineToColour(mask, from, to, false, kCutColour, x, y);
    PenLineWithEnd(mask, from.X, from.Y, x, y, colour);
}

}  // namespace px
