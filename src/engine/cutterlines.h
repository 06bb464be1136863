#pragma once
// The small geometric helpers of the cut: pen lines and polylines, walks
// along a line to the first pixel of a colour, the crossing of two lines and
// the straight fill-in edges. All of it is integer pixel code on 24-bit
// TDib records, so an edge is the same pixels on every machine.
#include <cstdint>

#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// The colour of the outlines of picture pieces in the working mask.
constexpr TColor kCutColour = 217 + 41 * 256 + 37 * 65536;
constexpr TColor kWhite = 0xFFFFFF;

// The mask colour of a piece: blue is its mask id, green and red as given
// (the cut passes green 0 and red 128).
constexpr TColor PieceColour(uint8_t maskId, uint8_t green, uint8_t red) {
    return static_cast<TColor>(red) + static_cast<TColor>(green) * 256 + static_cast<TColor>(maskId) * 65536;
}

constexpr int32_t Sign(int32_t a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }

// A one-pixel pen line from (x1, y1) toward (x2, y2) that leaves out its end
// pixel, as every line of a polyline does; equal ends draw nothing. The
// pixels are those of the image library's digital line (DibLine); pixels
// outside the bitmap are skipped.
void PenLine(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor colour);
// The pen line and then its end pixel: both ends included.
void PenLineWithEnd(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor colour);
// Sets a pixel only when it lies inside the bitmap.
void SetPixelClipped(const TDib& dib, int32_t x, int32_t y, TColor colour);

// Visits max(|dx|, |dy|) + 1 pixels from `from` to `to` (Bresenham) and
// answers true at the first one whose colour is `colour`. With stopOnHit,
// (x, y) is that pixel; without, the pixel visited before it, or `from`
// itself when the very first pixel matches. No match: false, and (x, y) is
// the last pixel visited (`to`). Pixels outside the bitmap never match.
bool WalkLineToColour(const TDib& mask, TPoint from, TPoint to, bool stopOnHit, TColor colour, int32_t& x,
                      int32_t& y);

// The crossing of the line through a and b with the line through c and d,
// rounded (halves to even). False when the lines are parallel (or one of
// them is a single point) or cross too far away to be a pixel: then (x, y)
// is the middle of a and b, rounded, so a caller always gets a point of
// the first line.
bool LineCrossing(TPoint a, TPoint b, TPoint c, TPoint d, int32_t& x, int32_t& y);

// True when one of the eight neighbours of (x, y) inside the mask has the
// cut colour. Looks at the three above, left, right, then the three below.
bool HasCutNeighbour(const TDib& mask, int32_t x, int32_t y);

// Nothing when the pixel at `from` is not white; otherwise draws in colour a
// straight line, both ends included, from `from` to the last pixel before the
// first cut-coloured pixel on the way to `to` (to `to` when there is none).
void DrawLineToCut(const TDib& mask, TPoint from, TPoint to, TColor colour);

}  // namespace px
