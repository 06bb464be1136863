// Floating windows: painting the chrome from the skin sheets.
#include <algorithm>

#include "field/floatwin.h"
#include "field/floatwin_internal.h"
#include "imaging/draw.h"

namespace px {

namespace {

// Skin sheet places (see tools/makeskins.cpp).
constexpr int32_t kFrameInactiveX = 1;
constexpr int32_t kFrameActiveX = 103;
constexpr int32_t kFrameTop = 1;
constexpr int32_t kBorderTopPieceRow = 23;  // first rows of a side border, under the caption
constexpr int32_t kBorderTopPieceRows = 5;
constexpr int32_t kBorderRow = 31;          // side border row, repeated down
constexpr int32_t kBottomRow = 97;
constexpr int32_t kCornerX = 276, kCornerY = 1;
constexpr int32_t kVTrackX = 276, kVTrackY = 21;
constexpr int32_t kHTrackX = 296, kHTrackY = 1;
constexpr int32_t kTextureFirst = 10, kTextureLast = 17;

// Empty targets are skipped. Callers pass a one-pixel source strip with a larger target to spread
// one row or column across a border or track.
void Blit(const TDib& dst, const TBox& clip, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src,
          int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH) {
    if (w <= 0 || h <= 0) return;
    DibBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH, clip);
}

// A 1:1 copy whose source area may reach past the source bitmap: only the
// part inside it is copied.
void BlitInsideSource(const TDib& dst, const TBox& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                      const TDib& src, int32_t srcX, int32_t srcY) {
    // A negative source origin shifts the target by the same amount. Source x of -5 with width 100
    // becomes width 95, drawn 5 pixels further right, from source x 0.
    if (srcX < 0) { w += srcX; x -= srcX; srcX = 0; }
    if (srcY < 0) { h += srcY; y -= srcY; srcY = 0; }
    // When the scroll lies past the texture, the width or height drops to zero or below and Blit
    // draws nothing.
    w = std::min(w, src.Width - srcX);
    h = std::min(h, src.Height - srcY);
    Blit(dst, clip, x, y, w, h, src, srcX, srcY, w, h);
}

// Draws 6-pixel end caps from the frame's columns 0 and 94, and spreads column 6 across the rest.
// The height covers the caption and the top border.
void PaintCaptionBar(const TDib& dst, const TBox& clip, const TFloatWin& win, const TDib& s, int32_t sx) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right;
    const int32_t a = win.CaptionH + win.BorderW;
    Blit(dst, clip, L, T, 6, a, s, sx, kFrameTop, 6, a);
    Blit(dst, clip, R - 5, T, 6, a, s, sx + 94, kFrameTop, 6, a);
    Blit(dst, clip, L + 6, T, win.Bounds.Width - 12, a, s, sx + 6, kFrameTop, 1, a);
}

// The caption's ink, centred on the whole window but kept inside the
// caption area: it never starts left of it, never runs under the close
// button and never reaches down into the content.
void PaintCaptionText(const TDib& dst, const TBox& clip, const TFloatWin& win) {
    const TDib& bmp = win.CaptionBmp.Dib;
    const TBox& area = win.CaptionArea;
    // There is nothing to draw without a rendered caption or a caption area.
    if (bmp.Width <= 0 || win.TextBox.Width <= 0 || area.Width <= 0) return;
    const int32_t w = std::min(win.TextBox.Width, area.Width);
    const int32_t h = std::min(win.TextBox.Height, area.Height);
    // Centres the ink on the window, then pulls it back inside the area. For example, a window at
    // 0 that is 300 wide with ink 100 wide gives x 100, which an area of 8..250 leaves as is.
    int32_t x = win.Bounds.Left + (win.Bounds.Width - w) / 2;
    x = std::max(std::min(x, area.Right - w + 1), area.Left);
    // The ink sits one pixel below true centre but never below the area's bottom.
    int32_t y = area.Top + (area.Height - h) / 2 + 1;
    y = std::min(y, area.Bottom - h + 1);
    Blit(dst, clip, x, y, w, h, bmp, win.TextBox.Left, win.TextBox.Top, w, h);
}

// The stretched middles are drawn first, and the end pieces over them. f is the side border's
// height between the caption and the bottom border. It also caps the top piece, so short windows
// do not overdraw.
void PaintFrame(const TDib& dst, const TBox& clip, const TFloatWin& win, const TDib& s, int32_t sx) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t b = win.BorderW;
    const int32_t y0 = B - b + 1;
    Blit(dst, clip, L + 10, y0, win.Bounds.Width - 20, b, s, sx + 10, kBottomRow, 1, b);
    Blit(dst, clip, L, y0, 10, b, s, sx, kBottomRow, 10, b);
    Blit(dst, clip, R - 9, y0, 10, b, s, sx + 90, kBottomRow, 10, b);
    const int32_t y1 = T + b + win.CaptionH;
    const int32_t f = win.Bounds.Height - win.CaptionH - 2 * b;
    const int32_t top = std::min(kBorderTopPieceRows, f);
    for (const auto& [x, col] : {std::pair{L, sx}, std::pair{R - b + 1, sx + 96}}) {
        Blit(dst, clip, x, y1, b, f, s, col, kBorderRow, b, 1);
        Blit(dst, clip, x, y1, b, top, s, col, kBorderTopPieceRow, b, top);
    }
}

