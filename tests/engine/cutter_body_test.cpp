#include <gtest/gtest.h>

#include <vector>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kOutline = PieceColour(125, 0, 128);

// A 40 x 30 field: a piece's outline around (5, 5)-(20, 20), and inside it
// a speck walled in at (7, 7), the first white pixel of the cell in row
// order. Everything else is white.
struct TField {
    TMask mask{40, 30};
    TField() {
        Square(5, 5, 20, 20);
        Square(6, 6, 8, 8);
    }
    void Square(int32_t l, int32_t t, int32_t r, int32_t b) {
        for (int32_t x = l; x <= r; ++x) {
            mask.Set(x, t, kOutline);
            mask.Set(x, b, kOutline);
        }
        for (int32_t y = t; y <= b; ++y) {
            mask.Set(l, y, kOutline);
            mask.Set(r, y, kOutline);
        }
    }
};

TEST(FindBodySeed, TakesTheLargestRegionThatStaysWithinReach) {
    struct Case {
        const char* name;
        std::vector<TPoint> opened;  // outline pixels made white
        TRect cell;
        bool found;
        TPoint seed;
    };
    const TRect cell{7, 7, 18, 18};
    const Case cases[] = {
        // The speck comes first but is one pixel: the body wins.
        {"body beside a speck", {}, cell, true, {9, 7}},
        // A gap joins the body to the white outside, which runs beyond the
        // reach like a neighbour's body not yet filled: only the speck is
        // left, and it is all there is.
        {"body open to the outside", {{20, 12}}, cell, true, {7, 7}},
        {"nothing but open white", {{20, 12}, {8, 7}}, cell, false, {}},
        // A cell that shows no white at all.
        {"cell on the outline", {}, {5, 5, 20, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TField f;
        for (const TPoint& p : c.opened) f.mask.Set(p.X, p.Y, kWhite);
        TPoint seed{-1, -1};
        EXPECT_EQ(FindBodySeed(f.mask, c.cell, {3, 3, 22, 22}, seed), c.found);
        if (c.found) {
            EXPECT_EQ(seed, c.seed);
        }
        // Looking changes nothing.
        EXPECT_EQ(f.mask.CountNot(kWhite), 16 * 4 - 4 + 8 - static_cast<int32_t>(c.opened.size()));
    }
}

// A reach that runs past the bitmap's edges is cut to it: the white up to
// the edge is still a region that stays within reach.
TEST(FindBodySeed, ReachBeyondTheBitmapStopsAtItsEdge) {
    TMask mask{12, 10};
    for (int32_t y = 0; y < 10; ++y) mask.Set(6, y, kOutline);
    TPoint seed{-1, -1};
    ASSERT_TRUE(FindBodySeed(mask, {0, 0, 5, 9}, {-8, -8, 8, 20}, seed));
    EXPECT_EQ(seed, (TPoint{0, 0}));
    // The white right of the wall reaches beyond x = 8.
    EXPECT_FALSE(FindBodySeed(mask, {7, 0, 8, 9}, {-8, -8, 8, 20}, seed));
}

}  // namespace
}  // namespace px
