#include "platform/metafile_context.h"

#include <algorithm>
#include <cmath>

namespace px {

namespace {

// Outline points after curves are flattened: far more than any shape
// picture needs, and little enough that a hostile picture cannot make
// drawing slow or large.
constexpr size_t kMaxOutlinePoints = size_t{1} << 20;
// Device positions stay within 32 bits, like the logical ones, so the
// stretch to the target keeps its exact 128-bit arithmetic.
constexpr double kDeviceLimit = 2147483647.0;
constexpr size_t kMaxSavedStates = 4096;
constexpr double kFixed = 1 << kMfFrac;
// 4/3 (sqrt 2 - 1): the Bezier control distance of a quarter of the unit
// circle.
constexpr double kQuarterKappa = 0.55228474983079339840;

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

// Row-vector affine matrices: [x y 1] * M.
void Multiply(const double a[6], const double b[6], double out[6]) {
    const double r[6] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
                         a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
                         a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
    std::copy(r, r + 6, out);
}

struct TUnit {
    double X, Y;
};

TUnit Normalised(double x, double y) {
    const double len = std::sqrt(x * x + y * y);
    if (!(len > 0)) return {1, 0};
    return {x / len, y / len};
}

}  // namespace

void MfFail(const std::string& what) { throw MetafileError(what); }

void MfRefuseRecord(const char* what, const std::string& record) {
    if (what) MfFail("the picture draws " + std::string(what) + " (" + record + "), which we do not draw");
    MfFail(record + " is not one we can draw");
}

void MfCheckRop2(uint32_t mode) {
    if (mode != emr::Rop2CopyPen)
        MfFail("the picture draws with a mixing mode other than plain copying, which we do not draw");
}

void MfCheckLayout(uint32_t layout) {
    if (layout != 0) MfFail("the picture mirrors its layout right to left, which we do not draw");
}

TMfPen MfPenFromStyle(uint32_t style, TColor color) {
    TMfPen p;
    p.Color = color & 0xFFFFFF;
    switch (style & 0xF) {
        case emr::PenNull:
            p.Visible = false;
            break;
        case emr::PenSolid:
        case emr::PenInsideFrame:
            break;
        default:
            p.Unsupported = "a dashed or dotted pen draws an outline, and only solid pens are drawn";
    }
    return p;
}

TMfBrush MfBrushFromStyle(uint32_t style, TColor color) {
    TMfBrush b;
    b.Color = color & 0xFFFFFF;
    if (style == emr::BrushNull) b.Visible = false;
    else if (style != emr::BrushSolid) b.Unsupported = "a hatched or patterned brush fills a shape, and only solid brushes are drawn";
    return b;
}

TMfContext::TMfContext(TMetafile& out, const TMfFrame& frame, double devPerMmX, double devPerMmY)
    : shapes_(out.shapes_), frame_(frame), devPerMm_{devPerMmX, devPerMmY} {
    out.frame_ = frame;
    for (int a = 0; a < 2; ++a) {
        // One frame size around the frame, which bounds every product the
        // drawing makes; our pictures stay well inside.
        const double d = static_cast<double>(frame.Dev[a]), m = static_cast<double>(frame.Mm100[a]);
        const double lo = static_cast<double>(frame.Lo[a]), w = static_cast<double>(frame.Width[a]);
        devLo_[a] = std::max((lo - w) * d / m, -kDeviceLimit);
        devHi_[a] = std::min((lo + 2 * w) * d / m, kDeviceLimit);
    }
}

// ---- mapping ---------------------------------------------------------------

void TMfContext::SetMapMode(uint32_t mode) {
    if (mode < emr::MapText || mode > emr::MapAnisotropic) return;  // refused, as a device context would
    st_.MapMode = mode;
    if (mode == emr::MapText) {
        st_.WinExt[0] = st_.WinExt[1] = st_.VpExt[0] = st_.VpExt[1] = 1;
    } else if (mode < emr::MapIsotropic) {
        // Fixed units: the window is so many of them, the viewport that
        // many millimetres of the device, y going up.
        static const double mmPerUnit[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        const double u = mmPerUnit[mode - emr::MapLoMetric];
        st_.WinExt[0] = st_.WinExt[1] = 1;
        st_.VpExt[0] = devPerMm_[0] * u;
        st_.VpExt[1] = -devPerMm_[1] * u;
    }
    // The isotropic and anisotropic modes keep the extents they find.
}

void TMfContext::SetWindowOrg(double x, double y) {
    st_.WinOrg[0] = x;
    st_.WinOrg[1] = y;
}
void TMfContext::SetViewportOrg(double x, double y) {
    st_.VpOrg[0] = x;
    st_.VpOrg[1] = y;
}
void TMfContext::OffsetWindowOrg(double x, double y) {
    st_.WinOrg[0] += x;
    st_.WinOrg[1] += y;
}
void TMfContext::OffsetViewportOrg(double x, double y) {
    st_.VpOrg[0] += x;
    st_.VpOrg[1] += y;
}

// Extents count only in the two scalable modes, and a zero extent is
// refused; either way the call changes nothing, as on a device context.
void TMfContext::SetWindowExt(double x, double y) {
    if (st_.MapMode < emr::MapIsotropic || x == 0 || y == 0) return;
    st_.WinExt[0] = x;
    st_.WinExt[1] = y;
}
void TMfContext::SetViewportExt(double x, double y) {
    if (st_.MapMode < emr::MapIsotropic || x == 0 || y == 0) return;
    st_.VpExt[0] = x;
    st_.VpExt[1] = y;
}

namespace {
bool Scaled(double ext[2], int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
    if (xDen == 0 || yDen == 0) return false;
    const double x = std::trunc(ext[0] * xNum / xDen), y = std::trunc(ext[1] * yNum / yDen);
    if (x == 0 || y == 0) return false;
    ext[0] = x;
    ext[1] = y;
    return true;
}
}  // namespace

void TMfContext::ScaleWindowExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
    if (st_.MapMode >= emr::MapIsotropic) Scaled(st_.WinExt, xNum, xDen, yNum, yDen);
}
void TMfContext::ScaleViewportExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
    if (st_.MapMode >= emr::MapIsotropic) Scaled(st_.VpExt, xNum, xDen, yNum, yDen);
}

