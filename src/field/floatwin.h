#pragma once
// Floating windows: the skinned windows the game draws into the field
// bitmap itself (the two sides, four pockets, the thumbnail) and the round
// magnifier. The records are in engine/floatwin_record.h; this is what the
// game does with them.
//
// Coordinates are field-bitmap pixels; every TBox has inclusive Right and
// Bottom edges. Apart from the caption text (drawn with the toolkit's fonts)
// nothing here needs a display.
//
// What the field drawing builds on:
//   - CreateFloatWin / SetupFieldWindows make the windows; SetWindowClientSize
//     sizes one and lays it out; LayoutWindow recomputes every box from
//     Bounds alone (call it after moving Bounds).
//   - Win.Client is the content area: pieces of window i are drawn at
//     Client.Left - ScrollX + piece X (likewise Y), clipped to Client.
//   - PaintWindow draws a window's chrome and background into a TDib; draw
//     the content into Client afterwards. The magnifier's lens is not drawn
//     here: PaintWindow gives its corner pieces and buttons only.
//   - HitTestWindow / IsOnWindowChrome / IsOnScrollBar tell the mouse code
//     what a point means; CursorForPart gives the resize cursor for a code.
//   - WinOrder lists the seven window numbers bottom (slot 0) to top; the
//     magnifier is held apart (TFieldWindows::GlassWin, number MW_GLASS).
//   - The magnifier's lens is an ellipse centred in its client with radii
//     GlassRX / GlassRY (IsInGlassLens); GlassBmp and GlassMaskBmp are its
//     490 x 490 work bitmaps.
#include <cstdint>
#include <string>

#include "engine/floatwin_record.h"
#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

// Chrome sizes.
constexpr int32_t kScrollBarSize = 17;  // bar thickness, arrows and the corner square
constexpr int32_t kMinThumb = 12;       // shortest scroll thumb
constexpr int32_t kWinCaptionH = 18;    // pockets and thumbnail
constexpr int32_t kWinBorderW = 4;
constexpr int32_t kCaptionBmpW = 300;  // widest caption text
// The shortest caption area a window with a caption keeps: room for a
// letter or two and the ellipsis.
constexpr int32_t kMinCaptionAreaW = 16;
constexpr int32_t kGlassSize = 240;  // the magnifier's smallest and default size
constexpr int32_t kGlassMaxSize = 480;
constexpr int32_t kGlassWorkSize = 490;

// The two skin sheets a window is painted from (see tools/makeskins.cpp for
// their layout): WindowSkin 390 x 170 and GlassSkin 290 x 189, both 32-bit
// with alpha.
struct TWinSkins {
    TOwnedDib Window;
    TOwnedDib Glass;
};

// ---- Creation and size -----------------------------------------------------

// Sets up window `win` of `kind` at (x, y), w x h outside: its chrome, limits
// and layout. The record is cleared first (its Index kept); a window with a
// caption gets its caption bitmap.
void CreateFloatWin(TFloatWin& win, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind);
// Frees the caption bitmap.
void FreeFloatWin(TFloatWin& win);
// Creates the seven windows and the magnifier as a new field has them (the
// sides visible, the rest hidden; names and captions from the texts given)
// and puts them in their first order. The field layout sizes them later.
struct TFieldWindowTexts {
    std::string FirstSide = "First Side";
    std::string SecondSide = "Second Side";
    std::string Thumbnail = "Thumbnail";
    std::string Glass = "Glass";
};
void SetupFieldWindows(TFieldWindows& field, const TFieldWindowTexts& texts);

// Outer limits from the client limits (a maximum of 0 stays "none").
void UpdateWindowSizeLimits(TFloatWin& win);
// Clamps the client size (the present one, or w x h when useGiven), decides
// the scroll bars, sets Bounds (keeping its top-left) and lays out. Bars take
// their room from the client: the outer size does not change for them.
void SetWindowClientSize(TFloatWin& win, bool useGiven, int32_t w, int32_t h);
// Decides the bars again on the present Bounds, without the limits (used
// while the frame is dragged).
void UpdateWindowScrollBars(TFloatWin& win);
// Clamps a size a resize drag proposes. The size is a client size when
// givenIsClient, else an outer size, and is given back in the same terms.
// For a window keeping its aspect, the leading side decides the other; the
// minimum size wins over the aspect.
void ApplyWindowSizeLimits(const TFloatWin& win, int32_t& w, int32_t& h, bool givenIsClient, bool widthLeads);

