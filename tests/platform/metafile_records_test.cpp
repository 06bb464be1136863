// The enhanced-metafile records beyond plain lines: mapping (map modes,
// window and viewport, world transform, saved states), the basic shapes,
// pens made by ExtCreatePen, clipping, and the records we refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "metafile_test_support.h"

namespace px {
namespace {

using namespace mftest;

using TSetup = std::function<void(TEmfWriter&)>;

// Reinterprets a signed coordinate as the unsigned word the record lists hold, so negatives keep
// their bits: U(-1) is 0xFFFFFFFF, which the RestoreDC cases below use to reach the newest save.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }

// The record of a world transform, with the mode when it is a change.
void SetXf(TEmfWriter& w, float m11, float m12, float m21, float m22, float dx, float dy) {
    // The words go in the order m11, m12, m21, m22, dx, dy, each float as its bit pattern. The
    // quarter-turn case below fits the reading x' = x·m11 + y·m21 + dx, y' = x·m12 + y·m22 + dy.
    w.Record(emr::SetWorldTransform,
             {FloatBits(m11), FloatBits(m12), FloatBits(m21), FloatBits(m22), FloatBits(dx), FloatBits(dy)});
}
// These are the same six words, with the mode as a seventh word at the end.
void ModXf(TEmfWriter& w, uint32_t mode, float m11, float m12, float m21, float m22, float dx, float dy) {
    w.Record(emr::ModifyWorldTransform, {FloatBits(m11), FloatBits(m12), FloatBits(m21), FloatBits(m22),
                                         FloatBits(dx), FloatBits(dy), mode});
}

// Four words: left, top, right, bottom. Rectangle, Ellipse and both clip-rectangle records share
// this layout.
void Box(TEmfWriter& w, uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b) {
    w.Record(type, {U(l), U(t), U(r), U(b)});
}

// Eight words: the bounding box, then the start and end points whose directions from the box's
// centre bound the arc.
void ArcRecord(TEmfWriter& w, uint32_t type, TRect box, TPoint start, TPoint end) {
    w.Record(type, {U(box.Left), U(box.Top), U(box.Right), U(box.Bottom), U(start.X), U(start.Y), U(end.X),
                    U(end.Y)});
}

// A poly-polygon or poly-polyline record: bounds, figure count, point
// count, the figures' counts and their points.
void PolyPoly(TEmfWriter& w, uint32_t type, const std::vector<std::vector<TPoint>>& figures) {
    // The 16-bit variants pack a whole point into one word; the others spend two words per point.
    const bool small = type == emr::PolyPolygon16 || type == emr::PolyPolyline16;
    // The fixed bounds 0,0,100,100 come first, then the figure count, then a 0 held open for the
    // total point count, which is known only after the loop.
    std::vector<uint32_t> p = {0, 0, 100, 100, static_cast<uint32_t>(figures.size()), 0};
    uint32_t total = 0;
    for (const auto& f : figures) {
        p.push_back(static_cast<uint32_t>(f.size()));
        total += static_cast<uint32_t>(f.size());
    }
    // For the two nested squares of the poly-polygon test there are two figures with counts 4 and
    // 4, so p[5] is 8.
    p[5] = total;
    for (const auto& f : figures)
        for (const TPoint& q : f) {
            // X takes the low half and Y the high half. Masking X to 16 bits keeps a negative X's
            // sign bits out of Y.
            if (small) p.push_back((U(q.X) & 0xFFFF) | U(q.Y) << 16);
            else {
                p.push_back(U(q.X));
                p.push_back(U(q.Y));
            }
        }
    // This goes through Raw, as the malformed cases below do for word lists they build by hand.
    w.Raw(type, p);
}

// The corners go round in one turning: left-top, right-top, right-bottom, left-bottom. Two nested
// Squares therefore turn the same way, which the winding case relies on.
std::vector<TPoint> Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A red outline with no fill, so the drawn bounds are the outline's.
TEmfWriter RedPen(int32_t frame = 100) {
    TEmfWriter w(frame, frame);
    // Handle 1 gets a solid red pen of width 1 and is selected. The stock null brush, picked by
    // OR-ing in the stock flag, then leaves every shape unfilled.
    w.CreatePen(1, emr::PenSolid, 1, kRed);
    w.Select(1);
    w.Select(emr::StockObjectFlag | emr::NullBrush);
    return w;
}

// Draws the picture 1:1 onto a size-by-size bitmap and returns its rows as characters, indexed
// rows[y][x]. The draw is checked with EXPECT, so a refused picture still returns rows and the
// caller's own checks report it too.
std::vector<std::string> Drawn(const std::vector<uint8_t>& bytes, int32_t size = 100) {
    TOwnedDib d(size, size);
    EXPECT_TRUE(MetafileStretchDraw(d.D, Load(bytes), {0, 0, size, size}));
    return ToRows(d.D);
}

// ---- mapping ---------------------------------------------------------------

// Each mapping puts a square of logical corners at a known place: the frame
// is 100 device pixels wide, drawn 1:1 and 2:1.
TEST(MetafileMapping, OutlinesLandWhereTheMappingPutsThem) {
    // Each case holds a mapping set up before the polygon, the polygon's logical corners, and the
    // device box at scale 1 that its outline must cover.
    const struct {
        const char* name;
        TSetup setup;
        std::vector<TPoint> square;
        TRect want;
    } cases[] = {
        {"window onto viewport",
         [](TEmfWriter& w) {
             // Worked through: x 1100 → (1100 − 1000) × 80 / 400 + 10 = 30, and 1300 → 70. The y
             // axis is mapped the same way.
             w.Record(emr::SetMapMode, {emr::MapAnisotropic});
             w.Record(emr::SetWindowOrgEx, {1000, 1000});
             w.Record(emr::SetWindowExtEx, {400, 400});
             w.Record(emr::SetViewportOrgEx, {10, 10});
             w.Record(emr::SetViewportExtEx, {80, 80});
         },
         Square(1100, 1100, 1300, 1300), {30, 30, 70, 70}},
        {"extents count only in the scalable modes",
         [](TEmfWriter& w) {
             // With no map mode set, the extents do nothing and only the window origin moves the
             // square: 25 − 5 = 20 and 65 − 5 = 60.
             w.Record(emr::SetWindowExtEx, {400, 400});
             w.Record(emr::SetViewportExtEx, {80, 80});
             w.Record(emr::SetWindowOrgEx, {5, 5});
         },
         Square(25, 25, 65, 65), {20, 20, 60, 60}},
        {"anisotropic stretches each axis",
         [](TEmfWriter& w) {
             // x keeps a ratio of 100/100, while y halves by 100/200, so y 180 lands at 90.
             w.Record(emr::SetMapMode, {emr::MapAnisotropic});
             w.Record(emr::SetWindowExtEx, {100, 200});
             w.Record(emr::SetViewportExtEx, {100, 100});
         },
         Square(0, 0, 80, 180), {0, 0, 80, 90}},
        {"isotropic keeps units square",
         [](TEmfWriter& w) {
             // Isotropic takes the smaller of the two ratios, 1/2, for both axes: x 80 → 40 and y
             // 180 → 90.
             w.Record(emr::SetMapMode, {emr::MapIsotropic});
             w.Record(emr::SetWindowExtEx, {100, 200});
             w.Record(emr::SetViewportExtEx, {100, 100});
         },
         Square(0, 0, 80, 180), {0, 0, 40, 90}},
        {"hundredths of a millimetre, y up",
         [](TEmfWriter& w) {
             // The expected box shows one unit per pixel in this frame, with y flipped about the
             // viewport origin: y 70 → 100 − 70 = 30, and y 20 → 80.
             w.Record(emr::SetMapMode, {emr::MapHiMetric});
             w.Record(emr::SetViewportOrgEx, {0, 100});
         },
         Square(20, 20, 60, 70), {20, 30, 60, 80}},
        {"tenths of a millimetre",
         [](TEmfWriter& w) {
             // This unit is ten times the hi-metric one: x 1 → 10 and 5 → 50; y 5 → 100 − 50 = 50
             // and y 1 → 90.
             w.Record(emr::SetMapMode, {emr::MapLoMetric});
             w.Record(emr::SetViewportOrgEx, {0, 100});
         },
         Square(1, 1, 5, 5), {10, 50, 50, 90}},
        {"thousandths of an inch",
         [](TEmfWriter& w) {
             // A thousandth of an inch is 2.54 hundredths of a millimetre: x 10 → 25.4 → 25, and y
             // 20 → 99 − 50.8 → 48. Origin 99 keeps y 0 on the bitmap's last row.
             w.Record(emr::SetMapMode, {emr::MapHiEnglish});
             w.Record(emr::SetViewportOrgEx, {0, 99});
         },
         Square(0, 0, 10, 20), {0, 48, 25, 99}},
        {"a metric mode ignores extents",
         [](TEmfWriter& w) {
             w.Record(emr::SetMapMode, {emr::MapLoMetric});
             // The expected box equals that of the plain tenths case, so the window extent of 7
             // has no effect.
             w.Record(emr::SetWindowExtEx, {7, 7});
             w.Record(emr::SetViewportOrgEx, {0, 100});
         },
         Square(1, 1, 5, 5), {10, 50, 50, 90}},
        {"world transform scales and moves",
         [](TEmfWriter& w) { SetXf(w, 2, 0, 0, 2, 10, 5); }, Square(5, 5, 20, 20), {20, 15, 50, 45}},
        {"world transform turns a quarter",
         [](TEmfWriter& w) { SetXf(w, 0, 1, -1, 0, 100, 0); }, Square(10, 20, 30, 60), {40, 10, 80, 30}},
        {"world transform and then the window",
         [](TEmfWriter& w) {
             // Each point goes through the world transform first, then window to viewport. For x:
             // 10 → 20 → (20 − 20) × 100/200 = 0, and 50 → 100 → 40. For y: 10 → 20 and 30 → 60 at
             // ratio 1.
             SetXf(w, 2, 0, 0, 2, 0, 0);
             w.Record(emr::SetMapMode, {emr::MapAnisotropic});
             w.Record(emr::SetWindowOrgEx, {20, 0});
             w.Record(emr::SetWindowExtEx, {200, 100});
             w.Record(emr::SetViewportExtEx, {100, 100});
         },
         Square(10, 10, 50, 30), {0, 20, 40, 60}},
        {"left multiply applies the change first",
         [](TEmfWriter& w) {
             SetXf(w, 2, 0, 0, 2, 0, 0);
             // Left multiply translates and then scales, so x 0 → (0 + 5) × 2 = 10 and x 10 → 30.
             ModXf(w, emr::TransformLeftMultiply, 1, 0, 0, 1, 5, 0);
         },
         Square(0, 0, 10, 10), {10, 0, 30, 20}},
        {"right multiply applies it last",
         [](TEmfWriter& w) {
             SetXf(w, 2, 0, 0, 2, 0, 0);
             // Right multiply scales and then translates, so x 0 → 5 and x 10 → 25.
             ModXf(w, emr::TransformRightMultiply, 1, 0, 0, 1, 5, 0);
         },
         Square(0, 0, 10, 10), {5, 0, 25, 20}},
        {"identity resets",
         [](TEmfWriter& w) {
             SetXf(w, 2, 0, 0, 2, 9, 9);
             // The 7s must not matter: the identity takes no values from the record.
             ModXf(w, emr::TransformIdentity, 7, 7, 7, 7, 7, 7);
         },
         Square(0, 0, 10, 10), {0, 0, 10, 10}},
        {"set through a change",
         [](TEmfWriter& w) { ModXf(w, emr::TransformSet, 1, 0, 0, 1, 30, 0); }, Square(0, 0, 10, 10),
         {30, 0, 40, 10}},
        {"a singular transform is refused and the old one stays",
         [](TEmfWriter& w) {
             SetXf(w, 1, 0, 0, 1, 30, 0);
             // The determinant 1·1 − 1·1 is 0, so this record is dropped and the translation by 30
             // stays.
             SetXf(w, 1, 1, 1, 1, 0, 0);
         },
         Square(0, 0, 10, 10), {30, 0, 40, 10}},
        {"restore brings back the saved mapping",
         [](TEmfWriter& w) {
             w.Record(emr::SetViewportOrgEx, {50, 0});
             w.Record(emr::SaveDC, {});
             w.Record(emr::SetViewportOrgEx, {0, 0});
             SetXf(w, 2, 0, 0, 2, 0, 0);
             // −1 restores the newest save. That undoes both the origin of 0 and the scale set
             // after the save, leaving the origin of 50.
             w.Record(emr::RestoreDC, {U(-1)});
         },
         Square(0, 0, 20, 20), {50, 0, 70, 20}},
        {"restore to a numbered save",
         [](TEmfWriter& w) {
             w.Record(emr::SetViewportOrgEx, {10, 0});
             w.Record(emr::SaveDC, {});
             w.Record(emr::SetViewportOrgEx, {20, 0});
             w.Record(emr::SaveDC, {});
             w.Record(emr::SetViewportOrgEx, {30, 0});
             // A positive number names a save counted from the first, so 1 brings back the origin
             // of 10 rather than the latest 20.
             w.Record(emr::RestoreDC, {1});
         },
         Square(0, 0, 20, 20), {10, 0, 30, 20}},
        {"scaled viewport",
         [](TEmfWriter& w) {
             w.Record(emr::SetMapMode, {emr::MapAnisotropic});
             w.Record(emr::SetWindowExtEx, {100, 100});
             w.Record(emr::SetViewportExtEx, {100, 100});
             // The words are x numerator, x denominator, y numerator, y denominator. The viewport
             // becomes x 100 × 1/2 = 50 and y 100 × 1/4 = 25, so 80 → 40 and 80 → 20.
             w.Record(emr::ScaleViewportExtEx, {1, 2, 1, 4});
         },
         Square(0, 0, 80, 80), {0, 0, 40, 20}},
        {"scaled window",
         [](TEmfWriter& w) {
             w.Record(emr::SetMapMode, {emr::MapAnisotropic});
             w.Record(emr::SetWindowExtEx, {100, 100});
             w.Record(emr::SetViewportExtEx, {100, 100});
             // The window becomes x 100 × 2 = 200 and y 100 × 4 = 400. Then 80 × 100/200 = 40 and
             // 80 × 100/400 = 20, the same box as the scaled viewport.
             w.Record(emr::ScaleWindowExtEx, {2, 1, 4, 1});
         },
         Square(0, 0, 80, 80), {0, 0, 40, 20}},
    };
    for (const auto& c : cases) {
        TEmfWriter w = RedPen();
        c.setup(w);
        w.Poly(emr::Polygon, c.square);
        const TMetafile mf = Load(w.Finish());
        // Each picture is loaded once and drawn into 100- and 200-pixel targets. The mapping must
        // follow the target, so at scale 2 every side of the expected box doubles.
        for (int32_t scale : {1, 2}) {
            TOwnedDib d(100 * scale, 100 * scale);
            ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 100 * scale, 100 * scale}));
            const TRect want{c.want.Left * scale, c.want.Top * scale, c.want.Right * scale, c.want.Bottom * scale};
            EXPECT_EQ(DrawnBounds(d.D), want) << c.name << " at scale " << scale;
        }
    }
}

