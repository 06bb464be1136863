// Composition, the drag layer and redraws: what a drag leaves on the screen
// is what a full redraw shows; partial redraws keep the magnifier honest;
// the rubber-band tint; switching sides; windows kept on the field.
#include <gtest/gtest.h>

#include <climits>

#include "field/floatwin_fixture.h"
#include "game/fieldcanvas.h"
#include "field/weight.h"
#include "imaging/draw.h"
#include "render_shots.h"

namespace px {
namespace {

using testing::FirstDifference;
using testing::SameDib;
using testing::TRenderFixture;

bool HasArea(const TBox& b) { return b.Width > 0 && b.Height > 0; }

// A screen: the canvas presenting each redraw's dirty box.
struct TScreen {
    TFieldCanvas Canvas;
    explicit TScreen(const TDib& back) : Canvas(back) { Canvas.resize(back.Width, back.Height); }
    void Show(const TBox& dirty) { Canvas.Present(dirty, false); }
    bool Equals(const TDib& d) const {
        const QImage& img = Canvas.Shown();
        for (int32_t y = 0; y < d.Height; ++y)
            if (std::memcmp(img.constScanLine(y), DibPixelPtr(d, 0, y), static_cast<size_t>(d.Width) * 3) != 0)
                return false;
        return true;
    }
};

// The field drawn from scratch with the state as it stands.
TOwnedDib FullRedraw(TRenderFixture& f) {
    TOwnedDib copy(f.Render.BackBuffer);
    const TDragLayerMode mode = f.Render.DragMode;
    f.Render.DragMode = TDragLayerMode::None;
    f.Redraw(TDirtyMode::All);
    TOwnedDib full(f.Render.BackBuffer);
    f.Render.BackBuffer = copy;
    f.Render.DragMode = mode;
    return full;
}

// A field of 4 x 3 pieces with a shadow border (or the wood style given), a
// pocket and the magnifier over the side. Carried pieces float above every
// window, so the drag tests that compare with a full redraw keep the pocket
// out of their way.
void SetUpPlayField(TRenderFixture& f, bool glass, bool pocket = true, uint8_t wood = 2, uint8_t emboss = 1) {
    f.SetField(420, 300);
    ASSERT_TRUE(f.Cut(300, 220, 12, 0, 0, true, emboss, wood));
    if (pocket) f.ShowWindow(MW_POCKET, 280, 160, 120, 100);
    f.Field.Wins[MW_POCKET].Bkg = 0x504030;
    if (glass) f.ShowWindow(MW_GLASS, 150, 40, 240, 240);
    SetCurrentWindow(f.Field, MW_SIDE0);
}

// The top piece of side 0 whose box lies well inside the field.
int32_t PieceToPick(TRenderFixture& f, int32_t& x, int32_t& y) {
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    for (int32_t k = PieceCount(f.Game) - 1; k >= 0; --k) {
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(f.Game.GroupOrder[static_cast<size_t>(k)].Piece)];
        for (int32_t dy = 0; dy < p.RotH; ++dy)
            for (int32_t dx = 0; dx < p.RotW; ++dx) {
                x = side.Client.Left + p.X + dx;
                y = side.Client.Top + p.Y + dy;
                if (x > 60 && y > 60 && HitTestPiece(f.Game, f.Field, x, y) >= 0)
                    return HitTestPiece(f.Game, f.Field, x, y);
            }
    }
    return -1;
}

TEST(RenderDrag, ScreenAfterPickUpAndMovesEqualsFullRedraw) {
    // Shadows darken what lies below, wood and the picture are copied over
    // it, no border leaves the picture alone: each is carried its own way.
    struct TLook {
        uint8_t Wood, Emboss;
    };
    for (TLook look : {TLook{2, 1}, TLook{1, 1}, TLook{0, 0}}) {
        for (bool glass : {false, true}) {
            for (bool selection : {false, true}) {
                TRenderFixture f;
                SetUpPlayField(f, glass, false, look.Wood, look.Emboss);
                TScreen screen(f.Back());
                screen.Show(f.Redraw(TDirtyMode::All));
                int32_t x = 0, y = 0;
                const int32_t piece = PieceToPick(f, x, y);
                ASSERT_GE(piece, 0);
                if (selection) {
                    // As selecting does: the selection goes above the rest.
                    for (int32_t i = 0; i < PieceCount(f.Game); i += 3)
                        f.Game.Pieces[static_cast<size_t>(i)].Selected = 1;
                    f.Game.Pieces[static_cast<size_t>(piece)].Selected = 1;
                    RaiseGroups(f.Game, true);
                }
                f.Game.Play.HeldPiece = piece;
                StartDragGroup(f.Game, f.Field, f.Host, x, y, selection);
                screen.Show(RedrawField(f.Scene));
                // Left and up first, so any border left behind would show.
                for (auto [dx, dy] : {std::pair{-7, -5}, std::pair{-20, 3}, std::pair{15, 30}, std::pair{3, -40},
                                      std::pair{60, 10}, std::pair{-1, -1}}) {
                    x += dx;
                    y += dy;
                    f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
                    MoveDraggedPieces(f.Game, f.Field, f.Host, x, y, -1, selection);
                    screen.Show(RedrawField(f.Scene));
                    const TOwnedDib full = FullRedraw(f);
                    ASSERT_TRUE(SameDib(f.Back(), full.Dib))
                        << "wood " << int{look.Wood} << " glass " << glass << " selection " << selection
                        << " after move " << dx << "," << dy
                        << " at " << FirstDifference(f.Back(), full.Dib);
                    ASSERT_TRUE(screen.Equals(full.Dib))
                        << "screen, wood " << int{look.Wood} << " glass " << glass << " selection " << selection;
                }
            }
        }
    }
}

// The look changing while pieces are carried (the wood colour set anew):
// they are drawn in the new look, not the one they were picked up in. All
// pieces are carried, so the still layer holds none drawn in the old look.
TEST(RenderDrag, LookChangedWhileCarriedEqualsFullRedraw) {
    TRenderFixture f;
    SetUpPlayField(f, false, false, 1);
    f.Redraw(TDirtyMode::All);
    int32_t x = 0, y = 0;
    f.Game.Play.HeldPiece = PieceToPick(f, x, y);
    ASSERT_GE(f.Game.Play.HeldPiece, 0);
    for (TPiece& p : f.Game.Pieces) p.Selected = 1;
    StartDragGroup(f.Game, f.Field, f.Host, x, y, true);
    RedrawField(f.Scene);
    f.Render.WoodColor = 0x2040C0;
    f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    MoveDraggedPieces(f.Game, f.Field, f.Host, x + 11, y + 6, -1, true);
    RedrawField(f.Scene);
    const TOwnedDib full = FullRedraw(f);
    ASSERT_TRUE(SameDib(f.Back(), full.Dib)) << FirstDifference(f.Back(), full.Dib);
}

// Turning the carried group mid-drag: it is drawn in its new turn.
TEST(RenderDrag, TurnWhileCarriedEqualsFullRedraw) {
    TRenderFixture f;
    SetUpPlayField(f, true, false);
    f.Redraw(TDirtyMode::All);
    int32_t x = 0, y = 0;
    f.Game.Play.HeldPiece = PieceToPick(f, x, y);
    ASSERT_GE(f.Game.Play.HeldPiece, 0);
    StartDragGroup(f.Game, f.Field, f.Host, x, y, false);
    RedrawField(f.Scene);
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_GE(RotateGroup(f.Game, f.Field, f.Host, x, y, true), 0);
        x += 9;
        y -= 4;
        f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
        MoveDraggedPieces(f.Game, f.Field, f.Host, x, y, -1, false);
        RedrawField(f.Scene);
        const TOwnedDib full = FullRedraw(f);
        ASSERT_TRUE(SameDib(f.Back(), full.Dib)) << "turn " << turn << " at " << FirstDifference(f.Back(), full.Dib);
    }
}

