// Mouse play: moves and releases. A move carries the held group, the
// rubber band or the window action under way, or else shows what lies under
// the mouse; a release drops, selects, ends the window action or sends a
// group to the other side.
#include <algorithm>
#include <cstdlib>

#include "field/floatwin_internal.h"
#include "field/play.h"
#include "field/play_internal.h"
#include "field/weight.h"

namespace px {

using play::HoldsPieces;
using play::IsSide;
using play::MakeCurrent;
using play::Matches;

namespace {

bool IsResize(uint8_t code) { return code >= WP_EDGE_LEFT && code <= WP_CORNER_BOTTOMRIGHT; }

// The new outer box of a window whose edge or corner `code` is dragged to
// (x, y) with the press's anchors; the opposite edges stay put.
void ResizeWindow(TFloatWin& w, uint8_t code, int32_t x, int32_t y, const TWinAction& a) {
    const TBox b = w.Bounds;
    int32_t left = b.Left, top = b.Top, right = b.Right, bottom = b.Bottom;
    const bool movesLeft = code == WP_EDGE_LEFT || code == WP_CORNER_TOPLEFT || code == WP_CORNER_BOTTOMLEFT;
    const bool movesTop = code == WP_EDGE_TOP || code == WP_CORNER_TOPLEFT;
    const bool movesRight = code == WP_EDGE_RIGHT || code == WP_CORNER_BOTTOMRIGHT;
    const bool movesBottom = code == WP_EDGE_BOTTOM || code == WP_CORNER_BOTTOMLEFT || code == WP_CORNER_BOTTOMRIGHT;
    if (movesLeft) left = x - a.AnchorX;
    if (movesTop) top = y - a.AnchorY;
    if (movesRight) right = x + a.AnchorX;
    if (movesBottom) bottom = y + a.AnchorY;
    int32_t width = right - left + 1, height = bottom - top + 1;
    const bool widthLeads = code != WP_EDGE_TOP && code != WP_EDGE_BOTTOM;
    ApplyWindowSizeLimits(w, width, height, false, widthLeads);
    // The limits win; the edge that was not dragged keeps its place.
    const int32_t newLeft = movesLeft ? b.Right - width + 1 : b.Left;
    const int32_t newTop = movesTop ? b.Bottom - height + 1 : b.Top;
    BoxSetXYWH(w.Bounds, newLeft, newTop, width, height);
    UpdateWindowScrollBars(w);
}

// After a window moved or changed size: what depends on its size follows.
void WindowMoved(TPlayContext& c, TFloatWin& w, bool resized) {
    if (w.Kind == WK_THUMB && resized) c.Host.DrawThumbnailPicture();
    if (w.Kind == WK_GLASS) {
        c.Field.GlassRX = w.Client.Width / 2.0;
        c.Field.GlassRY = w.Client.Height / 2.0;
        c.Host.GlassChanged();
    }
}

void EndPanning(TPlayContext& c) {
    c.Mouse.Action = TWinAction{};
    c.Mouse.Cursor = TFieldCursor::Arrow;
    c.Host.SetFieldCursor(TFieldCursor::Arrow);
    c.Host.EndDragLayer();
}

void MoveWindowAction(TPlayContext& c, uint8_t shift, int32_t x, int32_t y) {
    TWinAction& a = c.Mouse.Action;
    TFloatWin* wp = c.Field.Window(a.Win);
    if (!wp) return;
    TFloatWin& w = *wp;
    bool sideScrolled = false;
    switch (a.Code) {
    case WP_MOVE:
        BoxSetXYWH(w.Bounds, x - a.AnchorX, y - a.AnchorY, w.Bounds.Width, w.Bounds.Height);
        LayoutWindow(w);
        WindowMoved(c, w, false);
        break;
    case WP_HTHUMB:
    case WP_VTHUMB:
        ScrollSideWindow(c.Field, a.Win, a.Code, x - a.AnchorX, y - a.AnchorY);
        sideScrolled = w.Kind == WK_SIDE;
        break;
    case WP_PAN:
        if ((shift & kHeldButtons) == 0) {
            EndPanning(c);
            c.Game.Play.DirtyMode = TDirtyMode::All;
            return;
        }
        ScrollSideWindow(c.Field, a.Win, WP_PAN, a.AnchorX - x, a.AnchorY - y);
        sideScrolled = w.Kind == WK_SIDE;
        break;
    default:
        if (!IsResize(a.Code)) return;
        if (w.Kind == WK_SIDE) {
            // A side's grip sizes the main window; its layout follows.
            c.Host.ResizeMainWindow(x + a.AnchorX, y + a.AnchorY);
            return;
        }
        ResizeWindow(w, a.Code, x, y, a);
        WindowMoved(c, w, true);
        break;
    }
    if (sideScrolled) {
        c.Game.Play.DirtyMode = TDirtyMode::All;
        return;
    }
    c.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    c.Host.MoveDragLayer(0, 0, false);
}

TFieldCursor FieldCursorFor(TWinCursor c) {
    switch (c) {
    case TWinCursor::SizeWE:
        return TFieldCursor::SizeWE;
    case TWinCursor::SizeNS:
        return TFieldCursor::SizeNS;
    case TWinCursor::SizeNWSE:
        return TFieldCursor::SizeNWSE;
    case TWinCursor::SizeNESW:
        return TFieldCursor::SizeNESW;
    default:
        return TFieldCursor::Arrow;
    }
}

// The box a hovered part shows its hover look in.
TBox HoverBoxOf(const TPlayField& field, int32_t win, uint8_t code) {
    TBox box;
    const TFloatWin* w = field.Window(win);
    if (w && code != WP_NONE && w->HotButton >= 0 && w->HotButton < kWinButtonCount)
        box = w->Buttons[static_cast<size_t>(w->HotButton)].Bounds;
    return box;
}

void Hover(TPlayContext& c, int32_t x, int32_t y) {
    TPlayField& f = c.Field;
    TMouseState& m = c.Mouse;
    for (TFloatWin& w : f.Wins) ClearWindowHover(w);
    ClearWindowHover(f.GlassWin);
    // The magnifier lies over everything, so its buttons come first.
    int32_t win = -1;
    uint8_t code = WP_NONE;
    if (f.GlassWin.Visible && (code = HitTestWindow(f.GlassWin, x, y, false)) != WP_NONE) win = MW_GLASS;
    for (int slot = kFloatWinCount - 1; slot >= 0 && win < 0; --slot) {
        const int32_t i = f.WinOrder[static_cast<size_t>(slot)];
        TFloatWin& w = f.Wins[static_cast<size_t>(i)];
        if (!w.Visible || !InBox(w.Bounds, x, y)) continue;
        win = i;
        code = HitTestWindow(w, x, y, false);
    }
    const TFieldCursor cursor = IsResize(code) ? FieldCursorFor(CursorForPart(code)) : TFieldCursor::Arrow;
    if (cursor != m.Cursor) {
        m.Cursor = cursor;
        c.Host.SetFieldCursor(cursor);
    }
    const TBox box = HoverBoxOf(f, win, code);
    if (win == m.HoverWin && code == m.HoverCode && box.Left == m.HoverBox.Left && box.Top == m.HoverBox.Top &&
        box.Width == m.HoverBox.Width && box.Height == m.HoverBox.Height)
        return;
    TBox changed = m.HoverBox;
    if (!BoxIsEmpty(box)) BoxInclude(changed, box.Left, box.Top, box.Right, box.Bottom);
    m.HoverWin = win;
    m.HoverCode = code;
    m.HoverBox = box;
    if (!BoxIsEmpty(changed)) {
        c.Game.Play.DirtyMode = TDirtyMode::StarBox;
        c.Host.RedrawFieldBox(changed);
    }
}

void EndWindowAction(TPlayContext& c) {
    TWinAction a = c.Mouse.Action;
    c.Mouse.Action = TWinAction{};
    TPlayField& f = c.Field;
    TFloatWin* w = f.Window(a.Win);
    if (!w) return;
    if (a.Part >= 0 && a.Part < kWinButtonCount) w->Buttons[static_cast<size_t>(a.Part)].Pressed = 0;
    switch (a.Code) {
    case WP_CLOSE:
        if (w->Kind == WK_POCKET) {
            c.Host.ShowPocket(a.Win, false);
        } else {
            const int32_t before = f.CurWin;
            SetWindowVisible(f, a.Win, false);
            c.Host.WindowClosed(a.Win);
            if (f.CurWin != before) c.Host.CurrentWindowChanged();
        }
        break;
    case WP_ZOOM2:
    case WP_ZOOM3: {
        // The button shown names the zoom in force; a click switches.
        const bool three = a.Code == WP_ZOOM2;
        f.GlassZoom = three ? 3 : 2;
        f.GlassWin.Buttons[WB_ZOOM2].Visible = three ? 0 : 1;
        f.GlassWin.Buttons[WB_ZOOM3].Visible = three ? 1 : 0;
        break;
    }
    case WP_PAN:
        c.Mouse.Cursor = TFieldCursor::Arrow;
        c.Host.SetFieldCursor(TFieldCursor::Arrow);
        break;
    default:
        // A moved window, or one resized by its top or left, must keep its
        // caption bar where the mouse can reach it.
        if (a.Code == WP_MOVE || IsResize(a.Code)) c.Host.KeepWindowsInField();
        break;
    }
    c.Host.EndDragLayer();
}

// The release that puts a held group or the selection down at (x, y).
void Drop(TPlayContext& c, int32_t x, int32_t y) {
    TGameState& g = c.Game;
    TPlayField& f = c.Field;
    if (g.Play.bSelectionHeld) {
        MoveDraggedPieces(g, f, c.Host, x, y, -1, true);
        g.Play.HeldPiece = -1;
        g.Play.DragState = TDragState::Idle;
    } else {
        MoveDraggedPieces(g, f, c.Host, x, y, -1, false);
        SnapDroppedGroup(g, f, c.Host);
        if (f.HasCurrent()) PullPiecesIntoWindow(g, f, c.Host, f.CurWin, 0);
    }
    if (f.HasCurrent() && f.Current().Kind == WK_POCKET) c.Host.UpdateWindowExtent(f.CurWin);
    c.Host.EndDragLayer();
}

void NormaliseBand(TBox& band) {
    const int32_t l = std::min(band.Left, band.Right), r = std::max(band.Left, band.Right);
    const int32_t t = std::min(band.Top, band.Bottom), b = std::max(band.Top, band.Bottom);
    BoxSetLTRB(band, l, t, r, b);
}

void SendToOtherSide(TPlayContext& c, int32_t x, int32_t y) {
    TGameState& g = c.Game;
    TPlayField& f = c.Field;
    const int32_t hit = HitTestPiece(g, f, x, y);
    if (hit < 0) return;
    const bool selection = play::HasSelection(g);
    if (selection && g.Pieces[static_cast<size_t>(hit)].Selected) {
        MoveToOtherSide(g, f, c.Host, true);
        DeselectAll(g, f, c.Host);
    } else {
        if (selection) DeselectAll(g, f, c.Host);
        g.Play.HeldPiece = hit;
        MoveToOtherSide(g, f, c.Host, false);
    }
    if (g.Play.DragState == TDragState::Holding) {
        g.Play.DragState = TDragState::Idle;
        c.Host.EndDragLayer();
    }
}

}  // namespace

void PlayMouseMove(TPlayContext& c, uint8_t shift, int32_t x, int32_t y) {
    if (!c.Ready || !c.JigLoaded) return;
    TGameState& g = c.Game;
    TPlayField& f = c.Field;
    const bool held = (shift & kHeldButtons) != 0;
    c.Host.ResetToolbarHover();
    // Through the lens the mouse acts on what the lens shows; not while the
    // magnifier itself or another window is being dragged.
    const bool windowAction = c.Mouse.Action.Code != WP_NONE;
    if (f.GlassWin.Visible && !windowAction && !(f.CurWin == MW_GLASS && held)) play::MapThroughGlass(c, x, y);

    if (c.Weight.Placing) {
        // The icon moves in the drag layer: say so before it moves, so its
        // old place is given back on every move, not only on the next one.
        g.Play.DirtyMode = TDirtyMode::DragLayer;
        MoveWeight(c, x, y, FindDropWindow(f, x, y));
        return;
    }
    if (windowAction) {
        MoveWindowAction(c, shift, x, y);
        return;
    }
    if (!f.HasCurrent() && g.Play.DragState != TDragState::Idle) return;
    if (g.Play.DragState == TDragState::Holding) {
        g.Play.DirtyMode = TDirtyMode::DragLayer;
        MoveDraggedPieces(g, f, c.Host, x, y, FindDropWindow(f, x, y), g.Play.bSelectionHeld != 0);
        return;
    }
    if (g.Play.DragState == TDragState::RubberBand) {
        const TFloatWin& w = f.Current();
        TBox& band = g.Play.RubberBand;
        band.Right = x - w.Client.Left + w.ScrollX;
        band.Bottom = y - w.Client.Top + w.ScrollY;
        // Drawn up or to the left the size goes negative; the release turns
        // it round.
        band.Width = band.Right >= band.Left ? band.Right - band.Left + 1 : band.Right - band.Left - 1;
        band.Height = band.Bottom >= band.Top ? band.Bottom - band.Top + 1 : band.Bottom - band.Top - 1;
        g.Play.DirtyMode = TDirtyMode::DragLayer;
        c.Host.MoveDragLayer(0, 0, false);
        return;
    }
    if (!held) Hover(c, x, y);
}

void PlayMouseUp(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y) {
    if (!c.Ready || !c.JigLoaded) return;
    (void)shift;  // the binding was matched at the press
    TGameState& g = c.Game;
    TPlayField& f = c.Field;
    const TPlaySettings& b = c.Bindings;
    g.Play.DirtyMode = TDirtyMode::All;
    const bool otherSidePress = c.Mouse.bOtherSidePress != 0;
    c.Mouse.bOtherSidePress = 0;
    if (c.Mouse.Action.Code != WP_NONE) {
        EndWindowAction(c);
        return;
    }
    play::MapThroughGlass(c, x, y);

    const int32_t held = g.Play.HeldPiece;
    const bool holding = g.Play.DragState == TDragState::Holding && held >= 0 && held < PieceCount(g);
    // With click-to-drag the group is carried between presses: whatever
    // window the press in between made current, the drop belongs to the
    // window the group lies in.
    if (b.bClickToDrag && holding && f.CurWin != g.Pieces[static_cast<size_t>(held)].Win)
        MakeCurrent(c, g.Pieces[static_cast<size_t>(held)].Win);

    if (button == kButtonLeft) {
        const bool pending = c.Mouse.bPressPending != 0;
        c.Mouse.bPressPending = 0;
        if (b.bClickToDrag && holding && pending && std::abs(x - c.Mouse.PressX) <= 1 &&
            std::abs(y - c.Mouse.PressY) <= 2)
            return;  // the release of the click that picked it up
        if (g.Play.DragState == TDragState::Holding) {
            if (f.HasCurrent()) Drop(c, x, y);
            return;
        }
        if (g.Play.DragState == TDragState::RubberBand) {
            NormaliseBand(g.Play.RubberBand);
            g.Play.DragState = TDragState::Idle;
            if (f.HasCurrent()) SelectPieces(g, f, c.Host, false);
            c.Host.EndDragLayer();
            return;
        }
        if (c.Weight.Placing) {
            DropWeight(c);
            return;
        }
    }
    if (otherSidePress && button == b.MoveOW_Button && !b.bSingleWin && IsSide(f.CurWin))
        SendToOtherSide(c, x, y);
}

}  // namespace px
