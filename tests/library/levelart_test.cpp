// The compiled-in pictures of the level page keep the layout the page cuts
// them at: sizes, masks that are white inside the piece and black between
// and around the pieces, white where the option pictures show the panel.
#include <QFile>

#include <gtest/gtest.h>

#include <span>

#include "imaging/dib.h"
#include "imaging/picture.h"
#include "library/levelart.h"

namespace px {
namespace {

struct TLoaded {
    TDib Dib;
    explicit TLoaded(const char* resource) {
        DibInit(Dib);
        QFile file(QString::fromLatin1(resource));
        if (!file.open(QIODevice::ReadOnly)) return;
        const QByteArray b = file.readAll();
        DibLoadPngMemory(Dib, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.constData()),
                                                       static_cast<size_t>(b.size())));
    }
    ~TLoaded() { DibFree(Dib); }
};

TEST(LevelArt, PicturesHaveTheirLayoutSizes) {
    const struct {
        const char* Resource;
        int W, H;
    } cases[] = {{kShapeBkgResource, kShapeBkgW, kShapeBkgH}, {kShapeMasksResource, kShapeMasksW, kShapeMasksH},
                 {kBordersResource, 203, 50},                  {kMixResource, 101, 50},
                 {kRotationResource, kRotationW, kRotationH}, {kFitResource, kFitW, kFitH},
                 {kSaveIconResource, 16, 16}};
    for (const auto& c : cases) {
        const TLoaded pic(c.Resource);
        EXPECT_EQ(pic.Dib.Width, c.W) << c.Resource;
        EXPECT_EQ(pic.Dib.Height, c.H) << c.Resource;
        EXPECT_EQ(pic.Dib.BytesPerPixel, 3) << c.Resource;
    }
}

TEST(LevelArt, MasksAreWhitePiecesOnBlackWithClearEdges) {
    const TLoaded masks(kShapeMasksResource);
    ASSERT_EQ(masks.Dib.Width, kShapeMasksW);
    for (int32_t y = 0; y < kShapeMasksH; ++y)
        for (int32_t x = 0; x < kShapeMasksW; ++x) {
            const TColor c = DibGetPixel(masks.Dib, x, y);
            ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << "a mask is white or black: " << x << "," << y;
        }
    for (int shape = 0; shape < kShapeMaskCount; ++shape) {
        const int32_t left = ShapeMaskLeft(shape);
        // The piece covers the middle, and never its box's edge: the sample
        // piece's rims come from the mask, not from where the box ends.
        EXPECT_EQ(DibGetPixel(masks.Dib, left + kShapeBkgW / 2, kShapeBkgH / 2), 0xFFFFFF) << shape;
        for (int32_t y = 0; y < kShapeMasksH; ++y) {
            EXPECT_EQ(DibGetPixel(masks.Dib, left - 1, y), 0) << "gap before mask " << shape;
            EXPECT_EQ(DibGetPixel(masks.Dib, left, y), 0) << "left edge of mask " << shape;
            EXPECT_EQ(DibGetPixel(masks.Dib, left + kShapeBkgW - 1, y), 0) << "right edge of mask " << shape;
        }
        for (int32_t x = left; x < left + kShapeBkgW; ++x) {
            EXPECT_EQ(DibGetPixel(masks.Dib, x, 0), 0) << "top edge of mask " << shape;
            EXPECT_EQ(DibGetPixel(masks.Dib, x, kShapeMasksH - 1), 0) << "bottom edge of mask " << shape;
        }
    }
}

// White shows the panel through the option pictures; their bottom-left
// corner decides the transparent colour.
TEST(LevelArt, OptionPicturesStandOnWhite) {
    const struct {
        const char* Resource;
        int Count;
    } strips[] = {{kBordersResource, kBorderCount}, {kMixResource, kMixCount}};
    for (const auto& s : strips) {
        const TLoaded pic(s.Resource);
        for (int i = 0; i < s.Count; ++i) {
            EXPECT_EQ(DibGetPixel(pic.Dib, kOptionPitch * i, kOptionSide - 1), 0xFFFFFF) << s.Resource << i;
            if (i > 0) {
                EXPECT_EQ(DibGetPixel(pic.Dib, kOptionPitch * i - 1, 20), 0xFFFFFF) << "gap " << s.Resource;
            }
        }
    }
    for (const char* r : {kRotationResource, kFitResource}) {
        const TLoaded pic(r);
        EXPECT_EQ(DibGetPixel(pic.Dib, 0, pic.Dib.Height - 1), 0xFFFFFF) << r;
    }
}

}  // namespace
}  // namespace px
