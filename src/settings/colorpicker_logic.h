#pragma once
// The colour picker's content, with no window: the 48-colour palette, the
// computed colour area in its round and square forms, the swatch images
// with their selection frames, and the targets a pick is shown on while the
// picker is open (the play windows' backgrounds, or any other colour the
// caller wants tinted live) with their exact restoration on Cancel.
#include <array>
#include <cstdint>

#include "engine/floatwin_record.h"
#include "engine/savegame.h"
#include "imaging/box.h"
#include "imaging/dib.h"
#include "field/textures.h"

namespace px {

// ---- Palette and colour area ---------------------------------------------------

inline constexpr int32_t kPaletteColumns = 8;
inline constexpr int32_t kPaletteRows = 6;
inline constexpr int32_t kPaletteCount = kPaletteColumns * kPaletteRows;

// Index = row * 8 + column; 0x00BBGGRR.
inline constexpr std::array<int32_t, kPaletteCount> PaletteColors = {
    0x800080, 0xA000A0, 0xC000C0, 0xE000E0, 0x508000, 0x60A000, 0x80C000, 0x8FE000,  //
    0x800050, 0xA00060, 0xC00080, 0xE00090, 0x008000, 0x00A000, 0x00C000, 0x00E000,  //
    0x800000, 0xA00000, 0xC00000, 0xE00000, 0x008080, 0x00A0A0, 0x00C0C0, 0x00E0E0,  //
    0x805000, 0xA06000, 0xC08000, 0xE09000, 0x005080, 0x0060A0, 0x0080C0, 0x008FE0,  //
    0x808000, 0xA0A000, 0xC0C000, 0xE0E000, 0x000080, 0x0000A0, 0x0000C0, 0x0000E0,  //
    0x000000, 0x404040, 0x606060, 0x808080, 0x989898, 0xACACAC, 0xC0C0C0, 0xFFFFFF};

// One sixth of the hue circle: start red, green, blue and the step of each.
struct THueSegment {
    int32_t StartR, StartG, StartB;
    int32_t StepR, StepG, StepB;
};
inline constexpr std::array<THueSegment, 6> HueSegments = {{
    {255, 0, 0, 0, 0, +1},      // red .. magenta
    {255, 0, 255, -1, 0, 0},    // magenta .. blue
    {0, 0, 255, 0, +1, 0},      // blue .. cyan
    {0, 255, 255, 0, 0, -1},    // cyan .. green
    {0, 255, 0, +1, 0, 0},      // green .. yellow
    {255, 255, 0, 0, -1, 0},    // yellow .. red
}};

inline constexpr int32_t kGammaSize = 300;
inline constexpr int32_t kGammaHalf = 150;

enum TGammaMode : int32_t { GM_Circle = 0, GM_Square = 1 };

// The square area: hue left to right, white at the top, the pure hue in the
// middle row, black at the bottom. Every point has a colour.
int32_t SquareColorAt(int32_t x, int32_t y);
// The round area: hue clockwise from red at the top, white in the centre,
// black at the rim. False outside the circle.
bool CircleColorAt(int32_t x, int32_t y, int32_t& color);
bool GammaColorAt(int32_t mode, int32_t x, int32_t y, int32_t& color);

// Fills the 300 x 300 image with the area of `mode`, faceColor where there
// is none.
void DrawGamma(const TDib& gamma, int32_t mode, int32_t faceColor);
// Where the area holds `color` (each channel within 5; the smallest sum of
// differences, the first such pixel from the top left). A texture code is a
// background, not a near-black colour: it is never found.
bool FindInGamma(const TDib& stored, int32_t mode, int32_t color, int32_t& x, int32_t& y);
// gamma := stored, with an inverted 5 x 5 outline where `color` is found.
void DrawGammaMarker(const TDib& gamma, const TDib& stored, int32_t mode, int32_t color);

// ---- Swatch images ---------------------------------------------------------------

inline constexpr int32_t kPaletteImageW = 232;
inline constexpr int32_t kPaletteImageH = 176;
inline constexpr int32_t kTextureImageW = 544;
inline constexpr int32_t kTextureImageH = 62;
inline constexpr int32_t kDefColorsMax = 8;
inline constexpr int32_t kDefColorImageH = 36;

// The cells in their images: palette 0..47, textures 0..7, default colours 0..7.
TBox PaletteCell(int32_t index);
TBox TextureCell(int32_t index);
TBox DefColorCell(int32_t index);

// The leading entries of defColors that are not -1.
int32_t CountDefColors(const std::array<int32_t, kDefColorsMax>& defColors);
inline int32_t DefColorImageW(int32_t count) { return count * 28 + 8; }

// The first cell under (x, y) whose value differs from `current`, -1 none.
int32_t PaletteHit(int32_t x, int32_t y, int32_t current);
int32_t DefColorHit(const std::array<int32_t, kDefColorsMax>& defColors, int32_t count, int32_t x, int32_t y,
                    int32_t current);
int32_t TextureHit(int32_t x, int32_t y, int32_t current);

// Draws the palette (and the default colours and textures when their images
// are given) with `current` framed: black, yellow for the four darkest
// greys. Gives the selected cell of each, -1 none. A texture code selects
// only its texture cell, never a colour.
struct TSwatchSelection {
    int32_t Pal = -1;
    int32_t Tex = -1;
    int32_t Def = -1;
};
TSwatchSelection DrawSwatches(int32_t current, int32_t faceColor, const TDib& palette, const TDib* defImage,
                              const std::array<int32_t, kDefColorsMax>& defColors, int32_t defCount,
                              const TDib* texImage, const TTextureButtons* buttons);

// ---- Live targets --------------------------------------------------------------

// What the picker tints while it is open. The picker calls ApplyPick for
// every change and RestorePick once when it is cancelled.
class TPickerTarget {
public:
    virtual ~TPickerTarget() = default;
    // Shows `value` (a colour or texture code); returns the value in force
    // afterwards, kPlainBkgColor for a texture that cannot be shown.
    virtual int32_t ApplyPick(int32_t value) = 0;
    // Puts back exactly what was there before the first ApplyPick.
    virtual void RestorePick() = 0;
};

// What the play-window target needs from the main window.
class TBkgHost {
public:
    virtual ~TBkgHost() = default;
    // Makes the background picture hold texture `code` at field size; false
    // when its file is missing or broken (reported to no one).
    virtual bool LoadBkgTexture(int32_t code) = 0;
    virtual void RedrawField() = 0;
};

inline constexpr int32_t kBkgWindowCount = 6;
inline constexpr int32_t kTargetWoodColor = -2;
inline constexpr int32_t kTargetAllWindows = -1;

// The backgrounds of the six play windows: target -1 all of them (and the
// field behind them), 0..5 one window. Every value lands in both the
// background block and the window's own record. The state at construction
// is what RestorePick puts back, however many picks came between.
class TBkgPickTarget : public TPickerTarget {
public:
    TBkgPickTarget(TBkgBlock& bkg, TFieldWindows& windows, int32_t target, TBkgHost& host);
    int32_t ApplyPick(int32_t value) override;
    void RestorePick() override;

private:
    void SetWindowBkg(int32_t index, int32_t value);

    TBkgBlock& Bkg;
    TFieldWindows& Windows;
    const int32_t Target;
    TBkgHost& Host;
    TBkgBlock SavedBkg;
    std::array<int32_t, kBkgWindowCount> SavedWinBkg{};
};

}  // namespace px
