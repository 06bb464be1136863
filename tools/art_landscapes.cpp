// The landscape pictures. Each is built back to front: sky, far land, near
// land, water (which mirrors what is already drawn), foreground.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art_pictures.h"

namespace px::art {

namespace {

constexpr float kPi = 3.14159265f;

float Ridged(float x, float y, int32_t octaves, uint32_t seed) {
    float sum = 0, w = 0.5f, total = 0;
    for (int32_t o = 0; o < octaves; ++o) {
        const float n = 1 - std::fabs(2 * Noise(x, y, seed + static_cast<uint32_t>(o) * 77u) - 1);
        sum += w * n * n;
        total += w;
        x *= 2.1f;
        y *= 2.1f;
        w *= 0.5f;
    }
    return sum / total;
}

// A sky from `top` to `horizon` colour down to row `horizonY`, with heaped
// clouds lit from `light` and thin high streaks.
void Sky(TCanvas& c, int32_t horizonY, TRgb top, TRgb horizon, TRgb cloudLit, TRgb cloudShade, uint32_t seed,
         float cover) {
    // Rows run 40 past horizonY, capped at the canvas height, so the sky reaches behind the first
    // land drawn later; below horizonY t clamps to 1, giving the horizon colour plus clouds.
    for (int32_t y = 0; y < std::min(horizonY + 40, c.H()); ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The 0.8 power makes the colour move toward the horizon colour faster near the top:
            // halfway down, t = 0.5^0.8 ≈ 0.57.
            const float t = std::pow(Clamp01(fy / static_cast<float>(horizonY)), 0.8f);
            TRgb col = Mix(top, horizon, t);
            // Cirrus: long thin streaks.
            const float streak = Fbm(fx / 500, fy / 25, 4, seed + 5);
            col = Mix(col, cloudLit, 0.35f * SmoothStep(0.55f, 0.8f, streak));
            // Cumulus: a fractal field cut off at a threshold; the lower part
            // of each cloud lies in shade.
            const float n = Fbm(fx / 320, fy / 140, 6, seed);
            // cover sets the threshold: with cover 0.55 clouds begin where the field passes 0.45
            // and are fully dense at 0.67, so a larger cover clouds more of the sky.
            const float dens = SmoothStep(1 - cover, 1 - cover + 0.22f, n);
            if (dens > 0) {
                // The same field sampled 18 rows higher acts as a vertical slope: lit is 0.5 where
                // the two agree and moves 6 per unit of difference, clamped to [0, 1].
                const float below = Fbm(fx / 320, (fy - 18) / 140, 6, seed);
                const float lit = Clamp01(0.5f + (n - below) * 6);
                TRgb cl = Mix(cloudShade, cloudLit, lit);
                // Clouds fade toward the horizon; at t = 1 only 60% of their density shows.
                col = Mix(col, cl, dens * (1 - 0.4f * t));
            }
            c.At(x, y) = col;
        }
}

// A fir tree: stacked triangles, the lit side lighter.
void Fir(TCanvas& c, float x, float base, float h, TRgb dark, TRgb light) {
    const int32_t tiers = 4;
    for (int32_t i = 0; i < tiers; ++i) {
        // The apex rises faster with i than the base, so the tiers overlap. For h = 100, tier 0
        // runs from base - 33.7 (apex including the 0.12 h tip) down to base and is 28 wide each
        // side; tier 3 runs from base - 99 to base - 57.7 and is 11.2 wide.
        const float ty = base - h * (static_cast<float>(i) + 1) / (tiers + 0.6f);
        const float by = base - h * static_cast<float>(i) / (tiers + 1.2f);
        const float w = h * 0.28f * (1 - static_cast<float>(i) / (tiers + 1.0f));
        FillPolygon(c, {{x, ty - h * 0.12f}, {x + w, by}, {x - w, by}}, dark);
        // The light overlay shares the apex and left corner but ends just right of the centre
        // line, so only the left part of each tier brightens, at half opacity.
        FillPolygon(c, {{x, ty - h * 0.12f}, {x + w * 0.2f, by}, {x - w, by}}, light, 0.5f);
    }
    // The trunk, 5% of h wide and 6% tall, is drawn after the tiers so it shows over the bottom
    // tier's base.
    FillRect(c, x - h * 0.025f, base - h * 0.06f, x + h * 0.025f, base, Hex(0x3A2A1C));
}

// Mirrors rows above `waterY` into the rows below it, with waves bending the
// reflection and the water's own colour and glints over it.
void Water(TCanvas& c, int32_t waterY, int32_t bottom, TRgb tint, float tintK, float waveAmp, uint32_t seed) {
    // Rows are written top down but read only from rows above waterY (sy is clamped to waterY -
    // 1), so written water never feeds later reflections; everything to be mirrored must be drawn
    // before this call, and waterY must be at least 1.
    for (int32_t y = waterY; y < bottom; ++y) {
        const float depth = static_cast<float>(y - waterY);
        // persp grows with distance below the waterline, from 0.3 at waterY to 1.3 at 120 rows
        // down; it stretches both the wave pattern and the offsets, so nearer waves are larger.
        const float persp = 0.3f + depth / 120;
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float wave = Fbm(fx / (90 * persp), fy / (6 * persp), 3, seed);
            const float dx = (wave - 0.5f) * waveAmp * persp;
            const float dy = (Noise(fx / 40, fy / 4, seed + 1) - 0.5f) * waveAmp * 0.6f * persp;
            int32_t sx = std::clamp(static_cast<int32_t>(fx + dx), 0, c.W() - 1);
            // Row y mirrors row 2 * waterY - y - 1: the first water row reads waterY - 1, the next
            // waterY - 2, and dy jitters that row up or down.
            int32_t sy = std::clamp(static_cast<int32_t>(2 * waterY - fy - 1 + dy), 0, waterY - 1);
            TRgb r = c.At(sx, sy);
            // The tint grows with depth, by up to 0.15 more at 300 rows below the waterline.
            TRgb col = Mix(r, tint, tintK + 0.15f * Clamp01(depth / 300));
            // Ripple crests catch the light, troughs are darker.
            const float ripple = Noise(fx / (50 * persp), fy / (2.5f * persp), seed + 2);
            // Brightness ranges from 0.82 to 1.12 with the ripple noise.
            col = Scale(col, 0.82f + 0.3f * ripple);
            c.At(x, y) = col;
        }
    }
}

// Draws count blades at random rows between y0 and y1; t, the share of the way down, makes lower
// blades longer (minLen to maxLen, times 0.6 to 1.2) and thicker (1 to 2.6). Each blade takes five
// draws from d in a fixed order, so changing this moves every later draw of the caller's
// generator; y1 must differ from y0.
void GrassBlades(TCanvas& c, TDraws& d, int32_t count, float y0, float y1, TRgb dark, TRgb light, float minLen,
                 float maxLen) {
    for (int32_t i = 0; i < count; ++i) {
        const float y = d.Range(y0, y1);
        const float t = (y - y0) / (y1 - y0);
        const float x = d.Range(-10, static_cast<float>(c.W()) + 10);
        const float len = Lerp(minLen, maxLen, t) * d.Range(0.6f, 1.2f);
        const float lean = d.Range(-0.5f, 0.5f);
        const TRgb col = Mix(dark, light, d.Unit());
        StrokeLine(c, x, y, x + lean * len, y - len, Lerp(1.0f, 2.6f, t), col, 0.9f);
    }
}

// Petals is the petal count; in Flower each petal is 0.95 of the petal radius long and that radius
// divided by Long wide.
struct TFlowerKind {
    TRgb Petal, Centre;
    int32_t Petals;
    float Long;  // petal length over width
};

void Flower(TCanvas& c, float x, float y, float r, const TFlowerKind& k, float turn) {
    if (r < 2.2f) {
        FillEllipse(c, x, y, r, r * 0.8f, k.Petal);
        return;
    }
    for (int32_t p = 0; p < k.Petals; ++p) {
        const float a = turn + 2 * kPi * static_cast<float>(p) / static_cast<float>(k.Petals);
        const float pr = r * 0.55f;
        // Petals seen a little from above: squashed vertically.
        const float px = x + std::cos(a) * pr, py = y + std::sin(a) * pr * 0.7f;
        FillTurnedEllipse(c, px, py, pr * 0.95f, pr / k.Long, a, Scale(k.Petal, 0.8f + 0.2f * std::sin(a + 1)));
    }
    FillEllipse(c, x, y, r * 0.28f, r * 0.24f, k.Centre);
}

}  // namespace

