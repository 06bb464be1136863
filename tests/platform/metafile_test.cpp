// The metafile player: how a picture lands in its target box, what each
// drawing record draws, and which malformed pictures are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "imaging/draw.h"
#include "makeshapes_emf.h"
#include "metafile_test_support.h"
#include "platform/metafile.h"

namespace px {
namespace {

using namespace mftest;

// ---- where a picture lands -------------------------------------------------

TEST(MetafilePlacement, FrameIsStretchedOntoTheTarget) {
    TEmfWriter w = RedOnBlack(1000);
    w.Poly(emr::Polygon16, {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
    const TMetafile mf = Load(w.Finish());
    TOwnedDib d(10, 8);
    ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {1, 1, 9, 7}));
    // 100 and 900 of 1000 land 0.8 and 7.2 columns, 0.6 and 5.4 rows into
    // the 8 x 6 box: the pixels holding those positions.
    const std::vector<std::string> want = {
        "..........",  //
        ".oooooooo.",  //
        ".o######o.",  //
        ".o######o.",  //
        ".o######o.",  //
        ".o######o.",  //
        ".oooooooo.",  //
        "..........",
    };
    EXPECT_EQ(ToRows(d.D), want);
}

// A picture drawn over its whole frame stays inside the box a cut gives it,
// plain or mirrored the way the cut mirrors (target from Right - 1 to
// Left + 1, which leaves the first two columns free), for boxes small and
// large.
TEST(MetafilePlacement, FullFramePictureStaysInTheBox) {
    TEmfWriter w = RedOnBlack(1000);
    w.Poly(emr::Polygon16, {{0, 0}, {999, 0}, {999, 999}, {0, 999}});
    const TMetafile mf = Load(w.Finish());
    const TRect boxes[] = {{10, 10, 30, 25}, {5, 7, 8, 10}, {3, 4, 64, 50}, {0, 0, 200, 150}};
    for (const TRect& r : boxes) {
        for (int flip = 0; flip < 4; ++flip) {
            const bool fh = flip & 1, fv = flip & 2;
            TOwnedDib d(210, 160);
            const TRect target{fh ? r.Right - 1 : r.Left, fv ? r.Bottom - 1 : r.Top, fh ? r.Left + 1 : r.Right,
                               fv ? r.Top + 1 : r.Bottom};
            ASSERT_TRUE(MetafileStretchDraw(d.D, mf, target));
            const TRect b = DrawnBounds(d.D);
            const TRect want{fh ? r.Left + 2 : r.Left, fv ? r.Top + 2 : r.Top, r.Right - 1, r.Bottom - 1};
            EXPECT_EQ(b, want) << "box " << r.Left << "," << r.Top << " flip " << flip;
        }
    }
}

// Swapping a target's edges mirrors the picture exactly.
TEST(MetafilePlacement, SwappedEdgesMirror) {
    TEmfWriter w = RedOnBlack(100);
    w.Poly(emr::Polyline16, {{5, 5}, {70, 12}, {70, 60}, {20, 90}});
    w.Poly(emr::PolyBezier16, {{10, 80}, {10, 20}, {90, 95}, {95, 30}});
    w.Poly(emr::Polygon16, {{30, 30}, {50, 25}, {45, 50}});
    const TMetafile mf = Load(w.Finish());
    TOwnedDib plain(100, 100), mirrorX(100, 100), mirrorY(100, 100);
    ASSERT_TRUE(MetafileStretchDraw(plain.D, mf, {0, 0, 100, 100}));
    ASSERT_TRUE(MetafileStretchDraw(mirrorX.D, mf, {99, 0, -1, 100}));
    ASSERT_TRUE(MetafileStretchDraw(mirrorY.D, mf, {0, 99, 100, -1}));
    int drawn = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const TColor c = DibGetPixel(plain.D, x, y);
            drawn += c != kWhite;
            ASSERT_EQ(c, DibGetPixel(mirrorX.D, 99 - x, y)) << x << "," << y;
            ASSERT_EQ(c, DibGetPixel(mirrorY.D, x, 99 - y)) << x << "," << y;
        }
    EXPECT_GT(drawn, 200);
}

// The reference device's pixels-per-millimetre and the frame in 0.01 mm
// decide where logical coordinates sit: a frame of 10 x 10 mm on a device of
// 50 pixels to the mm is 500 logical units wide.
TEST(MetafilePlacement, FrameIsReadThroughTheReferenceDevice) {
    TEmfWriter w = RedOnBlack(1000);
    w.Poly(emr::Polyline16, {{0, 250}, {499, 250}});
    std::vector<uint8_t> bytes = w.Finish();
    bytes[72] = 0xF4;  // device 500 pixels (0x1F4) on 10 mm
    bytes[73] = 0x01;
    const TMetafile mf = Load(bytes);
    TOwnedDib d(12, 12);
    ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {1, 1, 11, 11}));
    EXPECT_EQ(DrawnBounds(d.D), (TRect{1, 3, 10, 3}));
}