// Moving the held group into another window rebuilds the layer there.
TEST(RenderDrag, MoveIntoPocketEqualsFullRedraw) {
    TRenderFixture f;
    SetUpPlayField(f, false);
    TScreen screen(f.Back());
    screen.Show(f.Redraw(TDirtyMode::All));
    int32_t x = 0, y = 0;
    f.Game.Play.HeldPiece = PieceToPick(f, x, y);
    ASSERT_GE(f.Game.Play.HeldPiece, 0);
    StartDragGroup(f.Game, f.Field, f.Host, x, y, false);
    screen.Show(RedrawField(f.Scene));
    const TFloatWin& pocket = f.Field.Wins[MW_POCKET];
    f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    MoveDraggedPieces(f.Game, f.Field, f.Host, pocket.Client.Left + 30, pocket.Client.Top + 30, MW_POCKET, false);
    screen.Show(RedrawField(f.Scene));
    const TOwnedDib full = FullRedraw(f);
    EXPECT_TRUE(SameDib(f.Back(), full.Dib)) << FirstDifference(f.Back(), full.Dib);
    EXPECT_TRUE(screen.Equals(full.Dib));
}

// Composing in bands on several cores gives the very bytes of one pass.
TEST(RenderRedraw, BandsComposeTheSameField) {
    TRenderFixture f;
    f.SetField(700, 520);
    ASSERT_TRUE(f.Cut(600, 450, 80, 1, 3, true, 3, 2));
    f.ShowWindow(MW_POCKET, 380, 200, 250, 200);
    f.Game.Play.DragState = TDragState::RubberBand;
    BoxSetLTRB(f.Game.Play.RubberBand, 30, 40, 330, 400);
    const TOwnedDib start(f.Render.BackBuffer);
    const TBox all = FieldBox(f.Scene);
    ComposeField(f.Scene, f.Back(), all, CF_ALL);
    const TOwnedDib one(f.Render.BackBuffer);
    f.Render.BackBuffer = start;
    ComposeFieldInBands(f.Scene, f.Back(), all, CF_ALL);
    EXPECT_TRUE(SameDib(f.Back(), one.Dib)) << FirstDifference(f.Back(), one.Dib);
}

