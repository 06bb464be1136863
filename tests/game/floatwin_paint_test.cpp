// Floating windows: painting from the skin sheets, captions, and the sheets
// themselves.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/floatwin_caption.h"
#include "field/floatwin_fixture.h"
#include "imaging/draw.h"
#include "game/qttext.h"

namespace px {
namespace {

// ---- A test skin: one colour per region ------------------------------------

TColor RegionColor(int k) { return ((k + 1) << 16) | (((k * 37) & 255) << 8) | 0x80; }

// Writes colour c into every pixel of the w by h rectangle at (x, y), then sets the fourth byte of
// each pixel to 255, so every region on a 32-bit sheet is fully opaque.
void FillOpaque(const TDib& d, int32_t x, int32_t y, int32_t w, int32_t h, TColor c) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) {
            DibSetPixel(d, i, j, c);
            DibPixelPtr(d, i, j)[3] = 255;
        }
}

// Region names mapped to their colours; frames are named with their look
// ("a." active, "i." inactive).
struct TTestSkins {
    // The sheets the painter reads from; only the regions filled in the constructor hold colour,
    // and the rest stay zero.
    TWinSkins Skins;
    // The expected colour of each named region, looked up by the tests through at(), so a misspelt
    // name throws instead of matching by accident.
    std::map<std::string, TColor> Color;
    // Index of the next region; each call to Region takes one, so no two regions share a colour.
    int Next = 0;

    void Region(const TDib& d, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h) {
        // RegionColor puts k+1 in the top byte and 0x80 in the low byte, so a colour is never 0
        // and can't be confused with the black destination. For example, k = 0 gives 0x010080 and
        // k = 1 gives 0x022580. About 64 regions are made here, which keeps k+1 well under 256.
        const TColor c = RegionColor(Next++);
        Color[name] = c;
        FillOpaque(d, x, y, w, h, c);
    }

    // Lays out both looks of the window frame side by side: inactive at x 1 and active at x 103.
    // Each look is 100 columns wide, with a 6-column left cap, a 1-column middle, and a right cap
    // at +94. The one-pixel middle pieces and strips are the parts the painter stretches.
    TTestSkins() {
        const TDib& s = Skins.Window.Dib;
        DibCreate32(Skins.Window.Dib, 390, 170);
        // Reading the test cases, a caption is 22 rows high, a side top is 5 rows, and the bottom
        // is 4 rows. The single-row strips at y 31 are repeated down the sides.
        for (const auto& [look, sx] : {std::pair{std::string("i."), 1}, std::pair{std::string("a."), 103}}) {
            Region(s, look + "lcap", sx, 1, 6, 22);
            Region(s, look + "mid", sx + 6, 1, 1, 22);
            Region(s, look + "rcap", sx + 94, 1, 6, 22);
            Region(s, look + "ltop", sx, 23, 4, 5);
            Region(s, look + "lstrip", sx, 31, 4, 1);
            Region(s, look + "rtop", sx + 96, 23, 4, 5);
            Region(s, look + "rstrip", sx + 96, 31, 4, 1);
            Region(s, look + "bl", sx, 97, 10, 4);
            Region(s, look + "bmid", sx + 10, 97, 1, 4);
            Region(s, look + "br", sx + 90, 97, 10, 4);
        }
        // Five close-button looks, 23 columns apart. The look test maps them as inactive (0),
        // inactive hovered (1), active (2), active hovered (3) and active pressed (4).
        for (int k = 0; k < 5; ++k) Region(s, "close" + std::to_string(k), 2 + k * 23, 110, 20, 20);
        // Six scroll parts, 20 rows apart, each with three looks (normal, hover, pressed) 20
        // columns apart. In the tests, part 0 is the left arrow, part 1 is the right arrow, parts
        // 3 and 4 are the vertical arrows, and part 5 gives the vertical thumb.
        for (int part = 0; part < 6; ++part)
            for (int look = 0; look < 3; ++look)
                Region(s, "scroll" + std::to_string(part) + "." + std::to_string(look), 211 + look * 20,
                       1 + part * 20, 17, 17);
        // The normal horizontal thumb in three: left half, middle column, right half.
        Region(s, "hthumb.left", 211, 41, 8, 17);
        // These three regions repaint the 17 columns of part 2's normal look: 8 columns, then 1,
        // then 8. The test expects th.Left + 8 to show the middle column, which means the halves
        // are copied and the middle is stretched between them.
        Region(s, "hthumb.mid", 219, 41, 1, 17);
        Region(s, "hthumb.right", 220, 41, 8, 17);
        Region(s, "corner", 276, 1, 17, 17);
        Region(s, "vtrack", 276, 21, 17, 1);
        Region(s, "vtrack.below", 276, 22, 17, 2);  // never shown: the first row is repeated
        Region(s, "htrack", 296, 1, 1, 17);
        // The test expects "htrack" even at HTrack.Right, so these two columns must not appear at
        // the track's end.
        Region(s, "htrack.right", 297, 1, 2, 17);

        const TDib& g = Skins.Glass.Dib;
        // The glass sheet holds four 93 by 93 corner pieces on a 96-pixel pitch, followed by three
        // looks each of the close button and the two zoom buttons.
        DibCreate32(Skins.Glass.Dib, 290, 189);
        Region(g, "q0", 0, 0, 93, 93);
        Region(g, "q1", 96, 0, 93, 93);
        Region(g, "q2", 0, 96, 93, 93);
        Region(g, "q3", 96, 96, 93, 93);
        for (int look = 0; look < 3; ++look) {
            // The close looks are 14 pixels on a 17-column step. The zoom looks are 27 pixels on a
            // 30-column step, with x2 at y 25 and x3 at y 55.
            Region(g, "gclose" + std::to_string(look), 196 + look * 17, 2, 14, 14);
            Region(g, "zoom2." + std::to_string(look), 196 + look * 30, 25, 27, 27);
            Region(g, "zoom3." + std::to_string(look), 196 + look * 30, 55, 27, 27);
        }
    }
};

