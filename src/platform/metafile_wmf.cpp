// The reader of placeable Windows metafiles: the placeable header gives the
// picture's bounding box in logical units, and the records follow the
// metafile header. The box is the frame: it is stretched onto the target,
// as the window (the box unless the picture sets its own) onto a viewport
// of the box's size.
#include "platform/metafile_context.h"
#include "platform/metafile_readers.h"

namespace px {

namespace {

using TLog = TMfLogical;

constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;

std::string Name(uint16_t fn) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "record 0x";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(fn >> shift) & 0xF];
    return s;
}

// Gives the phrase naming what a record draws that this reader does not handle, grouped by kind;
// any other code gives nullptr, and the default branch of Record still passes that result to
// MfRefuseRecord.
const char* Refused(uint16_t fn) {
    switch (fn) {
        case wmf::TextOut:
        case 0x0A32:  // extended text out
            return "text";
        case 0x0922:  // bit blocks and stretched bitmaps of every kind
        case 0x0940:
        case 0x0B23:
        case 0x0B41:
        case 0x0D33:
        case 0x0F43:
        case 0x061D:  // pattern block
            return "a bitmap";
        case 0x041F:
            return "a single pixel";
        case 0x0419:
        case 0x0548:
            return "a flood fill";
        case 0x0228:
        case 0x0429:
        case 0x012A:
        case 0x012B:
            return "a region painting";
        case wmf::ExcludeClipRect:
        case wmf::SelectClipRegion:
            return kMfClipRegion;
        default:
            return nullptr;
    }
}

// Records that Record skips without any effect: text, background, stretch and mapper settings,
// escapes and palette records; the default branch checks this before asking Refused.
bool DrawsNothing(uint16_t fn) {
    switch (fn) {
        case wmf::SetBkMode:
        case wmf::SetBkColor:
        case wmf::SetTextColor:
        case wmf::SetStretchBltMode:
        case wmf::SetTextAlign:
        case wmf::SetRelAbs:
        case wmf::SetMapperFlags:
        case wmf::SetTextCharExtra:
        case wmf::SetTextJustification:
        case wmf::Escape:
        case wmf::SelectPalette:
        case wmf::RealizePalette:
        case wmf::AnimatePalette:
        case wmf::SetPalEntries:
        case wmf::ResizePalette:
            return true;
        default:
            return false;
    }
}

// One slot of the object table; Free marks a slot NewObject may hand out, and P or B only means
// something when K is Pen or Brush.
struct TObject {
    enum Kind { Free, Pen, Brush, Region, Other } K = Free;
    TMfPen P;
    TMfBrush B;
};

// Run checks both headers, sets up a context whose window is the placeable box, then walks the
// records one by one, handing each to Record; objects_ mirrors the file's object table so that
// select and delete indices land on the objects they name.
class TWmfReader {
public:
    TWmfReader(const uint8_t* data, size_t size) : d_(data), size_(size) {}

