#pragma once
// A field for the mouse-play tests: the 3 x 3 game of the piece-table tests
// on side 0 of a real 800 x 600 field of floating windows, pocket 1 shown
// at the right, and a host that records what play asks of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/piecetable_fixture.h"
#include "field/floatwin.h"
#include "field/play.h"
#include "field/weight.h"
#include "play_sides.h"

namespace px::testing {

// Presets the options offer (rotate clockwise, counter-clockwise, other
// side: button and shift each; single window; click to drag).
inline TPlaySettings StandardPlay() { return {1, 4, 0, 4, 1, 0, 0, 0}; }
inline TPlaySettings SimplePlay() { return {1, 0, 1, 4, 0, 4, 1, 1}; }

struct TFakePlayHost : TPlayHost {
    TPlayField* Field = nullptr;
    std::vector<TDragLayerMode> DragLayers;  // RedrawDragLayer modes asked for
    int DragLayerEnds = 0;
    int Redraws = 0;
    std::vector<TBox> BoxRedraws;
    std::vector<std::string> Sounds;
    std::vector<std::pair<int, bool>> Pockets;  // ShowPocket calls
    std::vector<int> Closed;
    int KeepInField = 0;
    int ThumbRedraws = 0;
    int GlassChanges = 0;
    TFieldCursor Cursor = TFieldCursor::Arrow;
    std::vector<bool> WeightControls;
    int32_t MainW = 1000, MainH = 700;
    std::vector<std::pair<int32_t, int32_t>> MainResizes;
    // The lens: a point inside GlassLens maps to (GlassToX, GlassToY).
    TBox GlassLens;
    int32_t GlassToX = 0, GlassToY = 0;

    void RedrawField() override { ++Redraws; }
    void RedrawDragLayer(TDragLayerMode mode) override { DragLayers.push_back(mode); }
    void EndDragLayer() override { ++DragLayerEnds; }
    void PlaySound(const std::string& name, uint32_t) override { Sounds.push_back(name); }
    void SetCurrentWindow(int w) override { px::SetCurrentWindow(*Field, w); }
    void BringWindowToFront(int w) override { px::BringWindowToFront(*Field, w); }
    void RedrawFieldBox(const TBox& box) override { BoxRedraws.push_back(box); }
    bool GlassMapPoint(int32_t& x, int32_t& y, bool map) override {
        if (!Field->GlassWin.Visible || BoxIsEmpty(GlassLens) || !BoxContains(GlassLens, x, y)) return false;
        if (map) {
            x = GlassToX;
            y = GlassToY;
        }
        return true;
    }
    void GlassChanged() override { ++GlassChanges; }
    void KeepWindowsInField() override { ++KeepInField; }
    void DrawThumbnailPicture() override { ++ThumbRedraws; }
    void SetFieldCursor(TFieldCursor c) override { Cursor = c; }
    void ShowPocket(int32_t w, bool show) override {
        Pockets.emplace_back(w, show);
        SetWindowVisible(*Field, w, show);
    }
    void WindowClosed(int32_t w) override { Closed.push_back(w); }
    void MainWindowSize(int32_t& w, int32_t& h) override { w = MainW, h = MainH; }
    void ResizeMainWindow(int32_t w, int32_t h) override { MainResizes.emplace_back(w, h); }
    void ShowWeightControls(bool on) override { WeightControls.push_back(on); }
};

// Where the windows lie.
constexpr int32_t kFieldW = 800, kFieldH = 600;
constexpr int32_t kPocketL = 560, kPocketT = 40, kPocketW = 200, kPocketH = 180;

class PlayField : public ::testing::Test {
protected:
    void SetUp() override {
        Build3x3(game);  // pieces at content (100, 100) + their place, side 0
        SetupFieldWindows(field, TFieldWindowTexts{});
        field.FieldW = kFieldW;
        field.FieldH = kFieldH;
        field.SideExtentW = 1600;
        field.SideExtentH = 1200;
        LaySidesOverField(field, kFieldW, kFieldH, 1600, 1200);
        TFloatWin& pocket = field.Wins[MW_POCKET];
        pocket.MaxW = 300;
        pocket.MaxH = 260;
        UpdateWindowSizeLimits(pocket);
        BoxSetXYWH(pocket.Bounds, kPocketL, kPocketT, kPocketW, kPocketH);
        SetWindowClientSize(pocket, false, 0, 0);
        pocket.Visible = 1;
        BringWindowToFront(field, MW_POCKET);
        SetCurrentWindow(field, MW_SIDE0);
        host.Field = &field;
        SortGroupOrder(game);
    }

    TPlayContext Ctx() {
        TPlayContext c{game, field, host, bindings, mouse, weight};
        c.JigLoaded = true;
        return c;
    }
    void Down(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
        auto c = Ctx();
        PlayMouseDown(c, button, shift, x, y, false);
    }
    void Move(uint8_t shift, int32_t x, int32_t y) {
        auto c = Ctx();
        PlayMouseMove(c, shift, x, y);
    }
    void Up(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
        auto c = Ctx();
        PlayMouseUp(c, button, shift, x, y);
    }
    // A field point inside piece i (its middle; the pieces are rectangles).
    int32_t PieceX(int32_t i) const {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        const TFloatWin& w = field.Wins[p.Win];
        return w.Client.Left - w.ScrollX + p.X + p.RotW / 2;
    }
    int32_t PieceY(int32_t i) const {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        const TFloatWin& w = field.Wins[p.Win];
        return w.Client.Top - w.ScrollY + p.Y + p.RotH / 2;
    }
    const TPiece& Piece(int32_t i) const { return game.Pieces[static_cast<size_t>(i)]; }

    TGameState game;
    TPlayField field;
    TFakePlayHost host;
    TPlaySettings bindings = StandardPlay();
    TMouseState mouse;
    TWeightState weight;
};

}  // namespace px::testing