// A clip box far larger than any destination here, so nothing the tests paint is clipped away.
TBox Everything() {
    TBox b;
    BoxSetLTRB(b, -100000, -100000, 100000, 100000);
    return b;
}

// One probe point and the name of the region whose colour must appear there.
struct PixelCase {
    int32_t x, y;
    std::string region;
};

TEST(FloatWinPaint, EveryRegionLandsInItsPlace) {
    const TTestSkins t;
    TDib dst;
    DibCreate24(dst, 260, 200);
    // Paints the active look with buttons active, a plain background colour, and content larger
    // than the client area.
    TFloatWin w = MakeWin(WK_POCKET, 20, 10, 200, 150, 400, 400);  // L 20, T 10, R 219, B 159
    w.Active = 1;
    SetButtonsActive(w, true);
    w.HasBkg = 1;
    w.Bkg = 0x123456;
    PaintWindow(dst, Everything(), w, t.Skins);

    const TBox& th = w.Buttons[WB_HTHUMB].Bounds;
    const TBox& tv = w.Buttons[WB_VTHUMB].Bounds;
    // As a worked example with the window at (20, 10), the caption takes rows 10 to 31. The left
    // cap takes columns 20 to 25 and the right cap 214 to 219. The close button covers 200 to 219
    // by 10 to 29 on top of the right cap. The bottom border takes rows 156 to 159, and the bottom
    // corners each take 10 columns.
    const PixelCase cases[] = {
        {20, 10, "a.lcap"},     {25, 31, "a.lcap"},        {26, 10, "a.mid"},     {150, 31, "a.mid"},
        {214, 31, "a.rcap"},    {219, 31, "a.rcap"},       {219, 10, "close2"},   {200, 29, "close2"},
        {20, 32, "a.ltop"},     {23, 36, "a.ltop"},        {20, 37, "a.lstrip"},  {23, 155, "a.lstrip"},
        {216, 32, "a.rtop"},    {219, 37, "a.rstrip"},     {219, 155, "a.rstrip"},
        {20, 156, "a.bl"},      {29, 159, "a.bl"},         {30, 156, "a.bmid"},   {209, 159, "a.bmid"},
        {210, 156, "a.br"},     {219, 159, "a.br"},
        {24, 139, "scroll0.0"}, {w.HTrack.Right + 1, 150, "scroll1.0"},
        {th.Left, 150, "hthumb.left"}, {th.Left + 8, 150, "hthumb.mid"}, {th.Right, 150, "hthumb.right"},
        {th.Right + 1, 150, "htrack"}, {w.HTrack.Right, 155, "htrack"},
        {205, 35, "scroll3.0"},  {205, 130, "scroll4.0"}, {205, tv.Top, "scroll5.0"},
        {205, tv.Bottom + 1, "vtrack"}, {215, w.VTrack.Bottom, "vtrack"},
        {203, 143, "corner"},   {w.ScrollCorner.Right, w.ScrollCorner.Bottom, "corner"},
    };
    // The streamed region name and point make a failure show which piece landed in the wrong
    // place.
    for (const PixelCase& c : cases)
        EXPECT_EQ(DibGetPixel(dst, c.x, c.y), t.Color.at(c.region)) << c.region << " at " << c.x << "," << c.y;
    // Both corners of the client area hold the plain background, so it fills the client box
    // inclusively.
    EXPECT_EQ(DibGetPixel(dst, w.Client.Left, w.Client.Top), 0x123456);
    EXPECT_EQ(DibGetPixel(dst, w.Client.Right, w.Client.Bottom), 0x123456);
    // Nothing outside the window.
    for (const auto& [x, y] : {std::pair{19, 10}, std::pair{220, 159}, std::pair{20, 9}, std::pair{219, 160}})
        EXPECT_EQ(DibGetPixel(dst, x, y), 0) << x << "," << y;
    // The destination is freed by hand; TDib is released only through DibFree here.
    DibFree(dst);
}

