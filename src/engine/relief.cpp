#include "engine/relief.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "engine/pieces.h"
#include "engine/piecetable.h"
#include "engine/reliefmaps.h"

namespace px {

namespace {

// --- Emboss constants --------------------------------------------------------
//
// Directions in the order of the weights: left, up, right, down, up-left,
// up-right, down-right, down-left. Axis runs count 128 per step, diagonal
// runs 181 (128 * sqrt 2, rounded).
struct TEmbossWeights {
    int R;                  // reach in axis steps
    std::array<int, 8> W;   // weights by direction
};
constexpr std::array<TEmbossWeights, 4> kEmbossStyles = {{
    {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {2, {20, 20, -20, -20, 40, 10, -40, -10}},      // paper
    {3, {10, 10, -10, -10, 20, 5, -20, -5}},        // cardboard
    {4, {8, 8, -8, -8, 12, 5, -12, -5}},            // fat card
}};
// Indexed by the emboss style byte: one entry for each TEmbossStyle.
static_assert(kEmbossStyles.size() == static_cast<size_t>(TEmbossStyle::FatCard) + 1);
constexpr int kAxisStep = 128;
constexpr int kDiagonalStep = 181;

bool HasEmboss(uint8_t style) {
    const TEmbossStyle s = ToEmbossStyle(style);
    return s == TEmbossStyle::Paper || s == TEmbossStyle::Cardboard || s == TEmbossStyle::FatCard;
}

// What a diagonal run adds, per unit of weight, by the number of piece
// pixels it passes before it ends: R * 128 - 181 * (run + 1) while that is
// not negative. No reach goes beyond a run of 1 (R 4: 512 - 3 * 181 < 0).
constexpr int DiagonalGain(int r, int run) {
    const int g = r * kAxisStep - kDiagonalStep * (run + 1);
    return g > 0 ? g : 0;
}
static_assert(DiagonalGain(4, 2) == 0 && DiagonalGain(3, 2) == 0 && DiagonalGain(2, 1) == 0);

// Every weight set sums to zero along the axes and along the diagonals, so
// a pixel deep inside a piece stays flat and the shade of a pixel is the sum
// of what its short runs take away from the full contributions.
constexpr bool WeightsCancel(const TEmbossWeights& s) {
    return s.W[0] + s.W[1] + s.W[2] + s.W[3] == 0 && s.W[4] + s.W[5] + s.W[6] + s.W[7] == 0;
}
static_assert(WeightsCancel(kEmbossStyles[1]) && WeightsCancel(kEmbossStyles[2]) && WeightsCancel(kEmbossStyles[3]));

// The piece's pixels are copied into a byte plane (1 piece, 0 not) with a
// border of kPad zero pixels, so the runs end at the box's edge without
// tests, and kTail spare bytes so whole vectors may be read past a run.
constexpr int32_t kPad = 4;
constexpr int32_t kTail = 32;

// Reused between pieces so the build does not allocate per piece.
struct TScratch {
    // The mask's blue bytes, top row first: one byte per pixel is a third
    // of the reading, and compares in vectors.
    std::vector<uint8_t> Blue;
    int32_t BlueW = 0;
    std::vector<uint8_t> Plane;  // (w + 2 kPad) x (h + 2 kPad) + kTail
    int32_t PlaneW = 0;
    std::vector<int32_t> Runs;      // start, end (exclusive) pairs, box-relative x
    std::vector<int32_t> RowRuns;   // row y's runs are Runs[2 RowRuns[y] .. 2 RowRuns[y + 1])
    std::vector<uint8_t> Shift;     // one band row of a piece's border: smallest shift, 0 own, 0xFF none
    std::vector<uint8_t> Columns;   // the plane's columns as rows, for the odd turns
    std::vector<uint32_t> BandRows;           // one band as it is built
    std::vector<TReliefBand::TRun> BandRuns;
    // The band's bytes as they are built, in room that only grows.
    std::unique_ptr<uint8_t[]> BandBytes;
    size_t BandBytesRoom = 0;
};

void BlueRow(const uint8_t* src, uint8_t* dst, int32_t n, int32_t bpp) {
    for (int32_t x = 0; x < n; ++x) dst[x] = src[static_cast<ptrdiff_t>(x) * bpp];
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen 24-bit pixels at a time: three byte shuffles gather their blue
// bytes.
__attribute__((target("ssse3"))) void BlueRow24Ssse3(const uint8_t* src, uint8_t* dst, int32_t n) {
    const __m128i m0 = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i m1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i m2 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(x) * 3;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i blue =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m0), _mm_shuffle_epi8(b, m1)), _mm_shuffle_epi8(c, m2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), blue);
    }
    BlueRow(src + static_cast<ptrdiff_t>(x) * 3, dst + x, n - x, 3);
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

void ReadBlue(const TDib& mask, TScratch& s) {
    s.BlueW = mask.Width;
    s.Blue.resize(static_cast<size_t>(mask.Width) * static_cast<size_t>(mask.Height));
    const int32_t bpp = mask.BytesPerPixel;
    for (int32_t y = 0; y < mask.Height; ++y) {
        const uint8_t* src = DibScanLine(mask, y);
        uint8_t* dst = s.Blue.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.Width);
#if defined(__x86_64__) || defined(__i386__)
        if (bpp == 3 && HasSsse3()) {
            BlueRow24Ssse3(src, dst, mask.Width);
            continue;
        }
#endif
        BlueRow(src, dst, mask.Width, bpp);
    }
}

// A piece's box for the rotation, cut to the mask.
struct TClip {
    int32_t X = 0, Y = 0, W = 0, H = 0;
};

TClip ClipToMask(const TPieceRect& r, const TDib& mask) {
    const int64_t x0 = std::max<int64_t>(r.X, 0), y0 = std::max<int64_t>(r.Y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{r.X} + r.W, mask.Width);
    const int64_t y1 = std::min<int64_t>(int64_t{r.Y} + r.H, mask.Height);
    TClip c;
    if (x1 <= x0 || y1 <= y0) return c;
    c.X = static_cast<int32_t>(x0);
    c.Y = static_cast<int32_t>(y0);
    c.W = static_cast<int32_t>(x1 - x0);
    c.H = static_cast<int32_t>(y1 - y0);
    return c;
}

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Appends the runs of 1 bytes in row[0 .. w). Runs are long, so whole
// words of eight equal bytes are skipped at once.
void ListRuns(const uint8_t* row, int32_t w, std::vector<int32_t>& runs) {
    constexpr uint64_t kAllIn = 0x0101010101010101ull;
    int32_t x = 0;
    while (x < w) {
        while (x + 8 <= w && Load64(row + x) == 0) x += 8;
        while (x < w && row[x] == 0) ++x;
        if (x == w) break;
        const int32_t start = x;
        while (x + 8 <= w && Load64(row + x) == kAllIn) x += 8;
        while (x < w && row[x] != 0) ++x;
        runs.push_back(start);
        runs.push_back(x);
    }
}

// Rows of a piece lie a whole plane or mask row apart, too far for the
// processor to guess; the row kAheadRows below is asked for while this one
// is worked.
constexpr int32_t kAheadRows = 3;

void PrefetchRow(const uint8_t* p, int32_t bytes) {
    for (int32_t b = 0; b < bytes; b += 64) __builtin_prefetch(p + b, 1);
}

