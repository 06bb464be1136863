// Field drawing: the join star's five frames, drawn here rather than loaded:
// a four-rayed sparkle with short diagonal rays that flares up and dies away.
#include <algorithm>
#include <cmath>

#include "field/render.h"
#include "imaging/draw.h"

namespace px {

namespace {

struct TStarFrame {
    double Ray;       // length of the long rays
    double Diagonal;  // length of the short ones, as a part of Ray
    TColor Core, Body, Edge;  // 0x00BBGGRR; never pure white, which is see-through
};

constexpr TStarFrame kFrames[kStarFrames] = {
    {4.5, 0.5, 0xB0FFFF, 0x40E0FF, 0x20A8FF},
    {7.5, 0.55, 0xC8FFFF, 0x30D8FF, 0x1898FF},
    {11.0, 0.6, 0xE0FFFF, 0x20D0FF, 0x1090FF},
    {11.0, 0.45, 0xC0F8FF, 0x60E8FF, 0x40B8FF},
    {7.0, 0.35, 0xA0F0FF, 0x90F0FF, 0x80D8FF},
};

// How far inside a four-pointed sparkle of reach r the offset (a, b) lies:
// at most 1 inside. The square roots pinch the outline into thin rays.
double Sparkle(double a, double b, double r) {
    if (r <= 0) return 2.0;
    return std::sqrt(std::fabs(a) / r) + std::sqrt(std::fabs(b) / r);
}

}  // namespace

void InitStar(TFieldRender& r) {
    TDib& strip = r.StarDib.Dib;
    const int32_t cell = kStarSize + 1;
    DibCreate24(strip, kStarFrames * cell, kStarSize);
    if (strip.Width <= 0) return;
    DibFillRect(strip, 0, 0, strip.Width, strip.Height, 0xFFFFFF);
    const double c = (kStarSize - 1) / 2.0;
    for (int32_t f = 0; f < kStarFrames; ++f) {
        const TStarFrame& s = kFrames[f];
        for (int32_t y = 0; y < kStarSize; ++y)
            for (int32_t x = 0; x < kStarSize; ++x) {
                const double dx = x - c, dy = y - c;
                const double straight = Sparkle(dx, dy, s.Ray);
                // The diagonal rays: the same shape turned by 45 degrees.
                const double diagonal = Sparkle((dx + dy) / std::sqrt(2.0), (dx - dy) / std::sqrt(2.0),
                                                s.Ray * s.Diagonal);
                const double k = std::min(straight, diagonal);
                if (k > 1.0) continue;
                const double dist = std::sqrt(dx * dx + dy * dy) / s.Ray;
                const TColor colour = dist < 0.22 ? s.Core : k < 0.8 ? s.Body : s.Edge;
                DibSetPixel(strip, f * cell + x, y, colour);
            }
    }
}

}  // namespace px
