#include "engine/cutteredges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/cutterlines.h"
#include "engine/mathutil.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kInk = PieceColour(125, 0, 128);
constexpr TColor kFill = 0x00FF00;

const TKnobOutlines& Outlines() {
    static const TKnobOutlines o = [] {
        TKnobOutlines out;
        BuildKnobOutlines(out);
        return out;
    }();
    return o;
}

const TKnobTemplate& Template() {
    static const TKnobTemplate tpl = BuildKnobTemplate(Outlines());
    return tpl;
}

// Closes the edge from s to e with a frame `reach` pixels out on both sides
// (caps across both ends, lines parallel to the edge), fills one side and
// tells whether the fill stayed on its side. A gap anywhere in the edge
// would let it through.
::testing::AssertionResult SidesStayApart(TMask& m, TPoint s, TPoint e, int32_t reach) {
    const double dx = e.X - s.X;
    const double dy = e.Y - s.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double px = -dy / len;
    const double py = dx / len;
    const TPoint off{Round(px * reach), Round(py * reach)};
    const TPoint s1{s.X + off.X, s.Y + off.Y};
    const TPoint s2{s.X - off.X, s.Y - off.Y};
    const TPoint e1{e.X + off.X, e.Y + off.Y};
    const TPoint e2{e.X - off.X, e.Y - off.Y};
    for (const auto& [a, b] : {std::pair{s1, s}, {s, s2}, {e1, e}, {e, e2}, {s1, e1}, {s2, e2}})
        PenLineWithEnd(m, a.X, a.Y, b.X, b.Y, kInk);
    const double mx = (s.X + e.X) / 2.0;
    const double my = (s.Y + e.Y) / 2.0;
    const TPoint seed1{Round(mx + px * (reach - 3)), Round(my + py * (reach - 3))};
    const TPoint seed2{Round(mx - px * (reach - 3)), Round(my - py * (reach - 3))};
    if (m.At(seed1.X, seed1.Y) != kWhite || m.At(seed2.X, seed2.Y) != kWhite)
        return ::testing::AssertionFailure() << "a seed lies on the drawing";
    m.FillWhite(seed1.X, seed1.Y, kFill);
    if (m.At(seed2.X, seed2.Y) != kWhite) return ::testing::AssertionFailure() << "the fill got through the edge";
    return ::testing::AssertionSuccess();
}

// Every outline, plain and mirrored, both directions, at lengths from the
// template's smallest to long, straight and slanted, shallow and deep:
// the drawn edge always separates its two sides.
TEST(DrawOutlineEdge, EveryOutlineClosesItsEdge) {
    const TPoint spans[] = {{19, 0},  {32, 0},   {89, 0},  {199, 0}, {0, 48},   {0, 120},
                            {57, 14}, {13, -70}, {40, 40}, {150, -37}, {-61, 9}, {5, 31}};
    for (int32_t id = 0; id < kKnobOutlineCount; ++id) {
        for (bool mirrored : {false, true}) {
            const TKnobPoints points = CopyKnobOutline(Outlines()[id], mirrored);
            for (const TPoint& span : spans) {
                const double len = std::hypot(span.X, span.Y);
                for (double depth : {6.0, len * 31 / 127}) {
                    for (uint8_t dir : {0, 1}) {
                        SCOPED_TRACE(::testing::Message() << "outline " << id << " mirrored " << mirrored << " span "
                                                          << span.X << "," << span.Y << " depth " << depth
                                                          << " dir " << int(dir));
                        const int32_t reach = static_cast<int32_t>(2 * depth) + 8;
                        const int32_t size = static_cast<int32_t>(len) + 2 * reach + 20;
                        TMask m(size, size);
                        const TPoint s{size / 2 - span.X / 2, size / 2 - span.Y / 2};
                        const TPoint e{s.X + span.X, s.Y + span.Y};
                        DrawOutlineEdge(m, points, s, e, depth, dir, kInk);
                        EXPECT_EQ(m.At(s.X, s.Y), kInk);
                        EXPECT_EQ(m.At(e.X, e.Y), kInk);
                        EXPECT_TRUE(SidesStayApart(m, s, e, reach));
                    }
                }
            }
        }
    }
}