// Draws sky, three ranges, forest, lake, shore, meadow, flowers and boulders in that order. One
// generator seeded 101 serves every random stage after the ranges, so the number and order of its
// draws fix every later position; the placements assume a 1600 px wide canvas.
void DrawMountainLake(TCanvas& c) {
    const int32_t waterY = 720, shoreY = 1010;
    Sky(c, 560, Hex(0x2F68B8), Hex(0xBFD8EE), Hex(0xFFFFFF), Hex(0x8E9BB0), 1, 0.55f);
    // Three mountain ranges, far to near.
    struct TRange {
        float Base, Amp, Scale;
        uint32_t Seed;
        TRgb Rock, Shadow;
        float Haze;
        float Snow;
    };
    // Base is the ridge row where the ridged noise is 0, Amp how far it can rise, Scale the
    // horizontal noise size in pixels; Haze mixes toward pale blue, and Snow, when above 0, sets
    // the snow depth as a share of Amp.
    const TRange ranges[] = {
        {560, 380, 520, 10, Hex(0x8C98B8), Hex(0x3E4A70), 0.25f, 0.22f},
        {650, 300, 300, 20, Hex(0x8A7E70), Hex(0x4A4038), 0.12f, 0.2f},
        {700, 150, 260, 30, Hex(0x4E6A3A), Hex(0x2A3C22), 0.05f, 0.0f},
    };
    for (const TRange& r : ranges) {
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x);
            const float ridge = Ridged(fx / r.Scale, 0.5f, 5, r.Seed);
            // Squaring the ridged value and scaling by 1.4 sharpens the peaks: at ridge 1 the far
            // range rises 380 * 1.4 = 532 rows above its base, to row 28.
            const float top = r.Base - r.Amp * ridge * ridge * 1.4f;
            // Each column fills down to the water line; nearer ranges, drawn later, cover farther
            // ones.
            for (int32_t y = std::max(0, static_cast<int32_t>(top)); y < waterY; ++y) {
                const float fy = static_cast<float>(y);
                // A one-pixel anti-aliased edge: with top at 100.3, row 100 is blended at 0.7 and
                // rows below at 1.
                const float cov = Clamp01(fy - top + 1);
                // Light from the left: the slope of the rock noise along x.
                const float n0 = Fbm(fx / 60, fy / 45, 5, r.Seed + 1);
                const float n1 = Fbm((fx + 3) / 60, fy / 45, 5, r.Seed + 1);
                // n0 - n1 is the slope of the rock noise over 3 pixels; scaled by 9 and centred on
                // 0.5 it chooses between the shadow and rock colours.
                const float lit = Clamp01(0.5f + (n0 - n1) * 9);
                TRgb col = Mix(r.Shadow, r.Rock, lit);
                // Strata and scree.
                col = Scale(col, 0.85f + 0.3f * Noise(fx / 9, fy / 2.5f + n0 * 6, r.Seed + 2));
                if (r.Snow > 0) {
                    const float below = fy - top;
                    // Snow reaches Amp * Snow times 0.6 to 1.4 below the ridge; for the far range
                    // at noise 0.5 that is 380 * 0.22 = 83.6 rows.
                    const float snowLine = r.Amp * r.Snow * (0.6f + 0.8f * Fbm(fx / 90, fy / 60, 4, r.Seed + 3));
                    // Snow lies on the upper slopes and runs down the gullies.
                    const float gully = Noise(fx / 14, fy / 60, r.Seed + 5);
                    // The gully term subtracts up to 70 from the depth, so the snow runs farther
                    // down inside gullies.
                    const float snow = SmoothStep(snowLine, snowLine - 12, below - 70 * gully * gully);
                    col = Mix(col, Mix(Hex(0xA8B8D8), Hex(0xFAFCFF), lit), snow);
                } else {
                    // Wooded foothills: crowns of trees as small bumps.
                    const float crowns = Noise(fx / 7, fy / 6, r.Seed + 4);
                    col = Mix(col, Hex(0x6E8C48), 0.35f * crowns * lit);
                }
                // Haze is strongest at the ridge and eases by up to 40% over the first 200 rows
                // below it.
                col = Mix(col, Hex(0xB8CCE4), r.Haze * (1 - 0.4f * Clamp01((fy - top) / 200)));
                c.Blend(x, y, col, cov);
            }
        }
    }
    // The forest along the shore, drawn back to front.
    TDraws d(101);
    std::vector<TPt> firs;
    for (int32_t i = 0; i < 900; ++i) firs.push_back({d.Range(-20, 1620), d.Range(650, 725)});
    // Sorting by Y draws the farther, higher trees first so nearer ones overlap them.
    std::sort(firs.begin(), firs.end(), [](const TPt& a, const TPt& b) { return a.Y < b.Y; });
    for (const TPt& f : firs) {
        // Groves of taller and shorter trees, some of them larches turning
        // yellow, so the forest differs along the shore.
        const float grove = Fbm(f.X / 160, 0, 3, 102);
        // In sparse groves about 60% of trees are skipped; the draw happens only when grove < 0.3,
        // so how many draws a tree takes depends on the grove field.
        if (grove < 0.3f && d.Unit() < 0.6f) continue;
        // Height grows 0.4 per row below 650 and by 0.6 to 1.7 times with the grove: at Y 700, a
        // draw of 15 and grove 0.5, (30 + 20 + 15) * 1.15 = 74.75.
        const float h = (30 + (f.Y - 650) * 0.4f + d.Range(0, 30)) * (0.6f + 1.1f * grove);
        // Larches grow where a slow noise along x exceeds 0.72, and even there about 30% stay
        // green; the draw again happens only past the noise test.
        const bool larch = Noise(f.X / 90, 5, 103) > 0.72f && d.Unit() < 0.7f;
        const TRgb dark = larch ? Mix(Hex(0x8A7A20), Hex(0xC8A030), d.Unit()) : Mix(Hex(0x12301E), Hex(0x3A5A2A), d.Unit());
        Fir(c, f.X, f.Y, h, dark, larch ? Hex(0xF0D070) : Hex(0x7AA050));
    }
    // The lake comes after the mountains and forest so that it mirrors them.
    Water(c, waterY, shoreY, Hex(0x1E4A6A), 0.3f, 14, 7);
    // The shore: pebbles on sand.
    for (int32_t y = shoreY - 6; y < 1050; ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The sand's top edge wavers between shoreY - 4 and shoreY + 4; pixels above it keep
            // the water.
            const float edge = static_cast<float>(shoreY) - 4 + 8 * Noise(fx / 30, 0, 33);
            if (fy < edge) continue;
            c.At(x, y) = Scale(Mix(Hex(0xA89478), Hex(0x6E6050), Noise(fx / 4, fy / 3, 34)), 0.8f + 0.3f * Noise(fx / 40, fy / 10, 35));
        }
    for (int32_t i = 0; i < 500; ++i) {
        // Pebbles, 1.3 times wider than high with radius 2 to 7, are scattered over rows 1000 to
        // 1045 so they also cover the sand's edge.
        const float x = d.Range(0, 1600), y = d.Range(1000, 1045), r = d.Range(2, 7);
        FillEllipse(c, x, y, r * 1.3f, r, Mix(Hex(0x8A8078), Hex(0xD0C8BC), d.Unit()));
    }
    // The meadow in front.
    for (int32_t y = 1030; y < c.H(); ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float n = Fbm(fx / 120, fy / 60, 4, 40);
            // The meadow overwrites everything from row 1030 down, including the lower pebbles.
            c.At(x, y) = Mix(Hex(0x3F6A24), Hex(0x8AAE44), n);
        }
    // 16000 blades between rows 1030 and 1215, from 8 long at the back to 34 at the front.
    GrassBlades(c, d, 16000, 1030, 1215, Hex(0x2C5018), Hex(0xA4C860), 8, 34);
    const TFlowerKind kinds[] = {{Hex(0xFFFFFF), Hex(0xF0C020), 12, 3.0f},
                                 {Hex(0xF4D020), Hex(0xC08010), 5, 1.6f},
                                 {Hex(0x9A6AD0), Hex(0xF0E0A0), 6, 2.0f},
                                 {Hex(0xE84A5A), Hex(0x402020), 5, 1.4f}};
    for (int32_t i = 0; i < 700; ++i) {
        const float y = d.Range(1040, 1200);
        const float x = d.Range(0, 1600);
        // A slow noise field picks the kind, so each kind gathers in patches; 3.99 keeps the index
        // at 3 when the noise reaches 1.
        const int32_t k = static_cast<int32_t>(Noise(x / 150, y / 80, 41) * 3.99f);
        // The radius grows from 3 at row 1040 to 11 at row 1200.
        Flower(c, x, y, 3 + (y - 1040) * 0.05f, kinds[k], d.Range(0, 6.28f));
    }
    // A few boulders at the water's edge.
    for (int32_t i = 0; i < 7; ++i) {
        // Seven boulders about 220 px apart, jittered by up to 60; the centre is raised 0.4 r so
        // each sits on the ground.
        const float x = 120 + 220 * static_cast<float>(i) + d.Range(-60, 60), y = d.Range(1020, 1060), r = d.Range(18, 40);
        ForEllipse(c, x, y - r * 0.4f, r * 1.4f, r, [&](int32_t px, int32_t py, float u, float v, float cov) {
            // Light from the upper left: lit falls as u (right) and v (down) grow, and is 0.55 at
            // the centre.
            const float lit = Clamp01(0.55f - 0.5f * u - 0.4f * v);
            const float grain = Noise(static_cast<float>(px) / 3, static_cast<float>(py) / 3, 50);
            c.Blend(px, py, Scale(Mix(Hex(0x5A5650), Hex(0xC4BEB0), lit), 0.85f + 0.3f * grain), cov);
        });
    }
}