// Marks the pixels of the box whose blue is id in the plane (1 piece, 0
// not, the border zero) and lists them as runs, row by row.
void ScanPiece(const TClip& c, uint8_t id, TScratch& s) {
    s.PlaneW = c.W + 2 * kPad;
    const size_t pw = static_cast<size_t>(s.PlaneW);
    s.Plane.resize(pw * static_cast<size_t>(c.H + 2 * kPad) + kTail);
    uint8_t* plane = s.Plane.data();
    std::memset(plane, 0, pw * kPad + kPad);
    std::memset(plane + pw * static_cast<size_t>(c.H + kPad) - kPad, 0, pw * kPad + kPad + kTail);
    s.Runs.clear();
    s.RowRuns.resize(static_cast<size_t>(c.H) + 1);
    using TCompare = uint8_t __attribute__((vector_size(16)));
    constexpr int32_t kCompare = static_cast<int32_t>(sizeof(TCompare));
    TCompare ids;
    std::memset(&ids, id, sizeof ids);
    for (int32_t y = 0; y < c.H; ++y) {
        s.RowRuns[static_cast<size_t>(y)] = static_cast<int32_t>(s.Runs.size() / 2);
        const uint8_t* src = s.Blue.data() + static_cast<size_t>(c.Y + y) * static_cast<size_t>(s.BlueW) + c.X;
        if (y + kAheadRows < c.H) PrefetchRow(src + static_cast<ptrdiff_t>(kAheadRows) * s.BlueW, c.W);
        uint8_t* dst = plane + static_cast<size_t>(y + kPad) * pw + kPad;
        int32_t x = 0;
        for (; x + kCompare <= c.W; x += kCompare) {
            TCompare v;
            std::memcpy(&v, src + x, sizeof v);
            const TCompare in = reinterpret_cast<TCompare>(v == ids) & 1;
            std::memcpy(dst + x, &in, sizeof in);
        }
        for (; x < c.W; ++x) dst[x] = src[x] == id;
        // The right border of this row and the left border of the next.
        std::memset(dst + c.W, 0, 2 * kPad);
        ListRuns(dst, c.W, s.Runs);
    }
    s.RowRuns[static_cast<size_t>(c.H)] = static_cast<int32_t>(s.Runs.size() / 2);
}

// --- Emboss ---------------------------------------------------------------------
//
// For one pixel and one direction the run length len is the number of
// steps to the first pixel that is not the piece's (or lies outside its
// box), at most R + 1; the direction adds weight * (R * 128 - q) where
// q = len * 128 (axis) or len * 181 (diagonal) does not exceed R * 128.
// With run = len - 1 piece pixels passed, an axis adds
//   weight * 128 * (R - 1 - min(run, R - 1))
// and min(run, R - 1) counts the leading steps 1 .. R - 1 that are all the
// piece's; a diagonal adds weight * DiagonalGain(R, run), which only tells
// runs 0, 1 and longer apart. The full parts cancel (WeightsCancel), so the
// sum is minus what the piece's own pixels take away. Opposite directions
// carry opposite weights and left and up the same one, so the counts are
// taken as differences in byte lanes (16 pixels at a time) and only five
// products are summed in 16 bits (at most 8 * 128 * 6 + 12 * 331 + 5 * 331
// < 12000 in size).
using TBytes = int8_t __attribute__((vector_size(16)));
using THalfBytes = int8_t __attribute__((vector_size(8)));
using TShorts = int16_t __attribute__((vector_size(16)));
using TShadeBytes = uint8_t __attribute__((vector_size(8)));
constexpr int32_t kShadeLanes = 16;

inline TBytes Load16(const uint8_t* p) {
    TBytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int Half>
inline TShorts Widen(TBytes v) {
    const THalfBytes h = Half == 0 ? __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7)
                                   : __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
    return __builtin_convertvector(h, TShorts);
}

struct TShadeTerms {
    TBytes Axis, Near1, Near2, Far1, Far2;  // Near: up-left minus down-right; Far: up-right minus down-left
};

// The weighted sum of the terms, before its sign is turned: the shade is
// Finish(-sum). A half turn negates every term, so it gives Finish(sum).
template <int Style, int Half>
inline TShorts WeightedSum(const TShadeTerms& t) {
    constexpr TEmbossWeights st = kEmbossStyles[Style];
    constexpr int R = st.R;
    constexpr int g0 = DiagonalGain(R, 0), g1 = DiagonalGain(R, 1);
    TShorts sum = Widen<Half>(t.Axis) * static_cast<int16_t>(st.W[0] * kAxisStep) +
                  Widen<Half>(t.Near1) * static_cast<int16_t>(st.W[4] * (g0 - g1)) +
                  Widen<Half>(t.Far1) * static_cast<int16_t>(st.W[5] * (g0 - g1));
    if constexpr (g1 != 0)
        sum += Widen<Half>(t.Near2) * static_cast<int16_t>(st.W[4] * g1) +
               Widen<Half>(t.Far2) * static_cast<int16_t>(st.W[5] * g1);
    return sum;
}

inline TShadeBytes Finish(TShorts sum) {
    // Divide by 128 truncating toward zero, then keep within +-127.
    TShorts e = (sum + ((sum >> 15) & 127)) >> 7;
    e = e > 127 ? 127 : e;
    e = e < -127 ? -127 : e;
    return __builtin_convertvector(e + static_cast<int16_t>(kMaskFlatShade), TShadeBytes);
}

