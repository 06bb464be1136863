// DibBlit and DibBlitKeyed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "imaging/draw.h"
#include "imaging/simd.h"
#include "simd_levels.h"

namespace px {
namespace {

// A clip box reaching far beyond every record in these tests, so only the records' own edges cut a
// blit.
TBox BigBox() {
    TBox b;
    BoxSetLTRB(b, -100000, -100000, 100000, 100000);
    return b;
}

// Copies all ImageSize bytes, row padding included, so a comparison also catches stray writes into
// padding.
std::vector<uint8_t> Bytes(const TDib& d) { return std::vector<uint8_t>(d.Bits, d.Bits + d.ImageSize); }

// Every byte gets a random value, padding and any alpha byte too.
void FillRandom(TDib& d, std::mt19937& rng) {
    for (int32_t i = 0; i < d.ImageSize; ++i) d.Bits[i] = static_cast<uint8_t>(rng());
}

// The blit's steps written out plainly, pixel by pixel.
// mode 0: DibBlit, 1: DibBlitKeyed.
void ReferenceBlit(int mode, const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src,
                   int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, const TBox& clip, TColor key) {
    // A record with Width 0, as left by DibFree or never created, means no blit at all.
    if (dst.Width == 0 || src.Width == 0) return;
    // An axis counts as stretched only when its size differs and the other axis matches; when both
    // differ, neither is stretched and the area is copied 1:1 over w x h. Both flags are taken
    // before clipping, since clipping changes w and h.
    const bool stretchX = w != srcW && h == srcH, stretchY = h != srcH && w == srcW;
    if (!DibClipBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH)) return;
    // Keeps the source origin as DibClipBlit left it, so it can be put back after BoxClipBlit,
    // which may change it.
    const int32_t keepX = srcX, keepY = srcY;
    if (!BoxClipBlit(clip, x, y, w, h, srcX, srcY)) return;
    // A stretched axis repeats one source column or row, so whatever BoxClipBlit did to that
    // coordinate is undone; a clip box cutting 5 pixels off the left of a stretched-X blit must
    // still read column keepX.
    if (stretchX) srcX = keepX;
    if (stretchY) srcY = keepY;
    int32_t kr, kg, kb;
    // The key is split into red, green and blue and compared below against the stored bytes, which
    // run blue, green, red.
    SplitColor(key, kr, kg, kb);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // A stretched axis reads the same source column, or row, for every i, or j.
            const uint8_t* s = DibPixelPtr(src, srcX + (stretchX ? 0 : i), srcY + (stretchY ? 0 : j));
            uint8_t* d = DibPixelPtr(dst, x + i, y + j);
            if (mode == 1) {
                // The keyed mode looks only at the three colour bytes: a match leaves the
                // destination pixel alone, otherwise the colour is copied and any destination
                // alpha byte keeps its value.
                if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
                for (int c = 0; c < 3; ++c) d[c] = s[c];
            } else if (src.HasAlpha) {
                // Alpha 255 copies, alpha 0 leaves the destination, and anything else blends and
                // truncates: d = 100, s = 50, a = 77 gives (100 * 178 + 50 * 77) / 255 = 21650 /
                // 255 = 84.
                const int32_t a = s[3];
                if (a == 255)
                    for (int c = 0; c < 3; ++c) d[c] = s[c];
                else if (a != 0)
                    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * (255 - a) + s[c] * a) / 255);
            } else {
                // A source without alpha is copied as it stands, whatever the destination format.
                for (int c = 0; c < 3; ++c) d[c] = s[c];
            }
        }
}

// New records start zero-filled, so white at alpha 128 over black gives 255 * 128 / 255 = 128,
// that is 0x80 in every channel.
TEST(DibBlit, HalfAlphaWhiteOnBlack) {
    TDib dst, src;
    DibCreate24(dst, 4, 4);
    DibCreate32(src, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            DibSetPixel(src, x, y, 0xFFFFFF);
            DibPixelPtr(src, x, y)[3] = 128;
        }
    DibBlit(dst, 0, 0, 4, 4, src, 0, 0, 4, 4, BigBox());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(DibGetPixel(dst, x, y), 0x808080);
    DibFree(dst);
    DibFree(src);
}