    void Run(TMetafile& out) {
        if (size_ < kPlaceableSize + kHeaderSize) MfFail("too short for a placeable Windows metafile");
        // Four signed 16-bit words at bytes 6 to 12, used as left, top, right and bottom of the
        // box.
        const double box[4] = {double(MfI16(d_ + 6)), double(MfI16(d_ + 8)), double(MfI16(d_ + 10)),
                               double(MfI16(d_ + 12))};
        const uint16_t inch = MfU16(d_ + 14);
        // A box of zero or negative width or height is refused, so the frame always has a positive
        // size.
        if (box[2] <= box[0] || box[3] <= box[1]) MfFail("empty picture frame");
        if (inch == 0) MfFail("a placeable header with no units to the inch");
        const uint8_t* h = d_ + kPlaceableSize;
        // The metafile header must give type 1 or 2 and a header size counted in 16-bit words,
        // kHeaderSize / 2 = 9.
        if ((MfU16(h) != 1 && MfU16(h) != 2) || MfU16(h + 2) != kHeaderSize / 2)
            MfFail("not a Windows metafile: wrong header after the placeable one");
        // The header's word at offset 10 sizes the object table; every slot starts Free.
        objects_.assign(MfU16(h + 10), TObject{});

        TMfFrame f;
        // The box size, truncated to an integer, is the frame: a box of 0, 0, 1000, 500 gives a
        // frame 1000 by 500.
        f.Width[0] = static_cast<int64_t>(box[2] - box[0]);
        f.Width[1] = static_cast<int64_t>(box[3] - box[1]);
        // Logical units per millimetre, the same on both axes: 254 units to the inch gives 10 per
        // millimetre.
        const double perMm = inch / 25.4;
        TMfContext dc(out, f, perMm, perMm);
        // Window at the box and viewport extent equal to the box size give a scale of one until
        // the picture sets its own mapping.
        dc.SetMapMode(emr::MapAnisotropic);
        dc.SetWindowOrg(box[0], box[1]);
        dc.SetWindowExt(box[2] - box[0], box[3] - box[1]);
        dc.SetViewportExt(box[2] - box[0], box[3] - box[1]);
        // dc_ points at this local context, so Record may only run inside this call.
        dc_ = &dc;

        // Records start after both headers, at byte 40.
        size_t off = kPlaceableSize + kHeaderSize;
        while (true) {
            // Fewer than 6 bytes cannot hold a record's size and function; off never passes size_,
            // because each step adds at most size_ - off, so this subtraction cannot wrap.
            if (size_ - off < 6) MfFail("no end-of-file record");
            const uint8_t* r = d_ + off;
            // The size field counts 16-bit words; widening before doubling keeps a large 32-bit
            // count from overflowing.
            const uint64_t rsize = uint64_t{MfU32(r)} * 2;
            const uint16_t fn = MfU16(r + 4);
            // A size under 6 would leave off where it is and loop for ever; one past the end would
            // read outside the data.
            if (rsize < 6 || rsize > size_ - off)
                MfFail(Name(fn) + " at byte " + std::to_string(off) + " has a bad size");
            // The end-of-file record stops reading; any bytes after it are ignored.
            if (fn == wmf::Eof) return;
            Record(fn, r, rsize);
            off += rsize;
        }
    }

private:
    // The record must hold n parameter words.
    static void Need(uint64_t rsize, uint64_t words, uint16_t fn) {
        // A record is a 4-byte size and a 2-byte function, then its words, so four words need at
        // least 14 bytes.
        if (rsize < 6 + 2 * words) MfFail(Name(fn) + " is too short");
    }
    // Parameter word i, signed.
    static double W(const uint8_t* r, int i) { return MfI16(r + 6 + 2 * i); }

    // Created objects take the lowest free slot of the table.
    TObject& NewObject(uint16_t fn) {
        // The first Free slot is the lowest index; DeleteObject frees a slot so a later create
        // reuses it.
        for (TObject& o : objects_)
            if (o.K == TObject::Free) return o;
        MfFail(Name(fn) + " makes more objects than the header's table holds");
    }

    TObject& Slot(uint32_t index, uint16_t fn) {
        // Any index past the table is refused; a Free slot is still returned, and selecting it
        // does nothing.
        if (index >= objects_.size())
            MfFail(Name(fn) + " names object " + std::to_string(index) + " beyond the header's table");
        return objects_[index];
    }

    static std::vector<TLog> Points(const uint8_t* p, uint64_t n) {
        std::vector<TLog> pts;
        pts.reserve(n);
        // Each point is two signed 16-bit words, x then y, 4 bytes a point.
        for (uint64_t i = 0; i < n; ++i) pts.push_back({double(MfI16(p + 4 * i)), double(MfI16(p + 4 * i + 2))});
        return pts;
    }

