// Lines, rectangles, tint, helpers, BoxClipBlit and AngleBetween.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "imaging/draw.h"

namespace px {
namespace {

using Pixel = std::pair<int32_t, int32_t>;

// The pixels of `d` that are not black.
std::set<Pixel> Lit(const TDib& d) {
    // The tests rely on a fresh bitmap reading as black everywhere, so the set holds exactly the
    // pixels that drawing changed, as (x, y).
    std::set<Pixel> s;
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x)
            if (DibGetPixel(d, x, y) != 0) s.insert({x, y});
    return s;
}

// Each case draws on its own 8 x 6 bitmap. The path depends on which end comes first: 0,0 to 4,2
// lights (1,1) and (3,2), while 4,2 to 0,0 lights (3,1) and (1,0), so the middle steps are not
// mirror images.
TEST(DibLine, Table) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::set<Pixel> expect;
    };
    // Lines are clipped pixel by pixel rather than rejected whole. For example, -3,-3 to 2,2 still
    // lights its three in-bounds points, and 7,-5 to 7,100 keeps rows 0 to 5 of the last column.
    const Case cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},  // drawn from its other end
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {2, 1, 5, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {5, 1, 2, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {6, 4, 6, 1, {{6, 1}, {6, 2}, {6, 3}, {6, 4}}},
        {-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // clipped point by point
        {9, 2, 9, 2, {}},                           // one point outside
        {-10, 2, -1, 2, {}},                        // run wholly outside
        {0, -5, 7, -5, {}},
        {7, -5, 7, 100, {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}}},  // last column
    };
    for (const Case& c : cases) {
        TDib d;
        DibCreate24(d, 8, 6);
        DibLine(d, c.x1, c.y1, c.x2, c.y2, 0x00FF00);
        EXPECT_EQ(Lit(d), c.expect) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        DibFree(d);
    }
}

// A run far wider than the 9-pixel row must fill exactly row 0. A run that starts on the last
// column and leaves the bitmap must light only that column.
TEST(DibLine, HorizontalRunIsClippedToTheRow) {
    TDib d;
    DibCreate24(d, 9, 3);
    DibLine(d, -10, 0, d.Width + 10, 0, 0x0000FF);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(DibGetPixel(d, x, y), y == 0 ? 0x0000FF : 0);
    DibFree(d);
    // DibFree released the first bitmap, so a new all-black one is needed for the second check.
    DibCreate24(d, 9, 3);
    DibLine(d, 8, 1, 20, 1, 0x0000FF);
    EXPECT_EQ(Lit(d), (std::set<Pixel>{{8, 1}}));
    DibFree(d);
}

// Alpha is set to 77 first, and drawing may write only the three colour bytes. Since MakeColor
// puts red in the low byte, 0x123456 lands at (2,2) in memory as blue 0x12, green 0x34, red 0x56.
TEST(DibLine, ColourBytesAndAlphaKept) {
    TDib d;
    DibCreate32(d, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) DibPixelPtr(d, x, y)[3] = 77;
    DibLine(d, 0, 0, 3, 3, 0x123456);
    DibLine(d, 0, 3, 3, 3, 0x123456);
    const uint8_t* p = DibPixelPtr(d, 2, 2);
    EXPECT_EQ(p[0], 0x12);
    EXPECT_EQ(p[1], 0x34);
    EXPECT_EQ(p[2], 0x56);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(DibPixelPtr(d, x, y)[3], 77);
    DibFree(d);
}

