#pragma once
// The cut: turns the level in a game's JigP into pieces. It fills the cut
// fields of every piece record and paints the piece-colour mask, in which
// every pixel carries the mask id of the piece that owns it. A cut depends
// only on the level, the picture size and the generator's seed, so the same
// inputs give the same mask and table bytes on every machine.
#include <cstdint>
#include <string>

#include "engine/cutteredges.h"
#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/random.h"
#include "imaging/box.h"
#include "imaging/types.h"

namespace px {

// Shape-style flags of a cut besides those the edge drawers read
// (kShapeRandomDepth, kShapeScaledDepth).
constexpr uint8_t kShapeCornerJitter = 2;  // grid corners moved at random
constexpr uint8_t kShapeCheckerboard = 4;  // knob directions alternate from one draw

// What a cut needs beyond the game and the generator.
struct TCutResources {
    // The pre-drawn knobs for short straight edges, built once per program;
    // without one the cut builds its own.
    const TKnobTemplate* KnobTemplate = nullptr;
    // The shape data file with the picture-piece outlines (shape style 3).
    std::string ShapeDataPath;
};

// A piece that could not be filled: its index and the point tried last.
struct TCutFailure {
    bool Failed = false;
    int32_t Piece = -1;
    TPoint Point;
};

// Cuts state.JigP (grid fields and picture size set) into pieces. Sets
// JigP.CornerJitter, KnobJitter, JigsL, JigsT and, from the grid, the piece
// counts afresh (so cutting again never grows them), sizes state.Pieces to
// fit, writes the cut fields of every record and puts the mask into
// state.ImageSlots[IS_MASK]. Steps the host's progress twelve times. A
// failure is also told to the host in two messages; the table and mask are
// usable all the same.
TCutFailure CutJigsaw(TGameState& state, TRandom& rng, const TCutResources& resources, TEngineHost& host);

// Where to fill a grid piece whose cell's middle is not white (knob holes
// reaching in from both sides can meet there, so the middle lies on their
// outline). Of the white regions that show inside `cell`, 4-connected as
// the fill is, only those that stay inside `reach` can be the piece's own:
// a later neighbour's body, not yet filled, runs on beyond it. The largest
// of them is the body (a speck walled in between two outlines is small;
// ties go to the first met, in row order). Gives its first pixel met inside
// the cell; false when no region qualifies.
bool FindBodySeed(const TDib& mask, const TRect& cell, const TRect& reach, TPoint& seed);

// Clears the specks a picture piece's outline leaves over r (both edges
// included): a white pixel walled in by the cut colour on all four sides
// joins the outline, then a cut-coloured pixel with no cut-coloured pixel
// among its eight neighbours turns white.
void CleanSpecks(const TDib& mask, const TRect& r);

// Tidies the area around a piece after the fill: scans rect clamped to the
// picture, folds the white regions the piece touches there into it (each
// region whole, as far as it reaches in the picture) and returns the exact
// box of its pixels (Left -1 when it has none). The picture-piece form also
// takes in the cut-coloured outline.
void TidyPieceBox(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& rect, TColor colour, TRect& box);
void TidyPictureBox(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& rect, TColor colour, TRect& box);

}  // namespace px
