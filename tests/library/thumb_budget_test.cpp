// The memory the open dialog's thumbnail workers hold together: takers wait
// their turn for what does not fit, and nothing is refused for its size.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "library/dirview_draw.h"
#include "library/dirview_fixture.h"
#include "library/dirview_preview.h"
#include "library/dirview_thumbs.h"
#include "library/memory_budget.h"
#include "support/hostile_pictures.h"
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

// Every result of the loader's run of n jobs; what came within the minute
// when some never come.
std::vector<TThumbResult> TakeAll(TThumbLoader& loader, size_t n) {
    std::vector<TThumbResult> got;
    EXPECT_TRUE(Eventually([&] {
        for (TThumbResult& r : loader.Take(100)) got.push_back(std::move(r));
        return got.size() >= n;
    })) << got.size() << " of " << n << " thumbnails came";
    return got;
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
    const int64_t need = DecodeMemoryNeedToFit(thumb, kListThumbW, kListThumbH);
    // The result at the cell's scale, and the coefficients of the full-size
    // luma and the two halved chroma components.
    EXPECT_GT(need, int64_t{1024} * 1024 * 3);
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
        for (const TThumbResult& r : TakeAll(loader, jobs.size())) {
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

// Thumbnails of a kilobyte announcing 4096 x 4096 progressive pictures: the
// list decodes one whose need, at the cell's scale, fits the workers'
// budget, and refuses one that would take more; nothing ever holds more
// than the budget. The preview, which decodes at full size on the dialog's
// thread, refuses both, and still shows an ordinary jigsaw.
TEST(ThumbLoader, ThumbnailsAnnouncingHugePicturesAreDecodedSmallOrRefused) {
    TTempDir dir("px-thumbhostile");
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Thumb;
        bool Listed;
        bool Previewed;
    };
    const TCase cases[] = {
        {"halved colour", hostile::ProgressiveJpegAnnouncing(4096, 4096), true, false},
        {"full colour", hostile::ProgressiveJpegAnnouncing(4096, 4096, true), false, false},
        {"ordinary", ProgressiveNoise(320, 240, 3), true, true},
    };
    std::vector<TThumbJob> jobs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        TPackJob job{640, 480, "t", {{cases[i].Thumb, {'h', 'i'}, FlatBmp(8, 6, FixtureColor(0))}}};
        ASSERT_EQ(PackJigsawFile(dir / FixtureName(static_cast<int>(i)), job), TPackError::None);
        ASSERT_LT(std::filesystem::file_size(dir / FixtureName(static_cast<int>(i))), 100000u);
        jobs.push_back({static_cast<uint64_t>(i), (dir / FixtureName(static_cast<int>(i))).string()});
    }
    TThumbLoader loader(4);
    loader.Start(jobs);
    for (const TThumbResult& r : TakeAll(loader, jobs.size())) {
        const TCase& c = cases[r.Id];
        EXPECT_EQ(r.Ok, c.Listed) << c.Name;
        if (r.Ok) {
            EXPECT_EQ(r.Picture.Dib.Width, kListThumbW) << c.Name;
        }
        TPreviewInput in;
        in.Path = jobs[r.Id].Path;
        in.FitAreaW = 640;
        in.FitAreaH = 480;
        EXPECT_EQ(PreviewFile(in).Readable, c.Previewed) << c.Name;
    }
    EXPECT_LE(loader.Budget().PeakInUse(), kThumbMemoryBudget);
    EXPECT_GT(loader.Budget().PeakInUse(), int64_t{32} << 20);  // the halved-colour one was decoded
}

}  // namespace
}  // namespace px