// The shades of one run of piece pixels in every turn at once. The eight
// run counts are taken once in the picture's own directions; a quarter turn
// clockwise only moves each count to the next screen direction (left to
// up, up-left to up-right, ...), so the terms of turns 1 to 3 are the terms
// of turn 0 swapped and negated. Turn 0 goes into the mask's red bytes,
// turns 1 to 3 (when asked for) into their planes, by unturned pixel.
template <int Style>
void ShadeRun(const uint8_t* centre, ptrdiff_t rowStep, int32_t n, uint8_t* red, int32_t bpp,
              const std::array<uint8_t*, 3>& turned) {
    constexpr TEmbossWeights st = kEmbossStyles[Style];
    constexpr int R = st.R;
    static_assert(st.W[1] == st.W[0] && st.W[2] == -st.W[0] && st.W[3] == -st.W[0] && st.W[6] == -st.W[4] &&
                  st.W[7] == -st.W[5]);
    const ptrdiff_t up = -rowStep, down = rowStep;
    const bool allTurns = turned[0] != nullptr;
    for (int32_t x0 = 0; x0 < n; x0 += kShadeLanes) {
        const uint8_t* c = centre + x0;
        // min(run, R - 1) along a direction.
        auto count = [c](ptrdiff_t step) {
            TBytes t = Load16(c + step);
            TBytes sum = t;
            for (int j = 2; j <= R - 1; ++j) {
                t &= Load16(c + j * step);
                sum += t;
            }
            return sum;
        };
        const TBytes left = count(-1), upward = count(up), right = count(1), downward = count(down);
        const TBytes ul = Load16(c + up - 1), dr = Load16(c + down + 1);
        const TBytes ur = Load16(c + up + 1), dl = Load16(c + down - 1);
        TShadeTerms t;
        t.Axis = left + upward - right - downward;
        t.Near1 = ul - dr;
        t.Far1 = ur - dl;
        t.Near2 = (ul & Load16(c + 2 * (up - 1))) - (dr & Load16(c + 2 * (down + 1)));
        t.Far2 = (ur & Load16(c + 2 * (up + 1))) - (dl & Load16(c + 2 * (down - 1)));
        const int32_t m = std::min(kShadeLanes, n - x0);
        const TBytes axis1 = downward + left - upward - right;
        // Deep inside a piece every term cancels: flat in every turn. Most
        // of a piece is, so the products are skipped there.
        const TBytes any = t.Axis | axis1 | t.Near1 | t.Far1 | t.Near2 | t.Far2;
        uint64_t anyWords[2];
        std::memcpy(anyWords, &any, sizeof any);
        const bool flat = (anyWords[0] | anyWords[1]) == 0;
        uint8_t* out = red + static_cast<ptrdiff_t>(x0) * bpp;
        if (flat) {
            for (int32_t i = 0; i < m; ++i) out[static_cast<ptrdiff_t>(i) * bpp] = kMaskFlatShade;
            if (allTurns)
                for (uint8_t* plane : turned) std::memset(plane + x0, kMaskFlatShade, static_cast<size_t>(m));
            continue;
        }
        // Turn 1's terms; turns 2 and 3 are turns 0 and 1 negated.
        const TShadeTerms t1{axis1, -t.Far1, -t.Far2, t.Near1, t.Near2};
        const TShorts lo0 = WeightedSum<Style, 0>(t), hi0 = WeightedSum<Style, 1>(t);
        uint8_t shade[kShadeLanes];
        auto put = [&shade](TShorts lo, TShorts hi) {
            const TShadeBytes a = Finish(lo), b = Finish(hi);
            std::memcpy(shade, &a, sizeof a);
            std::memcpy(shade + sizeof a, &b, sizeof b);
        };
        put(-lo0, -hi0);
        for (int32_t i = 0; i < m; ++i) out[static_cast<ptrdiff_t>(i) * bpp] = shade[i];
        if (!allTurns) continue;
        const TShorts lo1 = WeightedSum<Style, 0>(t1), hi1 = WeightedSum<Style, 1>(t1);
        put(-lo1, -hi1);
        std::memcpy(turned[0] + x0, shade, static_cast<size_t>(m));
        put(lo0, hi0);
        std::memcpy(turned[1] + x0, shade, static_cast<size_t>(m));
        put(lo1, hi1);
        std::memcpy(turned[2] + x0, shade, static_cast<size_t>(m));
    }
}

// The turned shade planes are written a short row at a time, three planes
// at once, far apart: asked for further ahead than the mask.
constexpr int32_t kPlaneAheadRows = 8;

// Every pixel of the piece gets 128 + its shade, zero included, so the
// result never depends on what an earlier build left in the red byte.
template <int Style>
void EmbossPiece(const TDib& mask, const TClip& c, const TScratch& s, TReliefMaps& maps) {
    const int32_t bpp = mask.BytesPerPixel;
    std::array<uint8_t*, 3> turned{};
    for (int32_t y = 0; y < c.H; ++y) {
        const uint8_t* planeRow = s.Plane.data() + static_cast<size_t>(y + kPad) * static_cast<size_t>(s.PlaneW) + kPad;
        uint8_t* maskRow = DibScanLine(mask, c.Y + y) + static_cast<ptrdiff_t>(c.X) * bpp + 2;
        if (y + kAheadRows < c.H) PrefetchRow(maskRow - static_cast<ptrdiff_t>(kAheadRows) * mask.Stride, c.W * bpp);
        const size_t at = static_cast<size_t>(c.Y + y) * static_cast<size_t>(maps.ShadeW) + static_cast<size_t>(c.X);
        for (size_t k = 0; k < 3; ++k) {
            turned[k] = maps.Shades[k] ? maps.Shades[k].get() + at : nullptr;
            if (turned[k] != nullptr && y + kPlaneAheadRows < c.H)
                PrefetchRow(turned[k] + static_cast<ptrdiff_t>(kPlaneAheadRows) * maps.ShadeW, c.W);
        }
        for (int32_t r = s.RowRuns[static_cast<size_t>(y)]; r < s.RowRuns[static_cast<size_t>(y) + 1]; ++r) {
            const int32_t a = s.Runs[2 * static_cast<size_t>(r)], b = s.Runs[2 * static_cast<size_t>(r) + 1];
            std::array<uint8_t*, 3> run{};
            for (size_t k = 0; k < 3; ++k) run[k] = turned[k] ? turned[k] + a : nullptr;
            ShadeRun<Style>(planeRow + a, s.PlaneW, b - a, maskRow + static_cast<ptrdiff_t>(a) * bpp, bpp, run);
        }
    }
}

void EmbossPiece(const TDib& mask, const TClip& c, uint8_t style, const TScratch& s, TReliefMaps& maps) {
    switch (style) {
        case 1: EmbossPiece<1>(mask, c, s, maps); break;
        case 2: EmbossPiece<2>(mask, c, s, maps); break;
        case 3: EmbossPiece<3>(mask, c, s, maps); break;
        default: break;
    }
}

// --- Border bands -----------------------------------------------------------------

// A piece's own pixels in one turn as runs, row by row of its turned box:
// row y's runs are Runs[2 RowRuns[y] .. 2 RowRuns[y + 1]), box-relative.
struct TOwnRuns {
    std::vector<int32_t> Runs;
    std::vector<int32_t> RowRuns;
    int32_t W = 0, H = 0;
};

// Columns laid out as rows at a time when runs are taken down columns.
constexpr int32_t kColumnStrip = 64;

// The runs of turns 1 to 3 from the piece's plane of turn 0 (w x h): turn 2
// reads the rows backwards; turns 1 and 3 read the columns, which the
// plane's transpose lays out as rows.
void TurnRuns(const TScratch& s, int32_t w, int32_t h, std::array<TOwnRuns, 4>& turns, std::vector<uint8_t>& columns) {
    TOwnRuns& t2 = turns[2];
    t2.W = w, t2.H = h;
    t2.Runs.clear();
    t2.RowRuns.resize(static_cast<size_t>(h) + 1);
    for (int32_t j = 0; j < h; ++j) {
        t2.RowRuns[static_cast<size_t>(j)] = static_cast<int32_t>(t2.Runs.size() / 2);
        const int32_t y = h - 1 - j;
        for (int32_t r = s.RowRuns[static_cast<size_t>(y) + 1] - 1; r >= s.RowRuns[static_cast<size_t>(y)]; --r) {
            t2.Runs.push_back(w - s.Runs[2 * static_cast<size_t>(r) + 1]);
            t2.Runs.push_back(w - s.Runs[2 * static_cast<size_t>(r)]);
        }
    }
    t2.RowRuns[static_cast<size_t>(h)] = static_cast<int32_t>(t2.Runs.size() / 2);

    TOwnRuns& t1 = turns[1];
    TOwnRuns& t3 = turns[3];
    t1.W = t3.W = h;
    t1.H = t3.H = w;
    t1.Runs.clear();
    t3.Runs.clear();
    t1.RowRuns.resize(static_cast<size_t>(w) + 1);
    t3.RowRuns.resize(static_cast<size_t>(w) + 1);
    std::vector<int32_t>& col = t3.Runs;  // turn 3 takes each column's runs as they are
    // Turn 3's row j is column w - 1 - j, listed top to bottom. The columns
    // are laid out as rows a strip of kColumnStrip at a time, right to left,
    // so a picture-wide frame piece needs no transpose of its whole plane.
    const size_t pw = static_cast<size_t>(s.PlaneW);
    columns.resize(static_cast<size_t>(std::min(w, kColumnStrip)) * static_cast<size_t>(h));
    int32_t row = 0;
    for (int32_t c1 = w; c1 > 0; c1 -= kColumnStrip) {
        const int32_t c0 = std::max(0, c1 - kColumnStrip);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* src = s.Plane.data() + static_cast<size_t>(y + kPad) * pw + kPad;
            uint8_t* dst = columns.data() + y;
            for (int32_t x = c0; x < c1; ++x) dst[static_cast<size_t>(x - c0) * static_cast<size_t>(h)] = src[x];
        }
        for (int32_t c = c1 - 1; c >= c0; --c, ++row) {
            t3.RowRuns[static_cast<size_t>(row)] = static_cast<int32_t>(col.size() / 2);
            ListRuns(columns.data() + static_cast<size_t>(c - c0) * static_cast<size_t>(h), h, col);
        }
    }
    t3.RowRuns[static_cast<size_t>(w)] = static_cast<int32_t>(col.size() / 2);
    // Turn 1's row j is column j read bottom to top: turn 3's row w - 1 - j
    // mirrored.
    for (int32_t j = 0; j < w; ++j) {
        t1.RowRuns[static_cast<size_t>(j)] = static_cast<int32_t>(t1.Runs.size() / 2);
        const int32_t k = w - 1 - j;
        for (int32_t r = t3.RowRuns[static_cast<size_t>(k) + 1] - 1; r >= t3.RowRuns[static_cast<size_t>(k)]; --r) {
            t1.Runs.push_back(h - col[2 * static_cast<size_t>(r) + 1]);
            t1.Runs.push_back(h - col[2 * static_cast<size_t>(r)]);
        }
    }
    t1.RowRuns[static_cast<size_t>(w)] = static_cast<int32_t>(t1.Runs.size() / 2);
}

