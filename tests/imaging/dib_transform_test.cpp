// Clipping, copies, resize and quarter turns of TDib records.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>
#include <random>

#include "imaging/dib.h"
#include "imaging/simd.h"
#include "simd_levels.h"

namespace px {
namespace {

// Fills only the Width * BytesPerPixel bytes of each row, leaving padding as it was.
void FillRandom(TDib& d, std::mt19937& rng) {
    for (int32_t y = 0; y < d.Height; ++y) {
        uint8_t* p = DibScanLine(d, y);
        for (int32_t i = 0; i < d.Width * d.BytesPerPixel; ++i) p[i] = static_cast<uint8_t>(rng());
    }
}

// Every pixel's stored bytes (colour and alpha), padding left out.
std::vector<uint8_t> Pixels(const TDib& d) {
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < d.Height; ++y) {
        const uint8_t* p = DibScanLine(d, y);
        v.insert(v.end(), p, p + d.Width * d.BytesPerPixel);
    }
    return v;
}

TEST(DibClipRect, Table) {
    struct Case {
        int32_t x, y, w, h;
        bool ok;
        int32_t ex, ey, ew, eh;
    };
    // A 10 x 8 bitmap.
    const Case cases[] = {
        {0, 0, 10, 8, true, 0, 0, 10, 8},    {-3, 0, 10, 8, true, 0, 0, 7, 8},
        {5, 0, 10, 8, true, 5, 0, 5, 8},     {0, -2, 10, 8, true, 0, 0, 10, 6},
        {0, 6, 10, 8, true, 0, 6, 10, 2},    {-5, -5, 30, 30, true, 0, 0, 10, 8},
        {10, 0, 5, 5, false, 0, 0, 0, 0},    {0, 8, 5, 5, false, 0, 0, 0, 0},
        {-5, 0, 5, 5, false, 0, 0, 0, 0},    {0, 0, 0, 5, false, 0, 0, 0, 0},
        {0, 0, 5, -1, false, 0, 0, 0, 0},    {9, 7, 1, 1, true, 9, 7, 1, 1},
    };
    // Each case clips x, y, w, h to the 10 x 8 record: {-3, 0, 10, 8} loses 3 columns on the left
    // and becomes 0, 0, 7, 8, while a size of 0 or less, or an area wholly outside, returns false.
    TDib d;
    DibCreate24(d, 10, 8);
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(DibClipRect(d, x, y, w, h), c.ok) << c.x << "," << c.y << "," << c.w << "," << c.h;
        if (c.ok) {
            EXPECT_EQ(x, c.ex);
            EXPECT_EQ(y, c.ey);
            EXPECT_EQ(w, c.ew);
            EXPECT_EQ(h, c.eh);
        }
    }
    DibFree(d);
}

