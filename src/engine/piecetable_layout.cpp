// Spreading pieces at the start, selection, keeping groups in view and
// rescaling positions when the field changes size.
#include <algorithm>
#include <cmath>

#include "engine/mathutil.h"
#include "engine/piecetable.h"
#include "engine/piecetable_internal.h"

namespace px {

namespace {

// The window the select-all and background commands act on: the active
// side or pocket, else a visible side 0, else side 1.
int32_t ChooseCurrentWindow(const TPlayField& field) {
    for (int i = 0; i < MW_THUMB; ++i) {
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        if (w.Active && (w.Kind == WK_SIDE || w.Kind == WK_POCKET)) return i;
    }
    return field.Wins[MW_SIDE0].Visible ? MW_SIDE0 : MW_SIDE1;
}

// Calls f(first, end) for every run of one group in the (ascending) order.
template <typename F>
void ForEachGroupRun(const TGameState& game, F f) {
    const int32_t n = std::min(PieceCount(game), static_cast<int32_t>(game.GroupOrder.size()));
    int32_t start = 0;
    for (int32_t j = 1; j <= n; ++j) {
        if (j == n || game.GroupOrder[static_cast<size_t>(j)].Group != game.GroupOrder[static_cast<size_t>(start)].Group) {
            f(start, j);
            start = j;
        }
    }
}

TPiece& RunPiece(TGameState& game, int32_t j) {
    return game.Pieces[static_cast<size_t>(game.GroupOrder[static_cast<size_t>(j)].Piece)];
}

}  // namespace

// --- Spreading --------------------------------------------------------------------

void SpreadPieces(TGameState& game, const TPlayField& field, TRandom& rnd, uint8_t window, bool grid) {
    const int32_t total = PieceCount(game);
    const int32_t n = HasFramePiece(game.JigP) && total > 0 ? total - 1 : total;
    // Loose pieces: in this window, and no other of the first n shares
    // their group (a group of one).
    std::vector<int32_t> groups;
    groups.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (game.Pieces[static_cast<size_t>(i)].Win == window) groups.push_back(game.Pieces[static_cast<size_t>(i)].Group);
    std::vector<int32_t> allGroups;
    allGroups.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) allGroups.push_back(game.Pieces[static_cast<size_t>(i)].Group);
    std::sort(allGroups.begin(), allGroups.end());
    auto loose = [&](int32_t g) {
        const auto range = std::equal_range(allGroups.begin(), allGroups.end(), g);
        return range.second - range.first == 1;
    };
    std::vector<int32_t> list;
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Win == window && loose(p.Group)) list.push_back(i);
    }
    const int32_t m = static_cast<int32_t>(list.size());
    if (m == 0) return;
    const int64_t M = game.JigP.Margin;
    const int64_t W = field.SideExtentW, H = field.SideExtentH;

    if (grid) {
        for (int32_t j = 0; j < m; ++j)
            std::swap(list[static_cast<size_t>(j)], list[rnd.Random(static_cast<uint32_t>(m))]);
        // Columns follow the field's aspect. An empty or negative field
        // counts as square, and there are never more columns than pieces,
        // so every row holds at least one piece and the row count is never 0.
        int64_t ratio = field.FieldH > 0 ? int64_t{m} * field.FieldW / field.FieldH : m;
        if (ratio < 0) ratio = 0;
        int32_t c = std::max(1, Round(std::sqrt(static_cast<double>(ratio))));
        c = std::min(c, m);
        int32_t r = m / c;
        if (int64_t{c} * r < m) {
            if (int64_t{r} * (c + 1) < int64_t{c} * (r + 1))
                ++c;
            else
                ++r;
        }
        for (int32_t j = 0; j < m; ++j) {
            TPiece& p = game.Pieces[static_cast<size_t>(list[static_cast<size_t>(j)])];
            p.X = detail::Clamp32((W - 2 * M) * (j % c) / c + M);
            p.Y = detail::Clamp32((H - 2 * M) * (j / c) / r + M);
        }
    } else {
        // A field too small for the pieces gives a range below 1: every
        // piece then goes to the margin, and each still takes its draw so
        // the generator runs on as it always does.
        auto draw = [&](int64_t extent) {
            const int64_t range = extent - 2 * M - (2 * M + game.JigP.TileS + 10);
            const uint32_t bound = range < 1 ? 1u : static_cast<uint32_t>(std::min<int64_t>(range, UINT32_MAX));
            return detail::Clamp32(int64_t{rnd.Random(bound)} + M);
        };
        for (int32_t i : list) {
            TPiece& p = game.Pieces[static_cast<size_t>(i)];
            p.X = draw(W);
            p.Y = draw(H);
        }
    }
}

// --- Selection --------------------------------------------------------------------

