#include "engine/knobtemplate.h"

#include "engine/cutterlines.h"
#include "engine/cutteredges.h"

namespace px {

namespace {

// Rows of a band the drawing may use: the green drawing, the red one a row
// lower and the stop row under it must all stay inside the band.
constexpr int32_t kDrawingRows = TKnobTemplate::kBandRows - 2;

// Scratch room beyond the strip and band, so a drawing that came out too
// large would show there (and be refused) rather than be clipped away.
constexpr int32_t kSpare = 8;

class TScratch {
public:
    TScratch(int32_t width, int32_t height) {
        DibInit(dib_);
        DibCreate24(dib_, width, height);
    }
    ~TScratch() { DibFree(dib_); }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const TDib& Dib() const { return dib_; }

private:
    TDib dib_;
};

void DrawStripKnob(TKnobTemplate& tpl, const TKnobOutlines& outlines, int32_t strip, int32_t knob) {
    const int32_t length = TKnobTemplate::kMinLength + strip;
    const int32_t depth = KnobTemplateDesignDepth(length);
    const int32_t c0 = TKnobTemplate::StripColumn(strip);
    const int32_t top = TKnobTemplate::kBandRows * knob;

    // The knob exactly as the curve drawer draws it above a horizontal edge
    // from (0, depth) to (length - 1, depth): the tip comes to row 0. (The
    // curves' float sums depend on where they are drawn, so it is always
    // drawn at this place.) Outlines never reach left of their start nor
    // above their tip, so nothing is lost at the top or left.
    TScratch scratch(length + kSpare, TKnobTemplate::kBandRows + kSpare);
    const TDib& dib = scratch.Dib();
    const TPoint s{0, depth};
    const TPoint e{length - 1, depth};
    DrawOutlineEdge(dib, CopyKnobOutline(outlines[knob], false), s, e, depth, 1, kWhite);

    int32_t lowest = -1;
    for (int32_t y = 0; y < dib.Height; ++y) {
        for (int32_t x = 0; x < dib.Width; ++x) {
            if (DibGetPixel(dib, x, y) != kWhite) continue;
            // Beyond the strip or the band: cannot happen with the built-in
            // outlines (a test holds every knob inside); dropped rather than
            // drawn into a neighbour.
            if (x >= length || y >= kDrawingRows) continue;
            const int32_t col = x;
            const int32_t row = y;
            const uint8_t green = tpl.At(c0 + col, top + row);
            tpl.Set(c0 + col, top + row,
                    green == TKnobTemplate::kRed ? TKnobTemplate::kGreenAndRed : TKnobTemplate::kGreen);
            const uint8_t red = tpl.At(c0 + col, top + row + 1);
            tpl.Set(c0 + col, top + row + 1,
                    red == TKnobTemplate::kGreen ? TKnobTemplate::kGreenAndRed : TKnobTemplate::kRed);
            if (row > lowest) lowest = row;
        }
    }
    for (int32_t col = 0; col < length; ++col) tpl.Set(c0 + col, top + lowest + 2, TKnobTemplate::kStop);
}

}  // namespace

TKnobTemplate BuildKnobTemplate(const TKnobOutlines& outlines) {
    TKnobTemplate tpl;
    for (int32_t strip = 0; strip < TKnobTemplate::kStrips; ++strip) {
        const int32_t grey = TKnobTemplate::StripColumn(strip) + TKnobTemplate::kMinLength + strip;
        for (int32_t y = 0; y < TKnobTemplate::kHeight; ++y) tpl.Set(grey, y, TKnobTemplate::kGrey);
        for (int32_t knob = 0; knob < TKnobTemplate::kKnobs; ++knob) DrawStripKnob(tpl, outlines, strip, knob);
    }
    ProfileKnobTemplate(tpl);
    return tpl;
}

void ProfileKnobTemplate(TKnobTemplate& tpl) {
    tpl.Background = TKnobTemplate::kBackground;
    tpl.GreenKey = TKnobTemplate::kGreen;
    tpl.RedKey = TKnobTemplate::kRed;
    tpl.StopIndex = TKnobTemplate::kStop;
    tpl.Depth.fill(0);
    for (int32_t s = 0; s < TKnobTemplate::kStrips; ++s) {
        const int32_t column = TKnobTemplate::StripColumn(s);
        const int32_t limit = s + 20;
        for (int32_t row = 0; row < limit; ++row) {
            if (tpl.At(column, row) != tpl.Background) {
                tpl.Depth[s] = row;
                break;
            }
        }
    }
}

}  // namespace px