// ---- what is drawn ---------------------------------------------------------

// The player's lines are the same pixels as our bitmap line drawing, also
// where they leave the bitmap on either side.
TEST(MetafileDrawing, LinesMatchDibLine) {
    const struct {
        TPoint a, b;
    } lines[] = {
        {{3, 3}, {3, 3}},     {{0, 0}, {4, 2}},     {{0, 0}, {3, 3}},     {{30, 2}, {2, 25}},
        {{-50, 10}, {90, 17}}, {{5, -80}, {12, 150}}, {{-90, -90}, {150, 140}}, {{39, 29}, {-1, 0}},
        {{10, 5}, {10, 40}},  {{-100, 12}, {190, 12}}, {{20, 20}, {25, 19}},  {{7, 28}, {8, -99}},
    };
    for (const auto& l : lines) {
        TEmfWriter w = RedOnBlack(100);
        w.Poly(emr::Polyline, {l.a, l.b});
        const TMetafile mf = Load(w.Finish());
        TOwnedDib got(40, 30), want(40, 30);
        ASSERT_TRUE(MetafileStretchDraw(got.D, mf, {0, 0, 100, 100}));
        DibLine(want.D, l.a.X, l.a.Y, l.b.X, l.b.Y, kRed);
        EXPECT_EQ(ToRows(got.D), ToRows(want.D)) << l.a.X << "," << l.a.Y << " - " << l.b.X << "," << l.b.Y;
    }
}

// A pentagram crosses itself: the alternate rule leaves its middle empty,
// the winding rule fills it.
TEST(MetafileDrawing, FillRules) {
    const std::vector<TPoint> star = {{50, 2}, {79, 92}, {3, 36}, {97, 36}, {21, 92}};
    for (bool winding : {false, true}) {
        TEmfWriter w(100, 100);
        w.Select(emr::StockObjectFlag | emr::NullPen);
        w.Select(emr::StockObjectFlag | emr::BlackBrush);
        w.Record(emr::SetPolyFillMode, {winding ? emr::FillWinding : emr::FillAlternate});
        w.Poly(emr::Polygon, star);
        const TMetafile mf = Load(w.Finish());
        TOwnedDib d(100, 100);
        ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 100, 100}));
        EXPECT_EQ(DibGetPixel(d.D, 50, 55), winding ? kBlack : kWhite) << "winding " << winding;
        EXPECT_EQ(DibGetPixel(d.D, 50, 15), kBlack);  // a point of the star
        EXPECT_EQ(DibGetPixel(d.D, 50, 95), kWhite);  // between two points
    }
}

