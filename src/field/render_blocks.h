#pragma once
// Memory for the piece cache's entries: blocks mapped from the system and
// handed out front to back, each given back to the system whole as soon
// as nothing in it is used any more. Taken from the allocator instead, the
// entries (a few KiB each, made on the drawing's threads) would scatter
// over its per-thread heaps, and what they leave when given back would
// stay with the process. A block whose entries are mostly gone is emptied
// by moving the rest elsewhere (Sparse tells which).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace px {

class TWordBlocks {
public:
    TWordBlocks() = default;
    TWordBlocks(const TWordBlocks&) = delete;
    TWordBlocks& operator=(const TWordBlocks&) = delete;
    ~TWordBlocks();

    // n words, zero or left as a former entry wrote them; block says where
    // they lie, for Give. Null when memory runs out. Any thread.
    uint32_t* Take(size_t n, int32_t& block);
    // Gives back n words taken from block. Any thread.
    void Give(int32_t block, size_t n);
    // Whether block is not the one being filled and holds less than half
    // of its size in use: its entries are worth moving.
    bool Sparse(int32_t block) const;
    // Bytes mapped, and bytes of them in use.
    int64_t Mapped() const;
    int64_t Used() const;
    // Gives every block back; nothing taken may be used after.
    void Release();

    static constexpr size_t kBlockWords = size_t{1} << 18;  // 1 MiB

private:
    struct TBlock {
        uint32_t* Base = nullptr;
        size_t Words = 0;  // mapped
        size_t Next = 0;   // handed out so far
        size_t Live = 0;   // handed out and not given back
    };
    void Unmap(TBlock& b);

    mutable std::mutex lock_;
    std::vector<TBlock> blocks_;  // a slot is used again once its block is unmapped
    int32_t current_ = -1;        // the block being filled
};

}  // namespace px
