// Floating windows: the z-order and the current window.
#include "field/floatwin.h"

namespace px {

// Starts with each window's slot, stacking position and ZIndex equal to its index.
void InitWindowOrder(TFieldWindows& field) {
    for (int i = 0; i < kFloatWinCount; ++i) {
        TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        w.Index = static_cast<uint8_t>(i);
        w.ZIndex = i;
        field.WinOrder[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
}

// Moves the window's entry to the top slot and shifts the ones above it down. For example,
// [0,1,2,3,4] with 2 raised becomes [0,1,3,4,2]. Every ZIndex is then rewritten and the window
// becomes current. An index not found from MW_POCKET upward changes nothing, not even the current
// window.
void BringWindowToFront(TFieldWindows& field, int32_t index) {
    // The sides lie under everything in slots 0 and 1 and never move.
    for (int slot = MW_POCKET; slot < kFloatWinCount; ++slot) {
        if (field.WinOrder[static_cast<size_t>(slot)] != index) continue;
        for (int k = slot; k < kFloatWinCount - 1; ++k)
            field.WinOrder[static_cast<size_t>(k)] = field.WinOrder[static_cast<size_t>(k + 1)];
        field.WinOrder[kFloatWinCount - 1] = static_cast<uint8_t>(index);
        for (int k = 0; k < kFloatWinCount; ++k)
            field.Wins[field.WinOrder[static_cast<size_t>(k)]].ZIndex = k;
        SetCurrentWindow(field, index);
        return;
    }
}

// Deactivates every window and the glass before activating the chosen one. An index with no window
// leaves CurWin at -1 and nothing active.
void SetCurrentWindow(TFieldWindows& field, int32_t index) {
    for (TFloatWin& w : field.Wins) {
        w.Active = 0;
        SetButtonsActive(w, false);
    }
    field.GlassWin.Active = 0;
    SetButtonsActive(field.GlassWin, false);
    TFloatWin* win = field.Window(index);
    field.CurWin = win ? index : -1;
    if (!win) return;
    win->Active = 1;
    SetButtonsActive(*win, true);
}

// Hiding a window drops its active state. The current window is then chosen again.
void SetWindowVisible(TFieldWindows& field, int32_t index, bool show) {
    TFloatWin* win = field.Window(index);
    if (!win) return;
    win->Visible = show ? 1 : 0;
    if (show) return;
    win->Active = 0;
    SetButtonsActive(*win, false);
    SetCurrentWindow(field, GetCurrentWindow(field));
}

// Only sides and the pocket below MW_THUMB count as current. When none is active, side 0 is used
// if visible, otherwise side 1, whether side 1 is visible or not.
int32_t GetCurrentWindow(const TFieldWindows& field) {
    for (int i = 0; i < MW_THUMB; ++i) {
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        if (w.Active && (w.Kind == WK_SIDE || w.Kind == WK_POCKET)) return i;
    }
    return field.Wins[MW_SIDE0].Visible ? MW_SIDE0 : MW_SIDE1;
}

}  // namespace px
