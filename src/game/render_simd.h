#pragma once
// AVX2 spans of the per-pixel rule (call only when simd::UseAvx2()). Each
// draws the whole span when it can (n >= 8) and returns n, else returns 0
// and the caller draws it with the plain loop, whose bytes they equal.
// Pixels are read and written exactly 24 bytes at a time: nothing outside
// the span is touched.
#include <cstdint>

#include "engine/piecepixels.h"

namespace px::render {

// The piece's own pixels of a span: dst gets the picture colour, lit by the
// shade when emboss, xor flip, where the mask byte is the piece's id. Only
// walks that run along the bitmaps' rows (the piece unturned or half
// turned) are done here; others return 0.
int32_t OwnSpanAvx2(uint8_t* dst, const TPiecePixels::TOwnRow& w, int32_t n, bool emboss, uint8_t flip);

// Border steps of a span (band bytes, the step in kBandFieldMask): shadows
// keep keep[step] / 256 of each byte below (keep[0] is 256: no change);
// wood paints wood[step] (blue, green, red in the low three bytes) where
// the step is not 0.
int32_t ShadowSpanAvx2(uint8_t* dst, const uint8_t* bytes, int32_t n, const uint32_t keep[8]);
int32_t WoodSpanAvx2(uint8_t* dst, const uint8_t* bytes, int32_t n, const uint32_t wood[8]);

}  // namespace px::render
