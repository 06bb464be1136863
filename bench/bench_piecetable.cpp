// Benchmarks of the piece table's play operations at the largest table
// (4000 pieces): the pick-up (hit test with its sorts, then raising the
// group), a drop joining two groups of 2000, a drop of the frame piece,
// the spread and select-all. Beside them the draw-order sort, a plain
// std::sort of the same entries and the quadratic exchange sort the draw
// order is defined by, so the ratios can be read from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_game.h"
#include "engine/piecetable.h"
#include "imaging/dib.h"

namespace {

using namespace px;
using namespace px::bench;

// Hit test on a piece and pick-up of its group, cycling over the table so
// the hit piece lies at every depth of the drawing order.
void BM_PickUp(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    TEngineHost host;
    int32_t k = 0;
    for (auto _ : state) {
        const TPiece& p = g.Pieces[static_cast<size_t>(k)];
        const int32_t hit = HitTestPiece(g, f, p.X + 5, p.Y + 5);
        g.Play.HeldPiece = hit;
        StartDragGroup(g, f, host, p.X + 5, p.Y + 5, false);
        g.Play.DragState = TDragState::Idle;
        benchmark::DoNotOptimize(hit);
        k = (k + 1237) % kN;
    }
}
BENCHMARK(BM_PickUp)->Name("BM_PickUp/4000pcs")->Unit(benchmark::kMicrosecond);

// The worst hit test: a point on no piece walks the whole table.
void BM_HitTestMiss(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    for (auto _ : state) benchmark::DoNotOptimize(HitTestPiece(g, f, 10, 10));
}
BENCHMARK(BM_HitTestMiss)->Name("BM_HitTestMiss/4000pcs")->Unit(benchmark::kMicrosecond);

// The left and right halves joined into two groups of 2000, the left one
// dropped 3 pixels off: one join moves 2000 pieces and clears the seam.
void BM_SnapTwoGroups(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    for (int32_t i = 0; i < kN; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        const bool left = i % kCols < kCols / 2;
        p.Group = left ? 0 : 1;
        if (left) p.X += 3;
    }
    const std::vector<TPiece> start = g.Pieces;
    TEngineHost host;
    for (auto _ : state) {
        state.PauseTiming();
        g.Pieces = start;
        g.Play.HeldPiece = 0;
        g.Play.DragState = TDragState::Holding;
        g.Play.bSolved = 1;  // measure the join, not the finish
        state.ResumeTiming();
        SnapDroppedGroup(g, f, host);
    }
}
BENCHMARK(BM_SnapTwoGroups)->Name("BM_SnapDrop/2x2000pcs")->Unit(benchmark::kMicrosecond);

// The frame piece dropped near the picture: it scans every piece for a
// border piece in reach.
void BM_FrameDrop(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, true);
    g.Pieces[kN].X += 2;
    const std::vector<TPiece> start = g.Pieces;
    TEngineHost host;
    for (auto _ : state) {
        state.PauseTiming();
        g.Pieces = start;
        g.Play.HeldPiece = kN;
        g.Play.DragState = TDragState::Holding;
        state.ResumeTiming();
        SnapDroppedGroup(g, f, host);
    }
}
BENCHMARK(BM_FrameDrop)->Name("BM_FrameDrop/4000pcs")->Unit(benchmark::kMicrosecond);

void BM_Spread(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    TRandom rnd(1);
    const bool grid = state.range(0) != 0;
    for (auto _ : state) SpreadPieces(g, f, rnd, MW_SIDE0, grid);
}
BENCHMARK(BM_Spread)->Name("BM_SpreadGrid/4000pcs")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Spread)->Name("BM_SpreadRandom/4000pcs")->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_SelectAll(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    TEngineHost host;
    for (auto _ : state) SelectPieces(g, f, host, true);
}
BENCHMARK(BM_SelectAll)->Name("BM_SelectAll/4000pcs")->Unit(benchmark::kMicrosecond);

// The draw-order sort after a group was raised (the common unsorted case).
void BM_SortGroupOrder(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    g.Play.HeldPiece = 17;
    RaiseGroups(g, false);
    for (auto _ : state) benchmark::DoNotOptimize(SortGroupOrder(g).data());
}
BENCHMARK(BM_SortGroupOrder)->Name("BM_SortGroupOrder/4000pcs")->Unit(benchmark::kMicrosecond);

// Reference: std::sort of the same (group, index) entries.
void BM_StdSortRef(benchmark::State& state) {
    TGameState g;
    TPlayField f;
    BuildGame(g, f, false);
    g.Play.HeldPiece = 17;
    RaiseGroups(g, false);
    std::vector<TGroupOrderItem> a(kN);
    for (auto _ : state) {
        for (int32_t i = 0; i < kN; ++i) a[static_cast<size_t>(i)] = {g.Pieces[static_cast<size_t>(i)].Group, i};
        std::sort(a.begin(), a.end(), [](const TGroupOrderItem& x, const TGroupOrderItem& y) {
            return x.Group != y.Group ? x.Group < y.Group : x.Piece < y.Piece;
        });
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_StdSortRef)->Name("BM_StdSortRef/4000pcs")->Unit(benchmark::kMicrosecond);

// Reference: the plain quadratic exchange sort, descending as the hit test
// asks for it, over the ascending table.
void BM_ExchangeSortRef(benchmark::State& state) {
    std::vector<TGroupOrderItem> a(kN);
    for (auto _ : state) {
        for (int32_t i = 0; i < kN; ++i) a[static_cast<size_t>(i)] = {i, i};
        for (size_t j = 0; j + 1 < a.size(); ++j)
            for (size_t k = j + 1; k < a.size(); ++k)
                if (a[k].Group > a[j].Group) std::swap(a[j], a[k]);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_ExchangeSortRef)->Name("BM_ExchangeSortRef/4000pcs")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
