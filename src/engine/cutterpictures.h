#pragma once
// What the cut remembers of a picture piece between drawing its outline and
// filling the grid pieces: which pixels around it were its outline and
// which its white inside, as the outline was first drawn. The edges drawn
// later may run into a picture piece; with this record the cut closes what
// they broke and keeps a grid piece's fill out of the picture piece.
#include <cstdint>
#include <vector>

#include "engine/pieces.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// The box a picture piece of nominal size w x h is drawn into (Right and
// Bottom exclusive): centred on the bottom-right corner of grid piece g,
// shrunk, keeping its proportions, to the room between g and its right and
// lower neighbours' cells and the knob reach; never below one pixel.
TRect PicturePieceBox(const TJigParams& jig, const std::vector<TPiece>& pieces, int32_t g, int32_t w, int32_t h);

class TPictureShape {
public:
    TPictureShape() = default;

    // Records the picture piece drawn into `box` (its outline in the cut
    // colour, right edge and bottom included) from the mask as it is now.
    // Its inside is the white that cannot reach the edge of the box grown by
    // a pixel without crossing the outline (4-connected, as fills run).
    // Only pixels of the picture (0 to imageW - 1, 0 to imageH - 1) count.
    static TPictureShape Capture(const TDib& mask, int32_t imageW, int32_t imageH, const TRect& box);

    // True when (x, y) was white inside the outline.
    bool Inside(int32_t x, int32_t y) const { return KindAt(x, y) == kInside; }

    // Mends where other lines broke the picture piece since it was
    // recorded: every inside pixel that is no longer white becomes white,
    // and every outline pixel that no longer has the cut colour and borders
    // the inside (left, right, above or below) gets it back. Anything else,
    // an outline pixel overdrawn where it touches the inside only at a
    // corner among them, stays as drawn: no fill can get in there. Returns
    // how many pixels were mended. The mask is the 24-bit one recorded from.
    int32_t Mend(const TDib& mask) const;

private:
    enum : uint8_t { kOutside = 0, kOutline = 1, kInside = 2 };

    uint8_t KindAt(int32_t x, int32_t y) const {
        if (x < left_ || y < top_ || x >= left_ + width_ || y >= top_ + height_) return kOutside;
        return kinds_[static_cast<size_t>(y - top_ + 1) * static_cast<size_t>(width_ + 2) +
                      static_cast<size_t>(x - left_ + 1)];
    }

    // The recorded area, and its kinds row by row with a ring of padding
    // (outside) around it: (width_ + 2) x (height_ + 2).
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::vector<uint8_t> kinds_;
};

}  // namespace px
