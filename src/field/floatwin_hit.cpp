// Floating windows: what a point means, and scrolling.
#include <algorithm>
#include <cmath>

#include "field/floatwin.h"
#include "field/floatwin_internal.h"
#include "imaging/dib.h"

namespace px {

namespace {

// The glass's grip answers only in its lower-right triangle, where the
// ridges are drawn.
bool InGlassGrip(const TFloatWin& win, int32_t x, int32_t y) {
    // The sum of the two offsets reaches the grip's width only on or below its anti-diagonal. For
    // a 21-wide grip at (100,100), the point (110,110) gives 20 and misses, while (111,110) gives
    // 21 and hits.
    return InBox(win.Grip, x, y) && (x - win.Grip.Left) + (y - win.Grip.Top) >= win.Grip.Width;
}

// Finds the resize part under the point, or WP_NONE. A resizable window checks its laid-out border
// boxes. A glass window only has its grip triangle. A side with a scroll bar only has its scroll
// corner.
uint8_t ResizeAreaAt(const TFloatWin& win, int32_t x, int32_t y) {
    if (win.Resizable) {
        const std::pair<const TBox*, uint8_t> areas[] = {
            {&win.EdgeLeft, WP_EDGE_LEFT},          {&win.EdgeRight, WP_EDGE_RIGHT},
            {&win.EdgeTop, WP_EDGE_TOP},            {&win.EdgeBottom, WP_EDGE_BOTTOM},
            {&win.CornerTopLeft, WP_CORNER_TOPLEFT}, {&win.CornerBottomLeft, WP_CORNER_BOTTOMLEFT},
            {&win.CornerBottomRight, WP_CORNER_BOTTOMRIGHT}, {&win.Grip, WP_CORNER_BOTTOMRIGHT}};
        // The first box in table order that holds the point decides. The grip shares the
        // bottom-right code with the corner, so either one starts the same corner resize.
        for (const auto& [box, code] : areas)
            if (InBox(*box, x, y)) return code;
        return WP_NONE;
    }
    if (win.Kind == WK_GLASS) return InGlassGrip(win, x, y) ? WP_CORNER_BOTTOMRIGHT : WP_NONE;
    // A side's scroll corner: the caller knows sides are not resized by it.
    if (win.Kind == WK_SIDE && (win.HScroll || win.VScroll) && InBox(win.ScrollCorner, x, y))
        return WP_CORNER_BOTTOMRIGHT;
    return WP_NONE;
}

// A thumb with cleared bounds has zero width. In that case the track does not page.
bool OnThumb(const TWinButton& thumb) { return thumb.Visible && thumb.Bounds.Width > 0; }

}  // namespace

// Clears the old hover first, so at most one button is marked hovered after the call. The checks
// run in this order: visibility, content area, resize areas, track paging, then buttons. The
// caller gets the part code. A press also marks the button pressed and records its slot in
// HotButton.
uint8_t HitTestWindow(TFloatWin& win, int32_t x, int32_t y, bool press) {
    ClearWindowHover(win);
    if (!win.Visible || !InBox(win.Bounds, x, y)) return WP_NONE;
    // The content area answers nothing. The exceptions are a resizable window's grip, whose box
    // reaches into the content's lower-right corner, and glass windows, whose grip lies inside the
    // content.
    if (win.Kind != WK_GLASS && InBox(win.Client, x, y) && !(win.Resizable && InBox(win.Grip, x, y)))
        return WP_NONE;
    // A nonzero code means a resize area was hit.
    if (const uint8_t code = ResizeAreaAt(win, x, y)) return code;

    // A press on a track pages like the arrow on that side of the thumb.
    const TWinButton& hthumb = win.Buttons[WB_HTHUMB];
    // The track lies between the arrows, so a press left of the thumb pages left and a press right
    // of it pages right. A press on the thumb itself falls through to the button loop.
    if (win.HScroll && OnThumb(hthumb) && InBox(win.HTrack, x, y) && !InBox(hthumb.Bounds, x, y))
        return x > hthumb.Bounds.Right ? WP_SCROLL_RIGHT : WP_SCROLL_LEFT;
    const TWinButton& vthumb = win.Buttons[WB_VTHUMB];
    if (win.VScroll && OnThumb(vthumb) && InBox(win.VTrack, x, y) && !InBox(vthumb.Bounds, x, y))
        return y < vthumb.Bounds.Top ? WP_SCROLL_UP : WP_SCROLL_DOWN;

    // Buttons are tested in array order, and the first visible one under the point takes the hit
    // and returns its own Action code.
    for (int s = 0; s < kWinButtonCount; ++s) {
        TWinButton& btn = win.Buttons[static_cast<size_t>(s)];
        if (!btn.Visible || !InBox(btn.Bounds, x, y)) continue;
        btn.Hover = 1;
        if (press) btn.Pressed = 1;
        win.HotButton = s;
        return btn.Action;
    }
    return WP_NONE;
}

// The top-right corner has no code, because the close button holds it. Any code that is not a
// resize part gets the plain arrow.
TWinCursor CursorForPart(uint8_t code) {
    switch (code) {
    case WP_EDGE_LEFT:
    case WP_EDGE_RIGHT:
        return TWinCursor::SizeWE;
    case WP_EDGE_TOP:
    case WP_EDGE_BOTTOM:
        return TWinCursor::SizeNS;
    case WP_CORNER_TOPLEFT:
    case WP_CORNER_BOTTOMRIGHT:
        return TWinCursor::SizeNWSE;
    case WP_CORNER_BOTTOMLEFT:
        return TWinCursor::SizeNESW;
    default:
        return TWinCursor::Arrow;
    }
}

bool IsInGlassLens(const TFloatWin& glass, double rx, double ry, int32_t x, int32_t y) {
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x + 0.5 - glass.Client.Left - glass.Client.Width / 2.0) / rx;
    const double dy = (y + 0.5 - glass.Client.Top - glass.Client.Height / 2.0) / ry;
    return dx * dx + dy * dy < 1.0;
}