// A quarter circle of radius 80 as one Bezier: every pixel drawn lies near
// the true circle, and every row and column the arc spans is reached.
TEST(MetafileDrawing, BezierFollowsItsCurve) {
    TEmfWriter w = RedOnBlack(100);
    w.Poly(emr::PolyBezier16, {{90, 10}, {90, 54}, {54, 90}, {10, 90}});
    const TMetafile mf = Load(w.Finish());
    TOwnedDib d(100, 100);
    ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 100, 100}));
    std::vector<bool> rows(100), cols(100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            if (DibGetPixel(d.D, x, y) != kRed) continue;
            rows[y] = cols[x] = true;
            EXPECT_NEAR(std::hypot(x - 10.0, y - 10.0), 80.0, 2.0) << x << "," << y;
        }
    for (int i = 10; i <= 90; ++i) {
        EXPECT_TRUE(rows[i]) << "row " << i;
        EXPECT_TRUE(cols[i]) << "column " << i;
    }
    EXPECT_EQ(DibGetPixel(d.D, 90, 10), kRed);
    EXPECT_EQ(DibGetPixel(d.D, 10, 90), kRed);
}

// The path bracket: figures are collected and drawn only by the call that
// ends them, filled, stroked or both.
TEST(MetafileDrawing, PathCalls) {
    const struct {
        uint32_t call;
        bool endPath;
        char edge, inside;
    } cases[] = {
        {emr::StrokeAndFillPath, true, 'o', '#'},
        {emr::FillPath, true, '#', '#'},
        {emr::StrokePath, true, 'o', '.'},
        {emr::StrokeAndFillPath, false, '.', '.'},  // no finished path: nothing
    };
    for (const auto& c : cases) {
        TEmfWriter w = RedOnBlack(10);
        w.Record(emr::BeginPath, {});
        w.MoveTo({1, 1});
        w.LineTo({8, 1});
        w.Poly(emr::PolylineTo16, {{8, 8}, {1, 8}});
        w.Record(emr::CloseFigure, {});
        if (c.endPath) w.Record(emr::EndPath, {});
        w.PathCall(c.call);
        const TMetafile mf = Load(w.Finish());
        TOwnedDib d(10, 10);
        ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 10, 10}));
        const auto rows = ToRows(d.D);
        EXPECT_EQ(rows[1][1], c.edge) << "call " << c.call;
        EXPECT_EQ(rows[4][1], c.edge) << "closing edge, call " << c.call;
        EXPECT_EQ(rows[4][4], c.inside) << "call " << c.call;
        EXPECT_EQ(rows[0][0], '.');
    }
}

// Pens and brushes: created, stock, null, and a deleted slot that selects
// nothing (the pen before stays).
TEST(MetafileDrawing, PensAndBrushes) {
    const struct {
        const char* name;
        std::vector<uint32_t> selects;  // after the red pen and black brush are selected
        char edge, inside;
    } cases[] = {
        {"created", {}, 'o', '#'},
        {"null pen", {emr::StockObjectFlag | emr::NullPen}, '#', '#'},
        {"null brush", {emr::StockObjectFlag | emr::NullBrush}, 'o', '.'},
        {"stock black pen, white brush", {emr::StockObjectFlag | emr::BlackPen, emr::StockObjectFlag | emr::WhiteBrush},
         '#', '.'},
        {"deleted slot", {3}, 'o', '#'},
    };
    for (const auto& c : cases) {
        TEmfWriter w = RedOnBlack(10);
        w.CreatePen(3, emr::PenSolid, 1, kBlue);
        w.Delete(3);
        for (uint32_t s : c.selects) w.Select(s);
        w.Poly(emr::Polygon16, {{1, 1}, {8, 1}, {8, 8}, {1, 8}});
        const TMetafile mf = Load(w.Finish());
        TOwnedDib d(10, 10);
        ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 10, 10}));
        const auto rows = ToRows(d.D);
        EXPECT_EQ(rows[1][4], c.edge) << c.name;
        EXPECT_EQ(rows[4][4], c.inside) << c.name;
    }
}

