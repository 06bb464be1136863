#include "engine/cutteredges.h"

#include <cmath>
#include <cstdlib>

#include "engine/cutterlines.h"
#include "engine/mathutil.h"

namespace px {

namespace {

// Distances and reaches of an edge in floating point; the caller has made
// sure that s and e differ.
struct TEdgeFrame {
    double Len = 0.0;
    double Nx = 0.0;
    double Ny = 0.0;
};

TEdgeFrame FrameOf(TPoint s, TPoint e) {
    const double dx = static_cast<double>(e.X) - s.X;
    const double dy = static_cast<double>(e.Y) - s.Y;
    TEdgeFrame f;
    f.Len = std::sqrt(dx * dx + dy * dy);
    f.Nx = dx / f.Len;
    f.Ny = dy / f.Len;
    return f;
}

// The draw that shortens a knob: Random(KnobJitter). A negative range is
// taken as 0 (it still draws) rather than as a huge unsigned one.
double JitterDraw(const TEdgeDrawer& ctx) {
    return ctx.Rng.Random(static_cast<uint32_t>(ctx.Jig.KnobJitter > 0 ? ctx.Jig.KnobJitter : 0));
}

}  // namespace

void OrderEdgeEnds(TPoint p1, TPoint p2, TPoint& s, TPoint& e) {
    const bool vertical = std::abs(p1.Y - p2.Y) > std::abs(p1.X - p2.X);
    const bool p1First = vertical ? p1.Y < p2.Y : p1.X < p2.X;
    s = p1First ? p1 : p2;
    e = p1First ? p2 : p1;
}

void DrawOutlineEdge(const TDib& mask, const TKnobPoints& points, TPoint s, TPoint e, double depth, uint8_t dir,
                     TColor colour) {
    if (s == e || points.Count < 1 || points.BaseY == 0 || points.Length == 0) return;
    const TEdgeFrame f = FrameOf(s, e);
    TKnobPoints placed = points;
    for (int32_t j = 0; j < points.Count; ++j) {
        const TFloatPoint& p = points.Points[j];
        const double u = depth / points.BaseY * (points.BaseY - static_cast<double>(p.Y));
        const double v = f.Len / points.Length * static_cast<double>(p.X);
        double x;
        double y;
        if (dir != 0) {
            x = s.X + f.Ny * u + f.Nx * v;
            y = s.Y - f.Nx * u + f.Ny * v;
        } else {
            x = s.X - f.Ny * u + f.Nx * v;
            y = s.Y + f.Nx * u + f.Ny * v;
        }
        placed.Points[j] = {static_cast<float>(x), static_cast<float>(y)};
    }
    DrawBezierPath(mask, placed.Points.data(), placed.Count, colour);
    // The polyline leaves out its last point, which is the edge's start.
    SetPixelClipped(mask, Round(placed.Points[0].X), Round(placed.Points[0].Y), colour);
}

bool DrawTemplateKnob(const TDib& mask, const TKnobTemplate& tpl, int32_t id, bool mirrored, uint8_t dir, TPoint s,
                      int32_t length, bool vertical, TColor colour) {
    if (id < 0 || id >= TKnobTemplate::kKnobs) return false;
    if (length < TKnobTemplate::kMinLength || length > TKnobTemplate::kMaxLength) return false;
    const int32_t strip = length - TKnobTemplate::kMinLength;
    const int32_t c0 = TKnobTemplate::StripColumn(strip);
    const int32_t depth = tpl.Depth[strip];
    const int32_t rows = length / 2 + depth;
    const bool below = dir != 0;  // horizontal: below the edge; vertical: right of it
    const int32_t r0 = TKnobTemplate::kBandRows * id + (below ? 1 : 0);
    // The copy never reads past the knob's own band (nor the picture), even
    // when a band's stop row is missing.
    const int32_t bandEnd = TKnobTemplate::kBandRows * (id + 1);
    const uint8_t key = below ? tpl.RedKey : tpl.GreenKey;
    const int32_t base = (vertical ? s.X : s.Y) + (below ? depth : -depth);
    const int32_t firstColumn = mirrored ? c0 + length - 1 : c0;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t row = r0 + k;
        if (row >= bandEnd || row >= TKnobTemplate::kHeight) break;
        if (tpl.At(firstColumn, row) == tpl.StopIndex) break;
        const int32_t across = below ? base - k : base + k;
        for (int32_t j = 0; j < length; ++j) {
            const uint8_t v = tpl.At(mirrored ? c0 + length - 1 - j : c0 + j, row);
            if (v != key && v != TKnobTemplate::kGreenAndRed) continue;
            if (vertical)
                SetPixelClipped(mask, across, s.Y + j, colour);
            else
                SetPixelClipped(mask, s.X + j, across, colour);
        }
    }
    return true;
}

