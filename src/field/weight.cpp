// The weight: placing the icon with the mouse and pinning the group under it.
#include "field/weight.h"

#include "engine/piecetable.h"
#include "field/play.h"
#include "imaging/draw.h"

namespace px {

void InitWeight(TWeightState& weight, TOwnedDib& icon) {
    weight = TWeightState{};
    MakeWeightIcon(icon);
    weight.IconW = icon.Dib.Width;
    weight.IconH = icon.Dib.Height;
}

void DrawWeight(const TDib& dst, const TBox& fieldBox, const TWeightState& weight, const TDib& icon) {
    if (!weight.Placing || icon.Bits == nullptr) return;
    DibBlit(dst, weight.DrawX, weight.DrawY, icon.Width, icon.Height, icon, 0, 0, icon.Width, icon.Height, fieldBox);
}

namespace {

// The icon hangs above the point, its foot a little below it, so the point
// is where the weight comes down.
void Follow(TWeightState& w, int32_t x, int32_t y) {
    w.MouseX = x;
    w.MouseY = y;
    w.DrawX = x - w.IconW / 2;
    w.DrawY = y - w.IconH + 4;
}

// A weight put on a selected piece takes its group out of the selection:
// the weighted group is never carried or raised with it.
void LeaveSelection(TPlayContext& c) {
    TGameState& g = c.Game;
    const int32_t n = PieceCount(g);
    bool anySelected = false;
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        if (p.Selected && IsInWeightGroup(g, i)) p.Selected = 0;
        anySelected = anySelected || p.Selected;
    }
    if (!anySelected && g.Play.bSelectionHeld) {
        g.Play.bSelectionHeld = 0;
        c.Host.SetArrangeEnabled(false);
    }
}

}  // namespace

void StartWeightPlacing(TPlayContext& c, int32_t x, int32_t y) {
    TWeightState& w = c.Weight;
    w.Placing = 1;
    Follow(w, x, y);
    w.WinIndex = static_cast<uint8_t>(c.Field.HasCurrent() ? c.Field.CurWin : 0);
    c.Host.WeightPlacing(true);
    c.Host.RedrawDragLayer(TDragLayerMode::Weight);
    c.Game.Play.DirtyMode = TDirtyMode::DragLayer;
}

void MoveWeight(TPlayContext& c, int32_t x, int32_t y, int32_t target) {
    TWeightState& w = c.Weight;
    if (!w.Placing) return;
    Follow(w, x, y);
    bool changed = false;
    if (target >= 0 && target < kFloatWinCount) {
        changed = w.WinIndex != target;
        w.WinIndex = static_cast<uint8_t>(target);
        if (c.Field.Wins[static_cast<size_t>(target)].Kind == WK_POCKET)
            BringWindowToFront(c.Field, target);
        else
            SetCurrentWindow(c.Field, target);
        c.Host.CurrentWindowChanged();
    }
    if (c.Game.Play.DirtyMode != TDirtyMode::DragLayer) return;
    if (changed)
        c.Host.RedrawDragLayer(TDragLayerMode::Weight);
    else
        c.Host.MoveDragLayer(0, 0, false);
}

void DropWeight(TPlayContext& c) {
    TWeightState& w = c.Weight;
    if (!w.Placing) return;
    // The piece is looked for in the window the icon was carried over.
    if (c.Field.CurWin != w.WinIndex) {
        SetCurrentWindow(c.Field, w.WinIndex);
        c.Host.CurrentWindowChanged();
    }
    TGameState& g = c.Game;
    g.Play.WeightPiece = HitTestPiece(g, c.Field, w.MouseX, w.MouseY);
    LeaveSelection(c);
    w.Placing = 0;
    c.Host.WeightPlacing(false);
    c.Host.EndDragLayer();
    UpdateWeightControls(c);
    c.Game.Play.DirtyMode = TDirtyMode::All;
    c.Host.RedrawField();
}

void WeightCommand(TPlayContext& c, int32_t x, int32_t y) {
    TGameState& g = c.Game;
    TWeightState& w = c.Weight;
    const int32_t held = g.Play.HeldPiece;
    if (g.Play.DragState == TDragState::Holding && held >= 0 && held < PieceCount(g)) {
        // The group in the hand is pinned where it is carried; the drag
        // goes on with it as group 0.
        if (w.Placing) {
            w.Placing = 0;
            c.Host.WeightPlacing(false);
        }
        g.Play.WeightPiece = held;
        LeaveSelection(c);
        UpdateWeightControls(c);
        c.Host.RedrawDragLayer(TDragLayerMode::Held);
        g.Play.DirtyMode = TDirtyMode::DragLayer;
        return;
    }
    if (w.Placing) {
        w.Placing = 0;
        c.Host.WeightPlacing(false);
        c.Host.EndDragLayer();
        g.Play.DirtyMode = TDirtyMode::All;
        return;
    }
    if (g.Play.WeightPiece != -1) {
        g.Play.WeightPiece = -1;
        UpdateWeightControls(c);
        g.Play.DirtyMode = TDirtyMode::All;
        return;
    }
    if (x < 0 || y < 0) x = y = -100;
    StartWeightPlacing(c, x, y);
}

void UpdateWeightControls(TPlayContext& c) {
    const bool on = c.JigLoaded && c.Game.Play.WeightPiece != -1;
    c.Host.ShowWeightControls(on);
    if (on) MakeWeightGroupFirst(c.Game);
}

}  // namespace px
