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
    // A quarter turn: a row's walk goes from bitmap row to row, and the
    // next block row's walk starts a pixel further along the bitmap row, to
    // higher (QuarterForward) or lower addresses (QuarterBackward). Drawn in
    // tiles of 8 x 8: eight pixels read along each of eight bitmap rows,
    // turned into eight block rows. (Gathering eight pixels from eight rows
    // for one block row was tried and measured slower than the plain loop.)
    QuarterForward,
    QuarterBackward,
    // None of those: the plain loop.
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

// ---- Quarter-turned pieces ---------------------------------------------------------

// The eight lanes of r[0 .. 7] turned: lane q of r[c] becomes lane c of r[q].
__attribute__((always_inline)) inline void Transpose8(__m256i r[8]) {
    __m256i t[8], u[8];
    #pragma GCC unroll 8
    for (int q = 0; q < 8; q += 2) {
        t[q] = _mm256_unpacklo_epi32(r[q], r[q + 1]);
        t[q + 1] = _mm256_unpackhi_epi32(r[q], r[q + 1]);
    }
    #pragma GCC unroll 8
    for (int q = 0; q < 8; q += 4) {
        u[q] = _mm256_unpacklo_epi64(t[q], t[q + 2]);
        u[q + 1] = _mm256_unpackhi_epi64(t[q], t[q + 2]);
        u[q + 2] = _mm256_unpacklo_epi64(t[q + 1], t[q + 3]);
        u[q + 3] = _mm256_unpackhi_epi64(t[q + 1], t[q + 3]);
    }
    #pragma GCC unroll 8
    for (int q = 0; q < 4; ++q) {
        r[q] = _mm256_permute2x128_si256(u[q], u[q + 4], 0x20);
        r[q + 4] = _mm256_permute2x128_si256(u[q], u[q + 4], 0x31);
    }
}

// Whether the bytes [p + lo, p + hi) lie within [begin, end).
inline bool Within(const uint8_t* p, ptrdiff_t lo, ptrdiff_t hi, const uint8_t* begin, const uint8_t* end) {
    const ptrdiff_t at = p - begin;
    return at + lo >= 0 && at + hi <= end - begin;
}

// Eight block rows g .. g + 7 of a quarter-turned piece, row g + r's own
// columns being [A[r], E[r]) (empty for a row not to draw), drawn in tiles
// of eight columns from Lo to C1 (their union, at least eight wide).
struct TQuarterGroup {
    int32_t G, Lo, C1;
    int32_t A[8], E[8];
    // Byte offsets from the walk's pointers to column 0 of the tile
    // columns' lowest-addressed pixel.
    ptrdiff_t MaskAt, ColourAt, ShadeAt;
};

// Fills in where group q reads; false when a tile would read outside the
// bitmaps or write outside the field's rows. Dir: +1 when the next block
// row's pixel lies 3 bytes higher in the bitmaps, -1 when lower.
template <bool Emboss, int Dir>
bool QuarterReadable(const TRunPlan& plan, const TRunTarget& t, const TPieceConsts& k, TQuarterGroup& q) {
    const TPiecePixels::TOwnWalk& w = plan.Own;
    if (q.Lo + 8 > t.Room) return false;
    // Lane l of a tile column reads block row g + l forwards, g + 7 - l
    // backwards: the lowest address first.
    const ptrdiff_t low = Dir > 0 ? q.G - w.J0 : q.G + 7 - w.J0;
    const ptrdiff_t lo = q.Lo - w.I0, last = q.C1 - 1 - w.I0;
    q.MaskAt = low * w.MaskRow;
    q.ColourAt = low * w.ColourRow;
    q.ShadeAt = low * w.ShadeRow;
    const ptrdiff_t m0 = q.MaskAt + lo * w.MaskCol, m1 = q.MaskAt + last * w.MaskCol;
    const ptrdiff_t p0 = q.ColourAt + lo * w.ColourCol, p1 = q.ColourAt + last * w.ColourCol;
    if (!Within(w.Mask, std::min(m0, m1), std::max(m0, m1) + 24, w.MaskBegin, w.MaskEnd)) return false;
    if (!Within(w.Colour, std::min(p0, p1), std::max(p0, p1) + 24, w.ColourBegin, w.ColourEnd)) return false;
    if (Emboss && !k.InMask) {
        const ptrdiff_t s0 = q.ShadeAt + lo * w.ShadeCol, s1 = q.ShadeAt + last * w.ShadeCol;
        if (!Within(w.Shade, std::min(s0, s1), std::max(s0, s1) + 8, w.ShadeBegin, w.ShadeEnd)) return false;
    }
    return true;
}

