/*
 * Tests the line helpers used for cutting. PenLine and PenLineWithEnd are checked against DibLine,
 * with and without its end pixel and with clipping. WalkLineToColour is run on a table of cases
 * and then column by column against the exact line. LineCrossing is checked on lines through the
 * ends, including parallel, degenerate and very long ones. HasCutNeighbour and DrawLineToCut are
 * checked around pixels in kCutColour.
 */
#include "engine/cutterlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/draw.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

// Ink and mark differ from each other and from kWhite, so PixelsOf(kInk) sees only what a line
// drew and a walk stops only on marks.
constexpr TColor kInk = 0x000080;
constexpr TColor kMark = 0x00FF00;

// The pen line is the image library's line without its end pixel, also when
// clipped at the bitmap's border.
TEST(PenLine, IsDibLineWithoutItsEndPixel) {
    // The pairs include both directions of the same line, ends outside the 20x20 bitmap and
    // one-step lines, so direction, clipping and short lines are all compared.
    const TPoint ends[][2] = {
        {{3, 3}, {17, 9}},  {{17, 9}, {3, 3}},   {{5, 2}, {8, 19}},  {{8, 19}, {5, 2}},  {{0, 0}, {12, 12}},
        {{2, 7}, {19, 7}},  {{19, 7}, {2, 7}},   {{6, 1}, {6, 15}},  {{6, 15}, {6, 1}},  {{-6, -3}, {25, 14}},
        {{10, 10}, {11, 10}}, {{10, 10}, {11, 11}}, {{18, 2}, {-5, 20}},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(::testing::Message() << e[0].X << "," << e[0].Y << " -> " << e[1].X << "," << e[1].Y);
        TMask expected(20, 20);
        TMask pen(20, 20);
        DibLine(expected, e[0].X, e[0].Y, e[1].X, e[1].Y, kInk);
        // The end pixel is only erased when it lies inside the bitmap; a clipped end was never
        // drawn, so there is nothing to remove.
        if (e[1].X >= 0 && e[1].Y >= 0 && e[1].X < 20 && e[1].Y < 20) expected.Set(e[1].X, e[1].Y, kWhite);
        PenLine(pen, e[0].X, e[0].Y, e[1].X, e[1].Y, kInk);
        EXPECT_EQ(pen.PixelsOf(kInk), expected.PixelsOf(kInk));

        TMask full(20, 20);
        TMask both(20, 20);
        DibLine(full, e[0].X, e[0].Y, e[1].X, e[1].Y, kInk);
        // With its end pixel, the pen line must match DibLine pixel for pixel.
        PenLineWithEnd(both, e[0].X, e[0].Y, e[1].X, e[1].Y, kInk);
        EXPECT_EQ(both.PixelsOf(kInk), full.PixelsOf(kInk));
    }
}

// When both ends are equal, the only pixel is the end, so leaving out the end leaves nothing at
// all.
TEST(PenLine, EqualEndsDrawNothing) {
    TMask m(10, 10);
    PenLine(m, 4, 4, 4, 4, kInk);
    EXPECT_EQ(m.CountNot(kWhite), 0);
}

// The walk's Bresenham path from (0,0) to (4,2) is (0,0) (1,1) (2,1) (3,2)
// (4,2).
struct WalkCase {
    const char* name;
    TPoint from;
    TPoint to;
    std::vector<TPoint> marks;
    // Picks whether the answer is the marked pixel itself or the pixel walked just before it.
    bool stopOnHit;
    bool found;
    // Expected x,y both when a mark is found and when none is; with no hit this is the far end.
    TPoint result;
};

