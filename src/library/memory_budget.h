#pragma once
// Memory shared by threads that each need a large, short-lived piece of it
// (the open dialog's thumbnail workers decoding pictures). A thread takes
// what its work needs and gives it back when done; one that does not fit
// waits until enough has been given back. Takers are served in the order
// they came, so a large need is never passed over for ever by small ones,
// and a need larger than the whole budget is served once nothing else is
// held: it waits, it is never refused.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace px {

class TMemoryBudget {
public:
    explicit TMemoryBudget(int64_t total) : Total_(total) {}
    TMemoryBudget(const TMemoryBudget&) = delete;
    TMemoryBudget& operator=(const TMemoryBudget&) = delete;

    // What one taker holds; given back when it ends.
    class TLease {
    public:
        TLease() = default;
        TLease(TLease&& other) noexcept : Budget_(other.Budget_), Bytes_(other.Bytes_) { other.Budget_ = nullptr; }
        TLease& operator=(TLease&& other) noexcept;
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        ~TLease() { Release(); }
        void Release();
        int64_t Bytes() const { return Budget_ ? Bytes_ : 0; }

    private:
        friend class TMemoryBudget;
        TLease(TMemoryBudget* budget, int64_t bytes) : Budget_(budget), Bytes_(bytes) {}
        TMemoryBudget* Budget_ = nullptr;
        int64_t Bytes_ = 0;
    };

    // Waits until `bytes` fit beside what is held (or nothing is held) and
    // every earlier taker has been served. Nothing to take (0 or less)
    // returns at once.
    TLease Take(int64_t bytes);

    int64_t Total() const { return Total_; }
    int64_t InUse() const;
    // The most ever held at once, and how many takers wait now.
    int64_t PeakInUse() const;
    int32_t Waiting() const;

private:
    void Give(int64_t bytes);

    const int64_t Total_;
    mutable std::mutex Lock_;
    std::condition_variable Freed_;
    int64_t InUse_ = 0;
    int64_t Peak_ = 0;
    uint64_t NextTicket_ = 0;
    uint64_t Serving_ = 0;
    int32_t Waiting_ = 0;
};

}  // namespace px
