// Placeable Windows metafiles: where the bounding box and the window put a
// picture, each drawing record against its enhanced-metafile twin, the
// object table, and what is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "metafile_test_support.h"

namespace px {
namespace {

using namespace mftest;

// Pen slot 0 red, brush slot 1 black, both selected.
TWmfWriter RedOnBlackWmf(int16_t l, int16_t t, int16_t r, int16_t b) {
    // Uses the default 1440 units to the inch and eight object slots; the pen takes slot 0 and the
    // brush slot 1, which is why the selects name 0 and 1.
    TWmfWriter w(l, t, r, b);
    w.Pen(emr::PenSolid, kRed);
    w.Record(wmf::SelectObject, {0});
    w.Brush(emr::BrushSolid, kBlack);
    w.Record(wmf::SelectObject, {1});
    return w;
}

// The four corners of an axis-aligned square in order, (x0, y0), (x1, y0), (x1, y1), (x0, y1),
// after the point count, ready to pass as polygon words.
std::vector<int32_t> Corners(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {4, x0, y0, x1, y0, x1, y1, x0, y1};
}

// Renders into a white 100 by 100 bitmap and fails the test if drawing is refused; the default
// target fills the whole bitmap.
std::vector<std::string> Drawn(const std::vector<uint8_t>& bytes, TRect target = {0, 0, 100, 100}) {
    TOwnedDib d(100, 100);
    EXPECT_TRUE(MetafileStretchDraw(d.D, Load(bytes), target));
    return ToRows(d.D);
}

// ---- where a picture lands -------------------------------------------------

TEST(WindowsMetafile, BoundingBoxAndWindowPlaceThePicture) {
    const struct {
        const char* name;
        std::function<void(TWmfWriter&)> setup;
        std::vector<int32_t> square;
    } cases[] = {
        {"the box alone", [](TWmfWriter&) {}, Corners(150, 250, 250, 350)},
        {"a window equal to the box",
         [](TWmfWriter& w) {
             // Origin and extent words go y first, so the origin is (100, 200) and the extent 200
             // by 200, the box itself.
             w.Record(wmf::SetMapMode, {emr::MapAnisotropic});
             w.Record(wmf::SetWindowOrg, {200, 100});  // y, then x
             w.Record(wmf::SetWindowExt, {200, 200});
         },
         Corners(150, 250, 250, 350)},
        {"a finer window",
         [](TWmfWriter& w) {
             // No SetMapMode record comes first, yet the window still applies: 500..1500 of 2000
             // units lands at pixels 25..75.
             w.Record(wmf::SetWindowOrg, {0, 0});
             w.Record(wmf::SetWindowExt, {2000, 2000});
         },
         Corners(500, 500, 1500, 1500)},
        {"an anisotropic window, y then x",
         [](TWmfWriter& w) {
             // The extent is 2000 wide and 4000 high, so y 1000..3000 also lands at pixels 25..75.
             w.Record(wmf::SetWindowOrg, {0, 0});
             w.Record(wmf::SetWindowExt, {4000, 2000});
         },
         Corners(500, 1000, 1500, 3000)},
        {"window and viewport origins moved",
         [](TWmfWriter& w) {
             // The expected bounds match the box-alone case, so equal moves of the window and
             // viewport origins cancel out.
             w.Record(wmf::OffsetWindowOrg, {0, 50});
             w.Record(wmf::OffsetViewportOrg, {0, 50});
         },
         Corners(150, 250, 250, 350)},
        {"a scaled window",
         [](TWmfWriter& w) {
             // The expected corners need a 2000-unit extent on both axes, so the scale doubles the
             // 1000 set above.
             w.Record(wmf::SetWindowOrg, {0, 0});
             w.Record(wmf::SetWindowExt, {1000, 1000});
             w.Record(wmf::ScaleWindowExt, {1, 2, 1, 2});  // y and x denominators, then numerators
         },
         Corners(500, 500, 1500, 1500)},
        {"saved and restored",
         [](TWmfWriter& w) {
             // RestoreDC of -1 drops the origin change, so the square lands as with the box alone.
             w.Record(wmf::SaveDC, {});
             w.Record(wmf::SetWindowOrg, {0, 0});
             w.Record(wmf::RestoreDC, {-1});
         },
         Corners(150, 250, 250, 350)},
    };
    // The box is 200 units square drawn onto 100 pixels, two units to a pixel: the box-alone
    // corners 150..250 by 250..350 sit 50..150 units from the box corner (100, 200), so pixels
    // 25..75 on both axes.
    for (const auto& c : cases) {
        TWmfWriter w = RedOnBlackWmf(100, 200, 300, 400);
        c.setup(w);
        w.Words(wmf::Polygon, c.square);
        TOwnedDib d(100, 100);
        ASSERT_TRUE(MetafileStretchDraw(d.D, Load(w.Finish()), {0, 0, 100, 100}));
        // DrawnBounds is inclusive, so 75 is the last non-white column and row; the red outline
        // sets the bounds and the black brush fills the middle.
        EXPECT_EQ(DrawnBounds(d.D), (TRect{25, 25, 75, 75})) << c.name;
        EXPECT_EQ(DibGetPixel(d.D, 50, 50), kBlack) << c.name;
    }
}

// A target whose left is 99 and right -1 flips columns: pixel x of the plain picture must equal
// pixel 99 - x of the mirrored one, for the arc's curve as well as the triangle.
TEST(WindowsMetafile, MirroredTargetsMirror) {
    TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
    w.Words(wmf::Polygon, {3, 10, 10, 80, 30, 40, 90});
    w.Record(wmf::Arc, {10, 50, 50, 90, 95, 95, 5, 5});
    const auto plain = Drawn(w.Finish());
    const auto mirrored = Drawn(w.Finish(), {99, 0, -1, 100});
    for (size_t y = 0; y < 100; ++y)
        for (size_t x = 0; x < 100; ++x) ASSERT_EQ(plain[y][x], mirrored[y][99 - x]) << x << "," << y;
}

// ---- drawing records -------------------------------------------------------

// Each drawing record draws the same pixels as its enhanced twin, with the
// box and the frame both 100 units wide.
TEST(WindowsMetafile, EachDrawingRecordMatchesItsEnhancedTwin) {
    // These records list their parameters in reverse of the enhanced ones, e.g. a rectangle as
    // {50, 60, 20, 10} against {10, 20, 60, 50}, so each pair states the same shape.
    const struct {
        const char* name;
        std::function<void(TWmfWriter&)> wmfRecords;
        std::function<void(TEmfWriter&)> emfRecords;
    } cases[] = {
        {"polygon", [](TWmfWriter& w) { w.Words(wmf::Polygon, {3, 10, 10, 90, 30, 40, 90}); },
         [](TEmfWriter& w) { w.Poly(emr::Polygon16, {{10, 10}, {90, 30}, {40, 90}}); }},
        {"polyline", [](TWmfWriter& w) { w.Words(wmf::Polyline, {3, 10, 10, 90, 30, 40, 90}); },
         [](TEmfWriter& w) { w.Poly(emr::Polyline16, {{10, 10}, {90, 30}, {40, 90}}); }},
        {"move and line",
         [](TWmfWriter& w) {
             w.Record(wmf::MoveTo, {20, 5});  // y, then x
             w.Record(wmf::LineTo, {80, 70});
         },
         [](TEmfWriter& w) {
             // The same points as the words above once y and x are swapped back: (5, 20) to (70,
             // 80).
             w.MoveTo({5, 20});
             w.LineTo({70, 80});
         }},
        {"poly-polygon",
         [](TWmfWriter& w) {
             // Two figures of four points each, the outer square 10..90 and the inner 30..70; the
             // enhanced twin carries the same counts after its zeroed bounds and a total of 8
             // points.
             w.Words(wmf::PolyPolygon, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
         },
         [](TEmfWriter& w) {
             w.Raw(emr::PolyPolygon, {0, 0, 0, 0, 2, 8, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30,
                                      70, 70, 30, 70});
         }},
        {"rectangle", [](TWmfWriter& w) { w.Record(wmf::Rectangle, {50, 60, 20, 10}); },  // bottom, right, top, left
         [](TEmfWriter& w) { w.Record(emr::Rectangle, {10, 20, 60, 50}); }},
        {"ellipse", [](TWmfWriter& w) { w.Record(wmf::Ellipse, {90, 80, 10, 20}); },
         [](TEmfWriter& w) { w.Record(emr::Ellipse, {20, 10, 80, 90}); }},
        {"rounded rectangle", [](TWmfWriter& w) { w.Record(wmf::RoundRect, {30, 20, 70, 90, 10, 10}); },
         [](TEmfWriter& w) { w.Record(emr::RoundRect, {10, 10, 90, 70, 20, 30}); }},
        {"arc", [](TWmfWriter& w) { w.Record(wmf::Arc, {10, 50, 50, 90, 90, 90, 10, 10}); },
         [](TEmfWriter& w) { w.Record(emr::Arc, {10, 10, 90, 90, 90, 50, 50, 10}); }},
        {"pie", [](TWmfWriter& w) { w.Record(wmf::Pie, {10, 50, 50, 90, 90, 90, 10, 10}); },
         [](TEmfWriter& w) { w.Record(emr::Pie, {10, 10, 90, 90, 90, 50, 50, 10}); }},
        {"chord", [](TWmfWriter& w) { w.Record(wmf::Chord, {10, 50, 50, 90, 90, 90, 10, 10}); },
         [](TEmfWriter& w) { w.Record(emr::Chord, {10, 10, 90, 90, 90, 50, 50, 10}); }},
        {"winding fill",
         [](TWmfWriter& w) {
             // The five points trace a star whose edges cross, so the fill mode decides whether
             // its middle is filled; both versions set winding.
             w.Record(wmf::SetPolyFillMode, {emr::FillWinding});
             w.Words(wmf::Polygon, {5, 50, 2, 79, 92, 3, 36, 97, 36, 21, 92});
         },
         [](TEmfWriter& w) {
             w.Record(emr::SetPolyFillMode, {emr::FillWinding});
             w.Poly(emr::Polygon16, {{50, 2}, {79, 92}, {3, 36}, {97, 36}, {21, 92}});
         }},
        {"clipped",
         [](TWmfWriter& w) {
             // Read in reverse this is left 0, top 0, right 50, bottom 100, so only the left half
             // of the 10..90 rectangle may draw.
             w.Record(wmf::IntersectClipRect, {100, 50, 0, 0});
             w.Record(wmf::Rectangle, {90, 90, 10, 10});
         },
         [](TEmfWriter& w) {
             w.Record(emr::IntersectClipRect, {0, 0, 50, 100});
             w.Record(emr::Rectangle, {10, 10, 90, 90});
         }},
    };
    for (const auto& c : cases) {
        TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
        c.wmfRecords(w);
        TEmfWriter e = RedOnBlack(100);
        c.emfRecords(e);
        // The twin is written with a 100-unit frame, so both pictures map one unit to a pixel in
        // the 100-pixel bitmap.
        const auto got = Drawn(w.Finish()), want = Drawn(e.Finish());
        EXPECT_EQ(got, want) << c.name;
        // Compared against an empty enhanced picture, so a pair that both drew nothing cannot pass
        // as equal.
        EXPECT_NE(want, Drawn(TEmfWriter(100, 100).Finish())) << c.name << " draws nothing";
    }
}

// Objects take the lowest free slot: a pen made after slot 0 is freed lands
// there and is the one selected by index 0.
TEST(WindowsMetafile, ObjectsTakeTheLowestFreeSlot) {
    // Slot 0 holds the red pen and slot 1 the black brush; deleting slot 0 lets the blue pen take
    // it, and the font then takes slot 2, the lowest still free.
    TWmfWriter w = RedOnBlackWmf(0, 0, 10, 10);
    w.Record(wmf::DeleteObject, {0});
    w.Pen(emr::PenSolid, kBlue);
    w.Record(wmf::CreateFontIndirect, {12, 0, 0, 0, 400});  // slot 2
    w.Record(wmf::SelectObject, {0});
    w.Record(wmf::SelectObject, {2});  // a font: the pen stays
    w.Words(wmf::Polygon, Corners(1, 1, 8, 8));
    // Box and target are both 10, one unit to a pixel: row 1 is the square's top edge, drawn with
    // the blue pen, and row 4 lies inside, filled by the black brush.
    const auto rows = Drawn(w.Finish(), {0, 0, 10, 10});
    EXPECT_EQ(rows[1][4], 'b');
    EXPECT_EQ(rows[4][4], '#');
}

// Each extra record sets state that no shape here shows, so the pixels must match the picture
// drawn without them.
TEST(WindowsMetafile, RecordsThatDrawNothingVisibleAreSkipped) {
    auto picture = [](bool extra) {
        TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
        if (extra) {
            w.Record(wmf::SetBkMode, {1});
            w.Record(wmf::SetBkColor, {0, 0});
            w.Record(wmf::SetTextColor, {0xFF, 0});
            w.Record(wmf::SetTextAlign, {24});
            w.Record(wmf::Escape, {15, 4, 1, 2});  // a comment
            // Copy-pen mixing is accepted here, unlike the value 6 refused with "mixing" below.
            w.Record(wmf::SetRop2, {emr::Rop2CopyPen});
            w.Record(wmf::SetStretchBltMode, {3});
        }
        w.Words(wmf::Polygon, {3, 10, 10, 90, 30, 40, 90});
        return w.Finish();
    };
    EXPECT_EQ(Drawn(picture(true)), Drawn(picture(false)));
}

// ---- refused ---------------------------------------------------------------

TEST(WindowsMetafile, DrawingWeDoNotDoRefusesThePicture) {
    // Refusal happens in Load, before any drawing, and the message must hold the case's word; the
    // trailing polygon keeps each picture otherwise drawable.
    const struct {
        const char* name;
        std::function<void(TWmfWriter&)> setup;
        const char* says;
    } cases[] = {
        {"text", [](TWmfWriter& w) { w.Record(wmf::TextOut, {1, 0x41, 5, 5}); }, "text"},
        {"a bitmap", [](TWmfWriter& w) { w.Record(0x0B41, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }, "bitmap"},
        {"an excluded rectangle", [](TWmfWriter& w) { w.Record(wmf::ExcludeClipRect, {5, 5, 0, 0}); }, "clipping"},
        {"a region selected",
         [](TWmfWriter& w) {
             // Pen and brush hold slots 0 and 1, so the region lands in slot 2 and selecting 2
             // picks it; the dashed pen and hatched brush below land in slot 2 the same way.
             w.Record(wmf::CreateRegion, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             w.Record(wmf::SelectObject, {2});
         },
         "clipping"},
        {"inverting drawing", [](TWmfWriter& w) { w.Record(wmf::SetRop2, {6}); }, "mixing"},
        {"a dashed pen",
         [](TWmfWriter& w) {
             w.Pen(emr::PenDash, kRed);
             w.Record(wmf::SelectObject, {2});
         },
         "dashed"},
        {"a hatched brush",
         [](TWmfWriter& w) {
             w.Brush(emr::BrushHatched, kRed);
             w.Record(wmf::SelectObject, {2});
         },
         "hatched"},
        {"a record we do not know", [](TWmfWriter& w) { w.Record(0x0999, {1}); }, "0x0999"},
    };
    for (const auto& c : cases) {
        TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
        c.setup(w);
        w.Words(wmf::Polygon, {3, 10, 10, 90, 30, 40, 90});
        ExpectRefused(w.Finish(), c.says, c.name);
    }
}

// Overwrites an existing little-endian word in place; at + 1 must lie inside the buffer.
void Set16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(WindowsMetafile, MalformedPicturesAreRefused) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The fewest parameter words each function needs; the loop below writes one fewer.
    const struct {
        uint16_t fn;
        size_t words;
    } kinds[] = {
        {wmf::Polygon, 1},         {wmf::Polyline, 1},         {wmf::PolyPolygon, 1},
        {wmf::MoveTo, 2},          {wmf::LineTo, 2},           {wmf::Rectangle, 4},
        {wmf::Ellipse, 4},         {wmf::RoundRect, 6},        {wmf::Arc, 8},
        {wmf::Pie, 8},             {wmf::Chord, 8},            {wmf::SetMapMode, 1},
        {wmf::SetWindowOrg, 2},    {wmf::SetWindowExt, 2},     {wmf::SetViewportOrg, 2},
        {wmf::SetViewportExt, 2},  {wmf::OffsetWindowOrg, 2},  {wmf::OffsetViewportOrg, 2},
        {wmf::ScaleWindowExt, 4},  {wmf::ScaleViewportExt, 4}, {wmf::RestoreDC, 1},
        {wmf::IntersectClipRect, 4}, {wmf::OffsetClipRgn, 2}, {wmf::CreatePenIndirect, 5},
        {wmf::CreateBrushIndirect, 3}, {wmf::SelectObject, 1}, {wmf::DeleteObject, 1},
        {wmf::SetPolyFillMode, 1}, {wmf::SetRop2, 1},          {wmf::SetLayout, 2},
    };
    for (const auto& k : kinds) {
        TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
        // Every kind needs at least one word, so words - 1 does not wrap; a polygon gets no words
        // at all, not even its count.
        w.Words(k.fn, std::vector<int32_t>(k.words - 1, 1));
        cases.push_back({"function " + std::to_string(k.fn) + " one word short", w.Finish()});
    }
    auto add = [&](const char* name, const std::function<void(TWmfWriter&)>& setup) {
        TWmfWriter w = RedOnBlackWmf(0, 0, 100, 100);
        setup(w);
        cases.push_back({name, w.Finish()});
    };
    // A count of 3 with only two points behind it.
    add("polygon counting more points than it holds", [](TWmfWriter& w) { w.Words(wmf::Polygon, {3, 1, 1, 2, 2}); });
    // The count word becomes 0xFFFF, which is -1 read as signed.
    add("polygon of a negative count", [](TWmfWriter& w) { w.Words(wmf::Polygon, {-1, 1, 1}); });
    // Nine figures claimed, but only one count word follows.
    add("poly-polygon counting more figures than it holds", [](TWmfWriter& w) { w.Words(wmf::PolyPolygon, {9, 2}); });
    // Counts of 2 and 3 call for five points, yet only three follow.
    add("poly-polygon counting more points than it holds",
        [](TWmfWriter& w) { w.Words(wmf::PolyPolygon, {2, 2, 3, 1, 1, 2, 2, 3, 3}); });
    // Seven more pens on top of the pen and brush make nine objects for the default eight slots.
    add("more objects than the table holds", [](TWmfWriter& w) {
        for (int i = 0; i < 7; ++i) w.Pen(emr::PenSolid, kRed);
    });
    // Slots run 0..7, so 8 is one past the end.
    add("selecting beyond the table", [](TWmfWriter& w) { w.Record(wmf::SelectObject, {8}); });
    add("deleting beyond the table", [](TWmfWriter& w) { w.Record(wmf::DeleteObject, {40}); });
    // No SaveDC comes before this restore.
    add("restore with nothing saved", [](TWmfWriter& w) { w.Record(wmf::RestoreDC, {-1}); });
    // The box spans 0..100, and -30000 lies far outside it.
    add("a point far outside the box", [](TWmfWriter& w) { w.Words(wmf::Polyline, {2, -30000, 0, 5, 5}); });

    // Holds only the pen, brush and select records, so the offsets below fall in the two headers
    // and the first record: right at 10, bottom at 12, units to the inch at 14, the metafile
    // header from 22 with its size word at 24, and the first record's size at 40.
    const auto valid = RedOnBlackWmf(0, 0, 100, 100).Finish();
    ASSERT_NO_THROW(Load(valid));
    auto patched = [&](const char* name, size_t at, uint16_t v) {
        auto b = valid;
        Set16(b, at, v);
        cases.push_back({name, b});
    };
    // Left is already 0.
    patched("empty box", 10, 0);  // right = left
    // Bottom becomes -5, above the top of 0.
    patched("box upside down", 12, static_cast<uint16_t>(-5));
    patched("no units to the inch", 14, 0);
    // Finish writes 1 there.
    patched("not a metafile header after the placeable one", 22, 7);
    // Finish writes 9 there.
    patched("a header of the wrong size", 24, 12);
    // The first record is the pen, 8 words; its size's low word becomes 0 and the high word is
    // already 0.
    patched("a record of size 0", 40, 0);
    // 500 words is far more than the bytes that remain.
    patched("a record running past the end", 40, 500);
    // The end record is 6 bytes, a 32-bit size and its function word, so this drops exactly it.
    cases.push_back({"cut short before the end record", {valid.begin(), valid.end() - 6}});
    // 22 bytes is exactly the placeable header.
    cases.push_back({"only the placeable header", {valid.begin(), valid.begin() + 22}});
    {
        // The same records without the placeable header: no size to draw at.
        auto b = std::vector<uint8_t>(valid.begin() + 22, valid.end());
        cases.push_back({"no placeable header", b});
    }
    for (const Case& c : cases) {
        // Only the exception type is checked here, not its message.
        EXPECT_THROW(TMetafile::Load(c.bytes.data(), c.bytes.size()), MetafileError) << c.name;
    }
}

}  // namespace
}  // namespace px
