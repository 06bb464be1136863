/*
 * Declares drawing that writes straight into a TDib's pixels after clipping to the bitmap or to a
 * TBox, plus colour helpers. A TColor holds red in its low byte and blue in its third, the reverse
 * of the pixel bytes' blue-green-red order.
 */
#pragma once
// Drawing straight into a TDib's pixel memory: lines, fills, flood fill,
// blits, and the small integer and colour helpers that go with them.
#include <cstdint>

#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

void DibTintRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color, TColor transColor);
void DibLine(const TDib& dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color);
void DibFrameRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color);
void DibFillRect(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h, TColor color);
void DibFloodFill(const TDib& dib, int32_t x, int32_t y, TColor color, bool wantBounds, TRect& bounds);
void DibBlit(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
             int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip);
void DibBlitKeyed(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src, int32_t srcX,
                  int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip, TColor transColor);
// Clips to the box's inclusive edges. Every amount cut from the left or top is added to srcX or
// srcY. Returns false when no width or height is left.
bool BoxClipBlit(const TBox& box, int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& srcX, int32_t& srcY);

// Returns the angle at vertex in radians, or 0 when either ray has zero length.
double AngleBetween(const TPoint& a, const TPoint& vertex, const TPoint& b);
void SplitColor(TColor color, int32_t& r, int32_t& g, int32_t& b);
void SplitColorBGR(TColor color, uint8_t& b, uint8_t& g, uint8_t& r);
TColor MakeColor(int32_t r, int32_t g, int32_t b);
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
uint8_t ClampToByte(int32_t value);
int32_t ClampInt(int32_t value, int32_t low, int32_t high);

}  // namespace px
