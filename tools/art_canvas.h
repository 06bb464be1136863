#pragma once
// The drawing kit of our content tools: a floating-point RGB canvas, value
// noise that can tile, anti-aliased shapes, and JPEG output. Everything is
// computed in a fixed order from fixed seeds, so a tool run gives the same
// bytes every time.
#include <cmath>
#include <cstdint>
#include <vector>

namespace px::art {

struct TRgb {
    float R = 0, G = 0, B = 0;
};

// 0xRRGGBB as written in a colour picker (not the game's 0x00BBGGRR).
TRgb Hex(uint32_t rgb);
TRgb Mix(TRgb a, TRgb b, float t);
TRgb Scale(TRgb c, float k);
TRgb Add(TRgb a, TRgb b);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);
float Lerp(float a, float b, float t);

class TCanvas {
public:
    TCanvas(int32_t w, int32_t h, TRgb fill = {});
    int32_t W() const { return w_; }
    int32_t H() const { return h_; }
    TRgb& At(int32_t x, int32_t y) { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
    const TRgb& At(int32_t x, int32_t y) const {
        return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
    }
    // Lays `c` over the pixel with opacity `a`; points outside are ignored.
    void Blend(int32_t x, int32_t y, TRgb c, float a);

    // Calls f(x, y, pixel) for every pixel, row by row.
    template <class F>
    void Shade(F f) {
        for (int32_t y = 0; y < h_; ++y)
            for (int32_t x = 0; x < w_; ++x) f(x, y, At(x, y));
    }

private:
    int32_t w_, h_;
    std::vector<TRgb> px_;
};

// ---- Noise ----------------------------------------------------------------

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c);
// A hash in [0, 1).
float HashUnit(uint32_t a, uint32_t b, uint32_t c);
// Smooth value noise in [0, 1] on an integer lattice. With a period above 0
// the lattice wraps there, so noise sampled over [0, period) tiles.
float Noise(float x, float y, uint32_t seed, int32_t periodX = 0, int32_t periodY = 0);
// Octaves of Noise, each twice the frequency and half the weight of the one
// before; the periods double with the frequency. Result in [0, 1].
float Fbm(float x, float y, int32_t octaves, uint32_t seed, int32_t periodX = 0, int32_t periodY = 0);

// A small generator of our own for placing things: the same sequence for
// the same seed on every machine.
class TDraws {
public:
    explicit TDraws(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    float Unit();                          // [0, 1)
    float Range(float lo, float hi);       // [lo, hi)
    int32_t Below(int32_t n);              // [0, n)
private:
    uint32_t state_;
};

// ---- Shapes (anti-aliased by coverage) ------------------------------------

struct TPt {
    float X = 0, Y = 0;
};

void FillRect(TCanvas& c, float x0, float y0, float x1, float y1, TRgb color, float alpha = 1);
void FillEllipse(TCanvas& c, float cx, float cy, float rx, float ry, TRgb color, float alpha = 1);
// A polygon filled by the even-odd rule, 4 x 4 samples per pixel.
void FillPolygon(TCanvas& c, const std::vector<TPt>& pts, TRgb color, float alpha = 1);
void StrokeLine(TCanvas& c, float x0, float y0, float x1, float y1, float width, TRgb color, float alpha = 1);
// An ellipse turned by `angle` radians (a petal, a leaf), as a polygon.
void FillTurnedEllipse(TCanvas& c, float cx, float cy, float rx, float ry, float angle, TRgb color, float alpha = 1);

// Calls f(x, y, u, v, coverage) for the pixels of an ellipse, where (u, v)
// is the point in the unit disc (u right, v down) and coverage the share of
// the pixel inside; shaded balls, petals and fruit use it.
template <class F>
void ForEllipse(TCanvas& c, float cx, float cy, float rx, float ry, F f) {
    const int32_t x0 = static_cast<int32_t>(cx - rx - 1), x1 = static_cast<int32_t>(cx + rx + 2);
    const int32_t y0 = static_cast<int32_t>(cy - ry - 1), y1 = static_cast<int32_t>(cy + ry + 2);
    const float edge = rx < ry ? rx : ry;
    for (int32_t y = y0 < 0 ? 0 : y0; y < y1 && y < c.H(); ++y)
        for (int32_t x = x0 < 0 ? 0 : x0; x < x1 && x < c.W(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d2 = u * u + v * v;
            if (d2 >= 1.0f + 2.0f / edge + 1.0f / (edge * edge)) continue;
            const float cov = Clamp01((1.0f - std::sqrt(d2)) * edge + 0.5f);
            if (cov > 0) f(x, y, u, v, cov);
        }
}

// ---- Output ---------------------------------------------------------------

// A box-filtered reduction (each target pixel the mean of the source area it
// covers); used for thumbnails and texture buttons.
TCanvas Reduce(const TCanvas& c, int32_t w, int32_t h);
// The part of the canvas from (x, y), w x h, wrapping at the edges.
TCanvas Crop(const TCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h);
// A baseline JPEG with the exact integer transform and optimised Huffman
// tables: the same bytes for the same pixels.
std::vector<uint8_t> EncodeJpeg(const TCanvas& c, int quality);

}  // namespace px::art