// The tile of group q from block column i (Lo <= i <= C1 - 8): eight
// pixels read along each of eight bitmap rows, turned into eight block rows.
template <bool Emboss, int Dir>
__attribute__((always_inline)) inline void QuarterTile(const TRunPlan& plan, const TRunTarget& t,
                                                        const TPieceConsts& k, const TQuarterGroup& q, int32_t i) {
    const TPiecePixels::TOwnWalk& w = plan.Own;
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    const __m256i top8 = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    // Per tile column c: colour and shade (in the fourth byte) of its
    // eight block rows, and whether each is the piece's own.
    __m256i px[8], own[8];
    #pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
        const ptrdiff_t col = i + c - w.I0;
        const __m256i m = Load24(w.Mask + (q.MaskAt + col * w.MaskCol));
        __m256i v = Load24(w.Colour + (q.ColourAt + col * w.ColourCol));
        if constexpr (Emboss) {
            if (k.InMask)
                v = _mm256_or_si256(v, _mm256_and_si256(_mm256_slli_epi32(m, 8), top8));
            else
                v = _mm256_or_si256(v, _mm256_slli_epi32(Shades(w.Shade + (q.ShadeAt + col * w.ShadeCol)), 24));
        }
        px[c] = v;
        own[c] = _mm256_cmpeq_epi32(_mm256_and_si256(m, low8), k.Id);
    }
    Transpose8(px);
    Transpose8(own);
    #pragma GCC unroll 8
    for (int l = 0; l < 8; ++l) {
        const int r = Dir > 0 ? l : 7 - l;
        if (q.A[r] >= q.E[r]) continue;
        const __m256i span = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(q.A[r] - i), LaneNumbers()),
                                                 _mm256_cmpgt_epi32(_mm256_set1_epi32(q.E[r] - i), LaneNumbers()));
        const __m256i lanes = _mm256_and_si256(own[l], span);
        if (_mm256_testz_si256(lanes, lanes)) continue;
        uint8_t* d = t.Top + (q.G + r) * t.RowStep + 3 * static_cast<ptrdiff_t>(i);
        const __m256i lit = Light<Emboss>(px[l], _mm256_srli_epi32(px[l], 24), k.Flips);
        // All eight the piece's own: nothing below is kept, none read.
        const __m256i all = _mm256_set1_epi32(-1);
        Store24(d, _mm256_testc_si256(lanes, all) ? lit : _mm256_blendv_epi8(Load24(d), lit, lanes));
    }
}