// ---- shapes ----------------------------------------------------------------

TEST(MetafileShapes, RectangleRoundRectAndEllipse) {
    {
        TEmfWriter w = RedOnBlack(100);
        Box(w, emr::Rectangle, 10, 20, 60, 50);
        const auto rows = Drawn(w.Finish());
        // The top edge covers both end columns, 10 through 60 inclusive, which is 51 pixels.
        EXPECT_EQ(rows[20].substr(10, 51), std::string(51, 'o'));
        EXPECT_EQ(rows[35][10], 'o');
        EXPECT_EQ(rows[35][60], 'o');
        EXPECT_EQ(rows[35][35], '#');
        // Rows 19 and 51 lie just outside the top and bottom edges, so each edge is one pixel
        // thick.
        EXPECT_EQ(rows[19][35], '.');
        EXPECT_EQ(rows[51][35], '.');
    }
    {
        TEmfWriter w = RedOnBlack(100);
        // The box runs from 10,10 to 90,70, followed by the corner ellipse's width and height, 20
        // by 20.
        w.Record(emr::RoundRect, {10, 10, 90, 70, 20, 20});
        TOwnedDib d(100, 100);
        ASSERT_TRUE(MetafileStretchDraw(d.D, Load(w.Finish()), {0, 0, 100, 100}));
        EXPECT_EQ(DrawnBounds(d.D), (TRect{10, 10, 90, 70}));
        const auto rows = ToRows(d.D);
        EXPECT_EQ(rows[10][10], '.');  // the corner is rounded off
        EXPECT_EQ(rows[10][50], 'o');
        EXPECT_EQ(rows[40][10], 'o');
        EXPECT_EQ(rows[40][50], '#');
    }
    {
        TEmfWriter w = RedOnBlack(100);
        Box(w, emr::Ellipse, 10, 10, 90, 90);
        TOwnedDib d(100, 100);
        ASSERT_TRUE(MetafileStretchDraw(d.D, Load(w.Finish()), {0, 0, 100, 100}));
        EXPECT_EQ(DrawnBounds(d.D), (TRect{10, 10, 90, 90}));
        // rows and cols record which rows and columns got any red pixel. Every red pixel must also
        // lie within 2 of radius 40 about (50,50).
        std::vector<bool> rows(100), cols(100);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                if (DibGetPixel(d.D, x, y) != kRed) continue;
                rows[y] = cols[x] = true;
                EXPECT_NEAR(std::hypot(x - 50.0, y - 50.0), 40.0, 2.0) << x << "," << y;
            }
        // Every row and column from 10 through 90 must be touched, so the outline reaches the box
        // on all four sides. The centre must keep kBlack, not the outline's red.
        for (int i = 10; i <= 90; ++i) EXPECT_TRUE(rows[i] && cols[i]) << i;
        EXPECT_EQ(DibGetPixel(d.D, 50, 50), kBlack);
    }
}

