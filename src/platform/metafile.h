#pragma once
// Our own player for the vector pictures of the shape data file: a small
// subset of the enhanced-metafile format, parsed in full when loaded and drawn
// stretched into a box of a TDib with integer arithmetic only, so a picture
// gives the same pixels on every machine.
//
// Records understood: header, end of file, polyline / polygon / poly-Bezier
// (with their "to" forms, 32- and 16-bit points), move-to, line-to, pen and
// brush creation, object selection and deletion, the polygon fill mode, and
// the path bracket (begin, end, close figure, fill, stroke, stroke and fill).
// Every other record is skipped by its size. Pens draw one pixel wide.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// Record types, as they appear in the files we read and write.
namespace emr {
constexpr uint32_t Header = 1;
constexpr uint32_t PolyBezier = 2;
constexpr uint32_t Polygon = 3;
constexpr uint32_t Polyline = 4;
constexpr uint32_t PolyBezierTo = 5;
constexpr uint32_t PolylineTo = 6;
constexpr uint32_t Eof = 14;
constexpr uint32_t SetPolyFillMode = 19;
constexpr uint32_t MoveToEx = 27;
constexpr uint32_t SelectObject = 37;
constexpr uint32_t CreatePen = 38;
constexpr uint32_t CreateBrushIndirect = 39;
constexpr uint32_t DeleteObject = 40;
constexpr uint32_t LineTo = 54;
constexpr uint32_t BeginPath = 59;
constexpr uint32_t EndPath = 60;
constexpr uint32_t CloseFigure = 61;
constexpr uint32_t FillPath = 62;
constexpr uint32_t StrokeAndFillPath = 63;
constexpr uint32_t StrokePath = 64;
constexpr uint32_t PolyBezier16 = 85;
constexpr uint32_t Polygon16 = 86;
constexpr uint32_t Polyline16 = 87;
constexpr uint32_t PolyBezierTo16 = 88;
constexpr uint32_t PolylineTo16 = 89;

constexpr uint32_t Signature = 0x464D4520;  // " EMF"
constexpr uint32_t HeaderMinSize = 88;      // the header without its later extensions
constexpr uint32_t StockObjectFlag = 0x80000000u;
// Stock objects a picture may select.
constexpr uint32_t WhiteBrush = 0, LtGrayBrush = 1, GrayBrush = 2, DkGrayBrush = 3, BlackBrush = 4,
                   NullBrush = 5, WhitePen = 6, BlackPen = 7, NullPen = 8;
constexpr uint32_t PenSolid = 0, PenNull = 5;
constexpr uint32_t BrushSolid = 0, BrushNull = 1;
constexpr uint32_t FillAlternate = 1, FillWinding = 2;
}  // namespace emr

// A picture that cannot be played: not a metafile, truncated, or a record
// whose size does not hold what it claims.
class MetafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TMfPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// One piece of an outline: a straight line to P[0], or a cubic Bezier
// through the controls P[0], P[1] to P[2].
struct TMfSegment {
    bool Bezier = false;
    TMfPoint P[3];
};

struct TMfFigure {
    TMfPoint Start;
    std::vector<TMfSegment> Segments;
    bool Closed = false;
};

// One drawing call of the picture with the pen and brush it was made with.
struct TMfShape {
    std::vector<TMfFigure> Figures;
    bool Fill = false;
    bool Stroke = false;
    bool Winding = false;  // the fill rule; alternate when false
    TColor FillColor = 0;
    TColor PenColor = 0;
};

class TMetafile {
public:
    // Parses the bytes of an enhanced metafile. Throws MetafileError when the
    // data is not one or a record is malformed.
    static TMetafile Load(const uint8_t* data, size_t size);

    const std::vector<TMfShape>& Shapes() const { return shapes_; }

private:
    friend bool MetafileStretchDraw(const TDib& dib, const TMetafile& picture, const TRect& target);

    // The picture frame, in 0.01 mm, and the reference device's size in
    // pixels and millimetres: together they say which logical coordinates
    // the frame's edges are.
    int32_t frameLeft_ = 0, frameTop_ = 0, frameRight_ = 0, frameBottom_ = 0;
    int32_t deviceW_ = 1, deviceH_ = 1, millimetresW_ = 1, millimetresH_ = 1;
    std::vector<TMfShape> shapes_;
};

// Draws the picture into a 24- or 32-bit bitmap so that the left edge of its
// frame lands on target.Left and the right edge on target.Right (likewise top
// and bottom). A point of the picture goes to the pixel that holds its mapped
// position, so a picture drawn within its frame stays within columns
// Left .. Right - 1. A target whose Right is left of its Left gives the exact
// mirror image, left to right, of the picture drawn the plain way into
// Right .. Left, and so stays within columns Right + 1 .. Left; the same goes
// for rows and upside down. Drawing is clipped to the bitmap only, as a
// picture may draw outside its own frame. Returns false, drawing nothing, for
// a bitmap of another depth or a target beyond +-2^24.
bool MetafileStretchDraw(const TDib& dib, const TMetafile& picture, const TRect& target);

}  // namespace px
