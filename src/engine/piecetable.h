#pragma once
// Play-time operations on the piece table and its draw order: hit test,
// pick-up, moving, turning, snapping and joining, selection, keeping groups
// in view, spreading, the solved test and progress.
//
// Joined pieces share one group id; GroupOrder lists the pieces sorted by
// group, so a group's pieces are adjacent and the highest id is drawn last
// (on top). Every operation here leaves GroupOrder ascending.
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecegrid.h"
#include "engine/pieces.h"

namespace px {

// The number of pieces the table really holds: TotalTileNum, but never more
// than the records there are (a damaged level must not index past them).
int32_t PieceCount(const TGameState& game);

// Rebuilds GroupOrder from the table (entry i starts as piece i) and sorts it
// by group id, ascending (the drawing order, bottom first) or descending.
// Pieces of one group keep their index order. Returns the array.
std::vector<TGroupOrderItem>& SortGroupOrder(TGameState& game, bool descending = false);

// A piece's box in the picture and mask turned by rot quarter turns
// clockwise (the turned mask is (ImageH + 5) x (ImageW + 5) for odd turns).
struct TPieceRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
    friend bool operator==(const TPieceRect&, const TPieceRect&) = default;
};
TPieceRect GetPieceRectForRotation(const TJigParams& jig, const TPiece& piece, int rot);

// Stores the box for the piece's own Rot in RotX, RotY, RotW, RotH.
void ComputePieceSourceRect(const TJigParams& jig, TPiece& piece);

}  // namespace px
