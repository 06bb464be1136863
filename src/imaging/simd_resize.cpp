// AVX2 kernel of the bilinear resize (see simd.h). Eight destination
// pixels per group; sixteen per step for the weights.
//
// Each 128-bit lane loads a 16-byte window of a source row holding the left
// and right neighbours of two destination pixels, and one byte shuffle per
// lane (controls made once per resize) turns it into 16-bit (left, right)
// pairs per colour channel. A 16-bit multiply-add (pmaddwd) of a pair with
// its weights gives TL*wTL + TR*wTR exactly in 32 bits; the bottom row adds
// BL*wBL + BR*wBR, and the sum shifted right by 15 is the result byte.
// All weights fit signed 16 bits: wTL = 32768 - fy - wTR <= 32767 once fy
// >= 1. A row with fy = 0 has wTL = 32768 - fx, so it is computed as
// TL + ((TR - TL) * fx shr 15) (floor), which is the same value.
#include <immintrin.h>

#include <cstddef>

#include "imaging/simd.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace px::simd {

namespace {

// (fx * a) shr 15 of sixteen 16-bit lanes, fx < 32768, a <= 32768.
[[gnu::always_inline]] inline __m256i MulShr15(__m256i fx, __m256i a) {
    const __m256i hi = _mm256_mulhi_epu16(fx, a);
    const __m256i lo = _mm256_mullo_epi16(fx, a);
    return _mm256_or_si256(_mm256_slli_epi16(hi, 1), _mm256_srli_epi16(lo, 15));
}

[[gnu::always_inline]] inline __m256i Window(const uint8_t* row, int32_t lo, int32_t hi) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + lo));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + hi));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

[[gnu::always_inline]] inline __m256i Ctl(const ResizeGroup& g, int k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.Ctl[k]));
}

// The pairs of one source row for a group: blue and green of pixels
// 0, 1 | 4, 5 (pa) and 2, 3 | 6, 7 (pb), red of 0-3 | 4-7 (pr).
struct Pairs {
    __m256i pa, pb, pr;
};

[[gnu::always_inline]] inline Pairs LoadPairs(const uint8_t* row, const ResizeGroup& g) {
    const __m256i a = Window(row, g.Base[0], g.Base[1]);
    const __m256i b = Window(row, g.Base[2], g.Base[3]);
    return Pairs{_mm256_shuffle_epi8(a, Ctl(g, 0)), _mm256_shuffle_epi8(b, Ctl(g, 2)),
                 _mm256_or_si256(_mm256_shuffle_epi8(a, Ctl(g, 1)), _mm256_shuffle_epi8(b, Ctl(g, 3)))};
}

[[gnu::always_inline]] inline void Store(uint8_t* out, __m256i sa, __m256i sb, __m256i sr) {
    const __m256i bg = _mm256_packus_epi32(sa, sb);                       // b0 b1 g0 g1 b2 b3 g2 g3 | 4..7
    const __m256i r = _mm256_packus_epi32(sr, _mm256_setzero_si256());   // r0 r1 r2 r3 0 0 0 0     | 4..7
    __m256i v = _mm256_packus_epi16(bg, r);
    v = _mm256_shuffle_epi8(v, _mm256_setr_epi8(0, 2, 8, 1, 3, 9, 4, 6, 10, 5, 7, 11, -128, -128, -128, -128,  //
                                                0, 2, 8, 1, 3, 9, 4, 6, 10, 5, 7, 11, -128, -128, -128, -128));
    v = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(v, 1));
}

// wt, wb: (wTL, wTR) and (wBL, wBR) pairs of pixels 0-3 | 4-7.
[[gnu::always_inline]] inline void Group(uint8_t* out, const uint8_t* top, const uint8_t* bot, const ResizeGroup& g, __m256i wt, __m256i wb) {
    const Pairs t = LoadPairs(top, g);
    const Pairs b = LoadPairs(bot, g);
    const __m256i wtA = _mm256_shuffle_epi32(wt, 0x44), wtB = _mm256_shuffle_epi32(wt, 0xEE);
    const __m256i wbA = _mm256_shuffle_epi32(wb, 0x44), wbB = _mm256_shuffle_epi32(wb, 0xEE);
    const __m256i sa = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(t.pa, wtA), _mm256_madd_epi16(b.pa, wbA)), 15);
    const __m256i sb = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(t.pb, wtB), _mm256_madd_epi16(b.pb, wbB)), 15);
    const __m256i sr = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(t.pr, wt), _mm256_madd_epi16(b.pr, wb)), 15);
    Store(out, sa, sb, sr);
}

// Row with fy = 0; wd: (-fx, fx) pairs of pixels 0-3 | 4-7.
[[gnu::always_inline]] inline __m256i TopOnly(__m256i p, __m256i w) {
    const __m256i tl = _mm256_and_si256(p, _mm256_set1_epi32(0xFFFF));
    return _mm256_add_epi32(tl, _mm256_srai_epi32(_mm256_madd_epi16(p, w), 15));
}

[[gnu::always_inline]] inline void GroupTop(uint8_t* out, const uint8_t* top, const ResizeGroup& g, __m256i wd) {
    const Pairs t = LoadPairs(top, g);
    Store(out, TopOnly(t.pa, _mm256_shuffle_epi32(wd, 0x44)), TopOnly(t.pb, _mm256_shuffle_epi32(wd, 0xEE)),
          TopOnly(t.pr, wd));
}

}  // namespace

void ResizeRow24(uint8_t* out, const uint8_t* top, const uint8_t* bot, const ResizeGroup* groups,
                 const uint16_t* fx16, int32_t n, int32_t fy) {
    const __m256i vfy = _mm256_set1_epi16(static_cast<short>(fy));
    const __m256i va = _mm256_set1_epi16(static_cast<short>(32768 - fy));
    if (fy == 0) {
        for (int32_t i = 0; i < n; i += 16, out += 48, groups += 2, fx16 += 16) {
            const __m256i fx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx16));
            const __m256i nfx = _mm256_sub_epi16(_mm256_setzero_si256(), fx);
            GroupTop(out, top, groups[0], _mm256_unpacklo_epi16(nfx, fx));
            GroupTop(out + 24, top, groups[1], _mm256_unpackhi_epi16(nfx, fx));
        }
        return;
    }
    for (int32_t i = 0; i < n; i += 16, out += 48, groups += 2, fx16 += 16) {
        // Weights of sixteen pixels; fx16 holds them in the order that makes
        // the pair unpacks come out as pixels 0-7 and 8-15.
        const __m256i fx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx16));
        const __m256i wTR = MulShr15(fx, va);
        const __m256i wBR = MulShr15(fx, vfy);
        const __m256i wTL = _mm256_sub_epi16(va, wTR);
        const __m256i wBL = _mm256_sub_epi16(vfy, wBR);
        Group(out, top, bot, groups[0], _mm256_unpacklo_epi16(wTL, wTR), _mm256_unpacklo_epi16(wBL, wBR));
        Group(out + 24, top, bot, groups[1], _mm256_unpackhi_epi16(wTL, wTR), _mm256_unpackhi_epi16(wBL, wBR));
    }
}

}  // namespace px::simd

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
