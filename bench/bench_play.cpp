// Benchmarks of mouse play driven through its handlers at the largest table
// (4000 pieces) on a 1080p field: a press that lifts a group, a drag frame
// (one move of a held group), a hover move and a whole click (press and
// release with its snap test). In the first four the field drawing is a
// host call that does nothing: these figures are the play code's share of a
// frame. The "Drawn" ones wire the field drawing and the canvas in as the
// game window does, so they time the whole way from the event to the frame
// shown: the press until the field shows the group lifted, a drag frame
// until its box is shown.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdint>
#include <memory>

#include "game/floatwin_caption.h"
#include "bench_game.h"
#include "game/fieldcanvas.h"
#include "field/floatwin.h"
#include "field/play.h"
#include "field/play_sides.h"
#include "field/render.h"
#include "field/weight.h"

namespace {

using namespace px;
using namespace px::bench;

// The field drawing and the canvas behind play, as the game window's host
// forwards them.
struct TDrawingPlayHost : TPlayHost {
    TFieldScene* Scene = nullptr;
    TFieldCanvas* Canvas = nullptr;
    void RedrawField() override { Canvas->Present(px::RedrawField(*Scene)); }
    void RedrawFieldBox(const TBox& box) override { Canvas->Present(px::RedrawFieldBox(*Scene, box)); }
    void RedrawDragLayer(TDragLayerMode mode) override { px::RedrawDragLayer(*Scene, mode); }
    void MoveDragLayer(int32_t, int32_t, bool windowChanged) override { px::MoveDragLayer(*Scene, windowChanged); }
    void EndDragLayer() override { px::EndDragLayer(*Scene); }
};

// The benchmark game on real windows: both sides fill the 1920 x 1080 field
// and scroll over a 2000 x 1200 content; the pockets are hidden.
struct TPlayBench {
    TGameState Game;
    TPlayField Field;
    TPlayHost Host;
    TPlaySettings Bindings{1, 4, 0, 4, 1, 0, 0, 0};
    TMouseState Mouse;
    TWeightState Weight;
    TPlayContext Ctx{Game, Field, Host, Bindings, Mouse, Weight};
    // With the drawing: a picture, the windows' skins, the field's buffers,
    // the canvas that shows them.
    TFieldRender Render;
    TFieldScene Scene{Game, Field, Render, true};
    TDrawingPlayHost Drawing;
    std::unique_ptr<TFieldCanvas> Canvas;
    TPlayContext Drawn{Game, Field, Drawing, Bindings, Mouse, Weight};

    explicit TPlayBench(bool drawn = false) {
        BuildGame(Game, Field, false);
        const TPlayOptions opts = Field.Opts;
        SetupFieldWindows(Field, TFieldWindowTexts{});
        Field.Opts = opts;
        Field.FieldW = 1920;
        Field.FieldH = 1080;
        Field.SideExtentW = 2000;
        Field.SideExtentH = 1200;
        px::testing::LaySidesOverField(Field, 1920, 1080, 2000, 1200);
        Ctx.JigLoaded = true;
        Drawn.JigLoaded = true;
        if (drawn) WireDrawing();
    }
    void WireDrawing() {
        TDib& pic = Game.ImageSlots[IS_PIC];
        DibCreate24(pic, Game.JigP.ImageW, Game.JigP.ImageH);
        PaintPicture(pic);
        InstallCaptionInk();
        LoadWinSkins(Render.Skins);
        SizeFieldBuffers(Scene);
        InitStar(Render);
        Canvas = std::make_unique<TFieldCanvas>(Render.BackBuffer.Dib);
        Canvas->resize(Field.FieldW, Field.FieldH);
        Canvas->show();
        Drawing.Scene = &Scene;
        Drawing.Canvas = Canvas.get();
        Game.Play.DirtyMode = TDirtyMode::All;
        Drawing.RedrawField();
    }
    // The middle of piece i on the field.
    int32_t X(int32_t i) const { return Game.Pieces[static_cast<size_t>(i)].X + kCell / 2; }
    int32_t Y(int32_t i) const { return Game.Pieces[static_cast<size_t>(i)].Y + kCell / 2; }
};

// Press on a piece: the window under the mouse, the hit test and the
// pick-up with its raise, cycling over the table so the piece lies at every
// depth of the drawing order.
void BM_PressToLift(benchmark::State& state) {
    TPlayBench b;
    int32_t k = 0;
    for (auto _ : state) {
        PlayMouseDown(b.Ctx, kButtonLeft, 0, b.X(k), b.Y(k), false);
        benchmark::DoNotOptimize(b.Game.Play.HeldPiece);
        b.Game.Play.DragState = TDragState::Idle;
        k = (k + 1237) % kN;
    }
}
BENCHMARK(BM_PressToLift)->Name("BM_PressToLift/1920x1080/4000pcs")->Unit(benchmark::kMicrosecond);

// One frame of a drag: a move with the group held, its drop target looked
// for and the group moved.
void BM_DragFrame(benchmark::State& state) {
    TPlayBench b;
    const int32_t x = b.X(2000), y = b.Y(2000);
    PlayMouseDown(b.Ctx, kButtonLeft, 0, x, y, false);
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        PlayMouseMove(b.Ctx, kHeldLeft, x + step, y + step / 2);
        benchmark::DoNotOptimize(b.Game.Pieces[2000].X);
    }
}
BENCHMARK(BM_DragFrame)->Name("BM_DragFrame/1920x1080/4000pcs")->Unit(benchmark::kMicrosecond);

