#pragma once
// TBox: a rectangle with inclusive edges plus its size, used for every
// screen and picture area of the game.
#include "imaging/types.h"

namespace px {

constexpr int32_t kBoxUnset = -10000;  // an empty box has all four edges here

struct TBox {
    int32_t Left = kBoxUnset;
    int32_t Top = kBoxUnset;
    int32_t Right = kBoxUnset;
    int32_t Bottom = kBoxUnset;
    int32_t Width = 0;
    int32_t Height = 0;
    TRect R{kBoxUnset, kBoxUnset, kBoxUnset, kBoxUnset};  // copy of the edges, still inclusive
};

void BoxClear(TBox& box);
void BoxSetLTRB(TBox& box, int32_t left, int32_t top, int32_t right, int32_t bottom);
void BoxSetXYWH(TBox& box, int32_t left, int32_t top, int32_t width, int32_t height);
void BoxInclude(TBox& box, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool BoxIsEmpty(const TBox& box);
bool BoxContains(const TBox& box, int32_t x, int32_t y);
bool BoxIntersect(const TBox& a, const TBox& b, TBox* out);
void BoxMoveTo(TBox& box, int32_t left, int32_t top);           // R left stale
void BoxSetRightBottom(TBox& box, int32_t right, int32_t bottom);  // R left stale
void BoxAdjustXYWH(TBox& box, int32_t dX, int32_t dY, int32_t dW, int32_t dH);
void BoxAdjustLTRB(TBox& box, int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom);
void BoxToRect(TBox& box, TRect& rect);

}  // namespace px
