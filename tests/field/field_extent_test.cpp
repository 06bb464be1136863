// The sides' extent and the thumbnail window's limits after an open.
#include <gtest/gtest.h>

#include "engine/host.h"
#include "field/field_extent.h"
#include "field/floatwin.h"

namespace px {
namespace {

TEST(FieldExtent, SidesShareTheNewExtentAtLeastTheFieldScrolledHome) {
    struct TCase {
        int32_t PicW, PicH, WantW, WantH;
    };
    const TCase cases[] = {
        {2400, 1800, 2400, 1800},  // a picture larger than the field: its size
        {500, 300, 800, 600},      // a smaller one: the field's
        {500, 1800, 800, 1800},    // each side on its own
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.PicW) + "x" + std::to_string(c.PicH));
        TPlayField field;
        SetupFieldWindows(field, {});
        field.FieldW = 800;
        field.FieldH = 600;
        for (int i : {MW_SIDE0, MW_SIDE1}) {
            CreateFloatWin(field.Wins[static_cast<size_t>(i)], 0, 0, 800, 600, WK_SIDE);
            field.Wins[static_cast<size_t>(i)].ScrollX = 300;
            field.Wins[static_cast<size_t>(i)].ScrollY = 200;
        }
        SetSideWindowsExtent(field, c.PicW, c.PicH);
        EXPECT_EQ(field.SideExtentW, c.WantW);
        EXPECT_EQ(field.SideExtentH, c.WantH);
        for (int i : {MW_SIDE0, MW_SIDE1}) {
            const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
            EXPECT_EQ(w.ContentW, c.WantW);
            EXPECT_EQ(w.ContentH, c.WantH);
            EXPECT_EQ(w.ScrollX, 0);
            EXPECT_EQ(w.ScrollY, 0);
        }
        EXPECT_EQ(field.Wins[MW_SIDE1].Bounds.Width, field.Wins[MW_SIDE0].Bounds.Width);
    }
}

TEST(FieldExtent, ThumbnailLimitsFollowThePicture) {
    struct TCase {
        int32_t W, H, MaxW, MaxH, MinW, MinH, ClientW, ClientH;
    };
    const TCase cases[] = {
        {1600, 1200, 800, 600, 53, 40, 400, 300},  // wider than high: 40 high at least
        {900, 1600, 450, 800, 40, 71, 225, 400},   // higher than wide: 40 wide at least
        {3, 2, 1, 1, 40, 40, 40, 40},              // a tiny picture: the minimum wins
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        TFieldWindows field;
        SetupFieldWindows(field, {});
        TOwnedDib buffer;
        SetupThumbnailWindow(field, c.W, c.H, buffer.Dib);
        const TFloatWin& t = field.Wins[MW_THUMB];
        EXPECT_EQ(t.MaxW, c.MaxW);
        EXPECT_EQ(t.MaxH, c.MaxH);
        EXPECT_EQ(t.MinW, c.MinW);
        EXPECT_EQ(t.MinH, c.MinH);
        EXPECT_EQ(t.Client.Width, c.ClientW);
        EXPECT_EQ(t.Client.Height, c.ClientH);
        EXPECT_EQ(buffer.Dib.Width, c.MaxW);
        EXPECT_EQ(buffer.Dib.Height, c.MaxH);
    }
}

// A plain change of the field's size keeps where each side was scrolled to,
// the side not shown as well as the one shown.
TEST(FieldExtent, APlainResizeKeepsEachSidesScroll) {
    TPlayField field;
    SetupFieldWindows(field, {});
    field.FieldW = 800;
    field.FieldH = 600;
    for (int i : {MW_SIDE0, MW_SIDE1}) CreateFloatWin(field.Wins[static_cast<size_t>(i)], 0, 0, 800, 600, WK_SIDE);
    SetSideWindowsExtent(field, 2400, 1800);
    const int32_t scroll[2][2] = {{300, 200}, {700, 500}};
    for (int i : {MW_SIDE0, MW_SIDE1}) {
        field.Wins[static_cast<size_t>(i)].ScrollX = scroll[i - MW_SIDE0][0];
        field.Wins[static_cast<size_t>(i)].ScrollY = scroll[i - MW_SIDE0][1];
    }
    // The field grows as the main window does, the sides with it.
    field.FieldW = 900;
    field.FieldH = 650;
    for (int i : {MW_SIDE0, MW_SIDE1}) {
        TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        BoxSetXYWH(w.Bounds, 0, 0, field.FieldW, field.FieldH);
        SetWindowClientSize(w, true, field.FieldW - w.FrameW, field.FieldH - w.FrameH);
    }
    TGameState game;
    FollowFieldSize(game, field, SilentHost(), 2400, 1800, 800, 600, false);
    for (int i : {MW_SIDE0, MW_SIDE1}) {
        SCOPED_TRACE(i == MW_SIDE0 ? "side 0" : "side 1");
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        EXPECT_EQ(w.ScrollX, scroll[i - MW_SIDE0][0]);
        EXPECT_EQ(w.ScrollY, scroll[i - MW_SIDE0][1]);
    }
}

}  // namespace
}  // namespace px