TEST(FloatWinPaint, LooksFollowTheWindowAndTheMouse) {
    const TTestSkins t;
    TDib dst;
    DibCreate24(dst, 260, 200);
    TFloatWin w = MakeWin(WK_POCKET, 20, 10, 200, 150, 400, 400);
    struct Case {
        bool active, hover, pressed;
        const char* close;
        const char* arrow;
    };
    const Case cases[] = {
        {false, false, false, "close0", "scroll0.0"}, {false, true, false, "close1", "scroll0.1"},
        {true, false, false, "close2", "scroll0.0"},  {true, true, false, "close3", "scroll0.1"},
        {true, true, true, "close4", "scroll0.2"},
        {false, true, true, "close1", "scroll0.1"},  // a press shows only on the current window
    };
    for (const Case& c : cases) {
        // Active state and the buttons' active flags are set together, as PaintWindow reads both.
        w.Active = c.active ? 1 : 0;
        SetButtonsActive(w, c.active);
        // Hover and pressed are set only on the close button and the left arrow; the probes below
        // sit inside those two.
        for (int s : {WB_CLOSE, WB_LEFT}) {
            w.Buttons[static_cast<size_t>(s)].Hover = c.hover;
            w.Buttons[static_cast<size_t>(s)].Pressed = c.pressed;
        }
        PaintWindow(dst, Everything(), w, t.Skins);
        // The points (210, 15), (30, 150) and (100, 10) sit inside the close button, the left
        // arrow and the caption middle, respectively.
        EXPECT_EQ(DibGetPixel(dst, 210, 15), t.Color.at(c.close)) << c.close;
        EXPECT_EQ(DibGetPixel(dst, 30, 150), t.Color.at(c.arrow)) << c.arrow;
        EXPECT_EQ(DibGetPixel(dst, 100, 10), t.Color.at(c.active ? "a.mid" : "i.mid"));
    }
    DibFree(dst);
}

