// Thumbnail pictures drawn into TDibs.
#include "library/dirview_draw.h"

#include <cstring>

#include "imaging/draw.h"
#include "library/artload.h"

namespace px {

namespace {

// src drawn at (x, y) in dw x dh: copied when that is its size, else
// resampled through a work bitmap.
void DrawScaled(const TDib& dst, int32_t x, int32_t y, int32_t dw, int32_t dh, const TDib& src) {
    // A picture that already has the target size is copied as it is, with no resampling.
    if (dw == src.Width && dh == src.Height) {
        DibCopyRect(dst, x, y, dw, dh, src, 0, 0);
        return;
    }
    TDib work;
    DibInit(work);
    // Gives up, drawing nothing, only when creation reports failure and the work bitmap has no
    // width.
    if (!DibCreate24(work, dw, dh) && work.Width <= 0) return;
    // The whole source is area-resampled into the dw x dh work bitmap, which is then copied in at
    // (x, y) and freed.
    DibResizeArea(work, dw, dh, src, src.Width, src.Height);
    DibCopyRect(dst, x, y, dw, dh, work, 0, 0);
    DibFree(work);
}

// The mark goes one pixel up and left of the picture's corner where there is room: left 10, top 0
// gives (9, 0). A missing or empty overlay draws nothing.
void DrawOverlay(const TDib& dst, int32_t left, int32_t top, const TDib* overlay) {
    if (!overlay || overlay->Width <= 0) return;
    DibCopyRect(dst, left > 0 ? left - 1 : left, top > 0 ? top - 1 : top, kSaveIconSide, kSaveIconSide, *overlay,
                0, 0);
}

// Whatever dib held is freed first; success is judged by the size that results, not by what
// DibCreate24 returns.
bool Fresh24(TDib& dib, int32_t w, int32_t h) {
    DibFree(dib);
    DibCreate24(dib, w, h);
    return dib.Width == w && dib.Height == h;
}

}  // namespace

// Worked case: 1000 x 100 into 180 x 135 gives across = 135 * 1000 / 100 = 1350, which is over
// 180, so dw = 180 and dh = 100 * 180 / 1000 = 18. For 300 x 600, across = 67, so the result is 67
// x 135. The products are taken in 64 bits so that h * sw cannot overflow.
void FitPictureBox(int32_t sw, int32_t sh, int32_t w, int32_t h, int32_t& dw, int32_t& dh) {
    dw = sw;
    dh = sh;
    // Non-positive sizes come back unchanged, and a picture that fits is never enlarged.
    if (sw <= 0 || sh <= 0 || (sw <= w && sh <= h)) return;
    const int64_t across = int64_t{h} * sw / sh;
    if (across <= w) {
        dw = static_cast<int32_t>(across);
        dh = h;
    } else {
        dw = w;
        dh = static_cast<int32_t>(int64_t{sh} * w / sw);
    }
    // Extreme proportions can divide down to zero: 10000 x 1 into 180 x 135 gives dh = 180 / 10000
    // = 0, which is raised to 1.
    if (dw < 1) dw = 1;
    if (dh < 1) dh = 1;
}

bool DrawListPlaceholder(TDib& out) {
    if (!Fresh24(out, kListThumbW, kListThumbH)) return false;
    DibFillRect(out, 0, 0, kListThumbW, kListThumbH, kWhite);
    DibFrameRect(out, 2, 2, kListThumbW - 4, kListThumbH - 4, kNavy);
    return true;
}

bool DrawListThumb(TDib& out, const TDib& picture, const TDib* saveIcon) {
    // Fresh24 runs first, so out is recreated, though left unfilled, even when the picture is
    // empty and false is returned.
    if (!Fresh24(out, kListThumbW, kListThumbH) || picture.Width <= 0 || picture.Height <= 0) return false;
    DibFillRect(out, 0, 0, kListThumbW, kListThumbH, kWhite);
    int32_t w, h;
    FitPictureBox(picture.Width, picture.Height, kListThumbW, kListThumbH, w, h);
    // Integer halves centre the picture: a 67-wide picture gets left = (180 - 67) / 2 = 56.
    const int32_t left = (kListThumbW - w) / 2, top = (kListThumbH - h) / 2;
    DrawScaled(out, left, top, w, h, picture);
    DrawOverlay(out, left, top, saveIcon);
    return true;
}

bool MakeSaveIcon(TDib& out) {
    TDib art;
    DibInit(art);
    // When loading fails or the size is wrong, art is released and out is left untouched.
    if (!LoadArt(art, kSaveIconResource) || art.Width != kSaveIconSide || art.Height != kSaveIconSide) {
        DibFree(art);
        return false;
    }
    DibFree(out);
    // out's old bitmap is freed before the assignment, and art is not freed afterwards.
    out = art;
    return true;
}

void DrawImageFit(TDib& dst, int32_t w, int32_t h, const TDib* overlay, TDib* copyTarget, TColor background,
                  bool clear, const TDib& src) {
    // Without clear, dst is drawn into as it stands, so it must already be at least w x h.
    if (clear && !Fresh24(dst, w, h)) return;
    if (dst.Width <= 0) return;
    // The background is filled before the source is checked, so an empty source leaves a plain
    // box.
    DibFillRect(dst, 0, 0, w, h, background);
    if (src.Width <= 0 || src.Height <= 0) return;
    int32_t dw, dh;
    FitPictureBox(src.Width, src.Height, w, h, dw, dh);
    const int32_t left = (w - dw) / 2, top = (h - dh) / 2;
    DrawScaled(dst, left, top, dw, dh, src);
    DrawOverlay(dst, left, top, overlay);
    if (copyTarget && Fresh24(*copyTarget, src.Width, src.Height)) {
        // When both are 24-bit and the same size, the rows are copied in one block; any other
        // depth goes through DibCopyRect.
        if (src.BytesPerPixel == 3)
            std::memcpy(copyTarget->Bits, src.Bits, static_cast<size_t>(src.ImageSize));
        else
            DibCopyRect(*copyTarget, 0, 0, src.Width, src.Height, src, 0, 0);
    }
}

void DrawThumbnailPicture(const TDib& picture, TDib& buffer, int32_t clientW, int32_t clientH) {
    if (picture.Width <= 0 || buffer.Width <= 0) return;
    // Clips to the buffer: a 500 x 400 client area over a 300 x 200 buffer uses 300 x 200.
    const int32_t w = IntMin(clientW, buffer.Width), h = IntMin(clientH, buffer.Height);
    if (w <= 0 || h <= 0) return;
    DibResizeArea(buffer, w, h, picture, picture.Width, picture.Height);
}

}  // namespace px
