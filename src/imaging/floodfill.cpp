// DibFloodFill, the scanline seed fill.
//
// The classic span algorithm, with two changes that leave the filled pixels and
// the bounds as they are:
// - span fields are 32-bit, so bitmaps wider or higher than 32767 fill
//   correctly (16-bit fields would wrap);
// - the spans live on a vector used as a stack (it keeps its capacity for the
//   whole fill, as a free list would), and the preference for a span
//   on the row just taken looks at most kLookBack spans below the newest one,
//   so a fill with very many pending spans stays linear.
#include <cstddef>
#include <cstring>
#include <vector>

#include "imaging/draw.h"

namespace px {

namespace {

struct Span {
    int32_t XLeft;
    int32_t XRight;
    int32_t Row;
    int32_t Dir;
};

constexpr size_t kLookBack = 8;

template <int BPP>
class Filler {
public:
    Filler(const TDib& dib, uint32_t seed, uint32_t color)
        : top_(dib.Bits + static_cast<ptrdiff_t>(dib.Height - 1) * dib.Stride),
          stride_(dib.Stride),
          width_(dib.Width),
          height_(dib.Height),
          seed_(seed),
          b_(static_cast<uint8_t>(color >> 16)),
          g_(static_cast<uint8_t>(color >> 8)),
          r_(static_cast<uint8_t>(color)) {
        for (int k = 0; k < 12; k += 3) {
            pattern_[k] = b_;
            pattern_[k + 1] = g_;
            pattern_[k + 2] = r_;
        }
    }

    void Run(int32_t x, int32_t y, TRect& box) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        // Step 3: the seed's run on its own row.
        uint8_t* row = Row(y);
        int32_t xl = x, xr = x;
        while (xl > 0 && IsSeed(row, xl - 1)) --xl;
        while (xr < width_ - 1 && IsSeed(row, xr + 1)) ++xr;
        spans_.reserve(64);
        spans_.push_back({xl, xr, y, 1});
        spans_.push_back({xl, xr, y + 1, -1});
        int32_t lastRow = y + 1;
        while (!spans_.empty()) {
            const Span s = Take(lastRow);
            lastRow = s.Row;
            Work(s);
        }
        box = TRect{minX_, minY_, maxX_, maxY_};
    }

private:
    uint8_t* Row(int32_t y) const { return top_ - static_cast<ptrdiff_t>(y) * stride_; }

    bool IsSeed(const uint8_t* row, int32_t x) const {
        const uint8_t* p = row + static_cast<ptrdiff_t>(x) * BPP;
        return (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16) == seed_;
    }

    void FillRun(uint8_t* row, int32_t from, int32_t to, int32_t y) {
        uint8_t* p = row + static_cast<ptrdiff_t>(from) * BPP;
        int32_t x = from;
        if constexpr (BPP == 3) {
            // Four pixels (12 bytes) per step.
            for (; x + 3 <= to; x += 4, p += 12) std::memcpy(p, pattern_, 12);
        }
        for (; x <= to; ++x, p += BPP) {
            p[0] = b_;
            p[1] = g_;
            p[2] = r_;
        }
        if (from < minX_) minX_ = from;
        if (to > maxX_) maxX_ = to;
        if (y < minY_) minY_ = y;
        if (y > maxY_) maxY_ = y;
    }

    // Span selection: the newest span, unless one of the few below it lies
    // on the row of the span taken last.
    Span Take(int32_t lastRow) {
        const size_t n = spans_.size();
        const size_t stop = n > kLookBack + 1 ? n - 1 - kLookBack : 0;
        for (size_t k = n - 1; k-- > stop;) {
            if (spans_[k].Row == lastRow) {
                const Span s = spans_[k];
                for (size_t m = k + 1; m < n; ++m) spans_[m - 1] = spans_[m];
                spans_.pop_back();
                return s;
            }
        }
        const Span s = spans_.back();
        spans_.pop_back();
        return s;
    }

    // Steps 5 to 7 for one span.
    void Work(const Span& s) {
        const int32_t y = s.Row + s.Dir;
        if (y < 0 || y > height_ - 1) return;
        uint8_t* row = Row(y);
        const int32_t xLeft = s.XLeft, xRight = s.XRight, dir = s.Dir;
        int32_t p;
        if (IsSeed(row, xLeft)) {
            int32_t i = xLeft;
            while (i > 0 && IsSeed(row, i - 1)) --i;
            int32_t l = xLeft;
            while (l < width_ - 1 && IsSeed(row, l + 1)) ++l;
            FillRun(row, i, l, y);
            if (i < xLeft - 1 || l > xRight + 1) {
                if (i == xLeft)
                    spans_.push_back({xRight + 2, l, y, -dir});
                else if (l == xRight)
                    spans_.push_back({i, xLeft - 2, y, -dir});
                else
                    spans_.push_back({i, l, y, -dir});
            }
            spans_.push_back({i, l, y, dir});
            p = l + 1;
        } else {
            p = xLeft;
        }
        while (p < xRight) {
            int32_t sx = p + 1;
            while (sx <= xRight && !IsSeed(row, sx)) ++sx;
            if (sx > xRight) break;
            int32_t m = sx;
            while (m < width_ - 1 && IsSeed(row, m + 1)) ++m;
            FillRun(row, sx, m, y);
            if (m > xRight + 1) spans_.push_back({sx, m, y, -dir});
            spans_.push_back({sx, m, y, dir});
            p = m + 1;
        }
    }

    uint8_t* const top_;
    const int32_t stride_;
    const int32_t width_;
    const int32_t height_;
    const uint32_t seed_;
    const uint8_t b_, g_, r_;
    uint8_t pattern_[12];
    int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    std::vector<Span> spans_;
};

template <int BPP>
void FillWith(const TDib& dib, int32_t x, int32_t y, uint32_t seed, uint32_t color, TRect& box) {
    Filler<BPP>(dib, seed, color).Run(x, y, box);
}

}  // namespace

void DibFloodFill(const TDib& dib, int32_t x, int32_t y, TColor color, bool wantBounds, TRect& bounds) {
    if (wantBounds) bounds = TRect{x, y, x, y};
    const TColor seed = DibGetPixel(dib, x, y);
    // Colours compare by their three colour bytes only; a fill colour with a
    // high byte set must not count as different from an equal seed (it would
    // never end).
    const uint32_t fill = static_cast<uint32_t>(color) & 0xFFFFFFu;
    if (seed < 0 || static_cast<uint32_t>(seed) == fill) return;
    // DibGetPixel answers 0x00BBGGRR; the filler compares the bytes in memory
    // order (blue, green, red) as one value.
    const uint32_t s = static_cast<uint32_t>(seed);
    const uint32_t mem = ((s >> 16) & 0xFF) | (s & 0xFF00) | ((s & 0xFF) << 16);
    TRect box;
    switch (dib.BytesPerPixel) {
        case 3: FillWith<3>(dib, x, y, mem, fill, box); break;
        case 4: FillWith<4>(dib, x, y, mem, fill, box); break;
        case 6: FillWith<6>(dib, x, y, mem, fill, box); break;
        default: return;
    }
    if (wantBounds) bounds = box;
}

}  // namespace px