TEST(FloatWinPaint, ClipAndTexture) {
    const TTestSkins t;
    TDib dst, texture;
    DibCreate24(dst, 260, 200);
    DibCreate24(texture, 600, 600);
    // Each texture pixel encodes its own x and y (mod 256), so a painted colour tells which
    // texture coordinate it was read from.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 600; ++x) DibSetPixel(texture, x, y, MakeColor(x % 256, y % 256, 7));
    TFloatWin w = MakeWin(WK_POCKET, 20, 10, 200, 150, 400, 400);
    w.HasBkg = 1;
    w.Bkg = 12;  // a texture code
    w.ScrollX = 30;
    w.ScrollY = 40;
    // Layout is redone after changing the scroll offsets, before painting.
    LayoutWindow(w);
    TBox clip;
    // The clip stops at column 99, so the right part of the window must stay unpainted.
    BoxSetLTRB(clip, 0, 0, 99, 199);
    PaintWindow(dst, clip, w, t.Skins, &texture);
    // The texture scrolls with the content.
    EXPECT_EQ(DibGetPixel(dst, w.Client.Left, w.Client.Top), MakeColor(30, 40, 7));
    // A pixel's texture coordinate is the scroll offset plus its distance from the client's
    // top-left corner. For example, with Client.Left at L, column 99 reads texture column 30 + 99
    // − L.
    EXPECT_EQ(DibGetPixel(dst, 99, 50), MakeColor(30 + 99 - w.Client.Left, 40 + 50 - w.Client.Top, 7));
    EXPECT_EQ(DibGetPixel(dst, 100, 50), 0);  // outside the clip
    // This point is on the caption, right of the clip, so the frame obeys the clip as well as the
    // background does.
    EXPECT_EQ(DibGetPixel(dst, 150, 10), 0);
    // A texture smaller than the scrolled content is read only where it has
    // pixels.
    TDib small;
    DibCreate24(small, 40, 50);
    // With scroll (30, 40), only texture columns 30 to 39 and rows 40 to 49 of this 40 by 50
    // texture overlap the view. That leaves a 10 by 10 block at the client's corner, so offset 9
    // is painted and offset 10 stays black.
    DibFillRect(small, 0, 0, 40, 50, 0x445566);
    // The destination is cleared again so the unpainted part can be checked as 0.
    DibFillRect(dst, 0, 0, 260, 200, 0);
    PaintWindow(dst, Everything(), w, t.Skins, &small);
    EXPECT_EQ(DibGetPixel(dst, w.Client.Left + 9, w.Client.Top + 9), 0x445566);
    EXPECT_EQ(DibGetPixel(dst, w.Client.Left + 10, w.Client.Top + 9), 0);
    DibFree(small);
    DibFree(texture);
    DibFree(dst);
}

