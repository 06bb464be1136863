#pragma once
// The drawing threads of the field: started once, on the first redraw that
// wants them, and kept until the field drawing goes away. A whole redraw
// hands them bands of rows; starting threads for every redraw would cost
// more than the bands on a busy machine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace px {

class TRenderPool {
public:
    // helpers: threads besides the caller's (clamped to 0 .. 63); none is
    // started before the first Run that has work for them.
    explicit TRenderPool(int32_t helpers);
    ~TRenderPool();
    TRenderPool(const TRenderPool&) = delete;
    TRenderPool& operator=(const TRenderPool&) = delete;

    // Calls task(k) once for every k in 0 .. count - 1, on the caller's
    // thread and on the helpers, each k taken by whichever thread is free
    // (a thread the system holds up elsewhere holds up only what it took).
    // Returns when every call has returned. One Run at a time.
    void Run(int32_t count, const std::function<void(int32_t)>& task);

    // Helper threads running now (fewer than asked when the system would
    // not give more).
    int32_t Helpers() const { return static_cast<int32_t>(threads_.size()); }

private:
    void Start();
    void Work();
    // Takes and runs tasks of the current job until none is left.
    void Drain();

    int32_t wanted_ = 0;
    bool started_ = false;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;  // a new job, or stop
    std::condition_variable done_;  // the last task of a job returned; a helper left the job
    uint64_t job_ = 0;               // bumped for every job
    bool stop_ = false;
    int32_t busy_ = 0;               // helpers inside a job's loop
    const std::function<void(int32_t)>* task_ = nullptr;
    int32_t count_ = 0;
    std::atomic<int32_t> next_{0};
    std::atomic<int32_t> finished_{0};
};

// Helper threads for the field drawing on this machine: one fewer than the
// processor's cores, at most 7.
int32_t RenderPoolHelpers();

}  // namespace px