// Band pixels closer than this along a row share one run; the bytes between
// stay 0 (not reached). Fewer, longer runs make a smaller index.
constexpr int32_t kRunGap = 6;

// The band of one piece in one turn: for every pixel of its box widened by
// woodWidth (cut to maskW x maskH) that it reaches shifted but does not own,
// kBandReached and the smallest shift. Done a band row at a time: the
// shifted runs of the rows above are laid into a row of shifts, largest
// shift first so smaller ones overwrite it; the band is what they cover in
// the gaps between the piece's own runs of the row (there it lies itself,
// shift 0).
void BuildBand(TReliefBand& band, const TOwnRuns& own, int32_t x, int32_t y, int32_t woodWidth, int32_t maskW,
               int32_t maskH, TScratch& s) {
    band.OwnX = x, band.OwnY = y, band.OwnW = own.W, band.OwnH = own.H;
    band.BandW = std::max(0, std::min(own.W + woodWidth, maskW - x));
    band.BandH = std::max(0, std::min(own.H + woodWidth, maskH - y));
    const int32_t rowW = own.W + woodWidth;
    s.Shift.resize(static_cast<size_t>(rowW));
    uint8_t* shift = s.Shift.data();
    s.BandRows.assign(static_cast<size_t>(band.BandH) + 1, 0);
    s.BandRuns.clear();
    size_t used = 0;
    // Room for need more bytes; what is written stays.
    auto room = [&s, &used](size_t need) {
        if (used + need <= s.BandBytesRoom) return;
        const size_t grown = std::max<size_t>({used + need, 2 * s.BandBytesRoom, 4096});
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
        if (used > 0) std::memcpy(bigger.get(), s.BandBytes.get(), used);
        s.BandBytes = std::move(bigger);
        s.BandBytesRoom = grown;
    };
    for (int32_t my = 0; my < band.BandH; ++my) {
        s.BandRows[static_cast<size_t>(my)] = static_cast<uint32_t>(s.BandRuns.size());
        // The stretch the shifted rows cover, made empty first.
        int32_t lo = rowW, hi = 0;
        const int32_t aMax = std::min(woodWidth, my), aMin = std::max(1, my - own.H + 1);
        for (int32_t a = aMax; a >= aMin; --a) {
            const int32_t row = my - a;
            const int32_t r0 = own.RowRuns[static_cast<size_t>(row)], r1 = own.RowRuns[static_cast<size_t>(row) + 1];
            if (r0 == r1) continue;
            lo = std::min(lo, own.Runs[2 * static_cast<size_t>(r0)] + a);
            hi = std::max(hi, own.Runs[2 * static_cast<size_t>(r1) - 1] + a);
        }
        if (hi <= lo) continue;
        std::memset(shift + lo, 0xFF, static_cast<size_t>(hi - lo));
        for (int32_t a = aMax; a >= aMin; --a) {
            const int32_t row = my - a;
            for (int32_t r = own.RowRuns[static_cast<size_t>(row)]; r < own.RowRuns[static_cast<size_t>(row) + 1]; ++r) {
                const int32_t x0 = own.Runs[2 * static_cast<size_t>(r)] + a;
                const int32_t x1 = own.Runs[2 * static_cast<size_t>(r) + 1] + a;
                std::memset(shift + x0, a, static_cast<size_t>(x1 - x0));
            }
        }
        hi = std::min(hi, band.BandW);
        if (hi <= lo) continue;
        const size_t rowFirstRun = s.BandRuns.size();
        int32_t from = lo;
        const int32_t r0 = my < own.H ? own.RowRuns[static_cast<size_t>(my)] : 0;
        const int32_t r1 = my < own.H ? own.RowRuns[static_cast<size_t>(my) + 1] : 0;
        for (int32_t r = r0; from < hi; ++r) {
            // The gap before own run r (or the rest of the stretch).
            int32_t g0 = from, g1 = hi;
            if (r < r1) {
                g1 = std::min(own.Runs[2 * static_cast<size_t>(r)], hi);
                from = std::max(from, own.Runs[2 * static_cast<size_t>(r) + 1]);
            } else {
                from = hi;
            }
            while (g0 < g1 && shift[g0] == 0xFF) ++g0;
            while (g1 > g0 && shift[g1 - 1] == 0xFF) --g1;
            if (g0 >= g1) continue;
            // A run of band pixels, joined to the row's last run when only
            // a few pixels lie between (their bytes 0: not reached).
            room(static_cast<size_t>(g1 - g0 + kRunGap));
            uint8_t* const bytes = s.BandBytes.get();
            if (s.BandRuns.size() > rowFirstRun && g0 - (s.BandRuns.back().X + s.BandRuns.back().Len) < kRunGap) {
                TReliefBand::TRun& last = s.BandRuns.back();
                const int32_t lastEnd = last.X + last.Len;
                std::memset(bytes + used, 0, static_cast<size_t>(g0 - lastEnd));
                used += static_cast<size_t>(g0 - lastEnd);
                last.Len = g1 - last.X;
            } else {
                s.BandRuns.push_back({g0, g1 - g0, static_cast<uint32_t>(used)});
            }
            uint8_t* __restrict out = bytes + used;
            const uint8_t* __restrict in = shift + g0;
            for (int32_t k = 0; k < g1 - g0; ++k) out[k] = in[k] == 0xFF ? 0 : static_cast<uint8_t>(kBandReached | in[k]);
            used += static_cast<size_t>(g1 - g0);
        }
    }
    s.BandRows[static_cast<size_t>(band.BandH)] = static_cast<uint32_t>(s.BandRuns.size());
    band.RowRun.assign(s.BandRows.begin(), s.BandRows.end());
    band.Runs.assign(s.BandRuns.begin(), s.BandRuns.end());
    band.Bytes.assign(s.BandBytes.get(), s.BandBytes.get() + used);
}