// A redraw of the star box alone must not let the magnifier read its own
// last picture: after any number of them the field is what a full redraw
// gives, and the redrawn area takes in the magnifier.
TEST(RenderRedraw, StarRedrawsKeepTheMagnifierTrue) {
    TRenderFixture f;
    SetUpPlayField(f, true);
    f.Redraw(TDirtyMode::All);
    const TOwnedDib first(f.Render.BackBuffer);
    f.Game.Play.StarFrame = -1;
    BoxSetXYWH(f.Game.Play.StarBox, 10, 10, 23, 23);
    for (int i = 0; i < 3; ++i) {
        const TBox dirty = f.Redraw(TDirtyMode::StarBox);
        const TBox& g = f.Field.GlassWin.Bounds;
        EXPECT_TRUE(BoxContains(dirty, g.Left, g.Top) && BoxContains(dirty, g.Right, g.Bottom)) << Edges(dirty);
        EXPECT_TRUE(BoxContains(dirty, 10, 10));
    }
    EXPECT_TRUE(SameDib(f.Back(), first.Dib)) << FirstDifference(f.Back(), first.Dib);
}

TEST(RenderRedraw, StarFramesShowInTurnAndGo) {
    TRenderFixture f;
    SetUpPlayField(f, false);
    f.Redraw(TDirtyMode::All);
    const TOwnedDib before(f.Render.BackBuffer);
    TPlayState& play = f.Game.Play;
    play.StarWin = MW_SIDE0;
    play.StarX = 100;
    play.StarY = 80;
    BoxSetXYWH(play.StarBox, 100, 80, kStarSize, kStarSize);
    std::vector<TOwnedDib> frames;
    for (play.StarFrame = 0; play.StarFrame < play.StarFrameCount; ++play.StarFrame) {
        const TBox dirty = f.Redraw(TDirtyMode::StarBox);
        EXPECT_EQ(Edges(dirty), "100,80,122,102");
        frames.emplace_back(f.Render.BackBuffer);
    }
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        EXPECT_FALSE(SameDib(frames[i].Dib, frames[i + 1].Dib)) << "frames " << i << " and " << i + 1;
    // The last step of the sequence is no star: the field as it was.
    EXPECT_TRUE(SameDib(frames.back().Dib, before.Dib));
    // The star's centre is drawn, its white corners are not.
    EXPECT_NE(DibGetPixel(frames[2].Dib, 111, 91), DibGetPixel(before.Dib, 111, 91));
    EXPECT_EQ(DibGetPixel(frames[2].Dib, 100, 80), DibGetPixel(before.Dib, 100, 80));
}

