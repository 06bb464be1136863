// DibFloodFill, against hand-drawn cases and a plain
// breadth-first fill on random bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "imaging/draw.h"

namespace px {
namespace {

// Colours keep red in the low byte, so red is 0x0000FF. ToRows maps exactly these three colours to
// '#', '.' and 'o'.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;

// Builds a 24-bit bitmap from rows of characters: '#' black, '.' white.
TDib FromRows(const std::vector<const char*>& rows) {
    // The width comes from the first row, so every row must be at least that long. rows[y][x]
    // indexes by row, then column.
    TDib d;
    DibCreate24(d, static_cast<int32_t>(std::strlen(rows[0])), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x) DibSetPixel(d, x, y, rows[y][x] == '#' ? kBlack : kWhite);
    return d;
}

std::vector<std::string> ToRows(const TDib& d) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < d.Height; ++y) {
        std::string s;
        for (int32_t x = 0; x < d.Width; ++x) {
            const TColor c = DibGetPixel(d, x, y);
            // Any other colour prints as '?', so a stray value shows up in the failure diff
            // instead of passing as one of the three.
            s += c == kBlack ? '#' : c == kWhite ? '.' : c == kRed ? 'o' : '?';
        }
        rows.push_back(s);
    }
    return rows;
}

// A plain breadth-first 4-connected fill: the reference.
void ReferenceFill(const TDib& d, int32_t x0, int32_t y0, TColor color, TRect& bounds) {
    // Bounds start at the seed point. A seed that is off the bitmap, or already the fill colour,
    // therefore returns its own position as the bounds, and DibFloodFill must match that.
    bounds = TRect{x0, y0, x0, y0};
    const TColor seed = DibGetPixel(d, x0, y0);
    // A negative read means the seed is off the bitmap. The fill colour is compared on its low 24
    // bits, so 0x7FFFFFFF counts as white.
    if (seed < 0 || seed == (color & 0xFFFFFF)) return;
    std::deque<std::pair<int32_t, int32_t>> q{{x0, y0}};
    // Pixels are recoloured when they are queued, not when they are taken, so no pixel is queued
    // twice.
    DibSetPixel(d, x0, y0, color);
    while (!q.empty()) {
        const auto [x, y] = q.front();
        q.pop_front();
        // Bounds grow as each pixel leaves the queue, so they cover every recoloured pixel.
        bounds.Left = std::min(bounds.Left, x);
        bounds.Right = std::max(bounds.Right, x);
        bounds.Top = std::min(bounds.Top, y);
        bounds.Bottom = std::max(bounds.Bottom, y);
        // Only left, right, up and down are checked. The fill is 4-connected, so pixels that meet
        // only at a corner stay apart.
        const int32_t nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k)
            if (DibGetPixel(d, nx[k], ny[k]) == seed) {
                DibSetPixel(d, nx[k], ny[k], color);
                q.push_back({nx[k], ny[k]});
            }
    }
}

// Bounds are Left, Top, Right, Bottom, the inclusive extent of the recoloured pixels. x and y are
// the seed's column and row.
struct Case {
    const char* name;
    std::vector<const char*> rows;
    int32_t x, y;
    std::vector<const char*> expect;
    TRect bounds;
};

