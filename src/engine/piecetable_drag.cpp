// Hit test, pick-up, dragging, turning and sending groups to the other side.
#include <cstdint>
#include <cstring>

#include "engine/piecetable.h"
#include "engine/piecetable_internal.h"
#include "imaging/dib.h"

namespace px {

using detail::ContentX;
using detail::ContentY;

namespace {

// Accepts only indices inside PieceCount, so a HeldPiece of -1 or one left over from a larger
// table is never used to index Pieces.
bool ValidPiece(const TGameState& game, int32_t i) { return i >= 0 && i < PieceCount(game); }

}  // namespace

// Rebuilds the draw order on every call, so the walk below always sees the current groups; the
// point becomes window content coordinates before it is compared with piece positions.
int32_t HitTestPiece(TGameState& game, const TPlayField& field, int32_t x, int32_t y) {
    const auto& order = SortGroupOrder(game);
    if (!field.HasCurrent()) return -1;
    const TFloatWin& w = field.Current();
    const int64_t cx = ContentX(w, x);
    const int64_t cy = ContentY(w, y);
    const int32_t n = PieceCount(game);
    // Walking the ascending order backwards visits the top group first.
    for (int32_t j = n - 1; j >= 0; --j) {
        const int32_t i = order[static_cast<size_t>(j)].Piece;
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Win != w.Index) continue;
        // The box test uses the turned size RotW x RotH, not SrcW x SrcH, because X and Y place
        // the turned piece.
        if (cx < p.X || cx >= int64_t{p.X} + p.RotW || cy < p.Y || cy >= int64_t{p.Y} + p.RotH) continue;
        if (p.Rot > 3) continue;
        // Maps the content point into the turned mask. Example: X = 100, RotX = 40 and content x =
        // 130 give mask column 30 + 40 = 70.
        const int64_t mx = cx - p.X + p.RotX;
        const int64_t my = cy - p.Y + p.RotY;
        // The box fields may come from a saved game: look only inside the mask.
        if (mx < 0 || my < 0 || mx > INT32_MAX || my > INT32_MAX) continue;
        // A point inside the box may lie on a neighbour's knob or outside the cut; only a mask
        // pixel with this piece's own id counts as a hit, otherwise the walk goes on to lower
        // groups.
        if (TurnedMaskBlue(game, p.Rot, static_cast<int32_t>(mx), static_cast<int32_t>(my)) == p.MaskId) return i;
    }
    return -1;
}

// RaiseGroups gives the held group the top id before anything is drawn. The grab offset is the
// piece origin minus the mouse point: held.X = 200 with the mouse at content 230 gives GrabX =
// -30, which every later move keeps.
void StartDragGroup(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                    bool selected) {
    TPlayState& play = game.Play;
    if (!ValidPiece(game, play.HeldPiece) || !field.HasCurrent()) return;
    RaiseGroups(game, false);
    const TPiece& held = game.Pieces[static_cast<size_t>(play.HeldPiece)];
    const TFloatWin& w = field.Current();
    play.GrabX = detail::Clamp32(held.X - ContentX(w, x));
    play.GrabY = detail::Clamp32(held.Y - ContentY(w, y));
    play.DragGrabX = play.GrabX;
    play.DragGrabY = play.GrabY;
    play.DragState = TDragState::Holding;
    play.bSelectionHeld = selected ? 1 : 0;
    host.RedrawDragLayer(TDragLayerMode::Held);
    play.DirtyMode = TDirtyMode::DragLayer;
}

void MoveDraggedPieces(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                       int32_t target, bool selected) {
    TPlayState& play = game.Play;
    if (!ValidPiece(game, play.HeldPiece)) return;
    const bool hasTarget = target >= 0 && target < kFloatWinCount;
    if (!hasTarget && !field.HasCurrent()) return;
    const TFloatWin& w = hasTarget ? field.Wins[static_cast<size_t>(target)] : field.Current();
    const TPiece& held = game.Pieces[static_cast<size_t>(play.HeldPiece)];
    // The delta puts the held piece at mouse + Grab. With GrabX = -30, the mouse at 260 and held.X
    // = 220, dx = 10. Each piece of the group or selection moves by the same delta, so the group
    // keeps its shape.
    const int64_t dx = ContentX(w, x) + play.GrabX - held.X;
    const int64_t dy = ContentY(w, y) + play.GrabY - held.Y;
    const int32_t group = held.Group;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (selected ? p.Selected == 0 : p.Group != group) continue;
        detail::MoveBy(p, dx, dy);
        if (hasTarget) p.Win = w.Index;
    }
    host.SetModified();
    if (hasTarget) {
        // The old window is read here, before CurWin is overwritten below, so both the pocket that
        // was left and the one entered are told.
        if (field.HasCurrent() && field.Current().Kind == WK_POCKET) host.PocketContentChanged(field.CurWin);
        if (w.Kind == WK_POCKET) host.PocketContentChanged(target);
        field.CurWin = target;
        host.SetCurrentWindow(target);
        if (w.Kind == WK_POCKET) host.BringWindowToFront(target);
    }
    // The drag layer is shifted only while drawing goes through it.
    if (play.DirtyMode == TDirtyMode::DragLayer)
        host.MoveDragLayer(detail::Clamp32(dx), detail::Clamp32(dy), hasTarget);
}

