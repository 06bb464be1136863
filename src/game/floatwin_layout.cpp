// Floating windows: where every part of a window lies.
#include <algorithm>

#include "game/floatwin.h"
#include "game/floatwin_internal.h"

namespace px {

// The thumb is the visible fraction of the track. With track 100, client 200 and content 800, that
// is 25, then clamped to at least kMinThumb and at most the track. It is zero with no track or no
// content, and a negative client counts as 0.
int32_t ThumbLength(int32_t track, int32_t client, int32_t content) {
    if (track <= 0 || content <= 0) return 0;
    // The 64-bit product keeps track * client from overflowing.
    const auto t = static_cast<int32_t>(int64_t{track} * std::max(client, 0) / content);
    return std::min(std::max(t, kMinThumb), track);
}

// run is the thumb's travel and range is the scroll range. With track 100, thumb 25, client 200
// and content 800, run is 75 and range is 600; scroll 300 gives 300 * 75 / 600 = 37.
int32_t ThumbOffset(int32_t track, int32_t thumb, int32_t scroll, int32_t client, int32_t content) {
    const int32_t run = track - thumb;
    const int32_t range = content - client;
    if (run <= 0 || range <= 0 || scroll <= 0) return 0;
    // The clamp to run keeps a scroll past the range from pushing the thumb off the track.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{scroll} * run / range, run));
}

// This inverts ThumbOffset with rounding down, so offset 37 gives 37 * 600 / 75 = 296, not 300.
int32_t ScrollFromThumb(int32_t track, int32_t thumb, int32_t offset, int32_t client, int32_t content) {
    const int32_t run = track - thumb;
    const int32_t range = content - client;
    if (run <= 0 || range <= 0 || offset <= 0) return 0;
    // An offset at or past the end gives the full range exactly, which integer rounding alone
    // would miss.
    if (offset >= run) return range;
    return static_cast<int32_t>(int64_t{offset} * range / run);
}

// Left wins over Right and Top over Bottom; with both unset the button sits at the window's left
// or top. Right anchoring puts the button's right edge Offsets.Right inside: Right 199, width 16
// and offset 0 give x = 184, spanning 184 to 199.
void PlaceWinButton(const TFloatWin& win, TWinButton& btn) {
    const TBox& b = win.Bounds;
    int32_t x = b.Left, y = b.Top;
    if (btn.Offsets.Left != kBoxUnset)
        x = b.Left + btn.Offsets.Left;
    else if (btn.Offsets.Right != kBoxUnset)
        x = b.Right - btn.Width + 1 - btn.Offsets.Right;
    if (btn.Offsets.Top != kBoxUnset)
        y = b.Top + btn.Offsets.Top;
    else if (btn.Offsets.Bottom != kBoxUnset)
        y = b.Bottom - btn.Height + 1 - btn.Offsets.Bottom;
    BoxSetXYWH(btn.Bounds, x, y, btn.Width, btn.Height);
}

namespace {

void LayoutHorizontalBar(TFloatWin& win) {
    TWinButton& left = win.Buttons[WB_LEFT];
    TWinButton& right = win.Buttons[WB_RIGHT];
    TWinButton& thumb = win.Buttons[WB_HTHUMB];
    // Without the bar, every box is cleared so nothing hits an absent part.
    if (!win.HScroll) {
        BoxClear(left.Bounds);
        BoxClear(right.Bounds);
        BoxClear(thumb.Bounds);
        BoxClear(win.HTrack);
        return;
    }
    PlaceWinButton(win, left);
    PlaceWinButton(win, right);
    // The track runs between the two arrows, at the left arrow's height.
    BoxSetLTRB(win.HTrack, left.Bounds.Right + 1, left.Bounds.Top, right.Bounds.Left - 1, left.Bounds.Bottom);
    const int32_t t = ThumbLength(win.HTrack.Width, win.Client.Width, win.ContentW);
    // t is zero only when the track or the content is empty; then there is no thumb.
    if (t <= 0) {
        BoxClear(thumb.Bounds);
        return;
    }
    const int32_t x = win.HTrack.Left + ThumbOffset(win.HTrack.Width, t, win.ScrollX, win.Client.Width, win.ContentW);
    BoxSetXYWH(thumb.Bounds, x, win.HTrack.Top, t, win.HTrack.Height);
}

void LayoutVerticalBar(TFloatWin& win) {
    TWinButton& up = win.Buttons[WB_UP];
    TWinButton& down = win.Buttons[WB_DOWN];
    TWinButton& thumb = win.Buttons[WB_VTHUMB];
    if (!win.VScroll) {
        BoxClear(up.Bounds);
        BoxClear(down.Bounds);
        BoxClear(thumb.Bounds);
        BoxClear(win.VTrack);
        return;
    }
    PlaceWinButton(win, up);
    PlaceWinButton(win, down);
    BoxSetLTRB(win.VTrack, up.Bounds.Left, up.Bounds.Bottom + 1, up.Bounds.Right, down.Bounds.Top - 1);
    const int32_t t = ThumbLength(win.VTrack.Height, win.Client.Height, win.ContentH);
    if (t <= 0) {
        BoxClear(thumb.Bounds);
        return;
    }
    const int32_t y = win.VTrack.Top + ThumbOffset(win.VTrack.Height, t, win.ScrollY, win.Client.Height, win.ContentH);
    BoxSetXYWH(thumb.Bounds, win.VTrack.Left, y, win.VTrack.Width, t);
}

void LayoutResizeAreas(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t b = win.BorderW;
    // Non-resizable windows get every resize area cleared.
    if (!win.Resizable) {
        for (TBox* box : {&win.Grip, &win.EdgeLeft, &win.EdgeTop, &win.EdgeRight, &win.EdgeBottom, &win.CornerTopLeft,
                          &win.CornerBottomLeft, &win.CornerBottomRight})
            BoxClear(*box);
        return;
    }
    const TBox& close = win.Buttons[WB_CLOSE].Bounds;
    // The grip runs from 16 pixels inside the border out to the outer corner.
    BoxSetLTRB(win.Grip, R - b - 16, B - b - 16, R, B);
    BoxSetLTRB(win.EdgeLeft, L, T + b, L + b - 1, B - b);
    // The close button holds the top-right corner: the top edge stops left
    // of it and the right edge starts below it.
    BoxSetLTRB(win.EdgeTop, L + b, T, close.Left - 1, T + b - 1);
    BoxSetLTRB(win.EdgeRight, R - b + 1, close.Bottom + 1, R, B - b);
    BoxSetLTRB(win.EdgeBottom, L + b, B - b + 1, R - b, B);
    BoxSetXYWH(win.CornerTopLeft, L, T, b, b);
    BoxSetXYWH(win.CornerBottomLeft, L, B - b + 1, b, b);
    BoxSetXYWH(win.CornerBottomRight, R - b + 1, B - b + 1, b, b);
}

// The glass corners are q-square boxes at the four corners of Bounds.
void LayoutGlass(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t q = win.GlassQuad;
    BoxSetXYWH(win.GlassDst[0], L, T, q, q);
    BoxSetXYWH(win.GlassDst[1], R - q + 1, T, q, q);
    BoxSetXYWH(win.GlassDst[2], L, B - q + 1, q, q);
    BoxSetXYWH(win.GlassDst[3], R - q + 1, B - q + 1, q, q);
    for (int s : {WB_CLOSE, WB_ZOOM2, WB_ZOOM3}) PlaceWinButton(win, win.Buttons[static_cast<size_t>(s)]);
    // Glass windows use a fixed 21 x 21 grip, replacing the one LayoutResizeAreas set, because
    // this runs after it.
    BoxSetXYWH(win.Grip, R - 25, B - 24, 21, 21);
}

}  // namespace

void LayoutWindow(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t b = win.BorderW;
    // The client sits inside the border, below the caption, minus a bar's width for each shown
    // scroll bar.
    BoxSetLTRB(win.Client, L + b, T + b + win.CaptionH, R - b - (win.VScroll ? kScrollBarSize : 0),
               B - b - (win.HScroll ? kScrollBarSize : 0));
    if (win.CaptionH > 0) {
        // The caption area starts 8 pixels past the border and ends 7 pixels short of a close
        // button's width from the right.
        BoxSetLTRB(win.CaptionArea, L + b + 8, T, R - win.Buttons[WB_CLOSE].Width - 7, T + b + win.CaptionH - 1);
        PlaceWinButton(win, win.Buttons[WB_CLOSE]);
    } else {
        BoxClear(win.CaptionArea);
    }
    LayoutHorizontalBar(win);
    LayoutVerticalBar(win);
    if (win.HScroll || win.VScroll)
        BoxSetXYWH(win.ScrollCorner, R - b - 16, B - b - 16, kScrollBarSize, kScrollBarSize);
    else
        BoxClear(win.ScrollCorner);
    // Resize areas come after the close button is placed, because the top and right edges read its
    // bounds. With no caption they read whatever bounds it last had.
    LayoutResizeAreas(win);
    if (win.Kind == WK_GLASS) LayoutGlass(win);
    // The caption's fit is refreshed last, once CaptionArea is final.
    RefreshCaptionFit(win);
}

}  // namespace px
