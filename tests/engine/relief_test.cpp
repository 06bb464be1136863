#include "engine/relief.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecegrid.h"
#include "engine/piecetable.h"
#include "relief_test_support.h"
#include "support/levels.h"

namespace px {
namespace {

using testing::Blue;
using testing::PaintGame;
using testing::RaggedGame;
using testing::Red;
using testing::RedPlane;
using testing::TCountingHost;

TReliefOptions Options(uint8_t emboss, uint8_t wood) {
    TReliefOptions o;
    o.EmbossStyle = emboss;
    o.WoodStyle = wood;
    return o;
}

// A real cut of a w x h picture at a rung of its ladder, with turning on
// and every piece loose; false when the rung is refused or the cut fails.
bool CutLevel(TGameState& g, int32_t w, int32_t h, int32_t level, uint8_t shape, uint8_t border, uint32_t seed) {
    TJigParams& j = g.JigP;
    if (!testlevels::ApplyLevel(j, w, h, level, shape, border)) return false;
    g.Pieces.assign(static_cast<size_t>(j.TotalTileNum) + 1, TPiece{});
    TRandom rng(seed);
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    if (CutJigsaw(g, rng, res, SilentHost()).Failed) return false;
    j.Rotate = 1;
    for (int32_t i = 0; i < j.TotalTileNum; ++i) g.Pieces[static_cast<size_t>(i)].Group = i;
    return true;
}

// An 8 x 8 square piece at (2, 2) of a 12 x 12 picture.
const std::vector<std::string> kSquare = {
    "............", "............", "..aaaaaaaa..", "..aaaaaaaa..", "..aaaaaaaa..", "..aaaaaaaa..",
    "..aaaaaaaa..", "..aaaaaaaa..", "..aaaaaaaa..", "..aaaaaaaa..", "............", "............",
};

// --- Emboss -----------------------------------------------------------------------

struct TShadeCase {
    uint8_t style;
    int32_t x, y;  // in the square, (0, 0) its top-left pixel
    int red;
};

class ReliefShadeTest : public ::testing::TestWithParam<TShadeCase> {};

// Worked by hand from the weights: e.g. paper at the bottom-left corner
// sums 20*128 - 20*128 + 40*75 - 40*75 - 10*75 = -750, and -750 / 128
// truncates to -5 (not -6).
TEST_P(ReliefShadeTest, SquareShadeWorkedByHand) {
    const TShadeCase c = GetParam();
    TGameState g;
    PaintGame(g, kSquare, 1);
    TReliefOptions o = Options(c.style, 0);
    BuildReliefMaps(g, o, SilentHost());
    EXPECT_EQ(Red(g.ImageSlots[IS_MASK], 2 + c.x, 2 + c.y), c.red);
}

std::string CaseName(const ::testing::TestParamInfo<TShadeCase>& info) {
    static const char* const kNames[] = {"None", "Paper", "Cardboard", "FatCard"};
    return std::string(kNames[info.param.style]) + "_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Styles, ReliefShadeTest,
                         ::testing::Values(TShadeCase{1, 0, 0, 128 + 63}, TShadeCase{1, 7, 7, 128 - 63},
                                           TShadeCase{1, 3, 0, 128 + 49}, TShadeCase{1, 0, 7, 128 - 5},
                                           TShadeCase{1, 3, 3, 128}, TShadeCase{2, 0, 0, 128 + 71},
                                           TShadeCase{2, 1, 1, 128 + 23}, TShadeCase{2, 7, 7, 128 - 71},
                                           TShadeCase{3, 0, 0, 128 + 79}, TShadeCase{3, 2, 1, 128 + 43},
                                           TShadeCase{3, 4, 4, 128}),
                         CaseName);

TEST(ReliefEmbossTest, OnePixelStrandsStayFlatInEveryStyle) {
    // A vertical and a horizontal strand: the two runs across are both 1
    // long and cancel, the diagonal weights cancel, the runs along are long.
    const std::vector<std::string> rows = {
        ".........", "....a....", "....a....", "....a....", "....a....", "....a....", "....a....",
        "....a....", ".........", ".bbbbbbb.", ".........",
    };
    for (uint8_t style = 1; style <= 3; ++style) {
        SCOPED_TRACE(style);
        TGameState g;
        PaintGame(g, rows, 2);
        TReliefOptions o = Options(style, 0);
        BuildReliefMaps(g, o, SilentHost());
        EXPECT_EQ(Red(g.ImageSlots[IS_MASK], 4, 4), 128);  // middle of the vertical strand
        EXPECT_EQ(Red(g.ImageSlots[IS_MASK], 4, 9), 128);  // middle of the horizontal one
        EXPECT_GT(Red(g.ImageSlots[IS_MASK], 4, 1), 128);  // its top end is lit
    }
}

// Paper reaches one pixel in from an edge, cardboard two, fat card three.
TEST(ReliefEmbossTest, LitBandDeepensWithTheReach) {
    for (uint8_t style = 1; style <= 3; ++style) {
        TGameState g;
        PaintGame(g, kSquare, 1);
        TReliefOptions o = Options(style, 0);
        BuildReliefMaps(g, o, SilentHost());
        int32_t depth = 0;
        while (depth < 4 && Red(g.ImageSlots[IS_MASK], 2 + depth, 5) > 128) ++depth;
        EXPECT_EQ(depth, style) << int{style};
        EXPECT_EQ(Red(g.ImageSlots[IS_MASK], 2 + depth, 5), 128) << int{style};
    }
}

// The build against a plain walk of the rule, on ragged pieces with specks,
// strands and boxes cut short, for every style and all four rotations.
TEST(ReliefEmbossTest, MatchesAPixelWalkOnRaggedPiecesInEveryRotation) {
    for (uint8_t style = 1; style <= 3; ++style) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(::testing::Message() << "style " << int{style} << " seed " << seed);
            TGameState g;
            RaggedGame(g, seed, 7, 5, 23, true);
            std::vector<std::vector<uint8_t>> before;
            for (int r = 0; r < 4; ++r) before.push_back(testing::TurnedRedPlane(g, r));
            TReliefOptions o = Options(style, 0);
            BuildReliefMaps(g, o, SilentHost());
            for (int r = 0; r < 4; ++r) {
                SCOPED_TRACE(r);
                const std::vector<uint8_t>& was = before[static_cast<size_t>(r)];
                EXPECT_EQ(testing::BuiltShades(g, r, was), testing::WalkEmboss(g, r, style, was));
            }
        }
    }
}

