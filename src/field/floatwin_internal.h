#pragma once
// Helpers the floating-window files share.
#include <cstdint>

#include "engine/floatwin_record.h"
#include "imaging/box.h"

namespace px {

// Outer width a window's caption bar takes besides the caption area: the
// left border and margin, the close button and the gap before it.
int32_t CaptionAreaMargins(const TFloatWin& win);

// The point lies in a box that holds something (a cleared box holds
// nothing, not even its own corner).
inline bool InBox(const TBox& box, int32_t x, int32_t y) {
    return box.Width > 0 && box.Height > 0 && BoxContains(box, x, y);
}

// Scroll thumbs. The thumb's free run (track less thumb) maps linearly onto
// the scroll range (content less client), so a thumb held at its minimum
// length still reaches the content's end at the track's end.
int32_t ThumbLength(int32_t track, int32_t client, int32_t content);
int32_t ThumbOffset(int32_t track, int32_t thumb, int32_t scroll, int32_t client, int32_t content);
int32_t ScrollFromThumb(int32_t track, int32_t thumb, int32_t offset, int32_t client, int32_t content);

// Renders the caption again when the caption area no longer has the width
// it was elided to.
void RefreshCaptionFit(TFloatWin& win);

}  // namespace px