void TMfContext::SetWorldTransform(const double m[6]) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(m[i])) MfFail("a world transform that is not a number");
    if (m[0] * m[3] - m[1] * m[2] == 0) return;  // a singular transform is refused
    std::copy(m, m + 6, st_.Xf);
}

void TMfContext::ModifyWorldTransform(const double m[6], uint32_t mode) {
    double r[6];
    switch (mode) {
        case emr::TransformIdentity: {
            const double id[6] = {1, 0, 0, 1, 0, 0};
            std::copy(id, id + 6, st_.Xf);
            return;
        }
        case emr::TransformLeftMultiply:
            Multiply(m, st_.Xf, r);
            break;
        case emr::TransformRightMultiply:
            Multiply(st_.Xf, m, r);
            break;
        case emr::TransformSet:
            std::copy(m, m + 6, r);
            break;
        default:
            MfFail("a world-transform change of unknown kind " + std::to_string(mode));
    }
    SetWorldTransform(r);
}

// Device units per logical unit on each axis, after the isotropic mode
// has made a logical unit as long as it is high on the device.
void TMfContext::Scales(double& sx, double& sy) const {
    sx = st_.VpExt[0] / st_.WinExt[0];
    sy = st_.VpExt[1] / st_.WinExt[1];
    if (st_.MapMode != emr::MapIsotropic) return;
    const double mx = std::fabs(sx) / devPerMm_[0], my = std::fabs(sy) / devPerMm_[1];
    const double m = std::min(mx, my);
    sx = Sign(sx) * m * devPerMm_[0];
    sy = Sign(sy) * m * devPerMm_[1];
}

double TMfContext::Device(int a, double x, double y) const {
    const double* m = st_.Xf;
    const double w = a == 0 ? x * m[0] + y * m[2] + m[4] : x * m[1] + y * m[3] + m[5];
    double sx, sy;
    Scales(sx, sy);
    return (w - st_.WinOrg[a]) * (a == 0 ? sx : sy) + st_.VpOrg[a];
}

TMfPoint TMfContext::Map(TMfLogical p) const {
    int64_t v[2];
    for (int a = 0; a < 2; ++a) {
        const double d = Device(a, p.X, p.Y);
        if (!(d >= devLo_[a] && d <= devHi_[a])) MfFail("a point lies far outside the picture frame");
        v[a] = static_cast<int64_t>(std::nearbyint(d * kFixed));
    }
    return {v[0], v[1]};
}

TMfPoint TMfContext::MapUnchecked(TMfLogical p) const {
    int64_t v[2];
    for (int a = 0; a < 2; ++a) {
        double d = Device(a, p.X, p.Y);
        d = std::isnan(d) ? devLo_[a] : std::clamp(d, devLo_[a], devHi_[a]);
        v[a] = static_cast<int64_t>(std::nearbyint(d * kFixed));
    }
    return {v[0], v[1]};
}

