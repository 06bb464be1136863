// Benchmarks of the image library's hot paths, each
// beside a memcpy of the same destination bytes measured in the same run.
// Every result carries "Mpx/s": destination megapixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/draw.h"

namespace {

using namespace px;

void SetRate(benchmark::State& state, int64_t pixels) {
    state.counters["Mpx/s"] =
        benchmark::Counter(static_cast<double>(pixels) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
}

void FillRandom(TDib& d, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int32_t i = 0; i + 3 < d.ImageSize; i += 4) {
        const uint32_t v = rng();
        std::memcpy(d.Bits + i, &v, 4);
    }
}

TBox WholeBox(const TDib& d) {
    TBox b;
    BoxSetXYWH(b, 0, 0, d.Width, d.Height);
    return b;
}

// The reference: a memcpy of `bytes` (the destination bytes of the
// operation beside it); the rate counts `pixels` like the operation does.
void MemcpyRef(benchmark::State& state, int64_t pixels, size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    SetRate(state, pixels);
}

// --- Flood fill of a 4000 x 3000 region ----------------------------------

void BM_FloodFill(benchmark::State& state) {
    TDib d;
    DibCreate24(d, 4000, 3000);
    DibFillRect(d, 0, 0, d.Width, d.Height, 0xFFFFFF);
    TRect bounds;
    TColor colour = 0x0000FF;
    for (auto _ : state) {
        // Each fill turns the whole region to the other colour: no reset.
        DibFloodFill(d, 2000, 1500, colour, true, bounds);
        colour ^= 0xFFFF00;  // red <-> white
        benchmark::DoNotOptimize(bounds);
    }
    SetRate(state, int64_t{4000} * 3000);
    DibFree(d);
}
BENCHMARK(BM_FloodFill)->Name("BM_FloodFill/4000x3000")->Unit(benchmark::kMillisecond);

void BM_MemcpyFlood(benchmark::State& state) { MemcpyRef(state, int64_t{4000} * 3000, size_t{12000} * 3000); }
BENCHMARK(BM_MemcpyFlood)->Name("BM_Memcpy/4000x3000x24bit")->Unit(benchmark::kMillisecond);

// A region with walls: a comb of vertical bars with gaps at alternating
// ends, so the fill winds through it and pushes many spans.
void BM_FloodFillComb(benchmark::State& state) {
    TDib d;
    DibCreate24(d, 4000, 3000);
    DibFillRect(d, 0, 0, d.Width, d.Height, 0xFFFFFF);
    for (int32_t x = 8; x < d.Width; x += 8) {
        const bool top = (x / 8) % 2;
        DibLine(d, x, top ? 0 : 3, x, top ? d.Height - 4 : d.Height - 1, 0x000000);
    }
    TRect bounds;
    TColor colour = 0x0000FF;
    int64_t filled = 0;
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x) filled += DibGetPixel(d, x, y) == 0xFFFFFF;
    for (auto _ : state) {
        DibFloodFill(d, 0, 0, colour, true, bounds);
        colour ^= 0xFFFF00;
        benchmark::DoNotOptimize(bounds);
    }
    SetRate(state, filled);
    DibFree(d);
}
BENCHMARK(BM_FloodFillComb)->Name("BM_FloodFill/4000x3000/comb")->Unit(benchmark::kMillisecond);

// --- Blits of 1920 x 1080 onto a 24-bit destination -----------------------

void BM_BlitAlpha(benchmark::State& state) {
    TDib dst, src;
    DibCreate24(dst, 1920, 1080);
    DibCreate32(src, 1920, 1080);
    FillRandom(dst, 1);
    FillRandom(src, 2);  // random alpha: every pixel blends, no easy cases
    const TBox clip = WholeBox(dst);
    for (auto _ : state) {
        DibBlit(dst, 0, 0, 1920, 1080, src, 0, 0, 1920, 1080, clip);
        benchmark::ClobberMemory();
    }
    SetRate(state, int64_t{1920} * 1080);
    DibFree(dst);
    DibFree(src);
}
BENCHMARK(BM_BlitAlpha)->Name("BM_DibBlit/1920x1080/alpha32to24")->Unit(benchmark::kMillisecond);

