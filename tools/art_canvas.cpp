/*
 * Draws pictures in software on a canvas of float RGB pixels, then shrinks, crops and encodes them
 * as JPEG. Every shape reduces to calls of TCanvas::Blend, with alpha scaled by how much of each
 * pixel the shape covers; Blend drops pixels outside the canvas, so shapes may lie partly or
 * wholly off it. Value noise, fractal noise and the TDraws sequence all come from Hash, so given
 * seeds give the same values on every run. Colours stay floats while drawing and are clamped and
 * rounded to bytes only when EncodeJpeg writes them.
 */
#include "tools/art_canvas.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace px::art {

// Splits 0xRRGGBB into three channels scaled to 0..1: 0xFF8000 gives (1, 0.502, 0).
TRgb Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f};
}
// t of 0 gives a and 1 gives b; t is not clamped, so values outside 0..1 extrapolate.
TRgb Mix(TRgb a, TRgb b, float t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }
TRgb Scale(TRgb c, float k) { return {c.R * k, c.G * k, c.B * k}; }
TRgb Add(TRgb a, TRgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Hermite step on x's place between the edges, clamped so x below edge0 gives 0 and above edge1
// gives 1; with edges 0 and 2, x = 1 gives t = 0.5 and a result of 0.5.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

TCanvas::TCanvas(int32_t w, int32_t h, TRgb fill)
    : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

// Alpha at or below 0 is ignored and above 1 is capped, so callers can pass raw coverage products;
// the pixel moves toward c by the alpha.
void TCanvas::Blend(int32_t x, int32_t y, TRgb c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    TRgb& p = At(x, y);
    p = Mix(p, c, a > 1 ? 1 : a);
}

// ---- Noise ----------------------------------------------------------------

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float HashUnit(uint32_t a, uint32_t b, uint32_t c) {
    // Keeps the top 24 bits, which a float holds exactly, and scales them into [0, 1); the largest
    // result is 16777215/16777216.
    return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

namespace {

// A period of 0 or less turns wrapping off; otherwise the remainder, which in C++ keeps the
// dividend's sign, is moved into 0..period-1: -1 with period 4 gives 3.
int32_t Wrap(int32_t i, int32_t period) {
    if (period <= 0) return i;
    const int32_t m = i % period;
    return m < 0 ? m + period : m;
}

// The quintic 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so
// neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

// Value noise in [0, 1): a hashed value at each integer lattice point, blended across the cell
// with Fade weights; wrapping the lattice indices repeats the pattern every period units.
float Noise(float x, float y, uint32_t seed, int32_t periodX, int32_t periodY) {
    // Floor before the cast, so x = -0.5 falls in cell -1 with a fraction of 0.5 rather than
    // truncating to cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    const int32_t x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int32_t y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    auto v = [&](int32_t a, int32_t b) {
        return HashUnit(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed);
    };
    const float top = Lerp(v(x0, y0), v(x1, y0), tx);
    const float bottom = Lerp(v(x0, y1), v(x1, y1), tx);
    return Lerp(top, bottom, ty);
}

float Fbm(float x, float y, int32_t octaves, uint32_t seed, int32_t periodX, int32_t periodY) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int32_t o = 0; o < octaves; ++o) {
        sum += weight * Noise(x, y, seed + static_cast<uint32_t>(o) * 1013u, periodX, periodY);
        total += weight;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

float TDraws::Unit() {
    // Steps a linear congruential state, then passes it through Hash and keeps 24 bits, as
    // HashUnit does, for a value in [0, 1).
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(Hash(state_, 0x51ED27u, 7u) >> 8) * (1.0f / 16777216.0f);
}
float TDraws::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
int32_t TDraws::Below(int32_t n) {
    // Unit is below 1, but the float product can round up to n, so that case is held at n - 1.
    const int32_t r = static_cast<int32_t>(Unit() * static_cast<float>(n));
    return r >= n ? n - 1 : r;
}

// ---- Shapes ---------------------------------------------------------------

void FillRect(TCanvas& c, float x0, float y0, float x1, float y1, TRgb color, float alpha) {
    const int32_t ix0 = static_cast<int32_t>(std::floor(x0)), ix1 = static_cast<int32_t>(std::ceil(x1));
    const int32_t iy0 = static_cast<int32_t>(std::floor(y0)), iy1 = static_cast<int32_t>(std::ceil(y1));
    for (int32_t y = iy0 < 0 ? 0 : iy0; y < iy1 && y < c.H(); ++y) {
        // The row's share of the rectangle's height: with y0 = 2.25 and y1 = 4.5, row 2 gets 0.75,
        // row 3 gets 1 and row 4 gets 0.5.
        const float cy = Clamp01(std::fmin(y1, static_cast<float>(y + 1)) - std::fmax(y0, static_cast<float>(y)));
        for (int32_t x = ix0 < 0 ? 0 : ix0; x < ix1 && x < c.W(); ++x) {
            const float cx =
                Clamp01(std::fmin(x1, static_cast<float>(x + 1)) - std::fmax(x0, static_cast<float>(x)));
            c.Blend(x, y, color, alpha * cx * cy);
        }
    }
}

void FillEllipse(TCanvas& c, float cx, float cy, float rx, float ry, TRgb color, float alpha) {
    ForEllipse(c, cx, cy, rx, ry, [&](int32_t x, int32_t y, float, float, float cov) {
        c.Blend(x, y, color, alpha * cov);
    });
}

void FillPolygon(TCanvas& c, const std::vector<TPt>& pts, TRgb color, float alpha) {
    if (pts.size() < 3) return;
    float minX = pts[0].X, maxX = pts[0].X, minY = pts[0].Y, maxY = pts[0].Y;
    for (const TPt& p : pts) {
        minX = std::fmin(minX, p.X);
        maxX = std::fmax(maxX, p.X);
        minY = std::fmin(minY, p.Y);
        maxY = std::fmax(maxY, p.Y);
    }
    // The bounding box is clipped to the canvas and widened by a pixel on the right and bottom;
    // counts holds one sample total per column of it.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)));
    const int32_t x1 = std::min(c.W(), static_cast<int32_t>(std::ceil(maxX)) + 1);
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)));
    const int32_t y1 = std::min(c.H(), static_cast<int32_t>(std::ceil(maxY)) + 1);
    const size_t n = pts.size();
    std::vector<float> cross;
    std::vector<float> counts(static_cast<size_t>(std::max(0, x1 - x0)));
    for (int32_t y = y0; y < y1; ++y) {
        std::fill(counts.begin(), counts.end(), 0.0f);
        // Four sample rows per pixel row; along each, the crossings with the
        // edges give the covered spans, sampled at four points per pixel.
        for (int32_t s = 0; s < 4; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / 4;
            cross.clear();
            for (size_t i = 0; i < n; ++i) {
                const TPt& a = pts[i];
                const TPt& b = pts[(i + 1) % n];
                // An edge counts only when it straddles the sample row; the half-open test counts
                // a shared vertex once and skips horizontal edges, which keeps the division below
                // from dividing by zero.
                if ((a.Y <= sy) == (b.Y <= sy)) continue;
                cross.push_back(a.X + (sy - a.Y) * (b.X - a.X) / (b.Y - a.Y));
            }
            // Sorted crossings pair up as entering and leaving, which fills by the even-odd rule.
            std::sort(cross.begin(), cross.end());
            for (size_t k = 0; k + 1 < cross.size(); k += 2) {
                const int32_t a = std::max(x0, static_cast<int32_t>(std::floor(cross[k])));
                const int32_t b = std::min(x1, static_cast<int32_t>(std::ceil(cross[k + 1])) + 1);
                for (int32_t x = a; x < b; ++x)
                    for (int32_t t = 0; t < 4; ++t) {
                        const float sx = static_cast<float>(x) + (static_cast<float>(t) + 0.5f) / 4;
                        if (sx >= cross[k] && sx < cross[k + 1]) counts[static_cast<size_t>(x - x0)] += 1;
                    }
            }
        }
        for (int32_t x = x0; x < x1; ++x) {
            // Sixteen samples per pixel, four rows by four columns: six inside give a coverage of
            // 0.375.
            const float cov = counts[static_cast<size_t>(x - x0)] / 16;
            if (cov > 0) c.Blend(x, y, color, alpha * cov);
        }
    }
}