// A move with no button: the hover test over every window.
void BM_HoverMove(benchmark::State& state) {
    TPlayBench b;
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 7) % 1000;
        PlayMouseMove(b.Ctx, 0, 400 + step, 300 + step / 2);
        benchmark::DoNotOptimize(b.Mouse.HoverCode);
    }
}
BENCHMARK(BM_HoverMove)->Name("BM_HoverMove/1920x1080/4000pcs")->Unit(benchmark::kMicrosecond);

// A whole click on a piece: press, then the release that drops it where it
// lay, with the snap test and the pull into view (no join: the pieces are
// told they have no neighbours, so every click finds the table as it was).
void BM_Click(benchmark::State& state) {
    TPlayBench b;
    for (int32_t i = 0; i < kN; ++i) b.Game.Pieces[static_cast<size_t>(i)].Nb.fill(kNoNeighbour);
    int32_t k = 0;
    for (auto _ : state) {
        const int32_t x = b.X(k), y = b.Y(k);
        PlayMouseDown(b.Ctx, kButtonLeft, 0, x, y, false);
        PlayMouseUp(b.Ctx, kButtonLeft, 0, x, y);
        benchmark::DoNotOptimize(b.Game.Play.DragState);
        k = (k + 1237) % kN;
    }
}
BENCHMARK(BM_Click)->Name("BM_Click/1920x1080/4000pcs")->Unit(benchmark::kMicrosecond);

// A press on a piece through the canvas's entry point until the field shows
// it lifted: the pick-up, the drag layer composed without the group, the
// group drawn on it and the whole field shown. Between presses the group is
// put back untimed.
void BM_PressToLiftedDrawn(benchmark::State& state) {
    TPlayBench b(true);
    int32_t k = 0;
    for (auto _ : state) {
        FieldMouseDown(b.Drawn, kButtonLeft, 0, b.X(k), b.Y(k));
        benchmark::DoNotOptimize(b.Render.BackBuffer.Dib.Bits);
        state.PauseTiming();
        b.Game.Play.DragState = TDragState::Idle;
        b.Game.Play.HeldPiece = -1;
        EndDragLayer(b.Scene);
        k = (k + 1237) % kN;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressToLiftedDrawn)
    ->Name("BM_PressToLiftedDrawn/1920x1080/4000pcs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One drag frame through the canvas's entry point until its box is shown:
// the group moves, the drag layer restores where it was and draws it where
// it is.
void BM_DragFrameDrawn(benchmark::State& state) {
    TPlayBench b(true);
    const int32_t x = b.X(2000), y = b.Y(2000);
    FieldMouseDown(b.Drawn, kButtonLeft, 0, x, y);
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        FieldMouseMove(b.Drawn, kHeldLeft, x + step, y + step / 2);
        benchmark::DoNotOptimize(b.Render.BackBuffer.Dib.Bits);
    }
}
BENCHMARK(BM_DragFrameDrawn)->Name("BM_DragFrameDrawn/1920x1080/4000pcs")->Unit(benchmark::kMicrosecond);

}  // namespace

// The windows' captions are drawn with the toolkit's fonts and the canvas
// is a widget, which need an application object; no display is needed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
