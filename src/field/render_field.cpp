// Field drawing: the windows' places on the field, which side is shown, the
// windows' content extents and the size a new picture is fitted to.
#include <algorithm>

#include "engine/openjigsaw.h"
#include "field/render.h"

namespace px {

namespace {

// The horizontal rule for a window: never so far left or right that less
// than m pixels of it stay on the field.
int32_t KeepX(const TBox& b, int32_t m, int32_t fieldW) {
    int32_t x = b.Left;
    if (b.Right <= m) x = m - b.Width;
    if (x >= fieldW - m) x = fieldW - m;
    return x;
}

void MoveWindow(TFloatWin& win, int32_t x, int32_t y) {
    BoxSetXYWH(win.Bounds, x, y, win.Bounds.Width, win.Bounds.Height);
    LayoutWindow(win);
}

}  // namespace

void KeepWindowsInField(TPlayField& field) {
    const int32_t W = field.FieldW, H = field.FieldH;
    TFloatWin& glass = field.GlassWin;
    if (glass.Bounds.Width > 0) {
        const int32_t m = glass.GlassMargin;
        int32_t y = glass.Bounds.Top;
        if (glass.Bounds.Bottom <= m) y = m - glass.Bounds.Height;
        if (y >= H - m) y = H - m;
        MoveWindow(glass, KeepX(glass.Bounds, m, W), y);
    }
    for (TFloatWin& win : field.Wins) {
        if (!win.Visible || win.CaptionH <= 0) continue;
        const int32_t a = win.BorderW + win.CaptionH;
        // Only the caption bar must stay reachable: a window may be parked
        // partly below the field, but not higher than its top nor so low
        // that its caption leaves the field.
        int32_t y = win.Bounds.Top;
        if (y < 0) y = 0;
        if (y >= H - a) y = H - a;
        MoveWindow(win, KeepX(win.Bounds, 2 * a, W), y);
    }
}

void ShowSide(TFieldScene& s, int32_t side) {
    side = side == MW_SIDE1 ? MW_SIDE1 : MW_SIDE0;
    TPlayField& f = s.Field;
    TGameState& g = s.Game;
    g.Play.DirtyMode = TDirtyMode::All;
    SetWindowVisible(f, side == MW_SIDE0 ? MW_SIDE1 : MW_SIDE0, false);
    SetWindowVisible(f, side, true);
    SetCurrentWindow(f, side);
    s.Render.VisibleSide = static_cast<uint8_t>(side);
    const int32_t n = PieceCount(g);
    const int32_t held = g.Play.HeldPiece;
    if (s.JigLoaded && g.Play.DragState == TDragState::Holding && held >= 0 && held < n &&
        g.Pieces[static_cast<size_t>(held)].Win <= MW_SIDE1) {
        const int32_t group = g.Pieces[static_cast<size_t>(held)].Group;
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = g.Pieces[static_cast<size_t>(i)];
            if (p.Group == group || p.Selected) p.Win = static_cast<uint8_t>(side);
        }
    }
    RefreshDragLayer(s);
}

void UpdateWindowExtent(TGameState& game, TPlayField& field, int32_t index) {
    if (index < 0 || index >= kFloatWinCount) return;
    TFloatWin& win = field.Wins[static_cast<size_t>(index)];
    int64_t right = 0, bottom = 0;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Win != index) continue;
        right = std::max(right, int64_t{p.X} + p.RotW);
        bottom = std::max(bottom, int64_t{p.Y} + p.RotH);
    }
    if (win.MaxW > 0) right = std::min<int64_t>(right, win.MaxW);
    if (win.MaxH > 0) bottom = std::min<int64_t>(bottom, win.MaxH);
    win.ContentW = static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX));
    win.ContentH = static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
    SetWindowClientSize(win, false, 0, 0);
}

void RefreshPocketContent(TGameState& game, TPlayField& field, int32_t index) {
    if (index < MW_POCKET || index >= MW_POCKET + kPocketCount) return;
    TFloatWin& win = field.Wins[static_cast<size_t>(index)];
    win.PieceCount = CountGroupsInWindow(game, win, true);
    UpdateWindowExtent(game, field, index);
}

void FitPictureToScreen(TJigParams& jig, const TScreenRoom& room) {
    const int32_t w = room.WorkW - 2 * room.FrameW;
    const int32_t h = room.WorkH - 2 * room.FrameH - room.CaptionH - room.ToolbarH;
    FitPictureSize(jig.ImageW, jig.ImageH, w, h, jig.FitW, jig.FitH);
}

}  // namespace px
