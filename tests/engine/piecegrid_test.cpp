/*
 * Checks how a picture is divided into pieces. It covers ComputePieceGrid for one size,
 * BuildPieceSizeLadder for the fourteen sizes a level can pick, and CalcPieceGrid, which applies a
 * rung to a TJigParams record and judges its piece count. It also covers that record's byte image,
 * its reading and its consistency check. Ladder rungs are compared both with a pinned table and
 * with the grid of their own size, so ladder and grid must agree. Refusals are checked to leave
 * the ladder or record unchanged, or to clear a stale grid, as each case requires.
 */
#include "engine/piecegrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace px {
namespace {

// --- One grid -----------------------------------------------------------------

struct GridCase {
    int32_t w, h, size;
    uint8_t shape, border;
    TPieceGrid want;  // Cell, Size, Margin, Cols, Rows, Count, ExtraCols, ExtraRows, Extra, Total
    const char* why;
};

TEST(PieceGrid, OneSizeTable) {
    // Columns and rows divide the usable area by the size, rounding down. 1600 x 1200 at size 60
    // gives 26 x 20. Outer knobs (border 1) take two margins: 1172 / 60 gives 19 rows. The frame
    // (border 2) takes 40: 1160 / 60 gives 19. Both together (border 3) leave 1532 x 1132, which
    // gives 25 x 18.
    const GridCase cases[] = {
        {1600, 1200, 20, 0, 0, {28, 20, 4, 80, 60, 4800, 0, 0, 0, 4800}, "size 20: cell 28, reach 4"},
        {1600, 1200, 60, 0, 0, {88, 60, 14, 26, 20, 520, 0, 0, 0, 520}, "size 60: cell 88, reach 14"},
        {1600, 1200, 60, 0, 1, {88, 60, 14, 26, 19, 494, 0, 0, 0, 494}, "outer knobs take 2 reaches"},
        {1600, 1200, 60, 0, 2, {88, 60, 14, 26, 19, 494, 0, 0, 0, 494}, "frame takes 40"},
        {1600, 1200, 60, 0, 3, {88, 60, 14, 25, 18, 450, 0, 0, 0, 450}, "knobs and frame"},
        {1600, 1200, 60, 0, 7, {88, 60, 14, 26, 20, 520, 0, 0, 0, 520}, "unknown border: whole picture"},
        {100, 80, 20, 3, 0, {28, 20, 4, 5, 4, 20, 2, 2, 4, 24}, "5 x 4 grid has 4 picture pieces"},
        {100, 80, 20, 2, 0, {28, 20, 4, 5, 4, 20, 0, 0, 0, 20}, "only style 3 adds picture pieces"},
        // (7 - 20) / 4 truncates to -3, not -4: cell 10, reach 1.
        {100, 100, 7, 0, 0, {10, 7, 1, 14, 14, 196, 0, 0, 0, 196}, "negative division truncates"},
        {100, 100, 1, 0, 0, {4, 1, 1, 100, 100, 10000, 0, 0, 0, 10000}, "(1 - 20) / 4 is -4"},
        {10, 10, 20, 0, 0, {28, 20, 4, 0, 0, 0, 0, 0, 0, 0}, "narrower than one piece"},
        // Usable -10 x -10: dividing would give -1 x -1 = one phantom piece.
        {30, 30, 7, 0, 2, {10, 7, 1, 0, 0, 0, 0, 0, 0, 0}, "negative usable area has no pieces"},
        {100, 40, 10, 0, 2, {16, 10, 3, 0, 0, 0, 0, 0, 0, 0}, "zero usable height"},
        {100, 100, 0, 0, 0, {-2, 0, -1, 0, 0, 0, 0, 0, 0, 0}, "size 0 divides nothing"},
    };
    for (const auto& c : cases) {
        TPieceGrid g;
        ComputePieceGrid(g, c.w, c.h, c.size, c.shape, c.border);
        // The whole grid is compared, so every field listed in GridCase must match, including the
        // picture-piece counts.
        EXPECT_EQ(g, c.want) << c.why << ": got cell " << g.Cell << " margin " << g.Margin << " cols "
                             << g.Cols << " rows " << g.Rows << " total " << g.Total;
    }
}

TEST(PieceGrid, JoinToleranceBaseNeverBelowFour) {
    // Half the margin, so 14 gives 7, but never below 4: margins of 1 and 4 both give 4.
    EXPECT_EQ(StuckDistOfMargin(4), 4);
    EXPECT_EQ(StuckDistOfMargin(14), 7);
    EXPECT_EQ(StuckDistOfMargin(1), 4);
}

TEST(PieceGrid, HugeCountsSaturateInsteadOfWrapping) {
    TPieceGrid g;
    // Size 1 on the largest square gives kMaxLevelSide columns, and their product with the rows
    // does not fit in 32 bits. Count and Total therefore stop at INT32_MAX, while the picture
    // pieces keep a positive count.
    ComputePieceGrid(g, kMaxLevelSide, kMaxLevelSide, 1, 3, 0);
    EXPECT_EQ(g.Cols, kMaxLevelSide);
    EXPECT_EQ(g.Count, INT32_MAX);
    EXPECT_EQ(g.Total, INT32_MAX);
    EXPECT_GT(g.Extra, 0);
}

// --- The ladder ---------------------------------------------------------------

struct LadderCase {
    // Fourteen rungs, 0 to 13, each with the piece size and total that the ladder must give for
    // this picture, border and shape family.
    int32_t w, h;
    uint8_t border;
    bool pictures;  // shape style 3
    std::array<int32_t, 14> sizes;
    std::array<int32_t, 14> totals;
};

// Expected rungs computed outside the program by an exact rational model of
// the search: the factors 0.99, 1.01 and the step rounded to 64-bit
// significands, the running values to doubles, halves rounded to even.
const LadderCase kLadders[] = {
    {1600, 1200, 0, false,
     {22, 27, 33, 40, 49, 60, 73, 90, 110, 134, 164, 201, 245, 300},
     {3888, 2596, 1728, 1200, 768, 520, 336, 221, 140, 88, 63, 35, 24, 20}},
    {1600, 1200, 0, true,
     {25, 30, 37, 44, 54, 65, 79, 96, 116, 141, 170, 206, 250, 303},
     {3840, 2640, 1712, 1206, 792, 540, 370, 240, 160, 108, 75, 41, 30, 17}},
    {1600, 1200, 1, false,
     {22, 27, 32, 39, 47, 57, 70, 84, 102, 124, 150, 181, 220, 266},
     {3888, 2596, 1813, 1200, 825, 540, 352, 234, 165, 108, 70, 48, 24, 20}},
    {1600, 1200, 1, true,
     {25, 30, 36, 44, 53, 64, 78, 94, 113, 137, 165, 199, 241, 291},
     {3674, 2561, 1760, 1131, 792, 540, 350, 240, 160, 108, 66, 41, 30, 17}},
    {1600, 1200, 2, false,
     {22, 27, 33, 40, 49, 59, 72, 88, 107, 131, 159, 194, 236, 288},
     {3640, 2394, 1645, 1131, 713, 494, 336, 221, 140, 88, 63, 40, 24, 20}},
    {1600, 1200, 2, true,
     {24, 29, 35, 43, 52, 63, 77, 94, 114, 138, 167, 203, 247, 300},
     {3888, 2640, 1804, 1170, 825, 540, 370, 240, 160, 108, 66, 41, 30, 17}},
    {1600, 1200, 3, false,
     {21, 25, 31, 37, 45, 55, 67, 81, 98, 119, 145, 175, 213, 258},
     {3996, 2852, 1850, 1230, 850, 560, 352, 234, 165, 108, 70, 48, 24, 20}},
    {1600, 1200, 3, true,
     {24, 29, 35, 42, 51, 62, 75, 90, 109, 132, 160, 193, 233, 282},
     {3744, 2561, 1760, 1206, 825, 540, 370, 240, 160, 108, 66, 41, 30, 17}},
    {3000, 2000, 1, false,
     {39, 47, 57, 69, 83, 101, 122, 147, 178, 216, 261, 315, 381, 461},
     {3800, 2646, 1768, 1204, 805, 551, 360, 247, 160, 104, 77, 45, 28, 18}},
    {640, 480, 3, true,
     {20, 23, 26, 30, 34, 39, 44, 50, 57, 65, 74, 85, 96, 110},
     {749, 558, 440, 329, 252, 185, 141, 108, 85, 60, 41, 30, 24, 17}},
    // Small pictures: rung 13 shrinks below rung 0, so the ladder runs down.
    {100, 100, 0, false,
     {20, 20, 21, 21, 21, 22, 22, 23, 23, 23, 24, 24, 25, 25},
     {25, 25, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
    {100, 100, 2, true,
     {20, 20, 19, 19, 18, 18, 18, 17, 17, 16, 16, 16, 15, 15},
     {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20}},
    {100, 100, 3, false,
     {20, 19, 19, 18, 18, 17, 16, 16, 15, 15, 14, 14, 13, 13},
     {4, 4, 4, 4, 4, 4, 9, 9, 9, 9, 9, 9, 16, 16}},
    {60, 60, 1, false,
     {20, 19, 19, 18, 18, 17, 16, 16, 15, 15, 14, 14, 13, 13},
     {4, 4, 4, 4, 4, 4, 9, 9, 9, 9, 9, 9, 16, 16}},
    {60, 60, 2, false,
     {20, 18, 16, 15, 13, 12, 11, 9, 9, 8, 7, 6, 6, 5},
     {1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 9, 9, 16}},
    {60, 60, 3, true,
     {20, 18, 16, 14, 12, 11, 10, 8, 7, 7, 6, 5, 5, 4},
     {0, 0, 0, 0, 1, 1, 1, 5, 5, 5, 5, 10, 10, 29}},
    // Extreme strips: rung 13 lands exactly on and just over the piece cap.
    {12573, 40, 0, true,
     {20, 19, 18, 17, 17, 16, 15, 14, 14, 13, 13, 12, 12, 11},
     {1570, 1652, 1745, 1847, 1847, 1962, 2095, 2245, 2245, 3384, 3384, 3664, 3664, 4000}},
};

// For large pictures rung 0 has the smallest size and the most pieces, and the size grows with
// each rung. For example, 1600 x 1200 with border 0 runs from size 22 with 3888 pieces to size 300
// with 20.
TEST(PieceSizeLadder, RungsMatchPinnedTableForEveryShapeStyle) {
    for (const auto& c : kLadders) {
        // Only style 3 changes the counts; every other style must give the
        // same ladder as style 0.
        const std::vector<uint8_t> shapes =
            c.pictures ? std::vector<uint8_t>{3} : std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 7};
        for (uint8_t shape : shapes) {
            TPieceSizeLadder ladder{};
            // Each shape of the family gets a freshly zeroed ladder.
            ASSERT_TRUE(BuildPieceSizeLadder(ladder, c.w, c.h, shape, c.border))
                << c.w << "x" << c.h << " border " << int(c.border);
            for (size_t i = 0; i < 14; ++i) {
                EXPECT_EQ(ladder[i].Size, c.sizes[i])
                    << c.w << "x" << c.h << " border " << int(c.border) << " shape " << int(shape) << " rung " << i;
                EXPECT_EQ(ladder[i].Total, c.totals[i])
                    << c.w << "x" << c.h << " border " << int(c.border) << " shape " << int(shape) << " rung " << i;
                // Each rung must equal the grid that ComputePieceGrid gives for its size, so the
                // ladder stores whole grids, not only sizes and totals.
                TPieceGrid direct;
                ComputePieceGrid(direct, c.w, c.h, ladder[i].Size, shape, c.border);
                EXPECT_EQ(ladder[i], direct) << "rung " << i << " is the grid of its size";
            }
        }
    }
}

// Rung 13 in detail, each size reasoned out by hand.
TEST(PieceSizeLadder, RungThirteenCases) {
    struct Case {
        const char* why;
        int32_t w, h;
        uint8_t shape;
        int32_t size, cols, rows, total;
    };
    const Case cases[] = {
        // s = 500 gives 6 x 4 = 24; the first step, 505, gives 5 x 3 = 15,
        // not above 16: rung 13 stays 500 with its 24 pieces.
        {"stops at the first drop, not at 16", 3000, 2000, 0, 500, 6, 4, 24},
        // s = 1000 div 4 = 250 gives 5 x 4 = 20 pieces and 2 x 2 picture
        // pieces, 24. The first step, 250 * 1.01 = 252.5, rounds to 252:
        // 5 x 3 = 15 and 2 x 1, 17, fewer than 24 and above 16. (Halves
        // away from zero would take 253: the same 17.)
        {"the growing size rounds halves to even", 1334, 1000, 3, 252, 5, 3, 17},
    };
    for (const auto& c : cases) {
        // Names the case in any failure below.
        SCOPED_TRACE(c.why);
        TPieceSizeLadder ladder{};
        // Border 0 throughout, so only the picture size and the shape vary.
        ASSERT_TRUE(BuildPieceSizeLadder(ladder, c.w, c.h, c.shape, 0));
        EXPECT_EQ(ladder[13].Size, c.size);
        EXPECT_EQ(ladder[13].Cols, c.cols);
        EXPECT_EQ(ladder[13].Rows, c.rows);
        EXPECT_EQ(ladder[13].Total, c.total);
    }
}

// Pictures with no room for 16 pieces at any size used to shrink the size
// to 0 and divide by it, or (negative usable areas) take -1 x -1 for a count.
TEST(PieceSizeLadder, PictureTooSmallIsRefusedAndLadderKept) {
    struct Small {
        int32_t w, h;
        uint8_t border;
    };
    // The cases cover sides too thin for a piece, usable areas at or below zero once knobs or
    // frame are taken, zero and negative sides, and sides past kMaxLevelSide.
    const Small cases[] = {
        {3, 100, 0},  {100, 3, 0},  {1, 1, 1},  {100, 40, 2}, {45, 45, 3}, {30, 30, 2},
        {0, 100, 0},  {100, 0, 0},  {-5, 100, 0}, {100, -1, 0},
        {kMaxLevelSide + 1, 100, 0}, {100, INT32_MAX, 0},
    };
    // A good ladder is built first, so each refusal can be shown to leave it exactly as it was.
    TPieceSizeLadder before{};
    ASSERT_TRUE(BuildPieceSizeLadder(before, 640, 480, 0, 0));
    for (const auto& c : cases) {
        // Both the plain count and the count with picture pieces must refuse.
        for (uint8_t shape : {0, 3}) {
            TPieceSizeLadder ladder = before;
            EXPECT_FALSE(BuildPieceSizeLadder(ladder, c.w, c.h, shape, c.border))
                << c.w << "x" << c.h << " border " << int(c.border);
            EXPECT_EQ(ladder, before) << c.w << "x" << c.h;
        }
    }
}

TEST(PieceSizeLadder, TinyButWholePictureStillBuilds) {
    // 4 x 4 pixels with no border holds 16 one-pixel pieces: a real rung 13.
    TPieceSizeLadder ladder{};
    ASSERT_TRUE(BuildPieceSizeLadder(ladder, 4, 4, 0, 0));
    // Success needs only one size that holds 16 pieces. Here that is rung 13 with size 1 on 4 x 4,
    // while rung 0 holds no piece at all.
    EXPECT_EQ(ladder[13].Size, 1);
    EXPECT_EQ(ladder[13].Total, 16);
    EXPECT_EQ(ladder[0].Total, 0);
}

TEST(PieceSizeLadder, LargestPictureSideEndsWithoutOverflow) {
    TPieceSizeLadder ladder{};
    // Largest side with picture pieces, knobs and frame: every rung must end with a positive size
    // and a non-negative total, and rung 0 must stay under the piece cap.
    ASSERT_TRUE(BuildPieceSizeLadder(ladder, kMaxLevelSide, kMaxLevelSide, 3, 3));
    EXPECT_LT(ladder[0].Total, kMaxPieces);
    for (const auto& r : ladder) {
        EXPECT_GT(r.Size, 0);
        EXPECT_GE(r.Total, 0);
    }
}

// --- Applying a rung ------------------------------------------------------------

TJigParams Picture(int32_t w, int32_t h, int32_t level) {
    TJigParams j;
    j.ImageW = w;
    j.ImageH = h;
    // The fit size equals the picture, so a grid computed on the fit size is the grid of the whole
    // picture.
    j.FitW = w;
    j.FitH = h;
    j.Level = level;
    return j;
}

TEST(CalcPieceGrid, AppliesRungToLevelRecord) {
    TJigParams j = Picture(1600, 1200, 5);
    j.GameSeed = 77;
    TPieceSizeLadder ladder{};
    // Level 5 picks rung 5, which for 1600 x 1200 with shape 0 and border 0 is size 60 with 520
    // pieces, as in the first ladder row. The label fills the pattern's %d with the total.
    const TPieceCount r = CalcPieceGrid(j, ladder, {true, false, 0, 0}, "%d pieces");
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.TotalTileNum, 520);
    EXPECT_EQ(r.Label, "520 pieces");
    // MaskS takes the cell and TileS the size, and StuckDist is StuckDistOfMargin(14), which is 7.
    EXPECT_EQ(j.MaskS, 88);
    EXPECT_EQ(j.TileS, 60);
    EXPECT_EQ(j.Margin, 14);
    EXPECT_EQ(j.StuckDist, 7);
    EXPECT_EQ(j.TilePX, 26);
    EXPECT_EQ(j.TilePY, 20);
    EXPECT_EQ(j.TileNum, 520);
    // Without shape 3 there are no picture pieces, so the total is the grid count.
    EXPECT_EQ(j.PicNum, 0);
    EXPECT_EQ(j.TotalTileNum, 520);
    // The seed is untouched, and the ladder is left filled for the caller.
    EXPECT_EQ(j.GameSeed, 77);
    EXPECT_EQ(ladder[5].Size, 60);
}

TEST(CalcPieceGrid, PicturePiecesAndFitToScreen) {
    TJigParams j = Picture(3200, 2400, 5);
    j.FitW = 1600;
    j.FitH = 1200;
    TPieceSizeLadder ladder{};
    // The grid is cut on the 1600 x 1200 fit size, not on the 3200 x 2400 picture. With shape 3 it
    // matches rung 5 of the second ladder row: 540 = 24 x 18 + 12 x 9.
    const TPieceCount r = CalcPieceGrid(j, ladder, {true, true, 3, 0}, "%d");
    EXPECT_TRUE(r.Ok());
    // Rung 5 of 1600 x 1200 with picture pieces: size 65, 24 x 18 plus 12 x 9.
    EXPECT_EQ(j.TileS, 65);
    EXPECT_EQ(j.TilePX, 24);
    EXPECT_EQ(j.TilePY, 18);
    EXPECT_EQ(j.PicPX, 12);
    EXPECT_EQ(j.PicPY, 9);
    EXPECT_EQ(j.PicNum, 108);
    EXPECT_EQ(j.TotalTileNum, 540);
}

TEST(CalcPieceGrid, PieceCapBoundary) {
    // Rung 13 of these strips has exactly 4000 and 4001 pieces.
    TPieceSizeLadder ladder{};
    // 12573 x 40 with shape 3 is the last ladder row, whose rung 13 has exactly 4000 pieces; a
    // count equal to the cap is accepted.
    TJigParams at = Picture(12573, 40, 13);
    const TPieceCount ok = CalcPieceGrid(at, ladder, {true, false, 3, 0}, "%d");
    EXPECT_EQ(ok.TotalTileNum, 4000);
    EXPECT_TRUE(ok.Ok());

    TJigParams over = Picture(32050, 50, 13);
    // One piece past the cap is refused with TooManyPieces, yet the total and the label still
    // report it.
    const TPieceCount refused = CalcPieceGrid(over, ladder, {true, false, 0, 3}, "%d pieces");
    EXPECT_EQ(refused.TotalTileNum, 4001);
    EXPECT_EQ(refused.Check, TLevelCheck::TooManyPieces);
    EXPECT_EQ(refused.Label, "4001 pieces") << "the count still shows";

    // A saved game keeps its grid; only the count is judged.
    for (int32_t total : {4000, 4001}) {
        TJigParams saved;
        saved.TotalTileNum = total;
        saved.TileS = 33;
        TPieceSizeLadder untouched = ladder;
        // With the first option false, the record's own TotalTileNum is judged: TileS stays 33 and
        // the ladder is not rebuilt.
        const TPieceCount r = CalcPieceGrid(saved, untouched, {false, false, 0, 0}, "%d");
        EXPECT_EQ(r.Ok(), total == 4000) << total;
        EXPECT_EQ(saved.TileS, 33);
        EXPECT_EQ(untouched, ladder);
    }
}

TEST(CalcPieceGrid, RefusesLevelsWithoutPieces) {
    struct Case {
        int32_t w, h, level;
        uint8_t border;
        TLevelCheck want;
        int32_t total;
    };
    // Rung 0 of 60 x 60 with knobs and frame has no piece, while rung 13 has 25. Sides with no
    // usable area are PictureUnusable, and levels outside 0 to 13 are BadLevel.
    const Case cases[] = {
        {60, 60, 0, 3, TLevelCheck::NoPieces, 0},         // rung 0 finds no piece
        {60, 60, 13, 3, TLevelCheck::Ok, 25},
        {100, 40, 5, 2, TLevelCheck::PictureUnusable, 0},  // no height inside the frame
        {45, 45, 5, 3, TLevelCheck::PictureUnusable, 0},
        {30, 30, 5, 2, TLevelCheck::PictureUnusable, 0},
        {3, 300, 5, 0, TLevelCheck::PictureUnusable, 0},
        {0, 0, 5, 0, TLevelCheck::PictureUnusable, 0},
        {640, 480, 14, 0, TLevelCheck::BadLevel, 0},
        {640, 480, -1, 0, TLevelCheck::BadLevel, 0},
    };
    for (const auto& c : cases) {
        // Start from a record that still holds another picture's grid.
        TJigParams j = Picture(c.w, c.h, c.level);
        j.TileS = 60;
        j.TilePX = j.TilePY = 10;
        j.TileNum = j.TotalTileNum = 100;
        TPieceSizeLadder ladder{};
        const TPieceCount r = CalcPieceGrid(j, ladder, {true, false, 0, c.border}, "%d pieces");
        EXPECT_EQ(r.Check, c.want) << c.w << "x" << c.h << " level " << c.level;
        EXPECT_EQ(r.TotalTileNum, c.total) << c.w << "x" << c.h << " level " << c.level;
        // The record's total follows the result, which is 0 on every refusal here.
        EXPECT_EQ(j.TotalTileNum, c.total);
        // The label is filled even for 0, so a refused level still shows a count.
        EXPECT_EQ(r.Label, std::to_string(c.total) + " pieces");
        // NoPieces is left out of this check; only the other refusals must zero TileS.
        if (c.want != TLevelCheck::Ok && c.want != TLevelCheck::NoPieces) {
            EXPECT_EQ(j.TileS, 0) << "no grid of an earlier picture left behind";
        }
    }
}

// --- Level record bytes -----------------------------------------------------------

TJigParams EveryFieldSet() {
    // Every field gets a distinct non-default value, with a negative seed and values wider than
    // one byte, so each shows at its own offset in the image below.
    TJigParams j;
    j.GameSeed = -2;  // FE FF FF FF
    j.MaskS = 88;
    j.TileS = 60;
    j.Margin = 14;
    j.StuckDist = 7;
    j.CornerJitter = 6;
    j.KnobJitter = 3;
    j.TilePX = 26;
    j.TilePY = 20;
    j.TileNum = 520;
    j.PicPX = 13;
    j.PicPY = 10;
    j.PicNum = 130;
    j.TotalTileNum = 651;
    j.ImageW = 1600;
    j.ImageH = 1200;
    // Four different bytes show the order in which this field is stored.
    j.FitW = 0x01020304;
    j.FitH = 900;
    j.JigsL = 34;
    j.JigsT = 35;
    j.Level = 5;
    j.Rotate = 1;
    j.BorderStyle = 3;
    j.ShapeStyle = 3;
    j.SpreadOut = 1;
    j.FitToScreen = 1;
    j.SideNum = 2;
    j.JigSide = 1;
    j.JigCode = 'Q';
    // 70000 needs more than two bytes, so the second ThumbEnd value tests a full 32-bit slot.
    j.ThumbEnd = {0x12345678, 70000};
    return j;
}

TEST(JigParamsBytes, MatchesHandWrittenImage) {
    // clang-format off
    const uint8_t want[kJigParamsSize] = {
        0xFE, 0xFF, 0xFF, 0xFF,  88, 0, 0, 0,  60, 0, 0, 0,  14, 0, 0, 0,      // 0
        7, 0, 0, 0,  6, 0, 0, 0,  3, 0, 0, 0,  26, 0, 0, 0,                    // 16
        20, 0, 0, 0,  0x08, 0x02, 0, 0,  13, 0, 0, 0,  10, 0, 0, 0,            // 32
        130, 0, 0, 0,  0x8B, 0x02, 0, 0,  0x40, 0x06, 0, 0,  0xB0, 0x04, 0, 0, // 48
        0x04, 0x03, 0x02, 0x01,  0x84, 0x03, 0, 0,  34, 0, 0, 0,  35, 0, 0, 0, // 64
        5, 0, 0, 0,  1, 3, 3, 1,  1, 0, 0, 0,  2, 0, 0, 0,                     // 80
        1, 0, 0, 0,  'Q', 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,                   // 96
        0x78, 0x56, 0x34, 0x12,  0x70, 0x11, 0x01, 0x00,                       // 112
    };
    // clang-format on
    std::array<uint8_t, kJigParamsSize> got;
    got.fill(0xCC);  // reserved bytes must be written, as zeros
    WriteJigParams(EveryFieldSet(), got.data());
    // memcmp gives a single verdict; the loop then names each differing byte.
    EXPECT_EQ(0, std::memcmp(got.data(), want, kJigParamsSize));
    for (size_t i = 0; i < kJigParamsSize; ++i) EXPECT_EQ(got[i], want[i]) << "byte " << i;

    TJigParams back;
    ASSERT_EQ(ReadJigParams(want, sizeof want, back), TRecordRead::Ok);
    // Reading the image must give back every field, compared with TJigParams equality.
    EXPECT_EQ(back, EveryFieldSet());
}

TEST(JigParamsBytes, ReservedBytesIgnoredAndShortInputRefused) {
    // Four spare bytes after the record show that the read takes only kJigParamsSize bytes.
    std::array<uint8_t, kJigParamsSize + 4> bytes{};
    WriteJigParams(EveryFieldSet(), bytes.data());
    // These offsets are zero padding in the hand-written image, so writing over them must not
    // change what is read.
    for (size_t i : {89, 90, 91, 104, 107, 108, 111}) bytes[i] = 0xAB;
    TJigParams back;
    ASSERT_EQ(ReadJigParams(bytes.data(), bytes.size(), back), TRecordRead::Ok);
    EXPECT_EQ(back, EveryFieldSet());

    // A refused read must leave the record as it was.
    TJigParams untouched = EveryFieldSet();
    EXPECT_EQ(ReadJigParams(bytes.data(), kJigParamsSize - 1, untouched), TRecordRead::TooShort);
    EXPECT_EQ(ReadJigParams(nullptr, kJigParamsSize, untouched), TRecordRead::TooShort);
    EXPECT_EQ(untouched, EveryFieldSet());
}

// --- Checking a read level ---------------------------------------------------------

TEST(JigParamsCheck, AcceptsLevelsAsChosenAndAsCutRefusesInconsistentOnes) {
    TJigParams chosen = Picture(1600, 1200, 5);
    TPieceSizeLadder ladder{};
    ASSERT_TRUE(CalcPieceGrid(chosen, ladder, {true, false, 3, 3}, "").Ok());
    // CheckJigParams also judges the style fields, so they are set to the styles the grid was made
    // with.
    chosen.ShapeStyle = 3;
    chosen.BorderStyle = 3;
    EXPECT_EQ(CheckJigParams(chosen), TJigCheck::Ok);
    // Border 3 has a frame, so TotalTileNum is accepted both without and with one extra piece.
    TJigParams cut = chosen;
    cut.TotalTileNum += 1;  // the frame piece
    EXPECT_EQ(CheckJigParams(cut), TJigCheck::Ok);

    struct Bad {
        void (*spoil)(TJigParams&);
        TJigCheck want;
        const char* why;
    };
    // Each case spoils one copy of the good level. The expected codes show which check decides,
    // for example TilePX 0 is a grid error, not a count error.
    const Bad cases[] = {
        {[](TJigParams& j) { j.ImageW = 0; }, TJigCheck::BadPictureSize, "no width"},
        {[](TJigParams& j) { j.ImageH = kMaxLevelSide + 1; }, TJigCheck::BadPictureSize, "too high"},
        {[](TJigParams& j) { j.Level = 14; }, TJigCheck::BadChoice, "level past the ladder"},
        {[](TJigParams& j) { j.ShapeStyle = 8; }, TJigCheck::BadChoice, "unknown shape style"},
        {[](TJigParams& j) { j.BorderStyle = 4; }, TJigCheck::BadChoice, "unknown border style"},
        {[](TJigParams& j) { j.TileS = 0; }, TJigCheck::BadPieceSize, "piece size 0"},
        {[](TJigParams& j) { j.TilePX = 0; }, TJigCheck::BadGrid, "no columns"},
        {[](TJigParams& j) { j.TileNum += 1; }, TJigCheck::BadGrid, "count not the product"},
        {[](TJigParams& j) { j.PicPX = -1; }, TJigCheck::BadGrid, "negative picture pieces"},
        {[](TJigParams& j) { j.TotalTileNum += 2; }, TJigCheck::BadPieceCount, "two extra pieces"},
        {[](TJigParams& j) { j.TotalTileNum = -1; }, TJigCheck::BadPieceCount, "negative count"},
        {[](TJigParams& j) {
             j.TilePX = 65536;
             j.TilePY = 65536;
             j.TileNum = 0;  // what a wrapped 32-bit product would say
             j.PicPX = j.PicPY = j.PicNum = 0;
             j.TotalTileNum = 0;
         },
         TJigCheck::BadGrid, "product overflowing 32 bits"},
        {[](TJigParams& j) {
             // 80 x 51 = 4080, which is consistent with the other fields but above 4000.
             j.TilePX = 80;
             j.TilePY = 51;
             j.TileNum = 4080;
             j.PicPX = j.PicPY = j.PicNum = 0;
             j.TotalTileNum = 4080;
         },
         TJigCheck::BadPieceCount, "more than the cap"},
    };
    for (const auto& c : cases) {
        TJigParams j = chosen;
        c.spoil(j);
        EXPECT_EQ(CheckJigParams(j), c.want) << c.why;
    }
    // Border 1 has no frame, so the one extra piece that border 3 allowed is refused.
    TJigParams noFrame = chosen;
    noFrame.BorderStyle = 1;
    noFrame.TotalTileNum += 1;
    EXPECT_EQ(CheckJigParams(noFrame), TJigCheck::BadPieceCount) << "no frame piece to count";
}

}  // namespace
}  // namespace px
