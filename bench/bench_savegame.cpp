// Saved games of a 4000-piece game on a 4000 x 3000 picture: a whole save, a
// load (without the turned pictures and relief, which are benchmarked
// elsewhere), and the in-place rewrite of the play state that every autosave of a
// running game makes. Beside them, a plain write (with and without the flush
// to the disk) and a plain read of the same number of bytes, so the save and
// the load can be read as a fraction of what the disk gives. Rates are over
// wall time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/knoboutlines.h"
#include "engine/knobtemplate.h"
#include "engine/piecegrid.h"
#include "engine/piecetable.h"
#include "engine/savegame.h"
#include "engine/savegame_file.h"

namespace px {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kW = 4000;
constexpr int32_t kH = 3000;

// The rung with the most pieces a level may have: the largest game.
int32_t LargestLevel(int32_t w, int32_t h) {
    TPieceSizeLadder ladder{};
    BuildPieceSizeLadder(ladder, w, h, 0, 0);
    int32_t level = kLadderRungs - 1;
    for (int32_t i = kLadderRungs - 1; i >= 0; --i)
        if (ladder[static_cast<size_t>(i)].Total <= kMaxPieces &&
            ladder[static_cast<size_t>(i)].Total > ladder[static_cast<size_t>(level)].Total)
            level = i;
    return level;
}

struct TBenchGame {
    TGameState Game;
    TDib Thumb;
    TSaveContext Ctx;
    fs::path Dir;

    TBenchGame() {
        TJigParams& jig = Game.JigP;
        jig.ImageW = kW;
        jig.ImageH = kH;
        jig.Level = LargestLevel(kW, kH);
        TPieceSizeLadder ladder{};
        CalcPieceGrid(jig, ladder, TLevelChoice{}, "%d");
        TKnobOutlines outlines;
        BuildKnobOutlines(outlines);
        const TKnobTemplate tpl = BuildKnobTemplate(outlines);
        TCutResources res;
        res.KnobTemplate = &tpl;
        TRandom rng(12345);
        jig.GameSeed = 12345;
        Game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum) + 1, TPiece{});
        CutJigsaw(Game, rng, res, SilentHost());
        TDib& pic = Game.ImageSlots[IS_PIC];
        DibCreate24(pic, kW, kH);
        for (int32_t y = 0; y < kH; ++y) {
            uint8_t* row = DibScanLine(pic, y);
            for (int32_t x = 0; x < kW * 3; ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 3);
        }
        for (int32_t i = 0; i < jig.TotalTileNum; ++i) {
            TPiece& p = Game.Pieces[static_cast<size_t>(i)];
            p.Group = i;
            ComputePieceSourceRect(jig, p);
            p.X = i % 1900;
            p.Y = i / 2;
        }
        DibCreate24(Thumb, 160, 120);
        Ctx.JigName = "Benchmark picture";
        Ctx.Thumbnail = &Thumb;
        Ctx.InfoText.assign(2000, 'i');
        Dir = fs::temp_directory_path() / ("parvex-bench-savegame-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    ~TBenchGame() {
        DibFree(Thumb);
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    fs::path Path(const char* name) const { return Dir / name; }
};

TBenchGame& Bench() {
    static TBenchGame game;
    return game;
}

int64_t FileSize(const fs::path& p) {
    std::error_code ec;
    const auto s = fs::file_size(p, ec);
    return ec ? 0 : static_cast<int64_t>(s);
}

void BM_SaveGameWhole(benchmark::State& state) {
    TBenchGame& b = Bench();
    const fs::path path = b.Path("whole.sv8");
    TSaveFlags flags;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        state.ResumeTiming();
        const TSaveOutcome out = SaveGame(b.Game, b.Ctx, {path, false, {}}, flags, SilentHost(), DiskFileSystem());
        if (!out.Ok() || out.InPlace) state.SkipWithError("the whole save failed");
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["pieces"] = b.Game.JigP.TotalTileNum;
}

void BM_SaveGameInPlace(benchmark::State& state) {
    TBenchGame& b = Bench();
    const fs::path path = b.Path("autosaved.sv8");
    TSaveFlags flags;
    SaveGame(b.Game, b.Ctx, {path, true, {}}, flags, SilentHost(), DiskFileSystem());
    for (auto _ : state) {
        ++b.Game.Pieces[0].X;  // something changed since the last autosave
        const TSaveOutcome out = SaveGame(b.Game, b.Ctx, {path, true, {}}, flags, SilentHost(), DiskFileSystem());
        if (!out.Ok() || !out.InPlace) state.SkipWithError("the save was not made in place");
    }
    state.SetBytesProcessed(state.iterations() * PlayStateSize(b.Game.JigP.TotalTileNum));
}

void BM_LoadSavedGame(benchmark::State& state) {
    TBenchGame& b = Bench();
    const fs::path path = b.Path("load.sv8");
    TSaveFlags flags;
    SaveGame(b.Game, b.Ctx, {path, false, {}}, flags, SilentHost(), DiskFileSystem());
    for (auto _ : state) {
        auto loaded = std::make_unique<TLoadedGame>();
        if (LoadSavedGame(path, {}, *loaded, SilentHost()) != TLoadError::None) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(loaded->Game.ImageSlots[IS_MASK].Bits);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// References: the bytes of a whole saved game written once (flushed to the
// disk, as a save does, or left to the cache) and read once.
int64_t SavedGameBytes() {
    TBenchGame& b = Bench();
    const fs::path path = b.Path("size.sv8");
    TSaveFlags flags;
    SaveGame(b.Game, b.Ctx, {path, false, {}}, flags, SilentHost(), DiskFileSystem());
    return FileSize(path);
}

void BM_PlainWrite(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    const std::vector<uint8_t> bytes(static_cast<size_t>(SavedGameBytes()), 0x5A);
    const fs::path path = Bench().Path("plain.bin");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            (sync && ::fsync(fd) != 0))
            state.SkipWithError("the plain write failed");
        if (fd >= 0) ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.SetLabel(sync ? "flushed" : "cached");
}

void BM_PlainRead(benchmark::State& state) {
    const int64_t size = SavedGameBytes();
    const fs::path path = Bench().Path("size.sv8");
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, buf.data(), buf.size()) != static_cast<ssize_t>(size))
            state.SkipWithError("the plain read failed");
        if (fd >= 0) ::close(fd);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_SaveGameWhole)->Name("BM_SaveGameWhole/4000x3000/4000pcs")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Name("BM_PlainWrite/4000x3000")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedGame)->Name("BM_LoadSavedGame/4000x3000/4000pcs")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Name("BM_PlainRead/4000x3000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameInPlace)->Name("BM_SaveGameInPlace/4000x3000/4000pcs")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace px

BENCHMARK_MAIN();
