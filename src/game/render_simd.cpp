// AVX2 spans of the per-pixel rule: eight pixels at a time, each widened to
// a 32-bit lane (blue, green, red, 0).
#include <immintrin.h>

#include <cstdlib>

#include "engine/reliefmaps.h"
#include "game/render_simd.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "imaging/simd_avx2.h"  // after the pragmas: its helpers are AVX2 code

namespace px::render {

namespace {

using simd::Load24;
using simd::Store24;

// Eight lanes in the other order: a walk that runs backwards reads its
// eight pixels from the lowest address up.
inline __m256i Reverse(__m256i v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }

// Eight band bytes, each step (the byte & kBandFieldMask) in a lane.
inline __m256i Steps(const uint8_t* bytes) {
    const __m256i b = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
    return _mm256_and_si256(b, _mm256_set1_epi32(kBandFieldMask));
}

// The eight-pixel blocks of a span of n >= 8 pixels: at 0, 8, 16 ... and,
// when n is no multiple of 8, a last one at n - 8 overlapping the one
// before, so no pixel is left to the plain loop. body(i, done) draws the
// block from pixel i; its first done lanes were drawn already. Returns the
// pixels drawn: n, or 0 when n < 8.
template <class Body>
__attribute__((always_inline)) inline int32_t Blocks(int32_t n, Body body) {
    if (n < 8) return 0;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) body(i, 0);
    if (i < n) body(n - 8, i - (n - 8));
    return n;
}

}  // namespace

namespace {

// Lit by the shade s (a lane's low byte), then xor flips, c's colour bytes.
inline __m256i Light(__m256i c, __m256i s, bool emboss, __m256i flips) {
    if (emboss) {
        const __m256i flat = _mm256_set1_epi8(static_cast<char>(kMaskFlatShade));
        // The shade of each lane into its three colour bytes.
        const __m256i spread = _mm256_setr_epi8(0, 0, 0, -128, 4, 4, 4, -128, 8, 8, 8, -128, 12, 12, 12, -128,  //
                                                0, 0, 0, -128, 4, 4, 4, -128, 8, 8, 8, -128, 12, 12, 12, -128);
        s = _mm256_shuffle_epi8(s, spread);
        // c + (s - 128) kept within 0 .. 255: add what lies above the flat
        // shade, take away what lies below, each saturating.
        c = _mm256_subs_epu8(_mm256_adds_epu8(c, _mm256_subs_epu8(s, flat)), _mm256_subs_epu8(flat, s));
    }
    return _mm256_xor_si256(c, flips);
}

// Walks along the bitmaps' rows: eight pixels are 24 neighbouring bytes.
int32_t OwnAlongRows(uint8_t* dst, const TPiecePixels::TOwnRow& w, int32_t n, bool emboss, __m256i flips,
                     ptrdiff_t dir, bool inMask) {
    const __m256i id = _mm256_set1_epi32(w.Id);
    const __m256i low = _mm256_set1_epi32(0xFF);
    // Backwards, pixels i .. i + 7 start 21 bytes (7 shade bytes) lower.
    const ptrdiff_t back = dir < 0 ? 21 : 0, backShade = dir < 0 ? 7 : 0;
    // Drawing a pixel again gives the same bytes: the overlapping last
    // block needs no care.
    return Blocks(n, [&](int32_t i, int32_t) __attribute__((always_inline)) {
        const ptrdiff_t at = 3 * dir * i;
        __m256i m = Load24(w.Mask + at - back);
        __m256i c = Load24(w.Colour + at - back);
        if (dir < 0) {
            m = Reverse(m);
            c = Reverse(c);
        }
        const __m256i own = _mm256_cmpeq_epi32(_mm256_and_si256(m, low), id);
        if (_mm256_testz_si256(own, own)) return;
        __m256i s = _mm256_setzero_si256();
        if (emboss) {
            if (inMask) {
                s = _mm256_and_si256(_mm256_srli_epi32(m, 16), low);
            } else {
                s = _mm256_cvtepu8_epi32(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w.Shade + dir * i - backShade)));
                if (dir < 0) s = Reverse(s);
            }
        }
        uint8_t* d = dst + 3 * i;
        Store24(d, _mm256_blendv_epi8(Load24(d), Light(c, s, emboss, flips), own));
    });
}

// Whether four bytes may be read at each of the first n pixels of a walk
// from p by col, all below end.
inline bool Readable4(const uint8_t* p, ptrdiff_t col, int32_t n, const uint8_t* end) {
    const ptrdiff_t far = col * (n - 1);
    const uint8_t* top = far > 0 ? p + far : p;
    return end - top >= 4;
}

