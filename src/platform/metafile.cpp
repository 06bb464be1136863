#include "platform/metafile.h"

#include <algorithm>
#include <string>

namespace px {

namespace {

using i128 = __int128;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;  // a placeable Windows metafile starts with this
constexpr int32_t kTargetLimit = 1 << 24;         // far beyond any bitmap we make
constexpr int kFrac = 8;                          // fraction bits of mapped coordinates
constexpr int kMaxBezierSteps = 64;

[[noreturn]] void Fail(const std::string& what) { throw MetafileError(what); }

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
int32_t I16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// Floor division; the divisor is positive.
int64_t FloorDiv(i128 num, i128 den) {
    i128 q = num / den;
    if (num % den != 0 && num < 0) --q;
    return static_cast<int64_t>(q);
}

struct TPen {
    bool Visible = true;
    TColor Color = 0;
};
struct TBrush {
    bool Visible = true;
    TColor Color = 0xFFFFFF;
};
struct TObject {
    enum Kind { None, Pen, Brush } K = None;
    TPen P;
    TBrush B;
};

// Walks the records once, keeping the drawing state a device context would
// keep, and turns every drawing call into a TMfShape.
class TParser {
public:
    TParser(const uint8_t* data, size_t size) : d_(data), size_(size) {}

    void Run(int32_t frame[4], int32_t device[2], int32_t millimetres[2], std::vector<TMfShape>& shapes) {
        if (size_ < 8) Fail("too short for a metafile");
        if (U32(d_) == kPlaceableKey) Fail("placeable Windows metafiles are not supported, only enhanced ones");
        if (U32(d_) != emr::Header) Fail("not an enhanced metafile: the first record is not a header");
        const uint32_t headerSize = U32(d_ + 4);
        if (headerSize < emr::HeaderMinSize || headerSize % 4 != 0 || headerSize > size_)
            Fail("header record of a wrong size");
        if (U32(d_ + 40) != emr::Signature) Fail("not an enhanced metafile: wrong signature");
        const uint32_t total = U32(d_ + 48);
        if (total < headerSize || total > size_) Fail("the header claims more bytes than the picture has");
        for (int i = 0; i < 4; ++i) frame[i] = I32(d_ + 24 + 4 * i);
        if (frame[2] <= frame[0] || frame[3] <= frame[1]) Fail("empty picture frame");
        handles_.assign(U32(d_ + 56) & 0xFFFF, TObject{});
        device[0] = I32(d_ + 72);
        device[1] = I32(d_ + 76);
        millimetres[0] = I32(d_ + 80);
        millimetres[1] = I32(d_ + 84);
        if (device[0] <= 0 || device[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0)
            Fail("reference device of no size");
        for (int a = 0; a < 2; ++a) {
            lo_[a] = frame[a];
            hi_[a] = frame[a + 2];
            dev_[a] = device[a];
            mm100_[a] = static_cast<int64_t>(millimetres[a]) * 100;
        }

        shapes_ = &shapes;
        size_t off = headerSize;
        while (true) {
            if (total - off < 8) Fail("no end-of-file record");
            const uint8_t* r = d_ + off;
            const uint32_t type = U32(r);
            const uint32_t rsize = U32(r + 4);
            if (rsize < 8 || rsize % 4 != 0 || rsize > total - off)
                Fail("record " + std::to_string(type) + " at byte " + std::to_string(off) + " has a bad size");
            if (type == emr::Eof) {
                Need(rsize, 20, type);
                return;
            }
            Record(type, r, rsize);
            off += rsize;
        }
    }

private:
    static void Need(uint32_t rsize, uint32_t min, uint32_t type) {
        if (rsize < min) Fail("record " + std::to_string(type) + " is too short");
    }

    // A point is kept only within one frame size around the frame, which
    // bounds every product the drawing makes; our pictures stay well inside.
    TMfPoint Checked(int32_t x, int32_t y) const {
        const int32_t v[2] = {x, y};
        for (int a = 0; a < 2; ++a) {
            const i128 pos = static_cast<i128>(v[a]) * mm100_[a];
            const i128 span = static_cast<i128>(hi_[a] - static_cast<int64_t>(lo_[a])) * dev_[a];
            const i128 lo = static_cast<i128>(lo_[a]) * dev_[a] - span;
            const i128 hi = static_cast<i128>(hi_[a]) * dev_[a] + span;
            if (pos < lo || pos > hi) Fail("a point lies far outside the picture frame");
        }
        return {x, y};
    }

    std::vector<TMfPoint> Points(uint32_t type, const uint8_t* r, uint32_t rsize, bool small) const {
        Need(rsize, 28, type);
        const uint32_t count = U32(r + 24);
        const uint64_t each = small ? 4 : 8;
        if (count > (rsize - 28) / each) Fail("record " + std::to_string(type) + " holds fewer points than it counts");
        std::vector<TMfPoint> pts;
        pts.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = r + 28 + i * each;
            pts.push_back(small ? Checked(I16(p), I16(p + 2)) : Checked(I32(p), I32(p + 4)));
        }
        return pts;
    }

