#include "engine/knoboutlines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kInk = 0x000080;

TKnobOutlines Outlines() {
    TKnobOutlines o;
    BuildKnobOutlines(o);
    return o;
}

TEST(KnobOutlines, EveryOutlineRunsAlongTheBaselineFromStartToEnd) {
    const int32_t counts[kKnobOutlineCount] = {25, 13, 31, 37, 25, 28, 31, 28, 25, 25, 13, 13, 19, 19, 19};
    const TKnobOutlines o = Outlines();
    for (int32_t i = 0; i < kKnobOutlineCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o[i].Count, counts[i]);
        EXPECT_EQ(o[i].Size, 8 * counts[i]);
        EXPECT_EQ((o[i].Count - 1) % 3, 0);
        EXPECT_EQ(o[i].BaseY, 31);
        EXPECT_EQ(o[i].Length, 127);
        EXPECT_EQ(o[i].Points[0], (TFloatPoint{0, 31}));
        EXPECT_EQ(o[i].Points[o[i].Count - 1], (TFloatPoint{127, 31}));
        // Inside the design box, so a curve never leaves its edge's span.
        for (int32_t j = 0; j < o[i].Count; ++j) {
            EXPECT_GE(o[i].Points[j].X, 0) << j;
            EXPECT_LE(o[i].Points[j].X, 127) << j;
            EXPECT_GE(o[i].Points[j].Y, -4) << j;
            EXPECT_LE(o[i].Points[j].Y, 64) << j;
        }
    }
    // A few points from the middle of the table, so a slipped row shows.
    EXPECT_EQ(o[0].Points[12], (TFloatPoint{64, 0}));
    EXPECT_EQ(o[3].Points[18], (TFloatPoint{64, 0}));
    EXPECT_EQ(o[6].Points[15], (TFloatPoint{64, 41}));
    EXPECT_EQ(o[11].Points[6], (TFloatPoint{64, 31}));
    EXPECT_EQ(o[14].Points[11], (TFloatPoint{80, -2}));
}

TEST(KnobOutlines, MirrorReversesAndFlipsAcrossTheMiddle) {
    const TKnobOutlines o = Outlines();
    for (int32_t i = 0; i < kKnobOutlineCount; ++i) {
        const TKnobPoints plain = CopyKnobOutline(o[i], false);
        const TKnobPoints mirror = CopyKnobOutline(o[i], true);
        ASSERT_EQ(mirror.Count, o[i].Count);
        for (int32_t j = 0; j < o[i].Count; ++j) {
            EXPECT_EQ(plain.Points[j], o[i].Points[j]);
            const TFloatPoint& q = o[i].Points[o[i].Count - 1 - j];
            EXPECT_EQ(mirror.Points[j], (TFloatPoint{127 - q.X, q.Y})) << i << ":" << j;
        }
        EXPECT_EQ(mirror.Points[0], (TFloatPoint{0, 31}));
    }
}

// The pick makes exactly two draws, the list index and then the mirror bit.
TEST(PickKnobOutline, TwoDrawsIndexThenMirror) {
    const TKnobOutlines o = Outlines();
    TKnobChoice choice;
    choice.KnobIds[0] = 13;
    choice.KnobIds[1] = 14;
    choice.KnobIds[2] = 11;
    choice.KnobIds[3] = 1;
    choice.KnobIds[4] = 12;
    choice.KnobCount = 5;
    for (uint32_t seed : {0u, 1u, 77u, 123456789u, 0xFFFFFFFFu}) {
        TRandom rng(seed);
        TRandom ref(seed);
        const uint32_t index = ref.Random(5);
        const bool mirror = ref.Random(2) != 0;
        TKnobPoints points;
        int32_t id = -1;
        bool mirrored = false;
        PickKnobOutline(rng, o, choice, points, id, mirrored);
        EXPECT_EQ(rng.Seed(), ref.Seed());
        EXPECT_EQ(id, choice.KnobIds[index]);
        EXPECT_EQ(mirrored, mirror);
        const TKnobPoints expected = CopyKnobOutline(o[id], mirror);
        EXPECT_EQ(points.Count, expected.Count);
        EXPECT_EQ(points.Points, expected.Points);
    }
}

