/*
 * Hands out runs of 32-bit words from anonymous memory mappings. Requests fill the current block
 * front to back, and each block counts the words still live so that it can be unmapped once all of
 * them are given back. The current block is never unmapped: when it empties it is rewound and
 * filled again from the start. A request above kBlockWords gets a page-rounded mapping of its own,
 * which never becomes current. One mutex guards the slot list and the current index, so Take and
 * Give may come from any thread.
 */
#include "field/render_blocks.h"

#include <sys/mman.h>

namespace px {

namespace {

// A 4096-byte page holds 1024 words; oversized requests are rounded up to whole pages.
constexpr size_t kPageWords = 4096 / sizeof(uint32_t);

uint32_t* Map(size_t words) {
    // Anonymous mappings start zeroed; a failed mapping is returned as null, not MAP_FAILED.
    void* p = mmap(nullptr, words * sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint32_t*>(p);
}

}  // namespace

TWordBlocks::~TWordBlocks() { Release(); }

void TWordBlocks::Unmap(TBlock& b) {
    if (b.Base) munmap(b.Base, b.Words * sizeof(uint32_t));
    b = TBlock{};
}

uint32_t* TWordBlocks::Take(size_t n, int32_t& block) {
    // Zero counts as one word, here and in Give, so both sides agree and each Take gets its own
    // address.
    if (n == 0) n = 1;
    const std::lock_guard<std::mutex> hold(lock_);
    // A free slot, or a new one.
    auto slot = [this]() -> int32_t {
        for (size_t i = 0; i < blocks_.size(); ++i)
            if (!blocks_[i].Base) return static_cast<int32_t>(i);
        blocks_.emplace_back();
        return static_cast<int32_t>(blocks_.size() - 1);
    };
    if (current_ >= 0) {
        TBlock& b = blocks_[static_cast<size_t>(current_)];
        if (b.Words - b.Next >= n) {
            uint32_t* p = b.Base + b.Next;
            b.Next += n;
            b.Live += n;
            block = current_;
            return p;
        }
    }
    // Larger than a block: a block of its own, never filled further.
    const bool own = n > kBlockWords;
    // For n = 300000 words this gives 293 pages, which is 300032 words.
    const size_t words = own ? (n + kPageWords - 1) / kPageWords * kPageWords : kBlockWords;
    uint32_t* base = Map(words);
    if (!base) return nullptr;
    // slot() may grow blocks_, so b is taken only after it returns.
    const int32_t at = slot();
    TBlock& b = blocks_[static_cast<size_t>(at)];
    b.Base = base;
    b.Words = words;
    b.Next = n;
    b.Live = n;
    if (!own) {
        // The block filled so far is given back once its last entry goes.
        if (current_ >= 0 && blocks_[static_cast<size_t>(current_)].Live == 0)
            Unmap(blocks_[static_cast<size_t>(current_)]);
        current_ = at;
    }
    block = at;
    return base;
}

void TWordBlocks::Give(int32_t block, size_t n) {
    if (n == 0) n = 1;
    const std::lock_guard<std::mutex> hold(lock_);
    if (block < 0 || static_cast<size_t>(block) >= blocks_.size()) return;
    TBlock& b = blocks_[static_cast<size_t>(block)];
    b.Live -= n < b.Live ? n : b.Live;
    if (b.Live > 0) return;
    // The block being filled stays mapped for further Takes; any other empty block goes straight
    // back to the system.
    if (block == current_)
        b.Next = 0;  // filled again from the start
    else
        Unmap(b);
}

bool TWordBlocks::Sparse(int32_t block) const {
    const std::lock_guard<std::mutex> hold(lock_);
    // The block being filled never counts as sparse, since new entries still land in it.
    if (block < 0 || static_cast<size_t>(block) >= blocks_.size() || block == current_) return false;
    const TBlock& b = blocks_[static_cast<size_t>(block)];
    // For a 1 MiB block, this is under 131072 live words.
    return b.Base && b.Live < b.Words / 2;
}

int64_t TWordBlocks::Mapped() const {
    const std::lock_guard<std::mutex> hold(lock_);
    int64_t words = 0;
    for (const TBlock& b : blocks_) words += static_cast<int64_t>(b.Words);
    return words * static_cast<int64_t>(sizeof(uint32_t));
}

int64_t TWordBlocks::Used() const {
    const std::lock_guard<std::mutex> hold(lock_);
    int64_t words = 0;
    for (const TBlock& b : blocks_) words += static_cast<int64_t>(b.Live);
    return words * static_cast<int64_t>(sizeof(uint32_t));
}

void TWordBlocks::Release() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (TBlock& b : blocks_) Unmap(b);
    blocks_.clear();
    current_ = -1;
}

}  // namespace px