TEST(FloatWinPaint, GlassCornersAndButtons) {
    const TTestSkins t;
    TDib dst;
    DibCreate24(dst, 300, 300);
    TFieldWindows field;
    // The glass window comes from the field setup rather than MakeWin.
    SetupFieldWindows(field, {});
    TFloatWin& g = field.GlassWin;
    BoxSetXYWH(g.Bounds, 10, 10, 240, 240);
    SetWindowClientSize(g, false, 0, 0);
    // Hovering the close button should select its second look, gclose1.
    g.Buttons[WB_CLOSE].Hover = 1;
    PaintWindow(dst, Everything(), g, t.Skins);
    // For a 240-pixel glass at (10, 10), the corner pieces are not scaled: q0 spans 10 to 102, and
    // q1 starts at 249 − 92 = 157.
    const PixelCase cases[] = {
        {10, 10, "q0"},   {102, 102, "q0"}, {249, 10, "q1"}, {157, 102, "q1"}, {10, 249, "q2"},
        {249, 249, "q3"}, {20, 20, "zoom2.0"}, {225, 30, "gclose1"},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(DibGetPixel(dst, c.x, c.y), t.Color.at(c.region)) << c.region;
    EXPECT_EQ(DibGetPixel(dst, 130, 130), 0);  // the lens is left to the field drawing
    EXPECT_EQ(DibGetPixel(dst, 130, 10), 0);   // between the corner pieces
    DibFree(dst);
}

// ---- Captions --------------------------------------------------------------

// Columns of row y whose pixel is not black.
std::set<int32_t> InkColumns(const TDib& d, int32_t y) {
    // Scans the whole row and collects the x of every pixel that isn't 0.
    std::set<int32_t> s;
    for (int32_t x = 0; x < d.Width; ++x)
        if (DibGetPixel(d, x, y) != 0) s.insert(x);
    return s;
}

// A pocket without background, so only its caption shows when painted
// with no skin.
TFloatWin CaptionOnlyPocket(int32_t x, int32_t y, int32_t w, int32_t h) {
    // MakeWin is called here without content sizes, unlike the painting tests above.
    TFloatWin win = MakeWin(WK_POCKET, x, y, w, h);
    win.HasBkg = 0;
    return win;
}

// A caption whose ink fills the caption bitmap's whole height stays in the
// caption bar: it used to be drawn one row down, into the content's first
// row.
TEST(FloatWinCaption, FullHeightInkStaysInTheCaptionArea) {
    TFloatWin w = CaptionOnlyPocket(20, 10, 200, 150);
    // Fills the whole caption bitmap with opaque white and makes the text box cover all of it, so
    // every row of the bitmap counts as ink.
    TDib& bmp = w.CaptionBmp.Dib;
    FillOpaque(bmp, 0, 0, bmp.Width, bmp.Height, 0xFFFFFF);
    BoxSetXYWH(w.TextBox, 0, 0, bmp.Width, bmp.Height);
    TDib dst;
    DibCreate24(dst, 260, 200);
    // An empty TWinSkins leaves out the frame, so any non-black pixel must come from the caption.
    PaintWindow(dst, Everything(), w, TWinSkins{});
    const TBox& a = w.CaptionArea;
    EXPECT_EQ(InkColumns(dst, w.Client.Top), std::set<int32_t>{});
    // The caption area's top row is fully inked, so the bitmap's first row lands on the area's
    // first row.
    EXPECT_EQ(InkColumns(dst, a.Top).size(), static_cast<size_t>(a.Width));
    EXPECT_EQ(*InkColumns(dst, a.Bottom).begin(), a.Left);
    EXPECT_EQ(*InkColumns(dst, a.Bottom).rbegin(), a.Right);  // not under the close button
    DibFree(dst);
}

TEST(FloatWinCaption, ShortCaptionIsCentredOnTheWindow) {
    TFloatWin w = CaptionOnlyPocket(0, 0, 300, 100);
    SetWindowCaption(w, "Pocket 1");
    ASSERT_GT(w.TextBox.Width, 10);
    EXPECT_LE(w.TextBox.Height, w.CaptionArea.Height);
    TDib dst;
    DibCreate24(dst, 300, 100);
    PaintWindow(dst, Everything(), w, TWinSkins{});
    std::set<int32_t> cols;
    // Merges ink columns over every caption row, so the set spans the caption's full horizontal
    // extent.
    for (int32_t y = w.CaptionArea.Top; y <= w.CaptionArea.Bottom; ++y) cols.merge(InkColumns(dst, y));
    ASSERT_FALSE(cols.empty());
    // Integer midpoint of the outermost ink columns; for example, ink from 120 to 181 gives 150.
    const int32_t centre = (*cols.begin() + *cols.rbegin()) / 2;
    EXPECT_NEAR(centre, 150, 1);
    EXPECT_EQ(InkColumns(dst, w.Client.Top), std::set<int32_t>{});
    DibFree(dst);
}

// A long caption is cut once, with an ellipsis, to the caption area (not
// first to the bitmap and then again without one); a wider window shows
// more of it.
TEST(FloatWinCaption, LongCaptionIsElidedToTheCaptionArea) {
    TFloatWin w = MakeWin(WK_POCKET, 0, 0, 120, 100);
    const std::string text = "A pocket with a very long caption that cannot fit at all";
    SetWindowCaption(w, text);
    const int32_t narrow = w.TextBox.Width;
    EXPECT_GT(narrow, 0);
    EXPECT_LE(narrow, w.CaptionArea.Width);
    // CaptionFitW records the width the text was fitted to, which must be the caption area's width
    // and not the bitmap's.
    EXPECT_EQ(w.CaptionFitW, w.CaptionArea.Width);
    // The ink reaches close to the area's end: the text was not simply
    // clipped to a few letters.
    EXPECT_GE(w.TextBox.Right, w.CaptionArea.Width - 12);
    // Widening the client refits the caption to the larger area, so it has to show over 100 more
    // columns.
    SetWindowClientSize(w, true, 250, 100);
    EXPECT_EQ(w.CaptionFitW, w.CaptionArea.Width);
    EXPECT_GT(w.TextBox.Width, narrow + 100);
    EXPECT_LE(w.TextBox.Width, w.CaptionArea.Width);
    // An elided caption ends in the ellipsis: its last columns hold ink
    // only in the rows the dots take, where letters would reach higher.
    TDib dots;
    // Renders the ellipsis alone into a scratch bitmap, in the font the caption is expected to
    // use, to learn which rows its ink takes.
    DibCreate32(dots, 40, w.CaptionBmp.Dib.Height);
    const TBox e = RenderTextInk(dots, "\u2026", TTextFont{"DejaVu Sans", 11, true}, 40, DT_SINGLELINE);
    ASSERT_GT(e.Width, 4);
    const TDib& bmp = w.CaptionBmp.Dib;
    // Checks the caption's last e.Width − 1 columns. Outside the ellipsis rows, with one row of
    // slack above and below, those columns must be fully transparent.
    for (int32_t x = w.TextBox.Right - e.Width + 2; x <= w.TextBox.Right; ++x)
        for (int32_t y = 0; y < bmp.Height; ++y)
            if (y < e.Top - 1 || y > e.Bottom + 1) {
                EXPECT_EQ(DibGetAlpha(bmp, x, y), 0) << x << "," << y;
            }
    DibFree(dots);
    // An empty caption leaves a zero-width text box.
    SetWindowCaption(w, "");
    EXPECT_EQ(w.TextBox.Width, 0);
}

// ---- The real sheets ---------------------------------------------------------

bool SameBlock(const TDib& d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
    // Compares colour and alpha pixel by pixel and stops at the first difference. A zero width or
    // height counts as the same.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (DibGetPixel(d, x1 + x, y1 + y) != DibGetPixel(d, x2 + x, y2 + y) ||
                DibGetAlpha(d, x1 + x, y1 + y) != DibGetAlpha(d, x2 + x, y2 + y))
                return false;
    return true;
}

