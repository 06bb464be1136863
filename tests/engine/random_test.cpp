#include "engine/mathutil.h"
#include "engine/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace px {
namespace {

struct Sequence {
    uint32_t seed;
    uint32_t range;
    std::vector<uint32_t> draws;
    uint32_t seedAfter;
};

// Whole sequences computed outside the program (a few lines of Python over
// seed := seed * 134775813 + 1 mod 2^32, draw = (seed * range) >> 32), so any
// change to the generator or its order shows here.
TEST(Random, PinnedSequences) {
    const Sequence cases[] = {
        {0, 100, {0, 3, 86, 20, 27}, 1172187917u},
        {1, 1000, {31, 861, 202, 272, 671}, 2884733762u},
        {12345, 4, {1, 1, 0, 2, 2}, 2721613530u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, {4160191483u}, 4160191484u},
    };
    for (const auto& c : cases) {
        TRandom r(c.seed);
        for (size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_EQ(r.Random(c.range), c.draws[i]) << "seed " << c.seed << " draw " << i;
        EXPECT_EQ(r.Seed(), c.seedAfter) << "seed " << c.seed;
    }
}

TEST(Random, ZeroAndOneRangesAnswerZeroButAdvance) {
    for (uint32_t n : {0u, 1u}) {
        TRandom r(7);
        EXPECT_EQ(r.Random(n), 0u);
        EXPECT_EQ(r.Seed(), 7u * 134775813u + 1u);
    }
}

TEST(Random, SeedWrapsModulo32Bits) {
    TRandom r(0x80000000u);
    r.Random(2);
    EXPECT_EQ(r.Seed(), 0x80000000u * 134775813u + 1u);
    EXPECT_EQ(r.Seed(), 0x80000001u);
}

TEST(Round, HalvesGoToEven) {
    const struct { double in; int32_t out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.0, -7},
    };
    for (const auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
    EXPECT_EQ(Round(3.5f), 4);
}

}  // namespace
}  // namespace px
