#pragma once
// Internal to the image library: row kernels written with AVX2 intrinsics
// for the hot paths of the blits, the resize and the quarter turn. Each
// gives exactly the bytes of the plain loop beside it (the tests run both
// and compare); the plain loops run where the processor lacks AVX2.
#include <cstdint>

#include "imaging/dib.h"

namespace px::simd {

// True when the processor runs AVX2 and the level allows it.
bool UseAvx2();
// The highest kernel level in use: 0 plain loops only, 1 up to AVX2, 2 up
// to AVX-512 (default). Tests lower it to compare every path.
void SetMaxLevel(int level);
int MaxLevel();

// Blit rows (AVX2 only; call when UseAvx2()): the first w - w mod 8
// destination pixels of dBpp (3 or 4) bytes from as many source pixels of
// sBpp (3 or 4) bytes; returns how many pixels were done. Only blue, green
// and red of the destination are written.
int32_t BlendRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp);  // source 32-bit with alpha
int32_t CopyRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp, int32_t sBpp);
// key: the colour bytes in memory order, B | G << 8 | R << 16.
int32_t KeyedRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp, int32_t sBpp, uint32_t key);

// Quarter turn of 24-bit pixels (AVX2 only) in 8 x 8 blocks: for source
// rows y < h8 and columns x < w8 (both multiples of 8), dst pixel
// (h - 1 - y, x) = src pixel (x, y). Both records 24-bit.
void Rotate90Blocks24(const TDib& dst, const TDib& src, int32_t w8, int32_t h8, int32_t h);

// What the resize kernel needs of eight destination pixels, made once per
// resize: four 16-byte source windows, each holding the left and right
// neighbours of two pixels (lanes of window pair A: pixels 0-1 and 4-5; of
// B: 2-3 and 6-7), given as byte offsets in the source row, and the byte
// shuffles that turn them into 16-bit (left, right) pairs: Ctl[0] blue and
// green of A, Ctl[1] red of A, Ctl[2] blue and green of B, Ctl[3] red of B.
struct ResizeGroup {
    int32_t Base[4];
    int8_t Ctl[4][32];
};

// Works out the group of destination pixels i .. i + 7 from the byte
// offsets of their left (off0) and right (off1) source neighbours. False
// when their windows do not fit 16 bytes or would pass rowBytes.
bool MakeResizeGroup(ResizeGroup& g, const int32_t* off0, const int32_t* off1, int32_t rowBytes);

// One destination row of the bilinear resize, 24-bit to 24-bit (AVX2
// only): n pixels (a multiple of 16) from source rows top and bot.
// groups: one per eight pixels. fx16: per 16 pixels the 15-bit column
// fractions in the order 0-3, 8-11, 4-7, 12-15. fy: the row fraction.
void ResizeRow24(uint8_t* out, const uint8_t* top, const uint8_t* bot, const ResizeGroup* groups,
                 const uint16_t* fx16, int32_t n, int32_t fy);

// True when the processor runs AVX-512 F, BW and VBMI and the level is 2.
bool UseAvx512Vbmi();

// The AVX-512 kernel's tables for sixteen destination pixels: the byte
// offset of a 128-byte source window and, per channel, the two-table byte
// permute that picks each pixel's (left, right) bytes as 16-bit pairs.
struct ResizeBlock512 {
    int32_t Base;
    uint8_t Ctl[3][64];
};

// False when the sixteen pixels' neighbours do not fit one 128-byte window.
bool MakeResizeBlock512(ResizeBlock512& k, const int32_t* off0, const int32_t* off1);

// The column fractions of 32 pixels in the AVX-512 kernel's order (fx: the
// first `count` of them in pixel order; missing pixels get 0).
void MakeResizeFx32(uint16_t* fx32, const int32_t* fx, int32_t count);

// One destination row, 24-bit to 24-bit (AVX-512 only): n pixels (a
// multiple of 16), one block per 16, fx32 per 32 (see MakeResizeFx32).
// Source reads stop at rowBytes.
void ResizeRow24x512(uint8_t* out, const uint8_t* top, const uint8_t* bot, int32_t rowBytes,
                     const ResizeBlock512* blocks, const uint16_t* fx32, int32_t n, int32_t fy);

}  // namespace px::simd
