#pragma once
// Helpers the mouse-play files share.
#include <cstdint>

#include "field/play.h"

namespace px::play {

inline bool Matches(uint8_t button, uint8_t shift, uint8_t bindButton, uint8_t bindShift) {
    return button == bindButton && (shift & kShiftKeys) == bindShift;
}

inline bool IsSide(int32_t win) { return win == MW_SIDE0 || win == MW_SIDE1; }

// Pieces lie only in sides and pockets.
inline bool HoldsPieces(const TFloatWin& w) { return w.Kind == WK_SIDE || w.Kind == WK_POCKET; }

bool HasSelection(const TGameState& game);

// Makes window `win` current (-1 none, MW_GLASS the magnifier) and lets the
// menus that name it follow.
void MakeCurrent(TPlayContext& c, int32_t win);
// Puts a pocket or the thumbnail on top (and makes it current).
void ToFront(TPlayContext& c, int32_t win);

// The field point through the magnifier: a point in the lens becomes the
// point the lens shows.
void MapThroughGlass(TPlayContext& c, int32_t& x, int32_t& y);

}  // namespace px::play