TEST(DibClipBlit, Table) {
    struct Case {
        int32_t x, y, w, h, sx, sy, sw, sh;
        bool ok;
        int32_t ex, ey, ew, eh, esx, esy, esw, esh;
    };
    // A 100 x 50 destination.
    const Case cases[] = {
        // Equal sizes move the source; a stretched X axis keeps it.
        {-5, 0, 20, 10, 0, 0, 20, 10, true, 0, 0, 15, 10, 5, 0, 15, 10},
        {-5, 0, 20, 10, 0, 0, 1, 10, true, 0, 0, 15, 10, 0, 0, 1, 10},
        // Stretched Y axis, cut at the top.
        {0, -3, 10, 20, 7, 7, 10, 1, true, 0, 0, 10, 17, 7, 7, 10, 1},
        // Both sizes differ: neither axis stretched, source follows the cut.
        {-5, -3, 20, 20, 0, 0, 1, 1, true, 0, 0, 15, 17, 5, 3, 15, 17},
        // Cut at right and bottom.
        {90, 45, 20, 10, 0, 0, 20, 10, true, 90, 45, 10, 5, 0, 0, 10, 5},
        {100, 0, 5, 5, 0, 0, 5, 5, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 50, 5, 5, 0, 0, 5, 5, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {-20, 0, 20, 5, 0, 0, 20, 5, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // src is left empty; the expected results depend only on the 100 x 50 destination and the
    // sizes given.
    TDib dst, src;
    DibCreate24(dst, 100, 50);
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h, sx = c.sx, sy = c.sy, sw = c.sw, sh = c.sh;
        // In the first case x = -5 cuts 5 columns, so w becomes 15, and with equal sizes srcX
        // moves to 5 and srcW to 15; in the second, with srcW = 1, the source stays at 0 with srcW
        // 1.
        EXPECT_EQ(DibClipBlit(dst, x, y, w, h, src, sx, sy, sw, sh), c.ok);
        if (c.ok) {
            EXPECT_EQ((std::array<int32_t, 8>{x, y, w, h, sx, sy, sw, sh}),
                      (std::array<int32_t, 8>{c.ex, c.ey, c.ew, c.eh, c.esx, c.esy, c.esw, c.esh}));
        }
    }
    DibFree(dst);
}

TEST(DibCopyRect, CopiesClippedArea) {
    std::mt19937 rng(5);
    TDib src, dst;
    DibCreate24(src, 20, 10);
    DibCreate24(dst, 15, 12);
    FillRandom(src, rng);
    // Destination starts off its left and top edge: the source follows the cut.
    DibCopyRect(dst, -2, -1, 10, 6, src, 4, 3);
    for (int32_t y = 0; y < dst.Height; ++y)
        for (int32_t x = 0; x < dst.Width; ++x) {
            const bool in = x < 8 && y < 5;
            // 2 columns and 1 row are cut, so the source moves from (4, 3) to (6, 4) and 8 x 5
            // pixels remain.
            EXPECT_EQ(DibGetPixel(dst, x, y), in ? DibGetPixel(src, x + 6, y + 4) : 0) << x << "," << y;
        }
    DibFree(src);
    DibFree(dst);
}

TEST(DibCopyRect, NothingWithEmptyRecordsOrOutsideSource) {
    TDib src, dst, none;
    DibCreate24(src, 4, 4);
    DibCreate24(dst, 4, 4);

    // Each source row gets 12 bytes of 0x55, 4 pixels of 3 bytes.
    for (int32_t y = 0; y < 4; ++y) std::memset(DibScanLine(src, y), 0x55, 12);
    DibCopyRect(dst, 0, 0, 4, 4, none, 0, 0);
    DibCopyRect(none, 0, 0, 4, 4, src, 0, 0);
    // Partly outside the source: only the part inside is copied.
    DibCopyRect(dst, 0, 0, 4, 4, src, 2, -2);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(DibGetPixel(dst, x, y), (x < 2 && y >= 2) ? 0x555555 : 0) << x << "," << y;
    DibFree(src);
    DibFree(dst);
}

TEST(DibCopyRect, Between24And32Bit) {
    TDib a, b;
    DibCreate32(a, 3, 3);
    DibCreate24(b, 3, 3);
    DibSetPixel(a, 1, 1, 0x112233);
    DibPixelPtr(a, 1, 1)[3] = 200;
    // Copying from 32 to 24 bits keeps the colour and drops the alpha.
    DibCopyRect(b, 0, 0, 3, 3, a, 0, 0);
    EXPECT_EQ(DibGetPixel(b, 1, 1), 0x112233);
    DibPixelPtr(a, 1, 1)[3] = 200;
    DibSetPixel(b, 2, 2, 0x445566);
    DibCopyRect(a, 0, 0, 3, 3, b, 0, 0);
    EXPECT_EQ(DibGetPixel(a, 2, 2), 0x445566);
    // Copying from 24 bits writes alpha 0 into the 32-bit record, replacing the 200 set above.
    EXPECT_EQ(DibPixelPtr(a, 1, 1)[3], 0);
    DibFree(a);
    DibFree(b);
}

TEST(DibCreateFromBitmap, Owned24BitCopy) {
    std::mt19937 rng(9);
    auto bmp = TBitmap::Create(9, 5, 32);
    for (int32_t i = 0; i < bmp->WidthBytes * bmp->Height; ++i) bmp->Pixels[i] = static_cast<uint8_t>(rng());
    TDib view;
    DibAttach(bmp.get(), view);
    TDib copy;
    // DibCreateFromBitmap makes an owned 24-bit copy of the 32-bit bitmap; view, attached to the
    // same bitmap, supplies the values to compare against.
    DibCreateFromBitmap(copy, *bmp);
    EXPECT_EQ(copy.BytesPerPixel, 3);
    EXPECT_TRUE(copy.OwnsBitmap);
    EXPECT_NE(copy.Bitmap, bmp.get());
    ASSERT_EQ(copy.Width, 9);
    ASSERT_EQ(copy.Height, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(DibGetPixel(copy, x, y), DibGetPixel(view, x, y));
    // From its own bitmap: replaced by a copy, the old one freed afterwards.
    DibCreateFromBitmap(copy, *copy.Bitmap);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(DibGetPixel(copy, x, y), DibGetPixel(view, x, y));
    DibFree(copy);
    TBitmap empty;
    // A default TBitmap gives an empty record.
    DibCreateFromBitmap(copy, empty);
    EXPECT_EQ(copy.Width, 0);
}

// The bilinear resize, written out plainly from its formulas.
void ReferenceResize(TDib& dst, int32_t dstW, int32_t dstH, const TDib& src, int32_t srcW, int32_t srcH) {
    // Steps are fixed point with 15 fraction bits, (srcW - 1) * 32768 / dstW, so 2 to 4 columns
    // step 8192, a quarter pixel. Since i < dstW, X stays below (srcW - 1) << 15, so c0 is the
    // last column only when srcW is 1.
    const int32_t stepX = ((srcW - 1) << 15) / dstW, stepY = ((srcH - 1) << 15) / dstH;
    for (int32_t j = 0; j < dstH; ++j) {
        // r1, like c1 below, repeats the same row when r0 is the last one, so no read goes past
        // the source.
        const int32_t Y = j * stepY, r0 = Y >> 15, r1 = r0 < srcH - 1 ? r0 + 1 : r0, fy = Y & 0x7FFF;
        for (int32_t i = 0; i < dstW; ++i) {
            const int32_t X = i * stepX, c0 = X >> 15, c1 = c0 < srcW - 1 ? c0 + 1 : c0, fx = X & 0x7FFF;
            // The four weights sum to exactly 32768, so v >> 15 never exceeds 255; with fy = 0 and
            // fx = 8192 the top row gets 24576 and 8192 and the bottom row 0.
            const int32_t wTR = (fx * (32768 - fy)) >> 15, wTL = (32768 - fy) - wTR;
            const int32_t wBR = (fx * fy) >> 15, wBL = fy - wBR;
            uint8_t* o = DibPixelPtr(dst, i, j);
            for (int c = 0; c < 3; ++c) {
                const int32_t v = DibPixelPtr(src, c0, r0)[c] * wTL + DibPixelPtr(src, c1, r0)[c] * wTR +
                                  DibPixelPtr(src, c0, r1)[c] * wBL + DibPixelPtr(src, c1, r1)[c] * wBR;
                // Shifting truncates: 255 * 8192 >> 15 = 63.75 gives 63.
                o[c] = static_cast<uint8_t>(v >> 15);
            }
        }
    }
}

TEST(DibResize, OnePixelFillsEverything) {
    TDib src, dst;
    DibCreate24(src, 1, 1);
    DibSetPixel(src, 0, 0, 0x123456);
    DibCreate24(dst, 10, 10);
    // A 1 x 1 source has step 0 and clamps both neighbours to itself, so the whole weight falls on
    // that one pixel.
    DibResize(dst, src);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(DibGetPixel(dst, x, y), 0x123456);
    DibFree(src);
    DibFree(dst);
}

TEST(DibResize, BlackWhiteToFour) {
    TDib src, dst;
    DibCreate24(src, 2, 1);
    DibSetPixel(src, 0, 0, 0x000000);
    DibSetPixel(src, 1, 0, 0xFFFFFF);
    DibCreate24(dst, 4, 1);
    DibResize(dst, src);
    // Columns sit at X = 0, 8192, 16384 and 24576, weighting white by 0, 1/4, 1/2 and 3/4 of 255,
    // truncated to 0, 63, 127 and 191.
    const int32_t expect[] = {0, 63, 127, 191};
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(DibGetPixel(dst, x, 0), expect[x] * 0x010101) << x;
    DibFree(src);
    DibFree(dst);
}

void CheckResize(std::mt19937& rng, int32_t sw, int32_t sh, int32_t dw, int32_t dh) {
    TDib src, dst, ref;
    DibCreate24(src, sw, sh);
    DibCreate24(dst, dw, dh);
    DibCreate24(ref, dw, dh);
    FillRandom(src, rng);
    DibResize(dst, src);
    ReferenceResize(ref, dw, dh, src, sw, sh);
    // Compared without row padding.
    ASSERT_EQ(Pixels(dst), Pixels(ref)) << sw << "x" << sh << " -> " << dw << "x" << dh;
    DibFree(src);
    DibFree(dst);
    DibFree(ref);
}

TEST(DibResize, MatchesThePlainFormulas) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int32_t sw = 1 + rng() % 40, sh = 1 + rng() % 40, dw = 1 + rng() % 70, dh = 1 + rng() % 70;
        CheckResize(rng, sw, sh, dw, dh);
        // An ASSERT inside CheckResize ends only the helper, so the loop stops here on the first
        // fatal failure.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(DibResizeArea, AreaMatchesFormulasAndLeavesTheRest) {
    std::mt19937 rng(12);
    for (int round = 0; round < 200; ++round) {
        const int32_t sW = 1 + rng() % 30, sH = 1 + rng() % 30, dW = 1 + rng() % 30, dH = 1 + rng() % 30;
        // Each area fits inside its record: sw <= sW, sh <= sH, dw <= dW and dh <= dH.
        const int32_t sw = 1 + rng() % sW, sh = 1 + rng() % sH, dw = 1 + rng() % dW, dh = 1 + rng() % dH;
        TDib src, dst, ref;
        DibCreate24(src, sW, sH);
        DibCreate24(dst, dW, dH);
        DibCreate24(ref, dW, dH);
        FillRandom(src, rng);
        FillRandom(dst, rng);
        // ref starts as a byte copy of the random dst, and ReferenceResize writes only the dw x dh
        // area at (0, 0), so equality also shows the rest of dst keeps its bytes.
        std::memcpy(ref.Bits, dst.Bits, dst.ImageSize);
        DibResizeArea(dst, dw, dh, src, sw, sh);
        ReferenceResize(ref, dw, dh, src, sw, sh);
        ASSERT_EQ(Pixels(dst), Pixels(ref));
        DibFree(src);
        DibFree(dst);
        DibFree(ref);
    }
}

TEST(DibResizeArea, BadSizesDoNothing) {
    struct Case {
        int32_t dw, dh, sw, sh;
    };
    // Records: dst 8 x 6, src 5 x 4.
    const Case cases[] = {{0, 6, 5, 4},  {8, 0, 5, 4},  {8, 6, 0, 4},  {8, 6, 5, 0},  {-1, 6, 5, 4},
                          {9, 6, 5, 4},  {8, 7, 5, 4},  {8, 6, 6, 4},  {8, 6, 5, 5},  {1000, 1000, 5, 4},
                          {8, 6, 1000, 1000}};
    // Each case has a size of 0 or less, or one larger than its record (9 > 8, 6 > 5 and so on),
    // and must leave dst unchanged.
    std::mt19937 rng(3);
    TDib src, dst;
    DibCreate24(src, 5, 4);
    DibCreate24(dst, 8, 6);
    FillRandom(src, rng);
    FillRandom(dst, rng);
    const std::vector<uint8_t> before = Pixels(dst);
    for (const Case& c : cases) {
        DibResizeArea(dst, c.dw, c.dh, src, c.sw, c.sh);
        EXPECT_EQ(Pixels(dst), before) << c.dw << "," << c.dh << "," << c.sw << "," << c.sh;
    }
    TDib none;
    // An empty record on either side of DibResize also changes nothing.
    DibResize(dst, none);
    DibResize(none, src);
    EXPECT_EQ(Pixels(dst), before);
    DibFree(src);
    DibFree(dst);
}

TEST(DibRotate90, ThreeByTwo) {
    TDib src, dst;
    DibCreate24(src, 3, 2);
    int32_t c = 1;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) DibSetPixel(src, x, y, c++ * 0x010203);
    DibRotate90(dst, src);
    ASSERT_EQ(dst.Width, 2);
    ASSERT_EQ(dst.Height, 3);
    EXPECT_EQ(dst.BytesPerPixel, 3);
    EXPECT_EQ(DibGetPixel(dst, 1, 0), DibGetPixel(src, 0, 0));  // top right = source top left
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(DibGetPixel(dst, 2 - 1 - y, x), DibGetPixel(src, x, y));
    DibFree(src);
    DibFree(dst);
}

TEST(DibRotate90, FourTurnsGiveThePictureBack) {
    std::mt19937 rng(4);
    // Single pixels, odd widths and widths that are not a multiple of 4 vary the row padding of
    // both records.
    const int32_t sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 3}, {33, 17}, {64, 64}, {130, 67}};
    for (const auto& s : sizes) {
        TDib a, b;
        DibCreate24(a, s[0], s[1]);
        FillRandom(a, rng);
        const std::vector<uint8_t> start = Pixels(a);
        DibRotate90(b, a);
        for (int32_t y = 0; y < a.Height; ++y)
            for (int32_t x = 0; x < a.Width; ++x)
                ASSERT_EQ(DibGetPixel(b, a.Height - 1 - y, x), DibGetPixel(a, x, y));
        // Four turns in all bring back the starting pixels.
        DibRotate90(a, b);
        DibRotate90(b, a);
        DibRotate90(a, b);
        EXPECT_EQ(Pixels(a), start);
        // b takes a fifth turn, so it holds the once-turned picture that the in-place turn on a
        // must match.
        DibRotate90(b, a);
        DibRotate90(a, a);  // into itself: the same as into another record
        ASSERT_EQ(a.Width, s[1]);
        ASSERT_EQ(a.Height, s[0]);
        EXPECT_EQ(Pixels(a), Pixels(b));
        DibFree(a);
        DibFree(b);
    }
}