// Every piece pixel gets 128 + its shade, a zero shade too: after another
// style's build and stray red bytes, a build gives the fresh shades, and
// pixels no piece owns keep what they held.
TEST(ReliefEmbossTest, ShadeDoesNotDependOnWhatTheRedBytesHeld) {
    TGameState g;
    RaggedGame(g, 7, 6, 4, 19, false);
    TReliefOptions paper = Options(1, 0);
    BuildReliefMaps(g, paper, SilentHost());
    const TDib& m = g.ImageSlots[IS_MASK];
    for (int32_t y = 0; y < m.Height; y += 3)
        for (int32_t x = 0; x < m.Width; x += 2) DibPixelPtr(m, x, y)[2] = 77;
    const std::vector<uint8_t> before = RedPlane(m);
    TReliefOptions o = Options(2, 0);
    BuildReliefMaps(g, o, SilentHost());
    const std::vector<uint8_t> after = RedPlane(m);
    EXPECT_EQ(after, testing::WalkEmboss(g, 0, 2, before));
    // Some of them lay deep inside pieces, where the shade is 0.
    size_t flattened = 0;
    for (size_t i = 0; i < after.size(); ++i) flattened += before[i] == 77 && after[i] == 128;
    EXPECT_GT(flattened, 0u);
}

// Masks of four bytes a pixel are read and shaded at their own stride.
TEST(ReliefEmbossTest, FourBytePixelsShadeAlike) {
    TGameState g;
    RaggedGame(g, 5, 6, 4, 21, false);
    TDib& m = g.ImageSlots[IS_MASK];
    TDib wide;
    DibCreate32(wide, m.Width, m.Height);
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x) DibSetPixel(wide, x, y, DibGetPixel(m, x, y));
    DibFree(m);
    m = wide;
    const std::vector<uint8_t> before = RedPlane(m);
    TReliefOptions o = Options(3, 1);
    BuildReliefMaps(g, o, SilentHost());
    EXPECT_EQ(RedPlane(m), testing::WalkEmboss(g, 0, 3, before));
    EXPECT_EQ(testing::MapMismatches(g, 0, testing::WalkBorder(g, 0, o.WoodWidth)), 0);
}