void ExpectDistinctLooks(const TDib& d, int32_t x, int32_t y, int32_t w, int32_t h, int32_t step, int looks,
                         const char* what) {
    // Compares every pair of looks laid out step columns apart, so each alike pair is reported on
    // its own.
    for (int a = 0; a < looks; ++a)
        for (int b = a + 1; b < looks; ++b)
            EXPECT_FALSE(SameBlock(d, x + a * step, y, x + b * step, y, w, h)) << what << " looks " << a << ", " << b;
}

void ExpectOpaque(const TDib& d, int32_t x, int32_t y, int32_t w, int32_t h, const char* what) {
    // ASSERT_EQ stops at the first transparent pixel but returns only from this helper, so the
    // calling test goes on.
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) ASSERT_EQ(DibGetAlpha(d, i, j), 255) << what << " at " << i << "," << j;
}

TEST(FloatWinSkins, WindowSheetHoldsEveryLook) {
    TWinSkins skins;
    // These tests load the shipped sheets, so they check the real art rather than the test skin.
    ASSERT_TRUE(LoadWinSkins(skins));
    const TDib& s = skins.Window.Dib;
    ASSERT_TRUE(s.HasAlpha);
    for (int sx : {1, 103}) {
        // The pieces the painter repeats must be opaque in both looks. The caption middle is
        // checked from row 2 over 21 rows.
        ExpectOpaque(s, sx + 6, 2, 1, 21, "caption middle");
        ExpectOpaque(s, sx, 31, 4, 1, "left border");
        ExpectOpaque(s, sx + 96, 31, 4, 1, "right border");
        ExpectOpaque(s, sx + 10, 97, 1, 4, "bottom border");
    }
    EXPECT_FALSE(SameBlock(s, 1, 1, 103, 1, 100, 22)) << "active and inactive caption bars";
    ExpectDistinctLooks(s, 2, 110, 20, 20, 23, 5, "close button");
    // Each scroll part has three distinct, opaque looks, and the normal look of each part differs
    // from every other part's.
    for (int part = 0; part < 6; ++part) {
        ExpectDistinctLooks(s, 211, 1 + part * 20, 17, 17, 20, 3, "scroll part");
        ExpectOpaque(s, 211, 1 + part * 20, 17, 17, "scroll part");
        for (int other = part + 1; other < 6; ++other)
            EXPECT_FALSE(SameBlock(s, 211, 1 + part * 20, 211, 1 + other * 20, 17, 17)) << part << " vs " << other;
    }
    ExpectOpaque(s, 276, 1, 17, 17, "scroll corner");
    // Three rows are checked here, including the two below the repeated track row.
    ExpectOpaque(s, 276, 21, 17, 3, "vertical track");
    ExpectOpaque(s, 296, 1, 3, 17, "horizontal track");
}