void MoveToOtherSide(TGameState& game, TPlayField& field, TEngineHost& host, bool selected) {
    if (!field.HasCurrent()) return;
    // Side 0 sends to side 1; side 1 and every pocket send to side 0. Positions stay as they are.
    const uint8_t dest = field.CurWin == MW_SIDE0 ? MW_SIDE1 : MW_SIDE0;
    const int32_t n = PieceCount(game);
    if (selected) {
        for (int32_t i = 0; i < n; ++i)
            if (game.Pieces[static_cast<size_t>(i)].Selected) game.Pieces[static_cast<size_t>(i)].Win = dest;
    } else if (ValidPiece(game, game.Play.HeldPiece)) {
        RaiseGroups(game, false);
        const int32_t group = game.Pieces[static_cast<size_t>(game.Play.HeldPiece)].Group;
        for (int32_t i = 0; i < n; ++i)
            if (game.Pieces[static_cast<size_t>(i)].Group == group) game.Pieces[static_cast<size_t>(i)].Win = dest;
    }
    // The hold ends whether the held group or the selection was sent.
    game.Play.HeldPiece = -1;
    host.SetModified();
}

int32_t RotateGroup(TGameState& game, TPlayField& field, TEngineHost& host, int32_t x, int32_t y,
                    bool clockwise) {
    TPlayState& play = game.Play;
    if (play.bSelectionHeld) {
        DeselectAll(game, field, host);
        if (play.HeldPiece != -1) {
            host.RedrawDragLayer(TDragLayerMode::Held);
            play.DirtyMode = TDirtyMode::DragLayer;
        }
    }
    // While holding, the held group turns; otherwise the group under the mouse turns.
    if (play.DragState != TDragState::Holding) play.HeldPiece = HitTestPiece(game, field, x, y);
    if (!ValidPiece(game, play.HeldPiece) || !field.HasCurrent()) return -1;
    const int32_t n = PieceCount(game);
    if (HasFramePiece(game.JigP)) {
        const int32_t g = game.Pieces[static_cast<size_t>(play.HeldPiece)].Group;
        // The frame piece is the table's last record; its group is returned unturned.
        if (game.Pieces[static_cast<size_t>(n - 1)].Group == g) return g;
    }
    // A held group was already raised by StartDragGroup.
    if (play.DragState != TDragState::Holding) RaiseGroups(game, false);
    const TPiece& held = game.Pieces[static_cast<size_t>(play.HeldPiece)];
    const int32_t group = held.Group;
    const uint8_t rot = static_cast<uint8_t>((held.Rot + (clockwise ? 1 : 3)) & 3);
    const TFloatWin& w = field.Current();
    const int64_t px = ContentX(w, x);
    const int64_t py = ContentY(w, y);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Group != group) continue;
        // A quarter turn of the piece's box about the pivot; the box's
        // far edge becomes the near one, hence the size term.
        const int64_t X = p.X, Y = p.Y;
        if (clockwise) {
            // Example, clockwise about (100, 100): a box at (110, 90) with RotH = 10 moves to X =
            // 100 + 100 - 90 - 10 + 1 = 101, Y = 100 + 110 - 100 = 110.
            p.X = detail::Clamp32(px + py - Y - p.RotH + 1);
            p.Y = detail::Clamp32(py + X - px);
        } else {
            p.X = detail::Clamp32(px + Y - py);
            p.Y = detail::Clamp32(py + px - X - p.RotW + 1);
        }
        p.Rot = rot;
        // Refreshes the Rot box, which swaps width and height on odd turns, before any further hit
        // test or move.
        ComputePieceSourceRect(game.JigP, p);
    }
    // The grab offset is taken again from the turned held piece, so the next move does not make it
    // jump.
    if (play.DragState == TDragState::Holding) {
        play.GrabX = play.DragGrabX = detail::Clamp32(held.X - px);
        play.GrabY = play.DragGrabY = detail::Clamp32(held.Y - py);
    }
    // A turn can bring the last group home, so the solved test runs here as it does after a drop.
    CheckSolved(game, field, host);
    host.SetModified();
    return group;
}

}  // namespace px
