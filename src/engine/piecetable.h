#pragma once
// Play-time operations on the piece table and its draw order: hit test,
// pick-up, moving, turning, sending to the other side, snapping and joining,
// selection, keeping groups in view, spreading, rescaling, the solved test
// and progress.
//
// Joined pieces share one group id; GroupOrder lists the pieces sorted by
// group, so a group's pieces are adjacent and the highest id is drawn last
// (on top). Every operation here leaves GroupOrder ascending. Group ids stay
// within 0 .. TotalTileNum - 1, which raising a group relies on.
//
// Points named x, y are in field (main-window) coordinates; a window's
// content point is (x - Client.Left + ScrollX, y - Client.Top + ScrollY).
#include <cstdint>
#include <vector>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/piecegrid.h"
#include "engine/pieces.h"
#include "engine/random.h"
#include "engine/relief.h"

namespace px {

// The player's settings that piece operations read.
struct TPlayOptions {
    int32_t StuckKoef = 12;  // join tolerance in tenths of the level's StuckDist
    bool ShowJoin = true;    // animate the star where a drop joined pieces
    // The relief settings the join edges were built with: a join clears
    // the seam's border only when there is one. Pass this very record to
    // BuildReliefMaps, so its WoodWidth is the one the maps have.
    TReliefOptions Relief;
};

// The field the pieces lie on: its windows, its size and the settings.
struct TPlayField : TFieldWindows {
    int32_t FieldW = 0;  // the play field's size
    int32_t FieldH = 0;
    int32_t SideExtentW = 0;  // content extent of the sides: where pieces are spread
    int32_t SideExtentH = 0;
    TPlayOptions Opts;
};

// --- The table -----------------------------------------------------------------

// Makes n zeroed piece records and an empty draw order (callers pass
// TotalTileNum + 1, room for the frame piece the cut adds). Returns false
// and makes an empty table when n is negative or beyond kMaxPieces + 1.
bool AllocPieceTable(TGameState& game, int32_t n);
void FreePieceTable(TGameState& game);

// The number of pieces the table really holds: TotalTileNum, but never more
// than the records there are (a damaged level must not index past them).
int32_t PieceCount(const TGameState& game);

// Rebuilds GroupOrder from the table (entry i starts as piece i) and sorts it
// by group id, ascending (the drawing order, bottom first) or descending.
// Pieces of one group keep their index order. The list holds exactly
// PieceCount entries, never one for a spare record. Returns the array.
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

// The number of groups lying in the window, a joined group counted once.
// With resort the draw order is rebuilt first; without, it must be current.
int32_t CountGroupsInWindow(TGameState& game, const TFloatWin& window, bool resort);

// --- Group ids -------------------------------------------------------------------

// Ids outside 0 .. n - 1 (a damaged or hand-made saved game) are renumbered
// densely in their order, so raising and selecting stay sound. Returns
// whether anything changed. Loading a game calls it; raising checks too.
bool CompactGroupIds(TGameState& game);

// selection false: the held piece's group becomes the top id (unless it is
// the weighted group). selection true: the selected pieces go above all
// others and every id is renumbered densely from 0 in drawing order.
void RaiseGroups(TGameState& game, bool selection);

// The weighted group (the one holding Play.WeightPiece).
bool IsInWeightGroup(const TGameState& game, int32_t piece);
// Makes the weighted group id 0, the first drawn and the last hit.
void MakeWeightGroupFirst(TGameState& game);

// --- Mouse play --------------------------------------------------------------------

// The piece under (x, y) in the current window, the top one first; -1 none.
int32_t HitTestPiece(TGameState& game, const TPlayField& field, int32_t x, int32_t y);

// Lifts the group of Play.HeldPiece (set by the caller from the hit test)
// to the top and holds it, or the selection when selected is set.
void StartDragGroup(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                    bool selected);

// Moves the held group (or the selection) so the held piece follows the
// mouse; target is the window the mouse is over when it is another one
// (the pieces move into it), or -1.
void MoveDraggedPieces(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                       int32_t target, bool selected);

// The drop: snaps the held group onto fitting neighbours and joins them,
// then tests for the solved puzzle.
void SnapDroppedGroup(TGameState& game, TPlayField& field, TEngineHost& host);

// Sends the held group (or the selection) from the current window to the
// other side (a pocket sends to side 0).
void MoveToOtherSide(TGameState& game, TPlayField& field, TEngineHost& host, bool selected);

// Turns the group under (x, y), or the held one, a quarter turn about the
// mouse point. Returns the group id, -1 when there is no piece. A group
// holding the frame piece does not turn.
int32_t RotateGroup(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                    bool clockwise);

// Lays the loose pieces of a window out over the sides' extent: on a
// shuffled grid, or at random places. Draws from rnd.
void SpreadPieces(TGameState& game, const TPlayField& field, TRandom& rnd, uint8_t window, bool grid);

// Selects every piece of the current window (all), or the groups inside the
// rubber band; the weighted group is never selected.
void SelectPieces(TGameState& game, TPlayField& field, TEngineHost& host, bool all);
void DeselectAll(TGameState& game, TPlayField& field, TEngineHost& host);

// Brings groups of a window back into view: mode 1 keeps the middle half of
// every piece inside, mode 0 only a strip of each group. Returns whether
// anything moved.
bool PullPiecesIntoWindow(TGameState& game, TPlayField& field, TEngineHost& host, int32_t window, int mode);
void PullPiecesIntoAllWindows(TGameState& game, TPlayField& field, TEngineHost& host);

// After every drop and turn: when all pieces are one group turned home, the
// puzzle is solved (once).
void CheckSolved(TGameState& game, const TPlayField& field, TEngineHost& host);

// unsolved: groups left to join (all pieces when none is joined yet);
// percent: how much is done. False, both -1, with no jigsaw loaded.
bool GetSolveProgress(TGameState& game, bool jigLoaded, int32_t& unsolved, int32_t& percent);

// The field of a window was resized from oldW x oldH to the field's present
// size: every group keeps its relative place.
void RescaleGroupPositions(TGameState& game, const TPlayField& field, bool jigLoaded, uint8_t window,
                           int32_t oldW, int32_t oldH);

// Takes away the wood or shadow border between piece and its neighbours in
// group other, in the join edges of every turn in play.
void UpdateJoinEdges(TGameState& game, const TReliefOptions& relief, int32_t piece, int32_t other);

}  // namespace px
