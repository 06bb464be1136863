// AVX2 row kernels of the blits (see simd.h). Pixels are handled eight at a
// time widened to four bytes (blue, green, red, x); 24-bit rows are read
// and written exactly 24 bytes at a time, so nothing outside a row is
// touched. The last w mod 8 pixels go through the plain loops.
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

// Blue, green, red of eight lanes into eight 32-bit pixels, keeping the
// alpha bytes `old` had.
inline void Store32(uint8_t* p, __m256i v, __m256i old) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(v, old, alpha));
}

// (d * (255 - a) + s * a) div 255 per colour byte, a = s's fourth byte.
// The sum is at most 255 * 255, so it fits 16 bits, and x div 255 equals
// (x * 0x8081) shr 23 for every such x.
inline __m256i Blend(__m256i d, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i aLo = _mm256_shuffle_epi8(s, _mm256_setr_epi8(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7,
                                                                -128, 7, -128, 3, -128, 3, -128, 3, -128, 3, -128, 7,
                                                                -128, 7, -128, 7, -128, 7, -128));
    const __m256i aHi = _mm256_shuffle_epi8(s, _mm256_setr_epi8(11, -128, 11, -128, 11, -128, 11, -128, 15, -128, 15,
                                                                -128, 15, -128, 15, -128, 11, -128, 11, -128, 11, -128,
                                                                11, -128, 15, -128, 15, -128, 15, -128, 15, -128));
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i k = _mm256_set1_epi16(static_cast<short>(0x8081));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(c255, aLo)),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLo));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(c255, aHi)),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHi));
    lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, k), 7);
    hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, k), 7);
    return _mm256_packus_epi16(lo, hi);
}

inline __m256i Keyed(__m256i d, __m256i s, __m256i key) {
    const __m256i colour = _mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(colour, key));
}

template <int DB>
inline __m256i LoadD(const uint8_t* p) {
    if constexpr (DB == 3)
        return Load24(p);
    else
        return Load32(p);
}

template <int SB>
inline __m256i LoadS(const uint8_t* p) {
    if constexpr (SB == 3)
        return Load24(p);
    else
        return Load32(p);
}

template <int DB>
inline void StoreD(uint8_t* p, __m256i v, __m256i old) {
    if constexpr (DB == 3)
        Store24(p, v);
    else
        Store32(p, v, old);
}

// op 0 copy, 1 blend, 2 keyed. Returns how many pixels it did (a multiple of 8).
template <int DB, int SB, int OP>
int32_t Rows8(uint8_t* d, const uint8_t* s, int32_t w, __m256i key) {
    const int32_t n = w & ~7;
    for (int32_t i = 0; i < n; i += 8, d += 8 * DB, s += 8 * SB) {
        const __m256i sv = LoadS<SB>(s);
        if constexpr (OP == 0 && DB == 3) {
            Store24(d, sv);
        } else {
            const __m256i dv = LoadD<DB>(d);
            __m256i r;
            if constexpr (OP == 0)
                r = sv;
            else if constexpr (OP == 1)
                r = Blend(dv, sv);
            else
                r = Keyed(dv, sv, key);
            StoreD<DB>(d, r, dv);
        }
    }
    return n;
}

template <int OP>
int32_t Dispatch(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp, int32_t sBpp, __m256i key) {
    if (dBpp == 3 && sBpp == 3) return Rows8<3, 3, OP>(d, s, w, key);
    if (dBpp == 3 && sBpp == 4) return Rows8<3, 4, OP>(d, s, w, key);
    if (dBpp == 4 && sBpp == 3) return Rows8<4, 3, OP>(d, s, w, key);
    if (dBpp == 4 && sBpp == 4) return Rows8<4, 4, OP>(d, s, w, key);
    return 0;
}

}  // namespace

int32_t BlendRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp) {
    return Dispatch<1>(d, s, w, dBpp, 4, _mm256_setzero_si256());
}

int32_t CopyRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp, int32_t sBpp) {
    return Dispatch<0>(d, s, w, dBpp, sBpp, _mm256_setzero_si256());
}

int32_t KeyedRow8(uint8_t* d, const uint8_t* s, int32_t w, int32_t dBpp, int32_t sBpp, uint32_t key) {
    return Dispatch<2>(d, s, w, dBpp, sBpp, _mm256_set1_epi32(static_cast<int>(key)));
}

}  // namespace px::simd

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace px::simd {

namespace {
int maxLevel = 2;
}

bool UseAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && maxLevel >= 1;
}

void SetMaxLevel(int level) { maxLevel = level; }

int MaxLevel() { return maxLevel; }

}  // namespace px::simd
