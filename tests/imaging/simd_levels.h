#pragma once
// Tests that run once per kernel level (plain, AVX2, AVX-512), each level
// forced for the test and the full level given back afterwards.
#include <gtest/gtest.h>

#include "imaging/simd.h"

namespace px {

inline const char* LevelName(int level) { return level == 0 ? "Plain" : level == 1 ? "Avx2" : "Avx512"; }

class SimdLevelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { simd::SetMaxLevel(GetParam()); }
    void TearDown() override { simd::SetMaxLevel(2); }
};

}  // namespace px

// Runs the test suite `suite` (derived from SimdLevelTest) at every level.
#define PX_AT_EVERY_SIMD_LEVEL(suite)                                     \
    INSTANTIATE_TEST_SUITE_P(Imaging, suite, ::testing::Values(0, 1, 2), \
                             [](const ::testing::TestParamInfo<int>& i) { return ::px::LevelName(i.param); })