// Each case is one grey pixel: destination byte, source byte, source alpha and the expected blend;
// {1, 254, 254} gives (1 * 1 + 254 * 254) / 255 = 64517 / 255 = 253, so the division truncates.
TEST(DibBlit, AlphaTable) {
    struct Case {
        uint8_t d, s, a, expect;
    };
    const Case cases[] = {{0, 255, 128, 128}, {10, 200, 255, 200}, {10, 200, 0, 10},
                          {255, 0, 1, 254},   {100, 50, 77, 84},    {1, 254, 254, 253}};
    for (const Case& c : cases) {
        TDib dst, src;
        DibCreate32(dst, 1, 1);
        DibCreate32(src, 1, 1);
        std::memset(DibPixelPtr(dst, 0, 0), c.d, 3);
        DibPixelPtr(dst, 0, 0)[3] = 9;
        std::memset(DibPixelPtr(src, 0, 0), c.s, 3);
        DibPixelPtr(src, 0, 0)[3] = c.a;
        DibBlit(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, BigBox());
        const uint8_t* p = DibPixelPtr(dst, 0, 0);
        EXPECT_EQ(p[0], c.expect);
        EXPECT_EQ(p[1], c.expect);
        EXPECT_EQ(p[2], c.expect);
        EXPECT_EQ(p[3], 9);  // the destination's alpha is never written
        DibFree(dst);
        DibFree(src);
    }
}

// Source column 2, rows 3 to 12, is drawn into columns 5 to 54 and rows 2 to 11; every other pixel
// must stay 0.
TEST(DibBlit, StretchedColumnRepeats) {
    TDib dst, src;
    DibCreate24(dst, 60, 30);
    DibCreate24(src, 4, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 4; ++x) DibSetPixel(src, x, y, MakeColor(x * 50 + 1, y, 7));
    // W = 50, SrcW = 1, H = SrcH = 10: the source column at SrcX repeats.
    DibBlit(dst, 5, 2, 50, 10, src, 2, 3, 1, 10, BigBox());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const bool in = x >= 5 && x < 55 && y >= 2 && y < 12;
            // Each destination row y takes source row y - 2 + 3, the same value in every column of
            // the area.
            ASSERT_EQ(DibGetPixel(dst, x, y), in ? DibGetPixel(src, 2, y - 2 + 3) : 0) << x << "," << y;
        }
    DibFree(dst);
    DibFree(src);
}

TEST(DibBlit, StretchedRowRepeats) {
    TDib dst, src;
    DibCreate24(dst, 20, 40);
    DibCreate24(src, 20, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 20; ++x) DibSetPixel(src, x, y, MakeColor(x, y * 40 + 1, 9));
    // Y is stretched (h = 30, srcH = 1), so the five rows cut off at the top leave 25 rows, all
    // reading source row 4; following the cut would move srcY to 9, outside the 5-row source.
    DibBlit(dst, 0, -5, 20, 30, src, 0, 4, 20, 1, BigBox());  // cut at the top: row stays
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(DibGetPixel(dst, x, y), y < 25 ? DibGetPixel(src, x, 4) : 0) << x << "," << y;
    DibFree(dst);
    DibFree(src);
}

TEST(DibBlit, BothSizesDifferCopiesOneToOne) {
    std::mt19937 rng(1);
    TDib dst, src;
    DibCreate24(dst, 60, 30);
    DibCreate24(src, 60, 30);
    FillRandom(src, rng);
    // W = 50, SrcW = 1, H = 20, SrcH = 10: 50 x 20 pixels copied 1:1.
    DibBlit(dst, 0, 0, 50, 20, src, 3, 4, 1, 10, BigBox());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x)
            ASSERT_EQ(DibGetPixel(dst, x, y), (x < 50 && y < 20) ? DibGetPixel(src, x + 3, y + 4) : 0);
    DibFree(dst);
    DibFree(src);
}