// For ordinary windows, chrome is the bounds less the content. For glass, the lens interior is
// never chrome. A point in one of the four corner pieces counts only where the glass sheet pixel
// behind it has alpha above 200. Anywhere else is not chrome.
bool IsOnWindowChrome(const TFloatWin& win, const TWinSkins& skins, int32_t x, int32_t y) {
    if (win.Kind != WK_GLASS) return InBox(win.Bounds, x, y) && !InBox(win.Client, x, y);
    if (IsInGlassLens(win, win.Client.Width / 2.0, win.Client.Height / 2.0, x, y)) return false;
    const TDib& sheet = skins.Glass.Dib;
    for (size_t i = 0; i < 4; ++i) {
        const TBox& dst = win.GlassDst[i];
        if (!InBox(dst, x, y)) continue;
        // This maps the window point into the sheet through that piece's source box. The first
        // piece holding the point decides, even when the mapped pixel falls off the sheet.
        const int32_t sx = win.GlassSrc[i].Left + (x - dst.Left);
        const int32_t sy = win.GlassSrc[i].Top + (y - dst.Top);
        if (sheet.HasAlpha && sx >= 0 && sy >= 0 && sx < sheet.Width && sy < sheet.Height)
            return DibGetAlpha(sheet, sx, sy) > 200;
        return false;
    }
    return false;
}

// The thumb lies inside its track, so a thumb press also counts as a press on the scroll bar.
bool IsOnScrollBar(const TFloatWin& win, int32_t x, int32_t y) {
    if (!win.Visible) return false;
    if (win.HScroll && (InBox(win.HTrack, x, y) || InBox(win.Buttons[WB_LEFT].Bounds, x, y) ||
                        InBox(win.Buttons[WB_RIGHT].Bounds, x, y)))
        return true;
    if (win.VScroll && (InBox(win.VTrack, x, y) || InBox(win.Buttons[WB_UP].Bounds, x, y) ||
                        InBox(win.Buttons[WB_DOWN].Bounds, x, y)))
        return true;
    return (win.HScroll || win.VScroll) && InBox(win.ScrollCorner, x, y);
}

namespace {

// One axis of the scroll: the track, the thumb, the offset and the sizes.
struct TAxis {
    // The members are references into the window, so DragTo and Step write the scroll offset and
    // thumb bounds straight back into it.
    const TBox& Track;
    TWinButton& Thumb;
    int32_t& Scroll;
    int32_t Client;
    int32_t Content;
    bool Horizontal;

