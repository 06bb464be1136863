/*
 * Runs a job of count indexed tasks on lazily started helper threads and on the caller. Run
 * publishes the task and counters under lock_, bumps job_ and wakes helpers. Each thread claims
 * indices from the atomic next_ in Drain. The last finisher notifies done_, which Run waits on.
 * busy_ makes the next Run wait until lagging helpers leave before it resets the counters.
 */
#include "field/render_pool.h"

#include <algorithm>
#include <system_error>

namespace px {

int32_t RenderPoolHelpers() {
    // hardware_concurrency returns 0 when unknown, which clamps to 1 and gives no helpers; 16
    // cores give 7.
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return static_cast<int32_t>(cores) - 1;
}

TRenderPool::TRenderPool(int32_t helpers) : wanted_(std::clamp(helpers, 0, 63)) {}

TRenderPool::~TRenderPool() {
    {
        std::lock_guard<std::mutex> g(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void TRenderPool::Start() {
    started_ = true;
    for (int32_t k = 0; k < wanted_; ++k) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those we have share the work
        }
    }
}

void TRenderPool::Drain() {
    for (int32_t k = next_++; k < count_; k = next_++) {
        (*task_)(k);
        // Taking lock_ before notifying keeps Run from missing the wakeup between its check and
        // its wait.
        if (++finished_ == count_) {
            std::lock_guard<std::mutex> g(lock_);
            done_.notify_all();
        }
    }
}

void TRenderPool::Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        wake_.wait(g, [&] { return stop_ || job_ != seen; });
        if (stop_) return;
        seen = job_;
        ++busy_;
        g.unlock();
        Drain();
        g.lock();
        if (--busy_ == 0) done_.notify_all();
    }
}

void TRenderPool::Run(int32_t count, const std::function<void(int32_t)>& task) {
    if (count <= 0) return;
    if (count == 1 || wanted_ == 0) {
        for (int32_t k = 0; k < count; ++k) task(k);
        return;
    }
    if (!started_) Start();
    {
        std::unique_lock<std::mutex> g(lock_);
        // A helper late for the last job may still be leaving it: the job's
        // counters are not reset under it.
        done_.wait(g, [&] { return busy_ == 0; });
        task_ = &task;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++job_;
    }
    wake_.notify_all();
    Drain();
    std::unique_lock<std::mutex> g(lock_);
    done_.wait(g, [&] { return finished_ == count_; });
}

}  // namespace px