// ---- Layout and paint --------------------------------------------------------

// Recomputes Client, CaptionArea, the tracks, grip, resize areas and every
// part's place from Bounds, the bars and the scroll offsets.
void LayoutWindow(TFloatWin& win);
// Places a part by its Offsets inside the window's Bounds.
void PlaceWinButton(const TFloatWin& win, TWinButton& btn);
// Draws the window's chrome and background into dst, nothing outside clip.
// The background is the window's Bkg colour; when Bkg is a texture code and
// `texture` is non-null, the texture's area at the scroll offset (it has the
// field's size, so it scrolls with the content).
void PaintWindow(const TDib& dst, const TBox& clip, const TFloatWin& win, const TWinSkins& skins,
                 const TDib* texture = nullptr);
// Draws one part in the look of its state.
void DrawWinButton(const TDib& dst, const TDib& sheet, const TBox& clip, const TWinButton& btn);

// ---- Mouse -----------------------------------------------------------------

// The part code at (x, y), 0 for none (the content, or outside). Clears the
// hover of all parts first, then marks the button hit (and pressed when
// `press`) and remembers it in HotButton.
uint8_t HitTestWindow(TFloatWin& win, int32_t x, int32_t y, bool press);
// The cursor a resize code shows.
enum class TWinCursor { Arrow, SizeWE, SizeNS, SizeNWSE, SizeNESW };
TWinCursor CursorForPart(uint8_t code);
// The point lies on the frame or caption (not the glass: anywhere in Bounds
// outside Client; the glass: on an opaque pixel of a corner piece, outside
// the lens).
bool IsOnWindowChrome(const TFloatWin& win, const TWinSkins& skins, int32_t x, int32_t y);
// The lens ellipse of the magnifier: centred in its client, radii rx, ry.
bool IsInGlassLens(const TFloatWin& glass, double rx, double ry, int32_t x, int32_t y);
// The point lies on a shown bar, its arrows or the corner between the bars.
bool IsOnScrollBar(const TFloatWin& win, int32_t x, int32_t y);
// Performs the scroll of a drag with part code `action` (thumb codes: x or y
// is the thumb's new left or top; arrow codes step a tenth of the content;
// WP_PAN moves both thumbs). Other codes do nothing.
void ScrollWindowContent(TFloatWin& win, uint8_t action, int32_t x, int32_t y);
// The same for window `index`; when it is a side, the other side gets the
// same geometry, so both sides always show the same part of the content.
void ScrollSideWindow(TFieldWindows& field, int32_t index, uint8_t action, int32_t x, int32_t y);
// Copies place, size, limits, scroll state and scroll parts.
void CopyWindowGeometry(TFloatWin& dst, const TFloatWin& src);
// Visible of the scroll parts from HScroll / VScroll.
void SyncScrollButtons(TFloatWin& win);
void ClearWindowHover(TFloatWin& win);
void SetButtonsActive(TFloatWin& win, bool value);

// ---- Captions ----------------------------------------------------------------

// Stores the caption and renders it, elided to the caption area, with the
// caption ink; the ink's box goes to TextBox.
void SetWindowCaption(TFloatWin& win, const std::string& text);

// Draws a caption's text into bmp as white ink (coverage in alpha), at most
// maxWidth wide and elided with an ellipsis; returns the inked box. Fonts
// belong to the toolkit, so the shell hands its text engine in at start-up;
// until then captions are stored but hold no ink.
using TCaptionInk = TBox (*)(const TDib& bmp, const std::string& text, int32_t maxWidth);
void SetCaptionInk(TCaptionInk ink);
void SetWindowName(TFloatWin& win, const std::string& text);

// ---- Order and the current window -------------------------------------------

// Window i in slot i of WinOrder, ZIndex i.
void InitWindowOrder(TFieldWindows& field);
// Puts a pocket or the thumbnail on top and makes it current; the sides keep
// their slots.
void BringWindowToFront(TFieldWindows& field, int32_t index);
// Makes window `index` current (MW_GLASS for the magnifier, -1 for none):
// only it is drawn active. The caller refreshes what names the current
// window (menus).
void SetCurrentWindow(TFieldWindows& field, int32_t index);
// Shows or hides a window; hiding the current one passes "current" on.
void SetWindowVisible(TFieldWindows& field, int32_t index, bool show);
// The window the background and select-all commands act on: the first side
// or pocket that is current, else side 0 when visible, else side 1.
int32_t GetCurrentWindow(const TFieldWindows& field);

}  // namespace px
