// What mouse play asks of the session and the window that shows it: the
// field's partial redraws and drag layer, the magnifier's lens, the
// floating windows, the cursor, the weight's controls.
#include "field/render.h"
#include "game/session.h"
#include "game/windowhost.h"
#include "library/dirview_draw.h"

namespace px {

void TWindowHost::RedrawFieldBox(const TBox& box) { V.RedrawFieldBox(box); }

void TWindowHost::EndDragLayer() {
    TFieldScene s = S.Scene();
    px::EndDragLayer(s);
}

bool TWindowHost::GlassMapPoint(int32_t& x, int32_t& y, bool map) { return px::GlassMapPoint(S.Field, x, y, map); }

void TWindowHost::KeepWindowsInField() { px::KeepWindowsInField(S.Field); }

void TWindowHost::DrawThumbnailPicture() {
    if (!S.Game) return;
    const TFloatWin& thumb = S.Field.Wins[MW_THUMB];
    px::DrawThumbnailPicture(S.Game->ImageSlots[IS_PIC], S.Render.ThumbDib.Dib, thumb.Client.Width,
                             thumb.Client.Height);
}

void TWindowHost::SetFieldCursor(TFieldCursor cursor) { V.SetFieldCursor(cursor); }
void TWindowHost::ResetToolbarHover() { V.ResetToolbarHover(); }
void TWindowHost::CurrentWindowChanged() { V.UpdateCurWinMenuCaptions(); }
void TWindowHost::ShowPocket(int32_t win, bool show) { V.ShowPocket(win, show); }

void TWindowHost::ShowSide(int side) {
    TFieldScene s = S.Scene();
    px::ShowSide(s, side);
    V.UpdateCurWinMenuCaptions();
}

void TWindowHost::RefreshDragLayer() {
    TFieldScene s = S.Scene();
    px::RefreshDragLayer(s);
}

void TWindowHost::WindowClosed(int32_t) { V.RefreshGameCommands(); }
void TWindowHost::MainWindowSize(int32_t& w, int32_t& h) { V.MainWindowSize(w, h); }
void TWindowHost::ResizeMainWindow(int32_t w, int32_t h) { V.ResizeMainWindow(w, h); }

// The weight's tick, caption and glyph are computed with the other
// commands from the game's WeightPiece.
void TWindowHost::ShowWeightControls(bool) { V.RefreshGameCommands(); }
void TWindowHost::WeightPlacing(bool placing) { S.Render.WeightFollowsMouse = placing; }

}  // namespace px
