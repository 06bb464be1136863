/*
 * Keeps a picture piece's outline and enclosed white from the working mask and puts them back
 * after later drawing broke them. PicturePieceBox places and sizes the box. Capture sorts every
 * pixel of that box, grown by one pixel, into outline, inside or outside: it marks all white as
 * inside, then floods from the area's border to take back any white that reaches it. Mend later
 * compares the same 24-bit mask with that record, found through the stored left_, top_, width_ and
 * height_.
 */
#include "engine/cutterpictures.h"

#include <algorithm>

#include "engine/cutterlines.h"

namespace px {

namespace {

// The mask's colours as their three bytes in memory (blue, green, red).
struct TBytes {
    uint8_t B, G, R;
};
// Blue is the high byte and red the low one, as in PieceColour; in memory the order is blue,
// green, red, so Is and Put can compare bytes directly.
constexpr TBytes BytesOf(TColor c) {
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}
inline bool Is(const uint8_t* p, TBytes c) { return p[0] == c.B && p[1] == c.G && p[2] == c.R; }
inline void Put(uint8_t* p, TBytes c) {
    p[0] = c.B;
    p[1] = c.G;
    p[2] = c.R;
}
constexpr TBytes kCutBytes = BytesOf(kCutColour);
constexpr TBytes kWhiteBytes = BytesOf(kWhite);

}  // namespace

TRect PicturePieceBox(const TJigParams& jig, const std::vector<TPiece>& pieces, int32_t g, int32_t w, int32_t h) {
    const TPiece& gp = pieces[static_cast<size_t>(g)];
    // Example: cells 100 and 120 wide with margin 20 give maxW 110 + 20 = 130. Indices g + 1 and g
    // + TilePX must exist in pieces.
    const int32_t maxW = (gp.CellW + pieces[static_cast<size_t>(g + 1)].CellW) / 2 + jig.Margin;
    const int32_t maxH = (gp.CellH + pieces[static_cast<size_t>(g + jig.TilePX)].CellH) / 2 + jig.Margin;
    if (w > maxW || h > maxH) {
        // Example: w 200, h 100, maxW 130, maxH 110. Then w2 = 220 > 130, so h2 = 130 * 100 / 200
        // = 65 and the box is 130 x 65, still 2:1.
        int32_t w2 = maxH * w / h, h2 = maxH;
        if (w2 > maxW) {
            h2 = maxW * h / w;
            w2 = maxW;
        }
        // A very flat or tall outline must still get a box.
        w = std::max(w2, 1);
        h = std::max(h2, 1);
    }
    const TPoint corner = gp.Corners[CORNER_BR];
    // For odd w = 5 the box covers X - 2 to X + 2, since Right is exclusive.
    return {corner.X - w / 2, corner.Y - h / 2, corner.X - w / 2 + w, corner.Y - h / 2 + h};
}

TPictureShape TPictureShape::Capture(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& box) {
    TPictureShape shape;
    const int32_t l = std::max(box.Left - 1, 0), t = std::max(box.Top - 1, 0);
    const int32_t r = std::min({box.Right + 1, imageW - 1, mask.Width - 1});
    const int32_t b = std::min({box.Bottom + 1, imageH - 1, mask.Height - 1});
    // An empty area or a mask that is not 24-bit leaves width_ at 0, so Inside is always false and
    // Mend returns 0.
    if (l > r || t > b || mask.BytesPerPixel != 3) return shape;
    shape.left_ = l;
    shape.top_ = t;
    shape.width_ = r - l + 1;
    shape.height_ = b - t + 1;
    const int32_t stride = shape.width_ + 2;
    std::vector<uint8_t>& kinds = shape.kinds_;
    // Every white pixel starts inside; then whatever a walk from the area's
    // edge reaches is taken back. The ring of padding stays outside, so the
    // walk needs no bounds checks.
    kinds.assign(static_cast<size_t>(stride) * static_cast<size_t>(shape.height_ + 2), kOutside);
    for (int32_t y = 0; y < shape.height_; ++y) {
        const uint8_t* p = DibPixelPtr(mask, l, t + y);
        uint8_t* k = &kinds[static_cast<size_t>(y + 1) * stride + 1];
        for (int32_t x = 0; x < shape.width_; ++x, p += 3)
            k[x] = Is(p, kCutBytes) ? kOutline : Is(p, kWhiteBytes) ? kInside : kOutside;
    }
    std::vector<int32_t> todo;
    auto reach = [&](int32_t i) {
        if (kinds[static_cast<size_t>(i)] != kInside) return;
        kinds[static_cast<size_t>(i)] = kOutside;
        todo.push_back(i);
    };
    // reach only changes inside pixels, so the outline stops the flood and each pixel is pushed at
    // most once.
    for (int32_t x = 1; x <= shape.width_; ++x) {
        reach(stride + x);
        reach(shape.height_ * stride + x);
    }
    for (int32_t y = 1; y <= shape.height_; ++y) {
        reach(y * stride + 1);
        reach(y * stride + shape.width_);
    }
    while (!todo.empty()) {
        const int32_t i = todo.back();
        todo.pop_back();
        reach(i - 1);
        reach(i + 1);
        reach(i - stride);
        reach(i + stride);
    }
    return shape;
}

int32_t TPictureShape::Mend(const TDib& mask) const {
    int32_t mended = 0;
    // If the mask no longer covers the recorded area, nothing is mended.
    if (width_ == 0 || mask.BytesPerPixel != 3 || mask.Width < left_ + width_ || mask.Height < top_ + height_)
        return 0;
    const int32_t stride = width_ + 2;
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* p = DibPixelPtr(mask, left_, top_ + y);
        const uint8_t* k = &kinds_[static_cast<size_t>(y + 1) * stride + 1];
        for (int32_t x = 0; x < width_; ++x, p += 3) {
            if (k[x] == kOutside) continue;
            const TBytes want = k[x] == kInside ? kWhiteBytes : kCutBytes;
            if (Is(p, want)) continue;
            if (k[x] == kOutline && k[x - 1] != kInside && k[x + 1] != kInside && k[x - stride] != kInside &&
                k[x + stride] != kInside)
                continue;
            Put(p, want);
            ++mended;
        }
    }
    return mended;
}

}  // namespace px
