// Mouse play: the press. It finds the window under the mouse, hands chrome
// to the window actions, and otherwise turns, picks up, starts a rubber band
// or starts panning.
#include <algorithm>

#include "field/floatwin_internal.h"
#include "field/play.h"
#include "field/play_internal.h"
#include "field/weight.h"

namespace px {

using play::HoldsPieces;
using play::IsSide;
using play::MakeCurrent;
using play::Matches;
using play::ToFront;

namespace {

// The topmost shown window whose outer bounds hold the point; -1 none.
int32_t WindowAt(const TPlayField& field, int32_t x, int32_t y) {
    for (int slot = kFloatWinCount - 1; slot >= 0; --slot) {
        const int32_t i = field.WinOrder[static_cast<size_t>(slot)];
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        if (w.Visible && InBox(w.Bounds, x, y)) return i;
    }
    return -1;
}

bool OnChrome(const TPlayContext& c, const TFloatWin& w, int32_t x, int32_t y) {
    if (w.Kind != WK_GLASS) return InBox(w.Bounds, x, y) && !InBox(w.Client, x, y);
    return c.Skins != nullptr && IsOnWindowChrome(w, *c.Skins, x, y);
}

// A press on window chrome starts a window action. False when the point is
// on no chrome part of the current window.
bool StartWindowAction(TPlayContext& c, int32_t x, int32_t y) {
    TFloatWin& w = *c.Field.Window(c.Field.CurWin);
    uint8_t code = HitTestWindow(w, x, y, true);
    if (code == WP_NONE && (OnChrome(c, w, x, y) || (w.DragAnywhere && InBox(w.Client, x, y)))) code = WP_MOVE;
    if (code == WP_NONE) return false;

    TWinAction& a = c.Mouse.Action;
    a.Win = c.Field.CurWin;
    a.Part = code == WP_MOVE ? -1 : w.HotButton;
    a.Code = code;
    const TBox& b = w.Bounds;
    switch (code) {
    case WP_MOVE:
    case WP_EDGE_LEFT:
    case WP_EDGE_TOP:
    case WP_CORNER_TOPLEFT:
        a.AnchorX = x - b.Left;
        a.AnchorY = y - b.Top;
        break;
    case WP_EDGE_RIGHT:
    case WP_EDGE_BOTTOM:
    case WP_CORNER_BOTTOMRIGHT:
        a.AnchorX = b.Right - x;
        a.AnchorY = b.Bottom - y;
        break;
    case WP_CORNER_BOTTOMLEFT:
        a.AnchorX = x - b.Left;
        a.AnchorY = b.Bottom - y;
        break;
    case WP_HTHUMB:
    case WP_VTHUMB: {
        const TBox& thumb = w.Buttons[code == WP_HTHUMB ? WB_HTHUMB : WB_VTHUMB].Bounds;
        a.AnchorX = x - thumb.Left;
        a.AnchorY = y - thumb.Top;
        break;
    }
    case WP_SCROLL_LEFT:
    case WP_SCROLL_RIGHT:
    case WP_SCROLL_UP:
    case WP_SCROLL_DOWN:
        ScrollSideWindow(c.Field, a.Win, code, x, y);
        break;
    default:
        break;
    }
    // The grip of a side (the corner between its bars) sizes the main
    // window: the sides fill the field.
    if (code == WP_CORNER_BOTTOMRIGHT && w.Kind == WK_SIDE) {
        int32_t mw = 0, mh = 0;
        c.Host.MainWindowSize(mw, mh);
        a.AnchorX = mw - x;
        a.AnchorY = mh - y;
    }
    if (w.Kind == WK_POCKET || w.Kind == WK_THUMB) ToFront(c, a.Win);
    // Sides fill the field: whatever they do redraws it all. Other windows
    // move over a still picture of the rest.
    if (w.Kind != WK_SIDE) {
        c.Host.RedrawDragLayer(TDragLayerMode::Window);
        c.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    }
    return true;
}

// A right press on an empty spot of a window with scroll bars grabs its
// content.
void StartPanning(TPlayContext& c, int32_t x, int32_t y) {
    TFloatWin& w = c.Field.Current();
    if (!w.HScroll && !w.VScroll) return;
    TWinAction& a = c.Mouse.Action;
    a.Win = c.Field.CurWin;
    a.Code = WP_PAN;
    // Thumb plus point: moving the mouse moves the thumbs the other way, so
    // the content follows the hand.
    a.AnchorX = w.HScroll ? w.Buttons[WB_HTHUMB].Bounds.Left + x : 0;
    a.AnchorY = w.VScroll ? w.Buttons[WB_VTHUMB].Bounds.Top + y : 0;
    c.Mouse.Cursor = TFieldCursor::Pan;
    c.Host.SetFieldCursor(TFieldCursor::Pan);
    if (w.Kind != WK_SIDE) {
        c.Host.RedrawDragLayer(TDragLayerMode::Window);
        c.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    }
}

void StartRubberBand(TPlayContext& c, int32_t x, int32_t y) {
    TGameState& g = c.Game;
    if (play::HasSelection(g)) DeselectAll(g, c.Field, c.Host);
    const TFloatWin& w = c.Field.Current();
    BoxSetXYWH(g.Play.RubberBand, x - w.Client.Left + w.ScrollX, y - w.Client.Top + w.ScrollY, 1, 1);
    g.Play.DragState = TDragState::RubberBand;
    c.Host.RedrawDragLayer(TDragLayerMode::RubberBand);
    g.Play.DirtyMode = TDirtyMode::DragLayer;
}

void PickUp(TPlayContext& c, int32_t hit, int32_t x, int32_t y) {
    TGameState& g = c.Game;
    bool selection = false;
    if (play::HasSelection(g)) {
        if (g.Pieces[static_cast<size_t>(hit)].Selected)
            selection = true;
        else
            DeselectAll(g, c.Field, c.Host);
    }
    g.Play.HeldPiece = hit;
    StartDragGroup(g, c.Field, c.Host, x, y, selection);
}

// The rotate bindings turn the group under the point (or the held one),
// counter-clockwise first, when the level turns pieces.
void TurnByBinding(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y) {
    const TPlaySettings& b = c.Bindings;
    if (!c.Game.JigP.Rotate) return;
    if (Matches(button, shift, b.RotCCW_Button, b.RotCCW_Shift))
        RotateGroup(c.Game, c.Field, c.Host, x, y, false);
    else if (Matches(button, shift, b.RotCW_Button, b.RotCW_Shift))
        RotateGroup(c.Game, c.Field, c.Host, x, y, true);
}

}  // namespace

void PlayMouseDown(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y, bool fromWheel) {
    if (!c.Ready || !c.JigLoaded) return;
    TGameState& g = c.Game;
    TPlayField& f = c.Field;
    const TPlaySettings& b = c.Bindings;
    shift &= kShiftKeys;
    if (fromWheel) {
        // The wheel during a window drag leaves it alone; during a group
        // drag it turns the held group in the window the group lies in.
        if (c.Mouse.Action.Code != WP_NONE) return;
        if (g.Play.DragState == TDragState::Holding && f.HasCurrent()) {
            g.Play.DirtyMode = TDirtyMode::All;
            play::MapThroughGlass(c, x, y);
            TurnByBinding(c, button, shift, x, y);
            return;
        }
    }
    g.Play.DirtyMode = TDirtyMode::All;
    c.Mouse.Action = TWinAction{};
    if (!fromWheel) c.Mouse.bOtherSidePress = 0;

    // The window pressed becomes current (none when the press misses them
    // all). The magnifier comes first: a press in its lens acts on the
    // field point it shows, one on its frame or buttons on the magnifier.
    bool glass = false;
    if (f.GlassWin.Visible && !c.Host.GlassMapPoint(x, y, true))
        glass = HitTestWindow(f.GlassWin, x, y, false) != WP_NONE || OnChrome(c, f.GlassWin, x, y);
    const int32_t win = glass ? MW_GLASS : WindowAt(f, x, y);
    MakeCurrent(c, win);
    if (win < 0) return;

    const bool carrying = b.bClickToDrag && g.Play.DragState == TDragState::Holding;
    // The wheel's press only turns: a press it makes over a caption must not
    // start a window move that no release will end.
    if (!fromWheel && !carrying && StartWindowAction(c, x, y)) return;
    if (glass) return;

    TFloatWin& w = f.Current();
    if (!InBox(w.Client, x, y)) {
        MakeCurrent(c, -1);
        return;
    }
    if (w.Kind == WK_POCKET && !fromWheel) ToFront(c, f.CurWin);
    if (!HoldsPieces(w)) return;
    if (c.Weight.Placing) return;

    const int32_t hit = HitTestPiece(g, f, x, y);
    if (hit < 0 && button == kButtonRight && !fromWheel) StartPanning(c, x, y);
    if (!fromWheel) c.Mouse.bOtherSidePress = Matches(button, shift, b.MoveOW_Button, b.MoveOW_Shift) ? 1 : 0;

    TurnByBinding(c, button, shift, x, y);
    if (fromWheel) return;
    if (button != kButtonLeft || shift != 0) return;

    // Carrying a group with click-to-drag: this press only precedes the
    // release that puts the group down; what lies under it is no matter.
    if (carrying) return;
    if (b.bClickToDrag) {
        c.Mouse.bPressPending = 1;
        c.Mouse.PressX = x;
        c.Mouse.PressY = y;
    }
    g.Play.HeldPiece = hit;
    if (hit < 0)
        StartRubberBand(c, x, y);
    else
        PickUp(c, hit, x, y);
}

}  // namespace px