// Whether logical space is mirrored on the device (y going up, say), which
// turns an arc's direction around as seen on the device.
bool TMfContext::Mirrors() const {
    double sx, sy;
    Scales(sx, sy);
    const double det = (st_.Xf[0] * st_.Xf[3] - st_.Xf[1] * st_.Xf[2]) * sx * sy;
    return det < 0;
}

// ---- state -----------------------------------------------------------------

void TMfContext::Save() {
    if (saved_.size() >= kMaxSavedStates) MfFail("more saved drawing states than any picture needs");
    saved_.push_back(st_);
}

void TMfContext::Restore(int32_t which) {
    const int64_t n = static_cast<int64_t>(saved_.size());
    const int64_t keep = which < 0 ? n + which : int64_t{which} - 1;  // states left after the restore
    if (which == 0 || keep < 0 || keep >= n) MfFail("a restore of a drawing state that was never saved");
    st_ = saved_[static_cast<size_t>(keep)];
    saved_.resize(static_cast<size_t>(keep));
}

void TMfContext::IntersectClip(double l, double t, double r, double b) {
    // Only a rectangle that stays one on the device: no rotation or shear.
    if (st_.Xf[1] != 0 || st_.Xf[2] != 0) MfFail("a clipping rectangle under a rotating world transform");
    const TMfPoint p = MapUnchecked({l, t}), q = MapUnchecked({r, b});
    TMfPoint lo{std::min(p.X, q.X), std::min(p.Y, q.Y)}, hi{std::max(p.X, q.X), std::max(p.Y, q.Y)};
    if (st_.Clipped) {
        lo = {std::max(lo.X, st_.ClipLo.X), std::max(lo.Y, st_.ClipLo.Y)};
        hi = {std::min(hi.X, st_.ClipHi.X), std::min(hi.Y, st_.ClipHi.Y)};
    }
    st_.Clipped = true;
    st_.ClipLo = lo;
    st_.ClipHi = hi;
}

void TMfContext::OffsetClip() const {
    if (st_.Clipped) MfFail("the picture moves its clipping, which we do not draw");
}

// ---- figures ---------------------------------------------------------------

void TMfContext::Count(const TMfFigure& f) {
    for (const TMfSegment& s : f.Segments) points_ += s.Bezier ? kMfMaxBezierSteps : 1;
    if (points_ > kMaxOutlinePoints) MfFail("more drawing than any shape picture needs");
}

TMfFigure TMfContext::Figure(const std::vector<TMfLogical>& pts, bool closed) {
    TMfFigure f;
    f.Closed = closed;
    if (pts.empty()) return f;
    f.Start = Map(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) {
        TMfSegment s;
        s.P[0] = Map(pts[i]);
        f.Segments.push_back(s);
    }
    return f;
}

