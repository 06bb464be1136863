/*
 * Turns fifteen tables of integer design points into float Bezier outlines, copies one outline
 * (optionally mirrored) for an edge, picks that outline at random from a level's allowed list, and
 * rasterises a chain of cubic segments with short pen lines. BuildKnobOutlines must fill the
 * outline array before any pick or copy reads it. Each pick makes exactly two generator draws, so
 * the order of picks decides every later random value.
 */
#include "engine/knoboutlines.h"

#include <cmath>

#include "engine/cutterlines.h"
#include "engine/mathutil.h"

namespace px {

namespace {

// Points are signed 16-bit because several outlines reach above the design box (y of -1, -3, -4);
// Count is at most 37 here, within kKnobOutlineMaxPoints.
struct TOutlineData {
    int32_t Count;
    int16_t Points[kKnobOutlineMaxPoints][2];
};

// The built-in outlines as x, y pairs in the 128 x 64 design box: every one
// runs from (0, 31) to (127, 31); point 3k starts segment k, 3k+1 and 3k+2
// are its control points. Outline 11 is the S-wave of edges at picture
// pieces.
constexpr TOutlineData kOutlineData[kKnobOutlineCount] = {
    // 0
    {25, {
         {0,31}, {11,32}, {21,44}, {37,44}, {47,45}, {52,39}, {54,32}, {55,17},
         {41,17}, {43,9}, {43,4}, {50,-1}, {64,0}, {77,-1}, {84,4}, {84,9},
         {86,17}, {72,17}, {73,32}, {75,39}, {80,45}, {90,44}, {106,44}, {116,32},
         {127,31},
    }},
    // 1
    {13, {
         {0,31}, {14,31}, {24,27}, {31,19}, {43,6}, {48,0}, {64,0}, {79,0},
         {84,6}, {96,19}, {103,27}, {113,31}, {127,31},
    }},
    // 2
    {31, {
         {0,31}, {7,31}, {14,39}, {21,40}, {30,44}, {40,42}, {40,35}, {40,29},
         {27,27}, {34,16}, {37,11}, {44,9}, {51,7}, {55,5}, {58,6}, {64,6},
         {69,6}, {72,5}, {76,7}, {83,9}, {90,11}, {93,16}, {100,27}, {87,29},
         {87,35}, {87,42}, {97,44}, {106,40}, {113,39}, {120,31}, {127,31},
    }},
    // 3
    {37, {
         {0,31}, {6,31}, {15,36}, {35,35}, {44,33}, {45,34}, {53,30}, {53,26},
         {53,23}, {53,20}, {46,18}, {43,15}, {43,10}, {43,2}, {52,0}, {59,0},
         {61,0}, {62,0}, {64,0}, {65,0}, {66,0}, {68,0}, {75,0}, {84,2},
         {84,10}, {84,15}, {81,18}, {74,20}, {74,23}, {74,26}, {74,30}, {82,34},
         {83,33}, {92,35}, {112,36}, {121,31}, {127,31},
    }},
    // 4
    {25, {
         {0,31}, {25,31}, {32,47}, {46,47}, {65,46}, {66,40}, {66,32}, {67,28},
         {63,20}, {58,20}, {54,20}, {51,24}, {47,24}, {41,25}, {39,22}, {38,19},
         {37,-3}, {74,-4}, {81,7}, {86,14}, {88,26}, {98,29}, {107,32}, {118,32},
         {127,31},
    }},
    // 5
    {28, {
         {0,31}, {14,31}, {29,34}, {52,34}, {58,33}, {60,31}, {60,25}, {58,14},
         {40,16}, {35,9}, {33,5}, {34,0}, {40,0}, {47,0}, {72,0}, {82,0},
         {88,2}, {90,4}, {90,8}, {90,14}, {85,19}, {85,24}, {85,33}, {88,34},
         {96,34}, {106,34}, {115,31}, {127,31},
    }},
    // 6
    {31, {
         {0,31}, {13,24}, {47,29}, {36,41}, {30,48}, {29,59}, {40,61}, {48,61},
         {45,55}, {51,55}, {58,55}, {55,61}, {64,61}, {74,59}, {67,45}, {64,41},
         {61,36}, {52,20}, {64,19}, {73,19}, {70,24}, {76,24}, {82,24}, {79,19},
         {89,19}, {101,21}, {93,34}, {89,41}, {84,57}, {117,31}, {127,31},
    }},
    // 7
    {28, {
         {0,31}, {8,27}, {14,20}, {32,21}, {45,23}, {45,35}, {53,43}, {56,48},
         {68,50}, {69,41}, {69,33}, {55,20}, {69,17}, {78,18}, {76,23}, {82,24},
         {88,23}, {86,17}, {95,17}, {108,19}, {99,30}, {96,41}, {95,48}, {102,47},
         {106,44}, {112,39}, {121,31}, {127,31},
    }},
    // 8
    {25, {
         {0,31}, {7,31}, {25,37}, {32,41}, {40,46}, {54,48}, {50,38}, {45,27},
         {39,17}, {51,15}, {60,14}, {56,21}, {64,21}, {71,21}, {67,14}, {76,15},
         {88,17}, {82,27}, {77,38}, {73,48}, {87,46}, {95,41}, {102,37}, {120,31},
         {127,31},
    }},
    // 9
    {25, {
         {0,31}, {8,30}, {17,42}, {30,52}, {42,62}, {56,60}, {50,46}, {48,39},
         {32,24}, {50,22}, {59,22}, {58,29}, {64,29}, {69,29}, {68,22}, {77,22},
         {95,24}, {79,39}, {77,46}, {71,60}, {85,62}, {97,52}, {110,42}, {119,30},
         {127,31},
    }},
    // 10
    {13, {
         {0,31}, {9,32}, {18,45}, {30,42}, {43,43}, {43,25}, {64,26}, {84,25},
         {84,43}, {97,42}, {109,45}, {118,32}, {127,31},
    }},
    // 11
    {13, {
         {0,31}, {13,24}, {24,19}, {35,19}, {44,18}, {58,19}, {64,31}, {70,43},
         {84,44}, {93,43}, {104,43}, {115,38}, {127,31},
    }},
    // 12
    {19, {
         {0,31}, {25,31}, {30,56}, {64,55}, {77,55}, {81,50}, {84,43}, {80,33},
         {73,31}, {64,31}, {53,28}, {46,29}, {44,21}, {43,13}, {51,7}, {64,8},
         {93,4}, {106,32}, {127,31},
    }},
    // 13
    {19, {
         {0,31}, {12,32}, {24,20}, {35,33}, {43,45}, {39,57}, {54,59}, {70,57},
         {71,44}, {64,31}, {57,18}, {58,5}, {74,3}, {89,5}, {85,17}, {93,29},
         {104,42}, {116,24}, {127,31},
    }},
    // 14
    {19, {
         {0,31}, {12,34}, {23,14}, {35,20}, {47,29}, {20,47}, {32,57}, {48,64},
         {60,52}, {64,31}, {68,10}, {80,-2}, {96,5}, {108,15}, {81,33}, {93,42},
         {105,48}, {116,24}, {127,31},
    }},
};

// Any id outside 0..14 falls back to outline 0, so an id from the level can never index past the
// outline table.
int32_t ValidId(int32_t id) { return id >= 0 && id < kKnobOutlineCount ? id : 0; }

// A count larger than the list (or negative) still makes its draw, but an
// index past the list takes entry 0 instead of reading beyond it.
void PickFrom(TRandom& rng, const TKnobOutlines& outlines, const int32_t* ids, uint32_t listSize, int32_t count,
              TKnobPoints& points, int32_t& id, bool& mirrored) {
    // The index draw always comes before the mirror draw, and both always happen, even for a
    // one-entry list, so the generator advances by the same two steps on every pick.
    uint32_t index = rng.Random(static_cast<uint32_t>(count));
    // Only the list bound is checked here; the id found is still passed through ValidId on the
    // next line.
    if (index >= listSize) index = 0;
    id = ValidId(ids[index]);
    mirrored = rng.Random(2) != 0;
    points = CopyKnobOutline(outlines[id], mirrored);
}

// Repeated multiplication, so exponent 0 gives exactly 1 even for base 0; the Bezier weights rely
// on this at t = 0 and t = 1.
float Power(float base, int32_t exponent) {
    float r = 1.0f;
    for (int32_t i = 0; i < exponent; ++i) r *= base;
    return r;
}

}  // namespace

// Each outline is reset first, so points past Count stay (0, 0) rather than keeping earlier data.
void BuildKnobOutlines(TKnobOutlines& outlines) {
    for (int32_t i = 0; i < kKnobOutlineCount; ++i) {
        const TOutlineData& data = kOutlineData[i];
        TKnobOutline& o = outlines[i];
        o = TKnobOutline{};
        for (int32_t j = 0; j < data.Count; ++j)
            o.Points[j] = {static_cast<float>(data.Points[j][0]), static_cast<float>(data.Points[j][1])};
        // Size counts 8 bytes per point (two floats), and Count is derived back from it, so both
        // always agree: 25 points give Size 200 and Count 25.
        o.Size = data.Count * 8;
        o.Count = o.Size / 8;
        // Every table starts at (0, 31) and ends at (127, 31), so BaseY is 31 and Length 127 for
        // all fifteen.
        o.BaseY = Round(o.Points[0].Y);
        o.Length = Round(o.Points[o.Count - 1].X);
    }
}

TKnobPoints CopyKnobOutline(const TKnobOutline& outline, bool mirrored) {
    TKnobPoints p;
    p.Count = outline.Count;
    p.BaseY = outline.BaseY;
    p.Length = outline.Length;
    for (int32_t j = 0; j < outline.Count; ++j) {
        if (mirrored) {
            // Mirroring reverses the point order as well as x, so segment starts stay at indices
            // 3k and control points keep their roles.
            const TFloatPoint& q = outline.Points[outline.Count - 1 - j];
            // Example, outline 0 mirrored: point 1 comes from point 23 (116, 32) and becomes (127
            // - 116, 32) = (11, 32).
            p.Points[j] = {static_cast<float>(outline.Length) - q.X, q.Y};
        } else {
            p.Points[j] = outline.Points[j];
        }
    }
    return p;
}

void PickKnobOutline(TRandom& rng, const TKnobOutlines& outlines, const TKnobChoice& choice, TKnobPoints& points,
                     int32_t& id, bool& mirrored) {
    PickFrom(rng, outlines, choice.KnobIds.data(), static_cast<uint32_t>(choice.KnobIds.size()), choice.KnobCount, points,
             id, mirrored);
}

void PickWaveOutline(TRandom& rng, const TKnobOutlines& outlines, const TKnobChoice& choice, TKnobPoints& points,
                     int32_t& id, bool& mirrored) {
    PickFrom(rng, outlines, choice.WaveIds.data(), static_cast<uint32_t>(choice.WaveIds.size()), choice.WaveCount,
             points, id, mirrored);
}

// Extended precision keeps small factorials exact; n below 2 skips the loop and returns 1.
long double Factorial(int32_t n) {
    long double r = 1.0L;
    for (int32_t i = 2; i <= n; ++i) r *= static_cast<long double>(i);
    return r;
}

// For n = 3 this yields the cubic weights 1, 3, 3, 1 for k = 0..3.
float Binomial(int32_t n, int32_t k) {
    return static_cast<float>(Factorial(n) / (Factorial(n - k) * Factorial(k)));
}

// Each segment shares its end point with the next segment's start, so the polylines of consecutive
// segments meet at a common pixel.
void DrawBezierPath(const TDib& dib, const TFloatPoint* points, int32_t count, TColor colour) {
    float w[4];
    // Weight i multiplies s^i t^(3-i), so at t = 0 the sum is q[3] and at t = 1 it is q[0]:
    // parameter j walks from the segment's end point back to its start.
    for (int32_t i = 0; i < 4; ++i) w[i] = Binomial(3, i);
    // Trailing points that do not complete a segment are ignored, and a count of 0 draws nothing.
    const int32_t segments = count >= 1 ? (count - 1) / 3 : 0;
    for (int32_t k = 0; k < segments; ++k) {
        const TFloatPoint* q = points + 3 * k;
        const float cx = q[3].X - q[0].X;
        const float cy = q[3].Y - q[0].Y;
        const float d = std::sqrt(cx * cx + cy * cy);
        // The step count follows the chord: a 127-pixel chord gives Round(42.33) = 42 steps and 43
        // evaluated points; very short chords still get one step and very long ones at most 150.
        int32_t m = Round(d / 3.0f);
        if (m < 1) m = 1;
        if (m > 150) m = 150;
        const float step = 1.0f / static_cast<float>(m);
        int32_t prevX = 0;
        int32_t prevY = 0;
        for (int32_t j = 0; j <= m; ++j) {
            // The last parameter is exactly 1, not m * step, so the segment
            // ends on its start point as exactly as it begins on its end
            // point; otherwise a joint that lies near a half pixel could
            // round apart and leave a gap between two segments.
            const float t = j == m ? 1.0f : static_cast<float>(j) * step;
            const float s = 1.0f - t;
            float x = 0.0f;
            float y = 0.0f;
            for (int32_t i = 0; i < 4; ++i) {
                const float b = w[i] * Power(s, i) * Power(t, 3 - i);
                x += b * q[i].X;
                y += b * q[i].Y;
            }
            // Points are rounded to pixels before drawing, so steps that land on the same pixel
            // give zero-length lines.
            const int32_t px = Round(x);
            const int32_t py = Round(y);
            // The first evaluated point only seeds prevX and prevY; lines start from the second
            // one.
            if (j > 0) PenLine(dib, prevX, prevY, px, py, colour);
            prevX = px;
            prevY = py;
        }
    }
}

}  // namespace px
