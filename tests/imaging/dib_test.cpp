// TDib records: making, freeing, addressing, clipping, copies.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/dib.h"

namespace px {
namespace {

TEST(BitmapCreate, ZeroFilledAndPadded) {
    auto bmp = TBitmap::Create(7, 3, 24);
    ASSERT_TRUE(bmp);
    // 7 pixels of 3 bytes take 21 bytes, padded to 24, a multiple of 4; at 32 bits the 28 bytes
    // need no padding.
    EXPECT_EQ(bmp->WidthBytes, 24);
    // New pixels start at zero.
    for (int i = 0; i < 24 * 3; ++i) ASSERT_EQ(bmp->Pixels[i], 0);
    bmp = TBitmap::Create(7, 3, 32);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->WidthBytes, 28);
}

TEST(BitmapCreate, RefusesBadSizes) {
    struct Case {
        int32_t w, h, bpp;
    };
    // Refused: a side of 0 or less, bits per pixel other than 24 or 32, and sizes too big to hold,
    // such as 100000 x 100000 at 4 bytes, which is 40 billion bytes.
    const Case cases[] = {{0, 5, 24},         {5, 0, 24},         {-1, 5, 24},         {5, -1, 32},
                          {5, 5, 8},          {5, 5, 16},         {5, 5, 0},           {1 << 30, 1 << 30, 24},
                          {100000, 100000, 32}, {0x7fffffff, 1, 24}};
    for (const Case& c : cases) EXPECT_EQ(TBitmap::Create(c.w, c.h, c.bpp), nullptr) << c.w << "x" << c.h;
}

TEST(Dib, StrideOfSevenPixels24Bit) {
    TDib d;
    EXPECT_FALSE(DibCreate24(d, 7, 2));
    // Stride is the padded row of 24 bytes, so ImageSize is 24 * 2 = 48.
    EXPECT_EQ(d.Stride, 24);
    EXPECT_EQ(d.BytesPerPixel, 3);
    EXPECT_EQ(d.Width, 7);
    EXPECT_EQ(d.Height, 2);
    EXPECT_EQ(d.ImageSize, 48);
    EXPECT_FALSE(d.HasAlpha);
    EXPECT_TRUE(d.OwnsBitmap);
    EXPECT_NE(d.Bitmap, nullptr);
    DibFree(d);
}

TEST(Dib, Create32HasAlpha) {
    TDib d;
    EXPECT_TRUE(DibCreate32(d, 5, 3));
    EXPECT_EQ(d.Stride, 20);
    EXPECT_EQ(d.BytesPerPixel, 4);
    EXPECT_TRUE(d.HasAlpha);
    DibFree(d);
    // DibFree zeroes the size fields and drops the bitmap pointer.
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.Height, 0);
    EXPECT_EQ(d.ImageSize, 0);
    EXPECT_EQ(d.Bitmap, nullptr);
}

TEST(Dib, CreateFailureLeavesWidthZero) {
    TDib d;
    DibCreate32(d, 4, 4);
    // After a failed call the record is empty (Width 0, Bits null), even though it held a 4 x 4
    // bitmap before.
    EXPECT_FALSE(DibCreate32(d, 100000, 100000));  // too big: refused
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.Bits, nullptr);
    EXPECT_FALSE(DibCreate24(d, 0, 10));
    EXPECT_EQ(d.Width, 0);
    EXPECT_FALSE(DibCreate24(d, 10, -1));
    EXPECT_EQ(d.Width, 0);
}

TEST(Dib, CreateAgainFreesTheOldBitmap) {
    TDib d;
    DibCreate24(d, 10, 10);
    DibCreate32(d, 20, 5);  // the leak checker fails the run if the first leaked
    EXPECT_EQ(d.Width, 20);
    DibFree(d);
}

TEST(Dib, FreeOnInitialisedRecordDoesNothing) {
    TDib d;
    DibInit(d);
    // DibFree leaves an initialised record empty and can be called on it again.
    DibFree(d);
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.Bitmap, nullptr);
    DibFree(d);
}

