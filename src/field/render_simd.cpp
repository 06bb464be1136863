// AVX2 piece drawing: eight pixels at a time, each widened to a 32-bit lane
// (blue, green, red, 0).
#include <immintrin.h>

#include <algorithm>

#include "engine/reliefmaps.h"
#include "field/render_rule.h"
#include "field/render_simd.h"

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
using TOwnRow = TPiecePixels::TOwnRow;
using TRunPlan = TPiecePixels::TRunPlan;

inline __m256i LaneNumbers() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }

// Lanes 0 .. n - 1 all ones, the others zero.
inline __m256i LanesBelow(int32_t n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), LaneNumbers()); }

// Eight lanes in the other order: a walk that runs backwards reads its
// eight pixels from the lowest address up.
inline __m256i Reverse(__m256i v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }

// Eight band bytes, each step (the byte & kBandFieldMask) in a lane.
inline __m256i Steps(const uint8_t* bytes) {
    const __m256i b = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
    return _mm256_and_si256(b, _mm256_set1_epi32(kBandFieldMask));
}

// Eight shade bytes, one a lane.
inline __m256i Shades(const uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// The eight-pixel blocks of a span of n >= 8 pixels: at 0, 8, 16 ... and,
// when n is no multiple of 8, a last one at n - 8 overlapping the one
// before, so no pixel is left to the plain loop. body(i, done) draws the
// block from pixel i; its first done lanes were drawn already.
template <class Body>
__attribute__((always_inline)) inline void Blocks(int32_t n, Body body) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) body(i, 0);
    if (i < n) body(n - 8, i - (n - 8));
}

// Lit by the shade s (a lane's low byte), then xor flips, c's colour bytes.
template <bool Emboss>
inline __m256i Light(__m256i c, __m256i s, __m256i flips) {
    if constexpr (Emboss) {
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

// How a piece's own walk runs through its turn; the same for every row.
enum class TWalk {
    Forward,   // along the bitmaps' rows, to higher addresses (unturned)
    Backward,  // along them to lower addresses (half turned)
    // None of those (a quarter turn goes from bitmap row to row): the plain
    // loop. Gathering eight pixels from eight rows was tried and measured
    // slower: the plain loop reads only the mask byte of a pixel not the
    // piece's own, and its loads run ahead under branch prediction, where
    // a gather waits for all of its lanes' cache lines.
    Plain,
};

// What holds for the whole piece.
struct TPieceConsts {
    __m256i Flips;
    __m256i Id;
    __m256i Table;  // per step: the shadow's factor (256 for none) or the wood colour
    bool InMask;    // the shade is the mask's red byte
    uint8_t Flip;
    const TPieceStyle* Style;
};

// ---- The piece's own pixels ------------------------------------------------------

// One block of eight pixels from pixel i of a row's own span: those whose
// mask byte is the piece's id and whose lane is set in lanes take the lit
// picture; the others keep what lies below.
template <bool Emboss, TWalk Walk>
__attribute__((always_inline)) inline void OwnBlock(uint8_t* dst, const TOwnRow& w, int32_t i, __m256i lanes,
                                                     const TPieceConsts& k) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    __m256i m, c, s = _mm256_setzero_si256();
    // Backwards, pixels i .. i + 7 start 21 bytes (7 shade bytes) lower.
    constexpr ptrdiff_t dir = Walk == TWalk::Forward ? 1 : -1;
    constexpr ptrdiff_t back = dir < 0 ? 21 : 0, backShade = dir < 0 ? 7 : 0;
    const ptrdiff_t at = 3 * dir * i;
    m = Load24(w.Mask + at - back);
    c = Load24(w.Colour + at - back);
    if constexpr (dir < 0) {
        m = Reverse(m);
        c = Reverse(c);
    }
    const __m256i own = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(m, low), k.Id), lanes);
    if (_mm256_testz_si256(own, own)) return;
    if constexpr (Emboss) {
        if (k.InMask) {
            s = _mm256_and_si256(_mm256_srli_epi32(m, 16), low);
        } else {
            s = Shades(w.Shade + dir * i - backShade);
            if constexpr (dir < 0) s = Reverse(s);
        }
    }
    uint8_t* d = dst + 3 * i;
    Store24(d, _mm256_blendv_epi8(Load24(d), Light<Emboss>(c, s, k.Flips), own));
}