    static void AddLines(TMfFigure& f, const std::vector<TMfPoint>& pts, size_t from) {
        for (size_t i = from; i < pts.size(); ++i) {
            TMfSegment s;
            s.P[0] = pts[i];
            f.Segments.push_back(s);
        }
    }
    static void AddBeziers(TMfFigure& f, const std::vector<TMfPoint>& pts, size_t from) {
        for (size_t i = from; i + 2 < pts.size(); i += 3) {
            TMfSegment s;
            s.Bezier = true;
            s.P[0] = pts[i];
            s.P[1] = pts[i + 1];
            s.P[2] = pts[i + 2];
            f.Segments.push_back(s);
        }
    }

    // A whole figure drawn at once: into the path when one is being
    // recorded, else straight away.
    void Emit(TMfFigure f, bool fill) {
        if (f.Segments.empty()) return;
        if (inPath_) {
            path_.push_back(std::move(f));
            figureOpen_ = false;
            return;
        }
        TMfShape s;
        s.Figures.push_back(std::move(f));
        Draw(std::move(s), fill, true);
    }

    // Segments that go on from the current position.
    void Continue(TMfFigure segs) {
        if (segs.Segments.empty()) return;
        if (inPath_) {
            if (!figureOpen_) {
                TMfFigure f;
                f.Start = cur_;
                path_.push_back(std::move(f));
                figureOpen_ = true;
            }
            auto& dst = path_.back().Segments;
            dst.insert(dst.end(), segs.Segments.begin(), segs.Segments.end());
        } else {
            segs.Start = cur_;
            TMfShape s;
            s.Figures.push_back(segs);
            Draw(std::move(s), false, true);
        }
        const TMfSegment& last = segs.Segments.back();
        cur_ = last.Bezier ? last.P[2] : last.P[0];
    }

    void Draw(TMfShape s, bool fill, bool stroke) {
        s.Fill = fill && brush_.Visible;
        s.FillColor = brush_.Color;
        s.Stroke = stroke && pen_.Visible;
        s.PenColor = pen_.Color;
        s.Winding = winding_;
        if (s.Fill || s.Stroke) shapes_->push_back(std::move(s));
    }

    TObject& Handle(uint32_t ih, uint32_t type) {
        if (ih == 0 || ih >= handles_.size())
            Fail("record " + std::to_string(type) + " names object " + std::to_string(ih) +
                 " beyond the header's handle count");
        return handles_[ih];
    }

    void SelectStock(uint32_t index) {
        static const TColor brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        if (index <= emr::BlackBrush) brush_ = {true, brushes[index]};
        else if (index == emr::NullBrush) brush_.Visible = false;
        else if (index == emr::WhitePen) pen_ = {true, 0xFFFFFF};
        else if (index == emr::BlackPen) pen_ = {true, 0};
        else if (index == emr::NullPen) pen_.Visible = false;
        // Fonts, palettes and the like draw nothing of ours.
    }

