// The memory of the real game window playing the largest jigsaw: a
// 4000 x 3000 picture at the top rung of the ladder, turned pieces spread
// over a 1920 x 1080 window, offscreen. One pass through the phases of play,
// each figure the resident memory (MiB) at its end: shown, redrawn whole,
// the side scrolled over from corner to corner, everything selected and
// dragged, then a stretch of play (pieces dragged about, the side scrolled
// now and then). peak_MiB is the most the process held at any time, the
// cache's own bytes beside it. Each case runs in a process of its own (this
// program started again for it): the figures count everything a process
// holds, and one case's freed memory must not hide in the next one's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "bench_jigsaw.h"
#include "engine/piecegrid.h"
#include "engine/piecetable.h"
#include "engine/random.h"
#include "game/fieldcanvas.h"
#include "field/floatwin.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "platform/xdg_folders.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// A line of /proc/self/status in MiB (VmRSS now, VmHWM the peak).
double StatusMiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double kib = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
    std::fclose(f);
    return kib / 1024.0;
}

// A home of its own: documents, data and a program folder with the shape
// data and the language, in a temporary folder removed at the end.
struct THome {
    fs::path Root;
    std::string Prog;
    std::optional<TSystemRegistryStore> Registry;
    THome() {
        std::string tmpl = (fs::temp_directory_path() / "px-playmemory-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) return;
        Root = tmpl;
        Prog = (Root / "prog").string();
        fs::create_directories(Prog + "/language");
        fs::create_directories(Root / "home/Documents");
        fs::copy_file(PARVEX_SHAPE_DATA_FILE, Prog + "/pic_parvex.dat");
        fs::copy_file(PARVEX_LANGUAGE_DIR "english.lng", Prog + "/language/english.lng");
        const std::string home = (Root / "home").string();
        Registry.emplace(ReadUserFolders([home](const char* name) -> std::optional<std::string> {
            const std::string n = name;
            if (n == "HOME") return home;
            if (n == "XDG_DOCUMENTS_DIR") return home + "/Documents";
            if (n == "XDG_PICTURES_DIR") return home + "/Pictures";
            if (n == "XDG_DATA_HOME") return home + "/.local/share";
            if (n == "XDG_CONFIG_HOME") return home + "/.config";
            return std::nullopt;
        }));
    }
    ~THome() {
        std::error_code ec;
        if (!Root.empty()) fs::remove_all(Root, ec);
    }
};

void Mouse(QWidget* canvas, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(canvas->mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

// Presses on the piece under from, moves in steps to to and lets go.
void DragBy(QWidget* canvas, QPoint from, QPoint to, int steps) {
    Mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int k = 1; k <= steps; ++k) Mouse(canvas, QEvent::MouseMove, from + (to - from) * k / steps, Qt::LeftButton);
    Mouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
}

// A point of side 0's client where a piece is hit, searched from (x, y)
// along a diagonal; false when none is.
bool PieceAt(TF_Main& w, int32_t& x, int32_t& y) {
    const TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
    for (int32_t d = 0; d < 600; d += 3) {
        const int32_t px = x + d, py = y + d;
        if (!BoxContains(side.Client, px, py)) break;
        if (HitTestPiece(*w.Session().Game, w.Session().Field, px, py) >= 0) {
            x = px, y = py;
            return true;
        }
    }
    return false;
}

// Scrolls side 0 (and so side 1) to (x, y) and redraws the whole field.
void ScrollTo(TF_Main& w, int32_t x, int32_t y) {
    TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
    side.ScrollX = std::clamp(x, 0, std::max(0, side.ContentW - side.Client.Width));
    side.ScrollY = std::clamp(y, 0, std::max(0, side.ContentH - side.Client.Height));
    UpdateWindowScrollBars(side);
    CopyWindowGeometry(w.Session().Field.Wins[MW_SIDE1], side);
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    QCoreApplication::processEvents();
}

// The rung of the most pieces.
int32_t TopRung(int32_t w, int32_t h) {
    TPieceSizeLadder ladder{};
    BuildPieceSizeLadder(ladder, w, h, 0, 1);
    int32_t top = 0;
    for (int32_t i = 0; i < kLadderRungs; ++i)
        if (ladder[static_cast<size_t>(i)].Total > ladder[static_cast<size_t>(top)].Total) top = i;
    return top;
}

double CacheMiB(const TF_Main& w) { return static_cast<double>(w.Session().Render.Pieces.Bytes()) / (1024.0 * 1024.0); }

void Settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

// One pass through the phases in this process; each figure printed as a
// "name value" line. False when the game could not be set up.
bool PlayLargestJigsaw(int32_t seconds, int64_t budgetMiB) {
    const fs::path file = bench::MakeJigsaw(4000, 3000);
    THome home;
    if (file.empty() || home.Root.empty()) return false;
    std::string message;
    SetMsgBoxAnswerer([&message](const std::string& text, int32_t) {
        message = text;
        return kIdCancel;
    });
    auto figure = [](const char* name, double value) { std::printf("%s %.3f\n", name, value); };
    bool opened = false;
    {
        TF_Main w(TStartEnv{home.Prog, &*home.Registry});
        w.SetFormReady(true);
        w.resize(1920, 1080);
        w.show();
        w.LoadSettingsAndLanguage();
        TJigParams& level = w.Session().Settings.DefJigP;
        level.Level = TopRung(4000, 3000);
        level.Rotate = 1;
        level.BorderStyle = 1;
        level.SpreadOut = 1;
        level.FitToScreen = 0;
        level.ShapeStyle = 0;
        if (budgetMiB >= 0) w.Session().Render.Pieces.SetBudget(budgetMiB << 20);
        w.Session().Rng.SetSeed(41);
        Settle();
        opened = w.OpenFile(file.string()) && w.Session().Game;
        if (!opened) std::fprintf(stderr, "the jigsaw did not open: %s\n", message.c_str());
        if (opened) {
            SetWindowVisible(w.Session().Field, MW_THUMB, false);
            Settle();
            figure("pieces", PieceCount(*w.Session().Game));
            auto phase = [&w, &figure](const std::string& name) {
                figure((name + "_MiB").c_str(), StatusMiB("VmRSS"));
                figure((name + "_cache_MiB").c_str(), CacheMiB(w));
                figure((name + "_peak_MiB").c_str(), StatusMiB("VmHWM"));
            };
            phase("shown");

            w.Session().DirtyMode = TDirtyMode::All;
            w.RedrawField();
            Settle();
            phase("redrawn");

            const TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
            const int32_t stepX = std::max(1, side.Client.Width / 2), stepY = std::max(1, side.Client.Height / 2);
            for (int32_t y = 0; y < side.ContentH; y += stepY)
                for (int32_t x = 0; x < side.ContentW; x += stepX) ScrollTo(w, x, y);
            ScrollTo(w, 0, 0);
            phase("scrolled");

            QWidget* canvas = reinterpret_cast<QWidget*>(w.FieldCanvas());
            w.MI_GameSelectAllClick();
            Settle();
            int32_t x = side.Client.Left + side.Client.Width / 3, y = side.Client.Top + side.Client.Height / 3;
            if (PieceAt(w, x, y)) DragBy(canvas, QPoint(x, y), QPoint(x + 150, y + 90), 30);
            Settle();
            phase("dragged");
            DeselectAll(*w.Session().Game, w.Session().Field, w.Host());

            // Play: a piece near a random point dragged a little way, the
            // side scrolled somewhere else every tenth move.
            TRandom rng(7);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            int32_t moves = 0;
            while (std::chrono::steady_clock::now() < until) {
                x = side.Client.Left +
                    static_cast<int32_t>(rng.Random(static_cast<uint32_t>(side.Client.Width * 3 / 4)));
                y = side.Client.Top +
                    static_cast<int32_t>(rng.Random(static_cast<uint32_t>(side.Client.Height * 3 / 4)));
                if (PieceAt(w, x, y)) {
                    const int32_t dx = static_cast<int32_t>(rng.Random(200)) - 100;
                    const int32_t dy = static_cast<int32_t>(rng.Random(200)) - 100;
                    DragBy(canvas, QPoint(x, y), QPoint(x + dx, y + dy), 8);
                }
                if (++moves % 10 == 0)
                    ScrollTo(w, static_cast<int32_t>(rng.Random(static_cast<uint32_t>(std::max(1, side.ContentW)))),
                             static_cast<int32_t>(rng.Random(static_cast<uint32_t>(std::max(1, side.ContentH)))));
            }
            figure("moves", moves);
            phase("played");
            w.Session().Settings.AutoSave.bModified = 0;
        }
    }
    SetMsgBoxAnswerer(nullptr);
    fs::remove(file);
    return opened;
}

void BM_PlayLargestJigsaw(benchmark::State& state) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + self + "' --play-case " + std::to_string(state.range(0)) + " " + std::to_string(state.range(1));
    for (auto _ : state) {
        std::FILE* child = popen(command.c_str(), "r");
        if (!child) {
            state.SkipWithError("could not start the play");
            break;
        }
        char name[64];
        double value = 0;
        int figures = 0;
        while (std::fscanf(child, "%63s %lf", name, &value) == 2) {
            state.counters[name] = value;
            ++figures;
        }
        if (pclose(child) != 0 || figures == 0) state.SkipWithError("the play failed");
    }
}

// Seconds of play after the select-all drag, and the piece cache's budget
// in MiB (-1: as the game has it). The reference keeps nothing: what the
// game holds without the cache.
BENCHMARK(BM_PlayLargestJigsaw)
    ->ArgNames({"play_s", "cache_budget_MiB"})
    ->Args({60, -1})
    ->Args({60, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace px

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--play-case")
        return px::PlayLargestJigsaw(std::atoi(argv[2]), std::atoll(argv[3])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