TEST(ReliefEmbossTest, ResetFlattensRedAndGreenAndKeepsTheIds) {
    TGameState g;
    RaggedGame(g, 3, 4, 3, 17, false);
    const TDib& m = g.ImageSlots[IS_MASK];
    std::vector<uint8_t> blue;
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x) {
            DibPixelPtr(m, x, y)[1] = static_cast<uint8_t>(x + y);
            DibPixelPtr(m, x, y)[2] = static_cast<uint8_t>(x * y);
            blue.push_back(Blue(m, x, y));
        }
    ResetMaskRelief(m);
    size_t i = 0;
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x, ++i) {
            ASSERT_EQ(Blue(m, x, y), blue[i]);
            ASSERT_EQ(DibPixelPtr(m, x, y)[1], 0);
            ASSERT_EQ(Red(m, x, y), 128);
        }
}

// --- What a build makes ----------------------------------------------------------------

TEST(ReliefBuildTest, NeitherEmbossNorBorderBuildsNothing) {
    TGameState g;
    RaggedGame(g, 4, 5, 4, 15, true);
    TReliefOptions o = Options(1, 2);
    BuildReliefMaps(g, o, SilentHost());  // the relief of all four turns exists now
    ResetMaskRelief(g.ImageSlots[IS_MASK]);
    g.Pieces[3].Group = 0;  // a join, so the draw order has something to sort

    TReliefOptions off = Options(0, 0);
    TCountingHost host;
    BuildReliefMaps(g, off, host);
    EXPECT_EQ(off.WoodWidth, 0);
    EXPECT_EQ(host.Steps, 0);
    EXPECT_EQ(g.ReliefMaps.Footprint(), 0u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(g.ReliefMaps.HasBorder(r));
        SCOPED_TRACE(r);
        const std::vector<uint8_t> flat = testing::TurnedRedPlane(g, r);
        EXPECT_EQ(testing::BuiltShades(g, r, flat), flat);
    }
    for (uint8_t red : RedPlane(g.ImageSlots[IS_MASK])) ASSERT_EQ(red, 128);
    EXPECT_EQ(g.GroupOrder[0].Group, 0);
    EXPECT_EQ(g.GroupOrder[1].Piece, 3);  // sorted all the same
}

TEST(ReliefBuildTest, BordersForEveryTurnInPlayInsideItsMask) {
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate);
        TGameState g;
        RaggedGame(g, 5, 5, 3, 16, rotate);
        TReliefOptions o = Options(0, 1);
        TCountingHost host;
        BuildReliefMaps(g, o, host);
        EXPECT_EQ(o.WoodWidth, 3);
        EXPECT_EQ(g.ReliefMaps.WoodWidth, 3);
        EXPECT_EQ(host.Steps, rotate ? 4 : 1);
        const TDib& mask = g.ImageSlots[IS_MASK];
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(g.ReliefMaps.HasBorder(r), r == 0 || rotate) << r;
            const int32_t mw = r % 2 == 0 ? mask.Width : mask.Height, mh = r % 2 == 0 ? mask.Height : mask.Width;
            for (const TReliefBand& b : g.ReliefMaps.Bands[static_cast<size_t>(r)]) {
                EXPECT_GE(b.OwnX, 0);
                EXPECT_GE(b.OwnY, 0);
                EXPECT_LE(b.OwnX + b.BandW, mw);
                EXPECT_LE(b.OwnY + b.BandH, mh);
            }
        }
    }
}

// --- Borders ------------------------------------------------------------------------------

