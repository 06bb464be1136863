#include "platform/metafile.h"

#include <algorithm>
#include <string>

#include "platform/metafile_context.h"
#include "platform/metafile_readers.h"

namespace px {

namespace {

using i128 = __int128;

constexpr int32_t kTargetLimit = 1 << 24;  // far beyond any bitmap we make
constexpr int kFrac = 8;                   // fraction bits of mapped coordinates

// Floor division; the divisor is positive.
int64_t FloorDiv(i128 num, i128 den) {
    i128 q = num / den;
    if (num % den != 0 && num < 0) --q;
    return static_cast<int64_t>(q);
}

// ---- drawing ---------------------------------------------------------------

// The bitmap and the pixels drawing may touch, both edges included.
struct TCanvas {
    const TDib& Dib;
    int64_t X0, Y0, X1, Y1;
    void Plot(int64_t x, int64_t y, TColor c) const {
        if (x < X0 || y < Y0 || x > X1 || y > Y1) return;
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
    const int64_t limit = xMajor ? cv.X1 : cv.Y1;
    // Steps k in 0..len whose major coordinate start + step * k is on the canvas.
    const int64_t first = xMajor ? cv.X0 : cv.Y0;
    int64_t k0 = step > 0 ? first - start : start - limit;
    int64_t k1 = step > 0 ? limit - start : start - first;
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
    TMfFrame Frame;

    void SetAxis(int a, int32_t from, int32_t to) {
        Mirror[a] = to < from;
        Origin[a] = Mirror[a] ? to : from;
        Span[a] = Mirror[a] ? int64_t{from} - to : int64_t{to} - from;
        Sum[a] = int64_t{from} + to;
    }

    // v is a device position with kMfFrac fraction bits; its place in the
    // frame is t = (v * Mm100 / Dev - Lo) / Width.
    int64_t Axis(int a, int64_t v) const {
        const TMfFrame& f = Frame;
        const i128 num =
            (static_cast<i128>(v) * f.Mm100[a] - (static_cast<i128>(f.Lo[a]) * f.Dev[a] << kMfFrac)) * Span[a]
            << kFrac;
        const i128 den = static_cast<i128>(f.Width[a]) * f.Dev[a] << kMfFrac;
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
    const int64_t n = std::clamp<int64_t>(len / 4 + 1, 1, kMfMaxBezierSteps);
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
    yEnd = std::min<int64_t>(yEnd, cv.Y1 + 1);  // rows y < yEnd
    int64_t y = std::max<int64_t>(edges.front().Y0, cv.Y0);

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
            const int64_t from = std::max<int64_t>(-FloorDiv(-cross[i].Num, cross[i].Den), cv.X0);
            const int64_t to = std::min<int64_t>(FloorDiv(cross[i + 1].Num, cross[i + 1].Den), cv.X1);
            for (int64_t x = from; x <= to; ++x) cv.Plot(x, y, c);
        }
    }
}

}  // namespace

TMetafile TMetafile::Load(const uint8_t* data, size_t size) {
    if (data == nullptr && size != 0) MfFail("no picture data");
    TMetafile mf;
    if (size >= 4 && MfU32(data) == wmf::PlaceableKey) ReadPlaceableMetafile(data, size, mf);
    else ReadEnhancedMetafile(data, size, mf);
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
    m.Frame = picture.Frame();
    for (const TMfShape& s : picture.Shapes()) {
        TCanvas cv{dib, 0, 0, dib.Width - 1, dib.Height - 1};
        if (s.Clipped) {
            // Whole pixels the clipping rectangle's mapped edges reach.
            const TPix a = m.ToPixel(m.Axis(0, s.ClipLo.X), m.Axis(1, s.ClipLo.Y));
            const TPix b = m.ToPixel(m.Axis(0, s.ClipHi.X), m.Axis(1, s.ClipHi.Y));
            cv.X0 = std::max(cv.X0, std::min(a.X, b.X));
            cv.X1 = std::min(cv.X1, std::max(a.X, b.X));
            cv.Y0 = std::max(cv.Y0, std::min(a.Y, b.Y));
            cv.Y1 = std::min(cv.Y1, std::max(a.Y, b.Y));
            if (cv.X0 > cv.X1 || cv.Y0 > cv.Y1 || s.ClipLo.X > s.ClipHi.X || s.ClipLo.Y > s.ClipHi.Y) continue;
        }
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
