#include <gtest/gtest.h>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kPiece = PieceColour(125, 0, 128);
constexpr TColor kOther = PieceColour(50, 0, 128);

// A 60 x 40 picture: the piece fills columns 0 to 9, another piece columns 40
// to 59 but for a white notch, and a white band runs between them.
struct TField {
    TMask mask{65, 45};
    TField() {
        mask.Clear(0);  // the black strips beyond the picture
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x) mask.Set(x, y, x < 10 ? kPiece : x >= 40 ? kOther : kWhite);
        // A white notch in the other piece, walled off from the band.
        for (int32_t y = 5; y < 8; ++y)
            for (int32_t x = 50; x < 53; ++x) mask.Set(x, y, kWhite);
    }
};

// A white region the piece touches inside the tidied rectangle is taken
// whole, also where it runs beyond the rectangle, and the box holds all of
// it; white the piece does not touch stays.
TEST(TidyPieceBox, TakesTheWhiteRegionItTouchesWhole) {
    TField f;
    TRect box;
    TidyPieceBox(f.mask, 60, 40, TRect{0, 0, 15, 39}, kPiece, box);
    EXPECT_EQ(box, (TRect{0, 0, 39, 39}));
    EXPECT_EQ(f.mask.At(39, 20), kPiece);
    EXPECT_EQ(f.mask.At(51, 6), kWhite);
    EXPECT_EQ(f.mask.At(45, 20), kOther);
    EXPECT_EQ(f.mask.At(60, 20), 0);  // the strip is no part of the picture
}

// Only what the rectangle shows is looked at: a piece whose rectangle does
// not reach the white leaves it, and one that merely sees white it does not
// touch leaves it too.
TEST(TidyPieceBox, LeavesWhiteItDoesNotTouch) {
    TField f;
    TRect box;
    TidyPieceBox(f.mask, 60, 40, TRect{0, 0, 8, 39}, kPiece, box);
    EXPECT_EQ(box, (TRect{0, 0, 8, 39}));
    EXPECT_EQ(f.mask.At(10, 20), kWhite);
    TidyPieceBox(f.mask, 60, 40, TRect{45, 0, 59, 39}, kOther, box);
    EXPECT_EQ(f.mask.At(51, 6), kOther);  // the notch, walled in by the piece
    EXPECT_EQ(f.mask.At(39, 20), kWhite);
    EXPECT_EQ(box, (TRect{45, 0, 59, 39}));
}

}  // namespace
}  // namespace px