TEST(ReliefBorderTest, LonePieceShowsItsShiftsBelowAndRight) {
    struct TCase {
        uint8_t wood;
        int32_t width;
    };
    for (const TCase c : {TCase{1, 3}, TCase{2, 5}}) {
        SCOPED_TRACE(c.width);
        TGameState g;
        PaintGame(g, kSquare, 1);
        TReliefOptions o = Options(0, c.wood);
        BuildReliefMaps(g, o, SilentHost());
        ASSERT_EQ(o.WoodWidth, c.width);
        const TPiece& p = g.Pieces[0];
        EXPECT_EQ(p.EdgeSlot, 0);
        EXPECT_EQ(p.EdgeBits, 1);
        TGameState& map = g;  // turn 0 of its join edges
        // The piece itself: bit, field 0. Off its bottom-right corner (9, 9)
        // the shifts 1 .. width, then nothing.
        EXPECT_EQ(ReliefEdgeWord(map, 0, 5, 5), 1);
        EXPECT_EQ(ReliefStepWord(map, 0, 5, 5), 0u);
        for (int32_t k = 1; k <= c.width + 1; ++k) {
            const bool reached = k <= c.width;
            EXPECT_EQ(ReliefEdgeWord(map, 0, 9 + k, 9 + k), reached ? 1 : 0) << k;
            EXPECT_EQ(ReliefStepField(ReliefStepWord(map, 0, 9 + k, 9 + k), 0), reached ? uint32_t(k) : 0u) << k;
        }
        // Right of its right edge the smallest shift wins: 1 next to it.
        EXPECT_EQ(ReliefStepField(ReliefStepWord(map, 0, 10, 5), 0), 1u);
        EXPECT_EQ(ReliefStepField(ReliefStepWord(map, 0, 11, 5), 0), 2u);
        // Nothing above or left of the piece.
        EXPECT_EQ(ReliefEdgeWord(map, 0, 1, 5), 0);
        EXPECT_EQ(ReliefEdgeWord(map, 0, 5, 1), 0);
    }
}

// The build against the rule's own loops (every shift, largest first), on
// ragged pieces in all four rotations.
TEST(ReliefBorderTest, MatchesTheShiftLoopsOnRaggedPiecesInEveryRotation) {
    for (uint8_t wood : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(int{wood});
        TGameState g;
        RaggedGame(g, 11, 7, 6, 21, true);
        TReliefOptions o = Options(3, wood);
        BuildReliefMaps(g, o, SilentHost());
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(testing::MapMismatches(g, r, testing::WalkBorder(g, r, o.WoodWidth)), 0);
        }
    }
}

// A real cut with knobs, jittered corners and the frame piece, in all four
// rotations: shades and borders against the plain walks.
TEST(ReliefBuildTest, RealCutMatchesThePixelWalks) {
    TGameState g;
    TJigParams& j = g.JigP;
    ASSERT_TRUE(testlevels::ApplyLevel(j, 420, 300, 2, 2, 3));
    g.Pieces.assign(static_cast<size_t>(j.TotalTileNum) + 1, TPiece{});
    TRandom rng;
    rng.SetSeed(2024);
    ASSERT_FALSE(CutJigsaw(g, rng, {}, SilentHost()).Failed);
    ASSERT_TRUE(HasFramePiece(j));
    ASSERT_GT(j.TotalTileNum, 30);
    j.Rotate = 1;
    for (int32_t i = 0; i < j.TotalTileNum; ++i) g.Pieces[static_cast<size_t>(i)].Group = i;
    std::vector<std::vector<uint8_t>> before;
    for (int r = 0; r < 4; ++r) before.push_back(testing::TurnedRedPlane(g, r));

    TReliefOptions o = Options(3, 2);
    BuildReliefMaps(g, o, SilentHost());
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const std::vector<uint8_t>& was = before[static_cast<size_t>(r)];
        EXPECT_EQ(testing::BuiltShades(g, r, was), testing::WalkEmboss(g, r, 3, was));
        EXPECT_EQ(testing::MapMismatches(g, r, testing::WalkBorder(g, r, o.WoodWidth)), 0);
    }
}

