#pragma once
// What opening a game, or a change of the field's size, does to the
// floating windows: the two sides take the picture's extent, at least the
// field's, as their content, and the thumbnail window takes its limits and
// buffer from the picture's size. Plain functions over the window records;
// no display.
#include <cstdint>

#include "engine/floatwin_record.h"
#include "engine/piecetable.h"

namespace px {

// Both sides show content of the picture's w x h, at least the field's size
// (kept in SideExtentW, SideExtentH: where pieces may lie), scrolled to the
// top left; side 1 takes side 0's geometry.
void SetSideWindowsExtent(TPlayField& field, int32_t w, int32_t h);

// The field is now field.FieldW x FieldH, it was oldW x oldH, with a game of
// a picture of pictureW x pictureH: the sides' extent is set again, and so
// is the most the pockets may hold. With rescale (full screen on or off)
// every group keeps its place relative to the field; pieces that lie beyond
// the new extent are pulled back in. A plain resize keeps the sides'
// scroll position where it still fits.
void FollowFieldSize(TGameState& game, TPlayField& field, TEngineHost& host, int32_t pictureW, int32_t pictureH,
                     int32_t oldW, int32_t oldH, bool rescale);

// The thumbnail window of a picture of w x h: at most half the picture's
// size, at least 40 pixels on its shorter side with the picture's aspect,
// shown at a quarter of the picture's size; its buffer becomes a 24-bit
// bitmap of half the picture's size.
void SetupThumbnailWindow(TFieldWindows& field, int32_t w, int32_t h, TDib& buffer);

}  // namespace px