// Which quarters of the circle (up-right, up-left, down-left, down-right on
// the bitmap) hold red pixels away from the axes.
std::string Quarters(const TDib& d) {
    // Quarter order: 0 up-right, 1 up-left, 2 down-left, 3 down-right.
    bool q[4] = {};
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x) {
            // Pixels within 3 of either axis are skipped, so an arc ending on an axis does not
            // spill into the neighbouring quarter.
            if (DibGetPixel(d, x, y) != kRed || std::abs(x - 50) <= 3 || std::abs(y - 50) <= 3) continue;
            q[x > 50 ? (y < 50 ? 0 : 3) : (y < 50 ? 1 : 2)] = true;
        }
    std::string s;
    // There is one mark per quarter: an arc only in the up-right quarter gives "+---".
    for (int i = 0; i < 4; ++i) s += q[i] ? "+" : "-";
    return s;
}

// Arcs run from the start ray to the end ray counterclockwise as seen on
// the bitmap unless the direction is set clockwise, also where the mapping
// turns y up.
TEST(MetafileShapes, ArcsFollowTheirDirection) {
    const TRect box{10, 10, 90, 90};
    // "Right to top" runs east to north through up-right only, and clockwise takes the other three
    // quarters instead. West to east, counterclockwise on the bitmap, passes south through both
    // lower quarters. The far rays point down-right and up-right from the centre, so that arc
    // crosses east.
    const struct {
        const char* name;
        bool clockwise, yUp;
        TPoint start, end;
        const char* quarters;
    } cases[] = {
        {"right to top", false, false, {90, 50}, {50, 10}, "+---"},
        {"right to top, clockwise", true, false, {90, 50}, {50, 10}, "-+++"},
        {"left to right", false, false, {10, 50}, {95, 50}, "--++"},
        {"far rays are only directions", false, false, {1000, 1000}, {1000, -1000}, "+--+"},
        {"the same ray twice is the whole ellipse", false, false, {90, 50}, {99, 50}, "++++"},
        {"right to top with y up", false, true, {90, 50}, {50, 90}, "+---"},
    };
    for (const auto& c : cases) {
        TEmfWriter w = RedPen();
        // This flips y with the hi-metric mapping. The end (50,90) lands at device (50,10), due
        // north, and the quarters stay "+---", so direction is judged as drawn on the bitmap.
        if (c.yUp) {
            w.Record(emr::SetMapMode, {emr::MapHiMetric});
            w.Record(emr::SetViewportOrgEx, {0, 100});
        }
        if (c.clockwise) w.Record(emr::SetArcDirection, {emr::ArcClockwise});
        ArcRecord(w, emr::Arc, box, c.start, c.end);
        TOwnedDib d(100, 100);
        ASSERT_TRUE(MetafileStretchDraw(d.D, Load(w.Finish()), {0, 0, 100, 100}));
        EXPECT_EQ(Quarters(d.D), c.quarters) << c.name;
        // In every case each red pixel must sit on the circle of radius 40, so no arc strays off
        // its ellipse.
        for (int32_t y = 0; y < 100; ++y) {
            for (int32_t x = 0; x < 100; ++x) {
                if (DibGetPixel(d.D, x, y) != kRed) continue;
                ASSERT_NEAR(std::hypot(x - 50.0, y - 50.0), 40.0, 2.0) << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST(MetafileShapes, ChordPieAndArcTo) {
    const TRect box{10, 10, 90, 90};
    {
        TEmfWriter w = RedOnBlack(100);
        // The chord joins (90,50) and (50,10), which is the line x − y = 40. (70,30) lies on it,
        // and (75,25) lies in the filled segment beyond it.
        ArcRecord(w, emr::Chord, box, {90, 50}, {50, 10});
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[25][75], '#');  // between the arc and its chord
        EXPECT_EQ(rows[30][70], 'o');  // on the chord
        EXPECT_EQ(rows[50][50], '.');
        EXPECT_EQ(rows[75][25], '.');
    }
    {
        TEmfWriter w = RedOnBlack(100);
        // The pie adds radii from the centre (50,50) to the east and the north. (70,50) and
        // (50,30) lie on them, and (65,35) lies inside the wedge.
        ArcRecord(w, emr::Pie, box, {90, 50}, {50, 10});
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[50][50], 'o');  // the centre, where both radii meet
        EXPECT_EQ(rows[50][70], 'o');
        EXPECT_EQ(rows[30][50], 'o');
        EXPECT_EQ(rows[35][65], '#');
        EXPECT_EQ(rows[65][35], '.');
    }
    {
        // A line from the current position to the arc, the arc, and the
        // arc's end as the new current position.
        TEmfWriter w = RedPen();
        w.MoveTo({0, 0});
        // A line runs from the current position (0,0) to the arc's start (90,50); at x 45 it is at
        // y 45 × 50/90 = 25. The arc ends at (50,10), where the LineTo starts its line down to
        // (50,99).
        ArcRecord(w, emr::ArcTo, box, {90, 50}, {50, 10});
        w.LineTo({50, 99});
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[25][45], 'o');
        EXPECT_EQ(rows[10][50], 'o');
        EXPECT_EQ(rows[60][50], 'o');
        EXPECT_EQ(rows[99][50], 'o');
        EXPECT_EQ(rows[75][25], '.');
    }
}

// Both point sizes; figures filled together, so the alternate rule makes
// the inner square a hole and the winding rule (same turning) fills it.
TEST(MetafileShapes, PolyPolygonsAndPolyPolylines) {
    // Under the alternate rule, a point inside both squares crosses two edges going out, so
    // (50,50) is a hole. Under the winding rule both squares turn the same way, the count is 2,
    // and the hole is filled.
    const std::vector<std::vector<TPoint>> squares = {Square(10, 10, 90, 90), Square(30, 30, 70, 70)};
    // The 32-bit and 16-bit point forms must give the same pixels.
    for (uint32_t type : {emr::PolyPolygon, emr::PolyPolygon16}) {
        for (bool winding : {false, true}) {
            TEmfWriter w = RedOnBlack(100);
            if (winding) w.Record(emr::SetPolyFillMode, {emr::FillWinding});
            PolyPoly(w, type, squares);
            const auto rows = Drawn(w.Finish());
            EXPECT_EQ(rows[10][50], 'o') << type;
            EXPECT_EQ(rows[30][50], 'o') << type;
            EXPECT_EQ(rows[20][50], '#') << type;
            EXPECT_EQ(rows[50][50], winding ? '#' : '.') << type << " winding " << winding;
        }
    }
    for (uint32_t type : {emr::PolyPolyline, emr::PolyPolyline16}) {
        TEmfWriter w = RedOnBlack(100);
        // These are three open figures: an L, a short line and a single point. Closing the L would
        // add the diagonal (90,90)–(10,10), which passes (50,50).
        PolyPoly(w, type, {{{10, 10}, {90, 10}, {90, 90}}, {{10, 90}, {50, 90}}, {{5, 5}}});
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[10][50], 'o') << type;
        EXPECT_EQ(rows[50][90], 'o') << type;
        EXPECT_EQ(rows[90][30], 'o') << type;
        EXPECT_EQ(rows[50][10], '.') << type;  // open: not closed back
        EXPECT_EQ(rows[50][50], '.') << type;  // and never filled
    }
}