TEST(DibRotate90, From32BitGives24Bit) {
    TDib a, b;
    DibCreate32(a, 4, 2);
    DibSetPixel(a, 3, 1, 0xABCDEF);
    DibRotate90(b, a);
    EXPECT_EQ(b.BytesPerPixel, 3);
    // src (3, 1) of a 4 x 2 record goes to (2 - 1 - 1, 3) = (0, 3).
    EXPECT_EQ(DibGetPixel(b, 0, 3), 0xABCDEF);
    DibFree(a);
    DibFree(b);
}

TEST(DibRotate90Margin, StripsStayRightAndBottom) {
    std::mt19937 rng(6);
    const int32_t margins[] = {0, 1, 2, 5, 9, 12, -3};
    for (int32_t m : margins) {
        TDib src, dst;
        DibCreate24(src, 9, 6);
        FillRandom(src, rng);
        DibRotate90Margin(dst, src, m);
        ASSERT_EQ(dst.Width, 6);
        ASSERT_EQ(dst.Height, 9);
        // A negative margin acts as 0.
        const int32_t mm = m < 0 ? 0 : m;
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                // The turned record keeps its full size; its last mm columns and rows stay zero,
                // and margins of 9 or 12 leave the whole record zero.
                const bool strip = x >= 6 - mm || y >= 9 - mm;
                // Dst (H - M - 1 - sy, sx) = Src (sx, sy).
                const int32_t expect = strip ? 0 : DibGetPixel(src, y, 6 - mm - 1 - x);
                EXPECT_EQ(DibGetPixel(dst, x, y), expect) << "margin " << m << " at " << x << "," << y;
            }
        DibFree(src);
        DibFree(dst);
    }
}