// A saved game may place a piece anywhere: one at the ends of the number
// range is simply not on the field, also while carried.
TEST(RenderRedraw, PieceAtTheEndsOfTheRangeIsNotDrawn) {
    TRenderFixture f;
    SetUpPlayField(f, false, false);
    TPiece& far = f.Game.Pieces[3];
    far.Win = MW_POCKET;  // the hidden pocket: not drawn at all
    f.Redraw(TDirtyMode::All);
    const TOwnedDib without(f.Render.BackBuffer);
    far.Win = MW_SIDE0;
    for (auto [x, y] : {std::pair{INT32_MAX, INT32_MAX}, std::pair{INT32_MIN, INT32_MIN}, std::pair{INT32_MAX, 5}}) {
        far.X = x;
        far.Y = y;
        f.Redraw(TDirtyMode::All);
        EXPECT_TRUE(SameDib(f.Back(), without.Dib)) << x << "," << y;
        far.Selected = 1;
        f.Game.Play.DragState = TDragState::Holding;
        RedrawDragLayer(f.Scene, TDragLayerMode::Held);
        f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
        MoveDragLayer(f.Scene, false);
        RedrawField(f.Scene);
        EXPECT_TRUE(SameDib(f.Back(), without.Dib)) << "carried " << x << "," << y;
        EndDragLayer(f.Scene);
        far.Selected = 0;
        f.Game.Play.DragState = TDragState::Idle;
    }
}

// ---- The rubber band -------------------------------------------------------------------

TEST(RenderTint, BandDrawnUpAndLeftTintsLikeDownAndRight) {
    TRenderFixture f;
    SetUpPlayField(f, false);
    f.Game.Play.DragState = TDragState::RubberBand;
    BoxSetLTRB(f.Game.Play.RubberBand, 40, 30, 139, 89);
    f.Redraw(TDirtyMode::All);
    const TOwnedDib forward(f.Render.BackBuffer);
    BoxSetLTRB(f.Game.Play.RubberBand, 139, 89, 40, 30);
    f.Redraw(TDirtyMode::All);
    EXPECT_TRUE(SameDib(f.Back(), forward.Dib)) << FirstDifference(f.Back(), forward.Dib);
    f.Game.Play.DragState = TDragState::Idle;
    f.Redraw(TDirtyMode::All);
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    const int32_t x = side.Client.Left + 40, y = side.Client.Top + 30;
    for (auto [px, py] : {std::pair{x, y}, std::pair{x + 99, y + 59}, std::pair{x + 50, y + 20}}) {
        const TColor before = DibGetPixel(f.Back(), px, py), after = DibGetPixel(forward.Dib, px, py);
        for (int shift : {0, 8, 16}) {
            const int32_t c = (before >> shift) & 255;
            EXPECT_EQ((after >> shift) & 255, c + ((240 - c) * 128) / 256) << px << "," << py;
        }
    }
    EXPECT_EQ(DibGetPixel(forward.Dib, x + 100, y + 60), DibGetPixel(f.Back(), x + 100, y + 60));
    EXPECT_EQ(DibGetPixel(forward.Dib, x - 1, y), DibGetPixel(f.Back(), x - 1, y));
}

// ---- Sides and windows -------------------------------------------------------------------

