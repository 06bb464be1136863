// Toolbar slots and layout.
#include "game/toolbar_layout.h"

namespace px {

// Entry k is slot k, in the order of TBarSlot. The four pocket slots share glyph 9, the
// empty-pocket look; glyphs 10 and 15 are reached only through the state constants in the header.
const std::array<TBarButtonDef, kBarSlots> kBarButtons = {{
    {0, "BI_Open", MI_FileOpen},
    {1, "BI_Save", MI_FileSave},
    {2, "BI_Download", MI_FileDownload},
    {3, "BI_BkgAll", MI_GameBkgAll},
    {4, "BI_BkgCur", MI_GameBkgCur},
    {5, "BI_Win1", MI_GameWin1},
    {6, "BI_Win2", MI_GameWin2},
    {7, "BI_Thumb", MI_GameThumb},
    {8, "BI_Info", MI_GameInfo},
    {9, "BI_Pocket1", MI_PocketsPocket1},
    {9, "BI_Pocket2", MI_PocketsPocket2},
    {9, "BI_Pocket3", MI_PocketsPocket3},
    {9, "BI_Pocket4", MI_PocketsPocket4},
    {11, "BI_SelectAll", MI_GameSelectAll},
    {12, "BI_Arrange", MI_GameArrange},
    {13, "BI_Glass", MI_GameGlass},
    {14, "BI_Weight", MI_GameWeight},
    {16, "BI_Options", MI_Options},
    {17, "BI_Help", MI_HelpCont},
    {18, "BI_App", MI_Menu},
    {19, "BI_Min", MI_Min},
    {21, "BI_FullScreen", MI_FullScreen},
    {20, "BI_Close", MI_Exit},
}};

// Cells are 29 pixels wide with a 1-pixel border between them, so they repeat every 30 pixels. For
// example, glyph 3 starts at x = 91, and 22 glyphs give the strip's width of 661.
int32_t GlyphCellX(int32_t glyph) { return glyph * 30 + 1; }

// The three looks are stacked 30 pixels apart; Normal, and any other value, takes the top row.
int32_t GlyphCellY(TGlyphLook look) {
    switch (look) {
        case TGlyphLook::Hot: return 31;
        case TGlyphLook::Disabled: return 61;
        default: return 1;
    }
}

// Each band includes its upper bound. For example, a width of 800 gives 12/2 (8/2 in full screen),
// while 801 already gives 24/8.
void ToolbarBandGaps(int32_t width, bool fullScreen, int32_t& wide, int32_t& narrow) {
    if (width <= 640) {
        wide = 10, narrow = 1;
    } else if (width <= 800) {
        wide = fullScreen ? 8 : 12, narrow = 2;
    } else if (width <= 1024) {
        wide = fullScreen ? 20 : 24, narrow = 8;
    } else {
        wide = 26, narrow = 10;
    }
}

namespace {

constexpr int32_t kRowLeft = 4;
constexpr int32_t kRightMargin = 4;

// One step of the row: the slot it places, and whether the gap before it is the wide one or the
// narrow one.
struct TRowStep {
    int32_t Slot;
    bool Wide;
};
// The row after the menu button: the file commands, the backgrounds, the
// windows, the pockets, the piece commands, then the program's own.
constexpr TRowStep kRow[] = {{0, true},  {1, false},  {2, true},   {3, true},  {4, false}, {7, true},  {8, true},
                             {5, true},  {6, false},  {9, true},   {10, false}, {11, false}, {12, false}, {13, true},
                             {14, false}, {15, true}, {16, true},  {21, true}, {17, true}, {18, true}};
// The row has 20 steps; the menu, minimise and close slots are placed outside it.
constexpr int32_t kRowSteps = static_cast<int32_t>(std::size(kRow));

// Smaller gap pairs to fall back on, widest first.
constexpr int32_t kFallback[][2] = {{24, 8}, {20, 8}, {12, 2}, {10, 1}, {8, 1}, {6, 1}, {4, 1}, {2, 1}, {1, 0}, {0, 0}};

// Each step is placed after the right edge of the last visible button plus its gap. For example,
// with 26/10 the menu spans 4..32, and slot 0 starts at 33 + 26 = 59. A hidden step still gets a
// Left but does not move the edge on.
TToolbarLayout Place(int32_t width, bool fullScreen, int32_t wide, int32_t narrow, int32_t shown) {
    TToolbarLayout l;
    l.WideGap = wide;
    l.NarrowGap = narrow;
    for (int32_t s = 0; s < kBarSlots; ++s) {
        TBarPlace& p = l.Places[static_cast<size_t>(s)];
        p.Top = kBarButtonTop;
        p.Height = kBarButtonSize;
        p.Width = (s == BS_Min || s == BS_Close) ? kBarNarrowButtonW : kBarButtonSize;
    }
    TBarPlace& app = l.Places[BS_App];
    app.Left = kRowLeft;
    app.Visible = true;
    int32_t right = app.Left + app.Width;  // one past the right edge
    for (int32_t i = 0; i < kRowSteps; ++i) {
        TBarPlace& p = l.Places[static_cast<size_t>(kRow[i].Slot)];
        p.Left = right + (kRow[i].Wide ? wide : narrow);
        p.Visible = i < shown;
        if (p.Visible) right = p.Left + p.Width;
    }
    l.RowRight = right - 1;
    TBarPlace& close = l.Places[BS_Close];
    TBarPlace& min = l.Places[BS_Min];
    // Close is 30 pixels in from the right end, and minimise sits a narrow gap to its left. For
    // example, at width 1280 with narrow 10, close is at 1250 and minimise at 1215.
    close.Left = width - 30;
    min.Left = close.Left - narrow - kBarNarrowButtonW;
    close.Visible = min.Visible = fullScreen;
    return l;
}

// In full screen the row must keep a wide gap clear of minimise; otherwise it must keep a 4-pixel
// margin. For example, RowRight 900, wide 26 and minimise at 1215 fits, since 927 <= 1215.
bool Fits(const TToolbarLayout& l, int32_t width, bool fullScreen) {
    if (fullScreen) return l.RowRight + 1 + l.WideGap <= l.Places[BS_Min].Left;
    return l.RowRight + 1 + kRightMargin <= width;
}

}  // namespace

TToolbarLayout LayoutToolbar(int32_t width, bool fullScreen) {
    int32_t wide = 0, narrow = 0;
    ToolbarBandGaps(width, fullScreen, wide, narrow);
    TToolbarLayout l = Place(width, fullScreen, wide, narrow, kRowSteps);
    for (const auto& pair : kFallback) {
        if (Fits(l, width, fullScreen)) return l;
        // Pairs not narrower than the current wide gap are skipped. For example, band 12/2 skips
        // 24, 20 and 12 and moves on to 10/1.
        if (pair[0] >= wide) continue;
        wide = pair[0];
        // The narrow gap only shrinks: band 10/1 followed by pair 8/1 keeps narrow at 1.
        narrow = pair[1] < narrow ? pair[1] : narrow;
        l = Place(width, fullScreen, wide, narrow, kRowSteps);
    }
    // Too narrow even without gaps: the last buttons of the row give way;
    // their commands stay in the menu under the first button.
    for (int32_t shown = kRowSteps - 1; shown >= 0 && !Fits(l, width, fullScreen); --shown)
        l = Place(width, fullScreen, wide, narrow, shown);
    // If even zero steps do not fit, the layout with only the menu button is returned.
    return l;
}

// Close is tested first and has no right or top limit, so the whole corner counts. The other slots
// are then tried in index order, and the first visible place that contains the point wins.
int32_t ToolbarSlotAt(const TToolbarLayout& layout, int32_t x, int32_t y) {
    const TBarPlace& close = layout.Places[BS_Close];
    if (close.Visible && x >= close.Left && y < close.Top + close.Height) return BS_Close;
    for (int32_t s = 0; s < kBarSlots; ++s)
        if (layout.Places[static_cast<size_t>(s)].Contains(x, y)) return s;
    return -1;
}

}  // namespace px
