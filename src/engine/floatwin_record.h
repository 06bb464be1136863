#pragma once
// The floating windows of the play field: the two sides, four pockets, the
// thumbnail and the magnifier. None is a toolkit window: the game draws them
// into the field bitmap itself. These records are plain data so the engine
// can read them (content area, scroll offsets, current window) without any
// UI; the operations that create, lay out, paint and hit-test them live in
// game/floatwin.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

// Window numbers: the two sides, the four pockets, the thumbnail. The
// magnifier is held apart from the seven and has a number of its own, so
// nothing that looks a window up by number can mistake it for a side.
enum : uint8_t {
    MW_SIDE0 = 0,
    MW_SIDE1 = 1,
    MW_POCKET = 2,  // first of four
    MW_THUMB = 6,
    MW_GLASS = 7,
};
constexpr int kFloatWinCount = 7;
constexpr int kPocketCount = 4;

// TFloatWin::Kind.
enum : uint8_t { WK_SIDE = 0, WK_POCKET = 1, WK_THUMB = 2, WK_GLASS = 3 };

// Part codes: what a point on a window's chrome means to the mouse.
enum : uint8_t {
    WP_NONE = 0,
    WP_MOVE = 1,  // given by the mouse code, never by the hit test
    WP_EDGE_LEFT = 10,
    WP_EDGE_TOP = 11,
    WP_EDGE_RIGHT = 12,
    WP_EDGE_BOTTOM = 13,
    WP_CORNER_TOPLEFT = 14,
    WP_CORNER_BOTTOMLEFT = 16,
    WP_CORNER_BOTTOMRIGHT = 17,  // also the grip
    WP_HTHUMB = 20,
    WP_SCROLL_LEFT = 21,
    WP_SCROLL_RIGHT = 22,
    WP_VTHUMB = 23,
    WP_SCROLL_UP = 24,
    WP_SCROLL_DOWN = 25,
    WP_CLOSE = 26,
    WP_ZOOM2 = 27,
    WP_ZOOM3 = 28,
    WP_PAN = 29,  // dragging the content itself
};

// Chrome slots of TFloatWin::Buttons.
enum : uint8_t {
    WB_CLOSE = 0,
    WB_ZOOM2 = 1,
    WB_ZOOM3 = 2,
    WB_LEFT = 3,
    WB_RIGHT = 4,
    WB_HTHUMB = 5,
    WB_UP = 6,
    WB_DOWN = 7,
    WB_VTHUMB = 8,
};
constexpr int kWinButtonCount = 9;

// A bitmap a window owns. Copying a window copies the pixels, so two records
// never free one bitmap.
struct TOwnedDib {
    TDib Dib;

    TOwnedDib() = default;
    TOwnedDib(const TOwnedDib& o) { CopyFrom(o); }
    TOwnedDib(TOwnedDib&& o) noexcept : Dib(o.Dib) { DibInit(o.Dib); }
    TOwnedDib& operator=(const TOwnedDib& o) {
        if (this != &o) {
            DibFree(Dib);
            CopyFrom(o);
        }
        return *this;
    }
    TOwnedDib& operator=(TOwnedDib&& o) noexcept {
        if (this != &o) {
            DibFree(Dib);
            Dib = o.Dib;
            DibInit(o.Dib);
        }
        return *this;
    }
    ~TOwnedDib() { DibFree(Dib); }

private:
    void CopyFrom(const TOwnedDib& o) {
        DibInit(Dib);
        if (o.Dib.Width <= 0 || !o.Dib.Bitmap) return;
        const bool made = o.Dib.BytesPerPixel == 4 ? DibCreate32(Dib, o.Dib.Width, o.Dib.Height)
                                                   : DibCreate24(Dib, o.Dib.Width, o.Dib.Height);
        if ((made || Dib.Width > 0) && Dib.ImageSize == o.Dib.ImageSize)
            std::memcpy(Dib.Bits, o.Dib.Bits, static_cast<size_t>(Dib.ImageSize));
    }
};

// One chrome part of a window: a button, a scroll arrow or a scroll thumb.
struct TWinButton {
    int32_t Id = 0;  // slot in the window
    int32_t Width = 0;
    int32_t Height = 0;
    TBox Bounds;  // on the field
    // Where the five looks lie in the skin sheet.
    TBox SrcInactive, SrcInactiveHot, SrcActive, SrcActiveHot, SrcPressed;
    // Distance from the window's left, top, right and bottom edge;
    // kBoxUnset where the part is not anchored to that edge.
    TBox Offsets;
    uint8_t Visible = 0;
    uint8_t WinActive = 0;  // copy of the owning window's Active
    uint8_t Hover = 0;
    uint8_t Pressed = 0;
    uint8_t SplitH = 0;  // drawn as two ends and a stretched middle across
    uint8_t SplitV = 0;  // the same down
    uint8_t FiveLooks = 0;
    uint8_t Action = 0;  // the part code the hit test gives
};