// Shapes inside a path become its figures, drawn by the call that ends it.
TEST(MetafileShapes, ShapesInAPath) {
    // The rectangle and the ellipse inside it become two figures of one path. With no fill mode
    // set, as in the alternate case above, the ellipse's inside is a hole, so (50,50) stays
    // background.
    TEmfWriter w = RedOnBlack(100);
    w.Record(emr::BeginPath, {});
    Box(w, emr::Rectangle, 10, 10, 90, 90);
    Box(w, emr::Ellipse, 30, 30, 70, 70);
    w.Record(emr::EndPath, {});
    w.PathCall(emr::FillPath);
    const auto rows = Drawn(w.Finish());
    EXPECT_EQ(rows[20][20], '#');
    EXPECT_EQ(rows[50][50], '.');
    EXPECT_EQ(rows[10][50], '#');  // filled only: no pen
    // An aborted path draws nothing.
    TEmfWriter a = RedOnBlack(100);
    a.Record(emr::BeginPath, {});
    Box(a, emr::Rectangle, 10, 10, 90, 90);
    a.Record(emr::EndPath, {});
    // AbortPath discards the ended path, so the later StrokeAndFillPath has nothing to draw. The
    // result must match a 100-by-100 writer given no records.
    a.Record(emr::AbortPath, {});
    a.PathCall(emr::StrokeAndFillPath);
    EXPECT_EQ(Drawn(a.Finish()), Drawn(TEmfWriter(100, 100).Finish()));
}