TEST(DibBlit, ClipBoxAndEmptyRecords) {
    std::mt19937 rng(2);
    TDib dst, src, none;
    DibCreate24(dst, 30, 30);
    DibCreate24(src, 30, 30);
    FillRandom(src, rng);
    TBox clip;
    // Box edges are inclusive, so this clip covers pixels 10 to 19 on both axes, 10 x 10.
    BoxSetLTRB(clip, 10, 10, 19, 19);
    DibBlit(dst, 5, 5, 20, 20, src, 0, 0, 20, 20, clip);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const bool in = x >= 10 && x <= 19 && y >= 10 && y <= 19;
            // The blit puts src (0, 0) at (5, 5), so each pixel inside the clip shows src (x - 5,
            // y - 5).
            ASSERT_EQ(DibGetPixel(dst, x, y), in ? DibGetPixel(src, x - 5, y - 5) : 0);
        }
    const std::vector<uint8_t> before = Bytes(dst);
    // A default TBox is empty, so this blit draws nothing.
    TBox empty;
    DibBlit(dst, 0, 0, 30, 30, src, 0, 0, 30, 30, empty);
    // none was never created and has Width 0, so blits from or into it, keyed or not, change
    // nothing.
    DibBlit(dst, 0, 0, 30, 30, none, 0, 0, 30, 30, BigBox());
    DibBlit(none, 0, 0, 30, 30, src, 0, 0, 30, 30, BigBox());
    DibBlitKeyed(dst, 0, 0, 30, 30, none, 0, 0, 30, 30, BigBox(), 0);
    EXPECT_EQ(Bytes(dst), before);
    DibFree(dst);
    DibFree(src);
}

TEST(DibBlit, SourceAreaOutsideSrcReadsNothingOutside) {
    TDib dst, src;
    DibCreate24(dst, 20, 20);
    DibCreate24(src, 5, 5);
    DibFillRect(src, 0, 0, 5, 5, 0x111111);
    // Equal sizes, the area runs off Src: only the part inside is copied.
    DibBlit(dst, 0, 0, 10, 10, src, 2, -1, 10, 10, BigBox());
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(DibGetPixel(dst, x, y), (x < 3 && y >= 1 && y < 6) ? 0x111111 : 0) << x << "," << y;
    // A stretched axis whose column lies outside Src draws nothing.
    TDib dst2;
    DibCreate24(dst2, 20, 20);
    // X is stretched from column 7 of a 5-wide source, then a keyed blit stretches Y from row -3;
    // both lie outside Src, so dst2 stays zero.
    DibBlit(dst2, 0, 0, 10, 5, src, 7, 0, 1, 5, BigBox());
    DibBlitKeyed(dst2, 0, 0, 5, 10, src, 0, -3, 5, 1, BigBox(), 0xFF00FF);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(DibGetPixel(dst2, x, y), 0);
    DibFree(dst);
    DibFree(dst2);
    DibFree(src);
}

TEST(DibBlitKeyed, SkipsTheKeyColour) {
    TDib dst, src;
    DibCreate24(dst, 3, 1);
    DibCreate32(src, 3, 1);
    DibFillRect(dst, 0, 0, 3, 1, 0x222222);
    DibSetPixel(src, 0, 0, 0xFF00FF);  // the key
    DibSetPixel(src, 1, 0, 0xFE00FF);  // one byte off
    DibSetPixel(src, 2, 0, 0x000000);
    for (int32_t x = 0; x < 3; ++x) DibPixelPtr(src, x, 0)[3] = 0;  // alpha plays no part
    // The key carries an extra top byte, yet pixel 0 is still expected to be skipped, so only the
    // low three bytes of the key are compared.
    DibBlitKeyed(dst, 0, 0, 3, 1, src, 0, 0, 3, 1, BigBox(), 0x7FFF00FF);
    EXPECT_EQ(DibGetPixel(dst, 0, 0), 0x222222);
    // A pixel one byte off the key is copied like any other.
    EXPECT_EQ(DibGetPixel(dst, 1, 0), 0xFE00FF);
    EXPECT_EQ(DibGetPixel(dst, 2, 0), 0x000000);
    DibFree(dst);
    DibFree(src);
}

