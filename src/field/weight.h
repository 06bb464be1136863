#pragma once
// The weight: the player drops a weight icon on a piece, and from then on
// that piece's group is pinned: it is group 0 (drawn first, hit last), is
// never raised when clicked and is left out of every selection, so loose
// pieces can be dragged over an assembled part without disturbing it. The
// piece-table side of the rule (raising, selecting, keeping group 0 after a
// join) is in engine/piecetable.h; this is the icon and its placing.
//
// The field drawing calls DrawWeight among its overlays while the icon
// follows the mouse.
#include <cstdint>

#include "engine/floatwin_record.h"
#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

struct TPlayContext;

struct TWeightState {
    uint8_t Placing = 0;   // the icon follows the mouse
    uint8_t WinIndex = 0;  // the window the icon is over
    int32_t MouseX = 0;    // the point (field)
    int32_t MouseY = 0;
    int32_t DrawX = 0;     // the icon's top-left (field)
    int32_t DrawY = 0;
    int32_t IconW = 0;
    int32_t IconH = 0;
};

constexpr int32_t kWeightIconW = 29;
constexpr int32_t kWeightIconH = 37;

// Draws the icon: a cast-iron weight with a ring on top, 32-bit with alpha,
// the same pixels every run.
void MakeWeightIcon(TOwnedDib& icon);

// Clears the state and draws the icon, keeping its size.
void InitWeight(TWeightState& weight, TOwnedDib& icon);

// While placing, blends the icon onto dst at (DrawX, DrawY), nothing
// outside fieldBox.
void DrawWeight(const TDib& dst, const TBox& fieldBox, const TWeightState& weight, const TDib& icon);

// The icon starts to follow the mouse from (x, y).
void StartWeightPlacing(TPlayContext& c, int32_t x, int32_t y);
// The icon follows the mouse; target is the window it is over when that is
// another one (FindDropWindow), or -1.
void MoveWeight(TPlayContext& c, int32_t x, int32_t y, int32_t target);
// The icon is dropped: the piece under it is weighted; on no piece the
// weight is taken away.
void DropWeight(TPlayContext& c);
// Menu and toolbar follow the weight; while it is on, its group is group 0.
void UpdateWeightControls(TPlayContext& c);

// The weight command (W, the menu item, the button) with the mouse at
// (x, y) on the field: a held group is weighted at once; else an icon being
// placed is put away, a weight already set is taken off, and otherwise the
// icon starts to follow the mouse (kept out of sight, at (-100, -100), when
// the mouse is left of or above the field, over the toolbar say).
void WeightCommand(TPlayContext& c, int32_t x, int32_t y);

}  // namespace px
