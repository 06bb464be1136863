// The enhanced-metafile reader: checks the header and every record's size,
// and plays the records into the drawing state.
#include <cstring>

#include "platform/metafile_context.h"
#include "platform/metafile_readers.h"

namespace px {

namespace {

using TLog = TMfLogical;

struct TObject {
    enum Kind { None, Pen, Brush, Other } K = None;
    TMfPen P;
    TMfBrush B;
};

float F32(const uint8_t* p) {
    const uint32_t u = MfU32(p);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

std::string Name(uint32_t type) { return "record " + std::to_string(type); }

// What a record we do not draw is, for the message that refuses it.
const char* Refused(uint32_t type) {
    switch (type) {
        case emr::AngleArc:
            return "an arc given by angles";
        case 56:
        case 92:
            return "a poly-draw record";
        case 66:
            return "a widened path";
        case 29:
        case 67:
            return kMfClipRegion;
        case 71:
        case 72:
        case 73:
        case 74:
            return "a region painting";
        case 76:
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case 114:
        case 116:
            return "a bitmap";
        case 83:
        case 84:
        case 96:
        case 97:
        case 108:
            return "text";
        case 118:
            return "a gradient fill";
        case 15:
            return "a single pixel";
        default:
            return nullptr;
    }
}

// Records that change nothing we draw: colours of text and backgrounds,
// fonts and palettes, colour management, comments, driver escapes.
bool DrawsNothing(uint32_t type) {
    switch (type) {
        case emr::SetBrushOrgEx:
        case emr::SetMapperFlags:
        case emr::SetBkMode:
        case emr::SetStretchBltMode:
        case emr::SetTextAlign:
        case emr::SetColorAdjustment:
        case emr::SetTextColor:
        case emr::SetBkColor:
        case emr::SetMetaRgn:
        case emr::SelectPalette:
        case emr::SetPaletteEntries:
        case emr::ResizePalette:
        case emr::RealizePalette:
        case emr::SetMiterLimit:
        case emr::FlattenPath:  // our curves are flattened anyway
        case emr::Comment:
        case emr::SetIcmMode:
        case 100:  // set colour space
        case 101:  // delete colour space
        case 104:  // pixel format
        case 105:  // draw escape
        case 106:  // extended escape
        case 109:  // force font mapping
        case 110:  // named escape
        case 111:  // colour-correct palette
        case 112:  // colour profiles
        case 113:
        case 119:  // linked fonts
        case 120:  // text justification
        case 121:  // colour matching
            return true;
        default:
            return false;
    }
}

class TEmfReader {
public:
    TEmfReader(const uint8_t* data, size_t size) : d_(data), size_(size) {}

    void Run(TMetafile& out) {
        // Fewer than 8 bytes cannot hold even the type and size of the first record, so nothing
        // else is read.
        if (size_ < 8) MfFail("too short for a metafile");
        // All fields are little-endian, so a true enhanced metafile starts with the header's
        // record type as its first 32-bit word.
        if (MfU32(d_) != emr::Header) {
            const uint16_t w0 = MfU16(d_), w1 = MfU16(d_ + 2);
            // When the first two 16-bit words look like the opening of a plain Windows metafile,
            // the error says so rather than only rejecting the header, since such a file needs the
            // placeable header for its size.
            if ((w0 == 1 || w0 == 2) && w1 == 9)
                MfFail("a Windows metafile without the placeable header that gives its size");
            MfFail("not an enhanced metafile: the first record is not a header");
        }
        const uint32_t headerSize = MfU32(d_ + 4);
        // The header must be at least the minimum header size, a multiple of 4 like every record,
        // and lie inside the buffer, because records are read from its end onward.
        if (headerSize < emr::HeaderMinSize || headerSize % 4 != 0 || headerSize > size_)
            MfFail("header record of a wrong size");
        // The 32-bit signature sits at byte 40 of the header.
        if (MfU32(d_ + 40) != emr::Signature) MfFail("not an enhanced metafile: wrong signature");
        const uint32_t total = MfU32(d_ + 48);
        // The total byte count at byte 48 bounds the record loop, so bytes past it, even inside
        // the buffer, are never read.
        if (total < headerSize || total > size_) MfFail("the header claims more bytes than the picture has");
        int32_t frame[4];
        // Four 32-bit values from byte 24 give the frame: the low corner, then the high corner.
        for (int i = 0; i < 4; ++i) frame[i] = MfI32(d_ + 24 + 4 * i);
        // Each high coordinate must exceed its low one, so every frame width is at least 1.
        if (frame[2] <= frame[0] || frame[3] <= frame[1]) MfFail("empty picture frame");
        // Only the low 16 bits of the handle count at byte 56 are used; Handle refuses slot 0 and
        // anything at or beyond this size.
        handles_.assign(MfU32(d_ + 56) & 0xFFFF, TObject{});
        // The reference device's size in pixels is read from bytes 72 and 76, and its size in
        // millimetres from bytes 80 and 84.
        const int32_t device[2] = {MfI32(d_ + 72), MfI32(d_ + 76)};
        const int32_t millimetres[2] = {MfI32(d_ + 80), MfI32(d_ + 84)};
        if (device[0] <= 0 || device[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0)
            MfFail("reference device of no size");
        TMfFrame f;
        for (int a = 0; a < 2; ++a) {
            f.Lo[a] = frame[a];
            // The width is taken in 64 bits, so a frame from -2147483648 to 2147483647 gives
            // 4294967295 instead of overflowing int32.
            f.Width[a] = int64_t{frame[a + 2]} - frame[a];
            f.Dev[a] = device[a];
            f.Mm100[a] = int64_t{millimetres[a]} * 100;
        }
        // Device units per millimetre on each axis: for example, 1920 pixels over 508 mm gives
        // about 3.78 on that axis.
        TMfContext dc(out, f, double(device[0]) / millimetres[0], double(device[1]) / millimetres[1]);
        // dc_ points at this local context, so it is valid only while Run is on the stack, and
        // Record is only called from within this loop.
        dc_ = &dc;

        size_t off = headerSize;
        while (true) {
            // off never passes total, because each record's size was checked against total - off,
            // so this subtraction cannot wrap; running out of room before an end record is an
            // error.
            if (total - off < 8) MfFail("no end-of-file record");
            const uint8_t* r = d_ + off;
            const uint32_t type = MfU32(r);
            const uint32_t rsize = MfU32(r + 4);
            // A record needs at least its 8-byte type and size, a size that is a multiple of 4,
            // and must fit in what remains. For example, with total 100 and off 96, a size of 8
            // fails.
            if (rsize < 8 || rsize % 4 != 0 || rsize > total - off)
                MfFail(Name(type) + " at byte " + std::to_string(off) + " has a bad size");
            if (type == emr::Eof) {
                // The end record must be at least 20 bytes; anything after it is ignored.
                Need(rsize, 20, type);
                return;
            }
            Record(type, r, rsize);
            off += rsize;
        }
    }

private:
    // Every field read by a record case lies below the minimum given here, so this check is what
    // keeps the reads inside the record.
    static void Need(uint32_t rsize, uint32_t min, uint32_t type) {
        if (rsize < min) MfFail(Name(type) + " is too short");
    }

    static TLog Pt(const uint8_t* p, bool small) {
        // Small records use sign-extended 16-bit pairs, and the others use 32-bit pairs, 8 bytes
        // per point.
        return small ? TLog{double(MfI16(p)), double(MfI16(p + 2))} : TLog{double(MfI32(p)), double(MfI32(p + 4))};
    }

    // The points of a poly record: bounds, count, then the points.
    static std::vector<TLog> Points(uint32_t type, const uint8_t* r, uint32_t rsize, bool small) {
        // Bounds take bytes 8 to 23, the count is at 24, and the points start at 28.
        Need(rsize, 28, type);
        const uint32_t count = MfU32(r + 24);
        const uint64_t each = small ? 4 : 8;
        // The count is compared against the room divided by the point size instead of multiplying,
        // so a huge count cannot overflow. For example, a 44-byte small record has room for
        // (44-28)/4 = 4 points.
        if (count > (rsize - 28) / each) MfFail(Name(type) + " holds fewer points than it counts");
        std::vector<TLog> pts;
        pts.reserve(count);
        for (uint32_t i = 0; i < count; ++i) pts.push_back(Pt(r + 28 + i * each, small));
        return pts;
    }

    // Bounds, the number of figures, the number of points, each figure's
    // count, then all the points.
    static std::vector<std::vector<TLog>> PolyPoints(uint32_t type, const uint8_t* r, uint32_t rsize, bool small) {
        Need(rsize, 32, type);
        const uint32_t figures = MfU32(r + 24), total = MfU32(r + 28);
        const uint64_t each = small ? 4 : 8;
        // The per-figure counts take 4 bytes each from byte 32, and the points follow them; both
        // checks divide rather than multiply, so large counts cannot wrap.
        if (figures > (rsize - 32) / 4 || total > (rsize - 32 - uint64_t{figures} * 4) / each)
            MfFail(Name(type) + " holds fewer points than it counts");
        std::vector<std::vector<TLog>> out(figures);
        // p starts just past the figure counts and moves forward through the shared point array,
        // one figure after another.
        const uint8_t* p = r + 32 + uint64_t{figures} * 4;
        uint64_t used = 0;
        for (uint32_t i = 0; i < figures; ++i) {
            const uint32_t n = MfU32(r + 32 + 4 * i);
            // used never exceeds total, so total - used cannot wrap; the figure counts together
            // may not exceed the declared total, but they may sum to less.
            if (n > total - used) MfFail(Name(type) + " counts more points in its figures than it holds");
            for (uint32_t k = 0; k < n; ++k, p += each) out[i].push_back(Pt(p, small));
            used += n;
        }
        return out;
    }

    TObject& Handle(uint32_t ih, uint32_t type) {
        // Index 0 is never a valid slot here, and any index at or past the header's handle count
        // fails instead of growing the table.
        if (ih == 0 || ih >= handles_.size())
            MfFail(Name(type) + " names object " + std::to_string(ih) + " beyond the header's handle count");
        return handles_[ih];
    }

    void SelectStock(uint32_t index) {
        // Indexes up to and including emr::BlackBrush pick from these five colours by index, from
        // white to black.
        static const TColor brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        // Stock indexes that match none of the cases below, such as fonts and palettes, change
        // nothing.
        if (index <= emr::BlackBrush) dc_->SelectBrush(MfBrushFromStyle(emr::BrushSolid, brushes[index]));
        else if (index == emr::NullBrush) dc_->SelectBrush(MfBrushFromStyle(emr::BrushNull, 0));
        else if (index == emr::WhitePen) dc_->SelectPen(MfPenFromStyle(emr::PenSolid, 0xFFFFFF));
        else if (index == emr::BlackPen) dc_->SelectPen(MfPenFromStyle(emr::PenSolid, 0));
        else if (index == emr::NullPen) dc_->SelectPen(MfPenFromStyle(emr::PenNull, 0));
        else if (index == 18) dc_->SelectBrush(MfBrushFromStyle(emr::BrushSolid, 0xFFFFFF));  // the DC brush
        else if (index == 19) dc_->SelectPen(MfPenFromStyle(emr::PenSolid, 0));               // the DC pen
        // Fonts and palettes draw nothing of ours.
    }

    static void Box(const uint8_t* p, double b[4]) {
        // Four consecutive 32-bit signed values become the box's two corners, in logical units.
        for (int i = 0; i < 4; ++i) b[i] = MfI32(p + 4 * i);
    }

    void Record(uint32_t type, const uint8_t* r, uint32_t rsize) {
        TMfContext& dc = *dc_;
        switch (type) {
            case emr::Header:
                // MfFail does not return, so this case cannot fall through into the polygon case.
                MfFail("a second header record");
            case emr::Polygon:
            case emr::Polygon16:
                // The 16-bit form of each poly record differs only in point size, chosen by
                // comparing the record type.
                dc.Polygon(Points(type, r, rsize, type == emr::Polygon16));
                return;
            case emr::Polyline:
            case emr::Polyline16:
                dc.Polyline(Points(type, r, rsize, type == emr::Polyline16));
                return;
            case emr::PolyBezier:
            case emr::PolyBezier16:
                dc.PolyBezier(Points(type, r, rsize, type == emr::PolyBezier16));
                return;
            case emr::PolylineTo:
            case emr::PolylineTo16:
                dc.PolylineTo(Points(type, r, rsize, type == emr::PolylineTo16));
                return;
            case emr::PolyBezierTo:
            case emr::PolyBezierTo16:
                dc.PolyBezierTo(Points(type, r, rsize, type == emr::PolyBezierTo16));
                return;
            case emr::PolyPolygon:
            case emr::PolyPolygon16:
                dc.PolyPoly(PolyPoints(type, r, rsize, type == emr::PolyPolygon16), true);
                return;
            case emr::PolyPolyline:
            case emr::PolyPolyline16:
                dc.PolyPoly(PolyPoints(type, r, rsize, type == emr::PolyPolyline16), false);
                return;
            case emr::MoveToEx:
                Need(rsize, 16, type);
                // The point is the pair of 32-bit values at bytes 8 and 12.
                dc.MoveTo(MfI32(r + 8), MfI32(r + 12));
                return;
            case emr::LineTo:
                Need(rsize, 16, type);
                dc.LineTo(MfI32(r + 8), MfI32(r + 12));
                return;
            case emr::Rectangle:
            case emr::Ellipse: {
                Need(rsize, 24, type);
                double b[4];
                Box(r + 8, b);
                if (type == emr::Rectangle) dc.Rectangle(b[0], b[1], b[2], b[3]);
                else dc.Ellipse(b[0], b[1], b[2], b[3]);
                return;
            }
            case emr::RoundRect: {
                Need(rsize, 32, type);
                double b[4];
                Box(r + 8, b);
                // The corner ellipse's width and height follow the box at bytes 24 and 28.
                dc.RoundRect(b[0], b[1], b[2], b[3], MfI32(r + 24), MfI32(r + 28));
                return;
            }
            case emr::Arc:
            case emr::ArcTo:
            case emr::Chord:
            case emr::Pie: {
                Need(rsize, 40, type);
                double b[4];
                Box(r + 8, b);
                const TMfArcKind kind = type == emr::Arc     ? TMfArcKind::Arc
                                        : type == emr::ArcTo ? TMfArcKind::ArcTo
                                        : type == emr::Chord ? TMfArcKind::Chord
                                                             : TMfArcKind::Pie;
                // The start and end points that limit the arc are 32-bit pairs at bytes 24 and 32.
                dc.Arc(kind, b[0], b[1], b[2], b[3], Pt(r + 24, false), Pt(r + 32, false));
                return;
            }
            case emr::SetArcDirection:
                Need(rsize, 12, type);
                // Any value other than the two known directions leaves the current direction
                // unchanged, and the same holds for the fill mode below.
                if (MfU32(r + 8) == emr::ArcClockwise) dc.SetArcClockwise(true);
                else if (MfU32(r + 8) == emr::ArcCounterClockwise) dc.SetArcClockwise(false);
                return;
            case emr::SetPolyFillMode:
                Need(rsize, 12, type);
                if (MfU32(r + 8) == emr::FillAlternate) dc.SetWinding(false);
                else if (MfU32(r + 8) == emr::FillWinding) dc.SetWinding(true);
                return;

            // ---- mapping ----
            case emr::SetMapMode:
                Need(rsize, 12, type);
                dc.SetMapMode(MfU32(r + 8));
                return;
            case emr::SetWindowExtEx:
            case emr::SetWindowOrgEx:
            case emr::SetViewportExtEx:
            case emr::SetViewportOrgEx: {
                Need(rsize, 16, type);
                const double x = MfI32(r + 8), y = MfI32(r + 12);
                if (type == emr::SetWindowExtEx) dc.SetWindowExt(x, y);
                else if (type == emr::SetWindowOrgEx) dc.SetWindowOrg(x, y);
                else if (type == emr::SetViewportExtEx) dc.SetViewportExt(x, y);
                else dc.SetViewportOrg(x, y);
                return;
            }
            case emr::ScaleWindowExtEx:
            case emr::ScaleViewportExtEx:
                Need(rsize, 24, type);
                if (type == emr::ScaleWindowExtEx)
                    dc.ScaleWindowExt(MfI32(r + 8), MfI32(r + 12), MfI32(r + 16), MfI32(r + 20));
                else dc.ScaleViewportExt(MfI32(r + 8), MfI32(r + 12), MfI32(r + 16), MfI32(r + 20));
                return;
            case emr::SetWorldTransform:
            case emr::ModifyWorldTransform: {
                // The modify form carries a 32-bit mode after the six matrix values, so it needs 4
                // more bytes.
                Need(rsize, type == emr::SetWorldTransform ? 32 : 36, type);
                double m[6];
                // The six transform entries are 32-bit floats from byte 8, in the order eM11,
                // eM12, eM21, eM22, eDx, eDy.
                for (int i = 0; i < 6; ++i) m[i] = F32(r + 8 + 4 * i);
                if (type == emr::SetWorldTransform) dc.SetWorldTransform(m);
                else dc.ModifyWorldTransform(m, MfU32(r + 32));
                return;
            }
            case emr::SaveDC:
                // SaveDC carries no fields beyond the 8-byte header, so it needs no length check.
                dc.Save();
                return;
            case emr::RestoreDC:
                Need(rsize, 12, type);
                dc.Restore(MfI32(r + 8));
                return;

            // ---- clipping ----
            case emr::IntersectClipRect: {
                Need(rsize, 24, type);
                double b[4];
                Box(r + 8, b);
                dc.IntersectClip(b[0], b[1], b[2], b[3]);
                return;
            }
            case emr::ExtSelectClipRgn:
                Need(rsize, 16, type);
                // Only the reset to no clipping: a region of its own is not drawn.
                if (MfU32(r + 8) != 0 || MfU32(r + 12) != emr::RegionCopy)
                    MfRefuseRecord(kMfClipRegion, Name(type));
                dc.ResetClip();
                return;
            case emr::OffsetClipRgn:
                Need(rsize, 16, type);
                dc.OffsetClip();
                return;

            // ---- pens, brushes, objects ----
            case emr::CreatePen: {
                Need(rsize, 28, type);
                TObject& o = Handle(MfU32(r + 8), type);
                // The slot is cleared first, so creating into a used slot drops whatever it held
                // before.
                o = TObject{};
                o.K = TObject::Pen;
                o.P = MfPenFromStyle(MfU32(r + 12), MfU32(r + 24));
                return;
            }
            case emr::ExtCreatePen: {
                // Handle, the offsets and sizes of an unused bitmap, then the
                // pen: style, width, brush style, colour, hatch, dash count.
                Need(rsize, 52, type);
                TObject& o = Handle(MfU32(r + 8), type);
                o = TObject{};
                o.K = TObject::Pen;
                // Here the style is at byte 28, the brush style at 36 and the colour at 40, after
                // the handle and four bitmap fields.
                o.P = MfPenFromStyle(MfU32(r + 28), MfU32(r + 40));
                const uint32_t brush = MfU32(r + 36);
                // A null brush hides the pen; any brush style other than solid marks a visible pen
                // as not drawable, but it keeps a reason the style already gave.
                if (brush == emr::BrushNull) o.P.Visible = false;
                else if (brush != emr::BrushSolid && o.P.Visible && !o.P.Unsupported)
                    o.P.Unsupported = "a pen drawn with a hatched or patterned brush, and only solid pens are drawn";
                return;
            }
            case emr::CreateBrushIndirect: {
                Need(rsize, 24, type);
                TObject& o = Handle(MfU32(r + 8), type);
                o = TObject{};
                o.K = TObject::Brush;
                o.B = MfBrushFromStyle(MfU32(r + 12), MfU32(r + 16));
                return;
            }
            case emr::CreateMonoBrush:
            case emr::CreateDibPatternBrushPt: {
                Need(rsize, 12, type);
                TObject& o = Handle(MfU32(r + 8), type);
                o = TObject{};
                o.K = TObject::Brush;
                // Style 3 marks the brush as a pattern, which MfBrushFromStyle turns into a brush
                // that is refused only if it is used.
                o.B = MfBrushFromStyle(3, 0);  // a pattern
                return;
            }
            case emr::CreatePalette:
            case emr::ExtCreateFontIndirectW:
            case 99:    // colour space
            case 122: {  // colour space, wide
                Need(rsize, 12, type);
                TObject& o = Handle(MfU32(r + 8), type);
                o = TObject{};
                // Palettes, fonts and colour spaces only fill their slot, so selecting them later
                // selects nothing and deleting them clears the slot.
                o.K = TObject::Other;
                return;
            }
            case emr::SelectObject: {
                Need(rsize, 12, type);
                const uint32_t ih = MfU32(r + 8);
                // Stock objects carry a flag bit instead of a table index; it is stripped and the
                // rest is looked up by SelectStock.
                if (ih & emr::StockObjectFlag) {
                    SelectStock(ih & ~emr::StockObjectFlag);
                    return;
                }
                const TObject& o = Handle(ih, type);
                if (o.K == TObject::Pen) dc.SelectPen(o.P);
                else if (o.K == TObject::Brush) dc.SelectBrush(o.B);
                return;  // an empty slot selects nothing
            }
            case emr::DeleteObject: {
                Need(rsize, 12, type);
                const uint32_t ih = MfU32(r + 8);
                // Deleting a stock object does nothing, while deleting a table slot empties it,
                // and a later select of that slot then selects nothing.
                if (!(ih & emr::StockObjectFlag)) Handle(ih, type) = TObject{};
                return;
            }

            // ---- the path bracket ----
            case emr::BeginPath:
                // The path bracket records carry no fields beyond the 8-byte header.
                dc.BeginPath();
                return;
            case emr::EndPath:
                dc.EndPath();
                return;
            case emr::CloseFigure:
                dc.CloseFigure();
                return;
            case emr::AbortPath:
                dc.AbortPath();
                return;
            case emr::FillPath:
            case emr::StrokeAndFillPath:
            case emr::StrokePath:
                Need(rsize, 24, type);
                // FillPath fills only, StrokePath strokes only, and StrokeAndFillPath does both.
                dc.DrawPath(type != emr::StrokePath, type != emr::FillPath);
                return;

            // ---- settings that must keep their plain values ----
            case emr::SetRop2:
                Need(rsize, 12, type);
                MfCheckRop2(MfU32(r + 8));
                return;
            case emr::SetLayout:
                Need(rsize, 12, type);
                MfCheckLayout(MfU32(r + 8));
                return;

            default:
                // Harmless records are skipped; any other record refuses the picture, with
                // Refused's description or nullptr when the kind is not known.
                if (DrawsNothing(type)) return;
                MfRefuseRecord(Refused(type), Name(type));
        }
    }

    const uint8_t* d_;
    size_t size_;
    // One slot per handle from the header, filled by the create records and read by SelectObject.
    std::vector<TObject> handles_;
    TMfContext* dc_ = nullptr;
};

}  // namespace

// Each call builds a fresh reader, so the handle table and context never carry over between
// pictures.
void ReadEnhancedMetafile(const uint8_t* data, size_t size, TMetafile& out) { TEmfReader(data, size).Run(out); }

}  // namespace px
