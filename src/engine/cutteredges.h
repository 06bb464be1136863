#pragma once
// The edge drawers of the cut: a knob edge between two grid corners (from
// the knob template or from the outline curves), and the shallow wave of an
// edge that runs into a picture piece. Each draws a one-pixel line in one
// piece's colour into the cut's working mask and makes its random draws in a
// fixed order, which is part of what makes a cut reproducible from its seed.
#include <cstdint>

#include "engine/knoboutlines.h"
#include "engine/knobtemplate.h"
#include "engine/piecegrid.h"
#include "engine/random.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// Shape-style flags of the cut that the edge drawers look at.
constexpr uint8_t kShapeRandomDepth = 1;  // knob depth reduced by a random part of KnobJitter
constexpr uint8_t kShapeScaledDepth = 8;  // knob depth in proportion to the edge length

// Everything an edge drawer reads or changes besides its own arguments.
struct TEdgeDrawer {
    const TDib& Mask;  // the working mask, 24-bit
    TRandom& Rng;
    const TJigParams& Jig;  // Margin, KnobJitter, ImageW, ImageH, JigsL, JigsT
    const TKnobOutlines& Outlines;
    const TKnobChoice& Choice;
    const TKnobTemplate& Template;  // profiled
};

enum class TEdgePath : uint8_t {
    None,      // nothing drawn (an edge of length zero)
    Template,  // copied from the knob template
    Curves,    // drawn from the outline curves
};

// The two ends in drawing order: along y for a mostly vertical edge, along x
// otherwise; on a tie the second point comes first.
void OrderEdgeEnds(TPoint p1, TPoint p2, TPoint& s, TPoint& e);

// Draws an outline stretched from s to e, its tip side at distance depth:
// left of the way from s to e for dir 1 (above a horizontal edge, right of a
// vertical one), right of it for dir 0; then sets the pixel at s. Nothing for
// s = e.
void DrawOutlineEdge(const TDib& mask, const TKnobPoints& points, TPoint s, TPoint e, double depth, uint8_t dir,
                     TColor colour);

// Copies knob `id` (0 to 5) of the template onto the straight edge of
// `length` pixels that starts at s and runs right (or down when vertical).
// Horizontal: dir 0 puts the knob above the edge, dir 1 below; vertical:
// dir 0 left, dir 1 right. Reads only the knob's own rows and the strip's
// own columns. False, and nothing drawn, when there is no such knob or strip.
bool DrawTemplateKnob(const TDib& mask, const TKnobTemplate& tpl, int32_t id, bool mirrored, uint8_t dir, TPoint s,
                      int32_t length, bool vertical, TColor colour);

// A knob edge between grid corners p1 and p2. Draws: the outline, the
// mirror bit, then (with kShapeRandomDepth and without kShapeScaledDepth)
// Random(KnobJitter), also for an edge of length zero, which draws nothing.
// A tip that would leave the picture is pulled back inside it. Short
// straight edges (20 to 48 pixels) with outlines 0 to 5 that were not pulled
// back come from the template, at the template's depth for their length.
TEdgePath DrawKnobEdge(const TEdgeDrawer& ctx, uint8_t flags, uint8_t dir, TPoint p1, TPoint p2,
                       TColor colour);

// An edge from grid corner p1 toward the picture piece at p2: it ends on the
// last pixel before the picture piece's outline and is drawn as the wave at
// half the knob reach. Draws: the wave entry, the mirror bit, then with
// kShapeRandomDepth Random(KnobJitter).
TEdgePath DrawPictureEdge(const TEdgeDrawer& ctx, uint8_t flags, uint8_t dir, TPoint p1, TPoint p2,
                          TColor colour);

}  // namespace px
