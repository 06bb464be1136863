#pragma once
// Small value types shared by every layer: colours, points and rectangles.
#include <cstdint>

namespace px {

// Colours are 0x00BBGGRR (red in the low byte). Signed, because pixel reads
// answer -1 for a point outside the bitmap.
using TColor = int32_t;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle whose Right and Bottom are whatever the owner says they are
// (TBox keeps inclusive edges in it).
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace px
