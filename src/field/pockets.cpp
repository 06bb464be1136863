// Pocket counts, captions and placement.
#include "field/pockets.h"

#include <algorithm>

#include "engine/piecetable.h"
#include "field/floatwin.h"
#include "engine/textfmt.h"

namespace px {

void UpdatePocketCaption(TFloatWin& pocket, const TPocketTexts& texts) {
    // The caption's first number is Index minus one. The second is the count stored in PieceCount,
    // so a fresh count needs UpdatePocketCount first.
    const int32_t number = static_cast<int32_t>(pocket.Index) - 1;
    SetWindowCaption(pocket, FormatText(texts.PocketCaption, {number, pocket.PieceCount}));
}

void UpdateThumbnailCaption(TFloatWin& thumb, const TPocketTexts& texts) {
    SetWindowCaption(thumb, texts.ThumbnailCaption);
}

void UpdatePocketCount(TGameState* game, TFloatWin& pocket, const TPocketTexts& texts) {
    // With no game or no pieces the count is zero, and the game is not consulted.
    pocket.PieceCount = game && !game->Pieces.empty() ? CountGroupsInWindow(*game, pocket, false) : 0;
    UpdatePocketCaption(pocket, texts);
}

TBox PlaceEmptyPocket(const TFieldWindows& field, int32_t win, int32_t fieldW, int32_t fieldH) {
    const int32_t w4 = fieldW / 4;
    const int32_t h4 = fieldH / 4;
    // A shown pocket replaces the choice only if it lies both left of and below it, so the result
    // can depend on the order pockets are visited.
    int32_t left = 10000;
    int32_t top = -10000;
    bool taken = false;
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i) {
        const TFloatWin& p = field.Wins[static_cast<size_t>(i)];
        if (i == win || !p.Visible) continue;
        if (p.Bounds.Left < left && p.Bounds.Top > top) {
            left = p.Bounds.Left;
            top = p.Bounds.Top;
            taken = true;
        }
    }
    // On an 800 x 600 field the box is 200 x 150. Alone it goes to (600, 0); beside a pocket at
    // (300, 100) it goes to (260, 140), clamped to stay within the field and not below 0.
    int32_t x = fieldW - w4;
    int32_t y = 0;
    if (taken) {
        x = left - 40;
        y = top + 40;
        if (x + w4 > fieldW) x = fieldW - w4;
        if (y + h4 > fieldH) y = fieldH - h4;
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    TBox box;
    BoxSetXYWH(box, x, y, w4, h4);
    return box;
}

void ShowPocket(TFieldWindows& field, TGameState* game, int32_t win, bool show, int32_t fieldW, int32_t fieldH,
                const TPocketTexts& texts) {
    if (win < MW_POCKET || win >= MW_POCKET + kPocketCount) return;
    SetWindowVisible(field, win, show);
    TFloatWin& w = field.Wins[static_cast<size_t>(win)];
    if (!w.Visible) return;
    BringWindowToFront(field, win);
    // A pocket holding groups keeps its place; only an empty one is recounted and moved.
    if (w.PieceCount > 0) return;
    UpdatePocketCount(game, w, texts);
    w.Bounds = PlaceEmptyPocket(field, win, fieldW, fieldH);
    // Bounds are outer, so the frame is taken off to get the client size.
    SetWindowClientSize(w, true, w.Bounds.Width - w.FrameW, w.Bounds.Height - w.FrameH);
}

}  // namespace px
