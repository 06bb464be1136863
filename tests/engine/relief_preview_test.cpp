#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/relief.h"
#include "imaging/dib.h"

namespace px {
namespace {

constexpr uint8_t kBackground = 0x98;
constexpr uint8_t kGrey = 100;

// A 16 x 16 preview: the piece is the square [2, 10) x [2, 10) (blue 0),
// the picture an even grey, the target the dialog's grey background.
struct TPreview {
    TDib Target, Mask, Picture;
    explicit TPreview(int32_t targetSize = 16) {
        DibCreate24(Target, targetSize, targetSize);
        DibCreate24(Mask, 16, 16);
        DibCreate24(Picture, 16, 16);
        for (int32_t y = 0; y < targetSize; ++y)
            for (int32_t x = 0; x < targetSize; ++x) DibSetPixel(Target, x, y, 0x989898);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const bool piece = x >= 2 && x < 10 && y >= 2 && y < 10;
                DibSetPixel(Mask, x, y, piece ? 0 : 0xFF0000);
                DibSetPixel(Picture, x, y, 0x646464);
            }
    }
    ~TPreview() {
        DibFree(Target);
        DibFree(Mask);
        DibFree(Picture);
    }
    // Blue, green, red of a target pixel.
    std::array<int, 3> At(int32_t x, int32_t y) const {
        const uint8_t* p = DibPixelPtr(Target, x, y);
        return {p[0], p[1], p[2]};
    }
};

std::array<int, 3> Grey(int v) { return {v, v, v}; }

struct TEmbossCase {
    uint8_t style;
    int32_t x, y;
    int value;
};

class PreviewEmbossTest : public ::testing::TestWithParam<TEmbossCase> {};

// Worked by hand: paper at the top-left corner 20 + 20 + 40 (2 - sqrt 2)
// = 63.43; at the bottom-left corner -10 (2 - sqrt 2) = -5.86, which the
// preview rounds to -6.
TEST_P(PreviewEmbossTest, PiecePixelIsThePictureLitByTheShade) {
    const TEmbossCase c = GetParam();
    TPreview v;
    DrawEmbossPreview(v.Target, v.Mask, v.Picture, 0, 0, c.style);
    EXPECT_EQ(v.At(c.x, c.y), Grey(c.value));
}

std::string CaseName(const ::testing::TestParamInfo<TEmbossCase>& info) {
    static const char* const kNames[] = {"None", "Paper", "Cardboard", "FatCard"};
    return std::string(kNames[info.param.style]) + "_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Styles, PreviewEmbossTest,
                         ::testing::Values(TEmbossCase{1, 2, 2, kGrey + 63}, TEmbossCase{1, 2, 9, kGrey - 6},
                                           TEmbossCase{1, 9, 9, kGrey - 63}, TEmbossCase{1, 6, 6, kGrey},
                                           TEmbossCase{3, 2, 2, kGrey + 79}, TEmbossCase{0, 2, 2, kGrey},
                                           TEmbossCase{0, 9, 9, kGrey}),
                         CaseName);

TEST(PreviewBorderTest, WoodStepsDarkenByTenAndStopAtThree) {
    TPreview v;
    // Red 255, green 128, blue 5: the blue runs out at the third step.
    DrawEmbossPreview(v.Target, v.Mask, v.Picture, 0x0580FF, 1, 0);
    EXPECT_EQ(v.At(10, 10), (std::array<int, 3>{5, 128, 255}));
    EXPECT_EQ(v.At(11, 11), (std::array<int, 3>{0, 118, 245}));
    EXPECT_EQ(v.At(12, 12), (std::array<int, 3>{0, 108, 235}));
    EXPECT_EQ(v.At(13, 13), Grey(kBackground));
    EXPECT_EQ(v.At(10, 5), (std::array<int, 3>{5, 128, 255}));  // right of the piece
    EXPECT_EQ(v.At(1, 5), Grey(kBackground));                   // left of it: nothing
    EXPECT_EQ(v.At(5, 1), Grey(kBackground));                   // above it: nothing
}

TEST(PreviewBorderTest, ShadowsFadeOverFiveSteps) {
    TPreview v;
    DrawEmbossPreview(v.Target, v.Mask, v.Picture, 0x0580FF, 2, 0);
    // 152 scaled by (256 - v) / 256 for v = 128, 100, 72, 44, 16.
    const int want[5] = {76, 92, 109, 125, 142};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(v.At(9 + k, 9 + k), Grey(want[k - 1])) << k;
    EXPECT_EQ(v.At(15, 15), Grey(kBackground));
}

TEST(PreviewBorderTest, NoBorderLeavesTheSurroundings) {
    TPreview v;
    DrawEmbossPreview(v.Target, v.Mask, v.Picture, 0x0580FF, 0, 2);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            if (x >= 2 && y >= 2 && x < 10 && y < 10) continue;
            ASSERT_EQ(v.At(x, y), Grey(kBackground)) << x << "," << y;
        }
}

TEST(PreviewBorderTest, SmallerTargetGetsOnlyWhatFits) {
    TPreview v(8);
    DrawEmbossPreview(v.Target, v.Mask, v.Picture, 0x0580FF, 2, 1);
    // The runs still see the whole mask: the target's edge is no piece edge.
    EXPECT_EQ(v.At(2, 2), Grey(kGrey + 63));
    EXPECT_EQ(v.At(7, 5), Grey(kGrey));
}

}  // namespace
}  // namespace px