TEST(PickKnobOutline, ShortOrBadListsStillDrawTwiceAndStayInTheTables) {
    const TKnobOutlines o = Outlines();
    struct Case {
        int32_t count;
        int32_t firstId;
        int32_t expectId;
    };
    // Count 0 and 1 draw Random(0) / Random(1), both 0; a count past the
    // list or an id that is no outline must not index beyond the tables.
    const Case cases[] = {{0, 7, 7}, {1, 9, 9}, {-3, 4, 4}, {1000, 2, 2}, {1, 99, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TKnobChoice choice;
        choice.KnobIds.fill(c.firstId);
        choice.KnobCount = c.count;
        TRandom rng(42);
        TRandom ref(42);
        ref.Random(static_cast<uint32_t>(c.count));
        ref.Random(2);
        TKnobPoints points;
        int32_t id = -1;
        bool mirrored = false;
        PickKnobOutline(rng, o, choice, points, id, mirrored);
        EXPECT_EQ(rng.Seed(), ref.Seed());
        EXPECT_EQ(id, c.expectId);
    }
}

TEST(PickWaveOutline, AlwaysTheWaveWithTwoDraws) {
    const TKnobOutlines o = Outlines();
    for (int32_t waveCount : {0, 1}) {
        TKnobChoice choice;
        choice.WaveCount = waveCount;
        TRandom rng(5);
        TRandom ref(5);
        ref.Random(static_cast<uint32_t>(waveCount));
        const bool mirror = ref.Random(2) != 0;
        TKnobPoints points;
        int32_t id = -1;
        bool mirrored = !mirror;
        PickWaveOutline(rng, o, choice, points, id, mirrored);
        EXPECT_EQ(id, kWaveOutlineId);
        EXPECT_EQ(mirrored, mirror);
        EXPECT_EQ(rng.Seed(), ref.Seed());
    }
}

TEST(Binomial, CoefficientsAndFactorials) {
    EXPECT_EQ(Binomial(3, 0), 1.0f);
    EXPECT_EQ(Binomial(3, 1), 3.0f);
    EXPECT_EQ(Binomial(3, 2), 3.0f);
    EXPECT_EQ(Binomial(3, 3), 1.0f);
    EXPECT_EQ(Binomial(10, 4), 210.0f);
    EXPECT_EQ(Factorial(-2), 1.0L);
    EXPECT_EQ(Factorial(0), 1.0L);
    EXPECT_EQ(Factorial(1), 1.0L);
    EXPECT_EQ(Factorial(12), 479001600.0L);
}

// A straight segment is drawn from its end back to its start, whose pixel is
// the one a polyline leaves out.
TEST(DrawBezierPath, StraightSegmentLeavesOutItsStartPoint) {
    TMask m(40, 5);
    const TFloatPoint pts[] = {{2, 2}, {12, 2}, {22, 2}, {32, 2}};
    DrawBezierPath(m, pts, 4, kInk);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = 3; x <= 32; ++x) expected.insert({x, 2});
    EXPECT_EQ(m.PixelsOf(kInk), expected);
}

// Long segments are evaluated at no more than 151 points, but the polyline
// between them leaves no gap: every column of a long curve is reached, and
// consecutive pixels touch.
TEST(DrawBezierPath, LongSegmentsStayConnected) {
    TMask m(1000, 300);
    const TFloatPoint pts[] = {{5, 290}, {300, 0}, {700, 299}, {995, 10}, {700, 150}, {300, 100}, {5, 5}};
    DrawBezierPath(m, pts, 7, kInk);
    // Walk the drawn pixels from the end of the path: the whole set must be
    // one 8-connected piece.
    auto pixels = m.PixelsOf(kInk);
    ASSERT_FALSE(pixels.empty());
    std::set<std::pair<int32_t, int32_t>> seen{*pixels.begin()};
    std::vector<std::pair<int32_t, int32_t>> todo{*pixels.begin()};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (pixels.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    EXPECT_EQ(seen.size(), pixels.size());
    EXPECT_TRUE(pixels.count({995, 10}));
    EXPECT_FALSE(pixels.count({5, 290}));
}

TEST(DrawBezierPath, FewerThanFourPointsDrawNothing) {
    TMask m(10, 10);
    const TFloatPoint pts[] = {{1, 1}, {8, 8}, {1, 8}};
    DrawBezierPath(m, pts, 3, kInk);
    DrawBezierPath(m, pts, 0, kInk);
    EXPECT_EQ(m.CountNot(kWhite), 0);
}

}  // namespace
}  // namespace px