// Order matters: sky, sun glow, hills, two rows of houses, quay, lamps, then Water mirrors
// everything above row 760, and the boats come last with their own reflections. The generator
// seeded 202 serves both houses and boats, so any change to the draws in the house loop moves the
// boats.
void DrawHarbourAtDusk(TCanvas& c) {
    const int32_t quayY = 720, waterY = 760;
    Sky(c, 560, Hex(0x22204E), Hex(0xF09050), Hex(0xFFB080), Hex(0x6A3E6A), 2, 0.3f);
    // The sun's glow low over the hills.
    c.Shade([&](int32_t x, int32_t y, TRgb& p) {
        // The glow lies only above the water: a Gaussian of 180 px around (1180, 560), at 0.7
        // strength in its centre.
        if (y > waterY) return;
        const float dx = static_cast<float>(x) - 1180, dy = static_cast<float>(y) - 560;
        const float g = std::exp(-(dx * dx + dy * dy) / (2 * 180.0f * 180.0f));
        p = Mix(p, Hex(0xFFD890), 0.7f * g);
    });
    // Hills behind the town.
    for (int32_t x = 0; x < c.W(); ++x) {
        const float fx = static_cast<float>(x);
        // Hill tops lie between rows 380 and 470.
        const float top = 470 - 90 * Fbm(fx / 350, 3, 4, 60);
        for (int32_t y = static_cast<int32_t>(top); y < quayY; ++y) {
            const float n = Fbm(fx / 20, static_cast<float>(y) / 14, 3, 61);
            c.Blend(x, y, Mix(Hex(0x3A2E58), Hex(0x6A4A70), n * 0.8f + 0.2f * Clamp01((static_cast<float>(y) - top) / 120)),
                    Clamp01(static_cast<float>(y) - top + 1));
        }
    }
    TDraws d(202);
    const TRgb walls[] = {Hex(0xD89A5A), Hex(0xC06048), Hex(0x4E8A8A), Hex(0xE8D4A8), Hex(0xD88A98),
                          Hex(0x6A8AC0), Hex(0xB8B070), Hex(0xE0B040)};
    struct TLit {
        float X, Y;
    };
    // Two rows of houses: the back row higher up the slope and darker.
    for (int32_t row = 0; row < 2; ++row) {
        // The back row stands on row 620 at 55% brightness, the front row on the quay at 720 at
        // 80%.
        const float base = row == 0 ? 620.0f : static_cast<float>(quayY);
        const float dim = row == 0 ? 0.55f : 0.8f;
        // Houses are placed left to right from a small negative start until x reaches 1600, so
        // each row covers the full width.
        float x = d.Range(-60, 0);
        while (x < 1600) {
            const float w = d.Range(80, 150), h = d.Range(130, 250) * (row == 0 ? 0.8f : 1.0f);
            // A front-row house starting between x 560 and 700 becomes a 380-tall tower with a
            // spire and a clock.
            const bool tower = row == 1 && x > 560 && x < 700;
            const float hh = tower ? 380 : h;
            const TRgb wall = Scale(walls[d.Below(8)], dim);
            // Each house's noise seed comes from its x, so neighbouring houses get different
            // plaster.
            const uint32_t s = static_cast<uint32_t>(x * 3);
            for (int32_t py = static_cast<int32_t>(base - hh); py < static_cast<int32_t>(base); ++py)
                for (int32_t px = static_cast<int32_t>(x); px < static_cast<int32_t>(x + w); ++px) {
                    const float n = Fbm(static_cast<float>(px) / 12, static_cast<float>(py) / 12, 3, s);
                    // The right side of each house turned away from the sun.
                    const float side = static_cast<float>(px) > x + w * 0.82f ? 0.75f : 1.0f;
                    c.Blend(px, py, Scale(wall, (0.8f + 0.35f * n) * side), 1);
                }
            // Roof: a gable or a stepped front.
            const TRgb roof = Scale(Mix(Hex(0x8A3A28), Hex(0x4A4A58), d.Unit()), dim);
            if (tower) {
                FillPolygon(c, {{x - 4, base - hh}, {x + w / 2, base - hh - 160}, {x + w + 4, base - hh}}, Scale(Hex(0x3E6A5A), dim));
                FillEllipse(c, x + w / 2, base - hh + 60, 26, 26, Hex(0xF0E8C8));
                StrokeLine(c, x + w / 2, base - hh + 60, x + w / 2 + 14, base - hh + 50, 3, Hex(0x202020));
                StrokeLine(c, x + w / 2, base - hh + 60, x + w / 2, base - hh + 40, 3, Hex(0x202020));
            } else if (d.Unit() < 0.6f) {
                FillPolygon(c, {{x - 6, base - hh}, {x + w / 2, base - hh - w * 0.45f}, {x + w + 6, base - hh}}, roof);
                // Roof tiles.
                for (float ty = base - hh - w * 0.4f; ty < base - hh; ty += 7)
                    StrokeLine(c, x + w / 2 - (ty - (base - hh - w * 0.45f)) / 0.9f, ty, x + w / 2 + (ty - (base - hh - w * 0.45f)) / 0.9f, ty, 1, Scale(roof, 0.6f));
            } else {
                // A stepped front: three steps 18 tall, each a quarter of w narrower than the one
                // below.
                for (int32_t st = 0; st < 3; ++st) {
                    const float sw = w * (1 - 0.25f * static_cast<float>(st));
                    FillRect(c, x + (w - sw) / 2, base - hh - 18 * static_cast<float>(st + 1), x + (w + sw) / 2, base - hh - 18 * static_cast<float>(st), Scale(wall, 0.9f));
                }
            }
            // Windows: lit ones warm, the rest mirroring the sky.
            const float ww = row == 0 ? 12 : 16, wh = row == 0 ? 18 : 26;
            // Window rows start 30 below the top and stop 60 above the street in the front row,
            // leaving room for the door and awning, or 20 in the back row.
            for (float wy = base - hh + 30; wy + wh < base - (row == 1 ? 60 : 20); wy += wh + 22)
                for (float wx = x + 14; wx + ww < x + w - 10; wx += ww + 18) {
                    // About 45% of windows are lit; each lit one also gets a faint wide glow.
                    const bool lit = d.Unit() < 0.45f;
                    const TRgb glass = lit ? Mix(Hex(0xFFD070), Hex(0xFFF0B0), d.Unit()) : Scale(Hex(0x3A4A78), dim);
                    FillRect(c, wx - 2, wy - 2, wx + ww + 2, wy + wh + 2, Scale(Hex(0xF0E8D8), dim * 0.9f));
                    FillRect(c, wx, wy, wx + ww, wy + wh, glass);
                    StrokeLine(c, wx + ww / 2, wy, wx + ww / 2, wy + wh, 1.2f, Scale(Hex(0x403020), dim));
                    StrokeLine(c, wx, wy + wh / 2, wx + ww, wy + wh / 2, 1.2f, Scale(Hex(0x403020), dim));
                    if (lit) FillEllipse(c, wx + ww / 2, wy + wh / 2, ww * 1.4f, wh, Hex(0xFFC060), 0.12f);
                }
            if (row == 1) {
                // A door and an awning at street level.
                const float dx0 = x + w * d.Range(0.2f, 0.6f);
                FillRect(c, dx0, base - 48, dx0 + 22, base, Scale(Hex(0x4A2A1A), 0.9f));
                const TRgb awn = walls[d.Below(8)];
                // Eight stripes alternate the awning colour with off-white.
                for (int32_t st = 0; st < 8; ++st)
                    FillRect(c, x + 6 + static_cast<float>(st) * (w - 12) / 8, base - 66, x + 6 + static_cast<float>(st + 1) * (w - 12) / 8, base - 54,
                             st % 2 ? Hex(0xF4F0E8) : awn);
            }
            // Front-row houses abut exactly; back-row ones overlap or leave gaps of up to 10 px.
            x += w + (row == 0 ? d.Range(-10, 10) : 0);
        }
    }
    // The quay wall: dressed stone.
    for (int32_t y = quayY; y < waterY; ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            // Courses are 13 rows high and blocks 46 wide, each course shifted by 23 (half a
            // block) for a running bond; the first row of a course and the first column of a block
            // are joints, drawn at half brightness.
            const int32_t course = (y - quayY) / 13;
            const int32_t bx = (x + course * 23) / 46;
            const bool joint = (y - quayY) % 13 == 0 || (x + course * 23) % 46 == 0;
            // The tone is hashed from block and course, so it is even across each block.
            const float tone = HashUnit(static_cast<uint32_t>(bx), static_cast<uint32_t>(course), 70);
            TRgb col = Mix(Hex(0x6A5A58), Hex(0xA08878), tone);
            col = Scale(col, 0.85f + 0.25f * Noise(static_cast<float>(x) / 3, static_cast<float>(y) / 3, 71));
            c.At(x, y) = joint ? Scale(col, 0.5f) : col;
        }
    // Lamps along the quay.
    for (float lx = 60; lx < 1600; lx += 190) {
        StrokeLine(c, lx, quayY - 90, lx, quayY, 4, Hex(0x1E1A22));
        FillEllipse(c, lx, quayY - 96, 40, 40, Hex(0xFFD080), 0.18f);
        FillEllipse(c, lx, quayY - 96, 8, 10, Hex(0xFFF4C0));
    }
    // The water mirrors everything above row 760, the quay wall and lamps included.
    Water(c, waterY, c.H(), Hex(0x1C2A50), 0.35f, 22, 8);
    // Boats at their moorings, with their own reflections.
    for (int32_t i = 0; i < 7; ++i) {
        const float bx = 90 + 215 * static_cast<float>(i) + d.Range(-40, 40);
        const float by = d.Range(860, 1120);
        // Boats scale from 0.7 at row 860 to 1.4 at 1120.
        const float s = 0.7f + (by - 860) / 260 * 0.7f;
        const float len = 150 * s, hull = 30 * s;
        const TRgb hc = walls[d.Below(8)];
        // The mirrored boat (refl 1) is drawn first at 35% opacity with its heights flipped below
        // the waterline, then the boat itself over it.
        for (int32_t refl = 1; refl >= 0; --refl) {
            const float sign = refl ? -1.0f : 1.0f;
            const float a = refl ? 0.35f : 1.0f;
            const float wl = by;  // the waterline
            FillPolygon(c, {{bx - len / 2, wl - sign * hull}, {bx + len / 2 + 12 * s, wl - sign * hull * 1.2f}, {bx + len / 2 - 14 * s, wl}, {bx - len / 2 + 16 * s, wl}},
                        Scale(hc, 0.9f), a);
            // For the reflection the stripe and cabin are placed at mirrored offsets below the
            // waterline instead of being flipped by sign.
            FillRect(c, bx - len / 2, refl ? wl + hull * 0.7f : wl - hull - 1, bx + len / 2 + 8 * s, refl ? wl + hull * 0.85f : wl - hull + 4 * s, Hex(0xF4F0E0), a);
            FillRect(c, bx - len * 0.2f, refl ? wl + hull : wl - hull - 26 * s, bx + len * 0.15f, refl ? wl + hull + 26 * s : wl - hull, Hex(0xE8E0D0), a * 0.9f);
            StrokeLine(c, bx, wl - sign * hull, bx, wl - sign * (hull + 180 * s), 2.5f * s, Hex(0x3A2A20), a);
            // A stay runs from the mast top, 180 s above the hull, down to the bow.
            StrokeLine(c, bx, wl - sign * (hull + 180 * s), bx + len / 2, wl - sign * hull, 1, Hex(0x2A2020), a * 0.8f);
        }
    }
}

