#pragma once
// The thumbnails of the open/save dialog's list. Every list item has an id
// that outlives changes of the list, so a thumbnail read for one file can
// never land on another item after a delete. The files' headers are read
// and their thumbnails decoded on worker threads; the dialog takes finished
// pictures on its timer and drops those of a list it has rebuilt since.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/floatwin_record.h"
#include "imaging/dib.h"
#include "library/memory_budget.h"

namespace px {

// Reads one file's list picture: the jigsaw's first thumbnail or the saved
// game's, drawn as a cell picture (saved games with the mark). False for a
// file that cannot be read; nothing is shown. With a budget, the decode
// first takes the memory it needs from it, waiting until that fits; a
// jigsaw's thumbnail that needs more than the whole budget is refused.
bool ReadListThumb(const std::string& path, const TDib* saveIcon, TDib& out, TMemoryBudget* budget = nullptr);

// What the thumbnail workers may hold together for decoding: many ordinary
// thumbnails at once (decoded at the cell's size, each takes well under a
// megabyte), or one large picture of several scans, whose decoder keeps
// every coefficient of its full size (a 4096 x 4096 progressive JPEG with
// halved colour takes 48 MB). A jigsaw's thumbnail needing more is not
// shown; a saved game's, whose bytes are all in the file, still runs alone.
inline constexpr int64_t kThumbMemoryBudget = int64_t{64} << 20;

// The list's names and their item ids, in list order.
class TThumbList {
public:
    // A new list: every item gets a new id.
    void Reset(std::vector<std::string> names);
    size_t Count() const { return Names_.size(); }
    const std::vector<std::string>& Names() const { return Names_; }
    uint64_t IdAt(size_t index) const { return Ids_[index]; }
    // The item's index, -1 when it is gone.
    int32_t IndexOf(uint64_t id) const;
    void RemoveAt(size_t index);

private:
    std::vector<std::string> Names_;
    std::vector<uint64_t> Ids_;
    uint64_t NextId_ = 1;
};

struct TThumbJob {
    uint64_t Id = 0;
    std::string Path;
};

struct TThumbResult {
    uint64_t Id = 0;
    bool Ok = false;
    TOwnedDib Picture;  // 180 x 135, when Ok
};

// Reads list pictures on worker threads, in the order given.
class TThumbLoader {
public:
    // threads 0: a share of the machine's cores.
    explicit TThumbLoader(int32_t threads = 0, int64_t memoryBudget = kThumbMemoryBudget);
    ~TThumbLoader();
    TThumbLoader(const TThumbLoader&) = delete;
    TThumbLoader& operator=(const TThumbLoader&) = delete;

    // Forgets queued work and unclaimed results, then queues these.
    void Start(std::vector<TThumbJob> jobs);
    // Forgets queued work and unclaimed results; what a worker is reading
    // now is dropped when it ends.
    void Cancel();
    // Finished pictures of the current run, at most max of them.
    std::vector<TThumbResult> Take(size_t max);
    // Nothing queued, nothing being read, nothing left to take.
    bool Idle() const;
    const TMemoryBudget& Budget() const { return Budget_; }

private:
    void Work();

    TOwnedDib SaveIcon_;  // read-only once made
    TMemoryBudget Budget_;
    mutable std::mutex Lock_;
    std::condition_variable Wake_;
    std::deque<TThumbJob> Queue_;
    std::deque<TThumbResult> Done_;
    uint64_t Generation_ = 0;
    int32_t Busy_ = 0;
    bool Stop_ = false;
    std::vector<std::thread> Threads_;
};

}  // namespace px
