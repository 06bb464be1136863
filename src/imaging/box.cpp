// The rectangle record TBox and its operations.
#include "imaging/box.h"

namespace px {

namespace {

// Copies the four edges into R. BoxToRect calls it before reading R, so R is current there.
void SyncR(TBox& box) { box.R = TRect{box.Left, box.Top, box.Right, box.Bottom}; }

}  // namespace

// An unset box has width 0, so BoxIsEmpty holds for it, and BoxInclude takes the next box's edges
// whole.
void BoxClear(TBox& box) {
    box.Left = box.Top = box.Right = box.Bottom = kBoxUnset;
    box.Width = box.Height = 0;
    SyncR(box);
}

// Edges are inclusive: left 2 and right 5 give a width of 4.
void BoxSetLTRB(TBox& box, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    box.Left = left;
    box.Top = top;
    box.Right = right;
    box.Bottom = bottom;
    box.Width = right - left + 1;
    box.Height = bottom - top + 1;
    SyncR(box);
}

// For example, (2, 3, 4, 5) gives right 5 and bottom 7.
void BoxSetXYWH(TBox& box, int32_t left, int32_t top, int32_t width, int32_t height) {
    box.Left = left;
    box.Top = top;
    box.Width = width;
    box.Height = height;
    box.Right = left + width - 1;
    box.Bottom = top + height - 1;
    SyncR(box);
}

// Each unset edge is replaced, and every other edge widens to the union. For example, including
// (10, 10, 20, 20) into a cleared box gives a width of 11.
void BoxInclude(TBox& box, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left < box.Left || box.Left == kBoxUnset) box.Left = left;
    if (top < box.Top || box.Top == kBoxUnset) box.Top = top;
    if (right > box.Right || box.Right == kBoxUnset) box.Right = right;
    if (bottom > box.Bottom || box.Bottom == kBoxUnset) box.Bottom = bottom;
    box.Width = box.Right - box.Left + 1;
    box.Height = box.Bottom - box.Top + 1;
    SyncR(box);
}

// Only a zero width or height counts as empty.
bool BoxIsEmpty(const TBox& box) { return box.Width == 0 || box.Height == 0; }

// All four edges count as inside.
bool BoxContains(const TBox& box, int32_t x, int32_t y) {
    return box.Left <= x && x <= box.Right && box.Top <= y && y <= box.Bottom;
}

bool BoxIntersect(const TBox& a, const TBox& b, TBox* out) {
    // Read both inputs before touching Out: Out may be A or B.
    const TBox ca = a;
    const TBox cb = b;
    // Out is cleared before the test, so a false result leaves it cleared. Boxes that only touch
    // still overlap: a.Right == b.Left gives a width of 1.
    if (out) BoxClear(*out);
    if (ca.Right < cb.Left || cb.Right < ca.Left || ca.Bottom < cb.Top || cb.Bottom < ca.Top) return false;
    if (out) {
        BoxSetLTRB(*out, ca.Left > cb.Left ? ca.Left : cb.Left, ca.Top > cb.Top ? ca.Top : cb.Top,
                   ca.Right < cb.Right ? ca.Right : cb.Right, ca.Bottom < cb.Bottom ? ca.Bottom : cb.Bottom);
    }
    return true;
}

// Width and height are kept, and the far edges follow them.
void BoxMoveTo(TBox& box, int32_t left, int32_t top) {
    box.Left = left;
    box.Top = top;
    box.Right = left + box.Width - 1;
    box.Bottom = top + box.Height - 1;
}

// Left and top stay put, and the size follows the new edges.
void BoxSetRightBottom(TBox& box, int32_t right, int32_t bottom) {
    box.Right = right;
    box.Bottom = bottom;
    box.Width = right - box.Left + 1;
    box.Height = bottom - box.Top + 1;
}

// Each delta adds to the matching field, and the edges are recomputed from the result.
void BoxAdjustXYWH(TBox& box, int32_t dX, int32_t dY, int32_t dW, int32_t dH) {
    BoxSetXYWH(box, box.Left + dX, box.Top + dY, box.Width + dW, box.Height + dH);
}

// Each delta moves one edge, and the size is recomputed from the result.
void BoxAdjustLTRB(TBox& box, int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom) {
    BoxSetLTRB(box, box.Left + dLeft, box.Top + dTop, box.Right + dRight, box.Bottom + dBottom);
}

void BoxToRect(TBox& box, TRect& rect) {
    SyncR(box);
    rect = box.R;
}

}  // namespace px