TEST(Dib, AttachIsAViewThatFreeDoesNotRelease) {
    auto bmp = TBitmap::Create(6, 4, 32);
    TDib d;
    EXPECT_TRUE(DibAttach(bmp.get(), d));
    EXPECT_FALSE(d.OwnsBitmap);
    EXPECT_EQ(d.Bitmap, bmp.get());
    EXPECT_EQ(d.Bits, bmp->Pixels.get());
    // The view uses the bitmap's own pixels: 6 pixels at 4 bytes give a stride of 24, and 4 rows
    // give 96 bytes.
    EXPECT_EQ(d.Stride, 24);
    EXPECT_EQ(d.ImageSize, 96);
    // What is drawn through the view lands in the bitmap, and freeing the
    // view leaves the bitmap and its pixels to their owner.
    DibSetPixel(d, 0, d.Height - 1, 0x0A0B0C);
    DibFree(d);
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.Bits, nullptr);
    ASSERT_NE(bmp->Pixels, nullptr);
    EXPECT_EQ(bmp->Width, 6);
    EXPECT_EQ(bmp->Pixels[0], 0x0A);  // bottom row first; blue, green, red
    EXPECT_EQ(bmp->Pixels[1], 0x0B);
    EXPECT_EQ(bmp->Pixels[2], 0x0C);

    auto bmp24 = TBitmap::Create(3, 3, 24);
    // Only 32-bit bitmaps attach here; the 24-bit one and a null bitmap are refused.
    EXPECT_FALSE(DibAttach(bmp24.get(), d));
    EXPECT_EQ(d.BytesPerPixel, 3);
    EXPECT_FALSE(DibAttach(nullptr, d));
    EXPECT_EQ(d.Width, 0);
}

TEST(Dib, ScanLinesRunBottomUp) {
    TDib d;
    DibCreate24(d, 5, 4);
    // Row Height - 1 is stored first, so in 4 rows, row 0 starts 3 strides in, and each row y lies
    // one stride below row y - 1.
    EXPECT_EQ(DibScanLine(d, d.Height - 1), d.Bits);
    EXPECT_EQ(DibScanLine(d, 0), d.Bits + 3 * d.Stride);
    for (int y = 1; y < d.Height; ++y) EXPECT_EQ(DibScanLine(d, y), DibScanLine(d, y - 1) - d.Stride);
    // A pixel pointer is its row plus x * BytesPerPixel: 2 * 3 = 6.
    EXPECT_EQ(DibPixelPtr(d, 2, 1), DibScanLine(d, 1) + 6);
    DibFree(d);
}

TEST(Dib, GetAndSetPixel) {
    TDib d;
    DibCreate24(d, 4, 3);
    uint8_t* p = DibPixelPtr(d, 1, 2);
    p[0] = 0x30;  // blue
    p[1] = 0x20;  // green
    p[2] = 0x10;  // red
    // DibGetPixel puts red in the low byte, then green, then blue.
    EXPECT_EQ(DibGetPixel(d, 1, 2), 0x10 + 0x20 * 256 + 0x30 * 65536);
    DibSetPixel(d, 3, 0, 0x00ABCDEF);
    const uint8_t* q = DibPixelPtr(d, 3, 0);
    // Stored order is blue, green, red, so 0x00ABCDEF puts 0xAB first and 0xEF last.
    EXPECT_EQ(q[0], 0xAB);
    EXPECT_EQ(q[1], 0xCD);
    EXPECT_EQ(q[2], 0xEF);
    EXPECT_EQ(DibGetPixel(d, 3, 0), 0x00ABCDEF);
    struct Case {
        int32_t x, y;
    };
    const Case outside[] = {{4, 0}, {0, -1}, {-1, 0}, {0, 3}, {100, 100}};
    // Reads outside the record, or from a freed one, give -1.
    for (const Case& c : outside) EXPECT_EQ(DibGetPixel(d, c.x, c.y), -1);
    DibFree(d);
    EXPECT_EQ(DibGetPixel(d, 0, 0), -1);
}

TEST(Dib, SetPixelLeavesAlpha) {
    TDib d;
    DibCreate32(d, 2, 2);
    DibPixelPtr(d, 1, 1)[3] = 99;
    // DibSetPixel writes the three colour bytes only, leaving the alpha of a 32-bit pixel.
    DibSetPixel(d, 1, 1, 0x123456);
    EXPECT_EQ(DibPixelPtr(d, 1, 1)[3], 99);
    EXPECT_EQ(DibGetPixel(d, 1, 1), 0x123456);
    DibFree(d);
}

TEST(Dib, GetAlpha) {
    TDib d32, d24;
    DibCreate32(d32, 3, 3);
    DibCreate24(d24, 3, 3);
    DibPixelPtr(d32, 2, 1)[3] = 77;
    EXPECT_EQ(DibGetAlpha(d32, 2, 1), 77);
    EXPECT_EQ(DibGetAlpha(d32, 0, 0), 0);
    EXPECT_EQ(DibGetAlpha(d32, 3, 0), 0);
    // A 24-bit record reads alpha 255 inside, and both formats read 0 outside.
    EXPECT_EQ(DibGetAlpha(d24, 1, 1), 255);
    EXPECT_EQ(DibGetAlpha(d24, -1, 1), 0);
    EXPECT_EQ(DibGetAlpha(d24, 1, 3), 0);
    DibFree(d32);
    DibFree(d24);
}

}  // namespace
}  // namespace px