// ---- pens ------------------------------------------------------------------

// ExtCreatePen: handle, bitmap offsets and sizes, style, width, brush style,
// colour, hatch, dash count.
void ExtPen(TEmfWriter& w, uint32_t handle, uint32_t style, uint32_t brushStyle, TColor c) {
    // The width is fixed at 3 and no dash entries follow.
    w.Record(emr::ExtCreatePen, {handle, 0, 0, 0, 0, style, 3, brushStyle, U(c), 0, 0});
}

TEST(MetafilePens, ExtCreatePenDrawsInItsColour) {
    // edge is the character expected at (4,1) on the square's top edge: the pen's colour where it
    // draws, or the fill where its style or brush is null.
    const struct {
        const char* name;
        uint32_t style, brush;
        char edge;
    } cases[] = {
        {"geometric solid", emr::PenGeometric | emr::PenSolid, emr::BrushSolid, 'b'},
        {"cosmetic solid", emr::PenSolid, emr::BrushSolid, 'b'},
        {"inside frame", emr::PenGeometric | emr::PenInsideFrame, emr::BrushSolid, 'b'},
        {"null style", emr::PenGeometric | emr::PenNull, emr::BrushSolid, '#'},
        {"null brush", emr::PenGeometric | emr::PenSolid, emr::BrushNull, '#'},
    };
    for (const auto& c : cases) {
        TEmfWriter w = RedOnBlack(10);
        ExtPen(w, 3, c.style, c.brush, kBlue);
        w.Select(3);
        // A square from 1,1 to 8,8 in the 10-pixel picture. Its inside at (4,4) must stay fill in
        // every case.
        w.Poly(emr::Polygon16, Square(1, 1, 8, 8));
        const auto rows = Drawn(w.Finish(), 10);
        EXPECT_EQ(rows[1][4], c.edge) << c.name;
        EXPECT_EQ(rows[4][4], '#') << c.name;
    }
}

