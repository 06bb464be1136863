// Mouse play: the canvas's entry points, the wheel, the drop target and the
// field's layout from the screen.
#include "field/play.h"

#include <algorithm>

#include "field/floatwin_internal.h"
#include "field/play_internal.h"

namespace px {

namespace play {

bool HasSelection(const TGameState& game) {
    if (game.Play.bSelectionHeld) return true;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i)
        if (game.Pieces[static_cast<size_t>(i)].Selected) return true;
    return false;
}

void MakeCurrent(TPlayContext& c, int32_t win) {
    const int32_t before = c.Field.CurWin;
    SetCurrentWindow(c.Field, win);
    if (c.Field.CurWin != before) c.Host.CurrentWindowChanged();
}

void ToFront(TPlayContext& c, int32_t win) {
    const int32_t before = c.Field.CurWin;
    BringWindowToFront(c.Field, win);
    if (c.Field.CurWin != before) c.Host.CurrentWindowChanged();
}

void MapThroughGlass(TPlayContext& c, int32_t& x, int32_t& y) {
    if (c.Field.GlassWin.Visible) c.Host.GlassMapPoint(x, y, true);
}

}  // namespace play

namespace {

// Runs one handler the way every field event runs: never while busy, with
// InAction set, and the field redrawn afterwards.
template <typename F>
void Guarded(TPlayContext& c, F handler) {
    if (c.Busy) return;
    if (c.InAction) *c.InAction = true;
    handler();
    c.Host.RedrawField();
    if (c.InAction) *c.InAction = false;
}

}  // namespace

void FieldMouseDown(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y) {
    Guarded(c, [&] { PlayMouseDown(c, button, shift, x, y, false); });
}

void FieldMouseMove(TPlayContext& c, uint8_t shift, int32_t x, int32_t y) {
    Guarded(c, [&] { PlayMouseMove(c, shift, x, y); });
}

void FieldMouseUp(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y) {
    Guarded(c, [&] { PlayMouseUp(c, button, shift, x, y); });
}

void WheelRotate(TPlayContext& c, bool up, int32_t x, int32_t y) {
    if (!c.JigLoaded || c.Busy) return;
    if (x < 0 || y < 0 || x > c.Field.FieldW || y > c.Field.FieldH) return;
    const TPlaySettings& b = c.Bindings;
    const uint8_t button = up ? b.RotCCW_Button : b.RotCW_Button;
    const uint8_t shift = up ? b.RotCCW_Shift : b.RotCW_Shift;
    Guarded(c, [&] { PlayMouseDown(c, button, shift, x, y, true); });
}

int32_t FindDropWindow(const TPlayField& field, int32_t x, int32_t y) {
    for (int slot = kFloatWinCount - 1; slot >= 0; --slot) {
        const int32_t i = field.WinOrder[static_cast<size_t>(slot)];
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        if (!w.Visible || !play::HoldsPieces(w)) continue;
        // Over the current window's frame or bars the group stays where it
        // is rather than falling into a window beneath.
        const bool current = i == field.CurWin;
        if (!InBox(w.Client, x, y) && !(current && InBox(w.Bounds, x, y))) continue;
        if (current) return -1;
        if (play::IsSide(i) && play::IsSide(field.CurWin)) return -1;
        return i;
    }
    return -1;
}

TWorkArea ReadWorkArea(int32_t left, int32_t top, int32_t width, int32_t height, int32_t captionH, int32_t frameW,
                       int32_t frameH) {
    TWorkArea w;
    BoxSetXYWH(w.Area, left, top, std::max(width, 0), std::max(height, 0));
    w.Width = std::max(width, 0);
    w.Height = std::max(height, 0);
    w.CaptionH = std::max(captionH, 0);
    w.FrameW = std::max(frameW, 0);
    w.FrameH = std::max(frameH, 0);
    return w;
}

TFieldLayout LayoutField(TPlayField& field, const TWorkArea& work, const TMainWindowState& main) {
    TFieldLayout out;
    if (main.FullScreen) {
        out.FieldW = main.Width;
        out.FieldH = main.Height - main.ToolbarH;
    } else {
        out.MaxWindowW = work.Width;
        out.MaxWindowH = work.Height;
        if (main.Maximised) {
            out.FieldW = work.Width;
            out.FieldH = work.Height - work.CaptionH - main.ToolbarH;
        } else {
            out.FieldW = work.Width - 2 * work.FrameW;
            out.FieldH = work.Height - 2 * work.FrameH - work.CaptionH - main.ToolbarH;
        }
    }
    // A screen too small for the toolbar still gives a field, not a
    // negative size every later computation would trip over.
    out.FieldW = std::max(out.FieldW, 1);
    out.FieldH = std::max(out.FieldH, 1);
    field.FieldW = out.FieldW;
    field.FieldH = out.FieldH;
    return out;
}

}  // namespace px
