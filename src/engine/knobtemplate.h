#pragma once
// The knob template: pre-drawn knobs for the six classic outlines (0 to 5)
// at every edge length from 20 to 48 pixels, copied pixel by pixel onto short
// straight edges instead of evaluating the curves.
//
// It is a 1015 x 132 picture of sixteen-colour palette indices, one byte per
// pixel. We draw it ourselves from the outlines (BuildKnobTemplate), so it is
// the same on every machine and needs no picture file. Layout:
// - strip s (edge length L = 20 + s) starts at column 21 * s + s * (s - 1) / 2
//   and is L + 1 columns wide: L columns of drawing, then a grey column;
// - knob k fills rows 22 * k to 22 * k + 21: its drawing in green with the
//   tip toward row 22 * k and the baseline at the strip's depth, the same
//   drawing one row lower in red (for the other knob direction), and a blue
//   stop row right under the red drawing.
// The held record is our own (palette bytes, top row first, no padding):
// TDib carries only 24- and 32-bit pixels.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/knoboutlines.h"

namespace px {

class TKnobTemplate {
public:
    static constexpr int32_t kWidth = 1015;
    static constexpr int32_t kHeight = 132;
    static constexpr int32_t kMinLength = 20;
    static constexpr int32_t kMaxLength = 48;
    static constexpr int32_t kStrips = kMaxLength - kMinLength + 1;
    static constexpr int32_t kKnobs = 6;  // outlines 0 to 5
    static constexpr int32_t kBandRows = 22;

    // Palette indices. They are fixed rather than read from pixels of the
    // picture, so no drawing can ever make two of them the same.
    static constexpr uint8_t kBackground = 15;  // white
    static constexpr uint8_t kGreen = 2;        // drawing for knob direction 0
    static constexpr uint8_t kRed = 9;          // the drawing one row lower, for direction 1
    static constexpr uint8_t kStop = 12;        // blue: ends a copy
    static constexpr uint8_t kGrey = 7;         // separates the strips
    // A pixel that belongs to both drawings (wherever the green drawing has
    // two pixels one above the other, the red one covers the lower one):
    // yellow, green and red at once. Both copies take it.
    static constexpr uint8_t kGreenAndRed = 11;

    // First column of strip s.
    static constexpr int32_t StripColumn(int32_t s) { return 21 * s + s * (s - 1) / 2; }

    std::vector<uint8_t> Pixels = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, kBackground);

    // The profile (ProfileKnobTemplate): the distance from a knob's tip to
    // its baseline per strip, and the indices a copy looks for.
    std::array<int32_t, kStrips> Depth{};
    uint8_t Background = kBackground;
    uint8_t GreenKey = kGreen;
    uint8_t RedKey = kRed;
    uint8_t StopIndex = kStop;

    // The background index outside the picture.
    uint8_t At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return kBackground;
        return Pixels[static_cast<size_t>(y) * kWidth + x];
    }
    void Set(int32_t x, int32_t y, uint8_t index) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        Pixels[static_cast<size_t>(y) * kWidth + x] = index;
    }
};

// The tip-to-baseline distance our template draws at an edge length: the
// outlines' own proportion (31 of 127), truncated. It equals the knob reach
// of a level whose piece size is that length when the length is a multiple
// of 4.
constexpr int32_t KnobTemplateDesignDepth(int32_t length) { return 31 * length / 127; }

// Draws all strips from outlines 0 to 5 (as the curve drawer would draw
// them for a knob above a horizontal edge) and profiles the result.
TKnobTemplate BuildKnobTemplate(const TKnobOutlines& outlines);

// Fills Depth from the picture: entry s is the number of background pixels
// at the top of strip s's first column (looking at most 20 + s rows) before
// the first other pixel, 0 when all of them are background. Sets the four
// indices to their fixed values.
void ProfileKnobTemplate(TKnobTemplate& tpl);

}  // namespace px