TEST(DibRotate90, EmptySourceGivesEmptyRecord) {
    TDib none, dst;
    DibCreate24(dst, 3, 3);
    DibRotate90(dst, none);
    // The source has Width 0, so dst is left empty even though it held a 3 x 3 picture.
    EXPECT_EQ(dst.Width, 0);
}

class ResizePaths : public SimdLevelTest {};
PX_AT_EVERY_SIMD_LEVEL(ResizePaths);

// Wide rows, so that the kernels run: growing, shrinking by every factor
// up to 4 (each kernel has its own limit), rows with fy = 0 and columns
// with fx = 0.
TEST_P(ResizePaths, MatchesThePlainFormulas) {
    std::mt19937 rng(41);
    // The cases shrink the width by factors 2.5, 2.8, 3 and 4 and grow it from 33 and from 2
    // columns.
    const int32_t cases[][4] = {
        {4000, 7, 1920, 3},  // the benchmark's factor
        {201, 9, 100, 4},    // sw - 1 = 2 dw: fx = 0 in every column
        {300, 9, 100, 4},    // sh - 1 = 2 dh: fy = 0 in every row
        {96, 5, 96, 5},      {97, 5, 32, 5},  {250, 3, 100, 3}, {280, 3, 100, 3},
        {300, 3, 100, 3},    {400, 3, 100, 3}, {33, 4, 200, 9}, {2, 2, 64, 3},
    };
    for (const auto& c : cases) CheckResize(rng, c[0], c[1], c[2], c[3]);
    for (int round = 0; round < 150; ++round)
        CheckResize(rng, 1 + rng() % 400, 1 + rng() % 12, 1 + rng() % 300, 1 + rng() % 10);
}

