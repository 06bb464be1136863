// The weight: placing and dropping it, its icon, and the rule that the
// weighted group stays group 0, is never raised and never selected, over
// random play.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "imaging/draw.h"
#include "imaging/picture.h"
#include "play_fixture.h"

namespace px {
namespace {

using namespace px::testing;


class Weight : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        field.Opts.ShowJoin = false;
    }
    // Carries the weight icon to (x, y) and lets it go there.
    void PlaceWeightAt(int32_t x, int32_t y) {
        auto c = Ctx();
        StartWeightPlacing(c, 10, 10);
        Move(0, x, y);
        Up(kButtonLeft, 0, x, y);
    }
    bool InWeightGroup(int32_t i) const { return IsInWeightGroup(game, i); }
    // Piece 6 lies in the pocket and the icon starts over side 0.
    void PlacingWithAPieceInThePocket() {
        game.Pieces[6].Win = MW_POCKET;
        game.Pieces[6].X = 30;
        game.Pieces[6].Y = 30;
        auto c = Ctx();
        StartWeightPlacing(c, 10, 10);
    }
};

TEST_F(Weight, TheIconIsDrawnTheSameEveryTimeAndHangsAboveThePoint) {
    TOwnedDib a, b;
    InitWeight(weight, a);
    MakeWeightIcon(b);
    ASSERT_EQ(a.Dib.Width, kWeightIconW);
    ASSERT_EQ(a.Dib.Height, kWeightIconH);
    EXPECT_EQ(weight.IconW, kWeightIconW);
    ASSERT_TRUE(a.Dib.HasAlpha);
    int32_t opaque = 0, clear = 0;
    for (int32_t y = 0; y < kWeightIconH; ++y)
        for (int32_t x = 0; x < kWeightIconW; ++x) {
            EXPECT_EQ(DibGetPixel(a.Dib, x, y), DibGetPixel(b.Dib, x, y));
            opaque += DibGetAlpha(a.Dib, x, y) == 255;
            clear += DibGetAlpha(a.Dib, x, y) == 0;
        }
    EXPECT_GT(opaque, 300);  // a solid body
    EXPECT_GT(clear, 150);   // and see-through around it
    // The corners are clear; the foot stands on the middle of the bottom rows.
    EXPECT_EQ(DibGetAlpha(a.Dib, 0, 0), 0);
    EXPECT_EQ(DibGetAlpha(a.Dib, kWeightIconW / 2, kWeightIconH - 2), 255);

    // Drawn only while placing, clipped to the field; the foot 4 pixels below the point.
    TOwnedDib field24;
    DibCreate24(field24.Dib, 60, 60);
    DibFillRect(field24.Dib, 0, 0, 60, 60, 0x989898);
    TBox box;
    BoxSetXYWH(box, 0, 0, 60, 60);
    DrawWeight(field24.Dib, box, weight, a.Dib);
    EXPECT_EQ(DibGetPixel(field24.Dib, 30, 30), 0x989898u);
    auto c = Ctx();
    StartWeightPlacing(c, 30, 50);
    EXPECT_EQ(weight.DrawX, 30 - kWeightIconW / 2);
    EXPECT_EQ(weight.DrawY, 50 - kWeightIconH + 4);
    DrawWeight(field24.Dib, box, weight, a.Dib);
    EXPECT_NE(DibGetPixel(field24.Dib, 30, 45), 0x989898u);
    // Half off the field: drawn up to the field's edge and not a pixel past
    // it, though the buffer goes on (as the back buffer does past a window).
    TOwnedDib wider;
    DibCreate24(wider.Dib, 90, 90);
    DibFillRect(wider.Dib, 0, 0, 90, 90, 0x989898);
    StartWeightPlacing(c, 55, 58);
    DrawWeight(wider.Dib, box, weight, a.Dib);
    int32_t inside = 0;
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 90; ++x) {
            const bool changed = DibGetPixel(wider.Dib, x, y) != 0x989898u;
            if (x < 60 && y < 60)
                inside += changed;
            else
                ASSERT_FALSE(changed) << "drawn outside the field at " << x << "," << y;
        }
    EXPECT_GT(inside, 50);
    StartWeightPlacing(c, 55, 58);
    DrawWeight(field24.Dib, box, weight, a.Dib);

    // To look at: the icon over the field's grey, eight times enlarged,
    // written when PX_SHOTS names a folder.
    if (const char* dir = std::getenv("PX_SHOTS")) {
        TOwnedDib shot;
        DibCreate24(shot.Dib, 60 * 8, 60 * 8);
        for (int32_t y = 0; y < shot.Dib.Height; ++y)
            for (int32_t x = 0; x < shot.Dib.Width; ++x)
                DibSetPixel(shot.Dib, x, y, DibGetPixel(field24.Dib, x / 8, y / 8));
        const std::vector<uint8_t> bytes = EncodeBmp(shot.Dib);
        std::ofstream(std::string(dir) + "/weight_icon.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST_F(Weight, DroppedOnAPieceItPinsTheGroupAndOnAnEmptySpotItComesOff) {
    PlaceWeightAt(PieceX(8), PieceY(8));
    EXPECT_EQ(game.Play.WeightPiece, 8);
    EXPECT_EQ(weight.Placing, 0);
    ASSERT_FALSE(host.WeightControls.empty());
    EXPECT_TRUE(host.WeightControls.back());
    EXPECT_EQ(Piece(8).Group, 0);
    // While placing, presses do nothing else: no pick-up, no band.
    auto c = Ctx();
    StartWeightPlacing(c, 10, 10);
    Down(kButtonLeft, 0, PieceX(4), PieceY(4));
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    Up(kButtonLeft, 0, 400, 400);  // on no piece
    EXPECT_EQ(game.Play.WeightPiece, -1);
    EXPECT_FALSE(host.WeightControls.back());
}

TEST_F(Weight, PutOnASelectedPieceItTakesTheGroupOutOfTheSelection) {
    SelectPieces(game, field, host, true);
    ASSERT_EQ(Piece(2).Selected, 1);
    PlaceWeightAt(PieceX(2), PieceY(2));
    EXPECT_EQ(game.Play.WeightPiece, 2);
    EXPECT_EQ(Piece(2).Selected, 0);
    EXPECT_EQ(Piece(3).Selected, 1);
    EXPECT_EQ(game.Play.bSelectionHeld, 1);
    // Dragging the rest of the selection leaves the weighted piece behind.
    const int32_t x2 = Piece(2).X, x = PieceX(3), y = PieceY(3);
    Down(kButtonLeft, 0, x, y);
    Move(kHeldLeft, x + 200, y);
    Up(kButtonLeft, 0, x + 200, y);
    EXPECT_EQ(Piece(2).X, x2);
    EXPECT_EQ(Piece(2).Group, 0);
    // A selection of only the weighted group is no selection.
    Build3x3(game);
    game.Pieces[4].Selected = 1;
    game.Play.bSelectionHeld = 1;
    PlaceWeightAt(PieceX(4), PieceY(4));
    EXPECT_EQ(game.Play.bSelectionHeld, 0);
}

TEST_F(Weight, CarriedIntoAPocketTheIconDropsOnThePocketsPiece) {
    PlacingWithAPieceInThePocket();
    Move(0, PieceX(6), PieceY(6));
    EXPECT_EQ(weight.WinIndex, MW_POCKET);
    EXPECT_EQ(field.CurWin, MW_POCKET);
    Up(kButtonLeft, 0, PieceX(6), PieceY(6));
    EXPECT_EQ(game.Play.WeightPiece, 6);
}

TEST_F(Weight, ClickingTheWeightedGroupNeitherRaisesNorSelectsIt) {
    PlaceWeightAt(PieceX(4), PieceY(4));
    // Piece 0 lies partly over piece 4: the loose piece is on top and is hit.
    game.Pieces[0].X = Piece(4).X + 3;
    game.Pieces[0].Y = Piece(4).Y;
    const int32_t sharedX = PieceX(0) - Piece(0).RotW / 2 + 1, y = PieceY(0);
    EXPECT_EQ(HitTestPiece(game, field, sharedX, y), 0);
    // A click where piece 4 lies alone picks it up without lifting it above.
    const int32_t aloneX = sharedX - 2;
    Down(kButtonLeft, 0, aloneX, y);
    EXPECT_EQ(game.Play.HeldPiece, 4);
    EXPECT_EQ(Piece(4).Group, 0);
    Up(kButtonLeft, 0, aloneX, y);  // put back: it joins a neighbour, still group 0
    EXPECT_EQ(Piece(4).Group, 0);
    int32_t weighted = 0;
    for (int32_t i = 0; i < 9; ++i) weighted += Piece(i).Group == 0;
    EXPECT_GT(weighted, 1);
    EXPECT_EQ(HitTestPiece(game, field, sharedX, y), 0);
    SelectPieces(game, field, host, true);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Piece(i).Selected, Piece(i).Group != 0) << i;
    EXPECT_EQ(Piece(0).Selected, 1);
}

