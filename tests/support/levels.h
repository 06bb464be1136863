#pragma once
// Levels for tests and benchmarks: a picture's grid at one rung of its
// ladder, as the browser would set it up before an open.
#include <cstdint>
#include <cstdlib>

#include "engine/piecegrid.h"

namespace px::testlevels {

// Sets the picture size and level choices and applies rung `level`; false
// when the level is refused for this picture.
inline bool ApplyLevel(TJigParams& jig, int32_t w, int32_t h, int32_t level, uint8_t shape, uint8_t border) {
    jig.ImageW = jig.FitW = w;
    jig.ImageH = jig.FitH = h;
    jig.Level = level;
    jig.ShapeStyle = shape;
    jig.BorderStyle = border;
    TPieceSizeLadder ladder{};
    TLevelChoice choice;
    choice.ShapeStyle = shape;
    choice.BorderStyle = border;
    return CalcPieceGrid(jig, ladder, choice, "%d").Ok();
}

// The rung whose piece count is closest to `pieces`.
inline int32_t LevelNear(int32_t w, int32_t h, uint8_t shape, uint8_t border, int32_t pieces) {
    TPieceSizeLadder ladder{};
    BuildPieceSizeLadder(ladder, w, h, shape, border);
    int32_t best = 0;
    for (int32_t i = 0; i < kLadderRungs; ++i)
        if (std::abs(ladder[static_cast<size_t>(i)].Total - pieces) <
            std::abs(ladder[static_cast<size_t>(best)].Total - pieces))
            best = i;
    return best;
}

}  // namespace px::testlevels