TEST(RenderSides, ShowSideCarriesTheHeldGroupAndSelection) {
    TRenderFixture f;
    SetUpPlayField(f, false);
    int32_t x = 0, y = 0;
    const int32_t held = PieceToPick(f, x, y);
    ASSERT_GE(held, 0);
    const int32_t other = held == 0 ? 1 : 0;
    f.Game.Pieces[static_cast<size_t>(other)].Selected = 1;
    const int32_t stays = held == 2 || other == 2 ? 3 : 2;
    f.Game.Play.HeldPiece = held;
    StartDragGroup(f.Game, f.Field, f.Host, x, y, false);
    ShowSide(f.Scene, MW_SIDE1);
    EXPECT_EQ(f.Render.VisibleSide, 1);
    EXPECT_EQ(f.Field.CurWin, MW_SIDE1);
    EXPECT_TRUE(f.Field.Wins[MW_SIDE1].Visible);
    EXPECT_FALSE(f.Field.Wins[MW_SIDE0].Visible);
    EXPECT_EQ(f.Game.Pieces[static_cast<size_t>(held)].Win, MW_SIDE1);
    EXPECT_EQ(f.Game.Pieces[static_cast<size_t>(other)].Win, MW_SIDE1);
    EXPECT_EQ(f.Game.Pieces[static_cast<size_t>(stays)].Win, MW_SIDE0);
    EXPECT_EQ(f.Render.DragMode, TDragLayerMode::Held);  // the layer was rebuilt for the new side
    f.Game.Play.DirtyMode = TDirtyMode::All;
    EXPECT_TRUE(HasArea(RedrawField(f.Scene)));
}

struct TKeepCase {
    const char* What;
    int32_t X, Y;
    int32_t WantX, WantY;
};

// Window `index` shown at (x, y), w x h, on a fieldW x fieldH field, as
// KeepWindowsInField leaves it.
TFloatWin KeptInField(int32_t index, int32_t fieldW, int32_t fieldH, int32_t x, int32_t y, int32_t w, int32_t h) {
    TPlayField field;
    SetupFieldWindows(field, {});
    field.FieldW = fieldW;
    field.FieldH = fieldH;
    TFloatWin& win = *field.Window(index);
    win.Visible = 1;
    BoxSetXYWH(win.Bounds, x, y, w, h);
    LayoutWindow(win);
    KeepWindowsInField(field);
    return win;
}

TEST(RenderWindows, CaptionedWindowsAreKeptOnTheField) {
    // A pocket 150 x 120 outside on a 400 x 300 field; a = 22, m = 44.
    const TKeepCase cases[] = {
        {"inside stays", 100, 100, 100, 100},
        {"parked partly below stays", 100, 250, 100, 250},
        {"caption just reachable stays", 100, 277, 100, 277},
        {"caption at the limit stays", 100, 278, 100, 278},
        {"far below comes up until the caption is reachable", 100, 299, 100, 300 - 22},
        {"below the field comes up until the caption is reachable", 100, 900, 100, 300 - 22},
        {"above the top", 100, -30, 100, 0},
        {"far left keeps m on the field", -140, 50, 44 - 150, 50},
        {"far right keeps m on the field", 390, 50, 400 - 44, 50},
    };
    for (const TKeepCase& c : cases) {
        const TFloatWin w = KeptInField(MW_POCKET, 400, 300, c.X, c.Y, 150, 120);
        EXPECT_EQ(w.Bounds.Left, c.WantX) << c.What;
        EXPECT_EQ(w.Bounds.Top, c.WantY) << c.What;
        EXPECT_EQ(w.Client.Left, w.Bounds.Left + w.BorderW) << c.What << ": laid out again";
    }
    // Taller than the field: it hangs below the field with its caption on it.
    EXPECT_EQ(KeptInField(MW_THUMB, 400, 100, 10, 50, 150, 120).Bounds.Top, 50);
    EXPECT_EQ(KeptInField(MW_THUMB, 400, 100, 10, 95, 150, 120).Bounds.Top, 100 - 22);
}

TEST(RenderWindows, GlassKeepsItsMarginOnTheField) {
    const TKeepCase cases[] = {
        {"inside stays", 50, 50, 50, 50},
        {"off the left", -230, 10, 38 - 240, 10},
        {"off the right", 390, 10, 400 - 38, 10},
        {"off the top", 10, -230, 10, 38 - 240},
        {"off the bottom", 10, 290, 10, 300 - 38},
    };
    for (const TKeepCase& c : cases) {
        const TFloatWin g = KeptInField(MW_GLASS, 400, 300, c.X, c.Y, 240, 240);
        EXPECT_EQ(g.Bounds.Left, c.WantX) << c.What;
        EXPECT_EQ(g.Bounds.Top, c.WantY) << c.What;
    }
}

