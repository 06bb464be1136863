// The sides' extent and the thumbnail window's limits after an open or a
// change of the field's size.
#include "field/field_extent.h"

#include <algorithm>
#include <array>
#include <utility>

#include "field/floatwin.h"
#include "field/render.h"

namespace px {

void SetSideWindowsExtent(TPlayField& field, int32_t w, int32_t h) {
    // The extent is never smaller than the field: a field 1024 x 768 and a picture 800 x 1000 give
    // 1024 x 1000.
    field.SideExtentW = std::max(field.FieldW, w);
    field.SideExtentH = std::max(field.FieldH, h);
    TFloatWin& side0 = field.Wins[MW_SIDE0];
    side0.ContentW = field.SideExtentW;
    side0.ContentH = field.SideExtentH;
    side0.ScrollX = side0.ScrollY = 0;
    SetWindowClientSize(side0, false, 0, 0);
    // Side 1 takes side 0's size, bars and scroll, so both always show the same part.
    CopyWindowGeometry(field.Wins[MW_SIDE1], side0);
}

void FollowFieldSize(TGameState& game, TPlayField& field, TEngineHost& host, int32_t pictureW, int32_t pictureH,
                     int32_t oldW, int32_t oldH, bool rescale) {
    // The offsets are saved before SetSideWindowsExtent resets them to 0.
    std::array<std::pair<int32_t, int32_t>, 2> scroll{};
    for (int32_t i = MW_SIDE0; i <= MW_SIDE1; ++i) {
        const TFloatWin& side = field.Wins[static_cast<size_t>(i)];
        scroll[static_cast<size_t>(i)] = {side.ScrollX, side.ScrollY};
    }
    SetSideWindowsExtent(field, pictureW, pictureH);
    for (int32_t i = MW_SIDE0; i <= MW_SIDE1; ++i) {
        TFloatWin& side = field.Wins[static_cast<size_t>(i)];
        if (!rescale) {
            // Set again within the new bounds (the client size clamps them).
            side.ScrollX = scroll[static_cast<size_t>(i)].first;
            side.ScrollY = scroll[static_cast<size_t>(i)].second;
        }
        // With rescale the offsets stay 0. Otherwise the restored offset is clamped to the
        // content's end, and goes back to 0 when a bar came or went.
        SetWindowClientSize(side, false, 0, 0);
    }
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i) {
        TFloatWin& pocket = field.Wins[static_cast<size_t>(i)];
        // A pocket may grow no larger than the sides' extent.
        pocket.MaxW = field.SideExtentW;
        pocket.MaxH = field.SideExtentH;
        UpdateWindowSizeLimits(pocket);
    }
    for (int32_t win = MW_SIDE0; win < MW_POCKET + kPocketCount; ++win) {
        // Rescaling needs a known old size; with 0 the groups are only pulled into the window.
        if (rescale && oldW > 0 && oldH > 0)
            RescaleGroupPositions(game, field, true, static_cast<uint8_t>(win), oldW, oldH);
        PullPiecesIntoWindow(game, field, host, win, 1);
        if (win >= MW_POCKET) UpdateWindowExtent(game, field, win);
    }
}

void SetupThumbnailWindow(TFieldWindows& field, int32_t w, int32_t h, TDib& buffer) {
    TFloatWin& thumb = field.Wins[MW_THUMB];
    // A picture of a pixel or two still gets a window of one pixel.
    const int32_t maxW = std::max(w / 2, 1), maxH = std::max(h / 2, 1);
    thumb.MaxW = maxW;
    thumb.MaxH = maxH;
    // Example: a picture 1000 x 400 gives maxW 500, maxH 200; the height is shorter, so MinH 40
    // and MinW 500 * 40 / 200 = 100.
    if (maxH < maxW) {
        thumb.MinH = 40;
        thumb.MinW = static_cast<int32_t>(int64_t{maxW} * 40 / maxH);
    } else {
        thumb.MinW = 40;
        thumb.MinH = static_cast<int32_t>(int64_t{maxH} * 40 / maxW);
    }
    UpdateWindowSizeLimits(thumb);
    // The client asked for is 250 x 100 here; the thumbnail keeps its aspect, so its height
    // follows the width, 250 * 200 / 500 = 100, before the limits clamp it.
    SetWindowClientSize(thumb, true, w / 4, h / 4);
    // The old buffer is freed before one of the new half size is made.
    DibFree(buffer);
    DibCreate24(buffer, maxW, maxH);
}

}  // namespace px
