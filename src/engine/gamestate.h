#pragma once
// The state of one running game: its level, piece table, draw order and
// picture slots. The main window owns one; opening or loading builds a new
// one and swaps it in only on success, so a failed open keeps the old game.
// Engine code takes it by reference, so a test builds a game in a few lines.
#include <vector>

#include "engine/piecegrid.h"
#include "engine/pieces.h"

namespace px {

struct TGameState {
    TJigParams JigP;
    // Room for JigP.TotalTileNum + 1 records as the level stands before the
    // cut, so the frame piece the cut adds fits. New records are all zero.
    std::vector<TPiece> Pieces;
    // One entry per piece, kept ascending by group id.
    std::vector<TGroupOrderItem> GroupOrder;
    TImageSlots ImageSlots;
};

}  // namespace px