    void Record(uint32_t type, const uint8_t* r, uint32_t rsize) {
        switch (type) {
        case emr::Header:
            Fail("a second header record");
        case emr::Polygon:
        case emr::Polygon16:
        case emr::Polyline:
        case emr::Polyline16: {
            const auto pts = Points(type, r, rsize, type == emr::Polygon16 || type == emr::Polyline16);
            if (pts.size() < 2) return;  // nothing to draw, as a device context would have it
            TMfFigure f;
            f.Start = pts[0];
            AddLines(f, pts, 1);
            const bool polygon = type == emr::Polygon || type == emr::Polygon16;
            f.Closed = polygon;
            Emit(std::move(f), polygon);
            return;
        }
        case emr::PolyBezier:
        case emr::PolyBezier16: {
            const auto pts = Points(type, r, rsize, type == emr::PolyBezier16);
            if (pts.empty() || (pts.size() - 1) % 3 != 0) Fail("a Bezier record whose point count is not 3n + 1");
            TMfFigure f;
            f.Start = pts[0];
            AddBeziers(f, pts, 1);
            Emit(std::move(f), false);
            return;
        }
        case emr::PolylineTo:
        case emr::PolylineTo16: {
            TMfFigure f;
            AddLines(f, Points(type, r, rsize, type == emr::PolylineTo16), 0);
            Continue(std::move(f));
            return;
        }
        case emr::PolyBezierTo:
        case emr::PolyBezierTo16: {
            const auto pts = Points(type, r, rsize, type == emr::PolyBezierTo16);
            if (pts.size() % 3 != 0) Fail("a Bezier record whose point count is not 3n");
            TMfFigure f;
            AddBeziers(f, pts, 0);
            Continue(std::move(f));
            return;
        }
        case emr::MoveToEx:
            Need(rsize, 16, type);
            cur_ = Checked(I32(r + 8), I32(r + 12));
            figureOpen_ = false;
            return;
        case emr::LineTo: {
            Need(rsize, 16, type);
            TMfFigure f;
            AddLines(f, {Checked(I32(r + 8), I32(r + 12))}, 0);
            Continue(std::move(f));
            return;
        }
        case emr::SetPolyFillMode:
            Need(rsize, 12, type);
            if (U32(r + 8) == emr::FillAlternate) winding_ = false;
            else if (U32(r + 8) == emr::FillWinding) winding_ = true;
            return;
        case emr::CreatePen: {
            Need(rsize, 28, type);
            TObject& o = Handle(U32(r + 8), type);
            o.K = TObject::Pen;
            o.P.Visible = (U32(r + 12) & 0xF) != emr::PenNull;
            o.P.Color = static_cast<TColor>(U32(r + 24) & 0xFFFFFF);
            return;
        }
        case emr::CreateBrushIndirect: {
            Need(rsize, 24, type);
            TObject& o = Handle(U32(r + 8), type);
            o.K = TObject::Brush;
            // Only solid brushes fill; hatches and patterns need more than
            // our pictures use, so they leave the inside as it was.
            o.B.Visible = U32(r + 12) == emr::BrushSolid;
            o.B.Color = static_cast<TColor>(U32(r + 16) & 0xFFFFFF);
            return;
        }
        case emr::SelectObject: {
            Need(rsize, 12, type);
            const uint32_t ih = U32(r + 8);
            if (ih & emr::StockObjectFlag) {
                SelectStock(ih & ~emr::StockObjectFlag);
                return;
            }
            const TObject& o = Handle(ih, type);
            if (o.K == TObject::Pen) pen_ = o.P;
            else if (o.K == TObject::Brush) brush_ = o.B;
            return;  // an empty slot selects nothing
        }
        case emr::DeleteObject: {
            Need(rsize, 12, type);
            const uint32_t ih = U32(r + 8);
            if (!(ih & emr::StockObjectFlag)) Handle(ih, type) = TObject{};
            return;
        }
        case emr::BeginPath:
            inPath_ = true;
            pathReady_ = false;
            figureOpen_ = false;
            path_.clear();
            return;
        case emr::EndPath:
            if (inPath_) {
                inPath_ = false;
                pathReady_ = true;
            }
            return;
        case emr::CloseFigure:
            if (inPath_ && figureOpen_) {
                path_.back().Closed = true;
                figureOpen_ = false;
            }
            return;
        case emr::FillPath:
        case emr::StrokeAndFillPath:
        case emr::StrokePath: {
            Need(rsize, 24, type);
            if (!pathReady_) return;  // no finished path: the call does nothing
            TMfShape s;
            s.Figures = std::move(path_);
            path_.clear();
            pathReady_ = false;
            Draw(std::move(s), type != emr::StrokePath, type != emr::FillPath);
            return;
        }
        default:
            return;  // a record we do not need: skipped by its size
        }
    }