// The turn written out plainly: a zero-filled record, then
// Dst (H - M - 1 - y, x) = Src (x, y) over the area without the margins.
void ReferenceRotate(TDib& dst, const TDib& src, int32_t m) {
    // A new record starts zero-filled, so margins and padding read 0 unless written.
    DibCreate24(dst, src.Height, src.Width);
    // The last m rows and columns of the source are left out; when m reaches the width or height
    // the loop makes no pass and the record stays zero.
    for (int32_t y = 0; y < src.Height - m; ++y)
        for (int32_t x = 0; x < src.Width - m; ++x) DibSetPixel(dst, src.Height - m - 1 - y, x, DibGetPixel(src, x, y));
}

class RotatePaths : public SimdLevelTest {};
PX_AT_EVERY_SIMD_LEVEL(RotatePaths);

// Random sizes and margins, into a new record and into a reused dirty one:
// every byte (padding included) equals the plain turn's.
TEST_P(RotatePaths, MatchesPlainTurn) {
    std::mt19937 rng(31);
    for (int round = 0; round < 200; ++round) {
        const int32_t w = 1 + rng() % 90, h = 1 + rng() % 90;
        // A third of the rounds use no margin and the rest 0 to 11, which can exceed small sizes.
        const int32_t m = rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() % 12);
        TDib src, ref, dst;
        (round % 3 == 0) ? DibCreate32(src, w, h) : DibCreate24(src, w, h);
        FillRandom(src, rng);
        ReferenceRotate(ref, src, m);
        DibRotate90Margin(dst, src, m);  // new record
        ASSERT_EQ(dst.ImageSize, ref.ImageSize);
        ASSERT_EQ(std::vector<uint8_t>(dst.Bits, dst.Bits + dst.ImageSize),
                  std::vector<uint8_t>(ref.Bits, ref.Bits + ref.ImageSize))
            << w << "x" << h << " margin " << m;
        // Every byte is dirtied, padding included, so the reused turn must write the margins and
        // padding itself instead of relying on zero-fill.
        for (int32_t i = 0; i < dst.ImageSize; ++i) dst.Bits[i] = static_cast<uint8_t>(rng());
        uint8_t* const kept = dst.Bits;
        DibRotate90Margin(dst, src, m);  // owned 24-bit record of the turned size: reused
        // An owned 24-bit record of the turned size keeps its pixel buffer.
        EXPECT_EQ(dst.Bits, kept);
        ASSERT_EQ(std::vector<uint8_t>(dst.Bits, dst.Bits + dst.ImageSize),
                  std::vector<uint8_t>(ref.Bits, ref.Bits + ref.ImageSize))
            << w << "x" << h << " margin " << m << " (reused)";
        DibFree(src);
        DibFree(ref);
        DibFree(dst);
    }
}

TEST_P(RotatePaths, AViewIsNotReused) {
    TDib src, dst;
    DibCreate24(src, 16, 8);
    auto bmp = TBitmap::Create(8, 16, 24);
    DibAttach(bmp.get(), dst);
    // dst is expected to end up with a bitmap of its own rather than writing into bmp.
    DibRotate90(dst, src);
    EXPECT_NE(dst.Bitmap, bmp.get());
    EXPECT_TRUE(dst.OwnsBitmap);
    DibFree(dst);
    DibFree(src);
}

}  // namespace
}  // namespace px
