#pragma once
// The one pseudo-random generator behind every random choice of the game.
// The order of draws is part of a cut, so a cut is reproduced from the seed
// alone; the generator is passed in, never global, so tests can pin it.
#include <cstdint>

namespace px {

class TRandom {
public:
    explicit TRandom(uint32_t seed = 0) : seed_(seed) {}

    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

    // A draw below n: the high 32 bits of the advanced seed times n.
    // Random(0) and Random(1) answer 0 and still advance the seed.
    uint32_t Random(uint32_t n) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
    }

private:
    uint32_t seed_;
};

}  // namespace px
