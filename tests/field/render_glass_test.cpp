// The magnifier's picture: each lens pixel shows the field point mouse play
// maps it to, black beyond the field, any field colour (magenta too), and
// the field is read before the frame is painted over it.
#include <gtest/gtest.h>

#include "imaging/draw.h"
#include "render_fixture.h"

namespace px {
namespace {

using testing::TRenderFixture;

// Every field pixel a colour of its own.
TColor Pattern(int32_t x, int32_t y) { return (x * 7 + y * 1031 + 0x10203) & 0xFFFFFF; }

void PaintPattern(const TDib& d) {
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x) DibSetPixel(d, x, y, Pattern(x, y));
}

struct TGlassField : TRenderFixture {
    TGlassField(int32_t x, int32_t y, int32_t size, int32_t zoom) {
        SetField(500, 400);
        Field.Wins[MW_SIDE0].Visible = 0;
        ShowWindow(MW_GLASS, x, y, size, size);
        Field.GlassZoom = zoom;
    }
    // Deep inside the ellipse, clear of the rim.
    bool DeepInside(int32_t x, int32_t y) const {
        const TBox& c = Field.GlassWin.Client;
        const double u = (x + 0.5 - c.Left - c.Width / 2.0) / (c.Width / 2.0);
        const double v = (y + 0.5 - c.Top - c.Height / 2.0) / (c.Height / 2.0);
        return u * u + v * v < 0.9;
    }
};

TEST(RenderGlass, LensShowsTheMappedFieldPoint) {
    for (int32_t zoom : {2, 3}) {
        for (int32_t size : {240, 317}) {
            TGlassField f(100, 20, size, zoom);
            PaintPattern(f.Back());
            DrawGlass(f.Scene);
            const TBox& c = f.Field.GlassWin.Client;
            int checked = 0;
            for (int32_t y = c.Top; y <= c.Bottom; ++y)
                for (int32_t x = c.Left; x <= c.Right; ++x) {
                    if (!f.DeepInside(x, y)) continue;
                    int32_t mx = x, my = y;
                    ASSERT_TRUE(GlassMapPoint(f.Field, mx, my, true)) << x << "," << y;
                    ASSERT_EQ(DibGetPixel(f.Back(), x, y), Pattern(mx, my))
                        << "zoom " << zoom << " size " << size << " at " << x << "," << y;
                    ++checked;
                }
            EXPECT_GT(checked, size * size / 2);
            // Outside the ellipse, in the client's corner: the field as it was.
            EXPECT_EQ(DibGetPixel(f.Back(), c.Left + 1, c.Top + 1), Pattern(c.Left + 1, c.Top + 1));
        }
    }
}

TEST(RenderGlass, MapPointOutsideTheLensOrHidden) {
    TGlassField f(100, 20, 240, 2);
    const TBox& c = f.Field.GlassWin.Client;
    int32_t x = c.Left + 2, y = c.Top + 2;  // a client corner, outside the ellipse
    EXPECT_FALSE(GlassMapPoint(f.Field, x, y, true));
    EXPECT_EQ(x, c.Left + 2);
    x = c.Left + c.Width / 2;
    y = c.Top + c.Height / 2;
    EXPECT_TRUE(GlassMapPoint(f.Field, x, y, false));
    EXPECT_EQ(x, c.Left + c.Width / 2);  // not mapped when not asked
    f.Field.GlassWin.Visible = 0;
    EXPECT_FALSE(GlassMapPoint(f.Field, x, y, true));
}

TEST(RenderGlass, BlackBeyondTheFieldAndMagentaKept) {
    // Hanging over the left edge by more than half: the lens's left part
    // shows what lies left of the field.
    TGlassField f(-170, 80, 240, 2);
    DibFillRect(f.Back(), 0, 0, 500, 400, 0xFF00FF);
    DrawGlass(f.Scene);
    const TBox& c = f.Field.GlassWin.Client;
    int black = 0, magenta = 0;
    for (int32_t y = 0; y <= c.Bottom; ++y)
        for (int32_t x = 0; x <= c.Right; ++x) {
            if (!f.DeepInside(x, y)) {
                continue;
            }
            int32_t mx = x, my = y;
            ASSERT_TRUE(GlassMapPoint(f.Field, mx, my, true));
            const bool onField = mx >= 0 && my >= 0;
            ASSERT_EQ(DibGetPixel(f.Back(), x, y), onField ? 0xFF00FF : 0) << x << "," << y;
            ++(onField ? magenta : black);
        }
    EXPECT_GT(black, 100);
    EXPECT_GT(magenta, 100);
}

TEST(RenderGlass, FieldIsReadBeforeTheFrameIsPainted) {
    TGlassField f(100, 20, 240, 2);
    // A glass sheet that is opaque red everywhere: its corner pieces cover
    // the whole window, lens included.
    DibCreate32(f.Render.Skins.Glass.Dib, 290, 189);
    DibFillRect(f.Render.Skins.Glass.Dib, 0, 0, 290, 189, 0x0000FF);
    for (int32_t y = 0; y < 189; ++y)
        for (int32_t x = 0; x < 290; ++x) DibPixelPtr(f.Render.Skins.Glass.Dib, x, y)[3] = 255;
    PaintPattern(f.Back());
    DrawGlass(f.Scene);
    const TBox& c = f.Field.GlassWin.Client;
    const int32_t x = c.Left + c.Width / 2, y = c.Top + c.Height / 2;
    int32_t mx = x, my = y;
    ASSERT_TRUE(GlassMapPoint(f.Field, mx, my, true));
    EXPECT_EQ(DibGetPixel(f.Back(), x, y), Pattern(mx, my));
    EXPECT_EQ(DibGetPixel(f.Back(), x + 20, y + 30), Pattern(mx + 10, my + 15));
    EXPECT_EQ(DibGetPixel(f.Back(), c.Left + 1, c.Top + 1), 0x0000FF);  // the frame outside the ellipse
}

TEST(RenderGlass, LensMaskHasALightAndADarkRim) {
    TGlassField f(0, 0, 240, 2);
    BuildLensMask(f.Field, f.Render, 240, 200);
    const TDib& m = f.Field.GlassMaskBmp.Dib;
    auto at = [&](int32_t x, int32_t y) { return DibPixelPtr(m, x, y)[0]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(239, 199), 0);
    EXPECT_EQ(at(120, 100), 255);
    EXPECT_EQ(at(0, 100), 0xF2);    // left end: lit
    EXPECT_EQ(at(120, 0), 0xF2);    // top
    EXPECT_EQ(at(239, 100), 0x0D);  // right end: in shadow
    EXPECT_EQ(at(120, 199), 0x0D);  // bottom
    EXPECT_EQ(at(1, 100), 255);
    EXPECT_EQ(f.Render.LensW, 240);
    EXPECT_EQ(f.Render.LensH, 200);
}

}  // namespace
}  // namespace px
