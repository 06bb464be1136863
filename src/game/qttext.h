#pragma once
// Text measured and drawn with the toolkit's fonts into our bitmaps. The
// only place where the game's own bitmaps meet the toolkit's text engine;
// built with the game, not with the toolkit-free libraries.
#include <cstdint>
#include <string>

#include "imaging/box.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

struct TTextFont {
    std::string Family = "DejaVu Sans";
    int32_t PixelSize = 11;  // pixels, so text looks the same at every screen resolution
    bool Bold = false;
};

// Layout flags for measuring and drawing.
enum : uint32_t {
    DT_WORDBREAK = 0x10,      // wrap at word ends within the width
    DT_SINGLELINE = 0x20,     // one line; line breaks are shown as spaces
    DT_END_ELLIPSIS = 0x8000, // a line too long ends with an ellipsis
};

// The size text takes (UTF-8) in the font: the widest line and the height
// of all lines. With DT_WORDBREAK lines are wrapped at `wrapWidth` when it is
// positive.
void MeasureText(const std::string& text, const TTextFont& font, uint32_t flags, TPoint& size,
                 int32_t wrapWidth = 0);

// How far one line of text (UTF-8) advances the pen in the font, blanks at
// either end included: where the next piece of text on the line starts.
int32_t TextAdvance(const std::string& text, const TTextFont& font);

// Draws text as white ink into a 32-bit bitmap: every pixel is cleared,
// then the text is drawn from the top-left corner, at most maxWidth wide
// (cut with an ellipsis under DT_END_ELLIPSIS). Each inked pixel is white
// with its coverage in the alpha byte, ready to be blended anywhere.
// Returns the box of the inked pixels, empty when nothing was drawn.
TBox RenderTextInk(const TDib& dib, const std::string& text, const TTextFont& font, int32_t maxWidth,
                   uint32_t flags);

}  // namespace px
