#pragma once
// Small helpers for the floating-window tests.
#include <gtest/gtest.h>

#include <string>

#include "field/floatwin.h"

namespace px {

// "L,T,R,B" of a box, so a failing comparison shows all four edges.
inline std::string Edges(const TBox& b) {
    if (b.Width <= 0 || b.Height <= 0) return "empty";
    return std::to_string(b.Left) + "," + std::to_string(b.Top) + "," + std::to_string(b.Right) + "," +
           std::to_string(b.Bottom);
}

// A window of `kind` at (x, y), w x h outside, showing content cw x ch.
inline TFloatWin MakeWin(uint8_t kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cw = 0, int32_t ch = 0) {
    TFloatWin win;
    CreateFloatWin(win, x, y, w, h, kind);
    win.ContentW = cw;
    win.ContentH = ch;
    win.Visible = 1;
    SetWindowClientSize(win, false, 0, 0);
    return win;
}

}  // namespace px
