// The weight's icon, drawn by code: a cast-iron weight with a carrying ring,
// lit from the upper left, edges smoothed by sampling each pixel 4 x 4 times.
#include <algorithm>
#include <cmath>

#include "field/weight.h"

namespace px {

namespace {

constexpr int kSub = 4;  // samples per pixel along each axis

// What covers a point of the icon (pixel units, y down): 0 nothing, 1 the
// ring, 2 the body.
int ShapeAt(double x, double y) {
    // The body: a trapezoid from row 13 to row 36, narrow on top, with
    // rounded top corners.
    const double top = 13.0, bottom = 36.5;
    if (y >= top && y <= bottom) {
        const double t = (y - top) / (bottom - top);
        const double half = 7.5 + t * 6.5;
        const double cx = 14.5;
        if (std::abs(x - cx) <= half) {
            // Round off the two top corners with a radius of 3.
            const double r = 3.0;
            const double cornerY = top + r;
            if (y < cornerY) {
                const double edge = cx + (x < cx ? -half : half);
                const double ccx = x < cx ? edge + r : edge - r;
                if ((x < cx ? x < ccx : x > ccx) && std::hypot(x - ccx, y - cornerY) > r) return 0;
            }
            return 2;
        }
    }
    // The ring above it: an annulus around (14.5, 8).
    const double d = std::hypot(x - 14.5, (y - 8.0) * 1.1);
    if (d <= 6.8 && d >= 3.4 && y < top + 1.0) return 1;
    return 0;
}

// The colour of a covered point, blue, green, red: dark iron, brighter to
// the upper left, a rim light along the body's top and a stamped plate.
void ColourAt(int kind, double x, double y, double& b, double& g, double& r) {
    double light;
    if (kind == 1) {
        // The ring is lit on its upper-left arc.
        const double a = std::atan2(y - 8.0, x - 14.5);
        light = 0.55 + 0.35 * std::cos(a + 2.3);
    } else {
        light = 0.62 - 0.30 * (x - 1.0) / 27.0 - 0.18 * (y - 13.0) / 24.0;
        if (y < 15.0) light += 0.25;                       // the bevel of the top edge
        if (y > 20.5 && y < 29.5 && std::abs(x - 14.5) < 6.0) {
            light -= 0.12;                                 // the sunken plate
            if (y < 21.5 || x < 9.5) light -= 0.10;        // its shadowed upper and left rims
            if (y > 28.5 || x > 19.5) light += 0.22;       // its lit lower and right rims
        }
    }
    light = std::clamp(light, 0.05, 1.0);
    // A blue-grey iron.
    b = 255.0 * light * 0.95;
    g = 255.0 * light * 0.88;
    r = 255.0 * light * 0.82;
}

}  // namespace

void MakeWeightIcon(TOwnedDib& icon) {
    DibCreate32(icon.Dib, kWeightIconW, kWeightIconH);
    const TDib& d = icon.Dib;
    if (d.Bits == nullptr) return;
    for (int32_t py = 0; py < kWeightIconH; ++py) {
        for (int32_t px = 0; px < kWeightIconW; ++px) {
            double sb = 0, sg = 0, sr = 0;
            int covered = 0;
            for (int j = 0; j < kSub; ++j) {
                for (int i = 0; i < kSub; ++i) {
                    const double x = px + (i + 0.5) / kSub, y = py + (j + 0.5) / kSub;
                    const int kind = ShapeAt(x, y);
                    if (kind == 0) continue;
                    double b, g, r;
                    ColourAt(kind, x, y, b, g, r);
                    sb += b;
                    sg += g;
                    sr += r;
                    ++covered;
                }
            }
            uint8_t* p = DibPixelPtr(d, px, py);
            if (covered == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            p[0] = static_cast<uint8_t>(std::nearbyint(sb / covered));
            p[1] = static_cast<uint8_t>(std::nearbyint(sg / covered));
            p[2] = static_cast<uint8_t>(std::nearbyint(sr / covered));
            p[3] = static_cast<uint8_t>(covered * 255 / (kSub * kSub));
        }
    }
}

}  // namespace px
