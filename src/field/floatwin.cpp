// Floating windows: creation, size limits and the scroll-bar decision.
#include "field/floatwin.h"

#include <algorithm>

#include "field/floatwin_internal.h"

namespace px {

namespace {

TCaptionInk gCaptionInk = nullptr;

// The caption is elided once, to the width it may take in the caption area,
// so what is painted is exactly what was rendered.
void RenderCaption(TFloatWin& win) {
    const TDib& bmp = win.CaptionBmp.Dib;
    win.CaptionFitW = std::clamp(win.CaptionArea.Width, 0, bmp.Width);
    win.TextBox = gCaptionInk ? gCaptionInk(bmp, win.Caption, win.CaptionFitW) : TBox{};
}

constexpr int32_t kCloseSize = 20;       // pocket and thumbnail close button
constexpr int32_t kGlassCloseSize = 14;
constexpr int32_t kGlassZoomSize = 27;
constexpr int32_t kMinScrollingClient = 78;
constexpr int32_t kMinPlainClient = 20;

// Part codes by slot.
constexpr uint8_t kSlotAction[kWinButtonCount] = {WP_CLOSE,   WP_ZOOM2,       WP_ZOOM3,   WP_SCROLL_LEFT, WP_SCROLL_RIGHT,
                                                  WP_HTHUMB,  WP_SCROLL_UP,   WP_SCROLL_DOWN, WP_VTHUMB};

enum : int { kFiveLooks = 1, kSplitH = 2, kSplitV = 4 };

// The looks lie side by side, 3 pixels apart: five (inactive, inactive hot,
// active, active hot, pressed) or three (normal, hot, pressed).
void InitWinButton(TWinButton& btn, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int flags) {
    btn.Width = w;
    btn.Height = h;
    btn.FiveLooks = (flags & kFiveLooks) ? 1 : 0;
    btn.SplitH = (flags & kSplitH) ? 1 : 0;
    btn.SplitV = (flags & kSplitV) ? 1 : 0;
    const int32_t step = w + 3;
    if (btn.FiveLooks) {
        BoxSetXYWH(btn.SrcInactive, srcX, srcY, w, h);
        BoxSetXYWH(btn.SrcInactiveHot, srcX + step, srcY, w, h);
        BoxSetXYWH(btn.SrcActive, srcX + 2 * step, srcY, w, h);
        BoxSetXYWH(btn.SrcActiveHot, srcX + 3 * step, srcY, w, h);
        BoxSetXYWH(btn.SrcPressed, srcX + 4 * step, srcY, w, h);
    } else {
        BoxSetXYWH(btn.SrcInactive, srcX, srcY, w, h);
        btn.SrcActive = btn.SrcInactive;
        BoxSetXYWH(btn.SrcInactiveHot, srcX + step, srcY, w, h);
        btn.SrcActiveHot = btn.SrcInactiveHot;
        BoxSetXYWH(btn.SrcPressed, srcX + 2 * step, srcY, w, h);
    }
    btn.Visible = 1;
}

void SetOffsets(TWinButton& btn, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    btn.Offsets.Left = left;
    btn.Offsets.Top = top;
    btn.Offsets.Right = right;
    btn.Offsets.Bottom = bottom;
}

// The first and the smallest client size a window keeps.
void SetMinimumSize(TFloatWin& win) {
    win.MinW = win.MinH = win.HasScrollBars ? kMinScrollingClient : kMinPlainClient;
    // A window with a caption stays wide enough for its caption bar: the
    // caption area between the left margin and the close button must keep
    // room for some text, never run backwards.
    if (win.CaptionH > 0) {
        const int32_t outer = CaptionAreaMargins(win) + kMinCaptionAreaW;
        win.MinW = std::max(win.MinW, outer - win.FrameW);
    }
}

// How the scroll offset of one axis follows a changed client or content:
// a bar that came or went starts over at 0, and no offset shows past the
// content's end.
int32_t ClampOffset(int32_t offset, bool changed, int32_t content, int32_t client) {
    if (changed) return 0;
    if (offset > 0 && offset + client > content) offset = content - client;
    return std::max(offset, 0);
}

}  // namespace

void SetCaptionInk(TCaptionInk ink) { gCaptionInk = ink; }

void RefreshCaptionFit(TFloatWin& win) {
    if (win.CaptionBmp.Dib.Width <= 0) return;
    if (std::clamp(win.CaptionArea.Width, 0, win.CaptionBmp.Dib.Width) != win.CaptionFitW) RenderCaption(win);
}

void SetWindowCaption(TFloatWin& win, const std::string& text) {
    win.Caption = text;
    if (win.CaptionBmp.Dib.Width > 0) RenderCaption(win);
}

int32_t CaptionAreaMargins(const TFloatWin& win) {
    return win.BorderW + 8 + win.Buttons[WB_CLOSE].Width + 7;
}

void CreateFloatWin(TFloatWin& win, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind) {
    const uint8_t index = win.Index;
    win = TFloatWin{};
    win.Index = index;
    win.Kind = kind;
    // Pockets and the thumbnail have a caption bar, a frame to resize by
    // and a close button; sides and pockets scroll.
    const bool framed = kind == WK_POCKET || kind == WK_THUMB;
    win.BorderW = framed ? kWinBorderW : 0;
    win.CaptionH = framed ? kWinCaptionH : 0;
    win.Resizable = framed ? 1 : 0;
    win.HasScrollBars = kind == WK_SIDE || kind == WK_POCKET ? 1 : 0;
    win.DragAnywhere = win.KeepAspect = kind == WK_THUMB ? 1 : 0;
    if (kind == WK_GLASS) {
        win.GlassQuad = 93;
        win.GlassMargin = 38;
        BoxSetXYWH(win.GlassSrc[0], 0, 0, 93, 93);
        BoxSetXYWH(win.GlassSrc[1], 96, 0, 93, 93);
        BoxSetXYWH(win.GlassSrc[2], 0, 96, 93, 93);
        BoxSetXYWH(win.GlassSrc[3], 96, 96, 93, 93);
    }
    win.FrameW = 2 * win.BorderW;
    win.FrameH = 2 * win.BorderW + win.CaptionH;
    BoxSetXYWH(win.Bounds, x, y, w, h);

    for (int i = 0; i < kWinButtonCount; ++i) {
        TWinButton& btn = win.Buttons[static_cast<size_t>(i)];
        btn = TWinButton{};
        btn.Id = i;
        btn.Action = kSlotAction[i];
    }
    const int32_t b = win.BorderW;
    if (kind == WK_POCKET || kind == WK_THUMB) {
        InitWinButton(win.Buttons[WB_CLOSE], 2, 110, kCloseSize, kCloseSize, kFiveLooks);
        SetOffsets(win.Buttons[WB_CLOSE], kBoxUnset, 0, 0, kBoxUnset);
    } else if (kind == WK_GLASS) {
        // Each centred in a 46 x 44 corner box.
        InitWinButton(win.Buttons[WB_CLOSE], 196, 2, kGlassCloseSize, kGlassCloseSize, 0);
        SetOffsets(win.Buttons[WB_CLOSE], kBoxUnset, 15, 16, kBoxUnset);
        InitWinButton(win.Buttons[WB_ZOOM2], 196, 25, kGlassZoomSize, kGlassZoomSize, 0);
        SetOffsets(win.Buttons[WB_ZOOM2], 9, 8, kBoxUnset, kBoxUnset);
        InitWinButton(win.Buttons[WB_ZOOM3], 196, 55, kGlassZoomSize, kGlassZoomSize, 0);
        SetOffsets(win.Buttons[WB_ZOOM3], 9, 8, kBoxUnset, kBoxUnset);
    }
    if (win.HasScrollBars) {
        const int32_t s = kScrollBarSize;
        InitWinButton(win.Buttons[WB_LEFT], 211, 1, s, s, 0);
        SetOffsets(win.Buttons[WB_LEFT], b, kBoxUnset, kBoxUnset, b);
        InitWinButton(win.Buttons[WB_RIGHT], 211, 21, s, s, 0);
        SetOffsets(win.Buttons[WB_RIGHT], kBoxUnset, kBoxUnset, b + s, b);
        InitWinButton(win.Buttons[WB_HTHUMB], 211, 41, s, s, kSplitH);
        InitWinButton(win.Buttons[WB_UP], 211, 61, s, s, 0);
        SetOffsets(win.Buttons[WB_UP], kBoxUnset, b + win.CaptionH, b, kBoxUnset);
        InitWinButton(win.Buttons[WB_DOWN], 211, 81, s, s, 0);
        SetOffsets(win.Buttons[WB_DOWN], kBoxUnset, kBoxUnset, b, b + s);
        InitWinButton(win.Buttons[WB_VTHUMB], 211, 101, s, s, kSplitV);
    }
    SetMinimumSize(win);
    UpdateWindowSizeLimits(win);
    SetWindowClientSize(win, false, 0, 0);
    if (win.CaptionH > 0) {
        DibCreate32(win.CaptionBmp.Dib, kCaptionBmpW, win.CaptionArea.Height);
        BoxClear(win.TextBox);
    }
}

void FreeFloatWin(TFloatWin& win) {
    DibFree(win.CaptionBmp.Dib);
    BoxClear(win.TextBox);
}

void UpdateWindowSizeLimits(TFloatWin& win) {
    win.OuterMinW = win.MinW + win.FrameW;
    win.OuterMinH = win.MinH + win.FrameH;
    // No maximum stays no maximum: adding the frame to 0 would make it one.
    win.OuterMaxW = win.MaxW > 0 ? win.MaxW + win.FrameW : 0;
    win.OuterMaxH = win.MaxH > 0 ? win.MaxH + win.FrameH : 0;
}

namespace {

int32_t ClampToLimits(int32_t v, int32_t lo, int32_t hi) {
    if (hi > 0 && v > hi) v = hi;
    return std::max(v, lo);
}

int32_t AspectOther(int32_t lead, int32_t leadMax, int32_t otherMax) {
    return static_cast<int32_t>(int64_t{lead} * otherMax / leadMax);
}

// Decides the bars for a client of w x h, sets Bounds and the offsets, lays
// out. A bar takes 17 pixels from the other axis, so the decision is made
// again until it holds: a content that just fits across must still get its
// horizontal bar once the vertical one narrows the client.
void ApplyScrollBars(TFloatWin& win, int32_t w, int32_t h) {
    const uint8_t oldH = win.HScroll, oldV = win.VScroll;
    if (win.HasScrollBars && win.ContentW != 0) {
        bool hs = w < win.ContentW;
        bool vs = h < win.ContentH;
        for (int pass = 0; pass < 2; ++pass) {
            if (vs && !hs) hs = w - kScrollBarSize < win.ContentW;
            if (hs && !vs) vs = h - kScrollBarSize < win.ContentH;
        }
        win.HScroll = hs ? 1 : 0;
        win.VScroll = vs ? 1 : 0;
    } else {
        win.HScroll = win.VScroll = 0;
        win.ScrollX = win.ScrollY = 0;
    }
    BoxSetXYWH(win.Bounds, win.Bounds.Left, win.Bounds.Top, w + win.FrameW, h + win.FrameH);
    if (win.HasScrollBars && win.ContentW != 0) {
        const int32_t cw = w - (win.VScroll ? kScrollBarSize : 0);
        const int32_t ch = h - (win.HScroll ? kScrollBarSize : 0);
        win.ScrollX = ClampOffset(win.ScrollX, win.HScroll != oldH, win.ContentW, cw);
        win.ScrollY = ClampOffset(win.ScrollY, win.VScroll != oldV, win.ContentH, ch);
    }
    SyncScrollButtons(win);
    LayoutWindow(win);
}

}  // namespace

void SetWindowClientSize(TFloatWin& win, bool useGiven, int32_t w, int32_t h) {
    if (!useGiven) {
        w = win.Bounds.Width - win.FrameW;
        h = win.Bounds.Height - win.FrameH;
    }
    if (win.KeepAspect && win.MaxW > 0) h = AspectOther(w, win.MaxW, win.MaxH);
    // The minimum wins over the aspect: a thumbnail never gets smaller than
    // its limits, even when its picture is very wide or very tall.
    w = ClampToLimits(w, win.MinW, win.MaxW);
    h = ClampToLimits(h, win.MinH, win.MaxH);
    ApplyScrollBars(win, w, h);
}

void UpdateWindowScrollBars(TFloatWin& win) {
    ApplyScrollBars(win, win.Bounds.Width - win.FrameW, win.Bounds.Height - win.FrameH);
}

void ApplyWindowSizeLimits(const TFloatWin& win, int32_t& w, int32_t& h, bool givenIsClient, bool widthLeads) {
    int32_t cw = givenIsClient ? w : w - win.FrameW;
    int32_t chh = givenIsClient ? h : h - win.FrameH;
    cw = ClampToLimits(cw, win.MinW, win.MaxW);
    chh = ClampToLimits(chh, win.MinH, win.MaxH);
    if (win.KeepAspect && win.MaxW > 0 && win.MaxH > 0) {
        if (widthLeads)
            chh = AspectOther(cw, win.MaxW, win.MaxH);
        else
            cw = AspectOther(chh, win.MaxH, win.MaxW);
        // The derived side obeys the limits too; the minimum wins.
        cw = ClampToLimits(cw, win.MinW, win.MaxW);
        chh = ClampToLimits(chh, win.MinH, win.MaxH);
    }
    w = givenIsClient ? cw : cw + win.FrameW;
    h = givenIsClient ? chh : chh + win.FrameH;
}

void SyncScrollButtons(TFloatWin& win) {
    for (int s : {WB_LEFT, WB_RIGHT, WB_HTHUMB}) win.Buttons[static_cast<size_t>(s)].Visible = win.HScroll;
    for (int s : {WB_UP, WB_DOWN, WB_VTHUMB}) win.Buttons[static_cast<size_t>(s)].Visible = win.VScroll;
}

void ClearWindowHover(TFloatWin& win) {
    win.HotButton = -1;
    for (TWinButton& b : win.Buttons) b.Hover = b.Pressed = 0;
}

void SetButtonsActive(TFloatWin& win, bool value) {
    for (TWinButton& b : win.Buttons) b.WinActive = value ? 1 : 0;
}

void CopyWindowGeometry(TFloatWin& dst, const TFloatWin& src) {
    dst.Bounds = src.Bounds;
    dst.Client = src.Client;
    dst.MinW = src.MinW;
    dst.MinH = src.MinH;
    dst.MaxW = src.MaxW;
    dst.MaxH = src.MaxH;
    dst.OuterMinW = src.OuterMinW;
    dst.OuterMinH = src.OuterMinH;
    dst.OuterMaxW = src.OuterMaxW;
    dst.OuterMaxH = src.OuterMaxH;
    dst.FrameW = src.FrameW;
    dst.FrameH = src.FrameH;
    dst.ScrollX = src.ScrollX;
    dst.ScrollY = src.ScrollY;
    dst.ContentW = src.ContentW;
    dst.ContentH = src.ContentH;
    dst.HTrack = src.HTrack;
    dst.VTrack = src.VTrack;
    dst.ScrollCorner = src.ScrollCorner;
    dst.Grip = src.Grip;
    for (int s = WB_LEFT; s < kWinButtonCount; ++s) dst.Buttons[static_cast<size_t>(s)] = src.Buttons[static_cast<size_t>(s)];
    dst.HScroll = src.HScroll;
    dst.VScroll = src.VScroll;
}

void SetWindowName(TFloatWin& win, const std::string& text) { win.Name = text; }

void SetupFieldWindows(TFieldWindows& field, const TFieldWindowTexts& texts) {
    for (int i = 0; i < kFloatWinCount; ++i) {
        TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        w.Index = static_cast<uint8_t>(i);
        if (i < MW_POCKET) {
            CreateFloatWin(w, 0, 0, 100, 100, WK_SIDE);
            w.Visible = 1;
            w.ToolbarSlot = 5 + i;
            w.MenuItem = i == MW_SIDE0 ? "MI_GameWin1" : "MI_GameWin2";
            SetWindowName(w, i == MW_SIDE0 ? texts.FirstSide : texts.SecondSide);
        } else if (i < MW_THUMB) {
            const int32_t k = i - MW_POCKET;
            CreateFloatWin(w, 50 * k, 50 * k, 100, 100, WK_POCKET);
            w.ToolbarSlot = 9 + k;
            w.MenuItem = "MI_PocketsPocket" + std::to_string(k + 1);
        } else {
            CreateFloatWin(w, 0, 0, 100, 100, WK_THUMB);
            w.ToolbarSlot = 7;
            w.MenuItem = "MI_GameThumb";
            SetWindowCaption(w, texts.Thumbnail);
        }
        w.HasBkg = i < MW_THUMB ? 1 : 0;
        w.Bkg = 0x989898;
    }
    TFloatWin& g = field.GlassWin;
    g.Index = MW_GLASS;
    CreateFloatWin(g, 0, 0, kGlassSize, kGlassSize, WK_GLASS);
    g.Caption = texts.Glass;
    g.MinW = g.MinH = kGlassSize;
    g.MaxW = g.MaxH = kGlassMaxSize;
    UpdateWindowSizeLimits(g);
    SetWindowClientSize(g, false, 0, 0);
    field.GlassZoom = 2;
    field.GlassRX = g.Client.Width / 2.0;
    field.GlassRY = g.Client.Height / 2.0;
    g.Buttons[WB_ZOOM2].Visible = 1;
    g.Buttons[WB_ZOOM3].Visible = 0;
    DibCreate24(field.GlassBmp.Dib, kGlassWorkSize, kGlassWorkSize);
    DibCreate24(field.GlassMaskBmp.Dib, kGlassWorkSize, kGlassWorkSize);
    InitWindowOrder(field);
    field.CurWin = -1;
}

}  // namespace px
