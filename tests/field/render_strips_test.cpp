// The thinnest redraws: a field recomposed one pixel column (or row) at a
// time, each going by the piece index, gives the very bytes of a whole
// composition. A strip one pixel wide meets a piece's edge (and its
// border's) exactly, so a query one pixel off leaves a pixel behind.
#include <gtest/gtest.h>

#include "engine/piecetable.h"
#include "imaging/draw.h"
#include "render_fixture.h"

namespace px {
namespace {

using testing::FirstDifference;
using testing::SameDib;
using testing::TRenderFixture;

TEST(RenderStrips, OnePixelColumnsAndRowsComposeTheWholeField) {
    struct TCase {
        const char* What;
        uint8_t Shape, Border, Emboss, Wood;
    };
    // A border that reaches past the piece (shadow, wood) and none.
    const TCase cases[] = {
        {"knobs, wood border, emboss", 1, 3, 3, 2},
        {"plain border, shadow", 0, 0, 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TRenderFixture f;
        f.SetField(400, 300);
        ASSERT_TRUE(f.Cut(340, 240, 60, c.Shape, c.Border, true, c.Emboss, c.Wood));
        f.ShowWindow(MW_POCKET, 230, 150, 150, 120);
        // Some pieces in the pocket, scrolled, so its content's origin is
        // not the window's.
        const int32_t n = PieceCount(f.Game);
        for (int32_t i = 0; i < n; i += 5) {
            TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            p.Win = MW_POCKET;
            p.X = (i * 37) % 200;
            p.Y = (i * 53) % 160;
        }
        f.Field.Wins[MW_POCKET].ScrollX = 7;
        f.Field.Wins[MW_POCKET].ScrollY = 5;
        f.Redraw(TDirtyMode::All);
        ComposeField(f.Scene, f.Back(), FieldBox(f.Scene), CF_ALL);
        const TOwnedDib whole(f.Render.BackBuffer);

        for (bool columns : {true, false}) {
            SCOPED_TRACE(columns ? "columns" : "rows");
            DibFillRect(f.Back(), 0, 0, f.Back().Width, f.Back().Height, 0xFF00FF);
            const int32_t count = columns ? f.Field.FieldW : f.Field.FieldH;
            for (int32_t k = 0; k < count; ++k) {
                TBox strip;
                if (columns)
                    BoxSetXYWH(strip, k, 0, 1, f.Field.FieldH);
                else
                    BoxSetXYWH(strip, 0, k, f.Field.FieldW, 1);
                ComposeField(f.Scene, f.Back(), strip, CF_ALL);
            }
            EXPECT_TRUE(SameDib(whole.Dib, f.Back())) << "first difference at " << FirstDifference(whole.Dib, f.Back());
        }
    }
}

}  // namespace
}  // namespace px
