// The cut at the sizes players meet: a 2000 x 1500 picture at about 1000
// pieces and a 4000 x 3000 picture at the largest level, for a plain style,
// a mixed-outline style and the style with picture pieces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecegrid.h"
#include "support/levels.h"

namespace px {
namespace {

void BM_CutJigsaw(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    const int32_t pieces = static_cast<int32_t>(state.range(2));
    const auto shape = static_cast<uint8_t>(state.range(3));
    TKnobOutlines outlines;
    BuildKnobOutlines(outlines);
    const TKnobTemplate tpl = BuildKnobTemplate(outlines);
    TCutResources res;
    res.KnobTemplate = &tpl;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;

    TGameState game;
    TJigParams& jig = game.JigP;
    testlevels::ApplyLevel(jig, w, h, testlevels::LevelNear(w, h, shape, 0, pieces), shape, 0);
    TRandom rng;
    for (auto _ : state) {
        rng.SetSeed(12345);
        CutJigsaw(game, rng, res, SilentHost());
        benchmark::DoNotOptimize(game.ImageSlots[IS_MASK].Bits);
    }
    state.counters["pieces"] = jig.TotalTileNum;
    state.SetLabel("shape style " + std::to_string(shape));
}

// Reference: writing the mask's bytes once, as a memset would.
void BM_MaskMemset(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0) + kMaskStrip) * 3 * (state.range(1) + kMaskStrip);
    std::vector<uint8_t> buf(bytes);
    for (auto _ : state) {
        std::memset(buf.data(), 0xFF, bytes);
        benchmark::DoNotOptimize(buf.data());
    }
}

BENCHMARK(BM_CutJigsaw)
    ->ArgNames({"w", "h", "pcs", "shape"})
    ->Args({2000, 1500, 1000, 0})
    ->Args({2000, 1500, 1000, 2})
    ->Args({4000, 3000, 4000, 0})
    ->Args({2000, 1500, 1000, 3})
    ->Args({4000, 3000, 4000, 2})
    ->Args({4000, 3000, 4000, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskMemset)->Args({2000, 1500})->Args({4000, 3000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px

BENCHMARK_MAIN();