// ---- clipping --------------------------------------------------------------

TEST(MetafileClipping, RectanglesClipUntilResetOrRestored) {
    auto square = [](TEmfWriter& w) { w.Poly(emr::Polygon16, Square(10, 10, 90, 90)); };
    {
        TEmfWriter w = RedOnBlack(100);
        // The clip keeps x 0 to 50. The left edge at x 10 is drawn and the fill shows at 30, but
        // nothing at 60 or on the right edge at 90.
        Box(w, emr::IntersectClipRect, 0, 0, 50, 100);
        square(w);
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[50][10], 'o');
        EXPECT_EQ(rows[50][30], '#');
        EXPECT_EQ(rows[50][60], '.');
        EXPECT_EQ(rows[50][90], '.');
    }
    {
        // Two rectangles clip to what they share.
        TEmfWriter w = RedOnBlack(100);
        Box(w, emr::IntersectClipRect, 0, 0, 50, 100);
        // The second rectangle narrows the clip to x 30–50, which cuts both the left edge at 20
        // and the fill at 60.
        Box(w, emr::IntersectClipRect, 30, 0, 100, 100);
        square(w);
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[50][20], '.');
        EXPECT_EQ(rows[50][40], '#');
        EXPECT_EQ(rows[50][60], '.');
    }
    {
        // The clip goes through the mapping like any point.
        TEmfWriter w = RedOnBlack(100);
        // A clip set while the viewport origin is 40 lands at device x 40–60. Resetting the origin
        // afterwards moves later drawing but not the clip.
        w.Record(emr::SetViewportOrgEx, {40, 0});
        Box(w, emr::IntersectClipRect, 0, 0, 20, 100);
        w.Record(emr::SetViewportOrgEx, {0, 0});
        square(w);
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[50][30], '.');
        EXPECT_EQ(rows[50][50], '#');
        EXPECT_EQ(rows[50][70], '.');
    }
    // how 0 resets the clip with a region record that carries no data, in copy mode. how 1 saves
    // before the clip and restores after it. Either way the whole square draws again, including
    // its right edge at x 90.
    for (int how = 0; how < 2; ++how) {
        TEmfWriter w = RedOnBlack(100);
        if (how == 1) w.Record(emr::SaveDC, {});
        Box(w, emr::IntersectClipRect, 0, 0, 50, 100);
        if (how == 0) w.Record(emr::ExtSelectClipRgn, {0, emr::RegionCopy});
        else w.Record(emr::RestoreDC, {U(-1)});
        square(w);
        const auto rows = Drawn(w.Finish());
        EXPECT_EQ(rows[50][70], '#') << (how ? "restored" : "reset");
        EXPECT_EQ(rows[50][90], 'o') << (how ? "restored" : "reset");
    }
}

// ---- what is skipped and what is refused -----------------------------------

TEST(MetafileRecords, RecordsThatDrawNothingVisibleAreSkipped) {
    // Each case writes its extra records, then the same triangle in a 20-pixel frame. The result
    // must match plain pixel for pixel.
    auto picture = [](const TSetup& extra) {
        TEmfWriter w = RedOnBlack(20);
        extra(w);
        w.Poly(emr::Polygon16, {{2, 2}, {17, 3}, {10, 18}});
        return w.Finish();
    };
    const auto plain = Drawn(picture([](TEmfWriter&) {}), 20);
    const struct {
        const char* name;
        TSetup extra;
    } cases[] = {
        {"comment", [](TEmfWriter& w) { w.Record(emr::Comment, {8, 0x2B464D45u, 1, 2}); }},
        {"background mode and colour",
         [](TEmfWriter& w) {
             w.Record(emr::SetBkMode, {1});
             w.Record(emr::SetBkColor, {U(kBlue)});
         }},
        {"text colour and alignment",
         [](TEmfWriter& w) {
             w.Record(emr::SetTextColor, {U(kBlue)});
             w.Record(emr::SetTextAlign, {24});
         }},
        {"miter limit", [](TEmfWriter& w) { w.Record(emr::SetMiterLimit, {10}); }},
        {"colour management", [](TEmfWriter& w) { w.Record(emr::SetIcmMode, {1}); }},
        {"a font made and selected",
         [](TEmfWriter& w) {
             w.Record(emr::ExtCreateFontIndirectW, {1, 12, 0, 0, 0, 400});
             w.Select(1);
         }},
        {"plain copying", [](TEmfWriter& w) { w.Record(emr::SetRop2, {emr::Rop2CopyPen}); }},
        {"left-to-right layout", [](TEmfWriter& w) { w.Record(emr::SetLayout, {0}); }},
        {"moving a clip there is not", [](TEmfWriter& w) { w.Record(emr::OffsetClipRgn, {5, 5}); }},
        {"a dashed pen made and selected, but not drawn with",
         [](TEmfWriter& w) {
             // Handle 3 gets a dashed pen, but handle 1 is selected again before the triangle, so
             // no dashes are ever drawn.
             ExtPen(w, 3, emr::PenDash, 0, kBlue);
             w.Select(3);
             w.Select(1);
         }},
        {"extents outside the scalable modes", [](TEmfWriter& w) { w.Record(emr::SetWindowExtEx, {3, 3}); }},
    };
    for (const auto& c : cases) EXPECT_EQ(Drawn(picture(c.extra), 20), plain) << c.name;
}

