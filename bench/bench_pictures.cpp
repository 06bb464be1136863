// Picture decoding: a 4000 x 3000 JPEG and BMP from memory, each beside a
// reference measured in the same run (libjpeg's own decode into a plain
// buffer; a memcpy of the BMP's pixel bytes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "imaging/dib.h"
#include "imaging/picture.h"
#include "support/jpeg_writer.h"

namespace {

constexpr int kW = 4000, kH = 3000;

// Smooth gradients with some fine detail, so the JPEG has the mix of flat
// and busy blocks a photograph has.
uint8_t Sample(int x, int y, int c) {
    const int detail = ((x * 7) ^ (y * 5)) & 31;
    return static_cast<uint8_t>((x * (c + 1) / 16 + y * (3 - c) / 12 + detail) & 0xFF);
}

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes = px::testjpeg::EncodeJpeg(kW, kH, {.Quality = 90}, [](int y, unsigned char* row) {
        for (int x = 0; x < kW; ++x)
            for (int k = 0; k < 3; ++k) row[x * 3 + k] = Sample(x, y, k);
    });
    return bytes;
}

const std::vector<uint8_t>& Bmp() {
    static const std::vector<uint8_t> bytes = [] {
        px::TDib dib;
        px::DibInit(dib);
        px::DibCreate24(dib, kW, kH);
        for (int y = 0; y < kH; ++y) {
            uint8_t* p = px::DibScanLine(dib, y);
            for (int x = 0; x < kW * 3; ++x) p[x] = Sample(x / 3, y, x % 3);
        }
        std::vector<uint8_t> out = px::EncodeBmp(dib);
        px::DibFree(dib);
        return out;
    }();
    return bytes;
}

void BM_DecodeJpeg(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = Jpeg();
    for (auto _ : state) {
        auto bmp = px::DecodeJpeg(jpeg);
        if (!bmp) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bmp.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(jpeg.size()));
}
BENCHMARK(BM_DecodeJpeg)->Name("BM_DecodeJpeg/4000x3000")->Unit(benchmark::kMillisecond);

// libjpeg's own decode of the same bytes into one plain RGB buffer.
void BM_DecodeJpegReference(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = Jpeg();
    for (auto _ : state) {
        jpeg_decompress_struct c{};
        jpeg_error_mgr err{};
        c.err = jpeg_std_error(&err);
        jpeg_create_decompress(&c);
        jpeg_mem_src(&c, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&c, TRUE);
        c.out_color_space = JCS_RGB;
        jpeg_start_decompress(&c);
        std::vector<unsigned char> pixels(static_cast<size_t>(c.output_width) * c.output_height * 3);
        while (c.output_scanline < c.output_height) {
            JSAMPROW row = pixels.data() + static_cast<size_t>(c.output_scanline) * c.output_width * 3;
            jpeg_read_scanlines(&c, &row, 1);
        }
        jpeg_finish_decompress(&c);
        jpeg_destroy_decompress(&c);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(jpeg.size()));
}
BENCHMARK(BM_DecodeJpegReference)->Name("BM_DecodeJpegReference/4000x3000")->Unit(benchmark::kMillisecond);

void BM_DecodeBmp(benchmark::State& state) {
    const std::vector<uint8_t>& bmp = Bmp();
    for (auto _ : state) {
        auto out = px::DecodeBmp(bmp);
        if (!out) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bmp.size()));
}
BENCHMARK(BM_DecodeBmp)->Name("BM_DecodeBmp/4000x3000x24bit")->Unit(benchmark::kMillisecond);

// A copy of the BMP's pixel bytes into a fresh buffer: the floor for a
// 24-bit BMP decode.
void BM_MemcpyBmp(benchmark::State& state) {
    const std::vector<uint8_t>& bmp = Bmp();
    for (auto _ : state) {
        std::vector<uint8_t> copy(bmp.size() - 54);
        std::memcpy(copy.data(), bmp.data() + 54, copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bmp.size()));
}
BENCHMARK(BM_MemcpyBmp)->Name("BM_Memcpy/4000x3000x24bit/bmp")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