void SelectPieces(TGameState& game, TPlayField& field, TEngineHost& host, bool all) {
    TPlayState& play = game.Play;
    play.DirtyMode = TDirtyMode::All;
    SortGroupOrder(game);
    play.bSelectionHeld = 0;
    play.DragState = TDragState::Idle;
    const int32_t n = PieceCount(game);
    bool any = false;
    if (all) {
        if (!field.HasCurrent() || field.Current().Kind == WK_THUMB) {
            field.CurWin = ChooseCurrentWindow(field);
            host.SetCurrentWindow(field.CurWin);
        }
        const uint8_t win = field.Current().Index;
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = game.Pieces[static_cast<size_t>(i)];
            if (p.Win == win && !IsInWeightGroup(game, i)) {
                p.Selected = 1;
                any = true;
            }
        }
    } else if (field.HasCurrent()) {
        const uint8_t win = field.Current().Index;
        const TBox& band = play.RubberBand;
        const int32_t frame = HasFramePiece(game.JigP) ? n - 1 : -1;
        ForEachGroupRun(game, [&](int32_t first, int32_t end) {
            const int32_t head = game.GroupOrder[static_cast<size_t>(first)].Piece;
            if (game.Pieces[static_cast<size_t>(head)].Win != win || IsInWeightGroup(game, head)) return;
            // The middle third of every piece must lie in the band.
            for (int32_t j = first; j < end; ++j) {
                const int32_t i = game.GroupOrder[static_cast<size_t>(j)].Piece;
                const TPiece& p = game.Pieces[static_cast<size_t>(i)];
                const int64_t gx = i == frame ? 20 : p.RotW / 3;
                const int64_t gy = i == frame ? 20 : p.RotH / 3;
                if (p.X + gx < band.Left || p.Y + gy < band.Top ||
                    int64_t{band.Left} + band.Width < int64_t{p.X} + p.RotW - gx ||
                    int64_t{band.Top} + band.Height < int64_t{p.Y} + p.RotH - gy)
                    return;
            }
            for (int32_t j = first; j < end; ++j) RunPiece(game, j).Selected = 1;
            any = true;
        });
    }
    if (any) {
        play.bSelectionHeld = 1;
        RaiseGroups(game, true);
        host.SetArrangeEnabled(true);
    } else {
        SortGroupOrder(game);
    }
}

void DeselectAll(TGameState& game, TPlayField& field, TEngineHost& host) {
    game.Play.DirtyMode = TDirtyMode::All;
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) game.Pieces[static_cast<size_t>(i)].Selected = 0;
    if (field.HasCurrent()) PullPiecesIntoWindow(game, field, host, field.CurWin, 0);
    game.Play.bSelectionHeld = 0;
    host.SetArrangeEnabled(false);
}

// --- Keeping groups in view ------------------------------------------------------

namespace {

// How far to move so that v is above 0 and the far end e within extent. A
// window whose extent is not set yet has no far edge: pushing every piece
// out to the left of it would only hide them.
int64_t Correction(int64_t v, int64_t e, int64_t extent) {
    if (v <= 0) return -v;
    if (extent > 0 && extent < e) return extent - e;
    return 0;
}

constexpr int64_t kRunaway = 100000;

}  // namespace

