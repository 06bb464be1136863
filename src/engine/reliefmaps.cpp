/*
 * Looks up a piece's stored border byte, hands out the serial numbers that tell one making of the
 * maps from another, and empties or measures a game's maps. Clear stamps a new serial before it
 * drops the bands, span stores and shade planes, so anything cached under the old number is seen
 * as stale.
 */
#include "engine/reliefmaps.h"

#include <atomic>

namespace px {

// Rebases y to a band row, then scans that row's runs in order. An in-run byte of 0 counts as not
// reached, the same as a pixel outside every run.
uint8_t* TReliefBand::ByteAt(int32_t x, int32_t y) {
    const int64_t row = int64_t{y} - OwnY;
    if (row < 0 || row >= BandH) return nullptr;
    const int64_t bx = int64_t{x} - OwnX;
    for (uint32_t k = RowRun[static_cast<size_t>(row)]; k < RowRun[static_cast<size_t>(row) + 1]; ++k) {
        const TRun& run = Runs[k];
        if (bx < run.X) return nullptr;  // runs are in order
        if (bx < int64_t{run.X} + run.Len) {
            uint8_t* b = &Bytes[run.At + static_cast<size_t>(bx - run.X)];
            return *b != 0 ? b : nullptr;
        }
    }
    return nullptr;
}

// One counter for the whole process, starting at 1, so no two makings share a number. The counter
// is only ever incremented, so relaxed ordering is enough.
uint64_t TReliefMaps::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void TReliefMaps::Clear() {
    serial_ = NextSerial();
    WoodWidth = 0;
    // Swapping with an empty vector frees the capacity too, which clear() would keep.
    for (auto& bands : Bands) std::vector<TReliefBand>().swap(bands);
    for (auto& store : OwnSpanStore) std::vector<uint16_t>().swap(store);
    for (auto& plane : Shades) plane.reset();
    ShadeW = ShadeH = 0;
}

size_t TReliefMaps::Footprint() const {
    size_t bytes = 0;
    for (const auto& bands : Bands) {
        bytes += bands.capacity() * sizeof(TReliefBand);
        for (const TReliefBand& b : bands)
            bytes += b.RowRun.capacity() * sizeof(uint32_t) + b.Runs.capacity() * sizeof(TReliefBand::TRun) +
                     b.Bytes.capacity();
    }
    for (const auto& store : OwnSpanStore) bytes += store.capacity() * sizeof(uint16_t);
    // Each present plane counts as ShadeW x ShadeH bytes.
    for (const auto& plane : Shades)
        if (plane) bytes += static_cast<size_t>(ShadeW) * static_cast<size_t>(ShadeH);
    return bytes;
}

}  // namespace px