// Whether the block of a span shorter than a block stays within the
// bitmaps: it reads all eight pixels' bytes.
template <bool Emboss, TWalk Walk>
inline bool ShortReadable(const TOwnRow& w, bool inMask) {
    if constexpr (Walk == TWalk::Forward) {
        return w.MaskEnd - w.Mask >= 24 && w.ColourEnd - w.Colour >= 24 &&
               (!Emboss || inMask || w.ShadeEnd - w.Shade >= 8);
    } else {
        return w.Mask - w.MaskBegin >= 21 && w.Colour - w.ColourBegin >= 21 &&
               (!Emboss || inMask || w.Shade - w.ShadeBegin >= 7);
    }
}

template <bool Emboss>
void OwnPlain(uint8_t* dst, const TOwnRow& w, int32_t n, uint8_t flip) {
    const uint8_t* mp = w.Mask;
    const uint8_t* cp = w.Colour;
    const uint8_t* sp = w.Shade;
    for (int32_t i = 0; i < n; ++i, mp += w.MaskCol, cp += w.ColourCol, sp += w.ShadeCol)
        if (*mp == w.Id)
            PutPiecePixel(dst + 3 * static_cast<ptrdiff_t>(i), cp, Emboss ? int32_t{*sp} - kMaskFlatShade : 0, flip);
}

// The own pixels of a span of n pixels from dst; room: the pixels from dst
// to the end of the field's row.
template <bool Emboss, TWalk Walk>
__attribute__((always_inline)) inline void OwnSpan(uint8_t* dst, const TOwnRow& w, int32_t n, int32_t room,
                                                    const TPieceConsts& k) {
    if constexpr (Walk != TWalk::Plain) {
        if (n >= 8) {
            // Drawing a pixel again gives the same bytes: the overlapping
            // last block needs no care.
            const __m256i all = _mm256_set1_epi32(-1);
            Blocks(n, [&](int32_t i, int32_t) __attribute__((always_inline)) {
                OwnBlock<Emboss, Walk>(dst, w, i, all, k);
            });
            return;
        }
        if (room >= 8 && ShortReadable<Emboss, Walk>(w, k.InMask)) {
            OwnBlock<Emboss, Walk>(dst, w, 0, LanesBelow(n), k);
            return;
        }
    }
    OwnPlain<Emboss>(dst, w, n, k.Flip);
}

// ---- The border --------------------------------------------------------------------

// One block of eight pixels from pixel i of a border span, bytes its band
// bytes; lanes set in skip are left as they are.
template <uint8_t Wood>
__attribute__((always_inline)) inline void BorderBlock(uint8_t* dst, const uint8_t* bytes, int32_t i, __m256i skip,
                                                        const TPieceConsts& k) {
    uint8_t* d = dst + 3 * i;
    const __m256i steps = Steps(bytes + i);
    if constexpr (Wood == 1) {
        const __m256i none = _mm256_or_si256(_mm256_cmpeq_epi32(steps, _mm256_setzero_si256()), skip);
        Store24(d, _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(k.Table, steps), Load24(d), none));
    } else {
        // Each lane's factor into the four 16-bit words of its bytes.
        const __m256i lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,  //
                                            0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
        const __m256i hi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,  //
                                            8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
        const __m256i zero = _mm256_setzero_si256();
        // A factor of 256 keeps a byte as it is.
        const __m256i f = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(k.Table, steps), _mm256_set1_epi32(256), skip);
        const __m256i v = Load24(d);
        // keep is at most 256 and a byte at most 255: the product fits 16 bits.
        const __m256i a = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_shuffle_epi8(f, lo)), 8);
        const __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_shuffle_epi8(f, hi)), 8);
        Store24(d, _mm256_packus_epi16(a, b));
    }
}

// The border steps of a span of n pixels from dst, bytes its band bytes
// with readable8 telling whether eight may be read; room as for OwnSpan.
template <uint8_t Wood>
__attribute__((always_inline)) inline void BorderSpan(uint8_t* dst, const uint8_t* bytes, int32_t n, int32_t room,
                                                       bool readable8, const TPieceConsts& k) {
    if (n >= 8) {
        // Shadows darken: lanes drawn already are not darkened again.
        Blocks(n, [&](int32_t i, int32_t done) __attribute__((always_inline)) {
            BorderBlock<Wood>(dst, bytes, i, _mm256_cmpgt_epi32(_mm256_set1_epi32(done), LaneNumbers()), k);
        });
        return;
    }
    if (room >= 8 && readable8) {
        BorderBlock<Wood>(dst, bytes, 0, _mm256_cmpgt_epi32(LaneNumbers(), _mm256_set1_epi32(n - 1)), k);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t step = bytes[i] & kBandFieldMask;
        if (step != 0) PutBorderPixel(dst + 3 * static_cast<ptrdiff_t>(i), step, Wood, *k.Style);
    }
}