// Each band row's own span holds every pixel of the piece's id in the band,
// and starts and ends on one: drawing tests nothing else. Pieces sharing an
// id lie within a border's reach of each other, and ragged boxes cut short
// leave pixels of the id in the border's rows and columns.
TEST(ReliefBuildTest, OwnSpansHoldEveryPixelOfThePiecesId) {
    // 'a' and 'j' share an id; 'j' lies right of and below 'a's box.
    static const std::vector<std::string> kShared = {
        "aaaa..............", "aaaa..............", "aaaa.jj...........", "......bbcdefghi...",
        "..jj..bbcdefghi...", "..................",
    };
    struct TCase {
        const char* name;
        void (*make)(TGameState&);
    };
    const TCase cases[] = {
        {"shared ids", [](TGameState& g) { PaintGame(g, kShared, 10); g.JigP.Rotate = 1; }},
        {"ragged", [](TGameState& g) { RaggedGame(g, 5, 9, 6, 17, true); }},
        {"real cut", [](TGameState& g) { ASSERT_TRUE(CutLevel(g, 420, 300, 2, 2, 3, 77)); }},
    };
    for (const TCase& c : cases) {
        for (uint8_t wood : {uint8_t{1}, uint8_t{2}}) {
            SCOPED_TRACE(std::string(c.name) + " wood " + std::to_string(wood));
            TGameState g;
            c.make(g);
            TReliefOptions o = Options(3, wood);
            BuildReliefMaps(g, o, SilentHost());
            int32_t spans = 0, mismatches = 0;
            for (int r = 0; r < 4; ++r) {
                ASSERT_TRUE(g.ReliefMaps.HasBorder(r));
                const auto& bands = g.ReliefMaps.Bands[static_cast<size_t>(r)];
                for (size_t i = 0; i < bands.size(); ++i) {
                    const TReliefBand& b = bands[i];
                    const int id = g.Pieces[i].MaskId;
                    ASSERT_EQ(b.OwnSpans.size(), 2 * static_cast<size_t>(std::max(b.BandH, 0)));
                    for (int32_t y = 0; y < b.BandH; ++y) {
                        const int32_t lo = b.OwnSpans[2 * static_cast<size_t>(y)];
                        const int32_t hi = b.OwnSpans[2 * static_cast<size_t>(y) + 1];
                        int32_t first = b.BandW, last = -1;
                        for (int32_t x = 0; x < b.BandW; ++x)
                            if (TurnedMaskBlue(g, r, b.OwnX + x, b.OwnY + y) == id) {
                                first = std::min(first, x);
                                last = x;
                            }
                        const bool same = last < 0 ? lo >= hi : lo == first && hi == last + 1;
                        if (!same) ++mismatches;
                        if (lo < hi) ++spans;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_GT(spans, 0);
        }
    }
}

// A rebuild starts afresh: fields a join cleared come back when the pieces
// are no longer joined, and nothing of the old borders is left over.
TEST(ReliefBuildTest, RebuildStartsFromNothing) {
    TGameState g;
    RaggedGame(g, 8, 5, 4, 18, true);
    TReliefOptions o = Options(2, 2);
    BuildReliefMaps(g, o, SilentHost());
    const testing::TWalkedMap fresh = testing::WalkBorder(g, 1, o.WoodWidth);
    for (TReliefBand& b : g.ReliefMaps.Bands[1]) std::fill(b.Bytes.begin(), b.Bytes.end(), kBandReached);
    ASSERT_GT(testing::MapMismatches(g, 1, fresh), 0);
    BuildReliefMaps(g, o, SilentHost());
    EXPECT_EQ(testing::MapMismatches(g, 1, fresh), 0);
    // Without a border the bands go; the shades stay.
    TReliefOptions emboss = Options(2, 0);
    BuildReliefMaps(g, emboss, SilentHost());
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(g.ReliefMaps.HasBorder(r));
    EXPECT_NE(g.ReliefMaps.ShadePlane(3), nullptr);
}

// Two 4 x 4 pieces, one on top of the other. Where the upper one's border
// falls on the lower piece it goes; below the lower piece's right edge, at
// (4, 5), the lower piece reaches at shift 1 and the upper at shift 2, and
// only the smaller stays. Which of the two comes first in the table must not
// matter, and pieces that are not joined keep both borders.
TEST(ReliefBorderTest, JoinedNeighboursKeepOneBorderWhereTheyMeet) {
    struct TCase {
        const char* name;
        bool upperFirst;
        bool joined;
    };
    for (const TCase c : {TCase{"upper first", true, true}, TCase{"lower first", false, true},
                          TCase{"not joined", true, false}}) {
        SCOPED_TRACE(c.name);
        const char up = c.upperFirst ? 'a' : 'b', low = c.upperFirst ? 'b' : 'a';
        std::vector<std::string> rows(10, std::string(8, '.'));
        for (int y = 0; y < 4; ++y) rows[static_cast<size_t>(y)] = std::string(4, up) + "....";
        for (int y = 4; y < 8; ++y) rows[static_cast<size_t>(y)] = std::string(4, low) + "....";
        TGameState g;
        PaintGame(g, rows, 2);
        g.JigP.TilePX = 1;  // one column, two rows: slots 0 and 3
        g.JigP.TilePY = 2;
        const int32_t upper = up - 'a', lower = low - 'a';
        g.Pieces[static_cast<size_t>(upper)].Nb[NB_BOTTOM] = static_cast<int16_t>(lower);
        g.Pieces[static_cast<size_t>(lower)].Nb[NB_TOP] = static_cast<int16_t>(upper);
        if (c.joined) g.Pieces[1].Group = 0;
        TReliefOptions o = Options(0, 1);
        BuildReliefMaps(g, o, SilentHost());
        TGameState& map = g;
        const int32_t su = g.Pieces[static_cast<size_t>(upper)].EdgeSlot;
        const int32_t sl = g.Pieces[static_cast<size_t>(lower)].EdgeSlot;
        ASSERT_NE(su, sl);
        auto field = [&](int32_t x, int32_t y, int32_t slot) { return ReliefStepField(ReliefStepWord(map, 0, x, y), slot); };
        // The upper piece's border on the lower piece's top rows.
        EXPECT_EQ(field(2, 4, su), c.joined ? 0u : 1u);
        EXPECT_EQ(field(3, 5, su), c.joined ? 0u : 2u);
        // Below-right of the seam both reach; the lower piece is nearer.
        EXPECT_EQ(field(4, 5, sl), 1u);
        EXPECT_EQ(field(4, 5, su), c.joined ? 0u : 2u);
        // Where only one reaches, it stays.
        EXPECT_EQ(field(4, 4, su), 1u);
        EXPECT_EQ(field(4, 8, sl), 1u);
        // The bits stay: joining clears fields, not coverage.
        EXPECT_NE(ReliefEdgeWord(map, 0, 2, 4) & (1u << su), 0u);
    }
}

// A corner piece lists the frame in two neighbour slots. Meeting the pair
// twice would let the first pass's cleared field read as "lies there
// unshifted" and take the other border away too.
TEST(ReliefBorderTest, NeighbourInTwoSlotsIsMetOnce) {
    // Frame 'b' along the top and left, piece 'a' in the corner it makes.
    std::vector<std::string> rows(12, std::string(12, '.'));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x < 2 || y < 2) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'b';
            else if (x < 8 && y < 8) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'a';
        }
    TGameState g;
    PaintGame(g, rows, 2);
    g.JigP.TilePX = g.JigP.TilePY = 1;
    g.JigP.TileNum = 1;  // piece 1 is the frame
    g.JigP.BorderStyle = 2;
    TPiece& corner = g.Pieces[0];
    corner.Nb[NB_LEFT] = corner.Nb[NB_TOP] = corner.Nb[NB_TOPLEFT] = 1;
    g.Pieces[1].Group = 0;
    TReliefOptions o = Options(0, 2);
    BuildReliefMaps(g, o, SilentHost());
    EXPECT_EQ(g.Pieces[1].EdgeSlot, kFrameEdgeSlot);
    TGameState& map = g;
    // At (8, 3) the corner piece reaches at shift 1, the frame at shift 2.
    const uint32_t steps = ReliefStepWord(map, 0, 8, 3);
    EXPECT_EQ(ReliefStepField(steps, 0), 1u);
    EXPECT_EQ(ReliefStepField(steps, kFrameEdgeSlot), 0u);
    // The frame's border on the corner piece is gone.
    EXPECT_EQ(ReliefStepField(ReliefStepWord(map, 0, 3, 3), kFrameEdgeSlot), 0u);
}

TEST(ReliefBorderTest, TouchingPiecesNeverShareASlot) {
    TJigParams j;
    j.TilePX = 7;
    j.TilePY = 6;
    j.TileNum = 42;
    j.PicPX = 3;
    j.PicPY = 3;
    j.PicNum = 9;
    j.TotalTileNum = 52;
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 7; ++c)
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    const int32_t rr = r + dr, cc = c + dc;
                    if ((dr == 0 && dc == 0) || rr < 0 || cc < 0 || rr >= 6 || cc >= 7) continue;
                    EXPECT_NE(EdgeSlotFor(j, r * 7 + c), EdgeSlotFor(j, rr * 7 + cc)) << r << "," << c;
                }
    EXPECT_EQ(EdgeSlotFor(j, 0), 0);
    EXPECT_EQ(EdgeSlotFor(j, 7 * 2 + 1), 7);
    EXPECT_EQ(EdgeSlotFor(j, 42), kPictureEdgeSlot);
    EXPECT_EQ(EdgeSlotFor(j, 50), kPictureEdgeSlot);
    EXPECT_EQ(EdgeSlotFor(j, 51), kFrameEdgeSlot);
}