// A neighbour of a piece in its own group, taken once even when it fills
// several of the piece's neighbour slots (the frame piece does for corner
// pieces): the rule below must not meet a pair twice, or the field it
// cleared the first time would read as a piece lying there unshifted.
int CollectJoinedNeighbours(const TGameState& game, int32_t n, int32_t i, std::array<int32_t, 8>& out) {
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    int count = 0;
    for (int16_t nb : p.Nb) {
        if (nb < 0 || nb >= n || nb < i) continue;
        if (game.Pieces[static_cast<size_t>(nb)].Group != p.Group) continue;
        if (std::find(out.begin(), out.begin() + count, nb) != out.begin() + count) continue;
        out[static_cast<size_t>(count++)] = nb;
    }
    return count;
}

// Gives every piece its slot in the join edges; the slots are the same in
// every rotation.
void AssignEdgeSlots(TGameState& game) {
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.EdgeSlot = EdgeSlotFor(game.JigP, i);
        p.EdgeBits = 1 << p.EdgeSlot;
    }
}

// The turned boxes of a box (x, y, w, h) of a w0 x h0 picture.
TClip TurnBox(const TClip& c, int rot, int32_t w0, int32_t h0) {
    switch (rot & 3) {
        case 0: return c;
        case 1: return {h0 - c.Y - c.H, c.X, c.H, c.W};
        case 2: return {w0 - c.X - c.W, h0 - c.Y - c.H, c.W, c.H};
        default: return {c.Y, w0 - c.X - c.W, c.H, c.W};
    }
}

}  // namespace

int32_t EdgeSlotFor(const TJigParams& jig, int32_t index) {
    if (index < jig.TileNum && jig.TilePX > 0) {
        const int32_t row = index / jig.TilePX, col = index % jig.TilePX;
        return row % 3 * 3 + col % 2;
    }
    if (index < jig.TileNum + jig.PicNum) return kPictureEdgeSlot;
    return kFrameEdgeSlot;
}

int TurnedMaskBlue(const TGameState& game, int rot, int32_t x, int32_t y) {
    const TDib& mask = game.ImageSlots[IS_MASK];
    if (mask.Bits == nullptr || mask.BytesPerPixel < 3 || rot < 0 || rot > 3) return -1;
    // Without turning there are no turned masks.
    if (rot != 0 && !game.JigP.Rotate) return -1;
    const int32_t tw = rot % 2 == 0 ? mask.Width : mask.Height;
    const int32_t th = rot % 2 == 0 ? mask.Height : mask.Width;
    if (x < 0 || y < 0 || x >= tw || y >= th) return -1;
    if (rot == 0) return DibPixelPtr(mask, x, y)[0];
    // A turned mask keeps its black strips at the right and bottom.
    const int32_t w0 = mask.Width - kMaskStrip, h0 = mask.Height - kMaskStrip;
    int32_t px, py;
    UnturnPoint(rot, w0, h0, x, y, px, py);
    if (px < 0 || py < 0 || px >= w0 || py >= h0) return 0;
    return DibPixelPtr(mask, px, py)[0];
}

TEdgeReach ReliefReach(TGameState& game, int rot, int32_t piece, int32_t x, int32_t y) {
    TEdgeReach reach;
    if (!game.ReliefMaps.HasBorder(rot)) return reach;
    auto& bands = game.ReliefMaps.Bands[static_cast<size_t>(rot)];
    if (piece < 0 || static_cast<size_t>(piece) >= bands.size()) return reach;
    TReliefBand& band = bands[static_cast<size_t>(piece)];
    const TPiece& p = game.Pieces[static_cast<size_t>(piece)];
    if (x >= band.OwnX && y >= band.OwnY && int64_t{x} < int64_t{band.OwnX} + band.OwnW &&
        int64_t{y} < int64_t{band.OwnY} + band.OwnH && TurnedMaskBlue(game, rot, x, y) == p.MaskId) {
        reach.Reached = true;
        return reach;
    }
    reach.Band = band.ByteAt(x, y);
    reach.Reached = reach.Band != nullptr;
    return reach;
}

