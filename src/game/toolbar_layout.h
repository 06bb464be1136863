#pragma once
// The toolbar's buttons and their places: which glyph and command each of
// the 23 slots shows, and where the buttons stand for a given width. No
// toolkit calls: the widget (toolbar.h) paints and clicks from these.
#include <array>
#include <cstdint>

#include "game/commands.h"

namespace px {

constexpr int32_t kBarSlots = 23;
constexpr int32_t kBarGlyphs = 22;
constexpr int32_t kBarButtonSize = 29;      // a cell of the glyph strip
constexpr int32_t kBarNarrowButtonW = 25;   // minimise and close
constexpr int32_t kBarButtonTop = 2;
constexpr int32_t kToolbarHeight = 35;      // the skin's toolbar tile
// The glyph strip: glyph g's cell at x = g * 30 + 1, y = 1 (normal),
// 31 (hover or down), 61 (disabled).
constexpr int32_t kGlyphStripW = 661;
constexpr int32_t kGlyphStripH = 91;

enum class TGlyphLook : uint8_t { Normal, Hot, Disabled };
int32_t GlyphCellX(int32_t glyph);
int32_t GlyphCellY(TGlyphLook look);

// Named slots the window refers to.
enum TBarSlot : int32_t {
    BS_Open = 0, BS_Save = 1, BS_Download = 2, BS_BkgAll = 3, BS_BkgCur = 4, BS_Win1 = 5, BS_Win2 = 6,
    BS_Thumb = 7, BS_Info = 8, BS_Pocket1 = 9, BS_Pocket4 = 12, BS_SelectAll = 13, BS_Arrange = 14,
    BS_Glass = 15, BS_Weight = 16, BS_Options = 17, BS_Help = 18, BS_App = 19, BS_Min = 20,
    BS_FullScreen = 21, BS_Close = 22
};

// Glyphs other states show: a pocket holding pieces, a set weight.
constexpr int32_t kGlyphPocketEmpty = 9;
constexpr int32_t kGlyphPocketFull = 10;
constexpr int32_t kGlyphWeightOff = 14;
constexpr int32_t kGlyphWeightOn = 15;

struct TBarButtonDef {
    int32_t Glyph;     // first glyph shown
    const char* Name;  // objectName
    int32_t Row;       // the command row the button clicks
};
extern const std::array<TBarButtonDef, kBarSlots> kBarButtons;

// A button's place; Right and Bottom inclusive like every box of ours.
struct TBarPlace {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
    int32_t Right() const { return Left + Width - 1; }
    bool Contains(int32_t x, int32_t y) const {
        return Visible && x >= Left && x <= Right() && y >= Top && y < Top + Height;
    }
};

struct TToolbarLayout {
    std::array<TBarPlace, kBarSlots> Places{};
    int32_t WideGap = 0, NarrowGap = 0;
    int32_t RowRight = 0;  // right edge of the last button of the row
};

// The gaps a width asks for (wide a, narrow b): up to 640 10/1; up to 800
// 12/2 (8/2 in full screen); up to 1024 24/8 (20/8); above 26/10.
void ToolbarBandGaps(int32_t width, bool fullScreen, int32_t& wide, int32_t& narrow);

// The buttons for a toolbar `width` wide. The row starts with the menu
// button at 4 and follows the command groups. Where the band's gaps would
// push the row past the width (or, in full screen, into the minimise and
// close buttons at the right end), smaller gaps are taken until it fits.
TToolbarLayout LayoutToolbar(int32_t width, bool fullScreen);

// The slot a click at (x, y) on the toolbar belongs to, -1 for none. In full
// screen the whole top-right corner above the close button's bottom edge
// is the close button.
int32_t ToolbarSlotAt(const TToolbarLayout& layout, int32_t x, int32_t y);

}  // namespace px