void StrokeLine(TCanvas& c, float x0, float y0, float x1, float y1, float width, TRgb color, float alpha) {
    const float r = width / 2;
    const int32_t bx0 = std::max(0, static_cast<int32_t>(std::floor(std::fmin(x0, x1) - r - 1)));
    const int32_t bx1 = std::min(c.W(), static_cast<int32_t>(std::ceil(std::fmax(x0, x1) + r + 1)));
    const int32_t by0 = std::max(0, static_cast<int32_t>(std::floor(std::fmin(y0, y1) - r - 1)));
    const int32_t by1 = std::min(c.H(), static_cast<int32_t>(std::ceil(std::fmax(y0, y1) + r + 1)));
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    // Coverage comes from the distance between each pixel centre and the segment.
    for (int32_t y = by0; y < by1; ++y)
        for (int32_t x = bx0; x < bx1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // Projects the centre onto the line; clamping to the segment gives round ends, and a
            // zero-length line becomes a dot.
            float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
            t = Clamp01(t);
            const float ex = px - t * dx, ey = py - t * dy;
            const float d = std::sqrt(ex * ex + ey * ey);
            // Thin lines keep their weight as lower opacity.
            const float cov = r < 0.5f ? Clamp01(0.5f + r - d) * r * 2 : Clamp01(r - d + 0.5f);
            if (cov > 0) c.Blend(x, y, color, alpha * cov);
        }
}

