// AVX2 kernel of the quarter turn (see simd.h): 8 x 8 blocks of 24-bit
// pixels widened to 32-bit lanes, transposed in registers, written back as
// 24-bit rows, tile by tile.
#include <immintrin.h>

#include <cstddef>

#include "imaging/simd.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "imaging/simd_avx2.h"  // after the pragmas: its helpers are AVX2 code

namespace px::simd {

namespace {

// One 8 x 8 block: source rows y0..y0+7 from column x0 on.
inline void Block(const uint8_t* s, ptrdiff_t sStride, uint8_t* d, ptrdiff_t dStride) {
    // Row i of the block is source row y0 + 7 - i (s points at it), so that
    // each transposed column runs right to left as the turn wants. Rows go
    // up the image = up in memory (bottom-up storage).
    const __m256i r0 = Load24(s), r1 = Load24(s + sStride), r2 = Load24(s + 2 * sStride),
                  r3 = Load24(s + 3 * sStride), r4 = Load24(s + 4 * sStride), r5 = Load24(s + 5 * sStride),
                  r6 = Load24(s + 6 * sStride), r7 = Load24(s + 7 * sStride);
    const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpackhi_epi32(r0, r1);
    const __m256i t2 = _mm256_unpacklo_epi32(r2, r3), t3 = _mm256_unpackhi_epi32(r2, r3);
    const __m256i t4 = _mm256_unpacklo_epi32(r4, r5), t5 = _mm256_unpackhi_epi32(r4, r5);
    const __m256i t6 = _mm256_unpacklo_epi32(r6, r7), t7 = _mm256_unpackhi_epi32(r6, r7);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    // Destination rows x0 .. x0 + 7 (rows go down = down in memory).
    Store24(d, _mm256_permute2x128_si256(u0, u4, 0x20));
    Store24(d - dStride, _mm256_permute2x128_si256(u1, u5, 0x20));
    Store24(d - 2 * dStride, _mm256_permute2x128_si256(u2, u6, 0x20));
    Store24(d - 3 * dStride, _mm256_permute2x128_si256(u3, u7, 0x20));
    Store24(d - 4 * dStride, _mm256_permute2x128_si256(u0, u4, 0x31));
    Store24(d - 5 * dStride, _mm256_permute2x128_si256(u1, u5, 0x31));
    Store24(d - 6 * dStride, _mm256_permute2x128_si256(u2, u6, 0x31));
    Store24(d - 7 * dStride, _mm256_permute2x128_si256(u3, u7, 0x31));
}

// Tiles of 32 x 32 pixels: the tile's source and destination rows stay in
// the first-level cache. (Measured: 32 beat 16, 64 and 128, and beat
// bands of eight full rows; prefetching the next tile's rows made it
// slower.)
constexpr int32_t kTile = 32;

}  // namespace

void Rotate90Blocks24(const TDib& dst, const TDib& src, int32_t w8, int32_t h8, int32_t h) {
    const ptrdiff_t sStride = src.Stride, dStride = dst.Stride;
    for (int32_t ty = 0; ty < h8; ty += kTile) {
        const int32_t ey = ty + kTile < h8 ? ty + kTile : h8;
        for (int32_t tx = 0; tx < w8; tx += kTile) {
            const int32_t ex = tx + kTile < w8 ? tx + kTile : w8;
            for (int32_t y0 = ty; y0 < ey; y0 += 8) {
                const uint8_t* s = DibScanLine(src, y0 + 7) + static_cast<ptrdiff_t>(tx) * 3;
                uint8_t* d = DibScanLine(dst, tx) + static_cast<ptrdiff_t>(h - 1 - (y0 + 7)) * 3;
                for (int32_t x0 = tx; x0 < ex; x0 += 8, s += 24, d -= 8 * dStride) Block(s, sStride, d, dStride);
            }
        }
    }
}

}  // namespace px::simd

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
