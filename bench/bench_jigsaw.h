#pragma once
// A jigsaw file of one side made here: a JPEG picture of smooth colour with
// a fine pattern, written with the game's own section codec as a ".pz4" in
// the temporary folder. Empty path when it could not be written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/section.h"
#include "support/jpeg_writer.h"

namespace px::bench {

inline std::vector<uint8_t> MakeJpeg(int w, int h) {
    return testjpeg::EncodeJpeg(w, h, {.Quality = 85}, [&](int y, unsigned char* row) {
        for (int x = 0; x < w; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>((x * 255) / w);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>((y * 255) / h);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>((x ^ y) & 255);
        }
    });
}

inline void PutInt32(std::ostream& out, int32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}

inline std::filesystem::path MakeJigsaw(int w, int h) {
    const std::filesystem::path path =
        // Named for the process too: two benchmark runs at once must not
        // write and delete each other's file.
        std::filesystem::temp_directory_path() /
        ("parvex-bench-" + std::to_string(::getpid()) + "-" + std::to_string(w) + ".pz4");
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
    return written ? path : std::filesystem::path{};
}

}  // namespace px::bench