    int32_t TrackStart() const { return Horizontal ? Track.Left : Track.Top; }
    int32_t TrackLen() const { return Horizontal ? Track.Width : Track.Height; }
    int32_t ThumbLen() const { return Horizontal ? Thumb.Bounds.Width : Thumb.Bounds.Height; }
    void MoveThumb(int32_t pos) {
        if (Horizontal)
            BoxSetXYWH(Thumb.Bounds, pos, Thumb.Bounds.Top, Thumb.Bounds.Width, Thumb.Bounds.Height);
        else
            BoxSetXYWH(Thumb.Bounds, Thumb.Bounds.Left, pos, Thumb.Bounds.Width, Thumb.Bounds.Height);
    }

    // The thumb dragged so that it starts at pos.
    void DragTo(int32_t pos) {
        // When there is no thumb or no track, there is nothing to drag.
        if (ThumbLen() <= 0 || TrackLen() <= 0) return;
        // Keeps the whole thumb on the track. With a track starting at 20, 100 long, and a 30-long
        // thumb, pos is held to 20..90.
        pos = std::clamp(pos, TrackStart(), TrackStart() + TrackLen() - ThumbLen());
        MoveThumb(pos);
        // The offset is taken from where the thumb now sits, so thumb and content stay in step.
        // The pointer coordinate is used as the thumb's start, not its centre.
        Scroll = ScrollFromThumb(TrackLen(), ThumbLen(), pos - TrackStart(), Client, Content);
    }

    // A tenth of the content back or forth.
    void Step(int direction) {
        // Content under ten pixels gives a zero step.
        const int32_t step = Content / 10;
        // When the content fits the client, the last position is 0, so the scroll stays at 0. With
        // content 1000 and client 300, the step is 100 and the last position 700, so 650 plus a
        // step clamps to 700.
        const int32_t last = std::max(Content - Client, 0);
        Scroll = std::clamp(Scroll + direction * step, 0, last);
        // The thumb is moved to match the new scroll, without a full layout.
        if (ThumbLen() > 0 && TrackLen() > 0)
            MoveThumb(TrackStart() + ThumbOffset(TrackLen(), ThumbLen(), Scroll, Client, Content));
    }
};

}  // namespace

// The x coordinate drives the horizontal axis and y the vertical. A pan drags both thumbs at once.
// An action for an axis whose bar is off does nothing. Unknown actions are ignored.
void ScrollWindowContent(TFloatWin& win, uint8_t action, int32_t x, int32_t y) {
    TAxis h{win.HTrack, win.Buttons[WB_HTHUMB], win.ScrollX, win.Client.Width, win.ContentW, true};
    TAxis v{win.VTrack, win.Buttons[WB_VTHUMB], win.ScrollY, win.Client.Height, win.ContentH, false};
    switch (action) {
    case WP_HTHUMB:
        if (win.HScroll) h.DragTo(x);
        break;
    case WP_VTHUMB:
        if (win.VScroll) v.DragTo(y);
        break;
    case WP_SCROLL_LEFT:
    case WP_SCROLL_RIGHT:
        if (win.HScroll) h.Step(action == WP_SCROLL_LEFT ? -1 : 1);
        break;
    case WP_SCROLL_UP:
    case WP_SCROLL_DOWN:
        if (win.VScroll) v.Step(action == WP_SCROLL_UP ? -1 : 1);
        break;
    case WP_PAN:
        if (win.HScroll) h.DragTo(x);
        if (win.VScroll) v.DragTo(y);
        break;
    default:
        break;
    }
}

// Scrolls the window at index. When it is one of the two sides, CopyWindowGeometry is then called
// with the other side and this one, so the pair stays in step. An index with no window does
// nothing.
void ScrollSideWindow(TFieldWindows& field, int32_t index, uint8_t action, int32_t x, int32_t y) {
    TFloatWin* win = field.Window(index);
    if (!win) return;
    ScrollWindowContent(*win, action, x, y);
    if (index == MW_SIDE0 || index == MW_SIDE1)
        CopyWindowGeometry(field.Wins[index == MW_SIDE0 ? MW_SIDE1 : MW_SIDE0], *win);
}

}  // namespace px
