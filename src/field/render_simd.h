#pragma once
// The AVX2 piece drawer (call only when simd::UseAvx2()): a whole block of
// one piece, as TPiecePixels::PlanRuns lays it out, drawn eight pixels at a
// time by the per-pixel rule (a quarter-turned piece read through its turn
// a pixel at a time), to the bytes of the plain loops. The pieces
// are small, so everything that holds for the whole piece (the style, the
// way the walk runs through the turn) is settled once, not at every row.
#include <cstdint>

#include "engine/piecepixels.h"
#include "field/render.h"
#include "field/render_cache.h"

namespace px::render {

struct TRunTarget {
    uint8_t* Top;      // block column 0 of block row 0
    ptrdiff_t RowStep;  // bytes from a block row to the next
    int32_t Width;     // block columns
    int32_t Height;    // block rows
    // Pixels of each field row from block column 0 to the row's end: eight
    // pixels are read and written at once only where they all lie in the
    // row (what lies beyond may be another band's row).
    int32_t Room;
};

// A cached piece as a block sees it: box column 0 is block column X, the
// entry's first row (Row0) is block row Y.
struct TCachedRows {
    const TCachedPiece* Piece;
    int64_t X, Y;
};

// With cached, the piece's own pixels come from its entry and the plan's
// own walk is not read (PlanRuns may leave it out); the border still
// comes from the plan.
void DrawRunsAvx2(const TPiecePixels::TRunPlan& plan, const TRunTarget& target, const TPieceStyle& style,
                  bool selected, const TCachedRows* cached = nullptr);

}  // namespace px::render
