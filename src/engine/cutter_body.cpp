// Finding a grid piece's body when the middle of its cell is not white.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "imaging/dib.h"

namespace px {

namespace {

TRect Clamp(const TRect& r, int32_t w, int32_t h) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w - 1), std::min(r.Bottom, h - 1)};
}

bool Holds(const TRect& r, int32_t x, int32_t y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; }

}  // namespace

bool FindBodySeed(const TDib& mask, const TRect& cell, const TRect& reach, TPoint& seed) {
    const TRect area = Clamp(reach, mask.Width, mask.Height);
    const TRect scan = Clamp(cell, mask.Width, mask.Height);
    if (area.Left > area.Right || area.Top > area.Bottom) return false;
    const int32_t areaW = area.Right - area.Left + 1;
    // Every white pixel of the reach is looked at once: marked when its
    // region has been measured.
    std::vector<uint8_t> seen(static_cast<size_t>(areaW) * static_cast<size_t>(area.Bottom - area.Top + 1), 0);
    auto mark = [&](int32_t x, int32_t y) -> uint8_t& {
        return seen[static_cast<size_t>(y - area.Top) * static_cast<size_t>(areaW) + static_cast<size_t>(x - area.Left)];
    };
    auto white = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < mask.Width && y < mask.Height && DibGetPixel(mask, x, y) == kWhite;
    };

    int64_t best = 0;
    std::vector<TPoint> stack;
    for (int32_t y0 = scan.Top; y0 <= scan.Bottom; ++y0) {
        for (int32_t x0 = scan.Left; x0 <= scan.Right; ++x0) {
            if (!Holds(area, x0, y0) || mark(x0, y0) || !white(x0, y0)) continue;
            // One region, 4-connected as the flood fill is: its size, and
            // whether it runs on beyond the reach.
            int64_t size = 0;
            bool escapes = false;
            mark(x0, y0) = 1;
            stack.assign(1, {x0, y0});
            while (!stack.empty()) {
                const TPoint p = stack.back();
                stack.pop_back();
                ++size;
                const TPoint next[4] = {{p.X - 1, p.Y}, {p.X + 1, p.Y}, {p.X, p.Y - 1}, {p.X, p.Y + 1}};
                for (const TPoint& q : next) {
                    if (!white(q.X, q.Y)) continue;
                    if (!Holds(area, q.X, q.Y)) {
                        escapes = true;
                        continue;
                    }
                    uint8_t& m = mark(q.X, q.Y);
                    if (m) continue;
                    m = 1;
                    stack.push_back(q);
                }
            }
            if (!escapes && size > best) {
                best = size;
                seed = {x0, y0};
            }
        }
    }
    return best > 0;
}

}  // namespace px