TEST(DibFloodFill, HandDrawnCases) {
    const Case cases[] = {
        {"closed ring: inside only",
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
         3, 2,
         {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."},
         {2, 2, 4, 3}},
        {"diagonal gap does not leak",
         {"......", ".###..", ".#..#.", ".#..#.", ".####.", "......"},
         2, 2,
         {"......", ".###..", ".#oo#.", ".#oo#.", ".####.", "......"},
         {2, 2, 3, 3}},
        {"U turning back above and below the seed row",
         {"#########..", "#.......#..", "#.#####.#..", "#.#...#.#..", "#.#.#.#.#..", "#...#...#..", "#########.."},
         1, 3,
         {"#########..", "#ooooooo#..", "#o#####o#..", "#o#ooo#o#..", "#o#o#o#o#..", "#ooo#ooo#..", "#########.."},
         {1, 1, 7, 5}},
        {"single isolated pixel",
         {"###", "#.#", "###"},
         1, 1,
         {"###", "#o#", "###"},
         {1, 1, 1, 1}},
        {"spiral",
         {"#########", "#.......#", "#.#####.#", "#.#...#.#", "#.#.#.#.#", "#.#.###.#", "#.#.....#", "#.#######",
          "#........"},
         4, 3,
         {"#########", "#ooooooo#", "#o#####o#", "#o#ooo#o#", "#o#o#o#o#", "#o#o###o#", "#o#ooooo#", "#o#######",
          "#oooooooo"},
         {1, 1, 8, 8}},
    };
    for (const Case& c : cases) {
        TDib d = FromRows(c.rows);
        // Bounds start at -1, so a call that never writes them fails the comparison.
        TRect bounds{-1, -1, -1, -1};
        DibFloodFill(d, c.x, c.y, kRed, true, bounds);
        std::vector<std::string> expect(c.expect.begin(), c.expect.end());
        EXPECT_EQ(ToRows(d), expect) << c.name;
        EXPECT_EQ(bounds, c.bounds) << c.name;
        DibFree(d);
    }
}

TEST(DibFloodFill, SeedOutsideOrAlreadyColouredLeavesBitmap) {
    struct Seed {
        int32_t x, y;
        TColor color;
    };
    // The seeds lie off each side of the bitmap, then on a pixel that is already white. The
    // expected bounds are the seed point even when it is off the bitmap, for example {-1, 0, -1,
    // 0}.
    const Seed seeds[] = {{-1, 0, kRed}, {0, -1, kRed}, {4, 0, kRed}, {0, 3, kRed}, {1, 1, kWhite},
                          {1, 1, 0x7FFFFFFF}};  // high byte set: still the same colour
    for (const Seed& s : seeds) {
        TDib d = FromRows({"....", "....", "...."});
        TRect bounds{0, 0, 0, 0};
        DibFloodFill(d, s.x, s.y, s.color, true, bounds);
        EXPECT_EQ(bounds, (TRect{s.x, s.y, s.x, s.y}));
        EXPECT_EQ(ToRows(d), (std::vector<std::string>{"....", "....", "...."}));
        DibFree(d);
    }
}

TEST(DibFloodFill, BoundsLeftAloneWhenNotWanted) {
    TDib d = FromRows({"..#", "..#"});
    TRect bounds{7, 7, 7, 7};
    // With bounds not wanted, the fill still recolours columns 0 and 1, but the 7s must be left as
    // they are.
    DibFloodFill(d, 0, 0, kRed, false, bounds);
    EXPECT_EQ(bounds, (TRect{7, 7, 7, 7}));
    EXPECT_EQ(ToRows(d), (std::vector<std::string>{"oo#", "oo#"}));
    DibFree(d);
}

// A fresh 32-bit bitmap is black. The two white pixels in column 2, rows 0 and 1, form a stub that
// the black region wraps under through rows 2 and 3. Everything else turns red, the bounds cover
// all of the 5 x 4 bitmap, and each pixel's alpha of 33 must stay.
TEST(DibFloodFill, ThirtyTwoBitRecordKeepsAlpha) {
    TDib d;
    DibCreate32(d, 5, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) DibPixelPtr(d, x, y)[3] = 33;
    DibSetPixel(d, 2, 0, kWhite);
    DibSetPixel(d, 2, 1, kWhite);
    TRect bounds;
    DibFloodFill(d, 0, 3, kRed, true, bounds);
    EXPECT_EQ(bounds, (TRect{0, 0, 4, 3}));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(DibGetPixel(d, x, y), (x == 2 && y < 2) ? kWhite : kRed);
            EXPECT_EQ(DibPixelPtr(d, x, y)[3], 33);
        }
    DibFree(d);
}

// Random bitmaps of two or three colours, every size from 1 x 1 to 14 x 14:
// the pixels and the bounds must equal the breadth-first fill's.
TEST(DibFloodFill, MatchesBreadthFirstFillOnRandomBitmaps) {
    // A fixed seed makes every run draw the same bitmaps, so a failure can be reproduced.
    std::mt19937 rng(2024);
    const TColor palette[] = {0x000000, 0xFFFFFF, 0x00FF00};
    // What the random cases exercised: fills that left the bitmap alone (the
    // seed already of the fill colour), and fills of regions that wind over
    // several rows, reaching back above or below where they began.
    int unchanged = 0, winding = 0;
    for (int32_t w = 1; w <= 14; ++w)
        for (int32_t h = 1; h <= 14; ++h)
            for (int rep = 0; rep < 12; ++rep) {
                // Odd reps use all three palette colours, and even reps use only black and white.
                const int colours = 2 + rep % 2;
                const int density = 1 + rng() % 3;  // how often the seed colour appears
                TDib a, b;
                DibCreate24(a, w, h);
                DibCreate24(b, w, h);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        // Draws past the palette map to white, which weights it. With 2 colours
                        // and density 3, r runs from 0 to 4, only 0 gives black, and white takes
                        // four fifths of the pixels.
                        const uint32_t r = rng() % (colours + density);
                        DibSetPixel(a, x, y, palette[r < static_cast<uint32_t>(colours) ? r : 1]);
                    }
                // Both bitmaps start identical. start keeps a copy so the test can tell whether
                // the fill changed anything.
                std::memcpy(b.Bits, a.Bits, a.ImageSize);
                const std::vector<uint8_t> start(a.Bits, a.Bits + a.ImageSize);
                const int32_t sx = rng() % w, sy = rng() % h;
                // Fill with a colour of the palette sometimes (so the seed
                // colour may also be the fill colour), else with red.
                const TColor fill = (rng() % 4 == 0) ? palette[rng() % colours] : kRed;
                TRect got{}, want{};
                DibFloodFill(a, sx, sy, fill, true, got);
                ReferenceFill(b, sx, sy, fill, want);
                // ASSERT stops at the first mismatch instead of reporting a flood of failures that
                // follow from it.
                ASSERT_EQ(std::memcmp(a.Bits, b.Bits, a.ImageSize), 0)
                    << w << "x" << h << " seed " << sx << "," << sy << " rep " << rep;
                ASSERT_EQ(got, want) << w << "x" << h << " seed " << sx << "," << sy;
                unchanged += std::memcmp(a.Bits, start.data(), a.ImageSize) == 0;
                // A fill counts as winding when its bounds reach at least two rows above and two
                // rows below the seed row.
                winding += want.Top < sy - 1 && want.Bottom > sy + 1;
                DibFree(a);
                DibFree(b);
            }
    // These minimum counts show that the random mix really produced no-op fills and winding
    // regions. Without them, the comparisons above could pass while proving little.
    EXPECT_GT(unchanged, 100);
    EXPECT_GT(winding, 200);
}

