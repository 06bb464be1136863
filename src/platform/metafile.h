#pragma once
// Our own player for the vector pictures of the shape data file: enhanced
// metafiles and placeable Windows metafiles, parsed in full when loaded and
// drawn stretched into a box of a TDib with our integer line and fill code,
// so a picture gives the same pixels on every machine.
//
// The player keeps the drawing state a device context keeps (pens, brushes,
// the fill rule, map mode, window and viewport, world transform, saved
// states, the current position, the path bracket and a clipping rectangle)
// and draws lines, polylines, polygons and their poly-poly forms, Beziers,
// rectangles, rounded rectangles, ellipses, arcs, chords and pies. Pens draw
// one pixel wide. Records that draw nothing visible (comments, text colours,
// palettes, fonts) are skipped; any other record, and drawing with a pen or
// brush we cannot draw (dashes, hatches, patterns), refuses the picture
// rather than drawing something else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// Enhanced-metafile record types and values, as they appear in the files we
// read and write.
namespace emr {
constexpr uint32_t Header = 1;
constexpr uint32_t PolyBezier = 2;
constexpr uint32_t Polygon = 3;
constexpr uint32_t Polyline = 4;
constexpr uint32_t PolyBezierTo = 5;
constexpr uint32_t PolylineTo = 6;
constexpr uint32_t PolyPolyline = 7;
constexpr uint32_t PolyPolygon = 8;
constexpr uint32_t SetWindowExtEx = 9;
constexpr uint32_t SetWindowOrgEx = 10;
constexpr uint32_t SetViewportExtEx = 11;
constexpr uint32_t SetViewportOrgEx = 12;
constexpr uint32_t SetBrushOrgEx = 13;
constexpr uint32_t Eof = 14;
constexpr uint32_t SetMapperFlags = 16;
constexpr uint32_t SetMapMode = 17;
constexpr uint32_t SetBkMode = 18;
constexpr uint32_t SetPolyFillMode = 19;
constexpr uint32_t SetRop2 = 20;
constexpr uint32_t SetStretchBltMode = 21;
constexpr uint32_t SetTextAlign = 22;
constexpr uint32_t SetColorAdjustment = 23;
constexpr uint32_t SetTextColor = 24;
constexpr uint32_t SetBkColor = 25;
constexpr uint32_t OffsetClipRgn = 26;
constexpr uint32_t MoveToEx = 27;
constexpr uint32_t SetMetaRgn = 28;
constexpr uint32_t ExcludeClipRect = 29;
constexpr uint32_t IntersectClipRect = 30;
constexpr uint32_t ScaleViewportExtEx = 31;
constexpr uint32_t ScaleWindowExtEx = 32;
constexpr uint32_t SaveDC = 33;
constexpr uint32_t RestoreDC = 34;
constexpr uint32_t SetWorldTransform = 35;
constexpr uint32_t ModifyWorldTransform = 36;
constexpr uint32_t SelectObject = 37;
constexpr uint32_t CreatePen = 38;
constexpr uint32_t CreateBrushIndirect = 39;
constexpr uint32_t DeleteObject = 40;
constexpr uint32_t AngleArc = 41;
constexpr uint32_t Ellipse = 42;
constexpr uint32_t Rectangle = 43;
constexpr uint32_t RoundRect = 44;
constexpr uint32_t Arc = 45;
constexpr uint32_t Chord = 46;
constexpr uint32_t Pie = 47;
constexpr uint32_t SelectPalette = 48;
constexpr uint32_t CreatePalette = 49;
constexpr uint32_t SetPaletteEntries = 50;
constexpr uint32_t ResizePalette = 51;
constexpr uint32_t RealizePalette = 52;
constexpr uint32_t LineTo = 54;
constexpr uint32_t ArcTo = 55;
constexpr uint32_t SetArcDirection = 57;
constexpr uint32_t SetMiterLimit = 58;
constexpr uint32_t BeginPath = 59;
constexpr uint32_t EndPath = 60;
constexpr uint32_t CloseFigure = 61;
constexpr uint32_t FillPath = 62;
constexpr uint32_t StrokeAndFillPath = 63;
constexpr uint32_t StrokePath = 64;
constexpr uint32_t FlattenPath = 65;
constexpr uint32_t AbortPath = 68;
constexpr uint32_t Comment = 70;
constexpr uint32_t ExtSelectClipRgn = 75;
constexpr uint32_t ExtCreateFontIndirectW = 82;
constexpr uint32_t ExtTextOutW = 84;
constexpr uint32_t PolyBezier16 = 85;
constexpr uint32_t Polygon16 = 86;
constexpr uint32_t Polyline16 = 87;
constexpr uint32_t PolyBezierTo16 = 88;
constexpr uint32_t PolylineTo16 = 89;
constexpr uint32_t PolyPolyline16 = 90;
constexpr uint32_t PolyPolygon16 = 91;
constexpr uint32_t CreateMonoBrush = 93;
constexpr uint32_t CreateDibPatternBrushPt = 94;
constexpr uint32_t ExtCreatePen = 95;
constexpr uint32_t SetIcmMode = 98;
constexpr uint32_t SetLayout = 115;

constexpr uint32_t Signature = 0x464D4520;  // " EMF"
constexpr uint32_t HeaderMinSize = 88;      // the header without its later extensions
constexpr uint32_t StockObjectFlag = 0x80000000u;
// Stock objects a picture may select.
constexpr uint32_t WhiteBrush = 0, LtGrayBrush = 1, GrayBrush = 2, DkGrayBrush = 3, BlackBrush = 4,
                   NullBrush = 5, WhitePen = 6, BlackPen = 7, NullPen = 8;
// Pen styles (the low four bits), and the bit that makes a pen geometric.
constexpr uint32_t PenSolid = 0, PenDash = 1, PenNull = 5, PenInsideFrame = 6, PenGeometric = 0x10000;
constexpr uint32_t BrushSolid = 0, BrushNull = 1, BrushHatched = 2;
constexpr uint32_t FillAlternate = 1, FillWinding = 2;
// Map modes: pixels, then the fixed metric and imperial ones, then the two
// whose scale the window and viewport extents set.
constexpr uint32_t MapText = 1, MapLoMetric = 2, MapHiMetric = 3, MapLoEnglish = 4, MapHiEnglish = 5,
                   MapTwips = 6, MapIsotropic = 7, MapAnisotropic = 8;
constexpr uint32_t TransformIdentity = 1, TransformLeftMultiply = 2, TransformRightMultiply = 3,
                   TransformSet = 4;
constexpr uint32_t ArcCounterClockwise = 1, ArcClockwise = 2;
constexpr uint32_t Rop2CopyPen = 13;
constexpr uint32_t RegionCopy = 5;
}  // namespace emr

