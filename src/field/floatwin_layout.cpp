// Floating windows: where every part of a window lies.
#include <algorithm>

#include "field/floatwin.h"
#include "field/floatwin_internal.h"

namespace px {

// The thumb is proportional: track times client over content, computed in 64 bits, then held
// between kMinThumb and the track. For track 200, client 300 and content 1200 the thumb is 50.
// When the content fits, the thumb fills the track. An empty track or empty content gives 0.
int32_t ThumbLength(int32_t track, int32_t client, int32_t content) {
    if (track <= 0 || content <= 0) return 0;
    const auto t = static_cast<int32_t>(int64_t{track} * std::max(client, 0) / content);
    return std::min(std::max(t, kMinThumb), track);
}

// With track 200 and thumb 50 the run is 150. With content 1200 and client 300 the range is 900. A
// scroll of 450 then places the thumb at 75. A result past the run is capped at the run, and no
// range gives 0.
int32_t ThumbOffset(int32_t track, int32_t thumb, int32_t scroll, int32_t client, int32_t content) {
    const int32_t run = track - thumb;
    const int32_t range = content - client;
    if (run <= 0 || range <= 0 || scroll <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(int64_t{scroll} * run / range, run));
}

// This is the inverse of ThumbOffset: offset 75 maps back to 450. At or past the run's end it
// returns the full range exactly, so integer rounding cannot stop short of the content's end.
int32_t ScrollFromThumb(int32_t track, int32_t thumb, int32_t offset, int32_t client, int32_t content) {
    const int32_t run = track - thumb;
    const int32_t range = content - client;
    if (run <= 0 || range <= 0 || offset <= 0) return 0;
    if (offset >= run) return range;
    return static_cast<int32_t>(int64_t{offset} * range / run);
}

// Left is used before Right and Top before Bottom. An axis with neither set stays at the window's
// left or top. With Bounds.Right 399, width 20 and right offset 5, x is 375, so the button covers
// 375..394.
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

// One scroll bar: its two arrows, the track between them and the thumb,
// or nothing when the bar is not shown.
void LayoutBar(TFloatWin& win, bool horizontal) {
    TWinButton& first = win.Buttons[horizontal ? WB_LEFT : WB_UP];
    TWinButton& last = win.Buttons[horizontal ? WB_RIGHT : WB_DOWN];
    TWinButton& thumb = win.Buttons[horizontal ? WB_HTHUMB : WB_VTHUMB];
    TBox& track = horizontal ? win.HTrack : win.VTrack;
    // Clearing the boxes makes InBox reject them, so a hidden bar takes no hits.
    if (!(horizontal ? win.HScroll : win.VScroll)) {
        for (TBox* box : {&first.Bounds, &last.Bounds, &thumb.Bounds, &track}) BoxClear(*box);
        return;
    }
    PlaceWinButton(win, first);
    PlaceWinButton(win, last);
    // The track fills the gap between the two arrows and takes its thickness from the first arrow.
    if (horizontal)
        BoxSetLTRB(track, first.Bounds.Right + 1, first.Bounds.Top, last.Bounds.Left - 1, first.Bounds.Bottom);
    else
        BoxSetLTRB(track, first.Bounds.Left, first.Bounds.Bottom + 1, first.Bounds.Right, last.Bounds.Top - 1);
    const int32_t len = horizontal ? track.Width : track.Height;
    const int32_t client = horizontal ? win.Client.Width : win.Client.Height;
    const int32_t content = horizontal ? win.ContentW : win.ContentH;
    const int32_t t = ThumbLength(len, client, content);
    // A cleared thumb also turns off track paging in the hit test.
    if (t <= 0) {
        BoxClear(thumb.Bounds);
        return;
    }
    // The thumb's position comes from the stored scroll, so a layout keeps the current view.
    const int32_t at = ThumbOffset(len, t, horizontal ? win.ScrollX : win.ScrollY, client, content);
    if (horizontal)
        BoxSetXYWH(thumb.Bounds, track.Left + at, track.Top, t, track.Height);
    else
        BoxSetXYWH(thumb.Bounds, track.Left, track.Top + at, track.Width, t);
}

// Every box uses inclusive edges. The edges stop short of the corner squares, so the two never
// overlap. The grip covers the border plus a square reaching into the content.
void LayoutResizeAreas(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t b = win.BorderW;
    if (!win.Resizable) {
        for (TBox* box : {&win.Grip, &win.EdgeLeft, &win.EdgeTop, &win.EdgeRight, &win.EdgeBottom, &win.CornerTopLeft,
                          &win.CornerBottomLeft, &win.CornerBottomRight})
            BoxClear(*box);
        return;
    }
    // The close button must already be placed, because the top and right edges are measured from
    // it.
    const TBox& close = win.Buttons[WB_CLOSE].Bounds;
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

// Places the four corner pieces, each GlassQuad square, which painting and the alpha hit test pair
// with GlassSrc. This runs after LayoutResizeAreas, so it replaces any grip set there with its own
// inset one.
void LayoutGlass(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t q = win.GlassQuad;
    BoxSetXYWH(win.GlassDst[0], L, T, q, q);
    BoxSetXYWH(win.GlassDst[1], R - q + 1, T, q, q);
    BoxSetXYWH(win.GlassDst[2], L, B - q + 1, q, q);
    BoxSetXYWH(win.GlassDst[3], R - q + 1, B - q + 1, q, q);
    for (int s : {WB_CLOSE, WB_ZOOM2, WB_ZOOM3}) PlaceWinButton(win, win.Buttons[static_cast<size_t>(s)]);
    BoxSetXYWH(win.Grip, R - 25, B - 24, 21, 21);
}

}  // namespace

// The order matters. Client is set before the bars, which size thumbs from it. The close button is
// placed before the resize areas, which read its bounds. Glass follows them so its grip wins. The
// caption fit runs last, on the final CaptionArea.
void LayoutWindow(TFloatWin& win) {
    const int32_t L = win.Bounds.Left, T = win.Bounds.Top, R = win.Bounds.Right, B = win.Bounds.Bottom;
    const int32_t b = win.BorderW;
    BoxSetLTRB(win.Client, L + b, T + b + win.CaptionH, R - b - (win.VScroll ? kScrollBarSize : 0),
               B - b - (win.HScroll ? kScrollBarSize : 0));
    if (win.CaptionH > 0) {
        // The caption area starts 8 pixels inside the left border and ends 7 pixels short of a
        // close-button width from the right.
        BoxSetLTRB(win.CaptionArea, L + b + 8, T, R - win.Buttons[WB_CLOSE].Width - 7, T + b + win.CaptionH - 1);
        PlaceWinButton(win, win.Buttons[WB_CLOSE]);
    } else {
        BoxClear(win.CaptionArea);
    }
    LayoutBar(win, true);
    LayoutBar(win, false);
    // The scroll corner exists whenever either bar is shown.
    if (win.HScroll || win.VScroll)
        BoxSetXYWH(win.ScrollCorner, R - b - 16, B - b - 16, kScrollBarSize, kScrollBarSize);
    else
        BoxClear(win.ScrollCorner);
    LayoutResizeAreas(win);
    if (win.Kind == WK_GLASS) LayoutGlass(win);
    RefreshCaptionFit(win);
}

}  // namespace px
