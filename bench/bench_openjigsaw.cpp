// Opening a jigsaw end to end: decode, cut, relief of all four turns with
// rotation on, spread. The pictures are JPEGs made here. Beside the time,
// peak_MiB is the peak memory of one open in a fresh process (this program
// started again with --open-once), so runs before it do not count.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_jigsaw.h"
#include "engine/openjigsaw.h"
#include "engine/piecegrid.h"
#include "support/levels.h"

namespace px {
namespace {

namespace fs = std::filesystem;

struct TOpenCase {
    int32_t W, H, Pieces;
};

// One open, as the game does it; false when it fails.
bool OpenOnce(const fs::path& file, const TOpenCase& c, const TKnobTemplate& tpl, TOpenedJigsaw& opened) {
    TOpenRequest req;
    req.Path = file;
    req.Cut.KnobTemplate = &tpl;
    req.FieldW = 1920;
    req.FieldH = 1080;
    req.Relief.EmbossStyle = 3;
    req.Relief.WoodStyle = 2;
    TJigParams& jig = req.Level;
    jig.SideNum = 1;
    jig.Rotate = 1;
    testlevels::ApplyLevel(jig, c.W, c.H, testlevels::LevelNear(c.W, c.H, 0, 0, c.Pieces), 0, 0);
    TRandom rng;
    rng.SetSeed(2024);
    return OpenJigsaw(req, rng, SilentHost(), opened).Ok();
}

TKnobTemplate MakeTemplate() {
    TKnobOutlines outlines;
    BuildKnobOutlines(outlines);
    return BuildKnobTemplate(outlines);
}

// The peak memory of one open in a fresh process: this program run again
// to open the file once. MiB, or -1 when the child could not run.
double PeakOfFreshOpen(const fs::path& file, const TOpenCase& c) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string w = std::to_string(c.W), h = std::to_string(c.H), n = std::to_string(c.Pieces);
    const std::string path = file.string();
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--open-once"),
                               const_cast<char*>(path.c_str()), const_cast<char*>(w.c_str()),
                               const_cast<char*>(h.c_str()), const_cast<char*>(n.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenJigsaw(benchmark::State& state, TOpenCase c) {
    const fs::path file = bench::MakeJigsaw(c.W, c.H);
    if (file.empty()) {
        state.SkipWithError("could not write the jigsaw");
        return;
    }
    const TKnobTemplate tpl = MakeTemplate();
    int32_t pieces = 0;
    for (auto _ : state) {
        TOpenedJigsaw opened;
        if (!OpenOnce(file, c, tpl, opened)) state.SkipWithError("open failed");
        pieces = opened.Game.JigP.TotalTileNum;
        benchmark::DoNotOptimize(opened.Game.Pieces.data());
    }
    state.counters["pieces"] = pieces;
    state.counters["peak_MiB"] = PeakOfFreshOpen(file, c);
    fs::remove(file);
}

// Named by picture size and the piece count the level gives.
const TOpenCase kCases[] = {{2000, 1500, 1131}, {4000, 3000, 3888}};

}  // namespace
}  // namespace px

int main(int argc, char** argv) {
    using namespace px;
    if (argc == 6 && std::string(argv[1]) == "--open-once") {
        const TOpenCase c{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
        const TKnobTemplate tpl = MakeTemplate();
        TOpenedJigsaw opened;
        return OpenOnce(argv[2], c, tpl, opened) ? 0 : 1;
    }
    for (const TOpenCase& c : kCases) {
        const std::string name = "BM_OpenJigsaw/" + std::to_string(c.W) + "x" + std::to_string(c.H) + "/" +
                                 std::to_string(c.Pieces) + "pcs";
        benchmark::RegisterBenchmark(name.c_str(), BM_OpenJigsaw, c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
