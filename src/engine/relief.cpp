#include "engine/relief.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/pieces.h"
#include "engine/piecetable.h"

namespace px {

namespace {

// --- Emboss constants --------------------------------------------------------
//
// Directions in the order of the weights: left, up, right, down, up-left,
// up-right, down-right, down-left. Axis runs count 128 per step, diagonal
// runs 181 (128 * sqrt 2, rounded).
struct TEmbossStyle {
    int R;                  // reach in axis steps
    std::array<int, 8> W;   // weights by direction
};
constexpr std::array<TEmbossStyle, 4> kEmbossStyles = {{
    {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {2, {20, 20, -20, -20, 40, 10, -40, -10}},      // paper
    {3, {10, 10, -10, -10, 20, 5, -20, -5}},        // cardboard
    {4, {8, 8, -8, -8, 12, 5, -12, -5}},            // fat card
}};
constexpr int kAxisStep = 128;
constexpr int kDiagonalStep = 181;

bool HasEmboss(uint8_t style) { return style >= 1 && style <= 3; }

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
constexpr bool WeightsCancel(const TEmbossStyle& s) {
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
    std::vector<uint8_t> Shift;     // one map row of a piece's border: smallest shift, 0xFF none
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

// Rows of a piece lie a whole plane, mask or map row apart, too far for the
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

template <int Style, int Half>
inline TShadeBytes ShadeHalf(const TShadeTerms& t) {
    constexpr TEmbossStyle st = kEmbossStyles[Style];
    constexpr int R = st.R;
    constexpr int g0 = DiagonalGain(R, 0), g1 = DiagonalGain(R, 1);
    TShorts sum = Widen<Half>(t.Axis) * static_cast<int16_t>(st.W[0] * kAxisStep) +
                  Widen<Half>(t.Near1) * static_cast<int16_t>(st.W[4] * (g0 - g1)) +
                  Widen<Half>(t.Far1) * static_cast<int16_t>(st.W[5] * (g0 - g1));
    if constexpr (g1 != 0)
        sum += Widen<Half>(t.Near2) * static_cast<int16_t>(st.W[4] * g1) +
               Widen<Half>(t.Far2) * static_cast<int16_t>(st.W[5] * g1);
    sum = -sum;
    // Divide by 128 truncating toward zero, then keep within +-127.
    TShorts e = (sum + ((sum >> 15) & 127)) >> 7;
    e = e > 127 ? 127 : e;
    e = e < -127 ? -127 : e;
    return __builtin_convertvector(e + static_cast<int16_t>(kMaskFlatShade), TShadeBytes);
}

template <int Style>
void ShadeRun(const uint8_t* centre, ptrdiff_t rowStep, int32_t n, uint8_t* red, int32_t bpp) {
    constexpr TEmbossStyle st = kEmbossStyles[Style];
    constexpr int R = st.R;
    static_assert(st.W[1] == st.W[0] && st.W[2] == -st.W[0] && st.W[3] == -st.W[0] && st.W[6] == -st.W[4] &&
                  st.W[7] == -st.W[5]);
    const ptrdiff_t up = -rowStep, down = rowStep;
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
        TShadeTerms t;
        t.Axis = count(-1) + count(up) - count(1) - count(down);
        const TBytes ul = Load16(c + up - 1), dr = Load16(c + down + 1);
        const TBytes ur = Load16(c + up + 1), dl = Load16(c + down - 1);
        t.Near1 = ul - dr;
        t.Far1 = ur - dl;
        t.Near2 = (ul & Load16(c + 2 * (up - 1))) - (dr & Load16(c + 2 * (down + 1)));
        t.Far2 = (ur & Load16(c + 2 * (up + 1))) - (dl & Load16(c + 2 * (down - 1)));
        uint8_t shade[kShadeLanes];
        const TShadeBytes lo = ShadeHalf<Style, 0>(t), hi = ShadeHalf<Style, 1>(t);
        std::memcpy(shade, &lo, sizeof lo);
        std::memcpy(shade + sizeof lo, &hi, sizeof hi);
        const int32_t m = std::min(kShadeLanes, n - x0);
        uint8_t* out = red + static_cast<ptrdiff_t>(x0) * bpp;
        for (int32_t i = 0; i < m; ++i) out[static_cast<ptrdiff_t>(i) * bpp] = shade[i];
    }
}

// Every pixel of the piece gets 128 + its shade, zero included, so the
// result never depends on what an earlier build left in the red byte.
template <int Style>
void EmbossPiece(const TDib& mask, const TClip& c, const TScratch& s) {
    const int32_t bpp = mask.BytesPerPixel;
    for (int32_t y = 0; y < c.H; ++y) {
        const uint8_t* planeRow = s.Plane.data() + static_cast<size_t>(y + kPad) * static_cast<size_t>(s.PlaneW) + kPad;
        uint8_t* maskRow = DibScanLine(mask, c.Y + y) + static_cast<ptrdiff_t>(c.X) * bpp + 2;
        if (y + kAheadRows < c.H) PrefetchRow(maskRow - static_cast<ptrdiff_t>(kAheadRows) * mask.Stride, c.W * bpp);
        for (int32_t r = s.RowRuns[static_cast<size_t>(y)]; r < s.RowRuns[static_cast<size_t>(y) + 1]; ++r) {
            const int32_t a = s.Runs[2 * static_cast<size_t>(r)], b = s.Runs[2 * static_cast<size_t>(r) + 1];
            ShadeRun<Style>(planeRow + a, s.PlaneW, b - a, maskRow + static_cast<ptrdiff_t>(a) * bpp, bpp);
        }
    }
}

void EmbossPiece(const TDib& mask, const TClip& c, uint8_t style, const TScratch& s) {
    switch (style) {
        case 1: EmbossPiece<1>(mask, c, s); break;
        case 2: EmbossPiece<2>(mask, c, s); break;
        case 3: EmbossPiece<3>(mask, c, s); break;
        default: break;
    }
}

// --- Join-edge maps ---------------------------------------------------------------

uint8_t* MapPixel(const TDib& map, int32_t x, int32_t y) { return DibPixelPtr(map, x, y); }

uint32_t LoadSteps(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p + 2, 4);
    return v;
}
void StoreSteps(uint8_t* p, uint32_t v) { std::memcpy(p + 2, &v, 4); }
uint16_t LoadEdge(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The piece at every diagonal shift from woodWidth down to 0: each map pixel
// it reaches gets its bit and, in its field, the smallest shift that reaches
// it (0 when the piece lies there unshifted). Done a map row at a time: the
// shifted runs of the rows above are laid into a row of shifts, largest
// shift first so smaller ones overwrite it, then the row is stored.
void BorderPiece(const TDib& map, const TClip& c, int32_t slot, int32_t woodWidth, TScratch& s) {
    const uint16_t bit = static_cast<uint16_t>(1u << slot);
    const uint32_t keep = ~(7u << (3 * slot));
    std::array<uint32_t, 8> field{};
    for (uint32_t a = 0; a < 8; ++a) field[a] = a << (3 * slot);
    const int32_t rowW = c.W + woodWidth;
    s.Shift.resize(static_cast<size_t>(rowW));
    uint8_t* shift = s.Shift.data();
    const int32_t yEnd = std::min<int32_t>(c.Y + c.H + woodWidth, map.Height);
    for (int32_t my = c.Y; my < yEnd; ++my) {
        std::memset(shift, 0xFF, static_cast<size_t>(rowW));
        int32_t lo = rowW, hi = 0;
        for (int32_t a = woodWidth; a >= 0; --a) {
            const int32_t y = my - a - c.Y;
            if (y < 0 || y >= c.H) continue;
            for (int32_t r = s.RowRuns[static_cast<size_t>(y)]; r < s.RowRuns[static_cast<size_t>(y) + 1]; ++r) {
                const int32_t x0 = s.Runs[2 * static_cast<size_t>(r)] + a;
                const int32_t x1 = s.Runs[2 * static_cast<size_t>(r) + 1] + a;
                std::memset(shift + x0, a, static_cast<size_t>(x1 - x0));
                lo = std::min(lo, x0);
                hi = std::max(hi, x1);
            }
        }
        hi = std::min(hi, map.Width - c.X);
        if (my + kAheadRows < yEnd)
            PrefetchRow(MapPixel(map, c.X, my + kAheadRows), std::min(rowW, map.Width - c.X) * kReliefBytesPerPixel);
        if (lo >= hi) continue;
        uint8_t* p = MapPixel(map, c.X + lo, my);
        for (int32_t x = lo; x < hi;) {
            const uint8_t a = shift[x];
            if (a == 0xFF) {
                // The frame piece's rows are long and mostly not reached.
                const int32_t skip = x + 8 <= hi && Load64(shift + x) == ~uint64_t{0} ? 8 : 1;
                x += skip;
                p += skip * kReliefBytesPerPixel;
                continue;
            }
            const uint16_t edge = static_cast<uint16_t>(LoadEdge(p) | bit);
            std::memcpy(p, &edge, 2);
            StoreSteps(p, (LoadSteps(p) & keep) | field[a & 7u]);
            ++x;
            p += kReliefBytesPerPixel;
        }
    }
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

// Where two joined pieces' borders meet, only one survives: at every pixel
// both reach, the larger shift is cleared (a piece lying there unshifted
// counts as the smallest), equal shifts both stay.
void ClearJoinedEdges(const TGameState& game, const TDib& map, int rotation, int32_t woodWidth) {
    // What the pixel loop needs of a neighbour, looked up once per piece.
    struct TJoined {
        uint16_t Bit;
        int32_t Shift;
        int64_t X0, Y0, X1, Y1;  // widened box, right and bottom excluded
    };
    const int32_t n = PieceCount(game);
    std::array<int32_t, 8> nbs{};
    std::array<TJoined, 8> joined{};
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        // Only the pairs whose first index is i; each pair is met once.
        const int count = CollectJoinedNeighbours(game, n, i, nbs);
        if (count == 0) continue;
        for (int k = 0; k < count; ++k) {
            const TPiece& q = game.Pieces[static_cast<size_t>(nbs[static_cast<size_t>(k)])];
            const TPieceRect r = GetPieceRectForRotation(game.JigP, q, rotation);
            joined[static_cast<size_t>(k)] = {static_cast<uint16_t>(q.EdgeBits), 3 * q.EdgeSlot, r.X, r.Y,
                                              int64_t{r.X} + r.W + woodWidth, int64_t{r.Y} + r.H + woodWidth};
        }
        TPieceRect wide = GetPieceRectForRotation(game.JigP, p, rotation);
        wide.W += woodWidth;
        wide.H += woodWidth;
        const TClip c = ClipToMask(wide, map);
        const uint16_t pBit = static_cast<uint16_t>(p.EdgeBits);
        const int32_t pShift = 3 * p.EdgeSlot;
        for (int32_t y = c.Y; y < c.Y + c.H; ++y) {
            if (y + kAheadRows < c.Y + c.H) PrefetchRow(MapPixel(map, c.X, y + kAheadRows), c.W * kReliefBytesPerPixel);
            uint8_t* px = MapPixel(map, c.X, y);
            for (int32_t x = c.X; x < c.X + c.W; ++x, px += kReliefBytesPerPixel) {
                const uint16_t edge = LoadEdge(px);
                if ((edge & pBit) == 0 || edge == pBit) continue;
                const uint32_t a = (LoadSteps(px) >> pShift) & 7u;
                for (int k = 0; k < count; ++k) {
                    const TJoined& q = joined[static_cast<size_t>(k)];
                    if ((edge & q.Bit) == 0 || x < q.X0 || y < q.Y0 || x >= q.X1 || y >= q.Y1) continue;
                    const uint32_t steps = LoadSteps(px);
                    const uint32_t b = (steps >> q.Shift) & 7u;
                    if (a != 0 && (b == 0 || b < a))
                        StoreSteps(px, steps & ~(7u << pShift));
                    else if (a != 0 && a < b)
                        StoreSteps(px, steps & ~(7u << q.Shift));
                    else if (a == 0 && b > 0)
                        StoreSteps(px, steps & ~(7u << q.Shift));
                }
            }
        }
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

uint16_t ReliefEdgeWord(const TDib& map, int32_t x, int32_t y) { return LoadEdge(MapPixel(map, x, y)); }
uint32_t ReliefStepWord(const TDib& map, int32_t x, int32_t y) { return LoadSteps(MapPixel(map, x, y)); }

namespace {

// A map of the mask's size, zero-filled. calloc hands large blocks over as
// fresh zero pages, so the zeroing costs nothing before the first write.
// (Asking for huge pages instead made the kernel compact memory while the
// game waited: several times slower on a cold open.) The memory is freed
// with std::free like any memory-only map.
bool CreateReliefMap(TDib& map, int32_t width, int32_t height) {
    // A rebuild (after an options change) keeps the memory it already has.
    if (map.Bits != nullptr && map.BytesPerPixel == kReliefBytesPerPixel && map.Width == width &&
        map.Height == height) {
        std::memset(map.Bits, 0, static_cast<size_t>(map.ImageSize));
        return true;
    }
    FreeReliefMap(map);
    const int64_t stride = int64_t{width} * kReliefBytesPerPixel;
    const int64_t size = stride * height;
    if (width < 1 || height < 1 || size > std::numeric_limits<int32_t>::max()) return false;
    void* bits = std::calloc(static_cast<size_t>(size), 1);
    if (bits == nullptr) return false;
    map.BytesPerPixel = kReliefBytesPerPixel;
    map.Stride = static_cast<int32_t>(stride);
    map.Width = width;
    map.Height = height;
    map.Bits = static_cast<uint8_t*>(bits);
    map.ImageSize = static_cast<int32_t>(size);
    return true;
}

// Gives every piece its slot in the join-edge maps; the slots are the same
// in every rotation.
void AssignEdgeSlots(TGameState& game) {
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.EdgeSlot = EdgeSlotFor(game.JigP, i);
        p.EdgeBits = 1 << p.EdgeSlot;
    }
}

// Builds one rotation's map and shade. Reads the table only, so the
// rotations may be built side by side once the slots are assigned.
void BuildRotation(const TGameState& game, const TReliefOptions& opts, const TDib& mask, TDib& map, int rotation,
                   TScratch& scratch) {
    const int32_t woodWidth = WoodWidthFor(opts.WoodStyle);
    const bool emboss = HasEmboss(opts.EmbossStyle);
    const bool usable = mask.Bits != nullptr && mask.Width > 0 && mask.Height > 0 &&
                        (mask.BytesPerPixel == 3 || mask.BytesPerPixel == 4);
    // Every build starts from an empty map, the size of this mask.
    bool border = false;
    if (woodWidth > 0 && usable) border = CreateReliefMap(map, mask.Width, mask.Height);
    else FreeReliefMap(map);
    if (!usable) return;

    if (!border && !emboss) return;
    const int32_t n = PieceCount(game);
    ReadBlue(mask, scratch);
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        const TClip c = ClipToMask(GetPieceRectForRotation(game.JigP, p, rotation), mask);
        if (c.W == 0) continue;
        ScanPiece(c, p.MaskId, scratch);
        if (border) BorderPiece(map, c, p.EdgeSlot, woodWidth, scratch);
        if (emboss) EmbossPiece(mask, c, opts.EmbossStyle, scratch);
    }
    if (border) ClearJoinedEdges(game, map, rotation, woodWidth);
}

}  // namespace

void BuildRelief(TGameState& game, const TReliefOptions& opts, const TDib& mask, TDib& map, int rotation) {
    if (WoodWidthFor(opts.WoodStyle) > 0) AssignEdgeSlots(game);
    TScratch scratch;
    BuildRotation(game, opts, mask, map, rotation, scratch);
}

void BuildReliefMaps(TGameState& game, TReliefOptions& opts, TEngineHost& host) {
    opts.WoodWidth = WoodWidthFor(opts.WoodStyle);
    SortGroupOrder(game);
    if (!HasEmboss(opts.EmbossStyle) && opts.WoodWidth == 0) {
        FreeReliefMaps(game.ImageSlots);
        return;
    }
    if (opts.WoodWidth > 0) AssignEdgeSlots(game);
    const int rotations = game.JigP.Rotate ? 4 : 1;
    for (int r = rotations; r < 4; ++r) FreeReliefMap(game.ImageSlots[IS_EDGES + r]);
    TScratch scratch;  // shared by the rotations
    for (int r = 0; r < rotations; ++r) {
        const TDib& mask = game.ImageSlots[r == 0 ? IS_MASK : IS_MASKROT + r - 1];
        BuildRotation(game, opts, mask, game.ImageSlots[IS_EDGES + r], r, scratch);
        host.StepProgress();
    }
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

void FreeReliefMap(TDib& map) { FreeMemoryMap(map); }

void FreeReliefMaps(TImageSlots& slots) {
    for (int r = 0; r < 4; ++r) FreeReliefMap(slots[IS_EDGES + r]);
}

uint8_t ClampShade(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace px
