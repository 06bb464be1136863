// The relief build after a cut: emboss shades and border maps of all four
// rotations (fat card, shadows), on a real cut of a 2000 x 1500 picture at
// about 1000 pieces and a 4000 x 3000 picture at about 4000.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecegrid.h"
#include "support/levels.h"
#include "engine/relief.h"

namespace px {
namespace {

// A cut game with its three turned masks and every piece loose (or all
// joined in one group, as a finished game loads).
std::unique_ptr<TGameState> CutGame(int32_t w, int32_t h, int32_t pieces, uint8_t border, bool joined) {
    static const TKnobOutlines outlines = [] {
        TKnobOutlines o;
        BuildKnobOutlines(o);
        return o;
    }();
    static const TKnobTemplate tpl = BuildKnobTemplate(outlines);
    TCutResources res;
    res.KnobTemplate = &tpl;

    auto game = std::make_unique<TGameState>();
    TJigParams& jig = game->JigP;
    testlevels::ApplyLevel(jig, w, h, testlevels::LevelNear(w, h, 0, border, pieces), 0, border);
    TRandom rng;
    rng.SetSeed(12345);
    CutJigsaw(*game, rng, res, SilentHost());
    jig.Rotate = 1;
    for (int32_t i = 0; i < jig.TotalTileNum; ++i) game->Pieces[static_cast<size_t>(i)].Group = joined ? 0 : i;
    return game;
}

void BM_BuildReliefMaps(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    const auto border = static_cast<uint8_t>(state.range(3));
    const bool joined = state.range(4) != 0;
    auto game = CutGame(w, h, static_cast<int32_t>(state.range(2)), border, joined);
    TReliefOptions opts;
    opts.EmbossStyle = 3;
    opts.WoodStyle = 2;
    for (auto _ : state) {
        BuildReliefMaps(*game, opts, SilentHost());
        benchmark::DoNotOptimize(game->ReliefMaps.Bands[3].data());
    }
    state.counters["pieces"] = game->JigP.TotalTileNum;
    state.counters["relief_MiB"] = static_cast<double>(game->ReliefMaps.Footprint()) / (1024.0 * 1024.0);
    state.SetLabel(std::string("border style ") + std::to_string(border) + (joined ? ", all joined" : ", all loose"));
}

BENCHMARK(BM_BuildReliefMaps)
    ->ArgNames({"w", "h", "pcs", "border", "joined"})
    ->Args({2000, 1500, 1000, 1, 0})
    ->Args({2000, 1500, 1000, 3, 0})
    ->Args({2000, 1500, 1000, 1, 1})
    ->Args({4000, 3000, 4000, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px

BENCHMARK_MAIN();
