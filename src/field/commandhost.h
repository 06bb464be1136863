#pragma once
// What the bulk game commands (arrange, gather, the pocket layouts and the
// console) need of the main window beyond the engine's host: showing
// pockets and sides, and refreshing the drag layer. The main window
// implements it; tests fake it.
#include "engine/host.h"

namespace px {

class TCommandHost : public TEngineHost {
public:
    // Shows or hides a pocket with its toolbar button and menu tick; an
    // empty pocket that appears is placed at the right of the field.
    virtual void ShowPocket(int /*win*/, bool /*show*/) {}
    // Makes side 0 or 1 the visible, current play window.
    virtual void ShowSide(int /*side*/) {}
    // Rebuilds the drag layer for what follows the mouse (the held group or
    // the weight), if anything does.
    virtual void RefreshDragLayer() {}
    // The drag that used the drag layer is over.
    virtual void EndDragLayer() {}
};

}  // namespace px
