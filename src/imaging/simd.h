#pragma once
// Internal to the image library: row kernels written with AVX2 intrinsics
// for the hot paths of the blits, the resize and the quarter turn. Each
// gives exactly the bytes of the plain loop beside it (the tests run both
// and compare); the plain loops run where the processor lacks AVX2.
#include <cstdint>

#include "imaging/dib.h"

namespace px::simd {

// True when the processor runs AVX2 and the plain loops are not forced.
bool UseAvx2();
// Tests force the plain loops to compare them with the kernels.
void ForcePlain(bool plain);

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

}  // namespace px::simd
