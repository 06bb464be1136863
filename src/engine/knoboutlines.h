#pragma once
// The fifteen built-in knob outlines, the random pick of one for an edge, and
// the single-precision Bezier evaluation that turns an outline into pixels.
//
// An outline is a chain of cubic Bezier segments in a 128 x 64 design box: it
// starts at (0, 31), ends at (127, 31), and y below 31 lies on the knob's
// side of the edge. The cut stretches and turns it onto every edge it draws.
#include <array>
#include <cstdint>

#include "engine/random.h"
#include "imaging/dib.h"

namespace px {

struct TFloatPoint {
    float X = 0.0f;
    float Y = 0.0f;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

constexpr int32_t kKnobOutlineCount = 15;
constexpr int32_t kKnobOutlineMaxPoints = 40;
// The outline of the shallow S-wave drawn where an edge meets a picture piece.
constexpr int32_t kWaveOutlineId = 11;

struct TKnobOutline {
    std::array<TFloatPoint, kKnobOutlineMaxPoints> Points{};
    int32_t Size = 0;    // bytes of point data in use, 8 per point
    int32_t Count = 0;   // points in use: 3 * segments + 1
    int32_t BaseY = 0;   // the baseline: the first point's y (31)
    int32_t Length = 0;  // the design length: the last point's x (127)
};

using TKnobOutlines = std::array<TKnobOutline, kKnobOutlineCount>;

// Fills all fifteen outlines from the built-in point lists.
void BuildKnobOutlines(TKnobOutlines& outlines);

// A copy of one outline's points as an edge uses it (possibly mirrored).
struct TKnobPoints {
    std::array<TFloatPoint, kKnobOutlineMaxPoints> Points{};
    int32_t Count = 0;
    int32_t BaseY = 0;
    int32_t Length = 0;
};

// Mirrored: point j is (Length - x, y) of point Count - 1 - j, so the copy
// still runs from x = 0 to x = Length but with the shape reversed.
TKnobPoints CopyKnobOutline(const TKnobOutline& outline, bool mirrored);

// Which outlines the level allows: for knob edges, and for the waves at
// picture pieces. Set by the cut before any edge is drawn.
constexpr int32_t kMaxKnobChoices = 50;
struct TKnobChoice {
    std::array<int32_t, kMaxKnobChoices> KnobIds{};
    int32_t KnobCount = 0;
    std::array<int32_t, 1> WaveIds{kWaveOutlineId};
    int32_t WaveCount = 0;
};

// Two draws, in this order: the index into the choice list (Random(count)),
// then the mirror bit (Random(2)). A count of 0 or 1 picks entry 0 and still
// advances the generator. Counts beyond the list and ids that are not
// outlines are taken as 0, so a bad list can never index past the tables.
void PickKnobOutline(TRandom& rng, const TKnobOutlines& outlines, const TKnobChoice& choice, TKnobPoints& points,
                     int32_t& id, bool& mirrored);
// The same over the one-entry wave list.
void PickWaveOutline(TRandom& rng, const TKnobOutlines& outlines, const TKnobChoice& choice, TKnobPoints& points,
                     int32_t& id, bool& mirrored);

// 1 for n < 2, else 2 * 3 * ... * n, in extended precision.
long double Factorial(int32_t n);
// n! / ((n - k)! * k!) as a single-precision float.
float Binomial(int32_t n, int32_t k);

// Draws (count - 1) / 3 cubic segments in colour onto a 24-bit bitmap.
// Segment k (points 3k..3k+3) is evaluated at m + 1 parameter values, m being
// a third of its chord (at least 1, at most 150), from its end point back to
// its start point, in 32-bit floats, and drawn as one polyline whose last
// point is not drawn; pixels outside the bitmap are skipped.
void DrawBezierPath(const TDib& dib, const TFloatPoint* points, int32_t count, TColor colour);

}  // namespace px
