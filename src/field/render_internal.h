#pragma once
// Small box helpers shared by the field-drawing files.
#include <cstdint>

#include "engine/floatwin_record.h"
#include "engine/pieces.h"
#include "imaging/box.h"

namespace px::render {

inline bool HasArea(const TBox& b) { return b.Width > 0 && b.Height > 0; }

// The common part of a and b; false (out empty) when they share no pixel.
inline bool Meet(const TBox& a, const TBox& b, TBox& out) {
    if (!HasArea(a) || !HasArea(b) || !BoxIntersect(a, b, &out) || !HasArea(out)) {
        BoxClear(out);
        return false;
    }
    return true;
}

// Grows box to take in more; an empty box becomes more.
inline void Unite(TBox& box, const TBox& more) {
    if (!HasArea(more)) return;
    if (!HasArea(box)) {
        box = more;
        return;
    }
    BoxSetLTRB(box, box.Left < more.Left ? box.Left : more.Left, box.Top < more.Top ? box.Top : more.Top,
               box.Right > more.Right ? box.Right : more.Right, box.Bottom > more.Bottom ? box.Bottom : more.Bottom);
}

// Where piece p's box starts on the field in window win. False for a place
// no field reaches (a damaged saved game may hold any number): such a piece
// is not drawn, and nothing overflows on the way.
inline bool PiecePlace(const TFloatWin& win, const TPiece& p, int32_t& x, int32_t& y) {
    constexpr int64_t kFar = int64_t{1} << 28;
    const int64_t x64 = int64_t{win.Client.Left} + p.X - win.ScrollX;
    const int64_t y64 = int64_t{win.Client.Top} + p.Y - win.ScrollY;
    if (x64 < -kFar || x64 > kFar || y64 < -kFar || y64 > kFar || p.RotW < 0 || p.RotH < 0 || p.RotW > kFar ||
        p.RotH > kFar)
        return false;
    x = static_cast<int32_t>(x64);
    y = static_cast<int32_t>(y64);
    return true;
}

}  // namespace px::render