// Small pieces two columns apart share a slot, and where both their knobs
// reach into the piece between, their borders can meet. Each must still
// draw only its own border: its smallest shift where it reaches, nothing
// where it does not (one map per turn with one field per slot would let a
// loose piece show the other's shadow beside its knob).
TEST(ReliefBorderTest, PiecesSharingASlotDrawOnlyTheirOwnBorders) {
    // Such meetings need small pieces of the styles 3 and 6; the first
    // seed that gives any is enough.
    int64_t shared = 0;
    for (uint32_t seed = 1; seed <= 40 && shared == 0; ++seed) {
    const uint8_t shape = seed % 2 ? 6 : 3;
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " shape " << int{shape});
    TGameState g;
    ASSERT_TRUE(CutLevel(g, 260, 190, 0, shape, 0, seed));
    const TJigParams& j = g.JigP;
    TReliefOptions o = Options(0, 2);
    BuildReliefMaps(g, o, SilentHost());
    const int32_t ww = o.WoodWidth;
    TPieceRow row;
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const testing::TTurnedMask turned(g, r);
        const TDib& m = turned.Dib();
        std::vector<uint16_t> slots(static_cast<size_t>(m.Width) * static_cast<size_t>(m.Height));
        for (int32_t i = 0; i < j.TotalTileNum; ++i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            const TPieceRect box = GetPieceRectForRotation(j, p, r);
            auto own = [&](int32_t x, int32_t y) {
                return x >= box.X && y >= box.Y && x < box.X + box.W && y < box.Y + box.H && Blue(m, x, y) == p.MaskId;
            };
            const TPiecePixels pixels(g, i, r);
            for (int32_t y = box.Y; y < std::min(box.Y + box.H + ww, m.Height); ++y) {
                const int32_t n = std::min(box.W + ww, m.Width - box.X);
                pixels.ReadRow(box.X, y, n, row);
                for (int32_t k = 0; k < n; ++k) {
                    const int32_t x = box.X + k;
                    uint8_t want = own(x, y) ? kRowPiece : kRowClear;
                    for (int32_t a = 1; a <= ww && want == kRowClear; ++a)
                        if (own(x - a, y - a)) want = static_cast<uint8_t>(a);
                    ASSERT_EQ(row.Kind[static_cast<size_t>(k)], want) << "piece " << i << " at " << x << "," << y;
                    if (want == kRowClear) continue;
                    uint16_t& at = slots[static_cast<size_t>(y) * static_cast<size_t>(m.Width) + static_cast<size_t>(x)];
                    shared += (at & p.EdgeBits) != 0;
                    at = static_cast<uint16_t>(at | p.EdgeBits);
                }
            }
        }
    }
    }
    EXPECT_GT(shared, 0);  // the cuts do have such meetings
}