// A whole figure drawn at once: into the path when one is being recorded,
// else straight away.
void TMfContext::Emit(TMfFigure f, bool fill) {
    if (f.Segments.empty()) return;
    Count(f);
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
void TMfContext::Continue(TMfFigure segs) {
    if (segs.Segments.empty()) return;
    Count(segs);
    const TMfSegment last = segs.Segments.back();
    if (inPath_) {
        if (!figureOpen_) {
            TMfFigure f;
            f.Start = st_.Cur;
            path_.push_back(std::move(f));
            figureOpen_ = true;
        }
        auto& dst = path_.back().Segments;
        dst.insert(dst.end(), segs.Segments.begin(), segs.Segments.end());
    } else {
        segs.Start = st_.Cur;
        TMfShape s;
        s.Figures.push_back(std::move(segs));
        Draw(std::move(s), false, true);
    }
    st_.Cur = last.Bezier ? last.P[2] : last.P[0];
}

void TMfContext::Draw(TMfShape s, bool fill, bool stroke) {
    s.Fill = fill && st_.Brush.Visible;
    s.Stroke = stroke && st_.Pen.Visible;
    if (s.Fill && st_.Brush.Unsupported) MfFail(st_.Brush.Unsupported);
    if (s.Stroke && st_.Pen.Unsupported) MfFail(st_.Pen.Unsupported);
    s.FillColor = st_.Brush.Color;
    s.PenColor = st_.Pen.Color;
    s.Winding = st_.Winding;
    s.Clipped = st_.Clipped;
    s.ClipLo = st_.ClipLo;
    s.ClipHi = st_.ClipHi;
    if (s.Fill || s.Stroke) shapes_.push_back(std::move(s));
}

// ---- drawing calls ---------------------------------------------------------

void TMfContext::MoveTo(double x, double y) {
    st_.Cur = Map({x, y});
    figureOpen_ = false;
}

void TMfContext::LineTo(double x, double y) { PolylineTo({{x, y}}); }

void TMfContext::Polyline(const std::vector<TMfLogical>& pts) {
    if (pts.size() < 2) return;  // nothing to draw, as a device context would have it
    Emit(Figure(pts, false), false);
}

void TMfContext::Polygon(const std::vector<TMfLogical>& pts) {
    if (pts.size() < 2) return;
    Emit(Figure(pts, true), true);
}

void TMfContext::PolyBezier(const std::vector<TMfLogical>& pts) {
    if (pts.empty() || (pts.size() - 1) % 3 != 0) MfFail("a Bezier record whose point count is not 3n + 1");
    TMfFigure f;
    f.Start = Map(pts[0]);
    for (size_t i = 1; i + 2 < pts.size(); i += 3) {
        TMfSegment s;
        s.Bezier = true;
        for (int k = 0; k < 3; ++k) s.P[k] = Map(pts[i + static_cast<size_t>(k)]);
        f.Segments.push_back(s);
    }
    Emit(std::move(f), false);
}

void TMfContext::PolylineTo(const std::vector<TMfLogical>& pts) {
    TMfFigure f;
    for (const TMfLogical& p : pts) {
        TMfSegment s;
        s.P[0] = Map(p);
        f.Segments.push_back(s);
    }
    Continue(std::move(f));
}

void TMfContext::PolyBezierTo(const std::vector<TMfLogical>& pts) {
    if (pts.size() % 3 != 0) MfFail("a Bezier record whose point count is not 3n");
    TMfFigure f;
    for (size_t i = 0; i + 2 < pts.size(); i += 3) {
        TMfSegment s;
        s.Bezier = true;
        for (int k = 0; k < 3; ++k) s.P[k] = Map(pts[i + static_cast<size_t>(k)]);
        f.Segments.push_back(s);
    }
    Continue(std::move(f));
}

void TMfContext::PolyPoly(const std::vector<std::vector<TMfLogical>>& figures, bool closed) {
    TMfShape s;
    for (const auto& pts : figures) {
        if (pts.size() < 2) continue;
        TMfFigure f = Figure(pts, closed);
        Count(f);
        if (inPath_) {
            path_.push_back(std::move(f));
            figureOpen_ = false;
        } else {
            s.Figures.push_back(std::move(f));
        }
    }
    if (!s.Figures.empty()) Draw(std::move(s), closed, true);
}

void TMfContext::Rectangle(double l, double t, double r, double b) {
    Emit(Figure({{l, t}, {r, t}, {r, b}, {l, b}}, true), true);
}

// The elliptic arc inside the box (l, t, r, b) from where the ray from its
// centre toward start meets it to where the ray toward end does, in the
// arc direction as seen on the device; the whole ellipse when both rays
// point the same way (or full is asked for). It is made of Bezier pieces of
// at most a quarter turn each, worked out without angles, so only square
// roots are taken and every machine gets the same points.
void TMfContext::ArcFigure(double l, double t, double r, double b, TMfLogical start, TMfLogical end, bool full,
                           TMfFigure& f, TMfLogical& from, TMfLogical& to) {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
    auto at = [&](TUnit u) { return TMfLogical{cx + rx * u.X, cy + ry * u.Y}; };
    const double sx = start.X - cx, sy = start.Y - cy, ex = end.X - cx, ey = end.Y - cy;
    // Directions on the unit circle, where the ellipse is a circle.
    TUnit u = rx > 0 && ry > 0 ? Normalised(sx / rx, sy / ry) : TUnit{1, 0};
    const TUnit e = rx > 0 && ry > 0 ? Normalised(ex / rx, ey / ry) : TUnit{1, 0};
    if (!full) full = sx * ey - sy * ex == 0 && sx * ex + sy * ey > 0;  // the same ray, exactly
    // Growing parameter turns from x toward y: clockwise on a device whose
    // y goes down, unless the mapping mirrors.
    const double turn = st_.ArcClockwise != Mirrors() ? 1.0 : -1.0;
    from = at(u);
    f.Start = Map(from);
    auto piece = [&](TUnit a, TUnit z, double k) {
        TMfSegment s;
        s.Bezier = true;
        s.P[0] = Map(at({a.X - turn * k * a.Y, a.Y + turn * k * a.X}));
        s.P[1] = Map(at({z.X + turn * k * z.Y, z.Y - turn * k * z.X}));
        s.P[2] = Map(at(z));
        f.Segments.push_back(s);
    };
    for (int quarter = 0; quarter < 5; ++quarter) {
        const double cross = turn * (u.X * e.Y - u.Y * e.X), dot = u.X * e.X + u.Y * e.Y;
        const bool last = full ? quarter == 3 : cross >= 0 && dot >= 0;
        if (last && !full) {
            // tan of a quarter of the angle, from its sine and cosine.
            const double c = std::clamp(dot, 0.0, 1.0), s = std::clamp(cross, 0.0, 1.0);
            const double half = s / (1 + c);
            piece(u, e, 4.0 / 3.0 * half / (1 + std::sqrt(1 + half * half)));
            break;
        }
        const TUnit next{-turn * u.Y, turn * u.X};
        piece(u, next, kQuarterKappa);
        u = next;
        if (last) break;
    }
    to = full ? from : at(e);
}

void TMfContext::Ellipse(double l, double t, double r, double b) {
    TMfFigure f;
    TMfLogical from, to;
    ArcFigure(l, t, r, b, {r, (t + b) / 2}, {r, (t + b) / 2}, true, f, from, to);
    f.Closed = true;
    Emit(std::move(f), true);
}

void TMfContext::RoundRect(double l, double t, double r, double b, double w, double h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const double rw = std::min(std::fabs(w), r - l) / 2, rh = std::min(std::fabs(h), b - t) / 2;
    const double k = kQuarterKappa;
    TMfFigure f;
    f.Closed = true;
    f.Start = Map({l + rw, t});
    auto line = [&](double x, double y) {
        TMfSegment s;
        s.P[0] = Map({x, y});
        f.Segments.push_back(s);
    };
    auto curve = [&](TMfLogical c1, TMfLogical c2, TMfLogical z) {
        TMfSegment s;
        s.Bezier = true;
        s.P[0] = Map(c1);
        s.P[1] = Map(c2);
        s.P[2] = Map(z);
        f.Segments.push_back(s);
    };
    line(r - rw, t);
    curve({r - rw + k * rw, t}, {r, t + rh - k * rh}, {r, t + rh});
    line(r, b - rh);
    curve({r, b - rh + k * rh}, {r - rw + k * rw, b}, {r - rw, b});
    line(l + rw, b);
    curve({l + rw - k * rw, b}, {l, b - rh + k * rh}, {l, b - rh});
    line(l, t + rh);
    curve({l, t + rh - k * rh}, {l + rw - k * rw, t}, {l + rw, t});
    Emit(std::move(f), true);
}

void TMfContext::Arc(TMfArcKind kind, double l, double t, double r, double b, TMfLogical start, TMfLogical end) {
    TMfFigure arc;
    TMfLogical from, to;
    ArcFigure(l, t, r, b, start, end, false, arc, from, to);
    switch (kind) {
        case TMfArcKind::Arc:
            Emit(std::move(arc), false);
            return;
        case TMfArcKind::ArcTo: {
            // A line from the current position to the arc, then the arc; the
            // arc's end becomes the current position.
            TMfFigure segs;
            TMfSegment s;
            s.P[0] = arc.Start;
            segs.Segments.push_back(s);
            segs.Segments.insert(segs.Segments.end(), arc.Segments.begin(), arc.Segments.end());
            Continue(std::move(segs));
            return;
        }
        case TMfArcKind::Chord:
            arc.Closed = true;
            Emit(std::move(arc), true);
            return;
        case TMfArcKind::Pie: {
            TMfFigure f;
            f.Closed = true;
            f.Start = Map({(l + r) / 2, (t + b) / 2});
            TMfSegment s;
            s.P[0] = arc.Start;
            f.Segments.push_back(s);
            f.Segments.insert(f.Segments.end(), arc.Segments.begin(), arc.Segments.end());
            Emit(std::move(f), true);
            return;
        }
    }
}

// ---- the path bracket ------------------------------------------------------

void TMfContext::BeginPath() {
    inPath_ = true;
    pathReady_ = false;
    figureOpen_ = false;
    path_.clear();
}

void TMfContext::EndPath() {
    if (!inPath_) return;
    inPath_ = false;
    pathReady_ = true;
}

void TMfContext::CloseFigure() {
    if (inPath_ && figureOpen_) {
        path_.back().Closed = true;
        figureOpen_ = false;
    }
}

void TMfContext::AbortPath() {
    inPath_ = pathReady_ = figureOpen_ = false;
    path_.clear();
}

void TMfContext::DrawPath(bool fill, bool stroke) {
    if (!pathReady_) return;  // no finished path: the call does nothing
    TMfShape s;
    s.Figures = std::move(path_);
    path_.clear();
    pathReady_ = false;
    Draw(std::move(s), fill, stroke);
}

}  // namespace px