void FillTurnedEllipse(TCanvas& c, float cx, float cy, float rx, float ry, float angle, TRgb color, float alpha) {
    // The ellipse becomes a polygon, with more points once the radii sum past 30.
    const int32_t n = rx + ry > 30 ? 32 : 16;
    std::vector<TPt> pts;
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int32_t i = 0; i < n; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float ex = rx * std::cos(t), ey = ry * std::sin(t);
        // Rotates the ellipse's point by angle about its centre.
        pts.push_back({cx + ex * ca - ey * sa, cy + ex * sa + ey * ca});
    }
    FillPolygon(c, pts, color, alpha);
}

// ---- Output ---------------------------------------------------------------

namespace {

// Clamps, then rounds to the nearest of 0..255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lrint(Clamp01(v) * 255.0f)); }

}  // namespace

// Box filter: each output pixel averages the source area it covers, weighted by overlap; shrinking
// 300 to 200 gives a step of 1.5, so output x 1 takes half of pixel 1 and all of pixel 2.
TCanvas Reduce(const TCanvas& c, int32_t w, int32_t h) {
    TCanvas out(w, h);
    const double sx = static_cast<double>(c.W()) / w, sy = static_cast<double>(c.H()) / h;
    for (int32_t y = 0; y < h; ++y) {
        const double fy0 = y * sy, fy1 = (y + 1) * sy;
        for (int32_t x = 0; x < w; ++x) {
            const double fx0 = x * sx, fx1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, total = 0;
            for (int32_t yy = static_cast<int32_t>(fy0); yy < fy1 && yy < c.H(); ++yy) {
                const double wy = std::fmin(fy1, yy + 1.0) - std::fmax(fy0, static_cast<double>(yy));
                for (int32_t xx = static_cast<int32_t>(fx0); xx < fx1 && xx < c.W(); ++xx) {
                    const double wgt = wy * (std::fmin(fx1, xx + 1.0) - std::fmax(fx0, static_cast<double>(xx)));
                    const TRgb& p = c.At(xx, yy);
                    r += p.R * wgt;
                    g += p.G * wgt;
                    b += p.B * wgt;
                    total += wgt;
                }
            }
            out.At(x, y) = {static_cast<float>(r / total), static_cast<float>(g / total),
                            static_cast<float>(b / total)};
        }
    }
    return out;
}

TCanvas Crop(const TCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h) {
    TCanvas out(w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) out.At(i, j) = c.At((x + i) % c.W(), (y + j) % c.H());
    return out;
}

namespace {

// Mgr comes first, so the error pointer libjpeg hands back can be cast to the whole struct to
// reach Jump.
struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
};

// libjpeg is C: leave it by a long jump, never by unwinding through it.
[[noreturn]] void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1); }

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TCanvas& c, int quality) {
    jpeg_compress_struct cinfo{};
    TJpegError jerr{};
    cinfo.err = jpeg_std_error(&jerr.Mgr);
    // Replacing error_exit sends libjpeg's errors to the jump below instead of its default
    // handler.
    jerr.Mgr.error_exit = JpegFail;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Made before setjmp, so a jump back leaves it alive and the throw destroys it in the normal
    // way.
    std::vector<uint8_t> row(static_cast<size_t>(c.W()) * 3);
    // setjmp returns 0 on the first pass; after JpegFail jumps here, the encoder and its buffer
    // are freed and the failure becomes an exception.
    if (setjmp(jerr.Jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        throw std::runtime_error("JPEG encoder failed");
    }
    {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &mem, &memSize);
        cinfo.image_width = static_cast<JDIMENSION>(c.W());
        cinfo.image_height = static_cast<JDIMENSION>(c.H());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        // The slow integer DCT gives exact transforms, and optimize_coding builds Huffman tables
        // for this picture at the cost of an extra pass.
        cinfo.dct_method = JDCT_ISLOW;
        cinfo.optimize_coding = TRUE;
        jpeg_start_compress(&cinfo, TRUE);
        for (int32_t y = 0; y < c.H(); ++y) {
            for (int32_t x = 0; x < c.W(); ++x) {
                const TRgb& p = c.At(x, y);
                row[static_cast<size_t>(x) * 3] = ToByte(p.R);
                row[static_cast<size_t>(x) * 3 + 1] = ToByte(p.G);
                row[static_cast<size_t>(x) * 3 + 2] = ToByte(p.B);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
    }
    // The bytes are copied out before libjpeg's buffer is freed.
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

}  // namespace px::art