// The memory check before an open counts on the estimate covering what a
// build keeps, on small and large pieces of every kind of cut.
TEST(ReliefBuildTest, MemoryNeedCoversWhatABuildKeeps) {
    for (uint8_t shape : {uint8_t{0}, uint8_t{3}, uint8_t{6}})
        for (uint8_t border : {uint8_t{0}, uint8_t{3}})
            for (int32_t level : {0, 6, 13}) {
                SCOPED_TRACE(::testing::Message() << "shape " << int{shape} << " border " << int{border} << " level "
                                                  << level);
                TGameState g;
                if (!CutLevel(g, 300, 220, level, shape, border, 5u + static_cast<uint32_t>(level))) continue;
                TReliefOptions o = Options(3, 2);
                BuildReliefMaps(g, o, SilentHost());
                EXPECT_LE(static_cast<int64_t>(g.ReliefMaps.Footprint()), ReliefMemoryNeed(g.JigP, o));
            }
    TJigParams j;
    j.ImageW = 400;
    j.ImageH = 300;
    EXPECT_EQ(ReliefMemoryNeed(j, Options(0, 0)), 0);
    j.Rotate = 1;
    EXPECT_GE(ReliefMemoryNeed(j, Options(1, 0)), 3 * 400 * 300);  // the turned shades
}