// The same for every knob of the template, copied onto horizontal and
// vertical edges in both directions, plain and mirrored.
TEST(DrawTemplateKnob, EveryTemplateKnobClosesItsEdge) {
    for (int32_t id = 0; id < TKnobTemplate::kKnobs; ++id) {
        for (int32_t length = TKnobTemplate::kMinLength; length <= TKnobTemplate::kMaxLength; ++length) {
            for (bool vertical : {false, true}) {
                for (bool mirrored : {false, true}) {
                    for (uint8_t dir : {0, 1}) {
                        SCOPED_TRACE(::testing::Message() << "knob " << id << " length " << length << " vertical "
                                                          << vertical << " mirrored " << mirrored << " dir "
                                                          << int(dir));
                        TMask m(100, 100);
                        const TPoint s{40, 40};
                        const TPoint e = vertical ? TPoint{40, 40 + length - 1} : TPoint{40 + length - 1, 40};
                        ASSERT_TRUE(DrawTemplateKnob(m, Template(), id, mirrored, dir, s, length, vertical, kInk));
                        EXPECT_TRUE(SidesStayApart(m, s, e, 30));
                    }
                }
            }
        }
    }
}

// A template that lacks its stop rows must not be read past the knob's own
// band: not into the next knob, and not below the picture for the last one.
TEST(DrawTemplateKnob, CopyStaysInsideTheKnobsBand) {
    TKnobTemplate tpl;  // all background: no drawing, no stop rows
    tpl.Depth.fill(11);
    for (int32_t y = TKnobTemplate::kBandRows; y < 2 * TKnobTemplate::kBandRows; ++y)
        for (int32_t x = 0; x < TKnobTemplate::kWidth; ++x) tpl.Set(x, y, TKnobTemplate::kGreenAndRed);
    for (uint8_t dir : {0, 1}) {
        for (int32_t id : {0, 5}) {
            TMask m(120, 120);
            ASSERT_TRUE(DrawTemplateKnob(m, tpl, id, false, dir, {30, 60}, 48, false, kInk));
            EXPECT_EQ(m.CountNot(kWhite), 0) << "knob " << id << " dir " << int(dir);
        }
    }
    // Knob 1's band is copied whole: its 22 rows (fewer than the 24 + 11
    // the length and depth would allow) across the 48 columns.
    TMask m(120, 120);
    ASSERT_TRUE(DrawTemplateKnob(m, tpl, 1, false, 0, {30, 60}, 48, false, kInk));
    EXPECT_EQ(m.CountNot(kWhite), 48 * TKnobTemplate::kBandRows);
    // No strip for other lengths, no knob for other ids.
    EXPECT_FALSE(DrawTemplateKnob(m, tpl, 1, false, 0, {30, 60}, 49, false, kInk));
    EXPECT_FALSE(DrawTemplateKnob(m, tpl, 1, false, 0, {30, 60}, 19, false, kInk));
    EXPECT_FALSE(DrawTemplateKnob(m, tpl, 6, false, 0, {30, 60}, 30, false, kInk));
    EXPECT_FALSE(DrawTemplateKnob(m, tpl, -1, false, 0, {30, 60}, 30, false, kInk));
}

class KnobEdgeTest : public ::testing::Test {
protected:
    static constexpr int32_t kImageW = 200;
    static constexpr int32_t kImageH = 150;

    KnobEdgeTest() {
        jig.ImageW = kImageW;
        jig.ImageH = kImageH;
        jig.Margin = 12;
        Use({1});
    }

    void Use(std::initializer_list<int32_t> ids) {
        choice.KnobCount = 0;
        for (int32_t id : ids) choice.KnobIds[static_cast<size_t>(choice.KnobCount++)] = id;
    }
    TEdgeDrawer Drawer() { return TEdgeDrawer{mask, rng, jig, Outlines(), choice, Template()}; }

    // How far the drawing reaches up, down, left and right of the point.
    struct Extent {
        int32_t up = 0, down = 0, left = 0, right = 0;
    };
    Extent ExtentFrom(TPoint p) const {
        Extent x;
        for (const auto& [px, py] : mask.PixelsOf(kInk)) {
            x.up = std::max(x.up, p.Y - py);
            x.down = std::max(x.down, py - p.Y);
            x.left = std::max(x.left, p.X - px);
            x.right = std::max(x.right, px - p.X);
        }
        return x;
    }

    TJigParams jig;
    TKnobChoice choice;
    TRandom rng{1};
    TMask mask{kImageW + 5, kImageH + 5};
};

