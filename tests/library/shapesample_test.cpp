// The sample piece: rims, size, placement in the picture, and the dimmed
// halves of the option strips.
#include <gtest/gtest.h>

#include "imaging/draw.h"
#include "library/levelart.h"
#include "library/shapesample.h"

namespace px {
namespace {

constexpr TColor kFace = 0x506070;  // r 0x70, g 0x60, b 0x50
constexpr int32_t kShape = 2;

struct TOwned {
    TDib Dib;
    TOwned(int32_t w, int32_t h) {
        DibInit(Dib);
        DibCreate24(Dib, w, h);
    }
    ~TOwned() { DibFree(Dib); }
};

// Sources whose picture is one grey (or, with coded, red = x and green = y)
// and whose mask of kShape is white on the given rectangle of its 154 x 190.
struct SampleSources {
    TOwned Bkg{kShapeBkgW, kShapeBkgH};
    TOwned Masks{kShapeMasksW, kShapeMasksH};
    SampleSources(int32_t l, int32_t t, int32_t w, int32_t h, bool coded = false) {
        for (int32_t y = 0; y < kShapeBkgH; ++y)
            for (int32_t x = 0; x < kShapeBkgW; ++x) DibSetPixel(Bkg.Dib, x, y, coded ? MakeColor(x, y, 7) : 0x646464);
        DibFillRect(Masks.Dib, 0, 0, kShapeMasksW, kShapeMasksH, 0);
        DibFillRect(Masks.Dib, ShapeMaskLeft(kShape) + l, t, w, h, 0xFFFFFF);
    }
    TShapeSources Src() const { return {Bkg.Dib, Masks.Dib, kFace}; }
};

TEST(ShapeSample, SizeFortyEightFillsFiftySevenBySeventyOne) {
    int32_t w = 0, h = 0;
    ShapeSampleSize(48, w, h);
    EXPECT_EQ(w, 57);
    EXPECT_EQ(h, 71);
    ShapeSampleSize(128, w, h);
    EXPECT_EQ(w, 154);
    EXPECT_EQ(h, 190);
    ShapeSampleSize(129, w, h);  // 155 x 191 is beyond the picture: the whole picture
    EXPECT_EQ(w, 154);
    EXPECT_EQ(h, 190);

    // On a larger bitmap the piece covers exactly 57 x 71 in the middle.
    const SampleSources s(0, 0, kShapeBkgW, kShapeBkgH);
    TOwned dib(kShapeBkgW, kShapeBkgH);
    ASSERT_TRUE(DrawShapeSample(dib.Dib, 48, kShape, s.Src()));
    int32_t left = 1000, top = 1000, right = -1, bottom = -1;
    for (int32_t y = 0; y < dib.Dib.Height; ++y)
        for (int32_t x = 0; x < dib.Dib.Width; ++x)
            if (DibGetPixel(dib.Dib, x, y) != kFace) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, (154 - 57) / 2);
    EXPECT_EQ(top, (190 - 71) / 2);
    EXPECT_EQ(right - left + 1, 57);
    EXPECT_EQ(bottom - top + 1, 71);
}

// A mask that is the whole rectangle: light rim on the first row and
// column, dark on the last, the picture unchanged inside.
TEST(ShapeSample, RectangularMaskHasLightTopLeftAndDarkBottomRightRims) {
    const SampleSources s(0, 0, kShapeBkgW, kShapeBkgH);
    TOwned dib(57, 71);
    ASSERT_TRUE(DrawShapeSample(dib.Dib, 48, kShape, s.Src()));
    const TColor light = 0x828282, dark = 0x464646, plain = 0x646464;
    struct {
        int32_t x, y;
        TColor want;
        const char* why;
    } cases[] = {
        {0, 0, light, "top-left corner"},   {30, 0, light, "top row"},        {0, 40, light, "left column"},
        {56, 0, light, "top row beats the right edge"}, {0, 70, light, "left column beats the bottom row"},
        {56, 40, dark, "right column"},     {30, 70, dark, "bottom row"},     {56, 70, dark, "bottom-right corner"},
        {1, 1, plain, "inside"},            {55, 69, plain, "inside, next to the dark rim"},
    };
    for (const auto& c : cases) EXPECT_EQ(DibGetPixel(dib.Dib, c.x, c.y), c.want) << c.why;
}

// A smaller rectangle at size 128 (the mask one to one): the rims follow the
// mask's own edges, outside stays the face colour, and the first rule that
// applies wins.
TEST(ShapeSample, RimsFollowTheMaskEdges) {
    const SampleSources s(20, 30, 114, 130);  // inside x 20..133, y 30..159
    TOwned dib(kShapeBkgW, kShapeBkgH);
    ASSERT_TRUE(DrawShapeSample(dib.Dib, 128, kShape, s.Src()));
    const TColor light = 0x828282, dark = 0x464646, plain = 0x646464;
    struct {
        int32_t x, y;
        TColor want;
        const char* why;
    } cases[] = {
        {19, 80, kFace, "left of the piece"},  {20, 29, kFace, "above the piece"},
        {134, 80, kFace, "right of the piece"}, {60, 160, kFace, "below the piece"},
        {20, 80, light, "left edge"},           {60, 30, light, "top edge"},
        {133, 30, light, "top edge beats the right edge"}, {20, 159, light, "left edge beats the bottom edge"},
        {133, 80, dark, "right edge"},          {60, 159, dark, "bottom edge"},
        {21, 31, plain, "inside"},              {132, 158, plain, "inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(DibGetPixel(dib.Dib, c.x, c.y), c.want) << c.why;
}

TEST(ShapeSample, PieceIsCutFromTheMiddleOfThePicture) {
    const SampleSources s(0, 0, kShapeBkgW, kShapeBkgH, true);
    TOwned dib(57, 71);
    ASSERT_TRUE(DrawShapeSample(dib.Dib, 48, kShape, s.Src()));
    // Back starts at ((154 - 57) / 2, (190 - 71) / 2) = (48, 59).
    EXPECT_EQ(DibGetPixel(dib.Dib, 10, 20), MakeColor(48 + 10, 59 + 20, 7));
    EXPECT_EQ(DibGetPixel(dib.Dib, 55, 69), MakeColor(48 + 55, 59 + 69, 7));
}

TEST(ShapeSample, NothingButTheFaceForBadArguments) {
    const SampleSources s(0, 0, kShapeBkgW, kShapeBkgH);
    TOwned tiny(4, 4);
    TOwned dib(57, 71);
    struct {
        int32_t size, shape;
        const TDib* masks;
        const char* why;
    } cases[] = {
        {0, kShape, &s.Masks.Dib, "no size"},
        {-5, kShape, &s.Masks.Dib, "negative size"},
        {48, 8, &s.Masks.Dib, "shape style beyond the masks"},
        {48, -1, &s.Masks.Dib, "negative shape style"},
        {48, kShape, &tiny.Dib, "a mask picture smaller than its layout"},
    };
    for (const auto& c : cases) {
        DibFillRect(dib.Dib, 0, 0, 57, 71, 0x123456);
        EXPECT_FALSE(DrawShapeSample(dib.Dib, c.size, c.shape, {s.Bkg.Dib, *c.masks, kFace})) << c.why;
        EXPECT_EQ(DibGetPixel(dib.Dib, 28, 35), kFace) << c.why;
    }
}

TEST(ShapeSample, DisabledHalfIsTheUpperHalfDimmedExceptTheTransparentColour) {
    TOwned strip(3, 4);
    DibSetPixel(strip.Dib, 0, 0, 0xFFFFFF);  // transparent
    DibSetPixel(strip.Dib, 1, 0, 0x000000);
    DibSetPixel(strip.Dib, 2, 1, 0xC8640A);
    DibSetPixel(strip.Dib, 0, 3, 0x010203);  // lower half: overwritten
    MakeDisabledHalf(strip.Dib, 0x808080, 0xFFFFFF);
    EXPECT_EQ(DibGetPixel(strip.Dib, 0, 2), 0xFFFFFF);
    EXPECT_EQ(DibGetPixel(strip.Dib, 1, 2), 0x404040);
    EXPECT_EQ(DibGetPixel(strip.Dib, 2, 3), MakeColor(0x0A / 2 + 0x40, 0x64 / 2 + 0x40, 0xC8 / 2 + 0x40));
    EXPECT_EQ(DibGetPixel(strip.Dib, 0, 3), 0x404040);  // the black copied down, dimmed
    EXPECT_EQ(DibGetPixel(strip.Dib, 1, 0), 0x000000);  // upper half untouched
}

}  // namespace
}  // namespace px