// A keyed blit from a 32- or 24-bit source onto a 24-bit destination.
void BM_BlitKeyed(benchmark::State& state, bool source32) {
    TDib dst, src;
    DibCreate24(dst, 1920, 1080);
    if (source32) DibCreate32(src, 1920, 1080);
    else DibCreate24(src, 1920, 1080);
    FillRandom(dst, 3);
    FillRandom(src, 4);
    // About half the source pixels carry the key colour, at random.
    std::mt19937 rng(5);
    for (int32_t y = 0; y < src.Height; ++y)
        for (int32_t x = 0; x < src.Width; ++x)
            if (rng() % 2) DibSetPixel(src, x, y, 0xFF00FF);
    const TBox clip = WholeBox(dst);
    for (auto _ : state) {
        DibBlitKeyed(dst, 0, 0, 1920, 1080, src, 0, 0, 1920, 1080, clip, 0xFF00FF);
        benchmark::ClobberMemory();
    }
    SetRate(state, int64_t{1920} * 1080);
    DibFree(dst);
    DibFree(src);
}
BENCHMARK_CAPTURE(BM_BlitKeyed, from32, true)->Name("BM_DibBlitKeyed/1920x1080/32to24")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BlitKeyed, from24, false)->Name("BM_DibBlitKeyed/1920x1080/24to24")->Unit(benchmark::kMillisecond);

void BM_MemcpyBlit(benchmark::State& state) { MemcpyRef(state, int64_t{1920} * 1080, size_t{5760} * 1080); }
BENCHMARK(BM_MemcpyBlit)->Name("BM_Memcpy/1920x1080x24bit")->Unit(benchmark::kMillisecond);

// --- Resize 4000 x 3000 to 1920 x 1440 ------------------------------------

void BM_Resize(benchmark::State& state) {
    TDib dst, src;
    DibCreate24(src, 4000, 3000);
    DibCreate24(dst, 1920, 1440);
    FillRandom(src, 6);
    for (auto _ : state) {
        DibResize(dst, src);
        benchmark::ClobberMemory();
    }
    SetRate(state, int64_t{1920} * 1440);
    DibFree(dst);
    DibFree(src);
}
BENCHMARK(BM_Resize)->Name("BM_DibResize/4000x3000to1920x1440")->Unit(benchmark::kMillisecond);

void BM_MemcpyResize(benchmark::State& state) { MemcpyRef(state, int64_t{1920} * 1440, size_t{5760} * 1440); }
BENCHMARK(BM_MemcpyResize)->Name("BM_Memcpy/1920x1440x24bit")->Unit(benchmark::kMillisecond);

// --- Quarter turn of 4000 x 3000 -----------------------------------------

// Into a destination that already holds a 3000 x 4000 record (as when a
// picture is turned again): DibRotate90 reuses its memory.
void BM_Rotate90(benchmark::State& state) {
    TDib dst, src;
    DibCreate24(src, 4000, 3000);
    FillRandom(src, 7);
    DibRotate90(dst, src);
    for (auto _ : state) {
        DibRotate90(dst, src);
        benchmark::ClobberMemory();
    }
    SetRate(state, int64_t{4000} * 3000);
    DibFree(dst);
    DibFree(src);
}
BENCHMARK(BM_Rotate90)->Name("BM_DibRotate90/4000x3000")->Unit(benchmark::kMillisecond);

// Into an empty record each time: the 36 MB of new memory (and the page
// faults of touching it) are part of the cost.
void BM_Rotate90New(benchmark::State& state) {
    TDib dst, src;
    DibCreate24(src, 4000, 3000);
    FillRandom(src, 7);
    for (auto _ : state) {
        DibRotate90(dst, src);
        benchmark::ClobberMemory();
        DibFree(dst);
    }
    SetRate(state, int64_t{4000} * 3000);
    DibFree(src);
}
BENCHMARK(BM_Rotate90New)->Name("BM_DibRotate90/4000x3000/new")->Unit(benchmark::kMillisecond);

void BM_MemcpyRotate(benchmark::State& state) { MemcpyRef(state, int64_t{4000} * 3000, size_t{9000} * 4000); }
BENCHMARK(BM_MemcpyRotate)->Name("BM_Memcpy/3000x4000x24bit")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
