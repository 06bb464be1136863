// The field widget shows only what it is handed, in the buffer's colours,
// and a whole play field drawn from a real cut, saved to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "game/floatwin_caption.h"
#include "game/fieldcanvas.h"
#include "imaging/draw.h"
#include "render_shots.h"

namespace px {
namespace {

using testing::TRenderFixture;

TBox BoxXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    TBox b;
    BoxSetXYWH(b, x, y, w, h);
    return b;
}

TEST(FieldCanvas, PresentsOnlyTheDirtyBox) {
    TOwnedDib back;
    DibCreate24(back.Dib, 320, 200);
    TFieldCanvas canvas(back.Dib);
    canvas.resize(320, 200);
    DibFillRect(back.Dib, 0, 0, 320, 200, 0x989898);
    canvas.Present(BoxXYWH(0, 0, 320, 200));
    DibFillRect(back.Dib, 0, 0, 320, 200, 0x0000FF);  // red in 0x00BBGGRR
    DibSetPixel(back.Dib, 41, 31, 0x123456);
    canvas.Present(BoxXYWH(40, 30, 10, 10));
    const QImage shot = canvas.grab().toImage();
    EXPECT_EQ(shot.pixel(45, 35), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(41, 31), qRgb(0x56, 0x34, 0x12));  // the buffer's byte order kept
    EXPECT_EQ(shot.pixel(50, 40), qRgb(0x98, 0x98, 0x98));
    EXPECT_EQ(shot.pixel(39, 35), qRgb(0x98, 0x98, 0x98));
    // A box reaching past the buffer is cut to it.
    canvas.Present(BoxXYWH(300, 190, 100, 100));
    EXPECT_EQ(canvas.grab().toImage().pixel(319, 199), qRgb(255, 0, 0));
    testing::SaveShot(shot, "canvas_dirty.png");
}

TEST(FieldCanvas, TakesANewBufferSizeWhole) {
    TOwnedDib back;
    DibCreate24(back.Dib, 64, 48);
    TFieldCanvas canvas(back.Dib);
    canvas.Present(BoxXYWH(0, 0, 1, 1));
    DibCreate24(back.Dib, 80, 60);
    DibFillRect(back.Dib, 0, 0, 80, 60, 0x00FF00);
    canvas.Present(BoxXYWH(0, 0, 1, 1));
    ASSERT_EQ(canvas.Shown().size(), QSize(80, 60));
    EXPECT_EQ(canvas.Shown().pixel(79, 59), qRgb(0, 255, 0));
}

// A 4 x 3 level of every look: emboss with shadows on side 0, a pocket with
// pieces, the thumbnail, the magnifier over the pieces, a selected piece and
// the star. Set PX_SHOTS to a folder to get render_field.png.
TEST(FieldCanvas, RealCutOnAFieldWithWindows) {
    TRenderFixture f;
    f.SetField(900, 600);
    ASSERT_TRUE(f.Cut(520, 390, 60, 1, 2, true, 2, 2, 11));
    TFloatWin& pocket = f.Field.Wins[MW_POCKET];
    f.ShowWindow(MW_POCKET, 600, 330, 260, 200);
    pocket.MaxW = f.Field.SideExtentW;
    pocket.MaxH = f.Field.SideExtentH;
    for (int32_t i = 0; i < 5; ++i) {
        TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        p.Win = MW_POCKET;
        p.X = 10 + 70 * (i % 3);
        p.Y = 10 + 80 * (i / 3);
    }
    UpdateWindowExtent(f.Game, f.Field, MW_POCKET);
    SetWindowCaption(pocket, "Pocket 1 (5)");
    TDib& thumb = f.Render.ThumbDib.Dib;
    DibCreate24(thumb, 160, 120);
    DibResize(thumb, f.Game.ImageSlots[IS_PIC]);
    f.ShowWindow(MW_THUMB, 690, 20, 160, 120);
    f.ShowWindow(MW_GLASS, 330, 150, 240, 240);
    ASSERT_TRUE(LoadWinSkins(f.Render.Skins));
    f.Game.Pieces[7].Selected = 1;
    SetCurrentWindow(f.Field, MW_SIDE0);
    TPlayState& play = f.Game.Play;
    const TPiece& star = f.Game.Pieces[9];
    play.StarWin = MW_SIDE0;
    play.StarX = f.Field.Wins[MW_SIDE0].Client.Left + star.X + star.RotW / 2 - 11;
    play.StarY = f.Field.Wins[MW_SIDE0].Client.Top + star.Y + star.RotH / 2 - 11;
    play.StarFrame = 2;

    TFieldCanvas canvas(f.Back());
    canvas.resize(f.Field.FieldW, f.Field.FieldH);
    canvas.Present(f.Redraw(TDirtyMode::All));
    const QImage shot = canvas.grab().toImage();
    EXPECT_TRUE(shot == testing::ToImage(f.Back()).convertToFormat(shot.format()));
    testing::SaveShot(shot, "render_field.png");
}

}  // namespace
}  // namespace px