// Random blits of every format pair, with clipping, stretched axes and
// offsets, against the plain pixel-by-pixel reference. Source alphas are
// drawn so that 0 and 255 are common.
class DibBlitPaths : public SimdLevelTest {};
PX_AT_EVERY_SIMD_LEVEL(DibBlitPaths);

TEST_P(DibBlitPaths, MatchesPlainReferenceOnRandomBlits) {
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        // Even rounds test DibBlit and odd rounds DibBlitKeyed; each round picks 24 or 32 bits for
        // both records at random.
        const int mode = round % 2;
        const bool dst32 = rng() % 2, src32 = rng() % 2;
        TDib dst, src, ref;
        const int32_t dw = 1 + rng() % 70, dh = 1 + rng() % 20, sw = 1 + rng() % 70, sh = 1 + rng() % 20;
        dst32 ? DibCreate32(dst, dw, dh) : DibCreate24(dst, dw, dh);
        dst32 ? DibCreate32(ref, dw, dh) : DibCreate24(ref, dw, dh);
        src32 ? DibCreate32(src, sw, sh) : DibCreate24(src, sw, sh);
        FillRandom(dst, rng);
        // The reference record starts as a byte copy of dst, padding included, so both begin from
        // the same bytes.
        std::memcpy(ref.Bits, dst.Bits, dst.ImageSize);
        // Few colour levels, so the key colour is often met.
        const uint32_t levels = 2 + rng() % 3;
        for (int32_t y = 0; y < sh; ++y)
            for (int32_t x = 0; x < sw; ++x) {
                uint8_t* p = DibPixelPtr(src, x, y);
                // Each channel takes one of levels evenly spread values, and these always include
                // 0 and 255: with levels = 3 they are 0, 127 and 255. So both keys used below,
                // 0x000000 and 0xFFFFFF, can occur.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((rng() % levels) * 255 / (levels - 1));
                if (src32) {
                    const uint32_t r = rng() % 4;
                    // A quarter of the alphas are 0, a quarter are 255 and the rest are random, so
                    // the copy, skip and blend branches all run.
                    p[3] = r == 0 ? 0 : r == 1 ? 255 : static_cast<uint8_t>(rng());
                }
            }
        // Source area inside Src, as callers keep it.
        int32_t srcX = rng() % sw, srcY = rng() % sh;
        // srcX < sw and srcW <= sw - srcX keep the source area inside Src, and the same holds on
        // Y.
        int32_t srcW = 1 + rng() % (sw - srcX), srcH = 1 + rng() % (sh - srcY);
        int32_t w = srcW, h = srcH;
        const uint32_t shape = rng() % 4;
        if (shape == 1) w = 1 + rng() % 90;  // X stretched (or equal)
        if (shape == 2) h = 1 + rng() % 30;  // Y stretched (or equal)
        if (shape == 3) {                    // both differ: 1:1 over w x h, kept inside Src
            w = 1 + rng() % (sw - srcX);
            h = 1 + rng() % (sh - srcY);
        }
        // x runs from -20 to dw + 19 and y from -10 to dh + 9, so blits get cut on every side.
        const int32_t x = static_cast<int32_t>(rng() % (dw + 40)) - 20, y = static_cast<int32_t>(rng() % (dh + 20)) - 10;
        TBox clip;
        if (rng() % 3 == 0) {
            clip = BigBox();
        } else {
            const int32_t l = static_cast<int32_t>(rng() % (dw + 10)) - 5, t = static_cast<int32_t>(rng() % (dh + 10)) - 5;
            // The clip box may start off the record, and a zero width or height gives an empty box
            // that draws nothing.
            BoxSetXYWH(clip, l, t, static_cast<int32_t>(rng() % (dw + 5)), static_cast<int32_t>(rng() % (dh + 5)));
        }
        const TColor key = rng() % 2 ? 0xFFFFFF : 0x000000;
        if (mode == 0)
            DibBlit(dst, x, y, w, h, src, srcX, srcY, srcW, srcH, clip);
        else
            DibBlitKeyed(dst, x, y, w, h, src, srcX, srcY, srcW, srcH, clip, key);
        ReferenceBlit(mode, ref, x, y, w, h, src, srcX, srcY, srcW, srcH, clip, key);
        // Every byte must match, padding and any alpha byte included.
        ASSERT_EQ(Bytes(dst), Bytes(ref)) << "round " << round << " mode " << mode << " dst32 " << dst32
                                          << " src32 " << src32 << " x " << x << " y " << y << " w " << w
                                          << " h " << h << " src " << srcX << "," << srcY << " " << srcW << "x"
                                          << srcH;
        DibFree(dst);
        DibFree(src);
        DibFree(ref);
    }
}

