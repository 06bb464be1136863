// The memory the open dialog's thumbnail workers hold together: takers wait
// their turn for what does not fit, and nothing is refused for its size.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "library/dirview_fixture.h"
#include "library/dirview_thumbs.h"
#include "library/memory_budget.h"
#include "support/jpeg_writer.h"

namespace px {
namespace {

// Spins until done() holds; false if it still does not after a minute, so a
// fault that leaves a taker waiting for ever fails the test instead of
// hanging it. The minute is a bound on a hang, not a measure of speed.
template <class Fn>
bool Eventually(Fn done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::yield();
    }
    return true;
}

// Until the budget has that many takers waiting.
[[nodiscard]] bool UntilWaiting(const TMemoryBudget& b, int32_t n) {
    return Eventually([&] { return b.Waiting() == n; });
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
        EXPECT_TRUE(UntilWaiting(budget, 0));  // hold it until the small one is served
    });
    EXPECT_TRUE(UntilWaiting(budget, 1)) << "the big taker was served at once";
    std::thread small([&] {
        TMemoryBudget::TLease l = budget.Take(10);
        smallServed = true;
    });
    EXPECT_TRUE(UntilWaiting(budget, 2)) << "the small taker went before the big one";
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
    EXPECT_TRUE(UntilWaiting(budget, 1)) << "the large need was served beside another";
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

// Jigsaws whose thumbnails are large progressive JPEGs, read by four
// workers with room for one such decode and not two: they are read one at
// a time and every thumbnail still comes. A saved game's thumbnail needs
// more than the whole budget: it takes its need too, and runs alone.
TEST(ThumbLoader, LargeDecodesShareTheBudgetAndNoneIsRefused) {
    TTempDir dir("px-thumbbudget");
    const std::vector<uint8_t> thumb = ProgressiveNoise(1024, 1024, 5);
    const int64_t need = DecodeMemoryNeed(thumb);
    // The result, the full-size luma coefficients and the two chroma ones.
    EXPECT_GT(need, int64_t{1024} * 1024 * (3 + 2));
    std::vector<TThumbJob> jpegs;
    for (int i = 0; i < 6; ++i) {
        TPackJob job{640, 480, "t", {{thumb, {'h', 'i'}, FlatBmp(8, 6, FixtureColor(i))}}};
        ASSERT_EQ(PackJigsawFile(dir / FixtureName(i), job), TPackError::None);
        jpegs.push_back({static_cast<uint64_t>(i + 1), (dir / FixtureName(i)).string()});
    }
    TOwnedDib big;
    DibCreate24(big.Dib, 2000, 1500);
    DibFillRect(big.Dib, 0, 0, 2000, 1500, 0x336699);
    ASSERT_TRUE(WriteFixtureSavedGame(dir / "big.sv8", 0, &big.Dib));
    const TThumbJob saved{7, (dir / "big.sv8").string()};
    // The decoded picture and its scaled copy, rows padded to 4 bytes.
    const int64_t savedNeed = 2 * int64_t{2000} * 3 * 1500;
    const int64_t budgetBytes = need + need / 2;
    ASSERT_LT(budgetBytes, 2 * need);
    ASSERT_GT(savedNeed, budgetBytes);

    // Reads the jobs with a loader of its own; the budget's peak.
    auto readAll = [budgetBytes](const std::vector<TThumbJob>& jobs) -> int64_t {
        TThumbLoader loader(4, budgetBytes);
        loader.Start(jobs);
        std::vector<TThumbResult> got;
        EXPECT_TRUE(Eventually([&] {
            for (TThumbResult& r : loader.Take(100)) got.push_back(std::move(r));
            return got.size() == jobs.size();
        })) << got.size() << " of " << jobs.size() << " thumbnails came";
        for (const TThumbResult& r : got) {
            EXPECT_TRUE(r.Ok) << r.Id;
            EXPECT_EQ(r.Picture.Dib.Width, 180) << r.Id;
        }
        EXPECT_EQ(loader.Budget().InUse(), 0);
        return loader.Budget().PeakInUse();
    };
    const int64_t jpegPeak = readAll(jpegs);
    EXPECT_GE(jpegPeak, need);
    EXPECT_LE(jpegPeak, budgetBytes) << "two decodes at once";
    std::vector<TThumbJob> all = jpegs;
    all.push_back(saved);
    EXPECT_EQ(readAll(all), savedNeed) << "the saved game's need is taken, and alone";
}

}  // namespace
}  // namespace px
