// The last touch of a cut: folding leftover white specks into the piece
// that encloses them and measuring each piece's exact box.
#include <algorithm>
#include <vector>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "imaging/dib.h"

namespace px {

namespace {

// Pixel colours compared as the three colour bytes.
inline TColor At(const uint8_t* p) { return p[2] + (p[1] << 8) + (p[0] << 16); }

inline void Put(uint8_t* p, TColor c) {
    p[0] = static_cast<uint8_t>(c >> 16);
    p[1] = static_cast<uint8_t>(c >> 8);
    p[2] = static_cast<uint8_t>(c);
}

struct TArea {
    int32_t L, T, R, B;  // inclusive
};

inline void Include(TRect& box, int32_t x, int32_t y) {
    if (box.Left == -1) {
        box = {x, y, x, y};
        return;
    }
    box.Left = std::min(box.Left, x);
    box.Top = std::min(box.Top, y);
    box.Right = std::max(box.Right, x);
    box.Bottom = std::max(box.Bottom, y);
}

// Recolours the 4-connected region of `from` around (x, y), staying inside
// the area, and takes every recoloured pixel into box, also those outside
// the area being tidied, so the box keeps holding all of the piece.
void FillInArea(const TDib& mask, const TArea& a, int32_t x, int32_t y, TColor from, TColor to, TRect& box,
                std::vector<TPoint>& stack) {
    stack.clear();
    stack.push_back({x, y});
    Put(DibPixelPtr(mask, x, y), to);
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        Include(box, p.X, p.Y);
        const TPoint next[4] = {{p.X - 1, p.Y}, {p.X + 1, p.Y}, {p.X, p.Y - 1}, {p.X, p.Y + 1}};
        for (const TPoint& n : next) {
            if (n.X < a.L || n.X > a.R || n.Y < a.T || n.Y > a.B) continue;
            uint8_t* q = DibPixelPtr(mask, n.X, n.Y);
            if (At(q) != from) continue;
            Put(q, to);
            stack.push_back(n);
        }
    }
}

void Tidy(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& rect, TColor colour, bool picture,
          TRect& box) {
    box = {-1, -1, -1, -1};
    const TArea a{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, imageW - 1),
                  std::min(rect.Bottom, imageH - 1)};
    if (a.L > a.R || a.T > a.B || mask.Width < imageW || mask.Height < imageH) return;
    // A white region touching the piece is taken whole, also where it
    // reaches beyond the area: once every piece has been filled from its own
    // seed, such a region is a speck the piece's lines closed off, and a
    // part of it left white would belong to no piece. The fills stay in the
    // picture.
    const TArea whole{0, 0, imageW - 1, imageH - 1};
    std::vector<TPoint> stack;
    // Most pixels of the area belong to other pieces: look at the blue byte
    // (the mask id) first and at the whole colour only when it could match.
    const auto blue = static_cast<uint8_t>(colour >> 16);
    const auto green = static_cast<uint8_t>(colour >> 8);
    const auto red = static_cast<uint8_t>(colour);
    const uint8_t cutBlue = static_cast<uint8_t>(kCutColour >> 16);
    for (int32_t y = a.T; y <= a.B; ++y) {
        uint8_t* row = DibScanLine(mask, y);
        int32_t first = -1, last = -1;  // this row's pixels of the colour
        for (int32_t x = a.L; x <= a.R; ++x) {
            uint8_t* p = row + 3 * x;
            const uint8_t b = p[0];
            if (b == blue && p[1] == green && p[2] == red) {
                if (first < 0) first = x;
                last = x;
                continue;
            }
            if (b != 0xFF && b != cutBlue) continue;
            const TColor c = At(p);
            if (picture && c == kCutColour) {
                // The outline of a picture piece becomes part of it.
                FillInArea(mask, whole, x, y, kCutColour, colour, box, stack);
            } else if (c == kWhite && x > a.L && x < a.R && y > a.T && y < a.B) {
                const TColor l = At(p - 3), r = At(p + 3);
                const TColor u = At(p + mask.Stride), d = At(p - mask.Stride);  // rows are stored bottom-up
                const int touching = (l == colour) + (r == colour) + (u == colour) + (d == colour);
                if (touching == 4) {
                    Put(p, colour);
                    if (first < 0) first = x;
                    last = x;
                } else if (touching > 0) {
                    FillInArea(mask, whole, x, y, kWhite, colour, box, stack);
                }
            }
        }
        if (first >= 0) {
            Include(box, first, y);
            Include(box, last, y);
        }
    }
}

}  // namespace

void CleanSpecks(const TDib& mask, const TRect& r) {
    const int32_t l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    const int32_t rr = std::min(r.Right, mask.Width - 1), b = std::min(r.Bottom, mask.Height - 1);
    const uint8_t cutBlue = static_cast<uint8_t>(kCutColour >> 16);
    for (int32_t y = std::max(t, 1); y <= std::min(b, mask.Height - 2); ++y) {
        for (int32_t x = std::max(l, 1); x <= std::min(rr, mask.Width - 2); ++x) {
            uint8_t* p = DibPixelPtr(mask, x, y);
            if (p[0] == 0xFF && p[-3] == cutBlue && p[3] == cutBlue && p[mask.Stride] == cutBlue &&
                p[-mask.Stride] == cutBlue)
                Put(p, kCutColour);
        }
    }
    for (int32_t y = t; y <= b; ++y)
        for (int32_t x = l; x <= rr; ++x) {
            uint8_t* p = DibPixelPtr(mask, x, y);
            if (At(p) == kCutColour && !HasCutNeighbour(mask, x, y)) Put(p, kWhite);
        }
}

void TidyPieceBox(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& rect, TColor colour, TRect& box) {
    Tidy(mask, imageW, imageH, rect, colour, false, box);
}

void TidyPictureBox(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& rect, TColor colour,
                    TRect& box) {
    Tidy(mask, imageW, imageH, rect, colour, true, box);
}

}  // namespace px
