#include "engine/knobtemplate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/cutteredges.h"
#include "knob_test_support.h"

namespace px {
namespace {

using testing::TMask;
using T = TKnobTemplate;

const TKnobTemplate& Template() {
    static const TKnobTemplate tpl = [] {
        TKnobOutlines o;
        BuildKnobOutlines(o);
        return BuildKnobTemplate(o);
    }();
    return tpl;
}

bool IsGreen(uint8_t v) { return v == T::kGreen || v == T::kGreenAndRed; }
bool IsRed(uint8_t v) { return v == T::kRed || v == T::kGreenAndRed; }

TEST(KnobTemplate, StripsFillTheWidthEachEndingInAGreyColumn) {
    const TKnobTemplate& tpl = Template();
    ASSERT_EQ(tpl.Pixels.size(), static_cast<size_t>(1015 * 132));
    for (int32_t s = 0; s < T::kStrips; ++s) {
        const int32_t length = 20 + s;
        const int32_t grey = T::StripColumn(s) + length;
        EXPECT_EQ(grey + 1, s + 1 < T::kStrips ? T::StripColumn(s + 1) : T::kWidth) << s;
        for (int32_t y = 0; y < T::kHeight; ++y) ASSERT_EQ(tpl.At(grey, y), T::kGrey) << s << "," << y;
        // Nothing but the separator is grey.
        for (int32_t x = T::StripColumn(s); x < grey; ++x)
            for (int32_t y = 0; y < T::kHeight; ++y) ASSERT_NE(tpl.At(x, y), T::kGrey);
    }
}

// Per knob band: the red drawing is the green one a row lower, and a stop
// row across the whole strip follows right under it, inside the band.
TEST(KnobTemplate, EveryBandHoldsGreenThenRedThenAStopRow) {
    const TKnobTemplate& tpl = Template();
    for (int32_t s = 0; s < T::kStrips; ++s) {
        const int32_t length = 20 + s;
        const int32_t c0 = T::StripColumn(s);
        for (int32_t k = 0; k < T::kKnobs; ++k) {
            SCOPED_TRACE(::testing::Message() << "strip " << s << " knob " << k);
            const int32_t top = T::kBandRows * k;
            int32_t stop = -1;
            for (int32_t r = 0; r < T::kBandRows && stop < 0; ++r)
                if (tpl.At(c0, top + r) == T::kStop) stop = r;
            ASSERT_GT(stop, 2);
            int32_t lowestGreen = -1;
            for (int32_t r = 0; r < T::kBandRows; ++r) {
                for (int32_t j = 0; j < length; ++j) {
                    const uint8_t v = tpl.At(c0 + j, top + r);
                    if (r == stop) {
                        ASSERT_EQ(v, T::kStop) << j;
                        continue;
                    }
                    if (r > stop) {
                        ASSERT_EQ(v, T::kBackground) << r << "," << j;
                        continue;
                    }
                    const bool greenAbove = r > 0 && IsGreen(tpl.At(c0 + j, top + r - 1));
                    ASSERT_EQ(IsRed(v), greenAbove) << r << "," << j;
                    if (IsGreen(v)) lowestGreen = r;
                    ASSERT_TRUE(v == T::kBackground || IsGreen(v) || IsRed(v)) << int(v);
                }
            }
            EXPECT_EQ(stop, lowestGreen + 2);
        }
    }
}

// The green drawing is the curve drawing of the same knob above an edge
// from (0, depth), whole: nothing was cut off at the band or the strip. (The
// canvas is larger than a band and a strip, so anything beyond would show.)
TEST(KnobTemplate, GreenDrawingIsTheWholeCurveKnob) {
    const TKnobTemplate& tpl = Template();
    TKnobOutlines o;
    BuildKnobOutlines(o);
    for (int32_t s = 0; s < T::kStrips; ++s) {
        const int32_t length = 20 + s;
        const int32_t depth = KnobTemplateDesignDepth(length);
        const int32_t c0 = T::StripColumn(s);
        for (int32_t k = 0; k < T::kKnobs; ++k) {
            SCOPED_TRACE(::testing::Message() << "strip " << s << " knob " << k);
            TMask m(length + 40, 60);
            DrawOutlineEdge(m, CopyKnobOutline(o[k], false), {0, depth}, {length - 1, depth}, depth, 1, 0);
            const auto curve = m.PixelsOf(0);
            std::set<std::pair<int32_t, int32_t>> green;
            for (int32_t r = 0; r < T::kBandRows; ++r)
                for (int32_t j = 0; j < length; ++j)
                    if (IsGreen(tpl.At(c0 + j, T::kBandRows * k + r))) green.insert({j, r});
            EXPECT_EQ(green, curve);
        }
    }
}

// The template draws each knob with its baseline `depth` rows below the
// band's top and nothing left of the strip; that loses nothing only while
// the curves of outlines 0 to 5 stay right of x = 0 and rise less than half
// a pixel above y = 0 at the deepest strip.
TEST(KnobTemplate, OutlinesFitAboveTheBaselineRoom) {
    TKnobOutlines o;
    BuildKnobOutlines(o);
    const double deepest = KnobTemplateDesignDepth(T::kMaxLength);
    for (int32_t k = 0; k < T::kKnobs; ++k) {
        double minX = 1e9;
        double minY = 1e9;
        for (int32_t seg = 0; seg + 3 < o[k].Count; seg += 3) {
            const TFloatPoint* q = &o[k].Points[seg];
            for (int32_t i = 0; i <= 1000; ++i) {
                const double t = i / 1000.0;
                const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t;
                const double c = 3 * (1 - t) * t * t, d = t * t * t;
                minX = std::min(minX, a * q[0].X + b * q[1].X + c * q[2].X + d * q[3].X);
                minY = std::min(minY, a * q[0].Y + b * q[1].Y + c * q[2].Y + d * q[3].Y);
            }
        }
        EXPECT_GE(minX, 0.0) << k;
        EXPECT_GT(minY * deepest / 31.0, -0.5) << k;
    }
}

TEST(ProfileKnobTemplate, DepthIsTheTipToBaselineDistanceOfEachStrip) {
    const TKnobTemplate& tpl = Template();
    for (int32_t s = 0; s < T::kStrips; ++s) EXPECT_EQ(tpl.Depth[s], KnobTemplateDesignDepth(20 + s)) << s;
    EXPECT_EQ(KnobTemplateDesignDepth(20), 4);
    EXPECT_EQ(KnobTemplateDesignDepth(48), 11);

    // A strip whose first column is background for its 20 + s rows has
    // depth 0; a pixel below that limit is not seen.
    TKnobTemplate blank;
    blank.Set(T::StripColumn(3), 23, T::kGreen);
    blank.Set(T::StripColumn(4), 23, T::kGreen);
    ProfileKnobTemplate(blank);
    EXPECT_EQ(blank.Depth[3], 0);
    EXPECT_EQ(blank.Depth[4], 23);
}

// The indices a copy looks for must stay four different values whatever the
// picture holds at any pixel, here with the top-left corner painted over.
TEST(ProfileKnobTemplate, KeyIndicesStayDistinctWhateverIsDrawn) {
    for (uint8_t paint : {T::kGreen, T::kRed, T::kStop, T::kBackground}) {
        TKnobTemplate tpl = Template();
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x) tpl.Set(x, y, paint);
        ProfileKnobTemplate(tpl);
        const uint8_t keys[] = {tpl.Background, tpl.GreenKey, tpl.RedKey, tpl.StopIndex};
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) EXPECT_NE(keys[i], keys[j]) << int(paint);
        EXPECT_EQ(tpl.GreenKey, T::kGreen);
        EXPECT_EQ(tpl.RedKey, T::kRed);
        EXPECT_EQ(tpl.StopIndex, T::kStop);
        EXPECT_EQ(tpl.Background, T::kBackground);
    }
}

TEST(KnobTemplate, BuildingTwiceGivesTheSamePicture) {
    TKnobOutlines o;
    BuildKnobOutlines(o);
    const TKnobTemplate again = BuildKnobTemplate(o);
    EXPECT_EQ(again.Pixels, Template().Pixels);
    EXPECT_EQ(again.Depth, Template().Depth);
}

}  // namespace
}  // namespace px
