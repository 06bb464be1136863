#pragma once
// Both sides laid over the whole field, scrolling over a larger content;
// side 1 hidden and side 0 current, as a game shows them.
#include "field/floatwin.h"

namespace px::testing {

inline void LaySidesOverField(TFieldWindows& field, int32_t fieldW, int32_t fieldH, int32_t contentW,
                              int32_t contentH) {
    for (int s = MW_SIDE0; s <= MW_SIDE1; ++s) {
        TFloatWin& w = field.Wins[static_cast<size_t>(s)];
        w.ContentW = contentW;
        w.ContentH = contentH;
        BoxSetXYWH(w.Bounds, 0, 0, fieldW, fieldH);
        SetWindowClientSize(w, false, 0, 0);
    }
    field.Wins[MW_SIDE1].Visible = 0;
    SetCurrentWindow(field, MW_SIDE0);
}

}  // namespace px::testing