// Draws the sky to row 380, hills, 260 tree crowns along the horizon, a farmstead, the ground,
// then 26000 flowers, lupins and grass tufts sorted far to near, and butterflies; the generator
// seeded 303 feeds all random placement in that order.
void DrawFlowerMeadow(TCanvas& c) {
    const int32_t horizon = 380;
    Sky(c, horizon, Hex(0x3A7AD0), Hex(0xD0E4F4), Hex(0xFFFFFF), Hex(0xA0AAC0), 3, 0.6f);
    // Blue hills, then a line of trees.
    for (int32_t x = 0; x < c.W(); ++x) {
        const float fx = static_cast<float>(x);
        // Hill tops lie between rows 270 and 330.
        const float top = 330 - 60 * Fbm(fx / 400, 1, 3, 80);
        for (int32_t y = static_cast<int32_t>(top); y < horizon + 10; ++y)
            c.Blend(x, y, Mix(Hex(0x7890B8), Hex(0x98ACC8), Noise(fx / 30, static_cast<float>(y) / 20, 81)), Clamp01(static_cast<float>(y) - top + 1));
    }
    TDraws d(303);
    for (int32_t i = 0; i < 260; ++i) {
        const float x = d.Range(-30, 1630), r = d.Range(10, 38);
        // Crowns sit 0.4 r above the horizon with up to 6 of jitter; their lower part is covered
        // by the ground drawn later from horizon + 4.
        const float y = horizon - r * 0.4f + d.Range(-6, 6);
        const TRgb g = Mix(Hex(0x2A4A24), Hex(0x4E7A34), d.Unit());
        ForEllipse(c, x, y, r, r * 1.1f, [&](int32_t px, int32_t py, float u, float v, float cov) {
            const float leaf = Noise(static_cast<float>(px) / 3.5f, static_cast<float>(py) / 3.5f, 82);
            const float lit = Clamp01(0.6f - 0.4f * u - 0.5f * v);
            c.Blend(px, py, Scale(g, 0.7f + 0.5f * lit + 0.3f * (leaf - 0.5f)), cov);
        });
    }
    // A farmstead among the trees: house, barn and a poplar row.
    FillRect(c, 1060, horizon - 40, 1130, horizon + 10, Hex(0xE8DCC0));
    FillPolygon(c, {{1052, horizon - 40.0f}, {1095, horizon - 74.0f}, {1138, horizon - 40.0f}}, Hex(0xA83A24));
    // Four windows, at x 1070, 1088, 1106 and 1124.
    for (float wx = 1070; wx < 1125; wx += 18) FillRect(c, wx, horizon - 28, wx + 8, horizon - 16, Hex(0x3A4A6A));
    FillRect(c, 1140, horizon - 30, 1220, horizon + 10, Hex(0x8A3A2A));
    FillPolygon(c, {{1134, horizon - 30.0f}, {1180, horizon - 56.0f}, {1226, horizon - 30.0f}}, Hex(0x5A5A60));
    for (int32_t i = 0; i < 9; ++i) {
        const float x = 300 + static_cast<float>(i) * 22;
        // Nine poplars 22 apart from x 300, cycling through three shades.
        FillEllipse(c, x, horizon - 60, 9, 58, Mix(Hex(0x2E5A2A), Hex(0x4A7A34), static_cast<float>(i % 3) / 2));
    }
    // The meadow's ground: grass, lighter far off.
    for (int32_t y = horizon + 4; y < c.H(); ++y)
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float t = (fy - horizon) / (static_cast<float>(c.H()) - horizon);
            // The noise scale grows with t, so the grass pattern is coarser near the viewer.
            const float n = Fbm(fx / (40 + 200 * t), fy / (10 + 80 * t), 4, 84);
            c.At(x, y) = Mix(Mix(Hex(0x9AB45A), Hex(0x3E6A22), t), Hex(0xC8D070), 0.35f * n);
        }
    // Flowers and grass together, back to front, growing with nearness.
    const TFlowerKind kinds[] = {
        {Hex(0xE02A20), Hex(0x201010), 5, 1.3f},   // poppy
        {Hex(0x3A6AE0), Hex(0x20305A), 8, 2.5f},   // cornflower
        {Hex(0xFAFAF4), Hex(0xF2C020), 14, 3.5f},  // daisy
        {Hex(0xF8D418), Hex(0xD89010), 5, 1.5f},   // buttercup
        {Hex(0xE070B0), Hex(0xF8E0F0), 6, 1.8f},   // clover pink
    };
    struct TItem {
        float X, Y;
        int32_t Kind;  // 0..4 flower, 5 lupin, 6 grass tuft
    };
    std::vector<TItem> items;
    for (int32_t i = 0; i < 26000; ++i) {
        // More items far away, where they are small.
        const float t = std::pow(d.Unit(), 1.6f);
        // Rows run from horizon + 6 to 40 below the canvas, so the nearest items show only their
        // upper parts.
        const float y = horizon + 6 + t * (static_cast<float>(c.H()) + 40 - horizon);
        const float x = d.Range(-20, 1620);
        const float zone = Fbm(x / 260, y / 140, 3, 85);
        // The zone field picks kinds in patches: kind 0 up to zone ≈ 0.32, one kind more per
        // 1/8.5, and kind 4 from about 0.67.
        int32_t k = std::clamp(static_cast<int32_t>((zone - 0.2f) * 8.5f), 0, 4);
        // A quarter are re-picked at random; then 30% become grass tufts and, in high-zone
        // patches, 6% of the rest become lupins. The draws are conditional, so an item takes a
        // varying number of them.
        if (d.Unit() < 0.25f) k = d.Below(5);
        if (d.Unit() < 0.3f) k = 6;
        else if (zone > 0.62f && d.Unit() < 0.06f) k = 5;
        items.push_back({x, y, k});
    }
    // Sorting by Y draws far items first, so nearer, larger ones overlap them.
    std::sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) { return a.Y < b.Y; });
    for (const TItem& it : items) {
        // Scale grows linearly from 0.15 at the horizon to 2.05 at the bottom row, and beyond it
        // for items below the canvas.
        const float s = 0.15f + 1.9f * (it.Y - horizon) / (static_cast<float>(c.H()) - horizon);
        if (it.Kind == 6) {
            for (int32_t b = 0; b < 5; ++b) {
                const float lean = d.Range(-0.6f, 0.6f), len = 20 * s * d.Range(0.6f, 1.2f);
                StrokeLine(c, it.X, it.Y, it.X + lean * len, it.Y - len, 1.4f * s + 0.3f, Mix(Hex(0x2E5A1A), Hex(0xA8C85A), d.Unit()), 0.9f);
            }
        } else if (it.Kind == 5) {
            // A lupin: a spike of small blossoms on a stem.
            const TRgb lc = d.Unit() < 0.5f ? Hex(0x8A5AD0) : Hex(0xE080B0);
            const float h = 70 * s;
            StrokeLine(c, it.X, it.Y, it.X, it.Y - h * 1.1f, 1.8f * s + 0.3f, Hex(0x3A6A2A));
            // Fifteen blossoms from 40% to about 109% of h up the stem, smaller and less scattered
            // toward the tip.
            for (float f = 0; f < 1; f += 0.07f)
                FillEllipse(c, it.X + (d.Unit() - 0.5f) * 5 * s * (1.2f - f), it.Y - h * (0.4f + 0.7f * f), 4 * s * (1.3f - f), 3 * s, Scale(lc, 0.75f + 0.4f * d.Unit()));
        } else {
            const float r = 11 * s * d.Range(0.8f, 1.2f);
            // Only heads larger than 3 get a stem, running from 3 r below the head up to it.
            if (r > 3) StrokeLine(c, it.X, it.Y + r * 3, it.X + d.Range(-2, 2), it.Y, std::fmax(1.0f, r * 0.15f), Hex(0x3A6A2A));
            Flower(c, it.X, it.Y, r, kinds[it.Kind], d.Range(0, 6.28f));
        }
    }
    // Butterflies.
    for (int32_t i = 0; i < 9; ++i) {
        // Butterflies grow from 0.6 at row 500 to 1.6 at row 1100; their colour cycles through
        // three.
        const float x = d.Range(100, 1500), y = d.Range(500, 1100), s = 0.6f + (y - 500) / 600;
        const TRgb w = i % 3 == 0 ? Hex(0xF8A020) : (i % 3 == 1 ? Hex(0xF8F4E0) : Hex(0x4070E0));
        // Upper wings 10 by 6 turned ±0.6, lower wings 7 by 4 at 85%, then the body as a line.
        FillTurnedEllipse(c, x - 9 * s, y - 5 * s, 10 * s, 6 * s, -0.6f, w);
        FillTurnedEllipse(c, x + 9 * s, y - 5 * s, 10 * s, 6 * s, 0.6f, w);
        FillTurnedEllipse(c, x - 7 * s, y + 5 * s, 7 * s, 4 * s, 0.5f, Scale(w, 0.85f));
        FillTurnedEllipse(c, x + 7 * s, y + 5 * s, 7 * s, 4 * s, -0.5f, Scale(w, 0.85f));
        StrokeLine(c, x, y - 8 * s, x, y + 9 * s, 2.5f * s, Hex(0x201810));
    }
}