// Drawing keeps a 32-bit bitmap's alpha bytes, and refuses what it cannot
// draw on or a target no bitmap could hold.
TEST(MetafileDrawing, BitmapsAndTargetsItRefusesOrKeeps) {
    TEmfWriter w = RedOnBlack(10);
    w.Poly(emr::Polygon16, {{0, 0}, {9, 0}, {9, 9}, {0, 9}});
    const TMetafile mf = Load(w.Finish());

    TOwnedDib d32(10, 10, kWhite, true);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) DibPixelPtr(d32.D, x, y)[3] = 77;
    ASSERT_TRUE(MetafileStretchDraw(d32.D, mf, {0, 0, 10, 10}));
    EXPECT_EQ(DibGetPixel(d32.D, 0, 0), kRed);
    EXPECT_EQ(DibGetPixel(d32.D, 5, 5), kBlack);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(DibPixelPtr(d32.D, x, y)[3], 77);

    TOwnedDib d(10, 10);
    EXPECT_FALSE(MetafileStretchDraw(d.D, mf, {0, 0, 1 << 25, 10}));
    EXPECT_FALSE(MetafileStretchDraw(d.D, mf, {-(1 << 25), 0, 10, 10}));
    TDib none{};
    EXPECT_FALSE(MetafileStretchDraw(none, mf, {0, 0, 10, 10}));
    EXPECT_EQ(DrawnBounds(d.D).Right, -1);
}

// ---- refused pictures ------------------------------------------------------

std::vector<uint8_t> Valid() {
    TEmfWriter w = RedOnBlack(100);
    w.Poly(emr::Polygon16, {{10, 10}, {90, 10}, {50, 90}});
    return w.Finish();
}

void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in Valid(): header 108 bytes, then the pen (28), select (12),
// brush (24), select (12), the polygon from 184, and the end-of-file record.
constexpr size_t kPen = 108, kPolygon = 184;

TEST(MetafileLoad, MalformedPicturesAreRefused) {
    const auto valid = Valid();
    ASSERT_NO_THROW(Load(valid));
    ASSERT_EQ(valid[kPolygon], emr::Polygon16);
    const size_t eof = valid.size() - 20;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](const char* name, size_t at, uint32_t v) {
        auto b = valid;
        Set32(b, at, v);
        cases.push_back({name, b});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"four bytes", {1, 0, 0, 0}});
    cases.push_back({"cut short in the header", {valid.begin(), valid.begin() + 60}});
    cases.push_back({"cut short before the end record", {valid.begin(), valid.begin() + static_cast<long>(eof)}});
    patched("an enhanced picture behind a placeable key", 0, 0x9AC6CDD7u);
    patched("first record not a header", 0, emr::Polygon16);
    patched("wrong signature", 40, 0x464D4521u);
    patched("header size below 88", 4, 84);
    patched("header size past the data", 4, static_cast<uint32_t>(valid.size() + 4));
    patched("byte count past the data", 48, static_cast<uint32_t>(valid.size() + 4));
    patched("byte count ending before the end record", 48, static_cast<uint32_t>(eof));
    patched("empty frame", 32, 0);  // frame right = left
    patched("reference device of no width", 72, 0);
    patched("reference device of no millimetres", 84, 0);
    patched("record size not a multiple of 4", kPolygon + 4, 42);
    patched("record size below 8", kPolygon + 4, 4);
    patched("record size past the end", kPolygon + 4, 4000);
    patched("more points than the record holds", kPolygon + 24, 4);
    patched("point count that wraps the size", kPolygon + 24, 0x40000001u);
    patched("pen in slot 0", kPen + 8, 0);
    patched("pen beyond the handle count", kPen + 8, 3);
    patched("select beyond the handle count", kPen + 28 + 8, 9);
    patched("second header", kPolygon, emr::Header);
    patched("point far outside the frame", kPolygon + 28, 0x0000FF00u);  // x = -256 of a 100 frame
    patched("end record too short", eof + 4, 12);
    {
        TEmfWriter w = RedOnBlack(100);
        w.Poly(emr::PolyBezier16, {{1, 1}, {2, 2}, {3, 3}});
        cases.push_back({"Bezier of 3 points", w.Finish()});
    }
    {
        TEmfWriter w = RedOnBlack(100);
        w.Poly(emr::PolyBezierTo, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        cases.push_back({"Bezier-to of 4 points", w.Finish()});
    }
    {
        TEmfWriter w = RedOnBlack(100);
        w.Poly(emr::Polyline, {{0, 0}, {-150, 40}});
        cases.push_back({"32-bit point far outside the frame", w.Finish()});
    }
    for (const Case& c : cases) {
        EXPECT_THROW(TMetafile::Load(c.bytes.data(), c.bytes.size()), MetafileError) << c.name;
    }
}