    const uint8_t* d_;
    size_t size_;
    int32_t lo_[2] = {0, 0}, hi_[2] = {0, 0};
    int64_t dev_[2] = {1, 1}, mm100_[2] = {100, 100};

    std::vector<TObject> handles_;
    TPen pen_;      // a device context starts with the black pen
    TBrush brush_;  // and the white brush
    bool winding_ = false;
    TMfPoint cur_;
    bool inPath_ = false, pathReady_ = false, figureOpen_ = false;
    std::vector<TMfFigure> path_;
    std::vector<TMfShape>* shapes_ = nullptr;
};

// ---- drawing ---------------------------------------------------------------

struct TCanvas {
    const TDib& Dib;
    void Plot(int64_t x, int64_t y, TColor c) const {
        if (x < 0 || y < 0 || x >= Dib.Width || y >= Dib.Height) return;
        uint8_t* p = Dib.Bits + static_cast<ptrdiff_t>(Dib.Height - 1 - y) * Dib.Stride + x * Dib.BytesPerPixel;
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
    }
};

struct TPix {
    int64_t X, Y;
    bool operator==(const TPix&) const = default;
};

// The integer digital line of our line drawing, both ends included: pixel k
// along the longer axis is off the exact line by at most half a pixel, with
// halves going forward. It works out each pixel directly, so only the part of
// the line over the bitmap is walked, however far away its ends lie.
void Line(const TCanvas& cv, TPix a, TPix b, TColor c) {
    if (a == b) {
        cv.Plot(a.X, a.Y, c);
        return;
    }
    const int64_t adx = b.X > a.X ? b.X - a.X : a.X - b.X;
    const int64_t ady = b.Y > a.Y ? b.Y - a.Y : a.Y - b.Y;
    const int64_t sx = b.X >= a.X ? 1 : -1;
    const int64_t sy = b.Y >= a.Y ? 1 : -1;
    const bool xMajor = adx > ady;  // exact diagonals step by rows
    const int64_t len = xMajor ? adx : ady;
    const int64_t start = xMajor ? a.X : a.Y;
    const int64_t step = xMajor ? sx : sy;
    const int64_t limit = (xMajor ? cv.Dib.Width : cv.Dib.Height) - 1;
    // Steps k in 0..len whose major coordinate start + step * k is on the bitmap.
    int64_t k0 = step > 0 ? -start : start - limit;
    int64_t k1 = step > 0 ? limit - start : start;
    k0 = std::max<int64_t>(k0, 0);
    k1 = std::min<int64_t>(k1, len);
    const int64_t minor = xMajor ? ady : adx;
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t off = (2 * k * minor + len) / (2 * len);
        if (xMajor) cv.Plot(a.X + sx * k, a.Y + sy * off, c);
        else cv.Plot(a.X + sx * off, a.Y + sy * k, c);
    }
}

// Maps picture coordinates to target positions with kFrac fraction bits. A
// mirrored axis is mapped the plain way onto the same span (Right .. Left)
// and its pixels reflected afterwards, so a mirrored picture is exactly the
// mirror image of the plain one, curves and all.
struct TMapping {
    int64_t Origin[2];      // the lower target edge
    int64_t Span[2];        // the target's size, never negative
    bool Mirror[2];
    int64_t Sum[2];         // Left + Right (Top + Bottom): the reflection
    int64_t FrameLo[2];     // frame edge in 0.01 mm
    int64_t FrameWidth[2];  // in 0.01 mm
    int64_t Dev[2], Mm100[2];

    void SetAxis(int a, int32_t from, int32_t to) {
        Mirror[a] = to < from;
        Origin[a] = Mirror[a] ? to : from;
        Span[a] = Mirror[a] ? int64_t{from} - to : int64_t{to} - from;
        Sum[a] = int64_t{from} + to;
    }