bool PullPiecesIntoWindow(TGameState& game, TPlayField& field, TEngineHost& host, int32_t window, int mode) {
    SortGroupOrder(game);
    if (window < 0 || window >= kFloatWinCount) return false;
    const TFloatWin& w = field.Wins[static_cast<size_t>(window)];
    if (w.Kind != WK_SIDE && w.Kind != WK_POCKET) return false;
    const int64_t aw = w.Kind == WK_POCKET ? field.FieldW : field.Wins[MW_SIDE0].ContentW;
    const int64_t ah = w.Kind == WK_POCKET ? field.FieldH : field.Wins[MW_SIDE0].ContentH;
    const int64_t c = std::min<int64_t>(40, game.JigP.TileS);
    const int32_t n = PieceCount(game);
    const int32_t frame = HasFramePiece(game.JigP) ? n - 1 : -1;
    bool moved = false;

    ForEachGroupRun(game, [&](int32_t first, int32_t end) {
        const TPiece& head = RunPiece(game, first);
        if (head.Win != w.Index) return;
        auto moveRun = [&](int64_t dx, int64_t dy) {
            for (int32_t j = first; j < end; ++j) detail::MoveBy(RunPiece(game, j), dx, dy);
            moved = true;
        };
        // A runaway coordinate (a damaged saved game, an endless drag) is
        // first brought back to 0 on its axis.
        if (head.X < -kRunaway || head.X > kRunaway) moveRun(-int64_t{head.X}, 0);
        if (head.Y < -kRunaway || head.Y > kRunaway) moveRun(0, -int64_t{head.Y});

        bool hasFrame = false;
        for (int32_t j = first; j < end && !hasFrame; ++j) hasFrame = game.GroupOrder[static_cast<size_t>(j)].Piece == frame;
        if (hasFrame) {
            const TPiece& f = game.Pieces[static_cast<size_t>(frame)];
            const int64_t X = f.X, Y = f.Y;
            int64_t dx, dy;
            if (mode == 1) {  // stands out by at most 40 pixels
                dx = Correction(X + 40, X + f.RotW - 40, aw);
                dy = Correction(Y + 40, Y + f.RotH - 40, ah);
            } else {  // at least 40 pixels stay inside
                dx = Correction(X + f.RotW - 40, X + 40, aw);
                dy = Correction(Y + f.RotH - 40, Y + 40, ah);
            }
            if (dx != 0 || dy != 0) moveRun(dx, dy);
            return;
        }
        bool anyInside = false, anyOut = false;
        int64_t bestX = 0, bestY = 0;
        // Corrections of far-off pieces reach 2^33; their squares need more than 64 bits.
        __int128 bestLen = 0;
        for (int32_t j = first; j < end; ++j) {
            const TPiece& p = RunPiece(game, j);
            const int64_t X = p.X, Y = p.Y;
            int64_t dx, dy;
            if (mode == 1) {  // the middle half inside
                dx = Correction(X + p.RotW / 4, X + p.RotW - p.RotW / 4, aw);
                dy = Correction(Y + p.RotH / 4, Y + p.RotH - p.RotH / 4, ah);
            } else {  // at least s pixels inside
                const int64_t sx = std::min<int64_t>(c, int64_t{p.RotW} * 3 / 4);
                const int64_t sy = std::min<int64_t>(c, int64_t{p.RotH} * 3 / 4);
                dx = Correction(X + p.RotW - sx, X + sx, aw);
                dy = Correction(Y + p.RotH - sy, Y + sy, ah);
            }
            if (dx == 0 && dy == 0) {
                anyInside = true;
                continue;
            }
            const __int128 len = static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy;
            if (!anyOut || len < bestLen) {
                bestX = dx;
                bestY = dy;
                bestLen = len;
                anyOut = true;
            }
        }
        if (anyOut && (mode == 1 || !anyInside)) moveRun(bestX, bestY);
    });

    if (moved) {
        if (w.Kind == WK_POCKET) host.UpdateWindowExtent(window);
        game.Play.DirtyMode = TDirtyMode::All;
    }
    host.SetModified();
    return moved;
}

void PullPiecesIntoAllWindows(TGameState& game, TPlayField& field, TEngineHost& host) {
    for (int i = 0; i < kFloatWinCount; ++i) {
        const uint8_t kind = field.Wins[static_cast<size_t>(i)].Kind;
        if (kind == WK_SIDE || kind == WK_POCKET) PullPiecesIntoWindow(game, field, host, i, 1);
    }
}

// --- Resizing ---------------------------------------------------------------------

void RescaleGroupPositions(TGameState& game, const TPlayField& field, bool jigLoaded, uint8_t window,
                           int32_t oldW, int32_t oldH) {
    if (!jigLoaded) return;
    SortGroupOrder(game);
    ForEachGroupRun(game, [&](int32_t first, int32_t end) {
        int64_t left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
        for (int32_t j = first; j < end; ++j) {
            const TPiece& p = RunPiece(game, j);
            if (p.Win != window) continue;
            const int64_t r = int64_t{p.X} + p.RotW - 1, b = int64_t{p.Y} + p.RotH - 1;
            if (!any) {
                left = p.X, top = p.Y, right = r, bottom = b;
                any = true;
            } else {
                left = std::min<int64_t>(left, p.X), top = std::min<int64_t>(top, p.Y);
                right = std::max(right, r), bottom = std::max(bottom, b);
            }
        }
        if (!any) return;
        const double cx = static_cast<double>(left + right) / 2, cy = static_cast<double>(top + bottom) / 2;
        auto shift = [](double fieldSize, double centre, int32_t old) -> int64_t {
            if (old == 0) return 0;
            const double v = fieldSize * centre / old - centre;
            // Far beyond any field: leave it to pulling into view.
            if (!(std::fabs(v) < 1e9)) return 0;
            return Round(v);
        };
        const int64_t dx = shift(field.FieldW, cx, oldW), dy = shift(field.FieldH, cy, oldH);
        for (int32_t j = first; j < end; ++j) {
            TPiece& p = RunPiece(game, j);
            if (p.Win == window) detail::MoveBy(p, dx, dy);
        }
    });
}

}  // namespace px
