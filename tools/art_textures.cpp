#include "tools/art_textures.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace px::art {

namespace {

// Every texture is sampled so that its noise lattices wrap exactly at the
// picture's edges: features that run off one side come back on the other.

struct TWoodLook {
    uint32_t Seed;
    int32_t BoardH;       // divides kTextureH
    TRgb Light, Dark;     // early and late wood
    float RingDensity;    // rings per pixel across the board
    float Figure;         // how far the rings wander
    int32_t Knots;        // knots per board, at most
};

// Ring value for wood: rising through the soft early wood to the dark
// late wood, then falling sharply at the next ring.
float Rings(float g) {
    const float f = g - std::floor(g);
    return std::pow(f, 2.5f) * (1 - SmoothStep(0.93f, 1.0f, f));
}

void DrawBoards(TCanvas& c, const TWoodLook& look) {
    // Whole boards only: a part board at the bottom would meet the top
    // board of the next tile without its gap.
    if (kTextureH % look.BoardH != 0) throw std::logic_error("board height must divide the texture height");
    const int32_t boards = kTextureH / look.BoardH;
    for (int32_t b = 0; b < boards; ++b) {
        const uint32_t bs = look.Seed * 131u + static_cast<uint32_t>(b) * 7919u;
        // Two end joints per row; the boards between them differ in tone.
        const float j1 = HashUnit(bs, 1, 0) * kTextureW;
        const float j2 = std::fmod(j1 + kTextureW * (0.35f + 0.3f * HashUnit(bs, 2, 0)), static_cast<float>(kTextureW));
        const float lo = std::fmin(j1, j2), hi = std::fmax(j1, j2);
        struct TKnot {
            float X, Y, R;
        };
        std::vector<TKnot> knots;
        for (int32_t k = 0; k < look.Knots; ++k)
            if (HashUnit(bs, 10, static_cast<uint32_t>(k)) < 0.55f)
                knots.push_back({HashUnit(bs, 11, static_cast<uint32_t>(k)) * kTextureW,
                                 look.BoardH * (0.25f + 0.5f * HashUnit(bs, 12, static_cast<uint32_t>(k))),
                                 6 + 8 * HashUnit(bs, 13, static_cast<uint32_t>(k))});
        for (int32_t yl = 0; yl < look.BoardH; ++yl) {
            const int32_t y = b * look.BoardH + yl;
            for (int32_t x = 0; x < kTextureW; ++x) {
                const float fx = static_cast<float>(x);
                const uint32_t seg = (fx >= lo && fx < hi) ? 1u : 0u;
                const uint32_t ss = bs + seg * 31u;
                // Rings: the distance across the board, bent by slow noise
                // along it; knots pull the rings into eyes around them.
                float g = static_cast<float>(yl) * look.RingDensity;
                g += look.Figure * Fbm(fx / 320, static_cast<float>(yl) / 500 + static_cast<float>(seg) * 5, 3, ss, 5, 0);
                g += 0.25f * Noise(fx / 80, static_cast<float>(yl) / 10, ss + 3, 20, 0);
                for (const TKnot& k : knots) {
                    float dx = fx - k.X;
                    if (dx > kTextureW / 2) dx -= kTextureW;
                    if (dx < -kTextureW / 2) dx += kTextureW;
                    const float dy = static_cast<float>(yl) - k.Y;
                    const float d = std::sqrt(dx * dx * 0.25f + dy * dy);
                    g += 3.0f * std::exp(-d / (k.R * 1.6f));
                    if (d < k.R * 0.5f) g += 2.0f;
                }
                const float ring = Rings(g);
                // Fine pores running with the grain.
                // Fibres: long thin streaks along the board.
                const float pores = 0.6f * Noise(fx / 40, static_cast<float>(yl) * 0.9f, ss + 9, 40, 0) +
                                    0.4f * Noise(fx / 3.2f, static_cast<float>(yl) * 1.3f, ss + 10, 500, 0);
                const float tone = 0.93f + 0.14f * HashUnit(bs, 20, seg) + 0.06f * (Fbm(fx / 100, static_cast<float>(yl) / 50, 2, ss + 4, 16, 0) - 0.5f);
                TRgb col = Mix(look.Light, look.Dark, 0.7f * ring + 0.3f * pores * pores);
                col = Scale(col, tone);
                // The gap between boards and the joints: a dark seam with a
                // faint bevel light beside it.
                float shade = 1.0f;
                if (yl < 2) shade = yl == 0 ? 0.45f : 0.75f;
                else if (yl < 4) shade = 1.08f;
                else if (yl >= look.BoardH - 2) shade = 0.85f;
                const float dj = std::fmin(std::fabs(fx - j1), std::fabs(fx - j2));
                if (dj < 1.0f) shade *= 0.55f;
                else if (dj < 2.0f) shade *= 0.85f;
                c.At(x, y) = Scale(col, shade);
            }
        }
    }
}

void DrawWood1(TCanvas& c) { DrawBoards(c, {101, 150, Hex(0xC9A46E), Hex(0x8A6236), 0.055f, 7, 0}); }
void DrawWood2(TCanvas& c) { DrawBoards(c, {202, 120, Hex(0x7A5234), Hex(0x3E2616), 0.07f, 9, 1}); }
void DrawWood3(TCanvas& c) { DrawBoards(c, {303, 200, Hex(0xE2C48C), Hex(0xB07A3E), 0.04f, 6, 3}); }
void DrawWood4(TCanvas& c) { DrawBoards(c, {404, 100, Hex(0xB0664A), Hex(0x6E3322), 0.08f, 8, 0}); }
void DrawWood5(TCanvas& c) { DrawBoards(c, {505, 150, Hex(0xA39C90), Hex(0x5E5850), 0.05f, 10, 2}); }

void DrawParquet(TCanvas& c) {
    // Basket weave: squares of four strips, turned a quarter from square to
    // square. 100 px squares fit the picture 16 x 12 times.
    const int32_t cell = 100, strip = 25;
    const TRgb light = Hex(0xD2A66A), dark = Hex(0x8C5A2C);
    for (int32_t y = 0; y < kTextureH; ++y)
        for (int32_t x = 0; x < kTextureW; ++x) {
            const int32_t ci = x / cell, cj = y / cell;
            const bool across = (ci + cj) % 2 == 0;
            const int32_t lx = x % cell, ly = y % cell;
            const int32_t k = across ? ly / strip : lx / strip;
            const float u = static_cast<float>(across ? lx : ly);  // along the strip
            const float v = static_cast<float>((across ? ly : lx) % strip);  // across it
            const uint32_t s = Hash(static_cast<uint32_t>(ci), static_cast<uint32_t>(cj), static_cast<uint32_t>(k));
            float g = v * 0.09f + 4.0f * Fbm(u / 70 + static_cast<float>(s % 97), v / 30, 2, s, 0, 0);
            g += 0.5f * Noise(u / 15, v / 6, s + 5);
            const float ring = Rings(g);
            const float pores = Noise(u / 3, v * 1.3f, s + 9);
            const float tone = 0.82f + 0.3f * HashUnit(s, 1, 1);
            TRgb col = Scale(Mix(light, dark, 0.7f * ring + 0.25f * pores * pores), tone);
            float shade = 1.0f;
            if (v < 1) shade = 0.6f;
            else if (v >= strip - 1) shade = 0.85f;
            if (u < 1) shade *= 0.6f;
            else if (u >= cell - 1) shade *= 0.85f;
            c.At(x, y) = Scale(col, shade);
        }
}

// Plaster: a tiling height field lit from the upper left. `coarse` is the
// size of the trowel marks in pixels (1600 and 1200 are multiples of it).
void DrawStucco(TCanvas& c, uint32_t seed, int32_t coarse, TRgb base, TRgb shadowTint, float relief) {
    const int32_t w = kTextureW, h = kTextureH;
    // The noise lattices wrap at whole cells only.
    if (w % coarse != 0 || h % coarse != 0) throw std::logic_error("trowel size must divide the texture size");
    std::vector<float> height(static_cast<size_t>(w) * static_cast<size_t>(h));
    const int32_t px = w / coarse, py = h / coarse;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(coarse);
            const float fy = static_cast<float>(y) / static_cast<float>(coarse);
            // Broad trowel strokes: flattened plateaus with sharp rims,
            // swirled so the lattice of the noise does not show.
            const float wx = fx + 0.8f * (Fbm(fx, fy, 2, seed + 20, px, py) - 0.5f) * 2;
            const float wy = fy + 0.8f * (Fbm(fx, fy, 2, seed + 21, px, py) - 0.5f) * 2;
            const float broad = Fbm(wx, wy, 3, seed, px, py);
            const float plateau = SmoothStep(0.42f, 0.62f, broad);
            // Sand in the surface.
            const float sand = Noise(static_cast<float>(x) / 2.5f, static_cast<float>(y) / 2.5f, seed + 7, w * 2 / 5, h * 2 / 5);
            const float mid = Fbm(fx * 4, fy * 4, 3, seed + 3, px * 4, py * 4);
            height[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                plateau * 6.0f + mid * 2.0f + sand * 0.8f;
        }
    auto H = [&](int32_t x, int32_t y) {
        x = (x + w) % w;
        y = (y + h) % h;
        return height[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float dx = (H(x + 1, y) - H(x - 1, y)) * relief;
            const float dy = (H(x, y + 1) - H(x, y - 1)) * relief;
            // Light from the upper left, normal (-dx, -dy, 1).
            const float lit = (dx * 0.6f + dy * 0.6f + 1.0f) / std::sqrt(dx * dx + dy * dy + 1.0f);
            const float tone = Fbm(static_cast<float>(x) / 400, static_cast<float>(y) / 400, 2, seed + 11, w / 400, h / 400);
            TRgb col = Mix(base, shadowTint, 0.35f * (1 - tone));
            c.At(x, y) = Scale(col, 0.55f + 0.45f * lit);
        }
}

void DrawStucco1(TCanvas& c) { DrawStucco(c, 11, 80, Hex(0xE8DCC4), Hex(0xB8A888), 0.35f); }
void DrawStucco4(TCanvas& c) { DrawStucco(c, 44, 200, Hex(0xC98E5E), Hex(0x8E5A3A), 0.6f); }

const TTextureDesign kTextures[] = {
    {"parquet", DrawParquet}, {"stucco1", DrawStucco1}, {"stucco4", DrawStucco4}, {"wood1", DrawWood1},
    {"wood2", DrawWood2},     {"wood3", DrawWood3},     {"wood4", DrawWood4},     {"wood5", DrawWood5},
};

}  // namespace

std::span<const TTextureDesign> TextureDesigns() { return kTextures; }

TCanvas RenderTexture(const TTextureDesign& design) {
    TCanvas c(kTextureW, kTextureH);
    design.Draw(c);
    return c;
}

TCanvas TextureButton(const TCanvas& texture) {
    // A sample six times smaller than the background, enough to show its
    // grain or pattern in the button's few pixels.
    return Reduce(Crop(texture, 0, 0, kTextureButtonW * 6, kTextureButtonH * 6), kTextureButtonW, kTextureButtonH);
}

}  // namespace px::art