TEST(WalkLineToColour, Cases) {
    const WalkCase cases[] = {
        {"hit mid, stop on it", {0, 0}, {4, 2}, {{3, 2}}, true, true, {3, 2}},
        {"hit mid, pixel before it", {0, 0}, {4, 2}, {{3, 2}}, false, true, {2, 1}},
        {"first of two hits", {0, 0}, {4, 2}, {{2, 1}, {3, 2}}, false, true, {1, 1}},
        {"off the path is not seen", {0, 0}, {4, 2}, {{1, 0}, {2, 2}}, false, false, {4, 2}},
        {"no hit ends at the far end", {7, 9}, {1, 3}, {}, true, false, {1, 3}},
        {"first pixel hit, stop on it", {5, 5}, {12, 8}, {{5, 5}}, true, true, {5, 5}},
        // Nothing lies before the first pixel: the walk stays where it began
        // instead of answering the far end as if it had got through.
        {"first pixel hit, nothing before it", {5, 5}, {12, 8}, {{5, 5}}, false, true, {5, 5}},
        {"one-pixel walk without hit", {6, 6}, {6, 6}, {}, false, false, {6, 6}},
        {"one-pixel walk with hit", {6, 6}, {6, 6}, {{6, 6}}, false, true, {6, 6}},
        {"steep, backwards", {9, 14}, {7, 2}, {{7, 3}}, false, true, {7, 4}},
        {"leaves the bitmap", {10, 10}, {30, 10}, {}, false, false, {30, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMask m(16, 16);
        for (const auto& p : c.marks) m.Set(p.X, p.Y, kMark);
        // Preset so that an output the call never writes shows up as a mismatch.
        int32_t x = -99;
        int32_t y = -99;
        EXPECT_EQ(WalkLineToColour(m, c.from, c.to, c.stopOnHit, kMark, x, y), c.found);
        EXPECT_EQ(TPoint({x, y}), c.result);
    }
}

// Each column between the ends is visited once, at the pixel nearest the
// true line: a marker column is hit there and nowhere else.
TEST(WalkLineToColour, FollowsTheLineColumnByColumn) {
    const TPoint from{3, 30};
    const TPoint to{35, 4};
    // Only column col is marked, and all columns before it are clear, so the walk's first hit is
    // in that column at the y it chose.
    for (int32_t col = from.X; col <= to.X; ++col) {
        TMask m(40, 40);
        for (int32_t y = 0; y < 40; ++y) m.Set(col, y, kMark);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(WalkLineToColour(m, from, to, true, kMark, x, y));
        EXPECT_EQ(x, col);
        // For col 19 this gives 30 + 16 * (-26) / 32 = 17, so y must be 17.
        const double lineY = from.Y + (col - from.X) * static_cast<double>(to.Y - from.Y) / (to.X - from.X);
        EXPECT_LE(std::abs(y - lineY), 0.5 + 1e-9) << "column " << col;
    }
}

struct CrossingCase {
    const char* name;
    TPoint a, b, c, d;
    bool ok;
    TPoint at;
};

TEST(LineCrossing, Cases) {
    // Crossings are of the infinite lines through the ends, not of the segments, so a crossing may
    // lie beyond both segments. Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    const CrossingCase cases[] = {
        {"diagonals of a square", {0, 0}, {10, 10}, {10, 0}, {0, 10}, true, {5, 5}},
        {"outside both segments", {0, 0}, {1, 1}, {10, 0}, {9, 1}, true, {5, 5}},
        {"half rounds to even (2.5)", {0, 0}, {5, 5}, {0, 5}, {5, 0}, true, {2, 2}},
        {"half rounds to even (3.5)", {0, 0}, {7, 7}, {0, 7}, {7, 0}, true, {4, 4}},
        {"with a horizontal line", {40, 30}, {40, -6}, {0, 2}, {99, 2}, true, {40, 2}},
        {"slanted onto a vertical", {10, 10}, {30, 20}, {2, 0}, {2, 99}, true, {2, 6}},
        // Parallel lines have no crossing: answered as such, not divided by
        // zero; the point given is the middle of the first line.
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {5, 0}},
        {"same line", {0, 0}, {10, 10}, {2, 2}, {7, 7}, false, {5, 5}},
        {"first line is a point", {4, 4}, {4, 4}, {0, 0}, {9, 1}, false, {4, 4}},
        {"both lines are points", {3, 3}, {3, 3}, {6, 6}, {6, 6}, false, {3, 3}},
        {"nearly parallel, far away", {0, 0}, {2000000000, 1}, {0, 1}, {2000000000, 3}, false,
         {1000000000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = -99;
        int32_t y = -99;
        EXPECT_EQ(LineCrossing(c.a, c.b, c.c, c.d, x, y), c.ok);
        EXPECT_EQ(TPoint({x, y}), c.at);
    }
}

TEST(HasCutNeighbour, SeesEachOfTheEightNeighboursButNotThePixel) {
    TMask m(5, 5);
    EXPECT_FALSE(HasCutNeighbour(m, 2, 2));
    m.Set(2, 2, kCutColour);
    EXPECT_FALSE(HasCutNeighbour(m, 2, 2));
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            m.Clear();
            m.Set(2 + dx, 2 + dy, kCutColour);
            EXPECT_TRUE(HasCutNeighbour(m, 2, 2)) << dx << "," << dy;
            // A value one below kCutColour in the same place must not count, so only the exact
            // colour is tested.
            m.Set(2 + dx, 2 + dy, kCutColour - 1);
            EXPECT_FALSE(HasCutNeighbour(m, 2, 2)) << dx << "," << dy;
        }
    }
    // Corners of the mask: the neighbours outside are not looked at.
    m.Clear();
    // At a corner, the neighbours that fall outside the mask are skipped rather than read.
    EXPECT_FALSE(HasCutNeighbour(m, 0, 0));
    EXPECT_FALSE(HasCutNeighbour(m, 4, 4));
    m.Set(3, 3, kCutColour);
    EXPECT_TRUE(HasCutNeighbour(m, 4, 4));
}

// The cut is a full column at x = 20, so the line from x = 2 to 28 at y = 4 must draw x = 2 to 19.
// That includes its start and the last pixel before the cut.
TEST(DrawLineToCut, StopsBeforeTheCutAndDrawsBothEnds) {
    TMask m(30, 10);
    for (int32_t y = 0; y < 10; ++y) m.Set(20, y, kCutColour);
    DrawLineToCut(m, {2, 4}, {28, 4}, kInk);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = 2; x <= 19; ++x) expected.insert({x, 4});
    EXPECT_EQ(m.PixelsOf(kInk), expected);

    // No cut on the way: the line reaches the far end, which is drawn.
    TMask open(30, 10);
    DrawLineToCut(open, {2, 1}, {12, 6}, kInk);
    TMask ref(30, 10);
    // With no cut in the way, the result equals DibLine, far end included.
    DibLine(ref, 2, 1, 12, 6, kInk);
    EXPECT_EQ(open.PixelsOf(kInk), ref.PixelsOf(kInk));
}

TEST(DrawLineToCut, DoesNothingFromAPixelThatIsNotWhite) {
    TMask m(30, 10);
    // The start pixel is not white, so no pixel may be drawn.
    m.Set(2, 4, kMark);
    DrawLineToCut(m, {2, 4}, {28, 4}, kInk);
    EXPECT_TRUE(m.PixelsOf(kInk).empty());
}

}  // namespace
}  // namespace px