// A damaged saved game: boxes reaching out of the mask, and a mask shorter
// than the picture says. The build stays inside both and still does the
// rest of the pieces as before.
TEST(ReliefBuildTest, BoxesOutsideTheMaskAreCutToIt) {
    TGameState want;
    RaggedGame(want, 9, 5, 4, 18, false);
    TReliefOptions o = Options(1, 2);
    BuildReliefMaps(want, o, SilentHost());

    TGameState g;
    RaggedGame(g, 9, 5, 4, 18, false);
    TPiece& wild = g.Pieces[7];
    wild.SrcX = -1000;
    wild.SrcW = 5000;
    wild.SrcY = 1 << 30;
    g.Pieces[8].SrcY = -(1 << 30);
    g.Pieces[8].SrcH = 1 << 30;
    BuildReliefMaps(g, o, SilentHost());
    const TDib& a = g.ImageSlots[IS_MASK];
    const TDib& b = want.ImageSlots[IS_MASK];
    // Pieces away from the two broken ones are the same.
    const TPiece& far = g.Pieces[19];
    for (int32_t y = far.SrcY; y < far.SrcY + far.SrcH; ++y)
        for (int32_t x = far.SrcX; x < far.SrcX + far.SrcW; ++x) ASSERT_EQ(Red(a, x, y), Red(b, x, y));

    // A loaded mask a few rows short of ImageH + 5.
    TGameState s;
    RaggedGame(s, 9, 5, 4, 18, false);
    TDib shortMask;
    DibCreate24(shortMask, s.ImageSlots[IS_MASK].Width, s.JigP.ImageH - 10);
    DibCopyRect(shortMask, 0, 0, shortMask.Width, shortMask.Height, s.ImageSlots[IS_MASK], 0, 0);
    DibFree(s.ImageSlots[IS_MASK]);
    s.ImageSlots[IS_MASK] = shortMask;
    BuildReliefMaps(s, o, SilentHost());
    for (const TReliefBand& b : s.ReliefMaps.Bands[0]) EXPECT_LE(b.OwnY + b.BandH, s.ImageSlots[IS_MASK].Height);
}

TEST(ReliefBuildTest, FreeingForgetsEveryTurn) {
    TGameState g;
    RaggedGame(g, 6, 3, 3, 12, true);
    TReliefOptions o = Options(1, 2);
    BuildReliefMaps(g, o, SilentHost());
    ASSERT_TRUE(g.ReliefMaps.HasBorder(3));
    ASSERT_GT(g.ReliefMaps.Footprint(), 0u);
    FreeReliefMaps(g);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(g.ReliefMaps.HasBorder(r));
        EXPECT_TRUE(g.ReliefMaps.Bands[static_cast<size_t>(r)].empty());
    }
    EXPECT_EQ(g.ReliefMaps.Footprint(), 0u);
    FreeReliefMaps(g);  // twice is harmless
}

TEST(ReliefBuildTest, ClampShadeKeepsToAByte) {
    EXPECT_EQ(ClampShade(-300), 0);
    EXPECT_EQ(ClampShade(-1), 0);
    EXPECT_EQ(ClampShade(0), 0);
    EXPECT_EQ(ClampShade(200), 200);
    EXPECT_EQ(ClampShade(255), 255);
    EXPECT_EQ(ClampShade(256), 255);
    EXPECT_EQ(ClampShade(1 << 30), 255);
}

}  // namespace
}  // namespace px