// ---- The piece -----------------------------------------------------------------------

// A row's own pixels are drawn before its border: no pixel is both, and
// what a block writes of pixels not its own is what it read there, so the
// order gives the same bytes. The own pixels of a run are mostly written
// without reading the field; drawn first, they bring the row's field
// bytes in, and the border's darkening then reads them from close by
// instead of waiting on the field's memory itself.

// The border runs of block row j, drawn into row.
template <uint8_t Wood>
__attribute__((always_inline)) inline void BorderRow(const TRunPlan& plan, int32_t j, uint8_t* row,
                                                      const TRunTarget& t, const TPieceConsts& k) {
    if constexpr (Wood != 0) {
        const uint8_t* const bytesEnd = plan.Bytes + plan.ByteCount;
        plan.BorderRuns(j, t.Width, [&](int32_t r0, int32_t r1, const uint8_t* bytes) {
            BorderSpan<Wood>(row + 3 * static_cast<ptrdiff_t>(r0), bytes, r1 - r0, t.Room - r0, bytesEnd - bytes >= 8,
                             k);
        });
    }
}

template <bool Emboss, uint8_t Wood, TWalk Walk>
void DrawRows(const TRunPlan& plan, const TRunTarget& t, const TPieceConsts& k) {
    for (int32_t j = plan.J0; j < plan.J1; ++j) {
        uint8_t* const row = t.Top + j * t.RowStep;
        int32_t a = 0, e = 0;
        if (plan.OwnColumns(j, a, e))
            OwnSpan<Emboss, Walk>(row + 3 * static_cast<ptrdiff_t>(a), plan.Own.RowAt(j, a), e - a, t.Room - a, k);
        BorderRow<Wood>(plan, j, row, t, k);
    }
}

// ---- Cached pieces ---------------------------------------------------------------

// A cached run of n own pixels from dst, px their words (eight may be read
// from each); room as for OwnSpan. Every pixel of a run is the piece's
// own: full blocks need no blend and no read of what lies below.
template <bool Emboss>
__attribute__((always_inline)) inline void CachedRun(uint8_t* dst, const uint32_t* px, int32_t n, int32_t room,
                                                      const TPieceConsts& k) {
    // A word is blue, green, red, shade: lit, its top byte is left out.
    auto lit = [&k](const uint32_t* p) __attribute__((always_inline)) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        return Light<Emboss>(v, _mm256_srli_epi32(v, 24), k.Flips);
    };
    if (n >= 8) {
        Blocks(n, [&](int32_t i, int32_t) __attribute__((always_inline)) { Store24(dst + 3 * i, lit(px + i)); });
        return;
    }
    if (room >= 8) {
        Store24(dst, _mm256_blendv_epi8(Load24(dst), lit(px), LanesBelow(n)));
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t v = px[i];
        const uint8_t c[3] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
        PutPiecePixel(dst + 3 * static_cast<ptrdiff_t>(i), c, Emboss ? static_cast<int32_t>(v >> 24) - kMaskFlatShade : 0,
                      k.Flip);
    }
}

template <bool Emboss, uint8_t Wood>
void DrawRowsCached(const TRunPlan& plan, const TCachedRows& c, const TRunTarget& t, const TPieceConsts& k) {
    const TCachedPiece& piece = *c.Piece;
    const uint32_t* const rowRun = piece.RowRun();
    const uint32_t* const runs = piece.Runs();
    const uint32_t* const pixels = piece.Pixels();
    const int32_t n = t.Width;
    // The block rows holding the border or kept pixels.
    const int32_t own0 = static_cast<int32_t>(std::clamp<int64_t>(c.Y, 0, t.Height));
    const int32_t own1 = static_cast<int32_t>(std::clamp<int64_t>(c.Y + piece.Rows, 0, t.Height));
    const bool band = plan.BandJ0 < plan.BandJ1;
    const int32_t j0 = band ? std::min(own0, plan.BandJ0) : own0;
    const int32_t j1 = band ? std::max(own1, plan.BandJ1) : own1;
    for (int32_t j = j0; j < j1; ++j) {
        uint8_t* const row = t.Top + j * t.RowStep;
        if (j >= own0 && j < own1) {
            const size_t r = static_cast<size_t>(j - c.Y);
            for (uint32_t q = rowRun[r]; q < rowRun[r + 1]; ++q) {
                const uint32_t head = runs[2 * static_cast<size_t>(q)];
                const int64_t start = c.X + (head & 0xFFFF);
                const int32_t a = static_cast<int32_t>(std::clamp<int64_t>(start, 0, n));
                const int32_t e = static_cast<int32_t>(std::clamp<int64_t>(start + (head >> 16), 0, n));
                if (a >= e) continue;
                CachedRun<Emboss>(row + 3 * static_cast<ptrdiff_t>(a),
                                  pixels + runs[2 * static_cast<size_t>(q) + 1] + (a - start), e - a, t.Room - a, k);
            }
        }
        BorderRow<Wood>(plan, j, row, t, k);
    }
}

