// What mouse play asks of the game window: the field's partial redraws and
// drag layer, the magnifier's lens, the floating windows, the cursor, the
// weight's controls.
#include <QCursor>

#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "field/render.h"
#include "game/toolbar.h"
#include "game/windowhost.h"
#include "library/dirview_draw.h"

namespace px {

void TWindowHost::RedrawFieldBox(const TBox& box) { W.RedrawFieldBox(box); }

void TWindowHost::EndDragLayer() {
    TFieldScene s = W.Scene();
    px::EndDragLayer(s);
}

bool TWindowHost::GlassMapPoint(int32_t& x, int32_t& y, bool map) { return px::GlassMapPoint(W.Field, x, y, map); }

void TWindowHost::KeepWindowsInField() { px::KeepWindowsInField(W.Field); }

void TWindowHost::DrawThumbnailPicture() {
    if (!W.Game) return;
    const TFloatWin& thumb = W.Field.Wins[MW_THUMB];
    px::DrawThumbnailPicture(W.Game->ImageSlots[IS_PIC], W.Render.ThumbDib.Dib, thumb.Client.Width,
                             thumb.Client.Height);
}

void TWindowHost::SetFieldCursor(TFieldCursor cursor) {
    if (!W.I_Field) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
        case TFieldCursor::Arrow: shape = Qt::ArrowCursor; break;
        case TFieldCursor::SizeWE: shape = Qt::SizeHorCursor; break;
        case TFieldCursor::SizeNS: shape = Qt::SizeVerCursor; break;
        case TFieldCursor::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
        case TFieldCursor::SizeNESW: shape = Qt::SizeBDiagCursor; break;
        case TFieldCursor::Pan: shape = Qt::ClosedHandCursor; break;
    }
    // Every hover move asks again: the cursor is set only when it changes.
    if (W.I_Field->cursor().shape() != shape) W.I_Field->setCursor(shape);
}

void TWindowHost::ResetToolbarHover() {
    if (W.P_Toolbar) W.P_Toolbar->ReleaseBarHover();
}

void TWindowHost::CurrentWindowChanged() { W.UpdateCurWinMenuCaptions(); }

void TWindowHost::ShowPocket(int32_t win, bool show) { W.ShowPocket(win, show); }

void TWindowHost::ShowSide(int side) {
    TFieldScene s = W.Scene();
    px::ShowSide(s, side);
    W.UpdateCurWinMenuCaptions();
}

void TWindowHost::RefreshDragLayer() {
    TFieldScene s = W.Scene();
    px::RefreshDragLayer(s);
}

void TWindowHost::WindowClosed(int32_t) { W.RefreshGameCommands(); }

void TWindowHost::MainWindowSize(int32_t& w, int32_t& h) {
    w = W.width();
    h = W.height();
}

void TWindowHost::ResizeMainWindow(int32_t w, int32_t h) {
    if (w > 0 && h > 0) W.resize(w, h);
}

// The weight's tick, caption and glyph are computed with the other
// commands from the game's WeightPiece.
void TWindowHost::ShowWeightControls(bool) { W.RefreshGameCommands(); }

void TWindowHost::WeightPlacing(bool placing) { W.Render.WeightFollowsMouse = placing; }

}  // namespace px
