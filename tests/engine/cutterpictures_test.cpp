#include "engine/cutterpictures.h"

#include <gtest/gtest.h>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kInk = PieceColour(125, 0, 128);
constexpr TRect kBox{10, 10, 30, 25};  // the ring's outline runs along this box, both edges included

// A rectangular ring in the cut colour along kBox, recorded as a picture
// piece drawn into that box.
struct TRing {
    TMask mask{50, 40};
    TPictureShape shape;
    TRing() {
        for (int32_t x = kBox.Left; x <= kBox.Right; ++x) {
            mask.Set(x, kBox.Top, kCutColour);
            mask.Set(x, kBox.Bottom, kCutColour);
        }
        for (int32_t y = kBox.Top; y <= kBox.Bottom; ++y) {
            mask.Set(kBox.Left, y, kCutColour);
            mask.Set(kBox.Right, y, kCutColour);
        }
        shape = TPictureShape::Capture(mask, 50, 40, kBox);
    }
};

TEST(TPictureShape, InsideIsTheWhiteTheOutlineCloses) {
    TRing ring;
    EXPECT_TRUE(ring.shape.Inside(11, 11));
    EXPECT_TRUE(ring.shape.Inside(29, 24));
    EXPECT_FALSE(ring.shape.Inside(10, 11));  // the outline
    EXPECT_FALSE(ring.shape.Inside(9, 11));
    EXPECT_FALSE(ring.shape.Inside(31, 24));
    EXPECT_FALSE(ring.shape.Inside(0, 0));

    // An outline with a gap of one pixel closes nothing.
    ring.mask.Set(20, kBox.Top, kWhite);
    const TPictureShape open = TPictureShape::Capture(ring.mask, 50, 40, kBox);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) EXPECT_FALSE(open.Inside(x, y)) << x << "," << y;
}

// Outside the picture nothing counts: a box reaching past the picture's edge
// is cut back to it.
TEST(TPictureShape, OnlyThePicturesPixelsCount) {
    TRing ring;
    const TPictureShape cut = TPictureShape::Capture(ring.mask, 25, 40, kBox);
    EXPECT_FALSE(cut.Inside(20, 18));  // the ring is open where the picture ends
    const TPictureShape none = TPictureShape::Capture(ring.mask, 50, 40, TRect{60, 50, 70, 60});
    EXPECT_FALSE(none.Inside(65, 55));
    EXPECT_EQ(none.Mend(ring.mask), 0);
}

struct MendCase {
    const char* name;
    TPoint from, to;  // a line in a piece's colour, both ends included
    int32_t mended;
    // What a tidy-up in the line's colour must leave white afterwards.
    TPoint insideStaysWhite;
};

TEST(TPictureShape, MendsOnlyWhereALineReachedTheInside) {
    const MendCase cases[] = {
        // Across the whole ring: two outline pixels and 19 inside.
        {"line across", {5, 18}, {45, 18}, 2 + 19, {20, 17}},
        // Into the ring and ending inside.
        {"line ending inside", {20, 2}, {20, 14}, 1 + 4, {20, 15}},
        // Along the outside of the top side: the outline is overdrawn
        // where it borders the inside, and is put back there.
        {"along the outline", {14, 10}, {18, 10}, 5, {16, 11}},
        // The ring's corner pixel touches the inside only at a corner: no
        // fill gets in there, so the line stays as drawn.
        {"over a corner only", {5, 5}, {10, 10}, 0, {11, 11}},
        {"outside", {35, 5}, {45, 35}, 0, {20, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRing ring;
        PenLineWithEnd(ring.mask, c.from.X, c.from.Y, c.to.X, c.to.Y, kInk);
        EXPECT_EQ(ring.shape.Mend(ring.mask), c.mended);
        // The outline is whole again where it borders the inside, the inside
        // white, and the line's tidy-up stays out.
        for (int32_t y = kBox.Top + 1; y < kBox.Bottom; ++y)
            for (int32_t x = kBox.Left + 1; x < kBox.Right; ++x) ASSERT_EQ(ring.mask.At(x, y), kWhite);
        TRect box;
        TidyPieceBox(ring.mask, 50, 40, TRect{0, 0, 49, 39}, kInk, box);
        EXPECT_EQ(ring.mask.At(c.insideStaysWhite.X, c.insideStaysWhite.Y), kWhite);
        // What the line drew outside the ring is left alone.
        if (c.from.X < kBox.Left || c.from.Y < kBox.Top) {
            EXPECT_EQ(ring.mask.At(c.from.X, c.from.Y), kInk);
        }
    }
    // Without the mend, a line reaching the inside lets the tidy-up flood it.
    TRing ring;
    PenLineWithEnd(ring.mask, 20, 2, 20, 14, kInk);
    TRect box;
    TidyPieceBox(ring.mask, 50, 40, TRect{0, 0, 49, 39}, kInk, box);
    EXPECT_EQ(ring.mask.At(25, 20), kInk);
}

}  // namespace
}  // namespace px