// The command (W, the item, the button) in every state it meets.
TEST_F(Weight, TheCommandSetsTakesOffPutsAwayOrPinsTheGroupInTheHand) {
    enum class Before { Nothing, Placing, WeightOn4, Dragging7, Carrying7, WeightOn4Dragging7 };
    struct Case {
        const char* Name;
        Before State;
        int32_t MouseX, MouseY;    // the point the command gets
        int32_t WantWeight;        // WeightPiece after
        bool WantPlacing;
        int32_t WantIconX, WantIconY;  // the icon's point when placing
        bool WantHolding;          // the group stays in the hand
    };
    const Case cases[] = {
        {"starts at the mouse", Before::Nothing, 50, 60, -1, true, 50, 60, false},
        {"mouse left of the field", Before::Nothing, -5, 60, -1, true, -100, -100, false},
        {"mouse above the field (toolbar)", Before::Nothing, 300, -12, -1, true, -100, -100, false},
        {"while placing: put away", Before::Placing, 50, 60, -1, false, 0, 0, false},
        {"with a weight: taken off", Before::WeightOn4, 50, 60, -1, false, 0, 0, false},
        {"press-drag: the held group pinned", Before::Dragging7, 50, 60, 7, false, 0, 0, true},
        {"click-to-drag: the carried group pinned", Before::Carrying7, 50, 60, 7, false, 0, 0, true},
        {"weight elsewhere, a group held: it moves", Before::WeightOn4Dragging7, 50, 60, 7, false, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        SetUp();
        weight = TWeightState{};
        weight.IconW = kWeightIconW;
        weight.IconH = kWeightIconH;
        mouse = TMouseState{};
        bindings = StandardPlay();
        host = TFakePlayHost{};
        host.Field = &field;
        const int32_t x7 = PieceX(7), y7 = PieceY(7);
        switch (k.State) {
        case Before::Nothing: break;
        case Before::Placing: {
            auto c = Ctx();
            StartWeightPlacing(c, 20, 20);
            break;
        }
        case Before::WeightOn4: PlaceWeightAt(PieceX(4), PieceY(4)); break;
        case Before::WeightOn4Dragging7:
            PlaceWeightAt(PieceX(4), PieceY(4));
            [[fallthrough]];
        case Before::Dragging7:
            Down(kButtonLeft, 0, x7, y7);
            Move(kHeldLeft, x7 + 5, y7 + 5);
            break;
        case Before::Carrying7:
            bindings.bClickToDrag = 1;
            Down(kButtonLeft, 0, x7, y7);
            Up(kButtonLeft, 0, x7, y7);
            Move(0, x7 + 5, y7 + 5);
            break;
        }
        const size_t controlsBefore = host.WeightControls.size();
        auto c = Ctx();
        WeightCommand(c, k.MouseX, k.MouseY);

        EXPECT_EQ(game.Play.WeightPiece, k.WantWeight);
        EXPECT_EQ(weight.Placing != 0, k.WantPlacing);
        if (k.WantPlacing) {
            EXPECT_EQ(weight.MouseX, k.WantIconX);
            EXPECT_EQ(weight.MouseY, k.WantIconY);
            EXPECT_EQ(weight.DrawX, k.WantIconX - kWeightIconW / 2);
        }
        EXPECT_EQ(game.Play.DragState == TDragState::Holding, k.WantHolding);
        // Menu and button follow every change of the weight.
        if (k.State != Before::Nothing && k.State != Before::Placing) {
            ASSERT_GT(host.WeightControls.size(), controlsBefore);
            EXPECT_EQ(host.WeightControls.back(), k.WantWeight >= 0);
        }
        if (k.WantWeight >= 0) {
            EXPECT_EQ(Piece(k.WantWeight).Group, 0);
            // The drag goes on: the pinned group is put down where the mouse lets go.
            const int32_t before = Piece(7).X;
            Move(k.State == Before::Carrying7 ? 0 : kHeldLeft, x7 + 45, y7 + 5);
            Up(kButtonLeft, 0, x7 + 45, y7 + 5);
            EXPECT_EQ(Piece(7).X, before + 40);
            EXPECT_EQ(game.Play.DragState, TDragState::Idle);
            EXPECT_EQ(Piece(7).Group, 0);
            EXPECT_EQ(game.Play.WeightPiece, 7);
        }
    }
}

// Random play: pieces dropped where they fit a neighbour (joins), pieces
// picked up and put back (raises), rubber bands and select-all, and the
// weight moved now and then. After every step the weighted group is group
// 0, first in the drawing order and unselected.
TEST_F(Weight, TheWeightedGroupStaysFirstAndUnselectedThroughRandomPlay) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Build3x3(game);
        SortGroupOrder(game);
        TRandom rnd(seed);
        // Scatter the pieces so joins happen one at a time.
        for (int32_t i = 0; i < 9; ++i) {
            game.Pieces[static_cast<size_t>(i)].X = 200 + 60 * (i % 3) + static_cast<int32_t>(rnd.Random(20));
            game.Pieces[static_cast<size_t>(i)].Y = 200 + 60 * (i / 3) + static_cast<int32_t>(rnd.Random(20));
        }
        game.Play = TPlayState{};
        const int32_t first = static_cast<int32_t>(rnd.Random(9));
        PlaceWeightAt(PieceX(first), PieceY(first));
        PlaceWeightAt(5, 590);  // on nothing: the weight comes off
        ASSERT_EQ(game.Play.WeightPiece, -1);
        const int32_t w = static_cast<int32_t>(rnd.Random(9));
        PlaceWeightAt(PieceX(w), PieceY(w));
        ASSERT_EQ(game.Play.WeightPiece, w);
        for (int step = 0; step < 30; ++step) {
            const uint32_t op = rnd.Random(5);
            const int32_t i = static_cast<int32_t>(rnd.Random(9));
            if (op == 0) {
                // Drop piece i's group so i fits its first neighbour.
                const TPiece& p = Piece(i);
                int32_t j = -1;
                for (int16_t nb : p.Nb)
                    if (nb >= 0 && nb < 9 && Piece(nb).Group != p.Group && (j < 0 || rnd.Random(2))) j = nb;
                if (j < 0 || Piece(j).Rot != p.Rot) continue;
                const TPiece& q = Piece(j);
                const int32_t tx = q.X + (p.SrcX - q.SrcX), ty = q.Y + (p.SrcY - q.SrcY);
                const int32_t x = PieceX(i), y = PieceY(i);
                Down(kButtonLeft, 0, x, y);
                Move(kHeldLeft, x + tx - p.X, y + ty - p.Y);
                Up(kButtonLeft, 0, x + tx - p.X, y + ty - p.Y);
            } else if (op == 1) {
                const int32_t x = PieceX(i), y = PieceY(i);
                Down(kButtonLeft, 0, x, y);
                Up(kButtonLeft, 0, x, y);
            } else if (op == 2) {
                SelectPieces(game, field, host, true);
            } else if (op == 3) {
                const int32_t x = static_cast<int32_t>(rnd.Random(400)), y = static_cast<int32_t>(rnd.Random(400));
                Down(kButtonLeft, 0, x, y);
                Move(kHeldLeft, x + 150, y + 150);
                Up(kButtonLeft, 0, x + 150, y + 150);
            } else if (game.Play.DragState == TDragState::Idle) {
                PlaceWeightAt(PieceX(i), PieceY(i));
            }
            const int32_t wp = game.Play.WeightPiece;
            ASSERT_GE(wp, 0) << "seed " << seed << " step " << step;
            ASSERT_EQ(Piece(wp).Group, 0) << "seed " << seed << " step " << step << " op " << op;
            for (int32_t k = 0; k < 9; ++k) {
                ASSERT_FALSE(InWeightGroup(k) && Piece(k).Selected) << "seed " << seed << " step " << step;
                ASSERT_EQ(InWeightGroup(k), Piece(k).Group == 0);
            }
            SortGroupOrder(game);
            ASSERT_TRUE(InWeightGroup(game.GroupOrder[0].Piece));
            // The weighted group is hit last: wherever another group covers it, that one is found.
            for (int32_t k = 0; k < 9; ++k) {
                if (InWeightGroup(k)) continue;
                const int32_t hit = HitTestPiece(game, field, PieceX(k), PieceY(k));
                ASSERT_FALSE(hit >= 0 && InWeightGroup(hit))
                    << "seed " << seed << " step " << step << " piece " << k << " hit " << hit << " groups "
                    << Piece(k).Group << "/" << Piece(hit).Group << " win " << int(Piece(k).Win) << " cur "
                    << field.CurWin << " at " << Piece(k).X << "," << Piece(k).Y << " solved "
                    << int(game.Play.bSolved);
            }
        }
    }
}

// The weight icon carried from one window into another: the drag layer
// holds what lies under the icon in the window it is over, so it is made
// again when the icon crosses into another window, and only then (each
// making redraws the window's pieces; a plain move just shifts the layer).
TEST_F(Weight, TheDragLayerIsMadeAgainOnTheCrossingAndOnlyThen) {
    PlacingWithAPieceInThePocket();
    ASSERT_EQ(game.Play.DirtyMode, TDirtyMode::DragLayer);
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
