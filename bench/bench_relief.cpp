// The relief build after a cut: emboss shades and borders of all four turns
// (fat card, shadows), on a real cut of a 2000 x 1500 picture at about 1000
// pieces and a 4000 x 3000 picture at about 4000; relief_MiB is what it
// keeps. And reading every piece row by row in its turn, as drawing does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecepixels.h"
#include "engine/piecegrid.h"
#include "support/levels.h"
#include "engine/relief.h"

namespace px {
namespace {

// A cut game with rotation on and every piece loose (or all joined in one
// group, as a finished game loads).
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

// Every piece of the table read in its own turn (a quarter turn more for
// each index), every row of its box widened by the border: what drawing the
// whole puzzle reads. Reports the time per pixel read.
void BM_ReadPieceRows(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    auto game = CutGame(w, h, static_cast<int32_t>(state.range(2)), 0, false);
    DibCreate24(game->ImageSlots[IS_PIC], w, h);
    TReliefOptions opts;
    opts.EmbossStyle = 3;
    opts.WoodStyle = 2;
    BuildReliefMaps(*game, opts, SilentHost());
    TPieceRow row;
    int64_t pixels = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < game->JigP.TotalTileNum; ++i) {
            const TPiecePixels piece(*game, i, i % 4);
            const TPieceRect& box = piece.Box();
            for (int32_t y = box.Y; y < box.Y + box.H + opts.WoodWidth; ++y) {
                piece.ReadRow(box.X, y, box.W + opts.WoodWidth, row);
                benchmark::DoNotOptimize(row.Kind.data());
                pixels += box.W + opts.WoodWidth;
            }
        }
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BuildReliefMaps)
    ->ArgNames({"w", "h", "pcs", "border", "joined"})
    ->Args({2000, 1500, 1000, 1, 0})
    ->Args({2000, 1500, 1000, 3, 0})
    ->Args({2000, 1500, 1000, 1, 1})
    ->Args({4000, 3000, 4000, 1, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPieceRows)
    ->ArgNames({"w", "h", "pcs"})
    ->Args({4000, 3000, 4000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px

BENCHMARK_MAIN();