struct PathCase {
    const char* name;
    int32_t id;
    TPoint p1, p2;
    int32_t margin;
    TEdgePath path;
};

// Every straight edge of 20 to 48 pixels with outlines 0 to 5 comes from the
// template, whatever the level's knob reach; everything else from the curves.
TEST_F(KnobEdgeTest, TemplateOrCurves) {
    const PathCase cases[] = {
        {"20 pixels across", 0, {60, 70}, {79, 70}, 12, TEdgePath::Template},
        {"20 pixels, ends swapped", 0, {79, 70}, {60, 70}, 12, TEdgePath::Template},
        {"48 pixels across", 3, {60, 70}, {107, 70}, 12, TEdgePath::Template},
        {"49 pixels across", 0, {60, 70}, {108, 70}, 12, TEdgePath::Curves},
        {"19 pixels across", 0, {60, 70}, {78, 70}, 12, TEdgePath::Curves},
        {"20 pixels down", 5, {60, 50}, {60, 69}, 12, TEdgePath::Template},
        {"49 pixels down", 5, {60, 50}, {60, 98}, 12, TEdgePath::Curves},
        {"slanted by one pixel", 0, {60, 70}, {79, 71}, 12, TEdgePath::Curves},
        {"outline without a template", 6, {60, 70}, {79, 70}, 12, TEdgePath::Curves},
        // The template's knob at 40 pixels is 9 deep; a smaller knob reach
        // does not send the edge to the curves.
        {"template deeper than the reach", 0, {60, 70}, {99, 70}, 8, TEdgePath::Template},
        {"template far deeper than the reach", 2, {60, 50}, {60, 89}, 2, TEdgePath::Template},
        {"template as deep as the reach", 0, {60, 70}, {99, 70}, 9, TEdgePath::Template},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mask.Clear();
        Use({c.id});
        jig.Margin = c.margin;
        EXPECT_EQ(DrawKnobEdge(Drawer(), 0, 1, c.p1, c.p2, kInk), c.path);
        EXPECT_GT(mask.CountNot(kWhite), 0);
        // Nowhere deeper than the knob's depth: the level's reach on the
        // curves, the strip's depth on the template (outline 0 reaches a
        // little beyond the baseline on the far side; the tip side is the
        // deep one).
        const int32_t length = std::max(std::abs(c.p2.X - c.p1.X), std::abs(c.p2.Y - c.p1.Y)) + 1;
        const int32_t depth = c.path == TEdgePath::Template
                                  ? Template().Depth[static_cast<size_t>(length - TKnobTemplate::kMinLength)]
                                  : c.margin;
        const Extent x = ExtentFrom(c.p1);
        if (c.p1.Y == c.p2.Y) {
            EXPECT_LE(std::max(x.up, x.down), depth);
        }
        if (c.p1.X == c.p2.X) {
            EXPECT_LE(std::max(x.left, x.right), depth);
        }
    }
}

// A 20-pixel horizontal edge with outline 0 and no jitter is strip 0 of the
// template: for dir 1 its red drawing, row by row upward from the strip's
// depth below the edge, down to the stop row, read right to left when the
// outline is mirrored. The same at every knob reach, also ones shallower
// than the strip.
TEST_F(KnobEdgeTest, TwentyPixelEdgeIsStripZero) {
    const TKnobTemplate& tpl = Template();
    const int32_t depth = tpl.Depth[0];
    const TPoint s{60, 70};
    auto stripZero = [&](bool mirrored) {
        std::set<std::pair<int32_t, int32_t>> pixels;
        for (int32_t k = 0; k < 20 / 2 + depth; ++k) {
            const int32_t row = 1 + k;  // knob 0, one row down for dir 1
            if (tpl.At(mirrored ? 19 : 0, row) == TKnobTemplate::kStop) break;
            for (int32_t j = 0; j < 20; ++j) {
                const uint8_t v = tpl.At(mirrored ? 19 - j : j, row);
                if (v == TKnobTemplate::kRed || v == TKnobTemplate::kGreenAndRed)
                    pixels.insert({s.X + j, s.Y + depth - k});
            }
        }
        return pixels;
    };
    ASSERT_FALSE(stripZero(false).empty());
    ASSERT_NE(stripZero(false), stripZero(true));
    Use({0});
    int32_t mirroredSeen = 0;
    for (int32_t margin : {2, 3, 4, 12}) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(::testing::Message() << "reach " << margin << " seed " << seed);
            TRandom ref(seed);
            ref.Random(1);  // the outline
            const bool mirrored = ref.Random(2) == 1;
            mirroredSeen += mirrored;
            mask.Clear();
            rng.SetSeed(seed);
            jig.Margin = margin;
            EXPECT_EQ(DrawKnobEdge(Drawer(), 0, 1, s, {79, 70}, kInk), TEdgePath::Template);
            EXPECT_EQ(mask.PixelsOf(kInk), stripZero(mirrored));
        }
    }
    EXPECT_GT(mirroredSeen, 0);
    EXPECT_LT(mirroredSeen, 16);
}