    int64_t Axis(int a, int32_t v) const {
        // Logical units are reference-device pixels; the frame is in 0.01 mm:
        // t = (v * mm * 100 / dev - frameLo) / frameWidth.
        const i128 num = (static_cast<i128>(v) * Mm100[a] - static_cast<i128>(FrameLo[a]) * Dev[a]) * Span[a]
                         << kFrac;
        const i128 den = static_cast<i128>(FrameWidth[a]) * Dev[a];
        return (Origin[a] << kFrac) + FloorDiv(num, den);
    }

    TPix ToPixel(int64_t x, int64_t y) const {
        const int64_t px = x >> kFrac, py = y >> kFrac;
        return {Mirror[0] ? Sum[0] - px : px, Mirror[1] ? Sum[1] - py : py};
    }
};

struct TFixed {
    int64_t X, Y;
};

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// Adds the outline points of a cubic Bezier after p0 (p0 itself is already
// there). The step count follows the control polygon's length, a few pixels
// a step, so small pieces stay cheap and large ones smooth.
void Flatten(const TMapping& m, TFixed p0, TFixed p1, TFixed p2, TFixed p3, std::vector<TPix>& out) {
    const int64_t len = (Abs64(p1.X - p0.X) + Abs64(p1.Y - p0.Y) + Abs64(p2.X - p1.X) + Abs64(p2.Y - p1.Y) +
                         Abs64(p3.X - p2.X) + Abs64(p3.Y - p2.Y)) >> kFrac;
    const int64_t n = std::clamp<int64_t>(len / 4 + 1, 1, kMaxBezierSteps);
    const int64_t n3 = n * n * n;
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t j = n - i;
        const int64_t w0 = j * j * j, w1 = 3 * j * j * i, w2 = 3 * j * i * i, w3 = i * i * i;
        const int64_t x = w0 * p0.X + w1 * p1.X + w2 * p2.X + w3 * p3.X;
        const int64_t y = w0 * p0.Y + w1 * p1.Y + w2 * p2.Y + w3 * p3.Y;
        out.push_back(m.ToPixel(FloorDiv(x, n3), FloorDiv(y, n3)));
    }
}

std::vector<TPix> Outline(const TMfFigure& f, const TMapping& m) {
    auto map = [&](TMfPoint p) { return TFixed{m.Axis(0, p.X), m.Axis(1, p.Y)}; };
    std::vector<TPix> pts;
    TFixed at = map(f.Start);
    pts.push_back(m.ToPixel(at.X, at.Y));
    for (const TMfSegment& s : f.Segments) {
        if (s.Bezier) {
            const TFixed c1 = map(s.P[0]), c2 = map(s.P[1]), end = map(s.P[2]);
            Flatten(m, at, c1, c2, end, pts);
            at = end;
        } else {
            at = map(s.P[0]);
            pts.push_back(m.ToPixel(at.X, at.Y));
        }
    }
    return pts;
}

struct TEdge {
    int64_t X0, Y0, X1, Y1;  // Y0 < Y1
    int Dir;                 // +1 going down in the picture, -1 going up
};

// A crossing of a pixel row with an edge at exactly Num / Den (Den > 0).
struct TCrossing {
    i128 Num;
    int64_t Den;
    int Dir;
};

