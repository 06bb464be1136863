// The field's drawing threads: every task runs once per job, job after job,
// on threads started once.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "field/render_pool.h"

namespace px {
namespace {

TEST(RenderPool, EveryTaskRunsOnceInEveryJob) {
    struct TCase {
        int32_t Helpers, Count;
    };
    for (const TCase c : {TCase{0, 5}, TCase{3, 1}, TCase{3, 2}, TCase{3, 40}, TCase{7, 300}}) {
        TRenderPool pool(c.Helpers);
        for (int job = 0; job < 50; ++job) {
            std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(c.Count));
            pool.Run(c.Count, [&runs](int32_t k) { ++runs[static_cast<size_t>(k)]; });
            for (int32_t k = 0; k < c.Count; ++k)
                ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1)
                    << c.Helpers << " helpers, job " << job << ", task " << k;
        }
    }
}

TEST(RenderPool, ThreadsAreStartedOnceAndShared) {
    TRenderPool pool(3);
    EXPECT_EQ(pool.Helpers(), 0);  // nothing started before there is work
    std::mutex m;
    std::set<std::thread::id> seen;
    for (int job = 0; job < 200; ++job) {
        pool.Run(16, [&](int32_t) {
            // Long enough that the helpers take some of the tasks.
            volatile int spin = 0;
            for (int i = 0; i < 20000; ++i) spin = spin + i;
            std::lock_guard<std::mutex> g(m);
            seen.insert(std::this_thread::get_id());
        });
        ASSERT_EQ(pool.Helpers(), 3);
    }
    // The caller and at most the three helpers, however many jobs ran.
    EXPECT_LE(seen.size(), 4u);
    EXPECT_TRUE(seen.count(std::this_thread::get_id()));
}

}  // namespace
}  // namespace px