    void Record(uint16_t fn, const uint8_t* r, uint64_t rsize) {
        TMfContext& dc = *dc_;
        switch (fn) {
            case wmf::Polygon:
            case wmf::Polyline: {
                Need(rsize, 1, fn);
                // The count is read signed, so a negative one is refused; points start at byte 8,
                // so a 26-byte record fits (26 - 8) / 4 = 4 points.
                const int32_t n = MfI16(r + 6);
                if (n < 0 || uint64_t(n) > (rsize - 8) / 4) MfFail(Name(fn) + " holds fewer points than it counts");
                const auto pts = Points(r + 8, uint64_t(n));
                if (fn == wmf::Polygon) dc.Polygon(pts);
                else dc.Polyline(pts);
                return;
            }
            case wmf::PolyPolygon: {
                Need(rsize, 1, fn);
                // A figure count, then one 16-bit point count per figure, then all points back to
                // back.
                const uint64_t figures = MfU16(r + 6);
                if (figures > (rsize - 8) / 2) MfFail(Name(fn) + " holds fewer figures than it counts");
                // avail is how many points remain after the count table: a 40-byte record with 2
                // figures leaves (40 - 8 - 4) / 4 = 7.
                uint64_t avail = (rsize - 8 - 2 * figures) / 4;
                const uint8_t* p = r + 8 + 2 * figures;
                std::vector<std::vector<TLog>> all;
                for (uint64_t i = 0; i < figures; ++i) {
                    const uint64_t n = MfU16(r + 8 + 2 * i);
                    // Each figure is checked against the points still left, so together the
                    // figures never run past the record.
                    if (n > avail) MfFail(Name(fn) + " holds fewer points than it counts");
                    all.push_back(Points(p, n));
                    p += 4 * n;
                    avail -= n;
                }
                dc.PolyPoly(all, true);
                return;
            }
            case wmf::MoveTo:
            case wmf::LineTo:
                Need(rsize, 2, fn);
                // Words come y first, so word 1 is x.
                if (fn == wmf::MoveTo) dc.MoveTo(W(r, 1), W(r, 0));
                else dc.LineTo(W(r, 1), W(r, 0));
                return;
            case wmf::Rectangle:
            case wmf::Ellipse:
                // Bottom, right, top, left.
                Need(rsize, 4, fn);
                // Read in reverse, the words pass as left, top, right, bottom.
                if (fn == wmf::Rectangle) dc.Rectangle(W(r, 3), W(r, 2), W(r, 1), W(r, 0));
                else dc.Ellipse(W(r, 3), W(r, 2), W(r, 1), W(r, 0));
                return;
            case wmf::RoundRect:
                // Corner height and width, then the box.
                Need(rsize, 6, fn);
                // In reverse: left, top, right, bottom, then corner width and height.
                dc.RoundRect(W(r, 5), W(r, 4), W(r, 3), W(r, 2), W(r, 1), W(r, 0));
                return;
            case wmf::Arc:
            case wmf::Pie:
            case wmf::Chord: {
                // End point, start point, then the box, each y before x.
                Need(rsize, 8, fn);
                const TMfArcKind kind = fn == wmf::Arc ? TMfArcKind::Arc : fn == wmf::Pie ? TMfArcKind::Pie
                                                                                          : TMfArcKind::Chord;
                // In reverse: the box as left, top, right, bottom, then the start point and the
                // end point, each x before y.
                dc.Arc(kind, W(r, 7), W(r, 6), W(r, 5), W(r, 4), {W(r, 3), W(r, 2)}, {W(r, 1), W(r, 0)});
                return;
            }
            case wmf::SetPolyFillMode:
                Need(rsize, 1, fn);
                // Any other mode value leaves the fill rule as it was.
                if (MfU16(r + 6) == emr::FillAlternate) dc.SetWinding(false);
                else if (MfU16(r + 6) == emr::FillWinding) dc.SetWinding(true);
                return;

            // ---- mapping: every pair is y, then x ----
            case wmf::SetMapMode:
                Need(rsize, 1, fn);
                dc.SetMapMode(MfU16(r + 6));
                return;
            case wmf::SetWindowOrg:
            case wmf::SetWindowExt:
            case wmf::SetViewportOrg:
            case wmf::SetViewportExt:
            case wmf::OffsetWindowOrg:
            case wmf::OffsetViewportOrg: {
                Need(rsize, 2, fn);
                const double x = W(r, 1), y = W(r, 0);
                if (fn == wmf::SetWindowOrg) dc.SetWindowOrg(x, y);
                else if (fn == wmf::SetWindowExt) dc.SetWindowExt(x, y);
                else if (fn == wmf::SetViewportOrg) dc.SetViewportOrg(x, y);
                else if (fn == wmf::SetViewportExt) dc.SetViewportExt(x, y);
                else if (fn == wmf::OffsetWindowOrg) dc.OffsetWindowOrg(x, y);
                else dc.OffsetViewportOrg(x, y);
                return;
            }
            case wmf::ScaleWindowExt:
            case wmf::ScaleViewportExt: {
                // y denominator, y numerator, x denominator, x numerator.
                Need(rsize, 4, fn);
                const int32_t yd = MfI16(r + 6), yn = MfI16(r + 8), xd = MfI16(r + 10), xn = MfI16(r + 12);
                if (fn == wmf::ScaleWindowExt) dc.ScaleWindowExt(xn, xd, yn, yd);
                else dc.ScaleViewportExt(xn, xd, yn, yd);
                return;
            }
            // SaveDC reads no words, so no length check is needed.
            case wmf::SaveDC:
                dc.Save();
                return;
            case wmf::RestoreDC:
                Need(rsize, 1, fn);
                dc.Restore(MfI16(r + 6));
                return;
            case wmf::IntersectClipRect:
                Need(rsize, 4, fn);
                dc.IntersectClip(W(r, 3), W(r, 2), W(r, 1), W(r, 0));
                return;
            case wmf::OffsetClipRgn:
                Need(rsize, 2, fn);
                dc.OffsetClip();
                return;

            // ---- objects ----
            case wmf::CreatePenIndirect: {
                // Style, width (a point), colour.
                Need(rsize, 5, fn);
                TObject& o = NewObject(fn);
                o.K = TObject::Pen;
                // The colour is the 32-bit value after the style and the two-word width, at byte
                // 12.
                o.P = MfPenFromStyle(MfU16(r + 6), MfU32(r + 12));
                return;
            }
            case wmf::CreateBrushIndirect: {
                Need(rsize, 3, fn);
                TObject& o = NewObject(fn);
                o.K = TObject::Brush;
                // The style word, then the 32-bit colour at byte 8.
                o.B = MfBrushFromStyle(MfU16(r + 6), MfU32(r + 8));
                return;
            }
            case wmf::CreatePatternBrush:
            case wmf::DibCreatePatternBrush: {
                // Pattern brushes, regions, fonts and palettes still take a slot, so that later
                // indices in the file name the same objects here.
                TObject& o = NewObject(fn);
                o.K = TObject::Brush;
                o.B = MfBrushFromStyle(3, 0);
                return;
            }
            case wmf::CreateRegion:
                NewObject(fn).K = TObject::Region;
                return;
            case wmf::CreateFontIndirect:
            case wmf::CreatePalette:
                NewObject(fn).K = TObject::Other;
                return;
            case wmf::SelectObject: {
                Need(rsize, 1, fn);
                // Selecting a Free or Other slot does nothing; only a region is refused.
                const TObject& o = Slot(MfU16(r + 6), fn);
                if (o.K == TObject::Pen) dc.SelectPen(o.P);
                else if (o.K == TObject::Brush) dc.SelectBrush(o.B);
                else if (o.K == TObject::Region)
                    MfRefuseRecord(kMfClipRegion, Name(fn));
                return;
            }
            case wmf::DeleteObject:
                Need(rsize, 1, fn);
                // Resetting the slot to Free makes it the first one NewObject can hand out again,
                // if no lower slot is free.
                Slot(MfU16(r + 6), fn) = TObject{};
                return;

            case wmf::SetRop2:
                Need(rsize, 1, fn);
                MfCheckRop2(MfU16(r + 6));
                return;
            case wmf::SetLayout:
                Need(rsize, 2, fn);
                MfCheckLayout(MfU32(r + 6));
                return;

            default:
                // Records that draw nothing pass silently; anything else reaching here goes to
                // MfRefuseRecord with its phrase from Refused.
                if (DrawsNothing(fn)) return;
                MfRefuseRecord(Refused(fn), Name(fn));
        }
    }

    // Not owned: the data must stay alive until Run returns.
    const uint8_t* d_;
    size_t size_;
    std::vector<TObject> objects_;
    TMfContext* dc_ = nullptr;
};

}  // namespace

// A new reader for each picture, so no object table or context carries over between calls.
void ReadPlaceableMetafile(const uint8_t* data, size_t size, TMetafile& out) { TWmfReader(data, size).Run(out); }

}  // namespace px