// Draws the night sky, stars, the moon's halo and disc, four hills far to near with trees (the
// second also with a village and church), then grass and pale flowers. The generator seeded 707
// serves stars, trees, village and grass in that order.
void DrawStarryHills(TCanvas& c) {
    const int32_t horizon = 760;
    TDraws d(707);
    // The night sky: deep blue, lighter near the horizon, with the Milky Way
    // running across it as a band of glowing clouds and dark lanes.
    c.Shade([&](int32_t x, int32_t y, TRgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float t = Clamp01(fy / horizon);
        p = Mix(Hex(0x070B24), Hex(0x2A4A7A), t * t);
        // The band is centred on the line fy = 120 + 0.42 fx (row 540 at x 1000); divided by 170,
        // the glow exp(-band²) falls to 1/e 170 rows off the line.
        const float band = std::fabs((fy - 120 - fx * 0.42f) / 170);
        const float glow = std::exp(-band * band) * Fbm(fx / 160, fy / 160, 6, 90);
        // Dark lanes dim the glow by up to 70%.
        const float lanes = SmoothStep(0.5f, 0.7f, Fbm(fx / 60, fy / 40, 5, 91));
        p = Add(p, Scale(Hex(0x8A88B8), 0.9f * glow * (1 - 0.7f * lanes)));
        p = Add(p, Scale(Hex(0x402858), 0.25f * Fbm(fx / 300, fy / 200, 4, 92)));
    });
    // Stars: thousands of faint ones, fewer bright ones with a glow.
    for (int32_t i = 0; i < 6000; ++i) {
        const float x = d.Range(0, 1600), y = d.Range(0, horizon);
        // pow(u, 8) keeps nearly every star faint: m exceeds 0.75 only when u > 0.965, about 3.5%
        // of the 6000, roughly 210 stars.
        const float m = std::pow(d.Unit(), 8.0f);
        const TRgb col = Mix(Mix(Hex(0xA8C0FF), Hex(0xFFE8C0), d.Unit()), Hex(0xFFFFFF), 0.5f);
        // Radius runs from 0.5 to 2.7; brighter stars are also more opaque.
        FillEllipse(c, x, y, 0.5f + 2.2f * m, 0.5f + 2.2f * m, col, 0.35f + 0.65f * Clamp01(m * 3 + d.Unit() * 0.5f));
        if (m > 0.75f) {
            FillEllipse(c, x, y, 10 * m, 10 * m, col, 0.15f);
            StrokeLine(c, x - 14 * m, y, x + 14 * m, y, 1, col, 0.5f);
            StrokeLine(c, x, y - 14 * m, x, y + 14 * m, 1, col, 0.5f);
        }
    }
    // The moon with its halo and seas.
    c.Shade([&](int32_t x, int32_t y, TRgb& p) {
        const float dx = static_cast<float>(x) - 1270, dy = static_cast<float>(y) - 210;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The halo is added within 400 px of the moon's centre (1270, 210); inside r = 60 the
        // exponential exceeds 1, so it is brightest under the disc.
        if (r < 400) p = Add(p, Scale(Hex(0x8088B0), 0.5f * std::exp(-(r - 60) / 90)));
    });
    ForEllipse(c, 1270, 210, 62, 62, [&](int32_t x, int32_t y, float u, float v, float cov) {
        const float seas = Fbm(static_cast<float>(x) / 18, static_cast<float>(y) / 18, 4, 93);
        // The rim darkens the disc to 75% at its edge.
        const float rim = 1 - 0.25f * (u * u + v * v);
        c.Blend(x, y, Scale(Mix(Hex(0xFFF8E0), Hex(0xB8B8A8), SmoothStep(0.45f, 0.7f, seas)), rim), cov);
    });
    // Rolling hills, far to near, each lit from the moon's side.
    struct THill {
        float Base, Amp;
        uint32_t Seed;
        TRgb Light, Dark;
    };
    const THill hills[] = {{700, 90, 94, Hex(0x4A6A9A), Hex(0x2A3A6A)},
                           {800, 110, 95, Hex(0x3E7A7A), Hex(0x1E3A4E)},
                           {930, 130, 96, Hex(0x4E7A4E), Hex(0x1E3A2E)},
                           {1080, 120, 97, Hex(0x5A6E3A), Hex(0x2A3220)}};
    int32_t hillNo = 0;
    for (const THill& h : hills) {
        // Each ridge is a sine with period 2π · 260 ≈ 1634 px and a phase from Seed, less up to 60
        // px of noise; the same function shades the slope and places trees and houses on that
        // hill.
        auto ridge = [&](float fx) {
            return h.Base - h.Amp * (0.5f + 0.5f * std::sin(fx / 260 + static_cast<float>(h.Seed))) -
                   60 * Fbm(fx / 300, 0, 3, h.Seed);
        };
        for (int32_t x = 0; x < c.W(); ++x) {
            const float fx = static_cast<float>(x);
            const float top = ridge(fx);
            const float slope = ridge(fx + 4) - top;  // positive: falling to the right
            for (int32_t y = std::max(0, static_cast<int32_t>(top)); y < c.H(); ++y) {
                const float fy = static_cast<float>(y);
                const float depth = fy - top;
                // Fields: bands following the hill's curve, each its own
                // tone, with rows of crops in some.
                const float band = depth / (26 + 14 * static_cast<float>(hillNo)) + 2.5f * Fbm(fx / 220, 0, 2, h.Seed + 1);
                // The field index joins the band (times 7) with a 180 px column that shifts 40 px
                // per band; each field hashes its own tone.
                const int32_t field = static_cast<int32_t>(band) * 7 + static_cast<int32_t>((fx + 40 * band) / 180);
                const float ft = HashUnit(static_cast<uint32_t>(field), h.Seed, 3);
                TRgb col = Mix(h.Dark, h.Light, 0.35f + 0.5f * ft);
                // Fields with ft above 0.4 are ploughed, the rest meadow.
                if (ft > 0.4f) {
                    // Rows of crops, each field ploughed its own way.
                    const float a = HashUnit(static_cast<uint32_t>(field), h.Seed, 4) * kPi;
                    // The row direction is hashed per field in [0, π); the rows repeat about every
                    // 14 px (2π / 0.45).
                    col = Scale(col, 0.88f + 0.2f * std::sin((fx * std::cos(a) + fy * std::sin(a)) * 0.45f));
                } else {
                    // Meadows: tufts and clover.
                    col = Scale(col, 0.9f + 0.25f * Fbm(fx / 12, fy / 9, 3, h.Seed + 6));
                }
                const float hedge = band - std::floor(band);
                // The first 6% of each band's depth becomes a dark hedge line.
                if (hedge < 0.06f) col = Scale(h.Dark, 0.7f);
                // Moonlight from upper right on the near slopes, fading down.
                const float lit = Clamp01(0.65f - slope * 0.12f) * (1 - 0.5f * Clamp01(depth / 300));
                col = Scale(col, 0.55f + 0.6f * lit + 0.2f * (Noise(fx / 5, fy / 4, h.Seed + 2) - 0.5f));
                c.Blend(x, y, col, Clamp01(depth + 1));
            }
        }
        // Trees along the ridge and hedgerows.
        for (int32_t i = 0; i < 70; ++i) {
            const float x = d.Range(0, 1600), y = ridge(x) + d.Range(0, 8) + 2;
            // Trees grow by 35% on each nearer hill.
            const float r = d.Range(6, 16) * (1 + 0.35f * static_cast<float>(hillNo));
            ForEllipse(c, x, y - r * 0.8f, r * 0.8f, r, [&](int32_t px, int32_t py, float u, float v, float cov) {
                const float leaf = Noise(static_cast<float>(px) / 2.5f, static_cast<float>(py) / 2.5f, 98);
                c.Blend(px, py, Scale(h.Dark, 0.6f + 0.6f * Clamp01(0.5f + 0.5f * u - 0.3f * v) + 0.3f * (leaf - 0.5f)), cov);
            });
        }
        // The village is drawn right after the second hill's trees, so the nearer hills drawn
        // later can cover its lower part.
        if (hillNo == 1) {
            // A village on the second hill: houses with lit windows and a
            // church.
            for (int32_t i = 0; i < 22; ++i) {
                // 22 houses about 17 px apart from x 300, set 18 to 48 below the ridge.
                const float x = 300 + static_cast<float>(i) * 17 + d.Range(-8, 8);
                const float y = ridge(x) + 18 + d.Range(0, 30);
                const float w = d.Range(14, 22), hh = d.Range(12, 18);
                FillRect(c, x, y - hh, x + w, y, Mix(Hex(0x505878), Hex(0x8A90A8), d.Unit()));
                FillPolygon(c, {{x - 2, y - hh}, {x + w / 2, y - hh - 8}, {x + w + 2, y - hh}}, Hex(0x2A2A40));
                // About 70% of houses get a lit window with a faint glow.
                if (d.Unit() < 0.7f) {
                    FillRect(c, x + 3, y - hh + 4, x + 7, y - hh + 9, Hex(0xFFD070));
                    FillEllipse(c, x + 5, y - hh + 6, 7, 7, Hex(0xFFC060), 0.2f);
                }
            }
            // The church stands at x 470, 30 below that hill's ridge, with a lit window in its
            // tower.
            const float cx = 470, cy = ridge(470) + 30;
            FillRect(c, cx, cy - 70, cx + 18, cy, Hex(0x7880A0));
            FillPolygon(c, {{cx - 2, cy - 70}, {cx + 9, cy - 115}, {cx + 20, cy - 70}}, Hex(0x3A3A58));
            FillRect(c, cx + 6, cy - 55, cx + 12, cy - 45, Hex(0xFFE090));
        }
        ++hillNo;
    }
    // Grass in front, catching the moonlight.
    GrassBlades(c, d, 9000, 1090, 1215, Hex(0x1A2A1A), Hex(0x7A9A7A), 10, 40);
    // 260 small pale flowers among the front grass.
    for (int32_t i = 0; i < 260; ++i) {
        const float x = d.Range(0, 1600), y = d.Range(1110, 1200);
        FillEllipse(c, x, y, 3, 3, Mix(Hex(0xD0D8F0), Hex(0xF0E0A0), d.Unit()));
    }
}

}  // namespace px::art
