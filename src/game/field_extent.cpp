// The sides' extent and the thumbnail window's limits after an open.
#include "game/field_extent.h"

#include <algorithm>

#include "game/floatwin.h"

namespace px {

void SetSideWindowsExtent(TFieldWindows& field, int32_t extentW, int32_t extentH) {
    TFloatWin& side0 = field.Wins[MW_SIDE0];
    side0.ContentW = extentW;
    side0.ContentH = extentH;
    side0.ScrollX = side0.ScrollY = 0;
    SetWindowClientSize(side0, false, 0, 0);
    CopyWindowGeometry(field.Wins[MW_SIDE1], side0);
}

void SetupThumbnailWindow(TFieldWindows& field, int32_t w, int32_t h, TDib& buffer) {
    TFloatWin& thumb = field.Wins[MW_THUMB];
    // A picture of a pixel or two still gets a window of one pixel.
    const int32_t maxW = std::max(w / 2, 1), maxH = std::max(h / 2, 1);
    thumb.MaxW = maxW;
    thumb.MaxH = maxH;
    if (maxH < maxW) {
        thumb.MinH = 40;
        thumb.MinW = static_cast<int32_t>(int64_t{maxW} * 40 / maxH);
    } else {
        thumb.MinW = 40;
        thumb.MinH = static_cast<int32_t>(int64_t{maxH} * 40 / maxW);
    }
    UpdateWindowSizeLimits(thumb);
    SetWindowClientSize(thumb, true, w / 4, h / 4);
    DibFree(buffer);
    DibCreate24(buffer, maxW, maxH);
}

}  // namespace px