template <bool Emboss, uint8_t Wood>
void DrawRunsWalked(const TRunPlan& plan, const TRunTarget& t, const TPieceConsts& k, TWalk walk) {
    switch (walk) {
        case TWalk::Forward: return DrawRows<Emboss, Wood, TWalk::Forward>(plan, t, k);
        case TWalk::Backward: return DrawRows<Emboss, Wood, TWalk::Backward>(plan, t, k);
        case TWalk::Plain: return DrawRows<Emboss, Wood, TWalk::Plain>(plan, t, k);
    }
}

// How the walk runs, from its steps (the same for every row).
TWalk WalkOf(const TPiecePixels::TOwnWalk& w, bool emboss, bool inMask) {
    const ptrdiff_t dir = w.MaskCol == 3 ? 1 : w.MaskCol == -3 ? -1 : 0;
    if (dir != 0 && w.ColourCol == 3 * dir && (!emboss || inMask || w.ShadeCol == dir))
        return dir > 0 ? TWalk::Forward : TWalk::Backward;
    return TWalk::Plain;
}

}  // namespace

void DrawRunsAvx2(const TRunPlan& plan, const TRunTarget& target, const TPieceStyle& style, bool selected,
                  const TCachedRows* cached) {
    const TPiecePixels::TOwnWalk& w = plan.Own;
    const bool emboss = style.EmbossStyle != 0;
    const uint8_t wood = style.WoodStyle <= 2 ? style.WoodStyle : 0;
    TPieceConsts k;
    k.Flip = selected ? 0xFF : 0x00;  // 255 - v is v ^ 255 for a byte
    k.Flips = _mm256_set1_epi32(k.Flip * 0x010101);
    k.Id = _mm256_set1_epi32(w.Id);
    k.InMask = w.Shade == w.Mask + 2 && w.ShadeCol == w.MaskCol;
    // The border's steps: index 0 is no step.
    uint32_t steps[8];
    for (size_t s = 0; s < 8; ++s) {
        const auto& c = style.WoodShade[s];
        steps[s] = wood == 1 ? uint32_t{c[0]} | uint32_t{c[1]} << 8 | uint32_t{c[2]} << 16
                             : (s == 0 ? 256u : uint32_t{style.ShadowKeep[s]});
    }
    k.Table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps));
    k.Style = &style;
    if (cached != nullptr) {
        using TCachedDraw = void (*)(const TRunPlan&, const TCachedRows&, const TRunTarget&, const TPieceConsts&);
        static constexpr TCachedDraw kCached[2][3] = {
            {DrawRowsCached<false, 0>, DrawRowsCached<false, 1>, DrawRowsCached<false, 2>},
            {DrawRowsCached<true, 0>, DrawRowsCached<true, 1>, DrawRowsCached<true, 2>},
        };
        kCached[emboss ? 1 : 0][wood](plan, *cached, target, k);
        return;
    }
    const TWalk walk = WalkOf(w, emboss, k.InMask);
    using TDraw = void (*)(const TRunPlan&, const TRunTarget&, const TPieceConsts&, TWalk);
    static constexpr TDraw kDraw[2][3] = {
        {DrawRunsWalked<false, 0>, DrawRunsWalked<false, 1>, DrawRunsWalked<false, 2>},
        {DrawRunsWalked<true, 0>, DrawRunsWalked<true, 1>, DrawRunsWalked<true, 2>},
    };
    kDraw[emboss ? 1 : 0][wood](plan, target, k, walk);
}

}  // namespace px::render

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
