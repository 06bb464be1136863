#include <gtest/gtest.h>

#include <vector>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;

constexpr TColor kPiece = PieceColour(125, 0, 128);
constexpr TColor kOther = PieceColour(50, 0, 128);

// A 60 x 40 picture: the piece fills columns 0 to 9, another piece columns 40
// to 59 but for a white notch, and a white band runs between them.
struct TField {
    TMask mask{65, 45};
    TField() {
        mask.Clear(0);  // the black strips beyond the picture
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x) mask.Set(x, y, x < 10 ? kPiece : x >= 40 ? kOther : kWhite);
        // A white notch in the other piece, walled off from the band.
        for (int32_t y = 5; y < 8; ++y)
            for (int32_t x = 50; x < 53; ++x) mask.Set(x, y, kWhite);
    }
};

// What a tidy-up in one piece's colour over one rectangle does to the field.
TEST(TidyPieceBox, TakesTheWhiteRegionsItTouchesWhole) {
    struct Pixel {
        TPoint at;
        TColor colour;
    };
    struct Case {
        const char* name;
        TColor colour;
        TRect rect;
        TRect box;
        std::vector<Pixel> after;
    };
    const Case cases[] = {
        // The band touches the piece inside the rectangle: it is taken as far
        // as it reaches, beyond the rectangle too, and the box holds it all.
        {"region reaching beyond the rectangle",
         kPiece,
         {0, 0, 15, 39},
         {0, 0, 39, 39},
         {{{39, 20}, kPiece}, {{51, 6}, kWhite}, {{45, 20}, kOther}, {{60, 20}, 0}}},
        // The rectangle ends before the band: nothing to take.
        {"region out of sight", kPiece, {0, 0, 8, 39}, {0, 0, 8, 39}, {{{10, 20}, kWhite}}},
        // White in sight that the piece does not touch stays white.
        {"region not touched", kPiece, {12, 0, 30, 39}, {-1, -1, -1, -1}, {{{20, 20}, kWhite}}},
        // A notch walled in by the piece is taken; the band beyond stays.
        {"notch", kOther, {45, 0, 59, 39}, {45, 0, 59, 39}, {{{51, 6}, kOther}, {{39, 20}, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TField f;
        TRect box;
        TidyPieceBox(f.mask, 60, 40, c.rect, c.colour, box);
        EXPECT_EQ(box, c.box);
        for (const Pixel& p : c.after) EXPECT_EQ(f.mask.At(p.at.X, p.at.Y), p.colour) << p.at.X << "," << p.at.Y;
    }
}

}  // namespace
}  // namespace px