TEST(FloatWinSkins, GlassSheetLeavesTheLensClear) {
    TWinSkins skins;
    ASSERT_TRUE(LoadWinSkins(skins));
    const TDib& g = skins.Glass.Dib;
    // Each corner piece, as placed on the smallest glass (240 x 240): every
    // pixel near or inside the lens circle is transparent.
    const TFloatWin glass = MakeWin(WK_GLASS, 0, 0, 240, 240);
    for (size_t q = 0; q < 4; ++q) {
        const TBox& src = glass.GlassSrc[q];
        const TBox& dst = glass.GlassDst[q];
        int opaque = 0;
        for (int32_t y = 0; y < 93; ++y)
            for (int32_t x = 0; x < 93; ++x) {
                // dx and dy are the distance from this pixel's centre, as placed on the window, to
                // the lens centre at (120, 120). For example, if a piece starts at (0, 0), its
                // pixel (92, 92) lies about 38.9 away and must be transparent.
                const double dx = dst.Left + x + 0.5 - 120, dy = dst.Top + y + 0.5 - 120;
                const uint8_t a = DibGetAlpha(g, src.Left + x, src.Top + y);
                if (std::sqrt(dx * dx + dy * dy) < 110) {
                    ASSERT_EQ(a, 0) << q << ": " << x << "," << y;
                }
                // Counting pixels with alpha over 200 makes sure each piece still has a real bezel
                // and is not simply blank.
                if (a > 200) ++opaque;
            }
        EXPECT_GT(opaque, 1000) << "corner piece " << q;
    }
    // The buttons and the grip sit on the opaque bezel: the glass is moved
    // by its corners, never by a button's surroundings falling through.
    TWinSkins sk;
    ASSERT_TRUE(LoadWinSkins(sk));
    for (int s : {WB_CLOSE, WB_ZOOM2}) {
        const TBox& b = glass.Buttons[static_cast<size_t>(s)].Bounds;
        // Probes one row below the top edge, at the middle of the close and x2 zoom buttons.
        EXPECT_TRUE(IsOnWindowChrome(glass, sk, b.Left + b.Width / 2, b.Top + 1)) << s;
    }
    // A point two pixels in from the grip's bottom-right corner.
    EXPECT_TRUE(IsOnWindowChrome(glass, sk, glass.Grip.Right - 2, glass.Grip.Bottom - 2));
    // The lens centre is not chrome.
    EXPECT_FALSE(IsOnWindowChrome(glass, sk, 120, 120));
    EXPECT_FALSE(IsOnWindowChrome(glass, sk, 40, 120));  // inside the lens, left
    ExpectDistinctLooks(g, 196, 2, 14, 14, 17, 3, "glass close");
    ExpectDistinctLooks(g, 196, 25, 27, 27, 30, 3, "zoom x2");
    ExpectDistinctLooks(g, 196, 55, 27, 27, 30, 3, "zoom x3");
    // The normal looks of the x2 and x3 zoom buttons differ.
    EXPECT_FALSE(SameBlock(g, 196, 25, 196, 55, 27, 27)) << "zoom x2 and x3 look alike";
    // The centre pixel of the x2 zoom button's normal look is opaque.
    EXPECT_EQ(DibGetAlpha(g, 196 + 13, 25 + 13), 255);
}

// ---- The whole field ---------------------------------------------------------

