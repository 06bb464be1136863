/*
 * Builds the shape data file from a fixed table of outline designs. Each design becomes a small
 * metafile picture of its outline, drawn with a solid pen in kCutColour and a white brush. Polygon
 * designs are a flat list of corner coordinates and become one Polygon16 record. The rest are path
 * text of M, L, C and Z commands and become path records. BuildShapeDataFile writes a header and a
 * directory, then appends the pictures in table order, and any malformed design throws a
 * logic_error that names it.
 */
#include "makeshapes_art.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/cutterlines.h"
#include "engine/shapedata.h"
#include "makeshapes_emf.h"
#include "platform/metafile.h"

namespace px {

namespace {

// The design coordinates below are laid out in this square, which is passed as both dimensions of
// every picture's metafile writer.
constexpr int32_t kFrame = 1000;

// Every outline holds the middle of its frame, where the four grid pieces
// around a picture piece meet, and reaches out to the frame on all sides.
const std::vector<TShapeDesign> kDesigns = {
    {"heart", 58, 54, false,
     "M 500 960 C 300 800 20 600 20 330 C 20 130 180 30 300 30 C 420 30 490 120 500 210 "
     "C 510 120 580 30 700 30 C 820 30 980 130 980 330 C 980 600 700 800 500 960 Z"},
    {"star", 64, 62, true, "500 35 620 359 966 374 695 588 788 921 500 730 212 921 305 588 34 374 380 359"},
    {"disc", 52, 52, false,
     "M 500 30 C 760 30 970 240 970 500 C 970 760 760 970 500 970 C 240 970 30 760 30 500 "
     "C 30 240 240 30 500 30 Z"},
    {"hexagon", 60, 52, true, "20 500 260 60 740 60 980 500 740 940 260 940"},
    {"drop", 46, 60, false,
     "M 500 20 C 560 200 900 450 900 650 C 900 860 720 980 500 980 C 280 980 100 860 100 650 "
     "C 100 450 440 200 500 20 Z"},
    {"flower", 58, 64, false,
     "M 385 301 C 195 -74 805 -74 615 301 C 844 -51 1150 477 730 500 C 1150 523 844 1051 615 699 "
     "C 805 1074 195 1074 385 699 C 156 1051 -150 523 270 500 C -150 477 156 -51 385 301 Z"},
    {"clover", 62, 62, false,
     "M 415 415 C -2 -98 1002 -98 585 415 C 1098 -2 1098 1002 585 585 C 1002 1098 -2 1098 415 585 "
     "C -98 1002 -98 -2 415 415 Z"},
    {"bell", 56, 60, false,
     "M 60 820 C 150 780 200 650 200 450 C 200 180 330 60 500 60 C 670 60 800 180 800 450 "
     "C 800 650 850 780 940 820 L 940 880 L 590 880 C 580 990 420 990 410 880 L 60 880 Z"},
    {"house", 56, 58, true, "500 30 700 200 700 80 790 80 790 277 970 430 860 430 860 970 140 970 140 430 30 430"},
    {"cross", 58, 58, true,
     "300 20 700 20 700 300 980 300 980 700 700 700 700 980 300 980 300 700 20 700 20 300 300 300"},
    {"cloud", 66, 50, false,
     "M 170 978 C 40 978 20 708 180 642 C 150 390 340 278 440 390 C 500 54 800 68 800 390 "
     "C 960 362 1010 670 860 726 C 990 810 940 992 820 978 L 170 978 Z"},
    {"leaf", 64, 44, false, "M 20 527 C 250 -94 750 -121 980 473 C 750 1121 250 1094 20 527 Z"},
    {"crown", 62, 52, true, "40 960 40 250 260 540 500 50 740 540 960 250 960 960"},
    {"gem", 56, 60, true, "250 60 750 60 960 330 500 960 40 330"},
    {"cat", 60, 58, false,
     "M 100 380 L 130 40 L 380 220 C 460 200 540 200 620 220 L 870 40 L 900 380 "
     "C 1000 560 940 960 500 960 C 60 960 0 560 100 380 Z"},
    {"fish", 68, 46, false,
     "M 20 500 C 200 -8 600 -51 760 384 L 960 65 L 960 935 L 760 616 C 600 1051 200 1007 20 500 Z"},
    {"shield", 52, 60, false, "M 60 40 L 940 40 L 940 450 C 940 750 700 900 500 980 C 300 900 60 750 60 450 Z"},
};

// Declared noreturn, so callers such as the point lambda need no value after calling it.
[[noreturn]] void BadDesign(const TShapeDesign& d, const std::string& why) {
    throw std::logic_error(std::string("shape design ") + d.Name + ": " + why);
}

// Reads whole coordinate pairs until extraction fails, and only a failure at the end of the text
// counts as clean. A stray word therefore throws, as does a list of fewer than three corners; the
// star's twenty numbers give ten corners.
std::vector<TPoint> Corners(const TShapeDesign& d) {
    std::istringstream in(d.Outline);
    std::vector<TPoint> pts;
    int32_t x, y;
    while (in >> x >> y) pts.push_back({x, y});
    if (!in.eof() || pts.size() < 3) BadDesign(d, "a polygon needs three corners or more");
    return pts;
}

// Writes a path outline: each run of lines or of curves becomes one record.
void WritePath(TEmfWriter& emf, const TShapeDesign& d) {
    std::istringstream in(d.Outline);
    std::vector<TPoint> run;
    // A runType of 0 means no run is open; M, Z and unknown commands also map to 0.
    uint32_t runType = 0;
    auto flush = [&] {
        if (!run.empty()) emf.Poly(runType, run);
        run.clear();
    };
    auto point = [&] {
        TPoint p;
        if (!(in >> p.X >> p.Y)) BadDesign(d, "a command lacks its numbers");
        return p;
    };
    emf.Record(emr::BeginPath, {});
    std::string cmd;
    while (in >> cmd) {
        const uint32_t type = cmd == "L" ? emr::PolylineTo16 : cmd == "C" ? emr::PolyBezierTo16 : 0;
        // Consecutive commands of one kind share a record, so bell's four C commands become one
        // PolyBezierTo16 of 12 points, then its two L's become one PolylineTo16 of 2. A change of
        // kind, including M or Z, flushes the open run first so records stay in text order.
        if (type != runType) flush();
        runType = type;
        if (cmd == "M") {
            emf.MoveTo(point());
        } else if (cmd == "L") {
            run.push_back(point());
        } else if (cmd == "C") {
            for (int i = 0; i < 3; ++i) run.push_back(point());
        } else if (cmd == "Z") {
            emf.Record(emr::CloseFigure, {});
        } else {
            BadDesign(d, "unknown command " + cmd);
        }
    }
    // A path text that does not end in Z still has its last run open here.
    flush();
    emf.Record(emr::EndPath, {});
    // The path is drawn with the pen and brush that ShapePicture selected before calling this.
    emf.PathCall(emr::StrokeAndFillPath);
}

// Writes v little-endian at byte offset at, with negative values as two's complement. out must
// already hold at + 4 bytes.
void PutI32At(std::vector<uint8_t>& out, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

}  // namespace

const std::vector<TShapeDesign>& ShapeDesigns() { return kDesigns; }

std::vector<uint8_t> ShapePicture(const TShapeDesign& d) {
    TEmfWriter emf(kFrame, kFrame);
    emf.CreatePen(1, emr::PenSolid, 1, kCutColour);
    emf.Select(1);
    emf.CreateBrush(2, emr::BrushSolid, kWhite);
    emf.Select(2);
    if (d.Polygon) emf.Poly(emr::Polygon16, Corners(d));
    else WritePath(emf, d);
    // Stock objects are selected first, so neither created object is still selected when it is
    // deleted.
    emf.Select(emr::StockObjectFlag | emr::BlackPen);
    emf.Select(emr::StockObjectFlag | emr::WhiteBrush);
    emf.Delete(1);
    emf.Delete(2);
    return emf.Finish();
}

std::vector<uint8_t> BuildShapeDataFile() {
    const auto& designs = ShapeDesigns();
    const int32_t n = static_cast<int32_t>(designs.size());
    // The directory has room for at most kShapeDataCapacity entries.
    if (n > kShapeDataCapacity) throw std::logic_error("more shape designs than the file may hold");
    std::vector<uint8_t> out(kShapeDataMagic, kShapeDataMagic + sizeof kShapeDataMagic);
    // The zero-filled buffer reaches the end of the directory, so the first picture starts right
    // after it, at kShapeDirectoryOffset + 17 * kShapeEntrySize for the 17 designs.
    out.resize(static_cast<size_t>(kShapeDirectoryOffset + n * kShapeEntrySize), 0);  // reserved bytes stay 0
    // The design count goes at byte 8 of the header.
    PutI32At(out, 8, n);
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<uint8_t> pic = ShapePicture(designs[static_cast<size_t>(i)]);
        const size_t entry = static_cast<size_t>(kShapeDirectoryOffset + i * kShapeEntrySize);
        // Taken before the insert below, out.size() is exactly where this picture lands. Each
        // entry thus holds offset, byte size, width and height.
        PutI32At(out, entry, static_cast<int32_t>(out.size()));
        PutI32At(out, entry + 4, static_cast<int32_t>(pic.size()));
        PutI32At(out, entry + 8, designs[static_cast<size_t>(i)].Width);
        PutI32At(out, entry + 12, designs[static_cast<size_t>(i)].Height);
        out.insert(out.end(), pic.begin(), pic.end());
    }
    return out;
}

}  // namespace px