// Which side the knob goes to: the curves put dir 1 above a horizontal edge,
// the template below it; on vertical edges both put dir 1 to the right.
// Outline 1 has no part beyond its baseline, so the other side stays empty,
// and its tip is at full depth: the reach for the curves, the strip's depth
// for the template. A reach shallower than the strip changes neither side.
struct SideCase {
    const char* name;
    TPoint p1, p2;
    uint8_t dir;
    TEdgePath path;
    int32_t up, down, left, right;  // -1: the knob's depth
};

TEST_F(KnobEdgeTest, KnobSides) {
    const SideCase cases[] = {
        {"across, curves, dir 1", {60, 70}, {119, 70}, 1, TEdgePath::Curves, -1, 0, 0, 59},
        {"across, curves, dir 0", {60, 70}, {119, 70}, 0, TEdgePath::Curves, 0, -1, 0, 59},
        {"across, template, dir 1", {60, 70}, {79, 70}, 1, TEdgePath::Template, 0, -1, 0, 19},
        {"across, template, dir 0", {60, 70}, {79, 70}, 0, TEdgePath::Template, -1, 0, 0, 19},
        {"down, curves, dir 1", {60, 40}, {60, 99}, 1, TEdgePath::Curves, 0, 59, 0, -1},
        {"down, curves, dir 0", {60, 40}, {60, 99}, 0, TEdgePath::Curves, 0, 59, -1, 0},
        {"down, template, dir 1", {60, 40}, {60, 59}, 1, TEdgePath::Template, 0, 19, 0, -1},
        {"down, template, dir 0", {60, 40}, {60, 59}, 0, TEdgePath::Template, 0, 19, -1, 0},
    };
    for (int32_t margin : {12, 2}) {
        jig.Margin = margin;
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", reach " << margin);
            mask.Clear();
            EXPECT_EQ(DrawKnobEdge(Drawer(), 0, c.dir, c.p1, c.p2, kInk), c.path);
            const int32_t depth = c.path == TEdgePath::Template ? Template().Depth[0] : margin;
            auto want = [&](int32_t v) { return v < 0 ? depth : v; };
            const Extent x = ExtentFrom(c.p1);
            EXPECT_EQ(x.up, want(c.up));
            EXPECT_EQ(x.down, want(c.down));
            EXPECT_EQ(x.left, want(c.left));
            EXPECT_EQ(x.right, want(c.right));
        }
    }
}

// With the scaled depth the knob's depth is its share of the edge: 31 on a
// 127-pixel edge, twice that on one twice as long.
TEST_F(KnobEdgeTest, ScaledDepthFollowsTheEdgeLength) {
    TMask wide(400, 200);
    TEdgeDrawer d{wide, rng, jig, Outlines(), choice, Template()};
    jig.ImageW = 395;
    jig.ImageH = 195;
    for (const auto& [length, depth] : {std::pair{127, 31}, {254, 62}}) {
        wide.Clear();
        EXPECT_EQ(DrawKnobEdge(d, kShapeScaledDepth, 1, {20, 100}, {20 + length, 100}, kInk), TEdgePath::Curves);
        int32_t top = 100;
        for (const auto& p : wide.PixelsOf(kInk)) top = std::min(top, p.second);
        EXPECT_EQ(100 - top, depth) << length;
    }
}

struct ClipCase {
    const char* name;
    TPoint p1, p2;
    uint8_t dir;
    int32_t edgeValue;  // the extreme pixel reached toward the border
};

