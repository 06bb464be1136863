// The memory the open dialog's thumbnail workers hold together: takers wait
// their turn for what does not fit, and nothing is refused for its size.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "library/dirview_fixture.h"
#include "library/dirview_thumbs.h"
#include "library/memory_budget.h"
#include "support/jpeg_writer.h"

namespace px {
namespace {

// Spins (without a clock) until the budget has that many takers waiting.
void UntilWaiting(const TMemoryBudget& b, int32_t n) {
    while (b.Waiting() != n) std::this_thread::yield();
}

TEST(MemoryBudget, WhatDoesNotFitWaitsAndTakersAreServedInTurn) {
    TMemoryBudget budget(100);
    TMemoryBudget::TLease a = budget.Take(60);
    EXPECT_EQ(budget.InUse(), 60);

    // 60 more does not fit: it waits. 10 would fit, but comes after it.
    bool bigServed = false, smallServed = false;
    std::thread big([&] {
        TMemoryBudget::TLease l = budget.Take(60);
        bigServed = true;
        UntilWaiting(budget, 0);  // hold it until the small one is served
    });
    UntilWaiting(budget, 1);
    std::thread small([&] {
        TMemoryBudget::TLease l = budget.Take(10);
        smallServed = true;
    });
    UntilWaiting(budget, 2);
    EXPECT_FALSE(bigServed);
    EXPECT_FALSE(smallServed);

    a.Release();
    big.join();
    small.join();
    EXPECT_TRUE(bigServed);
    EXPECT_TRUE(smallServed);
    EXPECT_EQ(budget.InUse(), 0);
    EXPECT_LE(budget.PeakInUse(), 100);
}

TEST(MemoryBudget, ANeedLargerThanTheWholeRunsAlone) {
    TMemoryBudget budget(100);
    {
        TMemoryBudget::TLease huge = budget.Take(500);  // nothing held: served at once
        EXPECT_EQ(huge.Bytes(), 500);
    }
    TMemoryBudget::TLease a = budget.Take(1);
    bool served = false;
    std::thread t([&] {
        TMemoryBudget::TLease l = budget.Take(500);
        served = true;
    });
    UntilWaiting(budget, 1);
    EXPECT_FALSE(served);
    a = TMemoryBudget::TLease();  // given back by assignment
    t.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(budget.PeakInUse(), 500);
    EXPECT_EQ(budget.Take(0).Bytes(), 0);
}

// A progressive JPEG of noise: libjpeg keeps every coefficient of such a
// picture while decoding it, whatever size it is decoded at.
std::vector<uint8_t> ProgressiveNoise(int w, int h, uint32_t seed) {
    const testjpeg::TJpegOptions o{.Quality = 50, .Progressive = true};
    return testjpeg::EncodeJpeg(w, h, o, [&](int, unsigned char* row) {
        for (int i = 0; i < w * 3; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = static_cast<unsigned char>(seed >> 24);
        }
    });
}

// Jigsaws whose thumbnails are large progressive JPEGs and a saved game with
// a large thumbnail, read by four workers: together they never hold more
// than the budget (or, for one need larger than it, that one alone), and
// every thumbnail still comes.
TEST(ThumbLoader, LargeDecodesShareTheBudgetAndNoneIsRefused) {
    TTempDir dir("px-thumbbudget");
    const std::vector<uint8_t> thumb = ProgressiveNoise(1024, 1024, 5);
    const int64_t need = DecodeMemoryNeed(thumb);
    // The result, the full-size luma coefficients and the two chroma ones.
    EXPECT_GT(need, int64_t{1024} * 1024 * (3 + 2));
    std::vector<TThumbJob> jobs;
    for (int i = 0; i < 6; ++i) {
        TPackJob job{640, 480, "t", {{thumb, {'h', 'i'}, FlatBmp(8, 6, FixtureColor(i))}}};
        ASSERT_EQ(PackJigsawFile(dir / FixtureName(i), job), TPackError::None);
        jobs.push_back({static_cast<uint64_t>(i + 1), (dir / FixtureName(i)).string()});
    }
    TOwnedDib big;
    DibCreate24(big.Dib, 2000, 1500);
    DibFillRect(big.Dib, 0, 0, 2000, 1500, 0x336699);
    ASSERT_TRUE(WriteFixtureSavedGame(dir / "big.sv8", 0, &big.Dib));
    jobs.push_back({7, (dir / "big.sv8").string()});

    // Room for one such decode, not two; the saved game needs more than
    // the whole.
    const int64_t budgetBytes = need + need / 2;
    TThumbLoader loader(4, budgetBytes);
    loader.Start(jobs);
    std::vector<TThumbResult> got;
    while (got.size() < jobs.size()) {
        for (TThumbResult& r : loader.Take(100)) got.push_back(std::move(r));
        std::this_thread::yield();
    }
    for (const TThumbResult& r : got) {
        EXPECT_TRUE(r.Ok) << r.Id;
        EXPECT_EQ(r.Picture.Dib.Width, 180) << r.Id;
    }
    const int64_t savedNeed = 2 * int64_t{2000} * 3 * 1500;
    EXPECT_GT(savedNeed, budgetBytes);
    EXPECT_LE(loader.Budget().PeakInUse(), std::max(budgetBytes, savedNeed));
    EXPECT_GE(loader.Budget().PeakInUse(), need);
    EXPECT_EQ(loader.Budget().InUse(), 0);
}

}  // namespace
}  // namespace px
