// AVX-512 (F, BW, VBMI) kernel of the bilinear resize (see simd.h):
// sixteen destination pixels per block, one colour channel per register.
// Two 64-byte loads give a 128-byte window of a source row; one two-table
// byte permute per channel (controls made once per resize) picks the
// (left, right) neighbour bytes of the sixteen pixels as 16-bit pairs.
// The arithmetic is that of simd_resize.cpp: 16-bit multiply-adds of the
// pairs with (wTL, wTR) and (wBL, wBR), all in 0..32767 once fy >= 1, and
// TL + ((TR - TL) * fx shr 15) for rows with fy = 0. Weights are worked out
// for 32 pixels (two blocks) at a time.

// GCC 12's own AVX-512 headers trip -W(maybe-)uninitialized (their
// "undefined" pass-through operands); nothing of ours is uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include <immintrin.h>

#include <cstddef>

#include "imaging/simd.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi")
#endif

namespace px::simd {

namespace {

constexpr __mmask64 kLowBytes = 0x5555555555555555ull;  // the low byte of every 16-bit lane
constexpr __mmask64 kRedBytes = 0x0000924924924924ull;  // every third byte from 2 on, of 48

// (fx * a) shr 15 of 32 16-bit lanes, fx < 32768, a <= 32768.
[[gnu::always_inline]] inline __m512i MulShr15(__m512i fx, __m512i a) {
    const __m512i hi = _mm512_mulhi_epu16(fx, a);
    const __m512i lo = _mm512_mullo_epi16(fx, a);
    return _mm512_or_si512(_mm512_slli_epi16(hi, 1), _mm512_srli_epi16(lo, 15));
}

[[gnu::always_inline]] inline __mmask64 Upto(int64_t n) {  // the first n of 64 bytes
    return n >= 64 ? ~__mmask64{0} : n <= 0 ? __mmask64{0} : ((__mmask64{1} << n) - 1);
}

struct Pairs {
    __m512i b, g, r;
};

[[gnu::always_inline]] inline Pairs LoadPairs(const uint8_t* row, int32_t rowBytes, const ResizeBlock512& k) {
    const int64_t left = static_cast<int64_t>(rowBytes) - k.Base;
    __m512i lo, hi;
    if (left >= 128) {
        lo = _mm512_loadu_si512(row + k.Base);
        hi = _mm512_loadu_si512(row + k.Base + 64);
    } else {  // the last blocks of a row: read no further than its end
        lo = _mm512_maskz_loadu_epi8(Upto(left), row + k.Base);
        hi = _mm512_maskz_loadu_epi8(Upto(left - 64), row + k.Base + 64);
    }
    return Pairs{_mm512_maskz_permutex2var_epi8(kLowBytes, lo, _mm512_loadu_si512(k.Ctl[0]), hi),
                 _mm512_maskz_permutex2var_epi8(kLowBytes, lo, _mm512_loadu_si512(k.Ctl[1]), hi),
                 _mm512_maskz_permutex2var_epi8(kLowBytes, lo, _mm512_loadu_si512(k.Ctl[2]), hi)};
}

// Sixteen pixels' channel values (0..255, one per 32-bit lane) to 48 bytes.
[[gnu::always_inline]] inline void Store(uint8_t* out, __m512i b, __m512i g, __m512i r) {
    // Byte q of the output: pixel q / 3, channel q % 3; blue from b, green
    // from g (the second table), red merged from r.
    const __m512i bg = _mm512_set_epi8(                                  //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 //
        0, 124, 60, 0, 120, 56, 0, 116, 52, 0, 112, 48, 0, 108, 44, 0,  //
        104, 40, 0, 100, 36, 0, 96, 32, 0, 92, 28, 0, 88, 24, 0, 84,    //
        20, 0, 80, 16, 0, 76, 12, 0, 72, 8, 0, 68, 4, 0, 64, 0);
    const __m512i rr = _mm512_set_epi8(                                 //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 //
        60, 0, 0, 56, 0, 0, 52, 0, 0, 48, 0, 0, 44, 0, 0, 40,           //
        0, 0, 36, 0, 0, 32, 0, 0, 28, 0, 0, 24, 0, 0, 20, 0,            //
        0, 16, 0, 0, 12, 0, 0, 8, 0, 0, 4, 0, 0, 0, 0, 0);
    __m512i v = _mm512_permutex2var_epi8(b, bg, g);
    v = _mm512_mask_permutexvar_epi8(v, kRedBytes, rr, r);
    _mm512_mask_storeu_epi8(out, Upto(48), v);
}

[[gnu::always_inline]] inline __m512i Sum(__m512i t, __m512i b, __m512i wt, __m512i wb) {
    // (A fused VNNI dot product measured slower here than two multiply-adds.)
    return _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(t, wt), _mm512_madd_epi16(b, wb)), 15);
}

