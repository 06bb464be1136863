// TBox operations.
#include <gtest/gtest.h>

#include "imaging/box.h"

namespace px {
namespace {

// Checks the four inclusive edges together with the stored Width and Height.
void ExpectBox(const TBox& b, int32_t l, int32_t t, int32_t r, int32_t bo, int32_t w, int32_t h) {
    EXPECT_EQ(b.Left, l);
    EXPECT_EQ(b.Top, t);
    EXPECT_EQ(b.Right, r);
    EXPECT_EQ(b.Bottom, bo);
    EXPECT_EQ(b.Width, w);
    EXPECT_EQ(b.Height, h);
}

TEST(Box, DefaultIsEmptyBox) {
    TBox b;
    // A default box sits at -10000 on every edge with zero size, and R holds the same edges.
    ExpectBox(b, -10000, -10000, -10000, -10000, 0, 0);
    EXPECT_EQ(b.R, (TRect{-10000, -10000, -10000, -10000}));
    EXPECT_TRUE(BoxIsEmpty(b));
}

TEST(Box, ClearThenIncludeTakesTheEdges) {
    TBox b;
    BoxSetLTRB(b, 1, 2, 3, 4);
    BoxClear(b);
    ExpectBox(b, -10000, -10000, -10000, -10000, 0, 0);
    EXPECT_EQ(b.R, (TRect{-10000, -10000, -10000, -10000}));
    // Include on a cleared box takes the given edges outright rather than growing from -10000;
    // inclusive edges 10 to 30 give a width of 21.
    BoxInclude(b, 10, 20, 30, 40);
    ExpectBox(b, 10, 20, 30, 40, 21, 21);
    EXPECT_EQ(b.R, (TRect{10, 20, 30, 40}));
}

TEST(Box, IncludeGrowsOnly) {
    struct Case {
        int32_t l, t, r, b;
        int32_t el, et, er, eb;
    };
    // Each edge moves only outward: the new left and top are the smaller values, the new right and
    // bottom the larger.
    const Case cases[] = {
        {15, 25, 25, 35, 10, 20, 30, 40},  // inside: unchanged
        {5, 20, 30, 40, 5, 20, 30, 40},    // left grows
        {10, 0, 30, 40, 10, 0, 30, 40},    // top grows
        {10, 20, 50, 40, 10, 20, 50, 40},  // right grows
        {10, 20, 30, 60, 10, 20, 30, 60},  // bottom grows
        {-5, -5, 100, 100, -5, -5, 100, 100},
    };
    for (const Case& c : cases) {
        TBox b;
        BoxSetLTRB(b, 10, 20, 30, 40);
        BoxInclude(b, c.l, c.t, c.r, c.b);
        ExpectBox(b, c.el, c.et, c.er, c.eb, c.er - c.el + 1, c.eb - c.et + 1);
        EXPECT_EQ(b.R, (TRect{c.el, c.et, c.er, c.eb}));
    }
}

TEST(Box, SetXYWHOnePixel) {
    TBox b;
    BoxSetXYWH(b, 0, 0, 1, 1);
    // With one pixel, Right equals Left and Bottom equals Top.
    ExpectBox(b, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(b.R, (TRect{0, 0, 0, 0}));
    struct Case {
        int32_t x, y;
        bool in;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {-1, 0, false}, {0, -1, false}, {1, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(BoxContains(b, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(Box, IsEmpty) {
    TBox b;
    BoxSetXYWH(b, 5, 5, 0, 3);
    EXPECT_TRUE(BoxIsEmpty(b));
    BoxSetXYWH(b, 5, 5, 3, 0);
    EXPECT_TRUE(BoxIsEmpty(b));
    BoxSetXYWH(b, 5, 5, 3, 3);
    EXPECT_FALSE(BoxIsEmpty(b));
}

// Intersection uses inclusive edges, so boxes touching at one pixel still meet.
TEST(Box, Intersect) {
    struct Case {
        int32_t a[4], b[4];
        bool hit;
        int32_t out[4];
    };
    const Case cases[] = {
        {{0, 0, 9, 9}, {9, 9, 20, 20}, true, {9, 9, 9, 9}},       // share one corner pixel
        {{0, 0, 9, 9}, {10, 0, 20, 9}, false, {0, 0, 0, 0}},      // side by side
        {{0, 0, 9, 9}, {0, 10, 9, 20}, false, {0, 0, 0, 0}},      // one above the other
        {{0, 0, 9, 9}, {9, 0, 20, 9}, true, {9, 0, 9, 9}},        // share an edge column
        {{0, 0, 20, 20}, {5, 6, 7, 8}, true, {5, 6, 7, 8}},       // contained
        {{5, 6, 7, 8}, {0, 0, 20, 20}, true, {5, 6, 7, 8}},
        {{-5, -5, 5, 5}, {0, 0, 10, 10}, true, {0, 0, 5, 5}},
        {{11, 0, 20, 9}, {0, 0, 10, 9}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TBox a, b, out;
        BoxSetLTRB(a, c.a[0], c.a[1], c.a[2], c.a[3]);
        BoxSetLTRB(b, c.b[0], c.b[1], c.b[2], c.b[3]);
        // out starts non-empty, so a miss shows that BoxIntersect clears it; the call with a null
        // pointer only reports the result.
        BoxSetLTRB(out, 1, 1, 1, 1);
        EXPECT_EQ(BoxIntersect(a, b, &out), c.hit);
        EXPECT_EQ(BoxIntersect(a, b, nullptr), c.hit);
        if (c.hit) {
            ExpectBox(out, c.out[0], c.out[1], c.out[2], c.out[3], c.out[2] - c.out[0] + 1, c.out[3] - c.out[1] + 1);
            EXPECT_EQ(out.R, (TRect{c.out[0], c.out[1], c.out[2], c.out[3]}));
        } else {
            ExpectBox(out, -10000, -10000, -10000, -10000, 0, 0);  // cleared first
        }
    }
}

TEST(Box, IntersectIntoOneOfItsInputs) {
    TBox a, b;
    BoxSetLTRB(a, 0, 0, 9, 9);
    BoxSetLTRB(b, 5, 5, 20, 20);
    // The output may be one of the inputs.
    EXPECT_TRUE(BoxIntersect(a, b, &a));
    ExpectBox(a, 5, 5, 9, 9, 5, 5);
}

TEST(Box, MoveToAndSetRightBottomLeaveRStale) {
    TBox b;
    BoxSetXYWH(b, 1, 2, 10, 20);
    // MoveTo and SetRightBottom update the edges and sizes but not R, which keeps the edges set by
    // SetXYWH: 1, 2, 10, 21.
    BoxMoveTo(b, 100, 200);
    ExpectBox(b, 100, 200, 109, 219, 10, 20);
    EXPECT_EQ(b.R, (TRect{1, 2, 10, 21}));
    BoxSetRightBottom(b, 104, 204);
    ExpectBox(b, 100, 200, 104, 204, 5, 5);
    EXPECT_EQ(b.R, (TRect{1, 2, 10, 21}));
    TRect r;
    // BoxToRect returns the current edges and also brings R up to date.
    BoxToRect(b, r);
    EXPECT_EQ(r, (TRect{100, 200, 104, 204}));
    EXPECT_EQ(b.R, r);
}

TEST(Box, Adjust) {
    TBox b;
    BoxSetXYWH(b, 10, 10, 5, 5);
    // Adds 1 and 2 to the position and 3 and 4 to the size: 11, 12, width 8 and height 9, so right
    // = 11 + 8 - 1 = 18 and bottom = 12 + 9 - 1 = 20.
    BoxAdjustXYWH(b, 1, 2, 3, 4);
    ExpectBox(b, 11, 12, 18, 20, 8, 9);
    EXPECT_EQ(b.R, (TRect{11, 12, 18, 20}));
    // Adds to each edge in turn: 11 - 1, 12 - 2, 18 + 2 and 20 + 0 give 10, 10, 20, 20, an 11 x 11
    // box.
    BoxAdjustLTRB(b, -1, -2, 2, 0);
    ExpectBox(b, 10, 10, 20, 20, 11, 11);
    EXPECT_EQ(b.R, (TRect{10, 10, 20, 20}));
}

}  // namespace
}  // namespace px