// A quarter-turned piece: its own pixels first, in groups of eight block
// rows drawn as tiles a stripe of eight columns at a time down the groups
// (so each bitmap row is read along, not across), then each row's border
// (no pixel is both, so the order gives the same bytes). Drawing an own
// pixel again gives the same bytes: tiles and groups may overlap.
template <bool Emboss, uint8_t Wood, int Dir>
void DrawRowsQuarter(const TRunPlan& plan, const TRunTarget& t, const TPieceConsts& k) {
    const int32_t o0 = std::max(plan.Own.J0, plan.J0), o1 = std::min(plan.Own.J1, plan.J1);
    if (plan.Own.I0 < plan.Own.I1) {
        constexpr int32_t kGroups = 32;
        TQuarterGroup groups[kGroups];
        for (int32_t from = o0; from < o1; from += 8 * kGroups) {
            int32_t n = 0, stripe0 = INT32_MAX, stripe1 = INT32_MIN;
            for (int32_t j = from; j < std::min(o1, from + 8 * kGroups); j += 8) {
                TQuarterGroup& q = groups[n];
                q.G = o1 - o0 >= 8 ? std::min(j, o1 - 8) : j;
                int32_t lo = INT32_MAX, hi = INT32_MIN;
                for (int r = 0; r < 8; ++r) {
                    if (q.G + r < o1 && plan.OwnColumns(q.G + r, q.A[r], q.E[r])) {
                        lo = std::min(lo, q.A[r]);
                        hi = std::max(hi, q.E[r]);
                    } else {
                        q.A[r] = q.E[r] = 0;
                    }
                }
                if (lo >= hi) continue;
                q.Lo = lo;
                q.C1 = std::max(hi, lo + 8);
                if (!QuarterReadable<Emboss, Dir>(plan, t, k, q)) {
                    for (int r = 0; r < 8; ++r)
                        if (q.A[r] < q.E[r])
                            OwnPlain<Emboss>(t.Top + (q.G + r) * t.RowStep + 3 * static_cast<ptrdiff_t>(q.A[r]),
                                             plan.Own.RowAt(q.G + r, q.A[r]), q.E[r] - q.A[r], k.Flip);
                    continue;
                }
                stripe0 = std::min(stripe0, q.Lo);
                stripe1 = std::max(stripe1, q.C1);
                ++n;
            }
            for (int32_t i = stripe0; i < stripe1; i += 8)
                for (int32_t g = 0; g < n; ++g) {
                    const TQuarterGroup& q = groups[g];
                    if (i < q.C1 && i + 8 > q.Lo) QuarterTile<Emboss, Dir>(plan, t, k, q, std::clamp(i, q.Lo, q.C1 - 8));
                }
        }
    }
    for (int32_t j = plan.J0; j < plan.J1; ++j) BorderRow<Wood>(plan, j, t.Top + j * t.RowStep, t, k);
}

template <bool Emboss, uint8_t Wood>
void DrawRunsWalked(const TRunPlan& plan, const TRunTarget& t, const TPieceConsts& k, TWalk walk) {
    switch (walk) {
        case TWalk::Forward: return DrawRows<Emboss, Wood, TWalk::Forward>(plan, t, k);
        case TWalk::Backward: return DrawRows<Emboss, Wood, TWalk::Backward>(plan, t, k);
        case TWalk::QuarterForward: return DrawRowsQuarter<Emboss, Wood, 1>(plan, t, k);
        case TWalk::QuarterBackward: return DrawRowsQuarter<Emboss, Wood, -1>(plan, t, k);
        case TWalk::Plain: return DrawRows<Emboss, Wood, TWalk::Plain>(plan, t, k);
    }
}

// How the walk runs, from its steps (the same for every row).
TWalk WalkOf(const TPiecePixels::TOwnWalk& w, bool emboss, bool inMask) {
    const ptrdiff_t dir = w.MaskCol == 3 ? 1 : w.MaskCol == -3 ? -1 : 0;
    if (dir != 0 && w.ColourCol == 3 * dir && (!emboss || inMask || w.ShadeCol == dir))
        return dir > 0 ? TWalk::Forward : TWalk::Backward;
    const ptrdiff_t q = w.MaskRow == 3 ? 1 : w.MaskRow == -3 ? -1 : 0;
    if (q != 0 && w.ColourRow == 3 * q && (!emboss || (inMask ? w.ShadeRow == w.MaskRow : w.ShadeRow == q)))
        return q > 0 ? TWalk::QuarterForward : TWalk::QuarterBackward;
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
