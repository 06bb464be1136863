#pragma once
// Small box helpers shared by the field-drawing files.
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

}  // namespace px::render
