// The level page's sample piece and dimmed option pictures.
#include "library/shapesample.h"

#include <algorithm>

#include "imaging/draw.h"
#include "library/levelart.h"

namespace px {

namespace {

constexpr int32_t kRim = 30;  // brightness step of the piece's rims

}  // namespace

void ShapeSampleSize(int32_t size, int32_t& w, int32_t& h) {
    w = static_cast<int32_t>(int64_t{size} * kShapeBkgW / 128);
    h = static_cast<int32_t>(int64_t{size} * kShapeBkgH / 128);
    if (w > kShapeBkgW || h > kShapeBkgH) {
        w = kShapeBkgW;
        h = kShapeBkgH;
    }
}

bool DrawShapeSample(const TDib& dib, int32_t size, int32_t shape, const TShapeSources& src) {
    if (dib.Width <= 0 || dib.Height <= 0) return false;
    DibFillRect(dib, 0, 0, dib.Width, dib.Height, src.FaceColor);
    if (size <= 0 || shape < 0 || shape >= kShapeMaskCount) return false;
    if (src.Bkg.Width < kShapeBkgW || src.Bkg.Height < kShapeBkgH || src.Masks.Width < kShapeMasksW ||
        src.Masks.Height < kShapeMasksH)
        return false;

    int32_t w = 0, h = 0;
    ShapeSampleSize(size, w, h);
    if (w < 1 || h < 1) return true;  // too small to show a pixel
    const int32_t offX = (dib.Width - w) / 2;
    const int32_t offY = (dib.Height - h) / 2;
    const int32_t bkgX = (kShapeBkgW - w) / 2;
    const int32_t bkgY = (kShapeBkgH - h) / 2;
    const int32_t maskX = ShapeMaskLeft(shape);

    // The mask stretched to w x h by nearest pixel: inside where blue is 255.
    auto inside = [&](int32_t x, int32_t y) {
        const int32_t mx = maskX + static_cast<int32_t>(int64_t{x} * kShapeBkgW / w);
        const int32_t my = static_cast<int32_t>(int64_t{y} * kShapeBkgH / h);
        return DibPixelPtr(src.Masks, mx, my)[0] == 255;
    };
    for (int32_t y = 0; y < h; ++y) {
        const int32_t dy = offY + y;
        if (dy < 0 || dy >= dib.Height) continue;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t dx = offX + x;
            if (dx < 0 || dx >= dib.Width || !inside(x, y)) continue;
            // The first rule that applies; the picture's own edge counts as
            // the piece's edge, so no rule reads outside the mask.
            int32_t step = 0;
            if (x == 0 || y == 0) step = kRim;
            else if (x == w - 1 || y == h - 1) step = -kRim;
            else if (!inside(x, y - 1) || !inside(x - 1, y)) step = kRim;
            else if (!inside(x, y + 1) || !inside(x + 1, y)) step = -kRim;
            const uint8_t* s = DibPixelPtr(src.Bkg, bkgX + x, bkgY + y);
            uint8_t* d = DibPixelPtr(dib, dx, dy);
            for (int c = 0; c < 3; ++c) d[c] = ClampToByte(s[c] + step);
        }
    }
    return true;
}

void MakeDisabledHalf(const TDib& strip, TColor faceColor, TColor transColor) {
    if (strip.Width <= 0 || strip.Height < 2) return;
    const int32_t half = strip.Height / 2;
    const size_t rowBytes = static_cast<size_t>(strip.Width) * static_cast<size_t>(strip.BytesPerPixel);
    for (int32_t y = 0; y < half; ++y)
        std::copy_n(DibPixelPtr(strip, 0, y), rowBytes, DibPixelPtr(strip, 0, half + y));
    DibTintRect(strip, 0, half, strip.Width, half, faceColor, transColor);
}

}  // namespace px