TEST(RenderWindows, PocketExtentFollowsItsPieces) {
    TRenderFixture f;
    SetUpPlayField(f, false);
    TFloatWin& pocket = f.Field.Wins[MW_POCKET];
    pocket.MaxW = 250;
    pocket.MaxH = 1000;
    UpdateWindowExtent(f.Game, f.Field, MW_POCKET);
    EXPECT_EQ(pocket.ContentW, 0);
    TPiece& p = f.Game.Pieces[0];
    p.Win = MW_POCKET;
    p.X = 200;
    p.Y = 150;
    UpdateWindowExtent(f.Game, f.Field, MW_POCKET);
    EXPECT_EQ(pocket.ContentW, 250);  // held to its maximum
    EXPECT_EQ(pocket.ContentH, 150 + p.RotH);
    EXPECT_TRUE(pocket.VScroll);  // a client of 100 shows part of it
    // Two more pieces, one joined to the first: two groups.
    for (int32_t i : {1, 2}) f.Game.Pieces[static_cast<size_t>(i)].Win = MW_POCKET;
    f.Game.Pieces[1].Group = p.Group;
    RefreshPocketContent(f.Game, f.Field, MW_POCKET);
    EXPECT_EQ(pocket.PieceCount, 2);
}

TEST(RenderWindows, FitPictureToScreenLeavesRoomForTheFrame) {
    TJigParams jig;
    jig.ImageW = 4000;
    jig.ImageH = 1000;
    const TScreenRoom room{1920, 1080, 4, 4, 23, 40};
    FitPictureToScreen(jig, room);
    EXPECT_EQ(jig.FitW, 1912);
    EXPECT_EQ(jig.FitH, 478);
    jig.ImageW = 800;
    jig.ImageH = 600;
    FitPictureToScreen(jig, room);
    EXPECT_EQ(jig.FitW, 800);
    EXPECT_EQ(jig.FitH, 600);
}

// The weight icon following the mouse: drawn over the field where it hangs,
// and where it hung the field comes back, with and without the magnifier.
TEST(RenderDrag, TheWeightIconFollowsTheMouseWithoutATrail) {
    for (bool glass : {false, true}) {
        TRenderFixture f;
        SetUpPlayField(f, glass);
        InitWeight(f.Render.Weight, f.Render.WeightIcon);
        TScreen screen(f.Back());
        screen.Show(f.Redraw(TDirtyMode::All));
        const TOwnedDib bare(f.Render.BackBuffer);
        TWeightState& w = f.Render.Weight;
        w.Placing = 1;
        w.DrawX = 60;
        w.DrawY = 50;
        f.Render.WeightFollowsMouse = true;
        RedrawDragLayer(f.Scene, TDragLayerMode::Weight);
        screen.Show(f.Redraw(TDirtyMode::DragLayer));
        // Left and up first, so any part left behind would show.
        for (auto [dx, dy] : {std::pair{-9, -4}, std::pair{30, 2}, std::pair{5, 40}, std::pair{-200, -200}}) {
            w.DrawX += dx;
            w.DrawY += dy;
            MoveDragLayer(f.Scene, false);
            screen.Show(RedrawField(f.Scene));
            const TOwnedDib full = FullRedraw(f);
            ASSERT_TRUE(SameDib(f.Back(), full.Dib))
                << "glass " << glass << " at " << FirstDifference(f.Back(), full.Dib);
            ASSERT_TRUE(screen.Equals(full.Dib)) << "screen, glass " << glass;
        }
        // On the field the icon shows; dropped, the field is as it was.
        w.DrawX = 100;
        w.DrawY = 100;
        MoveDragLayer(f.Scene, false);
        screen.Show(RedrawField(f.Scene));
        EXPECT_FALSE(SameDib(f.Back(), bare.Dib));
        testing::SaveShot(testing::ToImage(f.Back()), glass ? "weight_icon_glass.png" : "weight_icon.png");
        w.Placing = 0;
        f.Render.WeightFollowsMouse = false;
        EndDragLayer(f.Scene);
        screen.Show(f.Redraw(TDirtyMode::All));
        EXPECT_TRUE(SameDib(f.Back(), bare.Dib)) << "glass " << glass;
        EXPECT_TRUE(screen.Equals(bare.Dib));
    }
}

}  // namespace
}  // namespace px
