// Pattern pictures: the rose window, the quilt and the fractal. Patterns
// repeat, puzzles must not: every pane, patch and spiral gets its own
// colours and flaws, so no two pieces look alike.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art_pictures.h"

namespace px::art {

namespace {

constexpr float kPi = 3.14159265f;

// Cells of a jittered grid: the distance to the nearest and second nearest
// point and the nearest point's id.
struct TCell {
    float D1, D2;
    uint32_t Id;
};

TCell Voronoi(float x, float y, float size, uint32_t seed) {
    const float gx = x / size, gy = y / size;
    const int32_t ix = static_cast<int32_t>(std::floor(gx)), iy = static_cast<int32_t>(std::floor(gy));
    TCell best{1e9f, 1e9f, 0};
    for (int32_t j = iy - 1; j <= iy + 1; ++j)
        for (int32_t i = ix - 1; i <= ix + 1; ++i) {
            const uint32_t h = Hash(static_cast<uint32_t>(i), static_cast<uint32_t>(j), seed);
            const float px = (static_cast<float>(i) + 0.1f + 0.8f * HashUnit(h, 1, 0)) * size;
            const float py = (static_cast<float>(j) + 0.1f + 0.8f * HashUnit(h, 2, 0)) * size;
            const float d = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
            if (d < best.D1) {
                best.D2 = best.D1;
                best.D1 = d;
                best.Id = h;
            } else if (d < best.D2) {
                best.D2 = d;
            }
        }
    return best;
}

// Dressed stone: courses of blocks, each its own tone, with chisel marks.
TRgb Ashlar(float x, float y, uint32_t seed) {
    const float courseH = 64;
    const int32_t course = static_cast<int32_t>(std::floor(y / courseH));
    const float shift = static_cast<float>(course % 2) * 55 + HashUnit(static_cast<uint32_t>(course), seed, 1) * 30;
    const float bw = 110 + 40 * HashUnit(static_cast<uint32_t>(course), seed, 2);
    const int32_t block = static_cast<int32_t>(std::floor((x + shift) / bw));
    const float lx = x + shift - static_cast<float>(block) * bw, ly = y - static_cast<float>(course) * courseH;
    const uint32_t id = Hash(static_cast<uint32_t>(block), static_cast<uint32_t>(course), seed);
    TRgb col = Mix(Hex(0x8A8070), Hex(0xC8BCA4), HashUnit(id, 3, 0));
    col = Scale(col, 0.75f + 0.4f * Fbm(x / 30, y / 30, 5, seed + 1) + 0.16f * (Noise(x / 2, y / 2, seed + 2) - 0.5f));
    // Rain has streaked the wall, and lichen grows on some stones.
    col = Scale(col, 1 - 0.2f * SmoothStep(0.55f, 0.8f, Fbm(x / 12, y / 150, 3, seed + 3)));
    col = Mix(col, Hex(0x8A9A58), 0.55f * SmoothStep(0.66f, 0.76f, Fbm(x / 20, y / 20, 4, seed + 4)));
    const float mortar = std::fmin(std::fmin(lx, bw - lx), std::fmin(ly, courseH - ly));
    if (mortar < 3) return Mix(Hex(0x5A5248), col, mortar / 3 * 0.5f);
    if (lx < 6 || ly < 6) col = Scale(col, 1.08f);  // worn, lit top and left edges
    return col;
}

const TRgb kJewels[] = {Hex(0xB0101A), Hex(0x1A3AA8), Hex(0x0E7A4A), Hex(0xE0A010), Hex(0x7A1A8A),
                        Hex(0xD05010), Hex(0x1A8AA0), Hex(0x6A9A1A), Hex(0xC02A6A), Hex(0x2A2A90)};

}  // namespace

void DrawRoseWindow(TCanvas& c) {
    const float cx = 800, cy = 600;
    const float rings[] = {95, 215, 360, 470, 545};
    const int32_t sectors[] = {1, 8, 16, 24};
    // Four small round windows in the corners, and the great rose.
    struct TRound {
        float X, Y, R;
    };
    const TRound corners[] = {{150, 150, 115}, {1450, 150, 115}, {150, 1050, 115}, {1450, 1050, 115}};
    c.Shade([&](int32_t ix, int32_t iy, TRgb& p) {
        const float x = static_cast<float>(ix) + 0.5f, y = static_cast<float>(iy) + 0.5f;
        float dx = x - cx, dy = y - cy;
        float r = std::sqrt(dx * dx + dy * dy);
        int32_t ring = -1, sector = 0, window = 0;
        float bar = 1e9f;  // distance to the nearest stone bar
        float th = std::atan2(dy, dx) + kPi;  // 0 .. 2 pi
        if (r < rings[4]) {
            for (int32_t k = 0; k < 4; ++k)
                if (r < rings[k]) {
                    ring = k;
                    break;
                }
            if (ring < 0) {
                bar = 0;  // the outer rim is all stone
            } else {
                for (int32_t k = 0; k < 4; ++k) bar = std::fmin(bar, std::fabs(r - rings[k]));
                const float step = 2 * kPi / static_cast<float>(sectors[ring]);
                const float turn = ring == 2 ? step / 2 : 0;
                const float a = th + turn;
                sector = static_cast<int32_t>(a / step) % sectors[ring];
                if (sectors[ring] > 1) {
                    const float off = a - std::floor(a / step) * step;
                    bar = std::fmin(bar, std::fmin(off, step - off) * r);
                }
                if (ring == 3) {
                    // Roundels: a circle in each sector, stone around it.
                    const float mid = (static_cast<float>(sector) + 0.5f) * step - turn - kPi;
                    const float rm = (rings[2] + rings[3]) / 2;
                    const float ddx = x - (cx + rm * std::cos(mid)), ddy = y - (cy + rm * std::sin(mid));
                    const float dr = std::sqrt(ddx * ddx + ddy * ddy);
                    bar = std::fmin(bar, 46 - dr);
                }
                if (ring == 1) {
                    // Petal-shaped lights: stone between their rounded ends.
                    const float rel = (r - rings[0]) / (rings[1] - rings[0]);
                    const float off = std::fabs(std::fmod(a, step) / step - 0.5f) * 2;
                    bar = std::fmin(bar, (1 - std::pow(off, 2.0f) - rel * 0.6f) * 60);
                }
            }
        } else {
            for (int32_t k = 0; k < 4; ++k) {
                const float ddx = x - corners[k].X, ddy = y - corners[k].Y;
                const float d = std::sqrt(ddx * ddx + ddy * ddy);
                if (d < corners[k].R) {
                    window = k + 1;
                    r = d;
                    dx = ddx;
                    dy = ddy;
                    th = std::atan2(dy, dx) + kPi;
                    bar = std::fmin(corners[k].R - 18 - d, std::fabs(d - 40));
                    // A quatrefoil of four lights.
                    const float off = std::fmod(th + kPi / 4, kPi / 2);
                    bar = std::fmin(bar, std::fmin(off, kPi / 2 - off) * d);
                    sector = static_cast<int32_t>((th + kPi / 4) / (kPi / 2)) % 4 + (d < 40 ? 4 : 0);
                    ring = 10 + k;
                }
            }
        }
        if (ring < 0 || bar < 5) {
            // Stone: the wall, or the carved bars of the tracery with a
            // rounded profile.
            TRgb stone = Ashlar(x, y, 7);
            if (ring >= 0 || (r < rings[4] && window == 0)) {
                const float prof = ring < 0 ? 0.9f - 0.3f * std::fabs(r - (rings[4] + rings[3]) / 2) / 40 : 0.75f + 0.4f * Clamp01(bar / 5);
                stone = Scale(Mix(Hex(0x9A8E78), Hex(0xE0D4B8), Fbm(x / 25, y / 25, 5, 8)), prof);
                // Grain, weathering streaks and lichen.
                stone = Scale(stone, 0.9f + 0.2f * Noise(x / 2.5f, y / 2.5f, 9) - 0.15f * SmoothStep(0.6f, 0.8f, Fbm(x / 10, y / 120, 3, 10)));
                stone = Mix(stone, Hex(0x7A8A50), 0.5f * SmoothStep(0.68f, 0.78f, Fbm(x / 18, y / 18, 4, 11)));
            }
            if (ring >= 0 && bar >= 0 && bar < 5) stone = Mix(Hex(0x2A2622), stone, Clamp01(5 - bar));
            p = stone;
            return;
        }
        // Glass: small pieces held by lead, each of a slightly different
        // colour, lit more strongly towards the upper left.
        const TCell cell = Voronoi(x, y, ring == 0 ? 26.0f : 34.0f, 31);
        const uint32_t region = Hash(static_cast<uint32_t>(ring + 1), static_cast<uint32_t>(sector), 5);
        int32_t pick = static_cast<int32_t>(region % 10);
        if (ring == 0) {
            // The centre: a golden flower on deep blue.
            const float petal = std::fabs(std::cos(th * 4)) * 60 + 20;
            pick = r < 22 ? 3 : (r < petal ? (r < 40 ? 5 : 0) : 1);
        }
        TRgb glass = kJewels[pick];
        // Alternate pieces darker or lighter, and some of another colour.
        const float var = HashUnit(cell.Id, 9, 0);
        if (var < 0.12f && ring != 0) glass = kJewels[(pick + 3) % 10];
        glass = Scale(glass, 0.75f + 0.5f * var);
        const float mottle = Fbm(x / 14, y / 14, 4, 33);
        const float light = 0.75f + 0.5f * Clamp01(1.1f - (x + y) / 2400) + 0.25f * std::exp(-r / 300);
        glass = Scale(glass, light * (0.8f + 0.45f * mottle));
        // Bubbles and streaks in old glass.
        glass = Add(glass, Scale(Hex(0xFFFFFF), 0.12f * SmoothStep(0.72f, 0.8f, Noise(x / 4, y / 4, 34))));
        const float lead = cell.D2 - cell.D1;
        if (lead < 2.5f) glass = Mix(Hex(0x1C1A1C), glass, Clamp01(lead - 1.5f));
        if (bar < 7) glass = Mix(Hex(0x1C1A1C), glass, Clamp01(bar - 5));
        p = glass;
    });
}

namespace {

// The fabrics of the quilt: a pattern drawn in two or three colours over a
// 200 x 200 patch, (u, v) its local coordinates.
TRgb Fabric(int32_t kind, float u, float v, TRgb a, TRgb b, TRgb accent, uint32_t seed) {
    const float s = 200;
    switch (kind) {
        case 0:  // stripes on the diagonal
            return std::fmod(u + v, 28.0f) < 12 ? a : b;
        case 1: {  // gingham
            const bool cu = std::fmod(u, 24.0f) < 12, cv = std::fmod(v, 24.0f) < 12;
            return cu && cv ? a : (cu || cv ? Mix(a, b, 0.5f) : b);
        }
        case 2: {  // polka dots, offset rows
            const float row = std::floor(v / 25);
            const float du = std::fmod(u + (static_cast<int32_t>(row) % 2 ? 12.5f : 0), 25.0f) - 12.5f;
            const float dv = std::fmod(v, 25.0f) - 12.5f;
            return du * du + dv * dv < 36 ? a : b;
        }
        case 3: {  // eight-pointed star
            const float x = u - s / 2, y = v - s / 2;
            const float r = std::sqrt(x * x + y * y), t = std::atan2(y, x);
            const float star = 40 + 45 * std::pow(std::fabs(std::cos(t * 4)), 6.0f);
            if (r < 16) return accent;
            return r < star ? a : b;
        }
        case 4: {  // log cabin: strips round a centre square
            const float d = std::fmax(std::fabs(u - s / 2), std::fabs(v - s / 2));
            const int32_t strip = static_cast<int32_t>(d / 20);
            if (strip == 0) return accent;
            const bool dark = (u - s / 2) + (v - s / 2) > 0;
            return Scale(dark ? a : b, 0.85f + 0.1f * static_cast<float>(strip % 3));
        }
        case 5: {  // flying geese
            const float lv = std::fmod(v, 50.0f);
            const float half = std::fabs(u - s / 2);
            return half < lv * 2 ? a : b;
        }
        case 6: {  // a print of small flowers
            const TCell cl = Voronoi(u, v, 30, seed);
            if (cl.D1 < 3.5f) return accent;
            if (cl.D1 < 9) {
                const float t = std::atan2(v, u) * 5;
                return std::cos(t + cl.D1) > -0.2f ? a : b;
            }
            return b;
        }
        case 7: {  // pinwheel of half-square triangles
            const int32_t qu = u < s / 2 ? 0 : 1, qv = v < s / 2 ? 0 : 1;
            const float lu = std::fmod(u, s / 2), lv = std::fmod(v, s / 2);
            const bool upper = (qu ^ qv) ? lu > lv : lu + lv < s / 2;
            return upper ? a : b;
        }
        case 8: {  // plaid
            const float w1 = std::fmod(u, 60.0f) < 18 ? 1.0f : 0.0f, w2 = std::fmod(v, 60.0f) < 18 ? 1.0f : 0.0f;
            const float thin = std::fmod(u + 30, 60.0f) < 3 || std::fmod(v + 30, 60.0f) < 3 ? 1.0f : 0.0f;
            TRgb col = Mix(b, a, 0.45f * (w1 + w2));
            return Mix(col, accent, 0.8f * thin);
        }
        default: {  // chevrons
            const float z = std::fabs(std::fmod(u, 40.0f) - 20);
            return std::fmod(v + z, 30.0f) < 14 ? a : b;
        }
    }
}

const TRgb kCloth[] = {Hex(0xC0303A), Hex(0x2A5AA0), Hex(0xE8C050), Hex(0x3A8A5A), Hex(0xF0E6D0),
                       Hex(0x8A3A7A), Hex(0xE07A3A), Hex(0x6AB0D0), Hex(0x5A3A2A), Hex(0xD87AA0),
                       Hex(0x9AB040), Hex(0x2A2A4A)};

}  // namespace

void DrawPatchworkQuilt(TCanvas& c) {
    const int32_t patch = 200;
    c.Shade([&](int32_t ix, int32_t iy, TRgb& p) {
        const int32_t i = ix / patch, j = iy / patch;
        const float u = static_cast<float>(ix % patch) + 0.5f, v = static_cast<float>(iy % patch) + 0.5f;
        const uint32_t id = Hash(static_cast<uint32_t>(i), static_cast<uint32_t>(j), 60);
        // Every patch a different pattern from its neighbours, and its own
        // choice of three colours.
        const int32_t kind = (i * 3 + j * 7 + static_cast<int32_t>(id % 3)) % 10;
        const TRgb a = kCloth[id % 12];
        TRgb b = kCloth[(id / 12 + 3) % 12];
        if ((id % 12) == ((id / 12 + 3) % 12)) b = kCloth[(id + 5) % 12];
        const TRgb accent = kCloth[(id / 144 + 7) % 12];
        // Some patches are split in four smaller ones of a finer pattern.
        float fu = u, fv = v;
        if (id % 5 == 0) {
            fu = std::fmod(u * 2, 200.0f);
            fv = std::fmod(v * 2, 200.0f);
        }
        TRgb col = Fabric(kind, fu, fv, a, b, accent, id);
        // A fine print over the whole fabric: pin stripes, tiny dots or a
        // small cross-hatch, so no part of a patch is plain.
        const int32_t fine = static_cast<int32_t>((id >> 8) % 3);
        const float mu = std::fmod(u, 8.0f), mv = std::fmod(v, 8.0f);
        const bool mark = fine == 0 ? mu < 1.5f : (fine == 1 ? (mu - 4) * (mu - 4) + (mv - 4) * (mv - 4) < 2.5f : std::fabs(mu - mv) < 1 || std::fabs(mu + mv - 8) < 1);
        if (mark) col = Mix(col, Hex(0xFFFFF0), 0.18f);
        // The weave, fading and a little dirt from use.
        const float weave = (ix + iy) % 2 == 0 ? 1.0f : 0.95f;
        col = Scale(col, weave * (0.88f + 0.2f * Fbm(static_cast<float>(ix) / 90, static_cast<float>(iy) / 90, 3, 61)));
        // Padding makes each patch puff up between the seams.
        const float eu = std::fmin(u, patch - u) / 30, ev = std::fmin(v, patch - v) / 30;
        const float puff = Clamp01(std::fmin(eu, ev));
        col = Scale(col, 0.7f + 0.3f * std::sqrt(puff) - 0.06f * (u + v) / patch);
        // Hand stitching: a dashed line 10 px inside every seam, and along
        // one diagonal of the patch.
        const float inset = std::fmin(std::fmin(u, patch - u), std::fmin(v, patch - v));
        const bool onInset = std::fabs(inset - 10) < 1.2f;
        const bool onDiag = std::fabs(u - v) < 1.2f && id % 2 == 0;
        const float along = inset == u || inset == patch - u ? v : u;
        if ((onInset && std::fmod(along, 12.0f) < 7) || (onDiag && std::fmod(u, 12.0f) < 7)) col = Hex(0xF4EEDC);
        if (inset < 1.5f) col = Scale(col, 0.45f);
        p = col;
    });
}

void DrawFractal(TCanvas& c) {
    // A spiral valley on the edge of the Mandelbrot set, sampled 2 x 2 per
    // pixel, coloured by the smoothed escape count.
    const double centreX = -0.743643, centreY = 0.131825, width = 0.0052;
    const double step = width / c.W();
    const int32_t maxIter = 1800;
    const TRgb palette[] = {Hex(0x1E2C80), Hex(0x1A6AB0), Hex(0x40C0C0), Hex(0xF0F0B0), Hex(0xF0A020),
                            Hex(0xC02A20), Hex(0x7A1A60), Hex(0x4A2AA8)};
    const int32_t nPal = 8;
    c.Shade([&](int32_t ix, int32_t iy, TRgb& p) {
        TRgb sum{};
        for (int32_t s = 0; s < 4; ++s) {
            const double x0 = centreX + (ix - c.W() / 2 + 0.25 + 0.5 * (s % 2)) * step;
            const double y0 = centreY + (iy - c.H() / 2 + 0.25 + 0.5 * (s / 2)) * step;
            double x = 0, y = 0, x2 = 0, y2 = 0;
            int32_t n = 0;
            double trap = 1e9;
            // Stripes: the angle of the orbit's last few steps, which draws
            // fine swirls into the smooth outer bands.
            double stripes = 0;
            while (n < maxIter && x2 + y2 < 256) {
                y = 2 * x * y + y0;
                x = x2 - y2 + x0;
                x2 = x * x;
                y2 = y * y;
                trap = std::fmin(trap, std::fabs(x2 + y2 - 0.25));
                const double r2 = x2 + y2;
                if (r2 > 1e-12) {
                    // sin(5 arg z) = Im(z^5) / |z|^5.
                    const double im5 = y * (5 * x2 * x2 - 10 * x2 * y2 + y2 * y2);
                    stripes = 0.75 * stripes + 0.25 * (0.5 + 0.5 * im5 / (r2 * r2 * std::sqrt(r2)));
                }
                ++n;
            }
            TRgb col;
            if (n >= maxIter) {
                // Inside: deep colours from how close the orbit came to a
                // ring, so even the set itself has texture.
                const float t = static_cast<float>(std::fmin(1.0, std::sqrt(trap) * 3));
                col = Mix(Hex(0x30104A), Hex(0x050818), t);
            } else {
                const double nu = n + 1 - std::log2(std::log2(x2 + y2) / 2);
                const double pos = std::sqrt(std::fmax(nu, 0.0)) * 2.2;
                const int32_t k = static_cast<int32_t>(std::floor(pos));
                const float f = static_cast<float>(pos - k);
                col = Mix(palette[k % nPal], palette[(k + 1) % nPal], f * f * (3 - 2 * f));
                const float st = static_cast<float>(stripes);
                col = Scale(col, 0.55f + 0.65f * st);
            }
            sum = Add(sum, col);
        }
        p = Scale(sum, 0.25f);
    });
}

}  // namespace px::art