// Larger random bitmaps with a biased fill so that big, winding regions form.
TEST(DibFloodFill, MatchesBreadthFirstFillOnLargerMazes) {
    std::mt19937 rng(77);
    for (int round = 0; round < 60; ++round) {
        // Sizes run from 20 to 139 in each direction, and walls cover 20 to 49 percent of the
        // pixels.
        const int32_t w = 20 + rng() % 120, h = 20 + rng() % 120;
        TDib a, b;
        DibCreate24(a, w, h);
        DibCreate24(b, w, h);
        const uint32_t wallPercent = 20 + rng() % 30;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) DibSetPixel(a, x, y, rng() % 100 < wallPercent ? kBlack : kWhite);
        std::memcpy(b.Bits, a.Bits, a.ImageSize);
        const int32_t sx = rng() % w, sy = rng() % h;
        TRect got{}, want{};
        DibFloodFill(a, sx, sy, kRed, true, got);
        ReferenceFill(b, sx, sy, kRed, want);
        ASSERT_EQ(std::memcmp(a.Bits, b.Bits, a.ImageSize), 0) << round;
        ASSERT_EQ(got, want) << round;
        DibFree(a);
        DibFree(b);
    }
}

// Bitmaps wider or higher than 32767 fill correctly (the classic
// 16-bit span fields would wrap).
TEST(DibFloodFill, WiderAndHigherThan32767) {
    {
        TDib d;
        ASSERT_FALSE(DibCreate24(d, 40000, 3));
        DibFillRect(d, 0, 0, d.Width, d.Height, kWhite);
        // The wall fills column 33000 on all three rows, so nothing to its left may turn red. The
        // lone black pixel at 39000,1 makes the fill go around it.
        DibLine(d, 33000, 0, 33000, 2, kBlack);  // a wall beyond 32767
        DibSetPixel(d, 39000, 1, kBlack);
        TRect bounds;
        DibFloodFill(d, 39999, 2, kRed, true, bounds);
        EXPECT_EQ(bounds, (TRect{33001, 0, 39999, 2}));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < d.Width; ++x) {
                const TColor want = x < 33000 ? kWhite : x == 33000 ? kBlack : (x == 39000 && y == 1) ? kBlack : kRed;
                ASSERT_EQ(DibGetPixel(d, x, y), want) << x << "," << y;
            }
        DibFree(d);
    }
    {
        TDib d;
        DibCreate24(d, 3, 40000);
        DibFillRect(d, 0, 0, d.Width, d.Height, kWhite);
        // A full-width wall on row 35000 stops the fill rising from the bottom row, so the bounds
        // start at row 35001.
        DibLine(d, 0, 35000, 2, 35000, kBlack);
        TRect bounds;
        DibFloodFill(d, 1, 39999, kRed, true, bounds);
        EXPECT_EQ(bounds, (TRect{0, 35001, 2, 39999}));
        for (int32_t y = 0; y < d.Height; ++y)
            for (int32_t x = 0; x < 3; ++x)
                ASSERT_EQ(DibGetPixel(d, x, y), y < 35000 ? kWhite : y == 35000 ? kBlack : kRed) << x << "," << y;
        DibFree(d);
    }
}

}  // namespace
}  // namespace px
