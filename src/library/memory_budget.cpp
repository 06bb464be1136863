/*
 * Rations a fixed byte total among threads by giving each taker a ticket under one mutex and
 * making it wait until its ticket is served and its bytes fit, or nothing is held. A lease gives
 * its bytes back through Give when released, destroyed or overwritten by a move. Every change
 * wakes all waiters so each can check again.
 */
#include "library/memory_budget.h"

#include <algorithm>

namespace px {

TMemoryBudget::TLease& TMemoryBudget::TLease::operator=(TLease&& other) noexcept {
    if (this != &other) {
        Release();
        Budget_ = other.Budget_;
        Bytes_ = other.Bytes_;
        other.Budget_ = nullptr;
    }
    return *this;
}

void TMemoryBudget::TLease::Release() {
    if (Budget_) Budget_->Give(Bytes_);
    Budget_ = nullptr;
}

TMemoryBudget::TLease TMemoryBudget::Take(int64_t bytes) {
    if (bytes <= 0) return {};
    std::unique_lock<std::mutex> hold(Lock_);
    const uint64_t ticket = NextTicket_++;
    ++Waiting_;
    // The InUse_ == 0 case lets a need above Total_ through once everything else is given back.
    Freed_.wait(hold, [&] { return ticket == Serving_ && (InUse_ == 0 || InUse_ + bytes <= Total_); });
    --Waiting_;
    ++Serving_;
    InUse_ += bytes;
    Peak_ = std::max(Peak_, InUse_);
    // The next in line may fit beside this one.
    Freed_.notify_all();
    return TLease(this, bytes);
}

void TMemoryBudget::Give(int64_t bytes) {
    {
        std::lock_guard<std::mutex> hold(Lock_);
        InUse_ -= bytes;
    }
    Freed_.notify_all();
}

int64_t TMemoryBudget::InUse() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return InUse_;
}

int64_t TMemoryBudget::PeakInUse() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Peak_;
}

int32_t TMemoryBudget::Waiting() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Waiting_;
}

}  // namespace px
