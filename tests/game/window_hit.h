#pragma once
// For main-window tests that play: the level they open at, and where to
// press to hit a given piece.
#include <QPoint>

#include <algorithm>
#include <cstdlib>

#include "engine/piecegrid.h"
#include "engine/piecetable.h"
#include "game/mainwindow.h"

namespace px::testing {

// The level a sample opens at: the largest piece size, turned pieces or
// not, no border, plain knobs, pieces laid out in a grid so none hides
// another, one cut every run.
inline void SetPlayLevel(TF_Main& w, bool rotate) {
    TJigParams& level = w.Session().Settings.DefJigP;
    level.Level = kLadderRungs - 1;
    level.Rotate = rotate ? 1 : 0;
    level.BorderStyle = 0;
    level.SpreadOut = 1;
    level.FitToScreen = 1;
    level.ShapeStyle = 0;
    w.Session().Rng.SetSeed(20);
}

// A point of the canvas where piece i is the piece hit, searched over its
// box from the middle out; false when none of it can be hit.
inline bool HitPoint(TF_Main& w, int32_t i, QPoint& at) {
    TGameState& g = *w.Session().Game;
    const TPiece& p = g.Pieces[static_cast<size_t>(i)];
    const TFloatWin& win = w.Session().Field.Wins[p.Win];
    const int32_t left = win.Client.Left + p.X - win.ScrollX, top = win.Client.Top + p.Y - win.ScrollY;
    const int32_t cx = left + p.RotW / 2, cy = top + p.RotH / 2;
    const int32_t reach = std::max(p.RotW, p.RotH) / 2;
    for (int32_t r = 0; r <= reach; r += 2)
        for (int32_t dy = -r; dy <= r; dy += 2)
            for (int32_t dx = -r; dx <= r; dx += 2) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const int32_t x = cx + dx, y = cy + dy;
                if (!BoxContains(win.Client, x, y) || x >= w.Session().FieldW || y >= w.Session().FieldH) continue;
                if (HitTestPiece(g, w.Session().Field, x, y) == i) {
                    at = QPoint(x, y);
                    return true;
                }
            }
    return false;
}

}  // namespace px::testing
