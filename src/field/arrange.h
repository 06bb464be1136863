#pragma once
// Moving pieces and pockets in bulk: Arrange lays the selected loose pieces
// out on a shuffled grid, Gather brings every piece back to the first side,
// Tile and Cascade line the pockets up at the right of the field.
//
// `inAction` is the main window's flag that a command is changing the game
// (the autosave waits while it is set). A command that finds it set does
// nothing, so a command can never start inside another one.
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecetable.h"
#include "engine/random.h"
#include "field/commandhost.h"

namespace px {

// The grid Arrange lays n pieces out on in an area of aw x ah: columns and
// rows follow the area's aspect, with one more column or row when they hold
// too few. Never fewer than one column and one row; an area with a side of
// 0 or less counts as square.
struct TArrangeGrid {
    int32_t Cols = 1;
    int32_t Rows = 1;
};
TArrangeGrid ArrangeGridFor(int32_t n, int64_t aw, int64_t ah);

// Lays the selected pieces that are groups of their own out on a grid
// shuffled with rnd (n draws of Random(n) for n pieces), from the top-left
// of the selection. Joined groups and the frame piece keep their places.
// The area is the field when the current window is a pocket, else the
// content of side 0. Returns whether any piece was laid out (nothing is
// redrawn when none was).
bool ArrangeSelection(TGameState& game, TPlayField& field, TCommandHost& host, TRandom& rnd, bool& inAction);

// The run of the largest group among the first `count` entries of the
// ascending draw order: its first index and its length (the first of equally
// long runs wins).
struct TGroupRun {
    int32_t First = -1;
    int32_t Length = 0;
};
TGroupRun LargestGroupRun(const std::vector<TGroupOrderItem>& order, int32_t count);

// Gather, once the player has agreed: every piece goes to side 0, pockets
// are emptied and hidden, and side 0 is shown with every piece pulled into
// view. When no piece carries the weight and one group holds at least half
// of the pieces, that group is drawn at the bottom.
void GatherAllPieces(TGameState& game, TPlayField& field, TCommandHost& host, bool& inAction);

// Tile and Cascade first show every hidden pocket that holds a group, then
// line the visible pockets up at the right of the field: Tile as a column
// over the field's height, Cascade as a staircase. Both return the number of
// visible pockets (0: nothing was laid out).
int32_t TilePockets(TGameState& game, TPlayField& field, TCommandHost& host);
int32_t CascadePockets(TGameState& game, TPlayField& field, TCommandHost& host);

}  // namespace px
