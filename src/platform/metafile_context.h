#pragma once
// The drawing state both metafile readers play their records into: what a
// device context keeps between calls, and the shapes the picture draws, in
// the picture's device units. Internal to the metafile player.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/metafile.h"

namespace px {

[[noreturn]] void MfFail(const std::string& what);

// The most straight pieces a Bezier is drawn with.
constexpr int kMfMaxBezierSteps = 64;

// Refusals shared by both readers. A record we do not draw: what it draws
// when we know (else nullptr), and the record's name.
[[noreturn]] void MfRefuseRecord(const char* what, const std::string& record);
inline constexpr const char* kMfClipRegion = "a clipping region other than a rectangle";
// Settings that must keep their plain values: the mixing mode must copy the
// pen, the layout must run left to right.
void MfCheckRop2(uint32_t mode);
void MfCheckLayout(uint32_t layout);

inline uint32_t MfU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t MfI32(const uint8_t* p) { return static_cast<int32_t>(MfU32(p)); }
inline uint16_t MfU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int32_t MfI16(const uint8_t* p) { return static_cast<int16_t>(MfU16(p)); }

// A pen or brush as selected. Unsupported names what we cannot draw with it;
// the picture is refused only when it is really used.
struct TMfPen {
    bool Visible = true;
    TColor Color = 0;
    const char* Unsupported = nullptr;
};
struct TMfBrush {
    bool Visible = true;
    TColor Color = 0xFFFFFF;
    const char* Unsupported = nullptr;
};

// The pen of a pen record, from its style bits and colour: null draws
// nothing, solid and inside-frame draw, anything with dashes or dots is not
// drawn by us.
TMfPen MfPenFromStyle(uint32_t style, TColor color);
// The brush of a brush record's style and colour.
TMfBrush MfBrushFromStyle(uint32_t style, TColor color);

struct TMfLogical {
    double X, Y;
};

enum class TMfArcKind { Arc, ArcTo, Chord, Pie };

class TMfContext {
public:
    // devPerMm: device units to the millimetre on each axis, for the metric
    // map modes.
    TMfContext(TMetafile& out, const TMfFrame& frame, double devPerMmX, double devPerMmY);

    // ---- mapping: world transform, then window to viewport ----
    void SetMapMode(uint32_t mode);
    void SetWindowOrg(double x, double y);
    void SetWindowExt(double x, double y);
    void SetViewportOrg(double x, double y);
    void SetViewportExt(double x, double y);
    void OffsetWindowOrg(double x, double y);
    void OffsetViewportOrg(double x, double y);
    void ScaleWindowExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen);
    void ScaleViewportExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen);
    // m: eM11, eM12, eM21, eM22, eDx, eDy.
    void SetWorldTransform(const double m[6]);
    void ModifyWorldTransform(const double m[6], uint32_t mode);

    // ---- state ----
    void Save();
    // A negative count goes back that many saves; a positive one to that
    // save, counted from the first.
    void Restore(int32_t which);
    void SelectPen(const TMfPen& pen) { st_.Pen = pen; }
    void SelectBrush(const TMfBrush& brush) { st_.Brush = brush; }
    void SetWinding(bool winding) { st_.Winding = winding; }
    void SetArcClockwise(bool clockwise) { st_.ArcClockwise = clockwise; }
    void IntersectClip(double l, double t, double r, double b);
    void ResetClip() { st_.Clipped = false; }
    // Moving the clip: nothing to move without one; we do not move one.
    void OffsetClip() const;

    // ---- drawing, in logical units ----
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Polyline(const std::vector<TMfLogical>& pts);
    void Polygon(const std::vector<TMfLogical>& pts);
    void PolyBezier(const std::vector<TMfLogical>& pts);
    void PolylineTo(const std::vector<TMfLogical>& pts);
    void PolyBezierTo(const std::vector<TMfLogical>& pts);
    // Several figures as one call: closed and filled together, or open.
    void PolyPoly(const std::vector<std::vector<TMfLogical>>& figures, bool closed);
    void Rectangle(double l, double t, double r, double b);
    void RoundRect(double l, double t, double r, double b, double w, double h);
    void Ellipse(double l, double t, double r, double b);
    void Arc(TMfArcKind kind, double l, double t, double r, double b, TMfLogical start, TMfLogical end);

    // ---- the path bracket ----
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void AbortPath();
    void DrawPath(bool fill, bool stroke);

private:
    struct TState {
        TMfPen Pen;
        TMfBrush Brush;
        bool Winding = false;
        bool ArcClockwise = false;
        uint32_t MapMode = emr::MapText;
        double WinOrg[2] = {0, 0}, WinExt[2] = {1, 1};
        double VpOrg[2] = {0, 0}, VpExt[2] = {1, 1};
        double Xf[6] = {1, 0, 0, 1, 0, 0};
        bool Clipped = false;
        TMfPoint ClipLo, ClipHi;
        TMfPoint Cur;
    };

    void Scales(double& sx, double& sy) const;
    double Device(int a, double x, double y) const;
    TMfPoint Map(TMfLogical p) const;
    TMfPoint MapUnchecked(TMfLogical p) const;
    bool Mirrors() const;
    void Count(const TMfFigure& f);
    // Bezier segments of an elliptic arc, logical, after its start point.
    void ArcFigure(double l, double t, double r, double b, TMfLogical start, TMfLogical end, bool full,
                   TMfFigure& f, TMfLogical& from, TMfLogical& to);
    TMfFigure Figure(const std::vector<TMfLogical>& pts, bool closed);
    void Emit(TMfFigure f, bool fill);
    void Continue(TMfFigure segs);
    void Draw(TMfShape s, bool fill, bool stroke);

    std::vector<TMfShape>& shapes_;
    TMfFrame frame_;
    double devPerMm_[2];
    double devLo_[2], devHi_[2];  // where points may lie, in device units
    TState st_;
    std::vector<TState> saved_;
    bool inPath_ = false, pathReady_ = false, figureOpen_ = false;
    std::vector<TMfFigure> path_;
    size_t points_ = 0;
};

}  // namespace px