namespace {

// The mask ids along turned row y, columns x .. x + n - 1 (inside the
// turned mask): read through the turn, 0 in the strips.
void TurnedMaskRow(const TDib& mask, int rot, int32_t x, int32_t y, int32_t n, uint8_t* out) {
    const int32_t w0 = mask.Width - kMaskStrip, h0 = mask.Height - kMaskStrip;
    int32_t px, py, qx, qy;
    UnturnPoint(rot, w0, h0, x, y, px, py);
    UnturnPoint(rot, w0, h0, x + 1, y, qx, qy);
    const int32_t dx = qx - px, dy = qy - py;
    const uint8_t* top = DibScanLine(mask, 0);
    for (int32_t i = 0; i < n; ++i, px += dx, py += dy)
        out[i] = px >= 0 && py >= 0 && px < w0 && py < h0
                     ? top[static_cast<ptrdiff_t>(px) * mask.BytesPerPixel - static_cast<ptrdiff_t>(py) * mask.Stride]
                     : 0;
}

// The place in the picture turned rot quarter turns of the unturned
// point (px, py): UnturnPoint undone.
void TurnPoint(int rot, int32_t w, int32_t h, int32_t px, int32_t py, int32_t& x, int32_t& y) {
    switch (rot & 3) {
        case 0: x = px, y = py; break;
        case 1: x = h - 1 - py, y = px; break;
        case 2: x = w - 1 - px, y = h - 1 - py; break;
        default: x = py, y = w - 1 - px; break;
    }
}

// Whether any blue byte of columns x0 .. x1 - 1, rows y0 .. y1 - 1 is id.
// Sixteen bytes are compared at once and the answers gathered over the
// whole area, so a border's reach without the id (nearly every one) costs
// a few vector steps a row. A row's last block may read past x1 (those
// lanes are masked), never past the plane: rows where it would are read
// byte by byte.
bool AnyId(const TScratch& s, int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint8_t id) {
    if (x0 >= x1) return false;
    using TCompare = uint8_t __attribute__((vector_size(16)));
    constexpr int32_t kCompare = static_cast<int32_t>(sizeof(TCompare));
    const int32_t blocks = (x1 - x0 + kCompare - 1) / kCompare;
    const TCompare lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    TCompare ids, lastWidth, found = {};
    std::memset(&ids, id, sizeof ids);
    std::memset(&lastWidth, x1 - x0 - (blocks - 1) * kCompare, sizeof lastWidth);
    const TCompare inLast = reinterpret_cast<TCompare>(lane < lastWidth);
    auto load = [](const uint8_t* p) {
        TCompare v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    // Rows whose blocks all end inside the plane; only the plane's last
    // rows can fail that.
    const size_t reach = static_cast<size_t>(x0) + static_cast<size_t>(blocks) * kCompare;
    const size_t w = static_cast<size_t>(s.BlueW);
    const int32_t fast = s.Blue.size() < reach ? y0
                                               : static_cast<int32_t>(std::clamp<int64_t>(
                                                     static_cast<int64_t>((s.Blue.size() - reach) / w) + 1, y0, y1));
    for (int32_t y = y0; y < fast; ++y) {
        const uint8_t* p = s.Blue.data() + static_cast<size_t>(y) * w + static_cast<size_t>(x0);
        for (int32_t b = 1; b < blocks; ++b, p += kCompare) found |= reinterpret_cast<TCompare>(load(p) == ids);
        found |= reinterpret_cast<TCompare>(load(p) == ids) & inLast;
    }
    for (int32_t y = fast; y < y1; ++y) {
        const uint8_t* row = s.Blue.data() + static_cast<size_t>(y) * w + static_cast<size_t>(x0);
        if (std::find(row, row + (x1 - x0), id) != row + (x1 - x0)) return true;
    }
    uint64_t half[2];
    std::memcpy(half, &found, sizeof half);
    return (half[0] | half[1]) != 0;
}

// Whether the id shows within reach of the box c (unturned, cut to the
// picture) but outside it, in the ring of width reach around it. Every
// turn's border beyond the piece's own box lies in that ring, so where the
// ring holds no byte of the id (nearly always) no turn's spans can widen.
// Kept out of line, as SetOwnSpans is: the piece loop of BuildReliefMaps
// stays small enough for the compiler to keep BuildBand, its hottest step,
// inside it, which measurably speeds the loop.
[[gnu::noinline]] bool IdAround(const TScratch& s, const TClip& c, int32_t reach, int32_t w0, int32_t h0, uint8_t id) {
    const int32_t x0 = std::max(c.X - reach, 0), x1 = std::min(c.X + c.W + reach, w0);
    const int32_t y0 = std::max(c.Y - reach, 0), y1 = std::min(c.Y + c.H + reach, h0);
    return AnyId(s, x0, x1, y0, c.Y, id) || AnyId(s, x0, x1, c.Y + c.H, y1, id) ||
           AnyId(s, x0, c.X, c.Y, c.Y + c.H, id) || AnyId(s, c.X + c.W, x1, c.Y, c.Y + c.H, id);
}

// Widens the spans of band rows r0 .. r1 - 1 (pairs first, end in spans)
// by the columns c0 .. c1 - 1 (from OwnX) where the turned mask holds id
// (not 0: the strips read as 0). The mask's blue bytes are walked in their
// own row order and each hit turned to its band place: read through the
// turn, a quarter turn would walk the mask down its columns.
void WidenSpans(const TReliefBand& band, const TScratch& s, int32_t w0, int32_t h0, int rot, uint8_t id, int32_t c0,
                int32_t c1, int32_t r0, int32_t r1, uint16_t* spans) {
    if (c0 >= c1 || r0 >= r1) return;
    int32_t ax, ay, bx, by;
    UnturnPoint(rot, w0, h0, band.OwnX + c0, band.OwnY + r0, ax, ay);
    UnturnPoint(rot, w0, h0, band.OwnX + c1 - 1, band.OwnY + r1 - 1, bx, by);
    const int32_t x0 = std::max(std::min(ax, bx), 0), x1 = std::min(std::max(ax, bx) + 1, w0);
    const int32_t y0 = std::max(std::min(ay, by), 0), y1 = std::min(std::max(ay, by) + 1, h0);
    if (!AnyId(s, x0, x1, y0, y1, id)) return;
    for (int32_t py = y0; py < y1; ++py) {
        const uint8_t* row = s.Blue.data() + static_cast<size_t>(py) * static_cast<size_t>(s.BlueW);
        for (int32_t px = x0; px < x1; ++px) {
            if (row[px] != id) continue;
            int32_t x, y;
            TurnPoint(rot, w0, h0, px, py, x, y);
            uint16_t* span = spans + 2 * static_cast<size_t>(y - band.OwnY);
            const int32_t i = x - band.OwnX;
            span[0] = static_cast<uint16_t>(std::min<int32_t>(span[0], i));
            span[1] = static_cast<uint16_t>(std::max<int32_t>(span[1], i + 1));
        }
    }
}

// Where the piece's id lies in each band row: its own runs inside its own
// box, and whatever of the mask holds the id in the border's rows and
// columns beyond the box (pieces sharing an id may lie that close; idAround
// tells whether any does, see IdAround). Where the spans may widen they are
// gathered in place, each row starting empty as (BandW, 0). The spans are
// appended to store; returns where they start there, or kNoSpans when the
// band keeps none. Out of line for the reason IdAround is.
constexpr size_t kNoSpans = std::numeric_limits<size_t>::max();

[[gnu::noinline]] size_t SetOwnSpans(const TReliefBand& band, const TOwnRuns& own, const TDib& mask, int rot,
                                     uint8_t id, bool idAround, TScratch& s, std::vector<uint16_t>& store) {
    if (band.BandW <= 0 || band.BandH <= 0 || band.BandW > 0xFFFF) return kNoSpans;
    const size_t rows = static_cast<size_t>(band.BandH);
    const size_t at = store.size();
    store.resize(at + 2 * rows);
    uint16_t* spans = store.data() + at;
    // Id 0 is what the strips read as: its spans always widen.
    const bool widen = id == 0 || idAround;
    const uint16_t empty = widen ? static_cast<uint16_t>(band.BandW) : 0;
    // The box's own columns, from its runs.
    const int32_t ownH = std::min(own.H, band.BandH), ownW = std::min(own.W, band.BandW);
    for (size_t r = 0; r < rows; ++r) {
        const bool inBox = r < static_cast<size_t>(ownH);
        const int32_t r0 = inBox ? own.RowRuns[r] : 0, r1 = inBox ? own.RowRuns[r + 1] : 0;
        spans[2 * r] = r0 < r1 ? static_cast<uint16_t>(own.Runs[2 * static_cast<size_t>(r0)]) : empty;
        spans[2 * r + 1] = r0 < r1 ? static_cast<uint16_t>(own.Runs[2 * static_cast<size_t>(r1) - 1]) : 0;
    }
    if (!widen) return at;
    // Then the rest of each row: right of the box beside it, whole below it.
    if (id != 0) {
        const int32_t w0 = mask.Width - kMaskStrip, h0 = mask.Height - kMaskStrip;
        WidenSpans(band, s, w0, h0, rot, id, ownW, band.BandW, 0, ownH, spans);
        WidenSpans(band, s, w0, h0, rot, id, 0, band.BandW, std::max(ownH, 0), band.BandH, spans);
    } else {
        // Every column is read through the turn, the strips as 0.
        std::vector<uint8_t>& blue = s.Shift;
        blue.resize(static_cast<size_t>(band.BandW));
        for (int32_t r = 0; r < band.BandH; ++r) {
            const int32_t from = r < own.H ? ownW : 0;
            if (from >= band.BandW) continue;
            TurnedMaskRow(mask, rot, band.OwnX + from, band.OwnY + r, band.BandW - from, blue.data());
            uint16_t* span = spans + 2 * static_cast<size_t>(r);
            for (int32_t i = from; i < band.BandW; ++i)
                if (blue[static_cast<size_t>(i - from)] == id) {
                    span[0] = static_cast<uint16_t>(std::min<int32_t>(span[0], i));
                    span[1] = static_cast<uint16_t>(std::max<int32_t>(span[1], i + 1));
                }
        }
    }
    // A row that holds none is (0, 0).
    for (size_t r = 0; r < rows; ++r)
        if (spans[2 * r] >= spans[2 * r + 1]) spans[2 * r] = spans[2 * r + 1] = 0;
    return at;
}

// Points each band of turn rot at its spans in the turn's store, at: where
// SetOwnSpans put them.
void LinkOwnSpans(TReliefMaps& maps, int rot, const std::vector<size_t>& at) {
    std::vector<TReliefBand>& bands = maps.Bands[static_cast<size_t>(rot)];
    const std::vector<uint16_t>& store = maps.OwnSpanStore[static_cast<size_t>(rot)];
    for (size_t i = 0; i < bands.size(); ++i) {
        if (at[i] == kNoSpans) continue;
        const size_t count = 2 * static_cast<size_t>(bands[i].BandH);
        bands[i].OwnSpans = std::span<const uint16_t>(store.data() + at[i], count);
    }
}

// A neighbour's side of the rule along one row of the piece's band: where
// it lies itself, and its band runs of the row, walked left to right.
struct TRowOfOther {
    TReliefBand* Band = nullptr;
    uint8_t Id = 0;
    bool OwnRow = false;
    uint32_t K = 0, End = 0;

    void Start(int32_t y) {
        const TReliefBand& b = *Band;
        OwnRow = y >= b.OwnY && int64_t{y} < int64_t{b.OwnY} + b.OwnH;
        const int64_t row = int64_t{y} - b.OwnY;
        if (row >= 0 && row < b.BandH) {
            K = b.RowRun[static_cast<size_t>(row)];
            End = b.RowRun[static_cast<size_t>(row) + 1];
        } else {
            K = End = 0;
        }
    }
    // Whether it reaches x (not left of the last x asked) and its band byte
    // there (null where it lies itself).
    bool Reach(int32_t x, uint8_t blue, uint8_t*& byte) {
        TReliefBand& b = *Band;
        byte = nullptr;
        if (OwnRow && blue == Id && x >= b.OwnX && int64_t{x} < int64_t{b.OwnX} + b.OwnW) return true;
        while (K < End && int64_t{x} >= int64_t{b.OwnX} + b.Runs[K].X + b.Runs[K].Len) ++K;
        if (K == End || x < b.OwnX + b.Runs[K].X) return false;
        uint8_t* at = &b.Bytes[b.Runs[K].At + static_cast<size_t>(x - b.OwnX - b.Runs[K].X)];
        if (*at == 0) return false;
        byte = at;
        return true;
    }
};

}  // namespace

void ApplyJoinRule(TGameState& game, int rot, int32_t piece, const int32_t* nbs, int count) {
    if (!game.ReliefMaps.HasBorder(rot) || count <= 0 || count > 8) return;
    auto& bands = game.ReliefMaps.Bands[static_cast<size_t>(rot)];
    // The table may have changed size since the build.
    if (piece < 0 || static_cast<size_t>(piece) >= bands.size()) return;
    for (int q = 0; q < count; ++q)
        if (nbs[q] < 0 || static_cast<size_t>(nbs[q]) >= bands.size()) return;
    const TDib& mask = game.ImageSlots[IS_MASK];
    if (mask.Bits == nullptr || mask.BytesPerPixel < 3) return;
    TReliefBand& pb = bands[static_cast<size_t>(piece)];
    std::array<TRowOfOther, 8> others;
    for (int q = 0; q < count; ++q) {
        others[static_cast<size_t>(q)].Band = &bands[static_cast<size_t>(nbs[q])];
        others[static_cast<size_t>(q)].Id = game.Pieces[static_cast<size_t>(nbs[q])].MaskId;
    }
    std::vector<uint8_t> blue(static_cast<size_t>(std::max(pb.BandW, 1)));
    // Where the piece reaches shifted: a is its field, read once per pixel.
    for (int32_t row = 0; row < pb.BandH; ++row) {
        const uint32_t k0 = pb.RowRun[static_cast<size_t>(row)], k1 = pb.RowRun[static_cast<size_t>(row) + 1];
        if (k0 == k1) continue;
        const int32_t y = pb.OwnY + row;
        for (int q = 0; q < count; ++q) others[static_cast<size_t>(q)].Start(y);
        for (uint32_t k = k0; k < k1; ++k) {
            const TReliefBand::TRun run = pb.Runs[k];
            const int32_t x0 = pb.OwnX + run.X;
            TurnedMaskRow(mask, rot, x0, y, run.Len, blue.data());
            for (int32_t i = 0; i < run.Len; ++i) {
                uint8_t& pByte = pb.Bytes[run.At + static_cast<size_t>(i)];
                if (pByte == 0) continue;
                const uint32_t a = pByte & kBandFieldMask;
                for (int q = 0; q < count; ++q) {
                    uint8_t* qByte = nullptr;
                    if (!others[static_cast<size_t>(q)].Reach(x0 + i, blue[static_cast<size_t>(i)], qByte)) continue;
                    const uint32_t b = qByte != nullptr ? (*qByte & kBandFieldMask) : 0u;
                    if (a != 0 && (b == 0 || b < a))
                        pByte = kBandReached;
                    else if ((a != 0 && a < b) || (a == 0 && b > 0))
                        *qByte = kBandReached;
                }
            }
        }
    }
    // Where the piece lies itself (a = 0): a neighbour's border there goes.
    const uint8_t id = game.Pieces[static_cast<size_t>(piece)].MaskId;
    for (int q = 0; q < count; ++q) {
        TReliefBand& qb = bands[static_cast<size_t>(nbs[q])];
        for (int32_t row = 0; row < qb.BandH; ++row) {
            const int32_t y = qb.OwnY + row;
            if (y < pb.OwnY || int64_t{y} >= int64_t{pb.OwnY} + pb.OwnH) continue;
            for (uint32_t k = qb.RowRun[static_cast<size_t>(row)]; k < qb.RowRun[static_cast<size_t>(row) + 1]; ++k) {
                const TReliefBand::TRun run = qb.Runs[k];
                // The part of the run over the piece's own box.
                const int32_t x0 = std::max(qb.OwnX + run.X, pb.OwnX);
                const int32_t x1 = static_cast<int32_t>(
                    std::min<int64_t>(int64_t{qb.OwnX} + run.X + run.Len, int64_t{pb.OwnX} + pb.OwnW));
                if (x0 >= x1) continue;
                if (blue.size() < static_cast<size_t>(x1 - x0)) blue.resize(static_cast<size_t>(x1 - x0));
                TurnedMaskRow(mask, rot, x0, y, x1 - x0, blue.data());
                uint8_t* bytes = &qb.Bytes[run.At + static_cast<size_t>(x0 - qb.OwnX - run.X)];
                for (int32_t i = 0; i < x1 - x0; ++i)
                    if ((bytes[i] & kBandFieldMask) != 0 && blue[static_cast<size_t>(i)] == id) bytes[i] = kBandReached;
            }
        }
    }
}

namespace {

// Where two joined pieces' borders meet, only one survives; each pair of
// joined neighbours is met once, the lower index first.
void ClearJoinedEdges(TGameState& game, int rot) {
    const int32_t n = PieceCount(game);
    std::array<int32_t, 8> nbs{};
    for (int32_t i = 0; i < n; ++i) {
        const int count = CollectJoinedNeighbours(game, n, i, nbs);
        if (count > 0) ApplyJoinRule(game, rot, i, nbs.data(), count);
    }
}

}  // namespace

namespace {

// The piece's box cut to the picture w0 x h0 inside the mask's strips:
// nothing of a piece lies in the strips.
TClip PictureBox(const TJigParams& jig, const TPiece& p, const TDib& mask, int32_t w0, int32_t h0) {
    TClip c = ClipToMask(GetPieceRectForRotation(jig, p, 0), mask);
    c.W = std::min(c.W, w0 - c.X);
    c.H = std::min(c.H, h0 - c.Y);
    return c;
}

}  // namespace

void BuildReliefMaps(TGameState& game, TReliefOptions& opts, TEngineHost& host) {
    opts.WoodWidth = WoodWidthFor(opts.WoodStyle);
    SortGroupOrder(game);
    TReliefMaps& maps = game.ReliefMaps;
    maps.Clear();
    const bool emboss = HasEmboss(opts.EmbossStyle);
    const int32_t woodWidth = opts.WoodWidth;
    if (!emboss && woodWidth == 0) return;
    if (woodWidth > 0) AssignEdgeSlots(game);
    const int rotations = game.JigP.Rotate ? 4 : 1;
    const TDib& mask = game.ImageSlots[IS_MASK];
    const bool usable = mask.Bits != nullptr && mask.Width > kMaskStrip && mask.Height > kMaskStrip &&
                        (mask.BytesPerPixel == 3 || mask.BytesPerPixel == 4);
    if (!usable) {
        for (int r = 0; r < rotations; ++r) host.StepProgress();
        return;
    }
    // The picture inside the mask's strips: turned boxes and shades use it.
    const int32_t w0 = mask.Width - kMaskStrip, h0 = mask.Height - kMaskStrip;
    const int32_t n = PieceCount(game);
    if (emboss && rotations == 4) {
        maps.ShadeW = w0;
        maps.ShadeH = h0;
        // Only piece pixels are ever read, and each is written below: no fill.
        for (auto& plane : maps.Shades)
            plane.reset(new (std::nothrow) uint8_t[static_cast<size_t>(w0) * static_cast<size_t>(h0)]);
        if (!maps.Shades[0] || !maps.Shades[1] || !maps.Shades[2]) {
            for (auto& plane : maps.Shades) plane.reset();
        }
    }
    if (woodWidth > 0) {
        maps.WoodWidth = woodWidth;
        for (int r = 0; r < rotations; ++r) maps.Bands[static_cast<size_t>(r)].resize(static_cast<size_t>(n));
    }

    TScratch scratch;
    ReadBlue(mask, scratch);
    std::array<TOwnRuns, 4> turns;
    // Where each band's spans start in its turn's store; the bands see them
    // once the store has stopped growing.
    std::array<std::vector<size_t>, 4> spansAt;
    if (woodWidth > 0)
        for (int r = 0; r < rotations; ++r) spansAt[static_cast<size_t>(r)].assign(static_cast<size_t>(n), kNoSpans);
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        const TClip c = PictureBox(game.JigP, p, mask, w0, h0);
        if (c.W <= 0 || c.H <= 0) continue;
        ScanPiece(c, p.MaskId, scratch);
        if (emboss) EmbossPiece(mask, c, opts.EmbossStyle, scratch, maps);
        if (woodWidth == 0) continue;
        TOwnRuns& t0 = turns[0];
        t0.W = c.W, t0.H = c.H;
        t0.Runs.assign(scratch.Runs.begin(), scratch.Runs.end());
        t0.RowRuns.assign(scratch.RowRuns.begin(), scratch.RowRuns.end());
        if (rotations == 4) TurnRuns(scratch, c.W, c.H, turns, scratch.Columns);
        const bool idAround = p.MaskId != 0 && IdAround(scratch, c, woodWidth, w0, h0, p.MaskId);
        for (int r = 0; r < rotations; ++r) {
            const TClip t = TurnBox(c, r, w0, h0);
            const int32_t maskW = r % 2 == 0 ? mask.Width : mask.Height;
            const int32_t maskH = r % 2 == 0 ? mask.Height : mask.Width;
            TReliefBand& band = maps.Bands[static_cast<size_t>(r)][static_cast<size_t>(i)];
            BuildBand(band, turns[static_cast<size_t>(r)], t.X, t.Y, woodWidth, maskW, maskH, scratch);
            spansAt[static_cast<size_t>(r)][static_cast<size_t>(i)] =
                SetOwnSpans(band, turns[static_cast<size_t>(r)], mask, r, p.MaskId, idAround, scratch,
                            maps.OwnSpanStore[static_cast<size_t>(r)]);
        }
    }
    scratch = TScratch{};
    if (woodWidth > 0)
        for (int r = 0; r < rotations; ++r) LinkOwnSpans(maps, r, spansAt[static_cast<size_t>(r)]);
    for (int r = 0; r < rotations; ++r) {
        if (woodWidth > 0) ClearJoinedEdges(game, r);
        host.StepProgress();
    }
}