// Records after the end record, points up to one frame size outside the
// frame and empty polygons are all fine.
TEST(MetafileLoad, TolerableOddities) {
    TEmfWriter w = RedOnBlack(100);
    w.Poly(emr::Polygon16, {{5, 5}});
    w.Poly(emr::Polyline16, {{-100, 50}, {200, 50}});
    auto bytes = w.Finish();
    const std::vector<uint8_t> trailing = {1, 2, 3, 4, 5, 6, 7, 8};
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    const TMetafile mf = Load(bytes);
    TOwnedDib d(10, 10);
    ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 10, 10}));
    EXPECT_EQ(DrawnBounds(d.D), (TRect{0, 5, 9, 5}));
}

// The widest frame on the densest reference device, with points and a
// clip at its far corners: the stretch's arithmetic must not overflow (the
// sanitizer build checks), and the picture still lands in its target.
TEST(MetafileLoad, ExtremeHeadersDrawWithoutOverflow) {
    TEmfWriter w = RedOnBlack(100);
    const uint32_t far = 0x7FFFFFFF, near = 0x80000001u;
    w.Record(emr::IntersectClipRect, {near, near, far, far});
    w.Raw(emr::Polyline, {0, 0, 0, 0, 3, near, near, 0, 0, far, far});
    auto bytes = w.Finish();
    Set32(bytes, 24, near);  // frame from -2^31 + 1 ...
    Set32(bytes, 28, near);
    Set32(bytes, 32, far);  // ... to 2^31 - 1, in 0.01 mm
    Set32(bytes, 36, far);
    Set32(bytes, 72, far);  // 2^31 - 1 pixels on 1 mm
    Set32(bytes, 76, far);
    Set32(bytes, 80, 1);
    Set32(bytes, 84, 1);
    const TMetafile mf = Load(bytes);
    TOwnedDib d(10, 10);
    ASSERT_TRUE(MetafileStretchDraw(d.D, mf, {0, 0, 10, 10}));
    EXPECT_EQ(DibGetPixel(d.D, 5, 5), kRed);  // the middle of the diagonal

    // Device positions beyond 32 bits are refused, however wide the frame.
    TEmfWriter big = RedOnBlack(100);
    big.Record(emr::SetWorldTransform, {FloatBits(4e7f), 0, 0, FloatBits(1), 0, 0});
    big.Raw(emr::Polyline, {0, 0, 0, 0, 2, 0, 0, far, 0});
    bytes = big.Finish();
    for (size_t at : {24, 28}) Set32(bytes, at, near);
    for (size_t at : {32, 36, 72, 76}) Set32(bytes, at, far);
    for (size_t at : {80, 84}) Set32(bytes, at, 1);
    EXPECT_THROW(Load(bytes), MetafileError);
}

// However it is drawn, a picture holds no more outline than a cap: many
// small curves are refused rather than drawn slowly.
TEST(MetafileLoad, TooMuchDrawingIsRefused) {
    std::vector<TPoint> pts(1 + 3 * 20000);
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = {static_cast<int32_t>(i % 90), static_cast<int32_t>(i % 70)};
    TEmfWriter w = RedOnBlack(100);
    w.Poly(emr::PolyBezier16, pts);
    const auto bytes = w.Finish();
    EXPECT_THROW(TMetafile::Load(bytes.data(), bytes.size()), MetafileError);
}

}  // namespace
}  // namespace px