TEST(MetafileRecords, DrawingWeDoNotDoRefusesThePicture) {
    // says is the word the refusal must carry, passed to ExpectRefused together with the case
    // name.
    const struct {
        const char* name;
        TSetup setup;
        const char* says;
    } cases[] = {
        {"text", [](TEmfWriter& w) { w.Record(emr::ExtTextOutW, {0, 0, 9, 9, 1, 0, 0}); }, "text"},
        {"a bitmap", [](TEmfWriter& w) { w.Record(81, {0, 0, 9, 9, 0, 0}); }, "bitmap"},
        {"an arc by angles", [](TEmfWriter& w) { w.Record(emr::AngleArc, {5, 5, 3, 0, 0}); }, "angles"},
        {"an excluded rectangle", [](TEmfWriter& w) { Box(w, emr::ExcludeClipRect, 0, 0, 5, 5); }, "clipping"},
        {"a clip path", [](TEmfWriter& w) { w.Record(67, {emr::RegionCopy}); }, "clipping"},
        {"a clip region",
         [](TEmfWriter& w) { w.Record(emr::ExtSelectClipRgn, {32, emr::RegionCopy, 32, 1, 1, 16, 0, 0, 5, 5}); },
         "clipping"},
        {"a moved clip",
         [](TEmfWriter& w) {
             // Offsetting the clip is refused once a clip rectangle exists. With no clip set, the
             // skipped-records test shows the same record is ignored.
             Box(w, emr::IntersectClipRect, 0, 0, 5, 5);
             w.Record(emr::OffsetClipRgn, {1, 1});
         },
         "clipping"},
        {"a clip under a turn",
         [](TEmfWriter& w) {
             // A clip rectangle under a quarter turn is refused. With the mapping only moved, as
             // in the clipping test, a clip rectangle is accepted.
             SetXf(w, 0, 1, -1, 0, 20, 0);
             Box(w, emr::IntersectClipRect, 0, 0, 5, 5);
         },
         "rotating"},
        {"inverting drawing", [](TEmfWriter& w) { w.Record(emr::SetRop2, {6}); }, "mixing"},
        {"right-to-left layout", [](TEmfWriter& w) { w.Record(emr::SetLayout, {1}); }, "right to left"},
        {"a record type we do not know", [](TEmfWriter& w) { w.Record(200, {1, 2}); }, "record 200"},
        {"a dashed pen used",
         [](TEmfWriter& w) {
             ExtPen(w, 3, emr::PenGeometric | emr::PenDash, 0, kRed);
             w.Select(3);
         },
         "dashed"},
        {"a dotted pen of the old kind used",
         [](TEmfWriter& w) {
             // This old-style pen record with style 2, selected and then used by the triangle, is
             // refused with the same wording as a dashed ExtCreatePen.
             w.CreatePen(3, 2, 1, kRed);
             w.Select(3);
         },
         "dashed"},
        {"a pen of a hatched brush used",
         [](TEmfWriter& w) {
             ExtPen(w, 3, emr::PenGeometric, emr::BrushHatched, kRed);
             w.Select(3);
         },
         "hatched"},
        {"a hatched brush filling",
         [](TEmfWriter& w) {
             // Selecting the hatched brush is enough, because the triangle's fill then uses it.
             w.CreateBrush(3, emr::BrushHatched, kBlue);
             w.Select(3);
         },
         "hatched"},
        {"a pattern brush filling",
         [](TEmfWriter& w) {
             w.Record(emr::CreateDibPatternBrushPt, {3, 0, 0, 0, 0, 0});
             w.Select(3);
         },
         "patterned"},
    };
    // Each setup runs before the same triangle, so the drawing call meets every refused state.
    for (const auto& c : cases) {
        TEmfWriter w = RedOnBlack(20);
        c.setup(w);
        w.Poly(emr::Polygon16, {{2, 2}, {17, 3}, {10, 18}});
        ExpectRefused(w.Finish(), c.says, c.name);
    }
}