// Windows-metafile record functions and the placeable header's key.
namespace wmf {
constexpr uint32_t PlaceableKey = 0x9AC6CDD7u;
constexpr uint16_t Eof = 0x0000;
constexpr uint16_t RealizePalette = 0x0035;
constexpr uint16_t SetPalEntries = 0x0037;
constexpr uint16_t CreatePalette = 0x00F7;
constexpr uint16_t SetBkMode = 0x0102;
constexpr uint16_t SetMapMode = 0x0103;
constexpr uint16_t SetRop2 = 0x0104;
constexpr uint16_t SetRelAbs = 0x0105;
constexpr uint16_t SetPolyFillMode = 0x0106;
constexpr uint16_t SetStretchBltMode = 0x0107;
constexpr uint16_t SetTextCharExtra = 0x0108;
constexpr uint16_t RestoreDC = 0x0127;
constexpr uint16_t ResizePalette = 0x0139;
constexpr uint16_t DibCreatePatternBrush = 0x0142;
constexpr uint16_t SetLayout = 0x0149;
constexpr uint16_t SelectClipRegion = 0x012C;
constexpr uint16_t SelectObject = 0x012D;
constexpr uint16_t SetTextAlign = 0x012E;
constexpr uint16_t DeleteObject = 0x01F0;
constexpr uint16_t CreatePatternBrush = 0x01F9;
constexpr uint16_t SaveDC = 0x001E;
constexpr uint16_t SetBkColor = 0x0201;
constexpr uint16_t SetTextColor = 0x0209;
constexpr uint16_t SetTextJustification = 0x020A;
constexpr uint16_t SetWindowOrg = 0x020B;
constexpr uint16_t SetWindowExt = 0x020C;
constexpr uint16_t SetViewportOrg = 0x020D;
constexpr uint16_t SetViewportExt = 0x020E;
constexpr uint16_t OffsetWindowOrg = 0x020F;
constexpr uint16_t OffsetViewportOrg = 0x0211;
constexpr uint16_t LineTo = 0x0213;
constexpr uint16_t MoveTo = 0x0214;
constexpr uint16_t OffsetClipRgn = 0x0220;
constexpr uint16_t SetMapperFlags = 0x0231;
constexpr uint16_t SelectPalette = 0x0234;
constexpr uint16_t CreatePenIndirect = 0x02FA;
constexpr uint16_t CreateFontIndirect = 0x02FB;
constexpr uint16_t CreateBrushIndirect = 0x02FC;
constexpr uint16_t Polygon = 0x0324;
constexpr uint16_t Polyline = 0x0325;
constexpr uint16_t ScaleWindowExt = 0x0410;
constexpr uint16_t ScaleViewportExt = 0x0412;
constexpr uint16_t ExcludeClipRect = 0x0415;
constexpr uint16_t IntersectClipRect = 0x0416;
constexpr uint16_t Ellipse = 0x0418;
constexpr uint16_t Rectangle = 0x041B;
constexpr uint16_t AnimatePalette = 0x0436;
constexpr uint16_t TextOut = 0x0521;
constexpr uint16_t PolyPolygon = 0x0538;
constexpr uint16_t RoundRect = 0x061C;
constexpr uint16_t Escape = 0x0626;
constexpr uint16_t CreateRegion = 0x06FF;
constexpr uint16_t Arc = 0x0817;
constexpr uint16_t Pie = 0x081A;
constexpr uint16_t Chord = 0x0830;
}  // namespace wmf