// Every destination byte, source byte and alpha through both formats of
// destination: (d * (255 - a) + s * a) div 255.
TEST_P(DibBlitPaths, EveryAlphaOfEveryByte) {
    // Runs once with a 24-bit and once with a 32-bit destination; the source is 32-bit, so its
    // alpha is used.
    for (int dBpp = 3; dBpp <= 4; ++dBpp) {
        TDib dst, src;
        dBpp == 3 ? DibCreate24(dst, 256, 256) : DibCreate32(dst, 256, 256);
        DibCreate32(src, 256, 256);
        // For each alpha, column x sets the destination bytes and row y the source bytes, so one
        // 256 x 256 blit covers every pair of byte values; the records are refilled for each alpha
        // because the blit overwrites dst.
        for (int32_t a = 0; a < 256; ++a) {
            for (int32_t y = 0; y < 256; ++y)
                for (int32_t x = 0; x < 256; ++x) {
                    uint8_t* d = DibPixelPtr(dst, x, y);
                    d[0] = static_cast<uint8_t>(x);
                    d[1] = static_cast<uint8_t>(255 - x);
                    d[2] = static_cast<uint8_t>(x ^ 0x5A);
                    // y also goes into the destination's alpha, which is checked below to come
                    // through untouched.
                    if (dBpp == 4) d[3] = static_cast<uint8_t>(y);
                    uint8_t* s = DibPixelPtr(src, x, y);
                    s[0] = static_cast<uint8_t>(y);
                    s[1] = static_cast<uint8_t>(y);
                    s[2] = static_cast<uint8_t>(255 - y);
                    s[3] = static_cast<uint8_t>(a);
                }
            DibBlit(dst, 0, 0, 256, 256, src, 0, 0, 256, 256, BigBox());
            for (int32_t y = 0; y < 256; ++y)
                for (int32_t x = 0; x < 256; ++x) {
                    const uint8_t* d = DibPixelPtr(dst, x, y);
                    const int32_t dv[3] = {x, 255 - x, x ^ 0x5A}, sv[3] = {y, y, 255 - y};
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(d[c], (dv[c] * (255 - a) + sv[c] * a) / 255)
                            << "a " << a << " x " << x << " y " << y << " c " << c;
                    if (dBpp == 4) {
                        ASSERT_EQ(d[3], y);
                    }
                }
        }
        DibFree(dst);
        DibFree(src);
    }
}

}  // namespace
}  // namespace px
