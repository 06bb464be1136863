// Field drawing on a full screen: a whole redraw (composed in bands on
// several cores), the first whole redraw before anything of the pieces is
// kept, a drag frame of one group and of a 500-piece selection, a hover
// redraw of a small box, and what the field widget adds to show it. The
// field holds about 4000 pieces of a picture fitted to it, embossed (fat
// card), with shadows, turned at random. References beside them: the whole
// field composed on one core, a plain copy of the field's bytes, reading
// every piece's rows without drawing them, and the same layout drawn the
// way a retained scene draws it (one finished picture per piece, stacked
// by the toolkit's scene).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "game/floatwin_caption.h"
#include "bench_game.h"
#include "engine/cutter.h"
#include "engine/knobtemplate.h"
#include "engine/openjigsaw.h"
#include "engine/piecetable.h"
#include "engine/relief.h"
#include "field/field_extent.h"
#include "game/fieldcanvas.h"
#include "field/render.h"
#include "imaging/draw.h"
#include "imaging/simd.h"
#include "support/drawing_host.h"
#include "support/levels.h"

namespace px {
namespace {

using TBenchField = testing::TDrawnGame;

using bench::PaintPicture;

// One field per screen size, cut once: the picture is the field less a
// window frame's room, as fitting it to the screen gives.
TBenchField& Field(int32_t fieldW, int32_t fieldH) {
    static std::map<int64_t, std::unique_ptr<TBenchField>> made;
    auto& slot = made[int64_t{fieldW} << 32 | fieldH];
    if (slot) return *slot;
    static const TKnobOutlines outlines = [] {
        TKnobOutlines o;
        BuildKnobOutlines(o);
        return o;
    }();
    static const TKnobTemplate tpl = BuildKnobTemplate(outlines);
    slot = std::make_unique<TBenchField>();
    TBenchField& f = *slot;
    f.Scene.JigLoaded = true;
    const int32_t w = fieldW * 9 / 10, h = fieldH * 9 / 10;
    TJigParams& jig = f.Game.JigP;
    jig.Rotate = 1;
    jig.SpreadOut = 1;
    testlevels::ApplyLevel(jig, w, h, testlevels::LevelNear(w, h, 0, 1, 4000), 0, 1);
    AllocPieceTable(f.Game, jig.TotalTileNum + 1);
    TRandom rng(4242);
    TCutResources res;
    res.KnobTemplate = &tpl;
    CutJigsaw(f.Game, rng, res, SilentHost());
    DibCreate24(f.Game.ImageSlots[IS_PIC], w, h);
    PaintPicture(f.Game.ImageSlots[IS_PIC]);
    PrepareRotatedImages(f.Game, SilentHost());
    const int32_t n = PieceCount(f.Game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        p.Group = i;
        p.Rot = static_cast<uint8_t>(rng.Random(4));
        ComputePieceSourceRect(jig, p);
    }
    SetupFieldWindows(f.Field, {});
    f.Field.FieldW = fieldW;
    f.Field.FieldH = fieldH;
    TFloatWin& side = f.Field.Wins[MW_SIDE0];
    BoxSetXYWH(side.Bounds, 0, 0, fieldW, fieldH);
    SetWindowClientSize(side, false, 0, 0);
    SetSideWindowsExtent(f.Field, w, h);
    f.Field.Wins[MW_SIDE1].Visible = 0;
    SetCurrentWindow(f.Field, MW_SIDE0);
    SpreadPieces(f.Game, f.Field, rng, MW_SIDE0, true);
    f.Field.Opts.Relief.EmbossStyle = 3;
    f.Field.Opts.Relief.WoodStyle = 2;
    BuildReliefMaps(f.Game, f.Field.Opts.Relief, SilentHost());
    SortGroupOrder(f.Game);
    InstallCaptionInk();
    LoadWinSkins(f.Render.Skins);
    SizeFieldBuffers(f.Scene);
    InitStar(f.Render);
    return f;
}

// What a benchmark may change of the shared field, put back as it was
// when it ends: the pieces, their stacking order, play and its drag
// layer, the cache's budget and the drawing's SIMD level; then one whole
// redraw, so the cache holds again what the redraws before it kept. The
// benchmarks after it then find the field as if it had not run.
class TRestoreField {
public:
    explicit TRestoreField(TBenchField& f)
        : f_(f), pieces_(f.Game.Pieces), order_(f.Game.GroupOrder), level_(simd::MaxLevel()) {}
    ~TRestoreField() {
        f_.Game.Play = TPlayState{};
        EndDragLayer(f_.Scene);
        f_.Game.Pieces = pieces_;
        f_.Game.GroupOrder = order_;
        simd::SetMaxLevel(level_);
        f_.Render.Pieces.SetBudget(TPieceCache::kBudget);
        f_.Game.Play.DirtyMode = TDirtyMode::All;
        RedrawField(f_.Scene);
    }
    TRestoreField(const TRestoreField&) = delete;
    TRestoreField& operator=(const TRestoreField&) = delete;

private:
    TBenchField& f_;
    std::vector<TPiece> pieces_;
    std::vector<TGroupOrderItem> order_;
    int level_;
};

void Label(benchmark::State& state, const TBenchField& f) {
    state.counters["pieces"] = PieceCount(f.Game);
    state.counters["cache_MiB"] = static_cast<double>(f.Render.Pieces.Bytes()) / (1024.0 * 1024.0);
}

void BM_RedrawField(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        f.Game.Play.DirtyMode = TDirtyMode::All;
        benchmark::DoNotOptimize(RedrawField(f.Scene));
    }
    Label(state, f);
}

// A whole redraw with nothing kept of the pieces: what the first redraw
// after opening, or after the relief is made again, costs.
void BM_RedrawFieldCold(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        f.Render.Pieces.Clear();
        state.ResumeTiming();
        f.Game.Play.DirtyMode = TDirtyMode::All;
        benchmark::DoNotOptimize(RedrawField(f.Scene));
    }
    Label(state, f);
}

