#pragma once
// A recording host and a field for the bulk-command and console tests.
#include <string>
#include <vector>

#include "engine/piecetable.h"
#include "field/commandhost.h"
#include "field/floatwin.h"

namespace px::testing {

// Records what the commands ask of the window. Showing a pocket makes it
// visible, as the window's own service does.
class TFakeCommandHost : public TCommandHost {
public:
    explicit TFakeCommandHost(TPlayField& field) : field_(field) {}

    void ShowPocket(int win, bool show) override {
        Calls.push_back((show ? "show " : "hide ") + std::to_string(win));
        SetWindowVisible(field_, win, show);
    }
    void ShowSide(int side) override {
        Calls.push_back("side " + std::to_string(side));
        field_.CurWin = side;
    }
    void RefreshDragLayer() override { ++DragLayerRefreshes; }
    void EndDragLayer() override { ++DragLayerEnds; }
    void RedrawField() override { ++Redraws; }
    void SetModified() override { ++Modified; }
    void UpdateWindowExtent(int win) override { Extents.push_back(win); }
    void PocketContentChanged(int win) override { PocketRefreshes.push_back(win); }
    void ShowProgress(const std::string& key, int32_t max) override {
        ProgressKey = key;
        ProgressMax = max;
        ProgressShown = true;
    }
    void HideProgress() override { ProgressShown = false; }

    std::vector<std::string> Calls;
    std::vector<int> Extents;
    std::vector<int> PocketRefreshes;
    int Redraws = 0;
    int Modified = 0;
    int DragLayerRefreshes = 0;
    int DragLayerEnds = 0;
    std::string ProgressKey;
    int32_t ProgressMax = 0;
    bool ProgressShown = false;

private:
    TPlayField& field_;
};

// A field of w x h with the seven windows made; side 0 current and showing
// content cw x ch.
inline void MakeCommandField(TPlayField& field, int32_t w, int32_t h, int32_t cw, int32_t ch) {
    SetupFieldWindows(field, TFieldWindowTexts{});
    field.FieldW = w;
    field.FieldH = h;
    field.SideExtentW = cw;
    field.SideExtentH = ch;
    field.Wins[MW_SIDE0].ContentW = cw;
    field.Wins[MW_SIDE0].ContentH = ch;
    field.Wins[MW_SIDE0].Visible = 1;
    field.CurWin = MW_SIDE0;
}

// n loose pieces in side 0, piece i at (1000 + 10 i, 2000 + 10 i), its own
// group, each with a solved place of its own; cell step 40 + 2 x 10 + 10.
inline void MakeLooseGame(TGameState& game, int32_t n) {
    game = TGameState{};
    game.JigP.TilePX = n;
    game.JigP.TilePY = 1;
    game.JigP.TileNum = n;
    game.JigP.TotalTileNum = n;
    game.JigP.MaskS = 40;
    game.JigP.TileS = 20;
    game.JigP.Margin = 10;
    game.Pieces.assign(static_cast<size_t>(n) + 1, TPiece{});
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.X = 1000 + 10 * i;
        p.Y = 2000 + 10 * i;
        p.Group = i;
        p.RotX = 30 * i;
        p.RotY = 7 * i;
        p.RotW = p.RotH = 40;
    }
    SortGroupOrder(game);
}

}  // namespace px::testing