// Scanline fill of the figures, every one closed, sampled at the pixel
// positions themselves: row y takes edges with Y0 <= y < Y1, and a run from
// crossing a to crossing b fills the pixels from a rounded up to b rounded
// down. Crossings are kept exact, so a mirrored picture fills the mirrored
// pixels. The outline drawn afterwards covers the border pixels.
void Fill(const TCanvas& cv, const std::vector<std::vector<TPix>>& figures, bool winding, TColor c) {
    std::vector<TEdge> edges;
    for (const auto& pts : figures) {
        for (size_t i = 0; i < pts.size(); ++i) {
            const TPix a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.Y == b.Y) continue;
            if (a.Y < b.Y) edges.push_back({a.X, a.Y, b.X, b.Y, 1});
            else edges.push_back({b.X, b.Y, a.X, a.Y, -1});
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.Y0 < r.Y0; });
    int64_t yEnd = 0;
    for (const TEdge& e : edges) yEnd = std::max(yEnd, e.Y1);
    yEnd = std::min<int64_t>(yEnd, cv.Dib.Height);  // rows y < yEnd
    int64_t y = std::max<int64_t>(edges.front().Y0, 0);

    std::vector<const TEdge*> active;
    std::vector<TCrossing> cross;
    size_t next = 0;
    for (; y < yEnd; ++y) {
        while (next < edges.size() && edges[next].Y0 <= y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const TEdge* e) { return e->Y1 <= y; });
        cross.clear();
        for (const TEdge* e : active) {
            const int64_t den = e->Y1 - e->Y0;
            cross.push_back({static_cast<i128>(e->X0) * den + static_cast<i128>(y - e->Y0) * (e->X1 - e->X0), den,
                             e->Dir});
        }
        std::sort(cross.begin(), cross.end(), [](const TCrossing& l, const TCrossing& r) {
            const i128 a = l.Num * r.Den, b = r.Num * l.Den;
            return a != b ? a < b : l.Dir < r.Dir;
        });
        int wind = 0;
        for (size_t i = 0; i + 1 < cross.size(); ++i) {
            wind += cross[i].Dir;
            const bool inside = winding ? wind != 0 : (i % 2 == 0);
            if (!inside) continue;
            const int64_t from = std::max<int64_t>(-FloorDiv(-cross[i].Num, cross[i].Den), 0);
            const int64_t to = std::min<int64_t>(FloorDiv(cross[i + 1].Num, cross[i + 1].Den), cv.Dib.Width - 1);
            for (int64_t x = from; x <= to; ++x) cv.Plot(x, y, c);
        }
    }
}

}  // namespace

TMetafile TMetafile::Load(const uint8_t* data, size_t size) {
    if (data == nullptr && size != 0) Fail("no picture data");
    TMetafile mf;
    int32_t frame[4], device[2], millimetres[2];
    TParser(data, size).Run(frame, device, millimetres, mf.shapes_);
    mf.frameLeft_ = frame[0];
    mf.frameTop_ = frame[1];
    mf.frameRight_ = frame[2];
    mf.frameBottom_ = frame[3];
    mf.deviceW_ = device[0];
    mf.deviceH_ = device[1];
    mf.millimetresW_ = millimetres[0];
    mf.millimetresH_ = millimetres[1];
    return mf;
}

bool MetafileStretchDraw(const TDib& dib, const TMetafile& picture, const TRect& target) {
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Bits == nullptr) return false;
    if (dib.BytesPerPixel != 3 && dib.BytesPerPixel != 4) return false;
    for (int32_t v : {target.Left, target.Top, target.Right, target.Bottom})
        if (v < -kTargetLimit || v > kTargetLimit) return false;

    TMapping m{};
    m.SetAxis(0, target.Left, target.Right);
    m.SetAxis(1, target.Top, target.Bottom);
    m.FrameLo[0] = picture.frameLeft_;
    m.FrameLo[1] = picture.frameTop_;
    m.FrameWidth[0] = int64_t{picture.frameRight_} - picture.frameLeft_;
    m.FrameWidth[1] = int64_t{picture.frameBottom_} - picture.frameTop_;
    m.Dev[0] = picture.deviceW_;
    m.Dev[1] = picture.deviceH_;
    m.Mm100[0] = int64_t{picture.millimetresW_} * 100;
    m.Mm100[1] = int64_t{picture.millimetresH_} * 100;
    const TCanvas cv{dib};
    for (const TMfShape& s : picture.shapes_) {
        std::vector<std::vector<TPix>> outlines;
        outlines.reserve(s.Figures.size());
        for (const TMfFigure& f : s.Figures) outlines.push_back(Outline(f, m));
        if (s.Fill) Fill(cv, outlines, s.Winding, s.FillColor);
        if (!s.Stroke) continue;
        for (size_t i = 0; i < outlines.size(); ++i) {
            const auto& pts = outlines[i];
            for (size_t j = 1; j < pts.size(); ++j) Line(cv, pts[j - 1], pts[j], s.PenColor);
            if (s.Figures[i].Closed) Line(cv, pts.back(), pts.front(), s.PenColor);
        }
    }
    return true;
}

}  // namespace px
