#pragma once
// Pictures that cost a few bytes and announce a huge size.
#include <cstdint>
#include <vector>

#include "support/jpeg_writer.h"

namespace px::hostile {

// An 8-bit RLE BMP of w x h whose pixel data is only "end of picture": 64
// bytes that decode to w * h pixels of palette colour 0 (white).
inline std::vector<uint8_t> EndOfPictureBmp(int32_t w, int32_t h) {
    std::vector<uint8_t> b;
    auto put16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t pixelsAt = 14 + 40 + 2 * 4;
    b = {'B', 'M'};
    put32(pixelsAt + 2);  // file size
    put32(0);
    put32(pixelsAt);
    put32(40);  // info header
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    put16(1);
    put16(8);
    put32(1);  // RLE8
    put32(2);  // bytes of pixel data
    put32(0);
    put32(0);
    put32(2);  // two palette entries
    put32(0);
    put32(0x00FFFFFF);  // white
    put32(0);           // black
    b.insert(b.end(), {0, 1});  // end of picture
    return b;
}

// A progressive JPEG of a few hundred bytes whose frame header announces
// w x h: its scans cover 16 x 16 pixels, so a decoder sets up for the whole
// announced size and then runs out of data (the rest comes out grey).
inline std::vector<uint8_t> ProgressiveJpegAnnouncing(int32_t w, int32_t h, bool fullChroma = false) {
    const testjpeg::TJpegOptions o{.Quality = 75, .Progressive = true, .FullChroma = fullChroma};
    std::vector<uint8_t> b = testjpeg::EncodeJpeg(16, 16, o, [](int y, unsigned char* row) {
        for (int i = 0; i < 16 * 3; ++i) row[i] = static_cast<unsigned char>(i * 5 + y * 9);
    });
    // The progressive frame header: FF C2, length, precision, height, width.
    for (size_t i = 0; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC2) {
            b[i + 5] = static_cast<uint8_t>(h >> 8);
            b[i + 6] = static_cast<uint8_t>(h);
            b[i + 7] = static_cast<uint8_t>(w >> 8);
            b[i + 8] = static_cast<uint8_t>(w);
            break;
        }
    return b;
}

}  // namespace px::hostile
