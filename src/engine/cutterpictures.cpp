#include "engine/cutterpictures.h"

#include <algorithm>

#include "engine/cutterlines.h"

namespace px {

namespace {

// The mask's colours as their three bytes in memory (blue, green, red).
struct TBytes {
    uint8_t B, G, R;
};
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
    const int32_t maxW = (gp.CellW + pieces[static_cast<size_t>(g + 1)].CellW) / 2 + jig.Margin;
    const int32_t maxH = (gp.CellH + pieces[static_cast<size_t>(g + jig.TilePX)].CellH) / 2 + jig.Margin;
    if (w > maxW || h > maxH) {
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
    return {corner.X - w / 2, corner.Y - h / 2, corner.X - w / 2 + w, corner.Y - h / 2 + h};
}

TPictureShape TPictureShape::Capture(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& box) {
    TPictureShape shape;
    const int32_t l = std::max(box.Left - 1, 0), t = std::max(box.Top - 1, 0);
    const int32_t r = std::min({box.Right + 1, imageW - 1, mask.Width - 1});
    const int32_t b = std::min({box.Bottom + 1, imageH - 1, mask.Height - 1});
    if (l > r || t > b || mask.BytesPerPixel != 3) return shape;
    shape.left_ = l;
    shape.top_ = t;
    shape.width_ = r - l + 1;
    shape.height_ = b - t + 1;
    const int32_t w = shape.width_, h = shape.height_;
    std::vector<uint8_t>& kinds = shape.kinds_;
    // Start with every white pixel inside, then take back what the edge of
    // the area reaches.
    kinds.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kOutside);
    auto index = [w](int32_t x, int32_t y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + x; };
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = DibPixelPtr(mask, l, t + y);
        for (int32_t x = 0; x < w; ++x, p += 3)
            kinds[index(x, y)] = Is(p, kCutBytes) ? kOutline : Is(p, kWhiteBytes) ? kInside : kOutside;
    }
    std::vector<TPoint> stack;
    auto reach = [&](int32_t x, int32_t y) {
        if (kinds[index(x, y)] != kInside) return;
        kinds[index(x, y)] = kOutside;
        stack.push_back({x, y});
    };
    for (int32_t x = 0; x < w; ++x) {
        reach(x, 0);
        reach(x, h - 1);
    }
    for (int32_t y = 0; y < h; ++y) {
        reach(0, y);
        reach(w - 1, y);
    }
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        if (p.X > 0) reach(p.X - 1, p.Y);
        if (p.X < w - 1) reach(p.X + 1, p.Y);
        if (p.Y > 0) reach(p.X, p.Y - 1);
        if (p.Y < h - 1) reach(p.X, p.Y + 1);
    }
    return shape;
}

int32_t TPictureShape::Mend(const TDib& mask) const {
    int32_t mended = 0;
    if (width_ == 0 || mask.BytesPerPixel != 3 || mask.Width < left_ + width_ || mask.Height < top_ + height_)
        return 0;
    for (int32_t y = top_; y < top_ + height_; ++y) {
        uint8_t* p = DibPixelPtr(mask, left_, y);
        for (int32_t x = left_; x < left_ + width_; ++x, p += 3) {
            const uint8_t kind = KindAt(x, y);
            if (kind == kOutside) continue;
            const TBytes want = kind == kInside ? kWhiteBytes : kCutBytes;
            if (Is(p, want)) continue;
            if (kind == kOutline && !Inside(x - 1, y) && !Inside(x + 1, y) && !Inside(x, y - 1) && !Inside(x, y + 1))
                continue;
            Put(p, want);
            ++mended;
        }
    }
    return mended;
}

}  // namespace px
