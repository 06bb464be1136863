// The colour picker without a window: palette, colour area, swatches, the
// texture buttons and the play windows' backgrounds as a live target.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "imaging/draw.h"
#include "settings/colorpicker_logic.h"
#include "field/textures.h"
#include "settings_fixture.h"

namespace px {
namespace {

struct TOwned24 {
    TDib Dib;
    TOwned24(int32_t w, int32_t h) { DibCreate24(Dib, w, h); }
    ~TOwned24() { DibFree(Dib); }
};

TEST(PickerTextures, OnlyTenToSeventeenAreTextures) {
    const struct {
        int32_t Value;
        bool Texture;
    } cases[] = {{9, false}, {10, true}, {13, true}, {17, true}, {18, false}, {0, false},
                 {-1, false}, {0x989898, false}, {0x0A0000, false}, {0x00000A + 0x100, false}};
    for (const auto& c : cases) EXPECT_EQ(IsTextureIndex(c.Value), c.Texture) << c.Value;
    EXPECT_EQ(TextureButtonPath("/p/", 10), "/p/parquet-but.jpg");
    EXPECT_EQ(TextureBackgroundPath("/p/", 17), "/p/wood5-1600.jpg");
    EXPECT_EQ(TextureButtonPath("/p/", 18), "");
}

TEST(PickerPalette, CellsAndColoursAtAFewPoints) {
    EXPECT_EQ(PaletteColors[0], 0x800080);
    EXPECT_EQ(PaletteColors[7], 0x8FE000);
    EXPECT_EQ(PaletteColors[9], 0xA00060);
    EXPECT_EQ(PaletteColors[40], 0x000000);
    EXPECT_EQ(PaletteColors[44], 0x989898);
    EXPECT_EQ(PaletteColors[47], 0xFFFFFF);
    const struct {
        int32_t X, Y, Current, Hit;
    } cases[] = {
        {6, 6, -1, 0},              // the first cell's corner
        {29, 29, -1, 0},            // its far corner
        {30, 6, -1, -1},            // the gap between cells
        {34 + 12, 34 + 12, -1, 9},  // row 1, column 1
        {34 + 12, 34 + 12, 0xA00060, -1},  // the cell of the current colour changes nothing
        {7 * 28 + 6 + 23, 5 * 28 + 6 + 23, -1, 47},
        {231, 175, -1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PaletteHit(c.X, c.Y, c.Current), c.Hit) << c.X << "," << c.Y;
    EXPECT_EQ(TextureHit(6 + 67 * 3 + 30, 30, -1), 3);
    EXPECT_EQ(TextureHit(6 + 67 * 3 + 30, 30, 13), -1);
    EXPECT_EQ(TextureHit(6 + 63, 30, -1), -1);
}

TEST(PickerGamma, SquareAreaAtAFewPoints) {
    const struct {
        int32_t X, Y, Color;
    } cases[] = {
        {0, 150, 0x0000FF},    // red in the middle row
        {25, 150, 0x7F00FF},   // towards magenta
        {150, 150, 0xFFFF00},  // cyan
        {299, 150, 0x0006FF},  // back towards red
        {50, 0, 0xFFFFFF},     // white along the top
        {0, 299, 0x000002},    // nearly black at the bottom
        {0, 75, 0x7F7FFF},     // half way to white
    };
    for (const auto& c : cases) {
        int32_t got = -1;
        ASSERT_TRUE(GammaColorAt(GM_Square, c.X, c.Y, got));
        EXPECT_EQ(got, c.Color) << c.X << "," << c.Y;
    }
}

TEST(PickerGamma, RoundAreaAtAFewPoints) {
    const struct {
        int32_t X, Y;
        bool Inside;
        int32_t Color;
    } cases[] = {
        {150, 150, true, 0xFFFFFF},  // the centre is white
        {150, 75, true, 0x0000FF},   // red at the top, on the half radius
        {225, 150, true, 0xFF0080},  // a quarter turn clockwise: magenta to blue
        {75, 150, true, 0x00FF7F},   // three quarters: green to yellow
        {150, 10, true, 0x000022},   // towards black at the rim
        {150, 0, false, 0},          // on the circle itself
        {0, 0, false, 0},            // the corners hold no colour
        {299, 299, false, 0},
    };
    for (const auto& c : cases) {
        int32_t got = 0;
        EXPECT_EQ(GammaColorAt(GM_Circle, c.X, c.Y, got), c.Inside) << c.X << "," << c.Y;
        if (c.Inside) {
            EXPECT_EQ(got, c.Color) << c.X << "," << c.Y;
        }
    }
}

TEST(PickerGamma, MarkerFindsTheColourButNeverATexture) {
    TOwned24 stored(kGammaSize, kGammaSize), shown(kGammaSize, kGammaSize);
    DrawGamma(stored.Dib, GM_Square, 0xD4D0C8);
    int32_t x = -1, y = -1;
    // A picked colour is found at its own point (or one within 5 a channel).
    const int32_t picked = SquareColorAt(120, 40);
    ASSERT_TRUE(FindInGamma(stored.Dib, GM_Square, picked, x, y));
    EXPECT_EQ(DibGetPixel(stored.Dib, x, y), picked);
    // Black lies along the bottom row, within 5 a channel.
    EXPECT_TRUE(FindInGamma(stored.Dib, GM_Square, 0x000000, x, y));
    EXPECT_TRUE(FindInGamma(stored.Dib, GM_Square, 18, x, y)) << "0x000012 is a colour";
    // 10..17 are also near-black colours, but as backgrounds they are textures.
    for (int32_t code = 10; code <= 17; ++code) EXPECT_FALSE(FindInGamma(stored.Dib, GM_Square, code, x, y));
    DrawGammaMarker(shown.Dib, stored.Dib, GM_Square, 13);
    EXPECT_EQ(0, std::memcmp(shown.Dib.Bits, stored.Dib.Bits, size_t(stored.Dib.ImageSize))) << "no marker";

    // The marker: the 5 x 5 outline inverted, its inside untouched.
    ASSERT_TRUE(FindInGamma(stored.Dib, GM_Square, picked, x, y));
    DrawGammaMarker(shown.Dib, stored.Dib, GM_Square, picked);
    EXPECT_EQ(DibGetPixel(shown.Dib, x - 2, y), DibGetPixel(stored.Dib, x - 2, y) ^ 0xFFFFFF);
    EXPECT_EQ(DibGetPixel(shown.Dib, x + 2, y + 2), DibGetPixel(stored.Dib, x + 2, y + 2) ^ 0xFFFFFF);
    EXPECT_EQ(DibGetPixel(shown.Dib, x + 1, y), DibGetPixel(stored.Dib, x + 1, y));

    // Round: the corners are the face colour and a colour only the square has
    // is not found in the circle.
    DrawGamma(stored.Dib, GM_Circle, 0xD4D0C8);
    EXPECT_EQ(DibGetPixel(stored.Dib, 0, 0), 0xD4D0C8);
    EXPECT_FALSE(FindInGamma(stored.Dib, GM_Circle, 0xD4D0C8, x, y)) << "the face colour outside is no colour";
}

TEST(PickerSwatches, SelectionFramesAndCells) {
    TOwned24 pal(kPaletteImageW, kPaletteImageH), tex(kTextureImageW, kTextureImageH),
        def(DefColorImageW(2), kDefColorImageH);
    const std::array<int32_t, kDefColorsMax> defs{0x49687A, 0x92ADBE, -1, -1, -1, -1, -1, -1};
    const int32_t face = 0xC8D0D4;
    TTextureButtons buttons{};
    DibCreate24(buttons[2], kTextureButtonW, kTextureButtonH);
    DibFillRect(buttons[2], 0, 0, kTextureButtonW, kTextureButtonH, 0x3366AA);

    const struct {
        int32_t Current;
        TSwatchSelection Sel;
        int32_t FrameColor;  // of the palette selection, when there is one
    } cases[] = {
        {0x800080, {0, -1, -1}, 0x000000},
        {0x404040, {41, -1, -1}, 0x00FFFF},  // the darkest greys take a yellow frame
        {0x000000, {40, -1, -1}, 0x00FFFF},
        {0x989898, {44, -1, -1}, 0x000000},
        {0x92ADBE, {-1, -1, 1}, 0},
        {12, {-1, 2, -1}, 0},
        {15, {-1, 5, -1}, 0},  // a texture without its button can still be chosen
        {0x123456, {-1, -1, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Current);
        const TSwatchSelection sel = DrawSwatches(c.Current, face, pal.Dib, &def.Dib, defs, 2, &tex.Dib, &buttons);
        EXPECT_EQ(sel.Pal, c.Sel.Pal);
        EXPECT_EQ(sel.Tex, c.Sel.Tex);
        EXPECT_EQ(sel.Def, c.Sel.Def);
        if (sel.Pal >= 0) {
            const TBox cell = PaletteCell(sel.Pal);
            EXPECT_EQ(DibGetPixel(pal.Dib, cell.Left - 2, cell.Top), c.FrameColor);
            EXPECT_EQ(DibGetPixel(pal.Dib, cell.Left, cell.Top), PaletteColors[size_t(sel.Pal)]);
        }
        EXPECT_EQ(DibGetPixel(pal.Dib, 0, 0), 0x000000) << "the image's outline";
        EXPECT_EQ(DibGetPixel(pal.Dib, 2, 2), face);
        const TBox button = TextureCell(2), empty = TextureCell(4);
        EXPECT_EQ(DibGetPixel(tex.Dib, button.Left + 5, button.Top + 5), 0x3366AA);
        EXPECT_EQ(DibGetPixel(tex.Dib, empty.Left + 5, empty.Top + 5), face) << "a missing button leaves the cell plain";
    }
    FreeTextureButtons(buttons);
    EXPECT_EQ(buttons[2].Width, 0);
}

class PickerTextureFiles : public SettingsDirTest {};

TEST_F(PickerTextureFiles, MissingOrBrokenButtonsStayEmptyWithoutAMessage) {
    const std::filesystem::path shipped = std::filesystem::path(PARVEX_LANGUAGE_DIR) / ".." / "bkg-pics";
    std::filesystem::copy_file(shipped / "parquet-but.jpg", Path("parquet-but.jpg"));
    std::filesystem::copy_file(shipped / "wood5-but.jpg", Path("wood5-but.jpg"));
    Write("stucco1-but.jpg", std::string("\xFF\xD8\xFF\xE0 not really a picture", 28));
    TTextureButtons buttons{};
    LoadTextureButtons(buttons, Dir());
    for (int32_t k = 0; k < kTextureCount; ++k) {
        const bool there = k == 0 || k == 7;
        EXPECT_EQ(buttons[size_t(k)].Width, there ? kTextureButtonW : 0) << TextureNames[size_t(k)];
        if (there) {
            EXPECT_EQ(buttons[size_t(k)].Height, kTextureButtonH);
        }
    }
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    FreeTextureButtons(buttons);

    // Every shipped texture has both of its pictures.
    for (int32_t code = 10; code <= 17; ++code) {
        EXPECT_TRUE(std::filesystem::is_regular_file(TextureButtonPath(shipped.string() + "/", code))) << code;
        EXPECT_TRUE(std::filesystem::is_regular_file(TextureBackgroundPath(shipped.string() + "/", code))) << code;
    }
}

// The main window's side of the background target, faked: which textures
// load, and what was asked.
struct TFakeBkgHost : TBkgHost {
    std::set<int32_t> Loadable{10, 11, 12, 13, 14, 15, 16};  // 17's file is missing
    std::vector<int32_t> Loaded;
    int32_t Redraws = 0;
    bool LoadBkgTexture(int32_t code) override {
        Loaded.push_back(code);
        return Loadable.count(code) > 0;
    }
    void RedrawField() override { ++Redraws; }
};

std::array<int32_t, 6> WindowBkgs(const TFieldWindows& w) {
    std::array<int32_t, 6> out{};
    for (size_t i = 0; i < 6; ++i) out[i] = w.Wins[i].Bkg;
    return out;
}

TEST(PickerBkgTarget, ATextureForAllWindowsReachesEveryWindowsRecord) {
    TBkgBlock bkg;
    TFieldWindows windows;
    TFakeBkgHost host;
    TBkgPickTarget target(bkg, windows, kTargetAllWindows, host);
    EXPECT_EQ(target.ApplyPick(13), 13);
    EXPECT_EQ(bkg.lBkg, 13);
    EXPECT_EQ(bkg.WinBkg, (std::array<int32_t, 6>{13, 13, 13, 13, 13, 13}));
    EXPECT_EQ(WindowBkgs(windows), bkg.WinBkg);
    EXPECT_EQ(windows.Wins[6].Bkg, 0x989898) << "the thumbnail has no background";
    EXPECT_EQ(host.Loaded, std::vector<int32_t>{13});
    EXPECT_EQ(host.Redraws, 1);
}

TEST(PickerBkgTarget, ATextureThatCannotLoadBecomesThePlainGrey) {
    TBkgBlock bkg;
    bkg.lBkg = 0x112233;
    TFieldWindows windows;
    TFakeBkgHost host;
    TBkgPickTarget target(bkg, windows, kTargetAllWindows, host);
    EXPECT_EQ(target.ApplyPick(17), kPlainBkgColor);
    EXPECT_EQ(bkg.lBkg, kPlainBkgColor);
    EXPECT_EQ(WindowBkgs(windows), (std::array<int32_t, 6>{0x989898, 0x989898, 0x989898, 0x989898, 0x989898, 0x989898}));
}

TEST(PickerBkgTarget, RestoreAfterSeveralPicksPutsBackEveryWindow) {
    TBkgBlock bkg;
    TFieldWindows windows;
    const std::array<int32_t, 6> before{0x101010, 11, 0x303030, 0x404040, 11, 0x606060};
    for (size_t i = 0; i < 6; ++i) bkg.WinBkg[i] = windows.Wins[i].Bkg = before[i];
    bkg.lBkg = 11;
    const TBkgBlock saved = bkg;
    for (int32_t which : {kTargetAllWindows, 3}) {
        SCOPED_TRACE(which);
        TFakeBkgHost host;
        TBkgPickTarget target(bkg, windows, which, host);
        target.ApplyPick(0x0000FF);
        target.ApplyPick(14);
        target.ApplyPick(17);
        target.ApplyPick(0x00FF00);
        target.RestorePick();
        EXPECT_EQ(bkg, saved);
        EXPECT_EQ(WindowBkgs(windows), before);
        // The texture the windows showed before is loaded again.
        EXPECT_EQ(host.Loaded.back(), 11);
        EXPECT_EQ(host.Redraws, 5);
    }
}

TEST(PickerBkgTarget, OneWindowChangesOnlyThatWindow) {
    TBkgBlock bkg;
    TFieldWindows windows;
    TFakeBkgHost host;
    TBkgPickTarget target(bkg, windows, 4, host);
    target.ApplyPick(0x0000FF);
    EXPECT_EQ(bkg.WinBkg, (std::array<int32_t, 6>{0x989898, 0x989898, 0x989898, 0x989898, 0x0000FF, 0x989898}));
    EXPECT_EQ(windows.Wins[4].Bkg, 0x0000FF);
    EXPECT_EQ(bkg.lBkg, 0x989898);
    // A target number outside the windows tints nothing.
    TBkgPickTarget none(bkg, windows, 6, host);
    none.ApplyPick(0x00FF00);
    EXPECT_EQ(windows.Wins[4].Bkg, 0x0000FF);
}

}  // namespace
}  // namespace px