uint16_t ReliefEdgeWord(TGameState& game, int rot, int32_t x, int32_t y) {
    uint16_t word = 0;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i)
        if (ReliefReach(game, rot, i, x, y).Reached)
            word = static_cast<uint16_t>(word | game.Pieces[static_cast<size_t>(i)].EdgeBits);
    return word;
}

uint32_t ReliefStepWord(TGameState& game, int rot, int32_t x, int32_t y) {
    uint32_t word = 0;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        const TEdgeReach r = ReliefReach(game, rot, i, x, y);
        const int32_t slot = game.Pieces[static_cast<size_t>(i)].EdgeSlot;
        if (r.Reached && slot >= 0 && slot < kReliefSlotCount)
            word = (word & ~(7u << (3 * slot))) | (r.Field() << (3 * slot));
    }
    return word;
}

void ResetMaskRelief(const TDib& mask) {
    if (mask.Bits == nullptr || mask.Width <= 0 || mask.Height <= 0 || mask.BytesPerPixel < 3) return;
    for (int32_t y = 0; y < mask.Height; ++y) {
        uint8_t* p = DibScanLine(mask, y);
        for (int32_t x = 0; x < mask.Width; ++x, p += mask.BytesPerPixel) {
            p[1] = 0;
            p[2] = kMaskFlatShade;
        }
    }
}