// A tip that would leave the picture is pulled back to 2 pixels inside it
// and the whole outline flattened to match; such an edge is never taken
// from the template.
TEST_F(KnobEdgeTest, TipIsPulledBackInsideThePicture) {
    const ClipCase cases[] = {
        {"top", {60, 5}, {120, 5}, 1, 2},
        {"top, 20 pixels", {60, 5}, {79, 5}, 1, 2},
        {"bottom", {60, kImageH - 6}, {120, kImageH - 6}, 0, kImageH - 2},
        {"left", {4, 40}, {4, 100}, 0, 2},
        {"right", {kImageW - 5, 40}, {kImageW - 5, 100}, 1, kImageW - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mask.Clear();
        EXPECT_EQ(DrawKnobEdge(Drawer(), 0, c.dir, c.p1, c.p2, kInk), TEdgePath::Curves);
        int32_t minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        for (const auto& [x, y] : mask.PixelsOf(kInk)) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        const std::string side = c.name;
        const int32_t reached = side.rfind("top", 0) == 0 ? minY
                                : side == "bottom"         ? maxY
                                : side == "left"           ? minX
                                                           : maxX;
        EXPECT_EQ(reached, c.edgeValue);
    }
    // Far enough in, nothing is pulled back.
    mask.Clear();
    DrawKnobEdge(Drawer(), 0, 1, {60, 30}, {120, 30}, kInk);
    EXPECT_EQ(ExtentFrom({60, 30}).up, 12);
}

// The draws per edge are part of the cut: the outline and the mirror bit
// always, and the depth draw with the random-depth flag unless the depth is
// scaled; an edge of length zero makes its draws too and draws nothing.
TEST_F(KnobEdgeTest, RandomDrawsPerEdge) {
    struct Case {
        const char* name;
        bool picture;
        uint8_t flags;
        int32_t jitter;
        TPoint p1, p2;
        int32_t draws;
    };
    const Case cases[] = {
        {"knob, no flags", false, 0, 3, {60, 70}, {119, 70}, 2},
        {"knob, corner flags only", false, 2 | 4, 3, {60, 70}, {119, 70}, 2},
        {"knob, random depth", false, kShapeRandomDepth, 3, {60, 70}, {119, 70}, 3},
        {"knob, random depth, no jitter", false, kShapeRandomDepth, 0, {60, 70}, {119, 70}, 3},
        {"knob, random depth, negative jitter", false, kShapeRandomDepth, -7, {60, 70}, {119, 70}, 3},
        {"knob, random and scaled depth", false, kShapeRandomDepth | kShapeScaledDepth, 3, {60, 70}, {119, 70}, 2},
        {"knob, template", false, kShapeRandomDepth, 3, {60, 70}, {79, 70}, 3},
        {"knob, zero length", false, kShapeRandomDepth, 3, {60, 70}, {60, 70}, 3},
        {"picture edge", true, 0, 3, {60, 70}, {119, 70}, 2},
        {"picture edge, random depth", true, kShapeRandomDepth, 3, {60, 70}, {119, 70}, 3},
        {"picture edge, random depth, no jitter", true, kShapeRandomDepth, 0, {60, 70}, {119, 70}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mask.Clear();
        jig.KnobJitter = c.jitter;
        rng.SetSeed(987654321u);
        TRandom ref(987654321u);
        for (int32_t i = 0; i < c.draws; ++i) ref.Random(2);
        if (c.picture)
            DrawPictureEdge(Drawer(), c.flags, 1, c.p1, c.p2, kInk);
        else
            DrawKnobEdge(Drawer(), c.flags, 1, c.p1, c.p2, kInk);
        EXPECT_EQ(rng.Seed(), ref.Seed());
    }
}

// The depth draw is taken off the reach: the drawn depth is the reach less
// what was drawn.
TEST_F(KnobEdgeTest, RandomDepthShortensTheKnob) {
    jig.KnobJitter = 5;
    for (uint32_t seed : {3u, 11u, 2024u}) {
        mask.Clear();
        rng.SetSeed(seed);
        TRandom ref(seed);
        ref.Random(1);
        ref.Random(2);
        const int32_t cut = static_cast<int32_t>(ref.Random(5));
        DrawKnobEdge(Drawer(), kShapeRandomDepth, 1, {60, 70}, {119, 70}, kInk);
        EXPECT_EQ(ExtentFrom({60, 70}).up, 12 - cut) << seed;
    }
    // A negative range takes nothing off (instead of billions).
    jig.KnobJitter = -7;
    mask.Clear();
    DrawKnobEdge(Drawer(), kShapeRandomDepth, 1, {60, 70}, {119, 70}, kInk);
    EXPECT_EQ(ExtentFrom({60, 70}).up, 12);
}

TEST_F(KnobEdgeTest, EdgeOfLengthZeroDrawsNothing) {
    for (uint8_t flags : {0, 1, 8}) {
        mask.Clear();
        EXPECT_EQ(DrawKnobEdge(Drawer(), flags, 1, {50, 50}, {50, 50}, kInk), TEdgePath::None);
        EXPECT_EQ(DrawPictureEdge(Drawer(), flags, 1, {50, 50}, {50, 50}, kInk), TEdgePath::None);
        EXPECT_EQ(mask.CountNot(kWhite), 0);
    }
}

struct PictureCase {
    const char* name;
    std::vector<int32_t> cutColumns;  // columns painted in the cut colour
    std::vector<int32_t> cutRows;     // rows painted in the cut colour
    TPoint p1, p2;
    int32_t jigsL, jigsT;
    TPoint end;  // where the wave must end
};

// The wave runs from the corner up to the pixel before the picture piece's
// outline; when the outline is not on the line it goes on along the edge's
// axis until it touches the outline, or the picture ends.
TEST_F(KnobEdgeTest, PictureEdgeEndsAtThePicturePiece) {
    const int32_t w = kImageW + 5;
    const int32_t h = kImageH + 5;
    const PictureCase cases[] = {
        {"outline on the way", {120}, {}, {10, 50}, {150, 50}, 0, 0, {119, 50}},
        {"outline beyond the end", {120}, {}, {10, 50}, {100, 50}, 0, 0, {119, 50}},
        {"no outline: to the mask's edge", {}, {}, {10, 50}, {100, 50}, 0, 0, {w - 1, 50}},
        {"leftward: to the cut area's edge", {}, {}, {150, 50}, {60, 50}, 20, 20, {20, 50}},
        {"upward: to the cut area's edge", {}, {}, {80, 120}, {80, 60}, 15, 15, {80, 15}},
        {"downward: outline beyond", {}, {130}, {80, 10}, {80, 60}, 0, 0, {80, 129}},
        {"downward: no outline", {}, {}, {80, 10}, {80, 60}, 0, 0, {80, h - 1}},
    };
    jig.Margin = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mask.Clear();
        for (int32_t x : c.cutColumns)
            for (int32_t y = 0; y < h; ++y) mask.Set(x, y, kCutColour);
        for (int32_t y : c.cutRows)
            for (int32_t x = 0; x < w; ++x) mask.Set(x, y, kCutColour);
        jig.JigsL = c.jigsL;
        jig.JigsT = c.jigsT;
        EXPECT_EQ(DrawPictureEdge(Drawer(), 0, 1, c.p1, c.p2, kInk), TEdgePath::Curves);
        EXPECT_EQ(mask.At(c.p1.X, c.p1.Y), kInk);
        EXPECT_EQ(mask.At(c.end.X, c.end.Y), kInk);
        // Nothing beyond the end along the axis.
        for (const auto& [x, y] : mask.PixelsOf(kInk)) {
            if (c.p1.Y == c.p2.Y) {
                EXPECT_TRUE(c.p1.X < c.p2.X ? x <= c.end.X : x >= c.end.X) << x << "," << y;
            } else {
                EXPECT_TRUE(c.p1.Y < c.p2.Y ? y <= c.end.Y : y >= c.end.Y) << x << "," << y;
            }
        }
    }
}

// A corner that already lies on the picture piece's outline gives an edge
// of no length: nothing is drawn across the picture piece.
TEST_F(KnobEdgeTest, PictureEdgeFromTheOutlineItselfDrawsNothing) {
    for (int32_t y = 0; y < kImageH + 5; ++y) mask.Set(60, y, kCutColour);
    const int32_t before = mask.CountNot(kWhite);
    EXPECT_EQ(DrawPictureEdge(Drawer(), 0, 1, {60, 50}, {150, 50}, kInk), TEdgePath::None);
    EXPECT_EQ(mask.CountNot(kWhite), before);
}

// The wave is outline 11 at half the knob reach: shallow, on both sides.
TEST_F(KnobEdgeTest, PictureEdgeIsAShallowWave) {
    jig.Margin = 20;
    DrawPictureEdge(Drawer(), 0, 1, {20, 70}, {147, 70}, kInk);
    const Extent x = ExtentFrom({20, 70});
    // Outline 11 reaches 13 of 31 each way at 10 pixels of depth: 4.
    EXPECT_EQ(x.up, 4);
    EXPECT_EQ(x.down, 4);
}

TEST(OrderEdgeEnds, Cases) {
    struct Case {
        TPoint p1, p2, s, e;
    };
    const Case cases[] = {
        {{10, 5}, {30, 6}, {10, 5}, {30, 6}},    {{30, 6}, {10, 5}, {10, 5}, {30, 6}},
        {{5, 40}, {6, 10}, {6, 10}, {5, 40}},    {{6, 10}, {5, 40}, {6, 10}, {5, 40}},
        {{10, 10}, {20, 20}, {10, 10}, {20, 20}}, {{20, 20}, {10, 10}, {10, 10}, {20, 20}},
        {{7, 7}, {7, 7}, {7, 7}, {7, 7}},
    };
    for (const auto& c : cases) {
        TPoint s;
        TPoint e;
        OrderEdgeEnds(c.p1, c.p2, s, e);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(e, c.e);
    }
}

// Pins the pixels our code draws, so that a change to the curve arithmetic,
// the line code or the template (or a build that evaluates floats
// differently) shows here: a cut must be the same bytes on every machine.
// The values were produced by this code.
uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t HashOf(const TMask& m) {
    uint64_t h = 14695981039346656037ull;
    for (int32_t y = 0; y < m.H(); ++y) h = Fnv1a(DibScanLine(m.Dib(), y), static_cast<size_t>(m.W()) * 3, h);
    return h;
}

TEST(EdgeGolden, TemplatePixels) {
    const TKnobTemplate& tpl = Template();
    EXPECT_EQ(Fnv1a(tpl.Pixels.data(), tpl.Pixels.size()), 14828413800337523331ull);
}

TEST(EdgeGolden, EveryOutlineOnSlantedEdges) {
    TMask m(420, 420);
    int32_t n = 0;
    for (int32_t id = 0; id < kKnobOutlineCount; ++id) {
        for (bool mirrored : {false, true}) {
            for (uint8_t dir : {0, 1}) {
                const TPoint s{10 + (n % 6) * 68, 20 + (n / 6) * 40};
                DrawOutlineEdge(m, CopyKnobOutline(Outlines()[id], mirrored), s, {s.X + 53, s.Y + 7}, 9.5, dir,
                                PieceColour(static_cast<uint8_t>(n), 0, 128));
                ++n;
            }
        }
    }
    EXPECT_EQ(HashOf(m), 17535448473636596842ull);
}

TEST(EdgeGolden, SeededRunOfKnobAndWaveEdges) {
    TMask m(305, 205);
    TJigParams jig;
    jig.ImageW = 300;
    jig.ImageH = 200;
    jig.Margin = 11;
    jig.KnobJitter = 2;
    jig.JigsL = 3;
    jig.JigsT = 3;
    TKnobChoice choice;
    choice.KnobCount = 15;
    for (int32_t i = 0; i < 15; ++i) choice.KnobIds[static_cast<size_t>(i)] = i;
    choice.WaveCount = 1;
    TRandom rng(20261212u);
    const TEdgeDrawer d{m, rng, jig, Outlines(), choice, Template()};
    for (int32_t y = 150; y < 200; ++y) m.Set(150, y, kCutColour);
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t x = 10 + (i % 8) * 34;
        const int32_t y = 12 + (i / 8) * 28;
        const uint8_t flags = static_cast<uint8_t>(i % 3 == 0 ? kShapeRandomDepth : (i % 3 == 1 ? 0 : kShapeScaledDepth));
        const TPoint end = i % 2 ? TPoint{x + 20 + i % 7, y} : TPoint{x + 25, y + i % 5};
        DrawKnobEdge(d, flags, static_cast<uint8_t>(i % 2), {x, y}, end, PieceColour(25, 0, 128));
    }
    DrawPictureEdge(d, kShapeRandomDepth, 1, {20, 170}, {120, 170}, PieceColour(50, 0, 128));
    DrawPictureEdge(d, 0, 0, {280, 160}, {200, 160}, PieceColour(75, 0, 128));
    EXPECT_EQ(HashOf(m), 4712427782834023816ull);
    EXPECT_EQ(rng.Seed(), 845181227u);
}

}  // namespace
}  // namespace px
