// The colour picker's palette, colour area, swatches and live targets.
#include "settings/colorpicker_logic.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "imaging/draw.h"

namespace px {

namespace {

// Colours are packed with red in the lowest byte, green next, blue above.
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kYellow = 0x00FFFF;

// Start plus amount times step on each channel of the given segment; callers pass segments 0 to 5.
int32_t HueColor(int32_t segment, int32_t amount) {
    const THueSegment& s = HueSegments[static_cast<size_t>(segment)];
    return MakeColor(s.StartR + amount * s.StepR, s.StartG + amount * s.StepG, s.StartB + amount * s.StepB);
}

// Each channel moved towards black (t > 0) or white (t < 0) by |t| / range.
int32_t Shaded(int32_t color, int32_t t, int32_t range) {
    int32_t c[3];
    SplitColor(color, c[0], c[1], c[2]);
    for (int32_t& v : c) {
        // Example: v = 200, t = 50, range = 150 gives 200 - 50 * 200 / 150 = 134; v = 100, t = -75
        // gives 100 + 75 * 155 / 150 = 177.
        if (t > 0) v -= t * v / range;
        else if (t < 0) v += -t * (255 - v) / range;
    }
    return MakeColor(c[0], c[1], c[2]);
}

int32_t Distance(int32_t x, int32_t y) {
    const double dx = x - kGammaHalf, dy = y - kGammaHalf;
    // Distance from the area's centre, rounded to the nearest whole pixel.
    return static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
}

// In square mode every point of the area counts.
bool InArea(int32_t mode, int32_t x, int32_t y) { return mode != GM_Circle || Distance(x, y) < kGammaHalf; }

void FrameSelection(const TDib& image, const TBox& cell, int32_t color) {
    // Fills a rectangle 3 px larger on each side; the cell drawn over it afterwards leaves a 3 px
    // ring.
    DibFillRect(image, cell.Left - 3, cell.Top - 3, cell.Width + 6, cell.Height + 6, color);
}

void ClearImage(const TDib& image, int32_t faceColor) {
    // The face colour with a 1-pixel black edge.
    DibFillRect(image, 0, 0, image.Width, image.Height, faceColor);
    DibFrameRect(image, 0, 0, image.Width, image.Height, kBlack);
}

TBox CellAt(int32_t x, int32_t y, int32_t w, int32_t h) {
    TBox b;
    BoxSetXYWH(b, x, y, w, h);
    return b;
}

}  // namespace

int32_t SquareColorAt(int32_t x, int32_t y) {
    // Six equal bands of hue across x; e is the position inside the band scaled to 0..255. With
    // kGammaSize 300, x = 75 gives d = 1 and e = 150 * 255 / 300 = 127.
    int32_t d = x * 6 / kGammaSize;
    // Reached only when x equals kGammaSize.
    if (d > 5) d = 5;
    const int32_t e = (x * 6 - kGammaSize * d) * 255 / kGammaSize;
    // Above the middle row the colour goes towards white, below it towards black; the top row is
    // white.
    return Shaded(HueColor(d, e), y - kGammaHalf, kGammaHalf);
}

bool CircleColorAt(int32_t x, int32_t y, int32_t& color) {
    const int32_t r = Distance(x, y);
    if (r >= kGammaHalf) return false;
    // At the exact centre the angle has no meaning, so it is plain white.
    if (x == kGammaHalf && y == kGammaHalf) {
        color = 0xFFFFFF;
        return true;
    }
    // The angle at the centre between straight up and the point, mirrored for the left half so it
    // covers a full turn.
    double angle = AngleBetween(TPoint{kGammaHalf, 0}, TPoint{kGammaHalf, kGammaHalf}, TPoint{x, y});
    if (x < kGammaHalf) angle = 2 * std::numbers::pi - angle;
    // Rounding can give 360, which wraps to 0.
    int32_t g = static_cast<int32_t>(std::nearbyint(angle * 180 / std::numbers::pi));
    if (g >= 360) g = 0;
    // Six 60-degree segments; the rest scales by 1530 / 360 into 0..250. At 100 degrees d = 1 and
    // l = 40 * 1530 / 360 = 170.
    const int32_t d = g * 6 / 360;
    const int32_t l = (g - d * 60) * 1530 / 360;
    constexpr int32_t h = kGammaHalf / 2;
    // The centre is full white, the colour is pure at half the radius, and it darkens towards
    // black at the rim.
    color = Shaded(HueColor(d, l), r - h, h);
    return true;
}

bool GammaColorAt(int32_t mode, int32_t x, int32_t y, int32_t& color) {
    // Outside the area nothing is written to color and false is returned.
    if (x < 0 || y < 0 || x >= kGammaSize || y >= kGammaSize) return false;
    if (mode == GM_Circle) return CircleColorAt(x, y, color);
    color = SquareColorAt(x, y);
    return true;
}

void DrawGamma(const TDib& gamma, int32_t mode, int32_t faceColor) {
    for (int32_t y = 0; y < kGammaSize && y < gamma.Height; ++y)
        for (int32_t x = 0; x < kGammaSize && x < gamma.Width; ++x) {
            // Points outside the disc keep the face colour, since a failed lookup leaves c
            // unchanged.
            int32_t c = faceColor;
            GammaColorAt(mode, x, y, c);
            DibSetPixel(gamma, x, y, c);
        }
}

// Searches the clean area for the pixel nearest the colour with every channel within 5; the score
// is the sum of differences, and the first pixel of a tied score wins.
bool FindInGamma(const TDib& stored, int32_t mode, int32_t color, int32_t& x, int32_t& y) {
    if (IsTextureIndex(color) || stored.Width <= 0) return false;
    int32_t r, g, b;
    SplitColor(color, r, g, b);
    int32_t best = 16;  // above the worst qualifying score of 15
    for (int32_t py = 0; py < stored.Height; ++py)
        for (int32_t px = 0; px < stored.Width; ++px) {
            if (!InArea(mode, px, py)) continue;
            int32_t pr, pg, pb;
            SplitColor(DibGetPixel(stored, px, py), pr, pg, pb);
            const int32_t dr = std::abs(pr - r), dg = std::abs(pg - g), db = std::abs(pb - b);
            if (dr > 5 || dg > 5 || db > 5) continue;
            if (dr + dg + db < best) {
                best = dr + dg + db;
                x = px;
                y = py;
            }
        }
    return best < 16;
}

void DrawGammaMarker(const TDib& gamma, const TDib& stored, int32_t mode, int32_t color) {
    if (gamma.Width <= 0 || stored.Width <= 0) return;
    // Restores the clean area first; with no match it stays without a marker.
    DibCopyRect(gamma, 0, 0, stored.Width, stored.Height, stored, 0, 0);
    int32_t fx, fy;
    if (!FindInGamma(stored, mode, color, fx, fy)) return;
    // Only the outline of a 5 x 5 square around the match, clipped at the edges.
    for (int32_t y = fy - 2; y <= fy + 2; ++y)
        for (int32_t x = fx - 2; x <= fx + 2; ++x) {
            const bool outline = y == fy - 2 || y == fy + 2 || x == fx - 2 || x == fx + 2;
            if (!outline || x < 0 || y < 0 || x >= gamma.Width || y >= gamma.Height) continue;
            uint8_t* p = DibPixelPtr(gamma, x, y);
            // Inverting each channel keeps the marker visible on any colour.
            for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(~p[ch]);
        }
}

TBox PaletteCell(int32_t index) {
    // A grid with a 28 px pitch: 24 px cells and a 6 px margin.
    return CellAt(index % kPaletteColumns * 28 + 6, index / kPaletteColumns * 28 + 6, 24, 24);
}
// One row of textures with a 67 px pitch.
TBox TextureCell(int32_t index) { return CellAt(index * 67 + 6, 6, kTextureButtonW, kTextureButtonH); }
TBox DefColorCell(int32_t index) { return CellAt(index * 28 + 6, 6, 24, 24); }

int32_t CountDefColors(const std::array<int32_t, kDefColorsMax>& defColors) {
    int32_t n = 0;
    while (n < kDefColorsMax && defColors[static_cast<size_t>(n)] != -1) ++n;
    return n;
}

int32_t PaletteHit(int32_t x, int32_t y, int32_t current) {
    for (int32_t i = 0; i < kPaletteCount; ++i)
        if (BoxContains(PaletteCell(i), x, y) && PaletteColors[static_cast<size_t>(i)] != current) return i;
    return -1;
}

int32_t DefColorHit(const std::array<int32_t, kDefColorsMax>& defColors, int32_t count, int32_t x, int32_t y,
                    int32_t current) {
    for (int32_t i = 0; i < count && i < kDefColorsMax; ++i)
        if (BoxContains(DefColorCell(i), x, y) && defColors[static_cast<size_t>(i)] != current) return i;
    return -1;
}

int32_t TextureHit(int32_t x, int32_t y, int32_t current) {
    for (int32_t k = 0; k < kTextureCount; ++k)
        if (BoxContains(TextureCell(k), x, y) && kFirstTextureCode + k != current) return k;
    return -1;
}

TSwatchSelection DrawSwatches(int32_t current, int32_t faceColor, const TDib& palette, const TDib* defImage,
                              const std::array<int32_t, kDefColorsMax>& defColors, int32_t defCount,
                              const TDib* texImage, const TTextureButtons* buttons) {
    TSwatchSelection sel;
    const bool texture = IsTextureIndex(current);
    ClearImage(palette, faceColor);
    for (int32_t i = 0; i < kPaletteCount; ++i) {
        const TBox cell = PaletteCell(i);
        const int32_t c = PaletteColors[static_cast<size_t>(i)];
        // While a texture is current, no colour cell is marked, even one with the same value.
        if (!texture && c == current) {
            sel.Pal = i;
            // Cells 40 to 43 get a yellow frame, all others a black one.
            FrameSelection(palette, cell, i >= 40 && i <= 43 ? kYellow : kBlack);
        }
        // The cell is filled after its frame, so only the 3 px ring of the frame is left showing.
        DibFillRect(palette, cell.Left, cell.Top, cell.Width, cell.Height, c);
    }
    if (defImage && defImage->Width > 0 && defCount > 0) {
        ClearImage(*defImage, faceColor);
        for (int32_t i = 0; i < defCount && i < kDefColorsMax; ++i) {
            const TBox cell = DefColorCell(i);
            const int32_t c = defColors[static_cast<size_t>(i)];
            if (!texture && c == current) {
                sel.Def = i;
                FrameSelection(*defImage, cell, kBlack);
            }
            DibFillRect(*defImage, cell.Left, cell.Top, cell.Width, cell.Height, c);
        }
    }
    if (texImage && texImage->Width > 0) {
        ClearImage(*texImage, faceColor);
        for (int32_t k = 0; k < kTextureCount; ++k) {
            const TBox cell = TextureCell(k);
            if (kFirstTextureCode + k == current) {
                sel.Tex = k;
                FrameSelection(*texImage, cell, kBlack);
                // The frame shows around the cell even when its button is missing.
                DibFillRect(*texImage, cell.Left, cell.Top, cell.Width, cell.Height, faceColor);
            }
            const TDib* button = buttons ? &(*buttons)[static_cast<size_t>(k)] : nullptr;
            if (button && button->Width > 0)
                DibCopyRect(*texImage, cell.Left, cell.Top, cell.Width, cell.Height, *button, 0, 0);
        }
    }
    return sel;
}

// ---- The play windows' backgrounds ---------------------------------------------

TBkgPickTarget::TBkgPickTarget(TBkgBlock& bkg, TFieldWindows& windows, int32_t target, TBkgHost& host)
    : Bkg(bkg), Windows(windows), Target(target), Host(host), SavedBkg(bkg) {
    for (int32_t i = 0; i < kBkgWindowCount; ++i)
        SavedWinBkg[static_cast<size_t>(i)] = windows.Wins[static_cast<size_t>(i)].Bkg;
}

void TBkgPickTarget::SetWindowBkg(int32_t index, int32_t value) {
    Bkg.WinBkg[static_cast<size_t>(index)] = value;
    Windows.Wins[static_cast<size_t>(index)].Bkg = value;
}

int32_t TBkgPickTarget::ApplyPick(int32_t value) {
    // Any other target leaves everything as it is and returns the value unchanged.
    if (Target != kTargetAllWindows && (Target < 0 || Target >= kBkgWindowCount)) return value;
    // A texture that cannot be loaded falls back to kPlainBkgColor, which the caller sees as a
    // different return value.
    if (IsTextureIndex(value) && !Host.LoadBkgTexture(value)) value = kPlainBkgColor;
    if (Target == kTargetAllWindows) {
        for (int32_t i = 0; i < kBkgWindowCount; ++i) SetWindowBkg(i, value);
        // lBkg changes only when all windows are the target.
        Bkg.lBkg = value;
    } else {
        SetWindowBkg(Target, value);
    }
    Host.RedrawField();
    return value;
}

void TBkgPickTarget::RestorePick() {
    // Puts back everything, whichever target the picks changed.
    Bkg = SavedBkg;
    for (int32_t i = 0; i < kBkgWindowCount; ++i)
        Windows.Wins[static_cast<size_t>(i)].Bkg = SavedWinBkg[static_cast<size_t>(i)];
    // One texture picture serves every window: the picks may have replaced
    // it, so the one the windows held before is loaded again.
    for (int32_t i = 0; i < kBkgWindowCount; ++i) {
        const int32_t v = SavedWinBkg[static_cast<size_t>(i)];
        if (IsTextureIndex(v)) {
            Host.LoadBkgTexture(v);
            break;
        }
    }
    Host.RedrawField();
}

}  // namespace px