[[gnu::always_inline]] inline void Block(uint8_t* out, const uint8_t* top, const uint8_t* bot, int32_t rowBytes, const ResizeBlock512& k,
                  __m512i wt, __m512i wb) {
    const Pairs t = LoadPairs(top, rowBytes, k);
    const Pairs b = LoadPairs(bot, rowBytes, k);
    Store(out, Sum(t.b, b.b, wt, wb), Sum(t.g, b.g, wt, wb), Sum(t.r, b.r, wt, wb));
}

[[gnu::always_inline]] inline __m512i TopOnly(__m512i t, __m512i w) {
    const __m512i tl = _mm512_and_si512(t, _mm512_set1_epi32(0xFFFF));
    return _mm512_add_epi32(tl, _mm512_srai_epi32(_mm512_madd_epi16(t, w), 15));
}

[[gnu::always_inline]] inline void BlockTop(uint8_t* out, const uint8_t* top, int32_t rowBytes,
                                           const ResizeBlock512& k, __m512i w) {
    const Pairs t = LoadPairs(top, rowBytes, k);
    Store(out, TopOnly(t.b, w), TopOnly(t.g, w), TopOnly(t.r, w));
}

}  // namespace

void ResizeRow24x512(uint8_t* out, const uint8_t* top, const uint8_t* bot, int32_t rowBytes,
                     const ResizeBlock512* blocks, const uint16_t* fx32, int32_t n, int32_t fy) {
    const __m512i vfy = _mm512_set1_epi16(static_cast<short>(fy));
    const __m512i va = _mm512_set1_epi16(static_cast<short>(32768 - fy));
    for (int32_t i = 0; i < n; i += 32, out += 96, blocks += 2, fx32 += 32) {
        const bool two = i + 16 < n;
        // fx32 is ordered so that the 16-bit unpacks give the pairs of
        // pixels 0-15 (low halves) and 16-31 (high halves).
        const __m512i fx = _mm512_loadu_si512(fx32);
        if (fy == 0) {
            const __m512i nfx = _mm512_sub_epi16(_mm512_setzero_si512(), fx);
            BlockTop(out, top, rowBytes, blocks[0], _mm512_unpacklo_epi16(nfx, fx));
            if (two) BlockTop(out + 48, top, rowBytes, blocks[1], _mm512_unpackhi_epi16(nfx, fx));
            continue;
        }
        const __m512i wTR = MulShr15(fx, va);
        const __m512i wBR = MulShr15(fx, vfy);
        const __m512i wTL = _mm512_sub_epi16(va, wTR);
        const __m512i wBL = _mm512_sub_epi16(vfy, wBR);
        Block(out, top, bot, rowBytes, blocks[0], _mm512_unpacklo_epi16(wTL, wTR), _mm512_unpacklo_epi16(wBL, wBR));
        if (two)
            Block(out + 48, top, bot, rowBytes, blocks[1], _mm512_unpackhi_epi16(wTL, wTR),
                  _mm512_unpackhi_epi16(wBL, wBR));
    }
}

bool UseAvx512Vbmi() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has && MaxLevel() >= 2;
}

}  // namespace px::simd

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
