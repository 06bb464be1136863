#pragma once
// The state of one running game: its level, piece table, draw order and
// picture slots. The main window owns one; opening or loading builds a new
// one and swaps it in only on success, so a failed open keeps the old game.
// Engine code takes it by reference, so a test builds a game in a few lines.
#include <vector>

#include "engine/piecegrid.h"
#include "engine/pieces.h"
#include "engine/reliefmaps.h"
#include "imaging/box.h"

namespace px {

// What the mouse is doing with the field between its events.
enum class TDragState : uint8_t {
    Idle,        // nothing is held
    Holding,     // a group or the selection moves with the mouse
    RubberBand,  // a rubber band is being drawn to select pieces
};

// What the next redraw of the field covers. Play code says the least it
// changed so a drag or the join star does not recompose the whole field.
enum class TDirtyMode : uint8_t {
    None,       // nothing changed
    All,        // the whole field
    StarBox,    // only the join star's box
    DragLayer,  // what the drag layer drew (the area it marked, else the whole field)
};

// What play keeps between mouse events: the held group, the drag, the
// rubber band, the join star and whether the puzzle is solved. Zeroed with
// every new game.
struct TPlayState {
    int32_t HeldPiece = -1;  // the piece whose group is held, -1 none
    TDragState DragState = TDragState::Idle;
    int32_t GrabX = 0;       // held piece's position minus the mouse point (content coordinates)
    int32_t GrabY = 0;
    int32_t DragGrabX = 0;   // the same, kept for the drag layer
    int32_t DragGrabY = 0;
    uint8_t bSelectionHeld = 0;  // the held thing is the selection, not one group
    TBox RubberBand;             // content coordinates of the current window
    TDirtyMode DirtyMode = TDirtyMode::None;  // what the next redraw covers
    // The join star: window, top-left on the field, box, frames.
    uint8_t StarWin = 0;
    int32_t StarX = 0;
    int32_t StarY = 0;
    TBox StarBox;
    int32_t StarFrameCount = 6;
    int32_t StarFrame = -1;  // frame shown, -1 none
    uint8_t bSolved = 0;
    int32_t WeightPiece = -1;  // the weighted piece, -1 none; its group stays group 0
};

struct TGameState {
    TJigParams JigP;
    // Room for JigP.TotalTileNum + 1 records as the level stands before the
    // cut, so the frame piece the cut adds fits. New records are all zero.
    std::vector<TPiece> Pieces;
    // One entry per piece, kept ascending by group id.
    std::vector<TGroupOrderItem> GroupOrder;
    TImageSlots ImageSlots;
    // The relief the last BuildReliefMaps made: border bands and turned
    // shades (the shade of turn 0 is in the mask).
    TReliefMaps ReliefMaps;
    TPlayState Play;
};

}  // namespace px