// Reference: the same whole field composed on one core, the work the
// bands share out.
void BM_ComposeOneCore(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        ComposeField(f.Scene, f.Render.BackBuffer.Dib, FieldBox(f.Scene), CF_ALL);
        benchmark::DoNotOptimize(f.Render.BackBuffer.Dib.Bits);
    }
    Label(state, f);
}

// The same on one core with every piece in one turn (4: each in its own,
// as laid out), at 1920 x 1080.
void BM_ComposeTurn(benchmark::State& state) {
    TBenchField& f = Field(1920, 1080);
    const TRestoreField restore(f);
    const int r = static_cast<int>(state.range(0));
    for (TPiece& p : f.Game.Pieces) {
        if (r < 4) p.Rot = static_cast<uint8_t>(r);
        ComputePieceSourceRect(f.Game.JigP, p);
    }
    for (auto _ : state) {
        ComposeField(f.Scene, f.Render.BackBuffer.Dib, FieldBox(f.Scene), CF_ALL);
        benchmark::DoNotOptimize(f.Render.BackBuffer.Dib.Bits);
    }
}
BENCHMARK(BM_ComposeTurn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Reference: the same on one core with nothing of the pieces kept, as for
// the pieces past the cache's budget.
void BM_ComposeOneCoreNothingKept(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const TRestoreField restore(f);
    f.Render.Pieces.Clear();
    f.Render.Pieces.SetBudget(0);
    for (auto _ : state) {
        ComposeField(f.Scene, f.Render.BackBuffer.Dib, FieldBox(f.Scene), CF_ALL);
        benchmark::DoNotOptimize(f.Render.BackBuffer.Dib.Bits);
    }
    Label(state, f);
}

// Reference: the same on one core with the plain loops only, as on a
// processor without AVX2.
void BM_ComposeOneCorePlainLoops(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const TRestoreField restore(f);
    simd::SetMaxLevel(0);
    for (auto _ : state) {
        ComposeField(f.Scene, f.Render.BackBuffer.Dib, FieldBox(f.Scene), CF_ALL);
        benchmark::DoNotOptimize(f.Render.BackBuffer.Dib.Bits);
    }
    Label(state, f);
}

// Reference: copying the whole field once.
void BM_FieldCopy(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    std::vector<uint8_t> copy(static_cast<size_t>(f.Render.BackBuffer.Dib.ImageSize));
    for (auto _ : state) {
        std::memcpy(copy.data(), f.Render.BackBuffer.Dib.Bits, copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

// Reference: reading every row of every piece's widened box, drawing none.
void BM_ReadAllPieceRows(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    TPieceRow row;
    const int32_t ww = f.Field.Opts.Relief.WoodWidth;
    // Every piece's rows, each row handed to look.
    auto readAll = [&f, &row, ww](auto&& look) {
        int64_t pixels = 0;
        for (int32_t i = 0; i < PieceCount(f.Game); ++i) {
            const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
            const TPiecePixels pp(f.Game, i, p.Rot);
            const TPieceRect& r = pp.Box();
            for (int32_t y = r.Y; y < r.Y + r.H + ww; ++y) {
                pp.ReadRow(r.X, y, r.W + ww, row);
                look(row);
            }
            pixels += int64_t{r.W + ww} * (r.H + ww);
        }
        return pixels;
    };
    // How the pixels divide: the pieces' own, their borders', and nothing.
    int64_t own = 0, border = 0, clear = 0;
    readAll([&](const TPieceRow& r) {
        for (uint8_t k : r.Kind) (k == kRowPiece ? own : k != kRowClear ? border : clear)++;
    });
    int64_t pixels = 0;
    for (auto _ : state) pixels = readAll([](const TPieceRow& r) { benchmark::DoNotOptimize(r.Kind.data()); });
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
    state.counters["own_M"] = static_cast<double>(own) / 1e6;
    state.counters["border_M"] = static_cast<double>(border) / 1e6;
    state.counters["clear_M"] = static_cast<double>(clear) / 1e6;
}

// Reference: the drawing alone, every piece's rows read beforehand, so the
// reader costs nothing (what a full redraw would take with a free reader).
void BM_DrawPreReadRows(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const int32_t ww = f.Field.Opts.Relief.WoodWidth;
    const TPieceStyle style = SceneStyle(f.Scene);
    const TDib& back = f.Render.BackBuffer.Dib;
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    struct TRead {
        int32_t X, Y, W;
        std::vector<TPieceRow> Rows;
    };
    std::vector<TRead> pieces;
    for (const TGroupOrderItem& e : f.Game.GroupOrder) {
        if (e.Piece >= PieceCount(f.Game)) continue;
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(e.Piece)];
        const TPiecePixels pp(f.Game, e.Piece, p.Rot);
        const TPieceRect& r = pp.Box();
        TRead read{side.Client.Left + p.X, side.Client.Top + p.Y, r.W + ww, {}};
        if (read.X < 0 || read.Y < 0 || read.X + read.W > back.Width || read.Y + r.H + ww > back.Height) continue;
        for (int32_t y = r.Y; y < r.Y + r.H + ww; ++y) {
            read.Rows.emplace_back();
            pp.ReadRow(r.X, y, read.W, read.Rows.back());
        }
        pieces.push_back(std::move(read));
    }
    for (auto _ : state) {
        for (const TRead& p : pieces)
            for (size_t j = 0; j < p.Rows.size(); ++j)
                DrawPieceRow(DibPixelPtr(back, p.X, p.Y + static_cast<int32_t>(j)), p.Rows[j], p.W, style, false);
        benchmark::DoNotOptimize(back.Bits);
    }
}

// Reference: the same layout as a retained scene draws it. Every piece is
// shaded once beforehand into a picture with alpha of its own (the piece
// opaque, its shadow a see-through black) and placed as a pixmap item of a
// scene in stacking order; a frame is the scene rendered into an image on
// one thread. What a renderer that keeps finished pieces costs per frame.
struct TSceneReference {
    QGraphicsScene Scene;
    QImage Frame;
};

TSceneReference& SceneReference(int32_t fieldW, int32_t fieldH) {
    static std::map<int64_t, std::unique_ptr<TSceneReference>> made;
    auto& slot = made[int64_t{fieldW} << 32 | fieldH];
    if (slot) return *slot;
    TBenchField& f = Field(fieldW, fieldH);
    slot = std::make_unique<TSceneReference>();
    TSceneReference& ref = *slot;
    ref.Scene.setSceneRect(0, 0, fieldW, fieldH);
    ref.Scene.setBackgroundBrush(QColor(0x98, 0x98, 0x98));
    ref.Frame = QImage(fieldW, fieldH, QImage::Format_RGB32);
    const TPieceStyle style = SceneStyle(f.Scene);
    const int32_t ww = style.BorderReach();
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    TPieceRow row;
    std::vector<uint8_t> bgr;
    qreal z = 0;
    for (const TGroupOrderItem& e : f.Game.GroupOrder) {
        if (e.Piece < 0 || e.Piece >= PieceCount(f.Game)) continue;
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(e.Piece)];
        const TPiecePixels pp(f.Game, e.Piece, p.Rot);
        const TPieceRect& r = pp.Box();
        const int32_t w = r.W + ww, h = r.H + ww;
        if (w <= 0 || h <= 0) continue;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        bgr.assign(3 * static_cast<size_t>(w), 0);
        for (int32_t j = 0; j < h; ++j) {
            pp.ReadRow(r.X, r.Y + j, w, row);
            DrawPieceRow(bgr.data(), row, w, style, p.Selected != 0);
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(j));
            for (int32_t i = 0; i < w; ++i) {
                const uint8_t k = row.Kind[static_cast<size_t>(i)];
                const uint8_t* c = bgr.data() + 3 * i;
                if (k == kRowPiece || (k != kRowClear && ToWoodStyle(style.WoodStyle) == TWoodStyle::Wood))
                    out[i] = qRgb(c[2], c[1], c[0]);
                else if (k != kRowClear && k <= kMaxBorderStep && ToWoodStyle(style.WoodStyle) == TWoodStyle::Shadows)
                    out[i] = qRgba(0, 0, 0, std::min(255, 256 - style.ShadowKeep[k]));
                else
                    out[i] = 0;
            }
        }
        auto* item = ref.Scene.addPixmap(QPixmap::fromImage(img));
        item->setPos(side.Client.Left + p.X - side.ScrollX, side.Client.Top + p.Y - side.ScrollY);
        item->setZValue(z++);
    }
    return ref;
}

void BM_SceneRenderReference(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
    TSceneReference& ref = SceneReference(w, h);
    const QRectF all(0, 0, w, h);
    for (auto _ : state) {
        QPainter painter(&ref.Frame);
        ref.Scene.render(&painter, all, all);
        painter.end();
        benchmark::DoNotOptimize(ref.Frame.constBits());
    }
    state.counters["items"] = static_cast<double>(ref.Scene.items().size());
}

// Picks up the top piece near the field's middle (with a selection of
// `selected` pieces around it when not 0) and returns its point.
void PickUp(TBenchField& f, int32_t selected, int32_t& x, int32_t& y) {
    TGameState& g = f.Game;
    TPlayState& play = g.Play;
    play = TPlayState{};
    EndDragLayer(f.Scene);
    for (TPiece& p : g.Pieces) p.Selected = 0;
    const int32_t n = PieceCount(g);
    const TFloatWin& side = f.Field.Wins[MW_SIDE0];
    x = side.Client.Left + side.Client.Width / 2;
    y = side.Client.Top + side.Client.Height / 2;
    int32_t held = -1;
    for (int32_t d = 0; d < 400 && held < 0; d += 3) {
        held = HitTestPiece(g, f.Field, x + d, y + d);
        if (held >= 0) x += d, y += d;
    }
    if (held < 0) return;
    if (selected > 0) {
        // The pieces nearest the held one, as a rubber band around it takes.
        const TPiece& h = g.Pieces[static_cast<size_t>(held)];
        std::vector<std::pair<int64_t, int32_t>> near;
        for (int32_t i = 0; i < n; ++i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            const int64_t dx = p.X - h.X, dy = p.Y - h.Y;
            near.emplace_back(dx * dx + dy * dy, i);
        }
        std::sort(near.begin(), near.end());
        for (int32_t k = 0; k < std::min(selected, n); ++k) g.Pieces[static_cast<size_t>(near[k].second)].Selected = 1;
        RaiseGroups(g, true);
    }
    play.HeldPiece = held;
    f.Game.Play.DirtyMode = TDirtyMode::All;
    RedrawField(f.Scene);
    StartDragGroup(g, f.Field, f.Host, x, y, selected > 0);
    RedrawField(f.Scene);
}

// One mouse move of the drag: the pieces move, the layer is redrawn where
// they were and are, the redraw shows it.
void BM_DragFrame(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const TRestoreField restore(f);
    const int32_t selected = static_cast<int32_t>(state.range(2));
    int32_t x = 0, y = 0;
    PickUp(f, selected, x, y);
    int step = 0;
    TBox shown;
    int64_t area = 0;
    for (auto _ : state) {
        const int32_t d = (step++ & 1) ? -4 : 4;
        x += d;
        y += d / 2;
        f.Game.Play.DirtyMode = TDirtyMode::DragLayer;
        MoveDraggedPieces(f.Game, f.Field, f.Host, x, y, -1, selected > 0);
        shown = RedrawField(f.Scene);
        area = int64_t{shown.Width} * shown.Height;
    }
    state.counters["shown_kpx"] = static_cast<double>(area) / 1e3;
}

// The mouse over a window part: a 24 x 24 box redrawn over the pieces.
void BM_HoverRedraw(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    TBox box;
    BoxSetXYWH(box, f.Field.FieldW / 3, f.Field.FieldH / 3, 24, 24);
    for (auto _ : state) benchmark::DoNotOptimize(RedrawFieldBox(f.Scene, box));
}

// What showing costs on top of the redraw: copying the changed rows and
// painting them, for the whole field and for a drag frame's box.
void BM_PresentField(benchmark::State& state) {
    TBenchField& f = Field(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    TFieldCanvas canvas(f.Render.BackBuffer.Dib);
    canvas.resize(f.Field.FieldW, f.Field.FieldH);
    canvas.show();
    TBox box;
    const int32_t side = static_cast<int32_t>(state.range(2));
    if (side > 0)
        BoxSetXYWH(box, 200, 200, side, side);
    else
        BoxSetXYWH(box, 0, 0, f.Field.FieldW, f.Field.FieldH);
    canvas.Present(box);
    for (auto _ : state) canvas.Present(box);
}

void kSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

// The whole field is composed on several cores: wall time is what counts.
BENCHMARK(BM_RedrawField)->Apply(kSizes)->UseRealTime();
BENCHMARK(BM_RedrawFieldCold)->Apply(kSizes)->UseRealTime();
BENCHMARK(BM_ComposeOneCore)->Apply(kSizes);
BENCHMARK(BM_ComposeOneCoreNothingKept)->Apply(kSizes);
BENCHMARK(BM_ComposeOneCorePlainLoops)->Apply(kSizes);
BENCHMARK(BM_FieldCopy)->Apply(kSizes);
BENCHMARK(BM_SceneRenderReference)->Apply(kSizes);
BENCHMARK(BM_ReadAllPieceRows)->Apply(kSizes);
BENCHMARK(BM_DrawPreReadRows)->Apply(kSizes);
BENCHMARK(BM_DragFrame)
    ->ArgNames({"w", "h", "selected"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 500})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 500})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverRedraw)->Apply(kSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentField)
    ->ArgNames({"w", "h", "box"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 200})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace px

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