// Walks across the bitmaps' rows (a quarter turn): each pixel gathered.
int32_t OwnAcrossRows(uint8_t* dst, const TPiecePixels::TOwnRow& w, int32_t n, bool emboss, __m256i flips,
                      bool inMask) {
    constexpr ptrdiff_t kMaxStep = (ptrdiff_t{1} << 31) / 8;
    if (n < 8 || std::abs(w.MaskCol) >= kMaxStep || std::abs(w.ColourCol) >= kMaxStep ||
        std::abs(w.ShadeCol) >= kMaxStep)
        return 0;
    // A gather reads four bytes a pixel: none may lie past the bitmap.
    if (!Readable4(w.Mask, w.MaskCol, n, w.MaskEnd) || !Readable4(w.Colour, w.ColourCol, n, w.ColourEnd) ||
        (emboss && !inMask && !Readable4(w.Shade, w.ShadeCol, n, w.ShadeEnd)))
        return 0;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i mIdx = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(w.MaskCol)));
    const __m256i cIdx = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(w.ColourCol)));
    const __m256i sIdx = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(w.ShadeCol)));
    const __m256i id = _mm256_set1_epi32(w.Id);
    const __m256i low = _mm256_set1_epi32(0xFF);
    return Blocks(n, [&](int32_t i, int32_t) __attribute__((always_inline)) {
        const uint8_t* mp = w.Mask + i * w.MaskCol;
        const uint8_t* cp = w.Colour + i * w.ColourCol;
        const uint8_t* sp = w.Shade + i * w.ShadeCol;
        const __m256i m = _mm256_i32gather_epi32(reinterpret_cast<const int*>(mp), mIdx, 1);
        const __m256i own = _mm256_cmpeq_epi32(_mm256_and_si256(m, low), id);
        if (_mm256_testz_si256(own, own)) return;
        const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(cp), cIdx, 1);
        __m256i s = _mm256_setzero_si256();
        if (emboss)
            s = inMask ? _mm256_and_si256(_mm256_srli_epi32(m, 16), low)
                       : _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(sp), sIdx, 1), low);
        uint8_t* d = dst + 3 * i;
        Store24(d, _mm256_blendv_epi8(Load24(d), Light(c, s, emboss, flips), own));
    });
}

}  // namespace

int32_t OwnSpanAvx2(uint8_t* dst, const TPiecePixels::TOwnRow& w, int32_t n, bool emboss, uint8_t flip) {
    if (n < 8) return 0;
    const __m256i flips = _mm256_set1_epi32(flip * 0x010101);
    const ptrdiff_t dir = w.MaskCol == 3 ? 1 : w.MaskCol == -3 ? -1 : 0;
    // The shade: in the mask's red byte, or a byte plane of its own.
    const bool inMask = w.Shade == w.Mask + 2 && w.ShadeCol == w.MaskCol;
    if (dir != 0 && w.ColourCol == 3 * dir && (!emboss || inMask || w.ShadeCol == dir))
        return OwnAlongRows(dst, w, n, emboss, flips, dir, inMask);
    return OwnAcrossRows(dst, w, n, emboss, flips, inMask);
}

int32_t ShadowSpanAvx2(uint8_t* dst, const uint8_t* bytes, int32_t n, const uint32_t keep[8]) {
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keep));
    const __m256i zero = _mm256_setzero_si256();
    // Each lane's factor into the four 16-bit words of its bytes.
    const __m256i lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                        0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i hi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,  //
                                        8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return Blocks(n, [&](int32_t i, int32_t done) __attribute__((always_inline)) {
        // Lanes drawn already are not darkened again: their factor is 256.
        const __m256i again = _mm256_cmpgt_epi32(_mm256_set1_epi32(done), lanes);
        const __m256i k = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(table, Steps(bytes + i)),
                                             _mm256_set1_epi32(256), again);
        uint8_t* d = dst + 3 * i;
        const __m256i v = Load24(d);
        // keep is at most 256 and a byte at most 255: the product fits 16 bits.
        const __m256i a = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_shuffle_epi8(k, lo)), 8);
        const __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_shuffle_epi8(k, hi)), 8);
        Store24(d, _mm256_packus_epi16(a, b));
    });
}

int32_t WoodSpanAvx2(uint8_t* dst, const uint8_t* bytes, int32_t n, const uint32_t wood[8]) {
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wood));
    const __m256i zero = _mm256_setzero_si256();
    // Painting a pixel again gives the same bytes.
    return Blocks(n, [&](int32_t i, int32_t) __attribute__((always_inline)) {
        const __m256i steps = Steps(bytes + i);
        const __m256i none = _mm256_cmpeq_epi32(steps, zero);
        uint8_t* d = dst + 3 * i;
        Store24(d, _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(table, steps), Load24(d), none));
    });
}

}  // namespace px::render

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
