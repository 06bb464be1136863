// Opening a jigsaw end to end: decode, cut, quarter-turned copies, relief
// maps with rotation on, spread. The pictures are JPEGs made here.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/openjigsaw.h"
#include "engine/piecegrid.h"
#include "engine/section.h"
#include "support/levels.h"

namespace px {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> MakeJpeg(int w, int h) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < w; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>((x * 255) / w);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>((y * 255) / h);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>((x ^ y) & 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

void PutInt32(std::ostream& out, int32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}

// A ".pz4" file of one side, written with the game's own section codec.
fs::path MakeJigsaw(int w, int h) {
    const fs::path path = fs::temp_directory_path() / ("parvex-bench-" + std::to_string(w) + ".pz4");
    const std::vector<uint8_t> picture = MakeJpeg(w, h);
    const std::vector<uint8_t> thumb = MakeJpeg(80, 60);
    const std::vector<uint8_t> info = {'b', 'e', 'n', 'c', 'h'};
    std::ofstream out(path, std::ios::binary);
    out.write("PARVEX4.0", 10);  // with its terminating zero
    PutInt32(out, w);
    PutInt32(out, h);
    const char code[10] = {1, 'A'};
    out.write(code, 10);
    const bool written = WriteSection(out, thumb, 0x2E, false) == TSectionError::None &&
                         WriteSection(out, info, 0x95, true) == TSectionError::None &&
                         WriteSection(out, picture, 0x6A, true) == TSectionError::None;
    return written ? path : fs::path{};
}

void BM_OpenJigsaw(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    const int32_t pieces = static_cast<int32_t>(state.range(2));
    const fs::path file = MakeJigsaw(w, h);
    if (file.empty()) {
        state.SkipWithError("could not write the jigsaw");
        return;
    }
    TKnobOutlines outlines;
    BuildKnobOutlines(outlines);
    const TKnobTemplate tpl = BuildKnobTemplate(outlines);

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
    testlevels::ApplyLevel(jig, w, h, testlevels::LevelNear(w, h, 0, 0, pieces), 0, 0);

    TRandom rng;
    for (auto _ : state) {
        rng.SetSeed(2024);
        TOpenedJigsaw opened;
        if (!OpenJigsaw(req, rng, SilentHost(), opened).Ok()) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(opened.Game.Pieces.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pieces"] = jig.TotalTileNum;
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    fs::remove(file);
}

BENCHMARK(BM_OpenJigsaw)
    ->ArgNames({"w", "h", "pcs"})
    ->Args({2000, 1500, 1000})
    ->Args({4000, 3000, 4000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px

BENCHMARK_MAIN();