// A picture that cannot be played: not a metafile, truncated, a record whose
// size does not hold what it claims, or drawing we do not do.
class MetafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Positions are device units of the picture (reference-device pixels for an
// enhanced metafile, the placeable header's units for a Windows one) with
// kMfFrac fraction bits, after the picture's own mapping.
constexpr int kMfFrac = 8;

struct TMfPoint {
    int64_t X = 0;
    int64_t Y = 0;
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

// One drawing call of the picture with the pen, brush and clip it was made
// with.
struct TMfShape {
    std::vector<TMfFigure> Figures;
    bool Fill = false;
    bool Stroke = false;
    bool Winding = false;  // the fill rule; alternate when false
    TColor FillColor = 0;
    TColor PenColor = 0;
    bool Clipped = false;  // drawing keeps to the rectangle ClipLo .. ClipHi
    TMfPoint ClipLo, ClipHi;
};

// Which device positions the picture frame spans: on axis a, device
// position v (in whole units) sits at (v * Mm100[a] - Lo[a] * Dev[a]) /
// (Width[a] * Dev[a]) of the frame.
struct TMfFrame {
    int64_t Lo[2] = {0, 0};
    int64_t Width[2] = {1, 1};
    int64_t Dev[2] = {1, 1};
    int64_t Mm100[2] = {1, 1};
};

class TMetafile {
public:
    // Parses the bytes of an enhanced metafile or a placeable Windows
    // metafile. Throws MetafileError when the data is neither, a record is
    // malformed, or the picture draws what we cannot.
    static TMetafile Load(const uint8_t* data, size_t size);

    const std::vector<TMfShape>& Shapes() const { return shapes_; }
    const TMfFrame& Frame() const { return frame_; }

private:
    friend class TMfContext;
    TMfFrame frame_;
    std::vector<TMfShape> shapes_;
};

// Draws the picture into a 24- or 32-bit bitmap so that the left edge of its
// frame lands on target.Left and the right edge on target.Right (likewise top
// and bottom). A point of the picture goes to the pixel that holds its mapped
// position, so a picture drawn within its frame stays within columns
// Left .. Right - 1. A target whose Right is left of its Left gives the exact
// mirror image, left to right, of the picture drawn the plain way into
// Right .. Left, and so stays within columns Right + 1 .. Left; the same goes
// for rows and upside down. Drawing is clipped to the bitmap and to the
// picture's own clipping only, as a picture may draw outside its frame.
// Returns false, drawing nothing, for a bitmap of another depth or a target
// beyond +-2^24.
bool MetafileStretchDraw(const TDib& dib, const TMetafile& picture, const TRect& target);

}  // namespace px