// Frames are outlines. A 3 x 3 frame at the origin leaves its centre (1,1) dark, and a 3 x 2 frame
// has no interior, so all six pixels light. The frame at -1,-1 keeps only its right column and
// bottom row, which fall at x = 1 and y = 1.
TEST(DibFrameRect, Table) {
    struct Case {
        int32_t x, y, w, h;
        std::set<Pixel> expect;
    };
    const Case cases[] = {
        {2, 2, 1, 1, {{2, 2}}},
        {1, 1, 3, 2, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {-1, -1, 3, 3, {{1, 0}, {1, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        TDib d;
        DibCreate24(d, 6, 5);
        DibFrameRect(d, c.x, c.y, c.w, c.h, 0xFFFFFF);
        EXPECT_EQ(Lit(d), c.expect);
        DibFree(d);
    }
}

// The box covers x 3..12 and y -1..1, which clips to x 3..4 and y 0..1, four pixels. A fresh
// 32-bit bitmap has alpha 0, and the fill must leave it at 0.
TEST(DibFillRect, ClipsAndKeepsAlpha) {
    TDib d;
    DibCreate32(d, 5, 4);
    DibFillRect(d, 3, -1, 10, 3, 0x010203);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(DibGetPixel(d, x, y), (x >= 3 && y <= 1) ? 0x010203 : 0);
            EXPECT_EQ(DibPixelPtr(d, x, y)[3], 0);
        }
    // Neither a box that starts at x = Width nor a zero-width box adds a pixel, so the count stays
    // at the first fill's four.
    DibFillRect(d, 5, 0, 3, 3, 0xFFFFFF);  // wholly outside
    DibFillRect(d, 0, 0, 0, 3, 0xFFFFFF);
    EXPECT_EQ(Lit(d).size(), 4u);
    TDib none;
    DibFillRect(none, 0, 0, 3, 3, 0xFFFFFF);
    DibFree(d);
}

// Worked numbers for (0,0): 0x808080 halves to 0x40 per channel. The colour 0x4020FF has red 0xFF,
// green 0x20 and blue 0x40, which halve to 0x7F, 0x10 and 0x20. At (2,1), 0x0A0B0C gives red
// 0x0C/2 = 6, green 5 and blue 5.
TEST(DibTintRect, HalvesAndSkipsTransparent) {
    TDib d;
    DibCreate24(d, 4, 3);
    DibFillRect(d, 0, 0, 4, 3, 0x808080);
    DibSetPixel(d, 1, 1, 0xFF00FF);
    DibSetPixel(d, 2, 1, 0x0A0B0C);
    DibTintRect(d, 0, 0, 4, 3, 0x4020FF, 0xFF00FF);
    EXPECT_EQ(DibGetPixel(d, 1, 1), 0xFF00FF);  // transparent: untouched
    // Per channel: pixel div 2 + colour div 2.
    EXPECT_EQ(DibGetPixel(d, 0, 0), MakeColor(0x40 + 0x7F, 0x40 + 0x10, 0x40 + 0x20));
    EXPECT_EQ(DibGetPixel(d, 2, 1), MakeColor(0x06 + 0x7F, 0x05 + 0x10, 0x05 + 0x20));
    DibFree(d);
}

// The box from -2,2 clips to row 2 alone, and a black tint halves 0x404040 there to 0x202020.
TEST(DibTintRect, ClipsToTheBitmap) {
    TDib d;
    DibCreate24(d, 4, 3);
    DibFillRect(d, 0, 0, 4, 3, 0x404040);
    DibTintRect(d, -2, 2, 100, 100, 0x000000, 0xFF00FF);
    // This check is run again after the outside boxes. A second tint would drop row 2 to 0x101010
    // or change another row.
    auto expectTintedRowOnly = [&](const char* after) {
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(DibGetPixel(d, x, y), y == 2 ? 0x202020 : 0x404040) << after << " at " << x << "," << y;
    };
    expectTintedRowOnly("the clipped tint");
    // Boxes wholly outside, beside and above, and empty ones tint nothing.
    const int32_t outside[][4] = {{4, 0, 2, 2}, {-5, -5, 3, 3}, {0, -3, 4, 3}, {0, 0, 0, 3}, {0, 0, 4, -1}};
    for (const auto& b : outside) DibTintRect(d, b[0], b[1], b[2], b[3], 0, 0xFF00FF);
    expectTintedRowOnly("tints outside");
    TDib none;
    DibTintRect(none, 0, 0, 2, 2, 0, 0);  // no bitmap: nothing to do, nothing read
    DibFree(d);
}

// Box edges are inclusive, so the box spans 10..19. When the left or top edge is cut, the source
// offset moves by the same amount: x 5 with width 10 loses 5 columns, giving x 10, width 5 and sx
// 105. Cutting the right or bottom edge only shortens the size.
TEST(BoxClipBlit, Table) {
    struct Case {
        int32_t x, y, w, h;
        bool ok;
        int32_t ex, ey, ew, eh, esx, esy;
    };
    // Box (10, 10)-(19, 19); source offset starts at (100, 200).
    const Case cases[] = {
        {5, 12, 10, 3, true, 10, 12, 5, 3, 105, 200},
        {15, 12, 10, 3, true, 15, 12, 5, 3, 100, 200},
        {12, 5, 3, 10, true, 12, 10, 3, 5, 100, 205},
        {12, 15, 3, 10, true, 12, 15, 3, 5, 100, 200},
        {0, 0, 40, 40, true, 10, 10, 10, 10, 110, 210},
        {0, 12, 10, 3, false, 0, 0, 0, 0, 0, 0},
        {20, 12, 10, 3, false, 0, 0, 0, 0, 0, 0},
        {12, 20, 3, 3, false, 0, 0, 0, 0, 0, 0},
        {19, 19, 1, 1, true, 19, 19, 1, 1, 100, 200},
    };
    TBox box;
    BoxSetLTRB(box, 10, 10, 19, 19);
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h, sx = 100, sy = 200;
        EXPECT_EQ(BoxClipBlit(box, x, y, w, h, sx, sy), c.ok);
        if (c.ok) {
            EXPECT_EQ(x, c.ex);
            EXPECT_EQ(y, c.ey);
            EXPECT_EQ(w, c.ew);
            EXPECT_EQ(h, c.eh);
            EXPECT_EQ(sx, c.esx);
            EXPECT_EQ(sy, c.esy);
        }
    }
    TBox empty;
    int32_t x = 0, y = 0, w = 100, h = 100, sx = 0, sy = 0;
    EXPECT_FALSE(BoxClipBlit(empty, x, y, w, h, sx, sy));
}

// If low is greater than high, ClampInt returns high. MakeColor does not mask, so a red of 256
// carries into green. SplitColor ignores the top byte, and SplitColorBGR takes blue from bits 16
// to 23.
TEST(Helpers, Table) {
    EXPECT_EQ(ClampInt(5, 10, 0), 0);  // High wins
    EXPECT_EQ(ClampInt(5, 0, 10), 5);
    EXPECT_EQ(ClampInt(-5, 0, 10), 0);
    EXPECT_EQ(ClampInt(15, 0, 10), 10);
    EXPECT_EQ(ClampToByte(300), 255);
    EXPECT_EQ(ClampToByte(-1), 0);
    EXPECT_EQ(ClampToByte(255), 255);
    EXPECT_EQ(ClampToByte(17), 17);
    EXPECT_EQ(MakeColor(1, 2, 3), 0x030201);
    EXPECT_EQ(MakeColor(256, 0, 0), 0x000100);  // no masking
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMin(3, -4), -4);
    int32_t r, g, b;
    SplitColor(0x7F123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);
    uint8_t bb, gg, rr;
    SplitColorBGR(0x00ABCDEF, bb, gg, rr);
    EXPECT_EQ(bb, 0xAB);
    EXPECT_EQ(gg, 0xCD);
    EXPECT_EQ(rr, 0xEF);
}

// The result is the angle at v between the rays to a and b, in radians from 0 to pi. A ray of zero
// length gives 0. Every case is checked for NaN, not only the long, nearly parallel ones.
TEST(AngleBetween, Table) {
    struct Case {
        TPoint a, v, b;
        double expect;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, pi / 2},
        {{5, 5}, {5, 5}, {0, 1}, 0.0},  // A on the vertex
        {{1, 0}, {0, 0}, {0, 0}, 0.0},  // B on the vertex
        {{3, 3}, {3, 3}, {3, 3}, 0.0},
        {{1, 0}, {0, 0}, {-1, 0}, pi},
        {{2, 0}, {0, 0}, {7, 0}, 0.0},
        {{1, 1}, {0, 0}, {1, 0}, pi / 4},
        // Nearly parallel long rays: the cosine may round above 1.
        {{100000, 99999}, {0, 0}, {100000, 99999}, 0.0},
        {{-100000, -99999}, {0, 0}, {100000, 99999}, pi},
    };
    for (const Case& c : cases) {
        const double got = AngleBetween(c.a, c.v, c.b);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_NEAR(got, c.expect, 1e-9);
    }
}

}  // namespace
}  // namespace px
