// The weight icon carried from one window into another: the drag layer
// holds what lies under the icon in the window it is over, so it is made
// again when the icon crosses into another window, and only then (each
// making redraws the window's pieces; a plain move just shifts the layer).
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace px {
namespace {

using namespace px::testing;

class WeightCrossing : public PlayField {};

TEST_F(WeightCrossing, TheDragLayerIsMadeAgainOnTheCrossingAndOnlyThen) {
    game.Pieces[6].Win = MW_POCKET;
    game.Pieces[6].X = 30;
    game.Pieces[6].Y = 30;
    auto c = Ctx();
    StartWeightPlacing(c, 10, 10);
    ASSERT_EQ(game.Play.DirtyMode, 3);
    const size_t start = host.DragLayers.size();
    struct TStep {
        const char* What;
        int32_t X, Y;
        int32_t Win;      // the window the icon is over after it
        size_t Remakes;   // drag layers made since placing began
    };
    const TStep steps[] = {
        {"over side 0", 200, 300, MW_SIDE0, 0},
        {"on over side 0", 220, 310, MW_SIDE0, 0},
        {"into the pocket", PieceX(6), PieceY(6), MW_POCKET, 1},
        {"on in the pocket", PieceX(6) + 5, PieceY(6) + 3, MW_POCKET, 1},
        {"back over side 0", 200, 400, MW_SIDE0, 2},
        {"on over side 0 again", 210, 420, MW_SIDE0, 2},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        Move(0, s.X, s.Y);
        EXPECT_EQ(weight.WinIndex, s.Win);
        EXPECT_EQ(host.DragLayers.size() - start, s.Remakes);
    }
    Move(0, PieceX(6), PieceY(6));
    Up(kButtonLeft, 0, PieceX(6), PieceY(6));
    EXPECT_EQ(game.Play.WeightPiece, 6);
}

}  // namespace
}  // namespace px
