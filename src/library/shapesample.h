#pragma once
// The sample piece of the level page: a piece of the chosen shape style cut
// from the sample picture at the chosen piece size, with a light rim at its
// top and left and a dark rim at its bottom and right; and the dimmed copies
// of the option pictures shown while the options cannot be changed.
#include <cstdint>

#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// The pictures a sample is cut from (library/levelart.h): the 154 x 190
// sample picture and the strip of eight 154 x 190 masks, white inside the
// piece. Both 24-bit.
struct TShapeSources {
    const TDib& Bkg;
    const TDib& Masks;
    TColor FaceColor;  // what lies outside the piece
};

// Fills dib with the face colour, then draws the sample of shape style
// `shape` for piece size `size`, centred: size * 154 / 128 by size * 190 /
// 128 pixels, never more than 154 x 190. The mask is stretched to that size
// by nearest pixel; the piece takes the middle of the sample picture. False
// (with only the face colour drawn) for a size below 1, a shape style
// outside 0..7 or source pictures smaller than their layout.
bool DrawShapeSample(const TDib& dib, int32_t size, int32_t shape, const TShapeSources& src);

// The sample's size for a piece size: size * 154 / 128 by size * 190 / 128
// (integer division), both clamped to 154 x 190 when either is beyond.
void ShapeSampleSize(int32_t size, int32_t& w, int32_t& h);

// Copies the upper half of a strip onto its lower half and dims that copy
// toward the face colour (each channel the mean of both), leaving pixels of
// transColor as they are.
void MakeDisabledHalf(const TDib& strip, TColor faceColor, TColor transColor);

}  // namespace px
