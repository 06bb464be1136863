#pragma once
// An engine host that hands the engine's drag-layer calls to the field
// drawing, as the game window does: for drag tests and benchmarks.
#include "engine/host.h"
#include "field/render.h"

namespace px::testing {

struct TDrawingHost : TEngineHost {
    TFieldScene* Scene = nullptr;
    void RedrawDragLayer(TDragLayerMode mode) override { px::RedrawDragLayer(*Scene, mode); }
    void MoveDragLayer(int32_t, int32_t, bool windowChanged) override { px::MoveDragLayer(*Scene, windowChanged); }
};

// The game, its field and what the drawing keeps, with the host wired.
struct TDrawnGame {
    TGameState Game;
    TPlayField Field;
    TFieldRender Render;
    TFieldScene Scene{Game, Field, Render, false};
    TDrawingHost Host;
    TDrawnGame() { Host.Scene = &Scene; }
    TDrawnGame(const TDrawnGame&) = delete;
    TDrawnGame& operator=(const TDrawnGame&) = delete;
};

}  // namespace px::testing