// Only the tracks and the scroll corner are drawn here. Arrows and thumbs are buttons, drawn
// later.
void PaintScrollBars(const TDib& dst, const TBox& clip, const TFloatWin& win, const TDib& s) {
    if (win.VScroll)
        Blit(dst, clip, win.VTrack.Left, win.VTrack.Top, kScrollBarSize, win.VTrack.Height, s, kVTrackX, kVTrackY,
             kScrollBarSize, 1);
    if (win.HScroll)
        Blit(dst, clip, win.HTrack.Left, win.HTrack.Top, win.HTrack.Width, kScrollBarSize, s, kHTrackX, kHTrackY, 1,
             kScrollBarSize);
    if (win.HScroll || win.VScroll)
        Blit(dst, clip, win.ScrollCorner.Left, win.ScrollCorner.Top, kScrollBarSize, kScrollBarSize, s, kCornerX,
             kCornerY, kScrollBarSize, kScrollBarSize);
}

// A Bkg value in the texture range, with a texture present, draws the texture offset by the
// scroll. Any other value is used as a fill colour, clipped here by hand.
void PaintBackground(const TDib& dst, const TBox& clip, const TFloatWin& win, const TDib* texture) {
    const TBox& c = win.Client;
    if (c.Width <= 0 || c.Height <= 0) return;
    const bool textured = win.Bkg >= kTextureFirst && win.Bkg <= kTextureLast && texture && texture->Width > 0;
    if (textured) {
        BlitInsideSource(dst, clip, c.Left, c.Top, c.Width, c.Height, *texture, win.ScrollX, win.ScrollY);
        return;
    }
    TBox area;
    if (!BoxIntersect(c, clip, &area)) return;
    DibFillRect(dst, area.Left, area.Top, area.Width, area.Height, win.Bkg);
}

}  // namespace

// Pressed, hot and active looks apply only in an active window. An inactive window still shows
// hover.
void DrawWinButton(const TDib& dst, const TDib& sheet, const TBox& clip, const TWinButton& btn) {
    const TBox* src = &btn.SrcInactive;
    if (btn.WinActive && btn.Pressed)
        src = &btn.SrcPressed;
    else if (btn.WinActive && btn.Hover)
        src = &btn.SrcActiveHot;
    else if (btn.WinActive)
        src = &btn.SrcActive;
    else if (btn.Hover)
        src = &btn.SrcInactiveHot;
    const TBox& b = btn.Bounds;
    if (src->Width <= 0 || b.Width <= 0 || b.Height <= 0) return;
    if (btn.SplitH) {
        // Two ends and a stretched middle; a thumb shorter than both ends
        // shares its length between them.
        const int32_t half = src->Width / 2;
        // With a source 20 wide, each end gets up to 10 pixels. A 14-wide thumb draws 7 and 7 with
        // no middle. A 50-wide one draws 10, 10 and a 30-wide middle spread from column 10.
        const int32_t lw = std::min(half, b.Width / 2);
        const int32_t rw = std::min(half, b.Width - lw);
        Blit(dst, clip, b.Left, b.Top, lw, b.Height, sheet, src->Left, src->Top, lw, src->Height);
        Blit(dst, clip, b.Right - rw + 1, b.Top, rw, b.Height, sheet, src->Right - rw + 1, src->Top, rw, src->Height);
        Blit(dst, clip, b.Left + lw, b.Top, b.Width - lw - rw, b.Height, sheet, src->Left + half, src->Top, 1,
             src->Height);
    } else if (btn.SplitV) {
        const int32_t half = src->Height / 2;
        const int32_t th = std::min(half, b.Height / 2);
        const int32_t bh = std::min(half, b.Height - th);
        Blit(dst, clip, b.Left, b.Top, b.Width, th, sheet, src->Left, src->Top, src->Width, th);
        Blit(dst, clip, b.Left, b.Bottom - bh + 1, b.Width, bh, sheet, src->Left, src->Bottom - bh + 1, src->Width, bh);
        Blit(dst, clip, b.Left, b.Top + th, b.Width, b.Height - th - bh, sheet, src->Left, src->Top + half, src->Width,
             1);
    } else {
        Blit(dst, clip, b.Left, b.Top, b.Width, b.Height, sheet, src->Left, src->Top, src->Width, src->Height);
    }
}

// Draws in this order: caption, frame, scroll bars, background, glass pieces, then buttons on top.
// The active state picks the frame's sheet column. Glass windows take their buttons from the glass
// sheet. A missing window sheet skips the skinned parts, but the caption text and background are
// still drawn.
void PaintWindow(const TDib& dst, const TBox& clip, const TFloatWin& win, const TWinSkins& skins,
                 const TDib* texture) {
    const TDib& s = skins.Window.Dib;
    const int32_t sx = win.Active ? kFrameActiveX : kFrameInactiveX;
    if (win.CaptionH > 0) {
        if (s.Width > 0) PaintCaptionBar(dst, clip, win, s, sx);
        PaintCaptionText(dst, clip, win);
    }
    if (win.BorderW > 0 && s.Width > 0) PaintFrame(dst, clip, win, s, sx);
    if (s.Width > 0) PaintScrollBars(dst, clip, win, s);
    if (win.HasBkg) PaintBackground(dst, clip, win, texture);
    const TDib& sheet = win.Kind == WK_GLASS ? skins.Glass.Dib : s;
    if (sheet.Width <= 0) return;
    if (win.Kind == WK_GLASS)
        for (size_t i = 0; i < 4; ++i)
            Blit(dst, clip, win.GlassDst[i].Left, win.GlassDst[i].Top, win.GlassDst[i].Width, win.GlassDst[i].Height,
                 sheet, win.GlassSrc[i].Left, win.GlassSrc[i].Top, win.GlassSrc[i].Width, win.GlassSrc[i].Height);
    for (const TWinButton& btn : win.Buttons)
        if (btn.Visible) DrawWinButton(dst, sheet, clip, btn);
}

}  // namespace px
