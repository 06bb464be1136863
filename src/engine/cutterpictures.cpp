#include "engine/cutterpictures.h"

#include <algorithm>

#include "engine/cutterlines.h"

namespace px {

TPictureShape TPictureShape::Capture(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& box) {
    TPictureShape shape;
    const int32_t l = std::max(box.Left - 1, 0), t = std::max(box.Top - 1, 0);
    const int32_t r = std::min({box.Right + 1, imageW - 1, mask.Width - 1});
    const int32_t b = std::min({box.Bottom + 1, imageH - 1, mask.Height - 1});
    if (l > r || t > b) return shape;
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
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const TColor c = DibGetPixel(mask, l + x, t + y);
            kinds[index(x, y)] = c == kCutColour ? kOutline : c == kWhite ? kInside : kOutside;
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
    for (int32_t y = top_; y < top_ + height_; ++y) {
        for (int32_t x = left_; x < left_ + width_; ++x) {
            const uint8_t kind = KindAt(x, y);
            if (kind == kOutside) continue;
            const TColor want = kind == kInside ? kWhite : kCutColour;
            if (DibGetPixel(mask, x, y) == want) continue;
            if (kind == kOutline && !Inside(x - 1, y) && !Inside(x + 1, y) && !Inside(x, y - 1) && !Inside(x, y + 1))
                continue;
            DibSetPixel(mask, x, y, want);
            ++mended;
        }
    }
    return mended;
}

}  // namespace px