QImage ToImage(const TDib& d) {
    QImage img(d.Width, d.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x) {
            const TColor c = DibGetPixel(d, x, y);
            // TColor keeps red in the low byte and blue in bits 16 to 23. For example, 0x123456
            // becomes red 0x56, green 0x34, blue 0x12.
            img.setPixel(x, y, qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255));
        }
    return img;
}

// Seven windows and the magnifier painted bottom to top, as the field shows
// them. Set PARVEX_FLOATWIN_PNG to a file name to look at the result.
TEST(FloatWinPaint, FieldWithAllWindows) {
    TWinSkins skins;
    ASSERT_TRUE(LoadWinSkins(skins));
    TFieldWindows field;
    SetupFieldWindows(field, {});
    auto place = [](TFloatWin& w, int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t contentW, int32_t contentH) {
        // The 10 by 10 size is only a starting point: the content size is set first, then
        // SetWindowClientSize sizes the window from the cw by ch client.
        BoxSetXYWH(w.Bounds, x, y, 10, 10);
        w.ContentW = contentW;
        w.ContentH = contentH;
        SetWindowClientSize(w, true, cw, ch);
    };
    place(field.Wins[MW_SIDE0], 0, 0, 440, 560, 1400, 1100);
    place(field.Wins[MW_SIDE1], 442, 0, 438, 560, 1400, 1100);
    field.Wins[MW_SIDE1].Bkg = 0x7a8a6a;
    const char* names[] = {"Edges", "Sky", "Pocket 3 with a name too long to show whole", "Pocket 4"};
    for (int k = 0; k < kPocketCount; ++k) {
        TFloatWin& p = field.Wins[static_cast<size_t>(MW_POCKET + k)];
        // Pockets are staggered 150 right and 60 down and grow 20 wider each. Pocket 1 has narrow
        // content and pocket 2 short content, so the scroll bars vary.
        place(p, 40 + 150 * k, 60 + 60 * k, 150 + 20 * k, 120, k == 1 ? 100 : 600, k == 2 ? 100 : 500);
        SetWindowCaption(p, names[k]);
        p.Visible = 1;
    }
    TFloatWin& thumb = field.Wins[MW_THUMB];
    // MaxW and MaxH are set before the thumb is placed, while its content size is zero.
    thumb.MaxW = 200;
    thumb.MaxH = 150;
    place(thumb, 660, 380, 200, 150, 0, 0);
    thumb.Visible = 1;
    // Pocket 1 becomes the current window; the check below expects its caption drawn active.
    BringWindowToFront(field, MW_POCKET + 1);
    TFloatWin& g = field.GlassWin;
    BoxSetXYWH(g.Bounds, 560, 60, 280, 280);
    SetWindowClientSize(g, false, 0, 0);
    g.Visible = 1;
    g.Buttons[WB_CLOSE].Hover = 1;

    TDib dst;
    DibCreate24(dst, 880, 560);
    DibFillRect(dst, 0, 0, 880, 560, 0x303030);
    // WinOrder runs bottom to top, so later windows overpaint earlier ones. Hidden windows are
    // skipped.
    for (uint8_t i : field.WinOrder) {
        const TFloatWin& w = field.Wins[i];
        if (w.Visible) PaintWindow(dst, Everything(), w, skins);
    }
    // The glass is painted last, over every window.
    PaintWindow(dst, Everything(), g, skins);
    // The current pocket's caption bar is drawn active, the others not.
    const TFloatWin& cur = field.Wins[MW_POCKET + 1];
    const TFloatWin& other = field.Wins[MW_POCKET + 3];
    // The point (8, 8) from each pocket's corner is inside its caption bar, which differs between
    // the active and inactive looks.
    EXPECT_NE(DibGetPixel(dst, cur.Bounds.Left + 8, cur.Bounds.Top + 8),
              DibGetPixel(dst, other.Bounds.Left + 8, other.Bounds.Top + 8));
    // Saving the image happens only when the variable is set.
    if (const char* out = std::getenv("PARVEX_FLOATWIN_PNG")) {
        EXPECT_TRUE(ToImage(dst).save(QString::fromLocal8Bit(out)));
    }
    DibFree(dst);
}

}  // namespace
}  // namespace px
