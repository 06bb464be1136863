// The still life: fruit in and around a bowl on a checked cloth, a curtain
// and a patterned wall behind.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art_pictures.h"

namespace px::art {

namespace {

// Light from the upper left and a little in front.
float Diffuse(float u, float v) {
    // Treats (u, v) as a point on a unit sphere seen from the front, with v growing downwards, and
    // returns its cosine with the light (-0.5, -0.55, 0.67): 0.67 at the centre, about 1.0 at u =
    // v = -0.5. fmax stops points just outside the disc from taking a negative root.
    const float nz = std::sqrt(std::fmax(0.0f, 1 - u * u - v * v));
    const float l = -0.5f * u - 0.55f * v + 0.67f * nz;
    return Clamp01(l);
}

// The half vector has length about 1, so the highlight peaks at 1 near u = -0.27, v = -0.3; with
// power 40 the centre already falls to about 0.03.
float Specular(float u, float v, float power) {
    const float nz = std::sqrt(std::fmax(0.0f, 1 - u * u - v * v));
    // Half vector between the light and the eye.
    const float h = -0.27f * u - 0.3f * v + 0.915f * nz;
    return std::pow(Clamp01(h), power);
}

// A shaded fruit: its colour varies over the skin by `skin`, which gets
// the pixel and the point on the unit disc.
template <class Skin>
void Fruit(TCanvas& c, float x, float y, float rx, float ry, float shine, Skin skin) {
    // The skin colour is scaled by 0.22 plus 0.95 times the diffuse term, so the dark side keeps
    // some light and the lit side reaches 1.17 times the skin. The cloth's bounce and the
    // highlight are then added, and cov smooths the outline.
    ForEllipse(c, x, y, rx, ry, [&](int32_t px, int32_t py, float u, float v, float cov) {
        const TRgb base = skin(px, py, u, v);
        const float d = Diffuse(u, v);
        TRgb col = Scale(base, 0.22f + 0.95f * d);
        // Reflected light from the cloth below.
        col = Add(col, Scale(Hex(0x602020), 0.25f * Clamp01(v) * Clamp01(v)));
        col = Add(col, Scale(Hex(0xFFFFFF), shine * Specular(u, v, 40)));
        c.Blend(px, py, col, cov);
    });
}

void Shadow(TCanvas& c, float x, float y, float rx, float ry) {
    ForEllipse(c, x, y, rx, ry, [&](int32_t px, int32_t py, float u, float v, float cov) {
        c.Blend(px, py, Hex(0x201010), cov * 0.45f * (1 - std::sqrt(u * u + v * v) * 0.7f));
    });
}

void Apple(TCanvas& c, float x, float y, float r, TRgb red, TRgb green, uint32_t seed) {
    Shadow(c, x + r * 0.35f, y + r * 0.85f, r * 1.1f, r * 0.3f);
    Fruit(c, x, y, r, r * 0.92f, 0.45f, [&](int32_t px, int32_t py, float u, float v) {
        // Streaks running from the stem, a blush on one side.
        const float a = std::atan2(u, v + 1.2f);
        const float streak = 0.5f * Noise(a * 18, (u * u + v * v) * 3, seed);
        // Green on the right (u = 1 gives 0), full red on the left (u = -1 gives 1.2, clamped),
        // with noise moving the line by up to 0.2 either way.
        const float blush = Clamp01(0.6f - 0.6f * u + 0.4f * (Fbm(static_cast<float>(px) / 25, static_cast<float>(py) / 25, 3, seed + 1) - 0.5f));
        TRgb col = Mix(green, red, blush);
        col = Scale(col, 0.85f + 0.3f * streak);
        // Lenticels: small pale dots.
        if (Noise(static_cast<float>(px) / 2.2f, static_cast<float>(py) / 2.2f, seed + 2) > 0.86f) col = Mix(col, Hex(0xF0E0A0), 0.5f);
        return col;
    });
    StrokeLine(c, x, y - r * 0.8f, x + r * 0.12f, y - r * 1.15f, r * 0.08f, Hex(0x4A3020));
    FillTurnedEllipse(c, x + r * 0.3f, y - r * 1.05f, r * 0.28f, r * 0.1f, -0.4f, Hex(0x3A7A2A));
}

void Orange(TCanvas& c, float x, float y, float r, uint32_t seed) {
    Shadow(c, x + r * 0.35f, y + r * 0.85f, r * 1.1f, r * 0.3f);
    Fruit(c, x, y, r, r, 0.3f, [&](int32_t px, int32_t py, float, float) {
        const float dimple = Noise(static_cast<float>(px) / 1.8f, static_cast<float>(py) / 1.8f, seed);
        return Scale(Mix(Hex(0xF08A10), Hex(0xF8A830), Fbm(static_cast<float>(px) / 30, static_cast<float>(py) / 30, 2, seed + 1)), 0.85f + 0.25f * dimple);
    });
    FillEllipse(c, x + r * 0.1f, y - r * 0.75f, r * 0.07f, r * 0.05f, Hex(0x5A6A20));
}

void Pear(TCanvas& c, float x, float y, float r, uint32_t seed) {
    Shadow(c, x + r * 0.4f, y + r * 0.9f, r * 1.2f, r * 0.3f);
    // The skin is keyed on pixel coordinates only, so neck and body share one continuous skin; the
    // neck is drawn first so the body's outline covers its lower end.
    auto skin = [&](int32_t px, int32_t py, float, float) {
        TRgb col = Mix(Hex(0xB8C040), Hex(0xE8C850), Fbm(static_cast<float>(px) / 40, static_cast<float>(py) / 40, 3, seed));
        if (Noise(static_cast<float>(px) / 2, static_cast<float>(py) / 2, seed + 1) > 0.8f) col = Scale(col, 0.7f);
        return Mix(col, Hex(0xA05A30), 0.25f * Fbm(static_cast<float>(px) / 15, static_cast<float>(py) / 15, 2, seed + 2));
    };
    Fruit(c, x, y - r * 0.9f, r * 0.6f, r * 0.7f, 0.25f, skin);
    Fruit(c, x, y, r, r * 0.95f, 0.25f, skin);
    StrokeLine(c, x, y - r * 1.5f, x - r * 0.1f, y - r * 1.9f, r * 0.07f, Hex(0x4A3020));
}

void Grapes(TCanvas& c, float x, float y, float size, uint32_t seed) {
    TDraws d(seed);
    StrokeLine(c, x, y - size * 0.2f, x + size * 0.15f, y - size * 0.5f, size * 0.04f, Hex(0x5A4020));
    std::vector<TPt> berries;
    for (int32_t row = 0; row < 7; ++row) {
        // Integer division narrows the rows to 6, 6, 5, 4, 3, 2 and 2 berries, 28 in all, each row
        // centred on x.
        const int32_t n = 6 - row * 4 / 5;
        for (int32_t i = 0; i < n; ++i)
            berries.push_back({x + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * size * 0.17f + d.Range(-4, 4),
                               y - size * 0.1f + static_cast<float>(row) * size * 0.14f + d.Range(-4, 4)});
    }
    for (const TPt& b : berries) {
        const float r = size * d.Range(0.085f, 0.1f);
        const TRgb tone = Mix(Hex(0x4A1A4A), Hex(0x7A2A6A), d.Unit());
        Fruit(c, b.X, b.Y, r, r * 1.08f, 0.6f, [&](int32_t px, int32_t py, float, float) {
            // The bloom: a dusty grey sheen.
            return Mix(tone, Hex(0x9A90B0), 0.3f * Fbm(static_cast<float>(px) / 5, static_cast<float>(py) / 5, 2, seed + 1));
        });
    }
}

void Lemon(TCanvas& c, float x, float y, float r, uint32_t seed) {
    Shadow(c, x + r * 0.3f, y + r * 0.6f, r * 1.4f, r * 0.3f);
    Fruit(c, x, y, r * 1.3f, r * 0.85f, 0.35f, [&](int32_t px, int32_t py, float, float) {
        return Scale(Hex(0xF0D830), 0.85f + 0.25f * Noise(static_cast<float>(px) / 1.7f, static_cast<float>(py) / 1.7f, seed));
    });
    FillTurnedEllipse(c, x - r * 1.3f, y, r * 0.18f, r * 0.12f, 0, Hex(0xC8B020));
    FillTurnedEllipse(c, x + r * 1.3f, y, r * 0.18f, r * 0.12f, 0, Hex(0xC8B020));
}

}  // namespace

// Paints back to front, each layer over the last: wall, framed painting, curtain, cloth, bowl's
// back, fruit in the bowl, bowl's front, fruit on the cloth, knife. The curtain runs 10 rows past
// tableY, and the cloth then overwrites that strip.
void DrawFruitStillLife(TCanvas& c) {
    const float tableY = 690;
    // The wall: a damask of curling leaves in two tones, lit from the left
    // and darker towards the corners.
    c.Shade([&](int32_t ix, int32_t iy, TRgb& p) {
        const float x = static_cast<float>(ix), y = static_cast<float>(iy);
        const float cellW = 130, cellH = 170;
        const float row = std::floor(y / cellH);
        // Odd rows shift half a cell, like brickwork; lx and ly are the offset from the cell's
        // centre, -65 to 65 and -85 to 85.
        const float lx = std::fmod(x + (static_cast<int32_t>(row) % 2 ? cellW / 2 : 0), cellW) - cellW / 2;
        const float ly = std::fmod(y, cellH) - cellH / 2;
        const float r = std::sqrt(lx * lx * 1.6f + ly * ly);
        const float t = std::atan2(ly, std::fabs(lx));
        // A spiral of radius against three times the angle, faded to nothing at radius 70 so it
        // stays inside its 130 by 170 cell.
        const float motif = std::sin(r * 0.12f - t * 3) * Clamp01(1 - r / 70);
        const float leaf = SmoothStep(0.2f, 0.35f, motif);
        // Between the leaves: small diamonds, and thin gilded stripes.
        const float dx = std::fabs(std::fmod(x + 1000, cellW / 2) - cellW / 4), dy = std::fabs(std::fmod(y + cellH / 2, cellH) - cellH / 2);
        const float diamond = (dx / 12 + dy / 16 < 1) && r > 75 ? 1.0f : 0.0f;
        const float stripe = std::fabs(std::fmod(x + cellW / 4, cellW / 2) - cellW / 4) < 1.5f && r > 72 ? 1.0f : 0.0f;
        TRgb col = Mix(Hex(0x3A5A48), Hex(0x5E8068), std::fmax(leaf, 0.8f * diamond));
        col = Mix(col, Hex(0xB8A060), 0.6f * stripe);
        col = Scale(col, 0.85f + 0.3f * Fbm(x / 60, y / 60, 4, 120));
        // The light is 1.15 at (350, 200) and falls over an ellipse: at (1600, 1200) the root is
        // about 1.36 and the light about 0.40.
        const float light = 1.15f - 0.55f * std::sqrt(((x - 350) * (x - 350)) / (1600.0f * 1600) + ((y - 200) * (y - 200)) / (900.0f * 900));
        p = Scale(col, light);
    });
    // A small painting in a gilded frame: a sunny landscape.
    const float fx0 = 1080, fy0 = 80, fx1 = 1460, fy1 = 380, fw = 30;
    for (int32_t iy = static_cast<int32_t>(fy0); iy < static_cast<int32_t>(fy1); ++iy)
        for (int32_t ix = static_cast<int32_t>(fx0); ix < static_cast<int32_t>(fx1); ++ix) {
            const float x = static_cast<float>(ix), y = static_cast<float>(iy);
            // edge is the distance to the nearest outer side. The outer 30 pixels are moulding,
            // with prof rising from 0 to 1 halfway across and back to 0; the rest is the painting.
            const float edge = std::fmin(std::fmin(x - fx0, fx1 - 1 - x), std::fmin(y - fy0, fy1 - 1 - y));
            TRgb col;
            if (edge < fw) {
                // Moulding: rounded profile, beads, worn gilt.
                const float prof = std::sin(edge / fw * 3.14159f);
                const float bead = std::fabs(edge - fw * 0.55f) < 3 && std::fmod(x + y, 10.0f) < 6 ? 0.25f : 0.0f;
                col = Scale(Mix(Hex(0x8A6420), Hex(0xE8C060), prof), 0.8f + 0.3f * Noise(x / 3, y / 3, 126) + bead);
                if (edge < 2 || std::fabs(edge - fw + 1) < 1.5f) col = Scale(col, 0.5f);
            } else {
                const float horizon = 260 + 30 * std::sin((x - fx0) / 60) + 20 * Fbm(x / 40, 0, 3, 127);
                if (y < horizon) {
                    col = Mix(Hex(0x6AA0D8), Hex(0xF0E0B0), (y - fy0) / (horizon - fy0));
                    const float sun = std::hypot(x - 1380, y - 150);
                    if (sun < 26) col = Hex(0xFFF0A0);
                    col = Mix(col, Hex(0xFFFFFF), 0.5f * SmoothStep(0.55f, 0.75f, Fbm(x / 40, y / 20, 4, 128)));
                } else {
                    col = Mix(Hex(0x7A9A3A), Hex(0x3A5A2A), Clamp01((y - horizon) / 80));
                    col = Scale(col, 0.8f + 0.4f * Fbm(x / 8, y / 8, 3, 129));
                }
                // Old varnish and the canvas weave.
                col = Scale(Mix(col, Hex(0xC8A060), 0.2f), 0.92f + 0.08f * ((ix + iy) % 2));
            }
            c.At(ix, iy) = col;
        }
    // A curtain on the left: velvet in deep folds.
    for (int32_t iy = 0; iy < static_cast<int32_t>(tableY) + 10; ++iy)
        for (int32_t ix = 0; ix < 360; ++ix) {
            const float x = static_cast<float>(ix), y = static_cast<float>(iy);
            const float edge = 300 + 40 * std::sin(y / 90) + 30 * (y / tableY);
            if (x > edge + 1) continue;
            const float fold = std::sin(x / 22 + std::sin(y / 140) * 2) * 0.5f + 0.5f;
            TRgb col = Mix(Hex(0x2A0A1A), Hex(0x9A1A3A), std::pow(fold, 1.5f));
            col = Scale(col, 0.85f + 0.25f * Noise(x / 2, y / 6, 121) + 0.2f * Fbm(x / 40, y / 80, 2, 122));
            c.Blend(ix, iy, col, Clamp01(edge - x + 1));
        }
    // The cloth: red and white gingham seen in perspective, with folds.
    for (int32_t iy = static_cast<int32_t>(tableY); iy < c.H(); ++iy)
        for (int32_t ix = 0; ix < c.W(); ++ix) {
            const float x = static_cast<float>(ix), y = static_cast<float>(iy);
            // z falls from about 1.67 at tableY to 0.90 at the bottom row, so checks widen from
            // about 38 pixels (63 / z) to 70. Over the same rows v runs from 27.8 to 15.0, about
            // 13 rows of checks.
            const float z = 1000 / (y - tableY + 600);  // distance into the picture
            const float fold = 6 * Fbm(x / 200, y / 60, 3, 123);
            const float u = (x - 800) * z / 63 + fold * 0.15f, v = z / 0.06f + fold * 0.1f;
            // u goes negative left of x = 800 (to about -21), and fmod keeps the sign, so adding
            // 1000 keeps the alternation even there.
            const bool cu = std::fmod(u + 1000, 2.0f) < 1, cv = std::fmod(v, 2.0f) < 1;
            TRgb col = cu && cv ? Hex(0xB01828) : (cu || cv ? Hex(0xD88A8A) : Hex(0xF4EEE4));
            // The weave, the folds' light and shade, and the table's edge
            // far away in shadow.
            col = Scale(col, 0.92f + 0.08f * Noise(x / 1.5f, y / 1.5f, 124));
            // The fold noise 4 pixels to the right, minus the fold itself, is its slope along x,
            // lighting one side of each fold and darkening the other.
            const float slope = Fbm((x + 4) / 200, y / 60, 3, 123) * 6 - fold;
            col = Scale(col, 0.9f + slope * 0.9f);
            col = Scale(col, 0.75f + 0.25f * Clamp01((y - tableY) / 120));
            c.At(ix, iy) = col;
        }
    // The bowl: blue glazed earthenware with a painted band. Its dark
    // opening first, then the fruit in it, then its front over them.
    const float bx = 820, by = 700, bw = 330, bh = 190;
    Shadow(c, bx + 70, by + bh + 10, bw * 1.05f, 48);
    FillEllipse(c, bx, by + 10, bw, 46, Hex(0x3A5AA8));
    FillEllipse(c, bx, by + 14, bw - 14, 38, Hex(0x10204A));
    Orange(c, 700, 660, 92, 130);
    Apple(c, 880, 640, 96, Hex(0xC01818), Hex(0x90B030), 131);
    Grapes(c, 1010, 590, 260, 132);
    Apple(c, 790, 700, 88, Hex(0xD84020), Hex(0xE0C040), 133);
    Orange(c, 960, 705, 84, 134);
    ForEllipse(c, bx, by + 10, bw, bh, [&](int32_t px, int32_t py, float u, float v, float cov) {
        // The front half, below the rim's near edge.
        const float rim = 46.0f / bh * std::sqrt(std::fmax(0.0f, 1 - u * u));
        if (v < rim) return;
        const float d = Diffuse(u * 0.9f, v * 0.6f);
        TRgb col = Mix(Hex(0x1A3A8A), Hex(0x3A6AC0), d);
        // The band covers v from 0.42 to 0.58, and the 0.03 just below the rim becomes the light
        // lip.
        const float band = std::fabs(v - 0.5f);
        if (band < 0.08f) {
            // Painted leaves on the band.
            const float w = std::sin(u * 40 + std::sin(v * 30) * 2);
            col = w > 0.3f ? Hex(0xF0D8A0) : Hex(0xC04A20);
            col = Scale(col, 0.6f + 0.5f * d);
        }
        if (v - rim < 0.03f) col = Hex(0x8AA8E0);  // the lip catches the light
        col = Add(col, Scale(Hex(0xFFFFFF), 0.6f * Specular(u * 0.9f, v * 0.6f - 0.3f, 60)));
        col = Scale(col, 0.9f + 0.15f * Noise(static_cast<float>(px) / 3, static_cast<float>(py) / 3, 125));
        c.Blend(px, py, col, cov);
    });
    Pear(c, 330, 930, 95, 140);
    Apple(c, 530, 1020, 100, Hex(0x2A8A20), Hex(0xC8D040), 141);
    Lemon(c, 1270, 960, 80, 142);
    Orange(c, 1130, 1060, 96, 143);
    Apple(c, 1440, 1120, 92, Hex(0xA01020), Hex(0xE0A030), 144);
    Grapes(c, 820, 1040, 190, 145);
    // A knife on the cloth, its blade catching the light.
    FillPolygon(c, {{230, 1150}, {520, 1120}, {522, 1133}, {236, 1170}}, Hex(0xC8CCD4));
    StrokeLine(c, 234, 1152, 516, 1122, 2, Hex(0xFFFFFF), 0.8f);
    FillPolygon(c, {{520, 1118}, {660, 1104}, {664, 1124}, {524, 1136}}, Hex(0x5A3018));
    // Rivets every 22 pixels give six, at x 530 to 640, each raised a tenth of a pixel per pixel
    // to follow the handle's rise.
    for (float t = 530; t < 660; t += 22) FillEllipse(c, t, 1120 - (t - 520) * 0.1f, 3, 3, Hex(0xD0C090));
}

}  // namespace px::art