int64_t ReliefMemoryNeed(const TJigParams& jig, const TReliefOptions& relief) {
    const int64_t w = std::max(jig.ImageW, 0), h = std::max(jig.ImageH, 0);
    const bool emboss = HasEmboss(relief.EmbossStyle);
    const int64_t woodWidth = WoodWidthFor(relief.WoodStyle);
    if (!emboss && woodWidth == 0) return 0;
    const int64_t turns = jig.Rotate ? 4 : 1;
    const int64_t mask = (w + kMaskStrip) * (h + kMaskStrip);
    int64_t need = 0;
    if (emboss && jig.Rotate) need += 3 * w * h;
    if (woodWidth > 0) {
        const int64_t tile = std::max(jig.TileS, 8);
        const int64_t pieces = std::max(jig.TotalTileNum, 0) + 1;
        need += turns * (16 * woodWidth * w * h / tile + pieces * static_cast<int64_t>(sizeof(TReliefBand)));
    }
    // Scratch: the mask's ids, and a piece's plane, as large as the picture
    // for a frame piece.
    need += mask + (HasFramePiece(jig) ? w * h : 0);
    return need;
}

void FreeReliefMaps(TGameState& game) {
    game.ReliefMaps.Clear();
    for (int r = 0; r < 4; ++r) FreeMemoryMap(game.ImageSlots[IS_EDGES + r]);
}

uint8_t ClampShade(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace px
