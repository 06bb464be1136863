#pragma once
// Rounding as the game's arithmetic expects it: nearest integer, halves to
// the even neighbour (not std::round, which takes halves away from zero).
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace px {

inline int32_t Round(double v) {
    // nearbyint follows the current rounding mode, which we never change
    // from its default FE_TONEAREST.
    return static_cast<int32_t>(std::nearbyint(v));
}

inline int32_t Round(float v) { return static_cast<int32_t>(std::nearbyintf(v)); }

inline int32_t Round(long double v) { return static_cast<int32_t>(std::nearbyintl(v)); }

}  // namespace px