TEdgePath DrawKnobEdge(const TEdgeDrawer& ctx, uint8_t flags, uint8_t dir, TPoint p1, TPoint p2,
                       TColor colour) {
    TPoint s;
    TPoint e;
    OrderEdgeEnds(p1, p2, s, e);

    TKnobPoints points;
    int32_t id = 0;
    bool mirrored = false;
    PickKnobOutline(ctx.Rng, ctx.Outlines, ctx.Choice, points, id, mirrored);

    const int32_t dx = e.X - s.X;
    const int32_t dy = e.Y - s.Y;
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    double depth;
    if (flags & kShapeScaledDepth) {
        depth = len / points.Length * points.BaseY;
    } else {
        depth = ctx.Jig.Margin;
        if (flags & kShapeRandomDepth) depth -= JitterDraw(ctx);
    }
    // The draws above are made for every edge, so a degenerate edge does not
    // shift the rest of the cut; it has no direction to draw along.
    if (s == e) return TEdgePath::None;

    const TEdgeFrame f = FrameOf(s, e);
    const TPoint m{(s.X + e.X) / 2, (s.Y + e.Y) / 2};
    TPoint tip;
    if (dir != 0)
        tip = {m.X + Round(depth * f.Ny), m.Y - Round(depth * f.Nx)};
    else
        tip = {m.X - Round(depth * f.Ny), m.Y + Round(depth * f.Nx)};

    // A knob on an outer edge must not leave the picture: its tip is pulled
    // back to two pixels inside and the whole outline flattened to match.
    const int32_t w = ctx.Jig.ImageW;
    const int32_t h = ctx.Jig.ImageH;
    bool clipped = true;
    TPoint c;
    TPoint d;
    if (dir != 0 && tip.Y < 0) {
        c = {0, 2};
        d = {w - 1, 2};
    } else if (dir == 0 && tip.Y >= h) {
        c = {0, h - 2};
        d = {w - 1, h - 2};
    } else if (dir == 0 && tip.X < 0) {
        c = {2, 0};
        d = {2, h - 1};
    } else if (dir != 0 && tip.X >= w) {
        c = {w - 2, 0};
        d = {w - 2, h - 1};
    } else {
        clipped = false;
    }
    if (clipped) {
        LineCrossing(m, tip, c, d, tip.X, tip.Y);
        const double tx = static_cast<double>(tip.X) - m.X;
        const double ty = static_cast<double>(tip.Y) - m.Y;
        depth = std::sqrt(tx * tx + ty * ty);
    }

    if (id < TKnobTemplate::kKnobs && !clipped) {
        const bool horizontal = s.Y == e.Y;
        const int32_t length = (horizontal ? dx : dy) + 1;
        // The template's knobs have a fixed depth per length, whatever the
        // level's knob reach: a knob deeper than the reach is still the
        // owner's (its fill and tidy box follow the drawn outline), and one
        // on an outer edge is cut off at the picture's edge. The copy itself
        // stays in its knob's band and skips pixels beyond the mask.
        if ((horizontal || s.X == e.X) && length >= TKnobTemplate::kMinLength &&
            length <= TKnobTemplate::kMaxLength &&
            DrawTemplateKnob(ctx.Mask, ctx.Template, id, mirrored, dir, s, length, !horizontal, colour))
            return TEdgePath::Template;
    }

    DrawOutlineEdge(ctx.Mask, points, s, e, depth, dir, colour);
    return TEdgePath::Curves;
}

TEdgePath DrawPictureEdge(const TEdgeDrawer& ctx, uint8_t flags, uint8_t dir, TPoint p1, TPoint p2,
                          TColor colour) {
    const TDib& mask = ctx.Mask;
    TPoint end = p2;
    const bool hit = WalkLineToColour(mask, p1, p2, false, kCutColour, end.X, end.Y);
    if (!hit && !(p1 == p2) && !HasCutNeighbour(mask, end.X, end.Y)) {
        // The picture piece's outline was not reached on the way: go on
        // along the edge's main axis until it is, or the picture ends. (An
        // edge given as one point has no axis and stays a point.)
        const bool vertical = std::abs(p2.X - p1.X) < std::abs(p2.Y - p1.Y);
        if (vertical) {
            const bool up = p1.Y > p2.Y;
            while (!HasCutNeighbour(mask, end.X, end.Y) && (up ? end.Y > ctx.Jig.JigsT : end.Y < mask.Height - 1))
                end.Y += up ? -1 : 1;
        } else {
            const bool left = p1.X > p2.X;
            while (!HasCutNeighbour(mask, end.X, end.Y) && (left ? end.X > ctx.Jig.JigsL : end.X < mask.Width - 1))
                end.X += left ? -1 : 1;
        }
    }

    TPoint s;
    TPoint e;
    OrderEdgeEnds(p1, end, s, e);

    TKnobPoints points;
    int32_t id = 0;
    bool mirrored = false;
    PickWaveOutline(ctx.Rng, ctx.Outlines, ctx.Choice, points, id, mirrored);

    double depth = ctx.Jig.Margin * 0.5;
    if (flags & kShapeRandomDepth) depth -= JitterDraw(ctx) * 0.5;

    if (s == e) return TEdgePath::None;
    DrawOutlineEdge(mask, points, s, e, depth, dir, colour);
    return TEdgePath::Curves;
}

}  // namespace px
