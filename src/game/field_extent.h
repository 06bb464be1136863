#pragma once
// What opening a game does to the floating windows: the two sides take the
// picture's extent as their content, and the thumbnail window takes its
// limits and buffer from the picture's size. Plain functions over the
// window records; no display.
#include <cstdint>

#include "engine/floatwin_record.h"

namespace px {

// Both sides show content of extentW x extentH (the picture's size, at
// least the field's), scrolled to the top left; side 1 takes side 0's
// geometry.
void SetSideWindowsExtent(TFieldWindows& field, int32_t extentW, int32_t extentH);

// The thumbnail window of a picture of w x h: at most half the picture's
// size, at least 40 pixels on its shorter side with the picture's aspect,
// shown at a quarter of the picture's size; its buffer becomes a 24-bit
// bitmap of half the picture's size.
void SetupThumbnailWindow(TFieldWindows& field, int32_t w, int32_t h, TDib& buffer);

}  // namespace px
