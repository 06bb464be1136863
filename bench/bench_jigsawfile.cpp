// Reading a jigsaw's picture: the chosen side of a ".pz4" whose picture is a
// 4000 x 3000 BMP (36 MB, the largest a picture section usually gets), read
// from a file and decoded by the section codec into memory, beside a plain
// read of the same file into memory measured in the same run. The codec
// alone runs beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/jigsawfile.h"
#include "engine/section.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 4000, kH = 3000;
constexpr size_t kPictureBytes = size_t{kW} * kH * 3 + 54;

std::string Le(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

std::vector<uint8_t> Picture() {
    std::vector<uint8_t> p(kPictureBytes);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
    p[0] = 'B';
    p[1] = 'M';
    return p;
}

// The file is written once per run and removed at exit.
const fs::path& JigsawFile() {
    static const struct File {
        fs::path path;
        File() {
            path = fs::temp_directory_path() /
                   ("px-bench-jigsaw-" + std::to_string(::getpid()) + ".pz4");
            std::ofstream out(path, std::ios::binary);
            const std::string header = std::string("PARVEX4.0\0", 10) + Le(kW) + Le(kH) +
                                       std::string(10, '\0');
            out.write(header.data(), static_cast<std::streamsize>(header.size()));
            const std::vector<uint8_t> thumb = {'B', 'M', 0, 0, 0, 0};
            const std::vector<uint8_t> info = {'i'};
            (void)px::WriteSection(out, thumb, 0x2E, false);
            (void)px::WriteSection(out, info, 0x95, true);
            (void)px::WriteSection(out, Picture(), 0x6A, true);
        }
        ~File() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } file;
    return file.path;
}

void BM_ReadJigsawSide(benchmark::State& state) {
    const fs::path& path = JigsawFile();
    for (auto _ : state) {
        px::TJigsawSide side;
        if (px::ReadJigsawSide(path, 0, side) != px::TJigsawError::None)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(side.Picture.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_ReadJigsawSide)->Name("BM_ReadJigsawSide/4000x3000bmp")->Unit(benchmark::kMillisecond);

// Reference: the whole file read into memory, nothing decoded.
void BM_ReadFilePlain(benchmark::State& state) {
    const fs::path& path = JigsawFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(fs::file_size(path));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_ReadFilePlain)->Name("BM_ReadFilePlain/4000x3000bmp")->Unit(benchmark::kMillisecond);

void BM_SectionCodec(benchmark::State& state) {
    std::vector<uint8_t> bytes = Picture();
    for (auto _ : state) {
        px::TSectionCodec codec(0x6A, true);
        codec.Apply(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_SectionCodec)->Name("BM_SectionCodec/36MB")->Unit(benchmark::kMillisecond);

// Reference: a memcpy of the same bytes.
void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> src = Picture();
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPictureBytes);
}
BENCHMARK(BM_Memcpy)->Name("BM_Memcpy/36MB")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
