#pragma once
// Internal to the image library: AVX2 helpers shared by the kernels. Include
// only between the target("avx2") pragmas of a kernel file.
#include <immintrin.h>

#include <cstdint>

namespace px::simd {
namespace {

// Eight 24-bit pixels into eight 32-bit lanes (fourth byte 0). Two
// overlapping 16-byte loads read exactly the 24 bytes.
inline __m256i Load24(const uint8_t* p) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));       // bytes 0..15
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));   // bytes 8..23
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128,  //
                                            4, 5, 6, -128, 7, 8, 9, -128, 10, 11, 12, -128, 13, 14, 15, -128);
    return _mm256_shuffle_epi8(v, spread);
}

inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Blue, green, red of eight lanes into 24 bytes: packed to the low 24
// bytes, then one 16-byte and one 8-byte store (plain stores, which later
// loads of the next pixels can take forwarded).
inline void Store24(uint8_t* p, __m256i v) {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128,  //
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
    v = _mm256_shuffle_epi8(v, pack);
    v = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), _mm256_extracti128_si256(v, 1));
}


}  // namespace
}  // namespace px::simd
