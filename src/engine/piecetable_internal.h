#pragma once
// Small helpers shared by the piece-table sources.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/floatwin_record.h"
#include "engine/pieces.h"

namespace px::detail {

inline int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Positions come from saved games too; a move saturates instead of
// overflowing, and pulling into view then brings a runaway piece back.
inline void MoveBy(TPiece& p, int64_t dx, int64_t dy) {
    p.X = Clamp32(p.X + dx);
    p.Y = Clamp32(p.Y + dy);
}

// Field point to the window's content coordinates.
inline int64_t ContentX(const TFloatWin& w, int32_t x) { return int64_t{x} - w.Client.Left + w.ScrollX; }
inline int64_t ContentY(const TFloatWin& w, int32_t y) { return int64_t{y} - w.Client.Top + w.ScrollY; }

}  // namespace px::detail