// Every record kind cut one parameter short, and records whose contents do
// not hold together.
TEST(MetafileRecords, MalformedRecordsAreRefused) {
    // Each kind is listed with its full count of parameter words. Every record is then written one
    // word short.
    const struct {
        uint32_t type;
        size_t words;
    } kinds[] = {
        {emr::SetMapMode, 1},          {emr::SetWindowExtEx, 2},       {emr::SetWindowOrgEx, 2},
        {emr::SetViewportExtEx, 2},    {emr::SetViewportOrgEx, 2},     {emr::ScaleViewportExtEx, 4},
        {emr::ScaleWindowExtEx, 4},    {emr::SetWorldTransform, 6},    {emr::ModifyWorldTransform, 7},
        {emr::RestoreDC, 1},           {emr::ExtCreatePen, 11},        {emr::CreateMonoBrush, 1},
        {emr::CreateDibPatternBrushPt, 1}, {emr::ExtCreateFontIndirectW, 1}, {emr::PolyPolyline, 6},
        {emr::PolyPolygon, 6},         {emr::PolyPolyline16, 6},       {emr::PolyPolygon16, 6},
        {emr::Rectangle, 4},           {emr::Ellipse, 4},              {emr::RoundRect, 6},
        {emr::Arc, 8},                 {emr::Chord, 8},                {emr::Pie, 8},
        {emr::ArcTo, 8},               {emr::SetArcDirection, 1},      {emr::IntersectClipRect, 4},
        {emr::ExtSelectClipRgn, 2},    {emr::OffsetClipRgn, 2},        {emr::SetRop2, 1},
        {emr::SetLayout, 1},           {emr::SetPolyFillMode, 1},      {emr::MoveToEx, 2},
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (const auto& k : kinds) {
        TEmfWriter w = RedOnBlack(100);
        // All k.words − 1 words are 1, so only the length makes each record wrong.
        w.Raw(k.type, std::vector<uint32_t>(k.words - 1, 1));
        cases.push_back({"record " + std::to_string(k.type) + " one word short", w.Finish()});
    }
    auto add = [&](const char* name, const TSetup& setup) {
        TEmfWriter w = RedOnBlack(100);
        setup(w);
        cases.push_back({name, w.Finish()});
    };
    // The figure counts 3 and 3 add to 6, but the total says 4, and four 16-bit points follow.
    add("poly-polygon counting more points in its figures than it holds",
        [](TEmfWriter& w) { w.Raw(emr::PolyPolygon16, {0, 0, 9, 9, 2, 4, 3, 3, 0, 1, 2, 3}); });
    // A figure count of 0x40000000 at 4 bytes each needs 2^32 bytes of counts, yet the record
    // holds one more word.
    add("poly-polygon with more figures than its bytes",
        [](TEmfWriter& w) { w.Raw(emr::PolyPolygon16, {0, 0, 9, 9, 0x40000000u, 0, 1}); });
    // One figure of 3 points is declared, but only four words, which is two 32-bit points, follow
    // the count.
    add("poly-polygon with more points than its bytes",
        [](TEmfWriter& w) { w.Raw(emr::PolyPolygon, {0, 0, 9, 9, 1, 3, 3, 1, 1, 2, 2}); });
    add("restore with nothing saved", [](TEmfWriter& w) { w.Record(emr::RestoreDC, {U(-1)}); });
    // Restoring state 0 is refused, even after a save.
    add("restore of state 0", [](TEmfWriter& w) {
        w.Record(emr::SaveDC, {});
        w.Record(emr::RestoreDC, {0});
    });
    // With one save made, 2 names a save that does not exist.
    add("restore of a later state than saved", [](TEmfWriter& w) {
        w.Record(emr::SaveDC, {});
        w.Record(emr::RestoreDC, {2});
    });
    // With one save made, −2 would reach back past it.
    add("restore further back than saved", [](TEmfWriter& w) {
        w.Record(emr::SaveDC, {});
        w.Record(emr::RestoreDC, {U(-2)});
    });
    // 5000 saves with no restore are refused, so the number of saved states is bounded.
    add("endless saves", [](TEmfWriter& w) {
        for (int i = 0; i < 5000; ++i) w.Record(emr::SaveDC, {});
    });
    add("a world transform that is not a number", [](TEmfWriter& w) {
        SetXf(w, std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0);
    });
    add("an infinite world transform change", [](TEmfWriter& w) {
        ModXf(w, emr::TransformLeftMultiply, std::numeric_limits<float>::infinity(), 0, 0, 1, 0, 0);
    });
    add("a world transform change of no known kind", [](TEmfWriter& w) { ModXf(w, 9, 1, 0, 0, 1, 0, 0); });
    // A scale of 1e6 sends points 1 and 2 to 1,000,000 and 2,000,000, far past the frame.
    add("a world transform throwing points far away", [](TEmfWriter& w) {
        SetXf(w, 1e6f, 0, 0, 1, 0, 0);
        w.Poly(emr::Polyline16, {{1, 1}, {2, 2}});
    });
    // Lying wholly left of the frame, this ellipse is refused rather than clipped away to nothing.
    add("an ellipse far outside the frame", [](TEmfWriter& w) { Box(w, emr::Ellipse, -500, 0, -300, 50); });
    add("a viewport origin far away", [](TEmfWriter& w) {
        w.Record(emr::SetViewportOrgEx, {U(-100000), 0});
        w.Poly(emr::Polyline16, {{1, 1}, {2, 2}});
    });
    // Handle 0 is refused as a slot for a new pen.
    add("ExtCreatePen into slot 0", [](TEmfWriter& w) { ExtPen(w, 0, 0, 0, kRed); });
    add("ExtCreatePen beyond the handle count", [](TEmfWriter& w) { ExtPen(w, 40, 0, 0, kRed); });
    add("a pattern brush beyond the handle count",
        [](TEmfWriter& w) { w.Record(emr::CreateMonoBrush, {40, 0, 0, 0, 0, 0}); });
    // Every case must fail while loading, with MetafileError, before any drawing.
    for (const Case& c : cases) {
        EXPECT_THROW(TMetafile::Load(c.bytes.data(), c.bytes.size()), MetafileError) << c.name;
    }
}

}  // namespace
}  // namespace px