struct TFloatWin {
    uint8_t Index = 0;  // window number; pieces name their window by it
    uint8_t Kind = WK_SIDE;
    TBox Bounds;        // outer rectangle on the field (inclusive edges)
    TBox Client;        // content area on the field
    int32_t CaptionH = 0;
    int32_t BorderW = 0;
    // Client size limits; 0 in a maximum means none. The outer limits are
    // the same plus the frame.
    int32_t MinW = 0, MinH = 0, MaxW = 0, MaxH = 0;
    int32_t OuterMinW = 0, OuterMinH = 0, OuterMaxW = 0, OuterMaxH = 0;
    int32_t FrameW = 0;  // 2 x BorderW
    int32_t FrameH = 0;  // 2 x BorderW + CaptionH
    uint8_t HasScrollBars = 0;
    int32_t ScrollX = 0;  // content scroll offset
    int32_t ScrollY = 0;
    int32_t ContentW = 0;  // content extent; 0 means the window does not scroll
    int32_t ContentH = 0;
    TBox HTrack, VTrack;  // scroll-bar tracks between the arrows
    TBox ScrollCorner;    // where the two bars meet
    TBox Grip;            // resize grip at the bottom right
    TBox EdgeLeft, EdgeTop, EdgeRight, EdgeBottom;
    TBox CornerTopLeft, CornerBottomLeft, CornerBottomRight;
    uint8_t HScroll = 0;  // bars shown
    uint8_t VScroll = 0;
    TBox CaptionArea;  // where the caption text may stand
    // The magnifier: quadrant size, how far it stays inside the field, and
    // its four corner pieces in the glass sheet and on the window.
    int32_t GlassQuad = 0;
    int32_t GlassMargin = 0;
    std::array<TBox, 4> GlassSrc{};
    std::array<TBox, 4> GlassDst{};
    std::array<TWinButton, kWinButtonCount> Buttons{};
    int32_t HotButton = -1;  // slot of the part last hit, -1 none
    uint8_t Visible = 0;
    uint8_t Active = 0;  // this is the current window
    uint8_t DragAnywhere = 0;  // a press inside the client also moves it (thumbnail)
    uint8_t Resizable = 0;     // the frame has resize areas and a grip
    std::string Caption;  // UTF-8
    std::string Name;     // the sides' names
    // The rendered caption (32-bit, ink in the alpha) and its ink box.
    TOwnedDib CaptionBmp;
    TBox TextBox;
    int32_t CaptionFitW = 0;  // the width the caption was elided to
    uint8_t HasBkg = 0;  // the client is filled with the background
    int32_t Bkg = 0x989898;  // a colour, or a texture code 10..17
    int32_t ZIndex = 0;      // slot in WinOrder
    std::string MenuItem;    // object name of the menu item that shows it
    int32_t ToolbarSlot = -1;
    int32_t PieceCount = 0;   // groups held (pockets)
    uint8_t KeepAspect = 0;   // the client keeps the aspect MaxW : MaxH (thumbnail)
};

// The seven windows of the field, window i at index i, their z-order, the
// current window and the magnifier.
struct TFieldWindows {
    std::array<TFloatWin, kFloatWinCount> Wins{};
    // Window numbers bottom to top; slots 0 and 1 always hold the sides.
    std::array<uint8_t, kFloatWinCount> WinOrder{};
    // The current window: 0..6, MW_GLASS for the magnifier, -1 none. Piece
    // operations act only on 0..6 (HasCurrent).
    int32_t CurWin = -1;
    TFloatWin GlassWin;
    int32_t GlassZoom = 2;  // 2 or 3
    double GlassRX = 0;     // lens radii: half the client size
    double GlassRY = 0;
    // Work bitmaps of the magnifier, 24-bit 490 x 490, used by the field
    // drawing.
    TOwnedDib GlassBmp;
    TOwnedDib GlassMaskBmp;

    TFieldWindows() {
        for (int i = 0; i < kFloatWinCount; ++i) {
            TFloatWin& w = Wins[static_cast<size_t>(i)];
            w.Index = static_cast<uint8_t>(i);
            w.Kind = i < MW_POCKET ? WK_SIDE : i < MW_THUMB ? WK_POCKET : WK_THUMB;
            w.ZIndex = i;
            WinOrder[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
        GlassWin.Index = MW_GLASS;
        GlassWin.Kind = WK_GLASS;
    }
    // A piece window (a side, pocket or the thumbnail) is current.
    bool HasCurrent() const { return CurWin >= 0 && CurWin < kFloatWinCount; }
    TFloatWin& Current() { return Wins[static_cast<size_t>(CurWin)]; }
    const TFloatWin& Current() const { return Wins[static_cast<size_t>(CurWin)]; }
    // Any window by number, the magnifier included; nullptr for none.
    TFloatWin* Window(int32_t index) {
        if (index >= 0 && index < kFloatWinCount) return &Wins[static_cast<size_t>(index)];
        return index == MW_GLASS ? &GlassWin : nullptr;
    }
    const TFloatWin* Window(int32_t index) const {
        return const_cast<TFieldWindows*>(this)->Window(index);
    }
};

}  // namespace px
