// Field drawing: windows and their pieces stacked into the back buffer, the
// rubber-band tint, the join star and the one redraw entry point.
#include <algorithm>
#include <cstring>
#include <vector>

#include "field/render.h"
#include "field/render_internal.h"
#include "field/render_memory.h"
#include "imaging/draw.h"
#include "imaging/simd.h"

namespace px {

using render::HasArea;
using render::Meet;
using render::Unite;

namespace {

constexpr TColor kFieldGrey = 0x989898;

// The group of the held piece, -1 when none is held.
int32_t HeldGroup(const TGameState& g) {
    const int32_t h = g.Play.HeldPiece;
    if (h < 0 || h >= PieceCount(g)) return -1;
    return g.Pieces[static_cast<size_t>(h)].Group;
}

bool IsMoving(const TPiece& p, int32_t heldGroup) {
    return p.Selected != 0 || (heldGroup >= 0 && p.Group == heldGroup);
}

const TDib* Texture(const TFieldRender& r) { return r.BkgTexture.Dib.Width > 0 ? &r.BkgTexture.Dib : nullptr; }

// Hands fn, in stacking order, each piece of win that may show within
// clip; with an index (fresh for the game as it stands), only those whose
// box may meet clip are looked at.
template <class Fn>
void ForWindowPieces(const TGameState& g, const TBox& clip, const TFloatWin& win, const TPieceIndex* index, Fn fn) {
    const int32_t n = PieceCount(g);
    auto visit = [&](const TGroupOrderItem& e) {
        if (e.Piece < 0 || e.Piece >= n) return;
        if (g.Pieces[static_cast<size_t>(e.Piece)].Win != win.Index) return;
        fn(e.Piece);
    };
    if (index == nullptr) {
        for (const TGroupOrderItem& e : g.GroupOrder) visit(e);
        return;
    }
    TBox area;
    if (!Meet(win.Client, clip, area)) return;
    // The part of the window's content that shows in clip.
    const int64_t dx = int64_t{win.Client.Left} - win.ScrollX, dy = int64_t{win.Client.Top} - win.ScrollY;
    TBox content;
    BoxSetXYWH(content, static_cast<int32_t>(std::clamp<int64_t>(area.Left - dx, INT32_MIN / 2, INT32_MAX / 2)),
               static_cast<int32_t>(std::clamp<int64_t>(area.Top - dy, INT32_MIN / 2, INT32_MAX / 2)), area.Width,
               area.Height);
    thread_local std::vector<uint32_t> found;
    index->Query(win.Index, content, found);
    for (uint32_t k : found)
        if (k < g.GroupOrder.size()) visit(g.GroupOrder[k]);
}

// Draws the pieces of win within clip in stacking order.
void DrawWindowPieces(TFieldScene& s, const TDib& target, const TBox& clip, const TFloatWin& win, bool skipMoving,
                      const TPieceStyle& style, const TPieceIndex* index) {
    const TGameState& g = s.Game;
    const int32_t held = skipMoving ? HeldGroup(g) : -1;
    // Each piece is drawn while the next one's memory is fetched.
    int32_t last = -1;
    ForWindowPieces(g, clip, win, index, [&](int32_t i) {
        if (skipMoving && IsMoving(g.Pieces[static_cast<size_t>(i)], held)) return;
        if (!PrefetchPiece(s, target, clip, win, i, style)) return;
        if (last >= 0) DrawPiece(s, target, clip, win, last, style);
        last = i;
    });
    if (last >= 0) DrawPiece(s, target, clip, win, last, style);
}

void DrawThumbnail(const TFieldRender& r, const TDib& target, const TBox& clip, const TFloatWin& win) {
    const TDib& thumb = r.ThumbDib.Dib;
    TBox area;
    if (thumb.Width <= 0 || !Meet(win.Client, clip, area)) return;
    DibCopyRect(target, area.Left, area.Top, area.Width, area.Height, thumb, area.Left - win.Client.Left,
                area.Top - win.Client.Top);
}

// The most pixels of carried pieces kept read during a drag; a larger
// selection is read afresh every frame.
constexpr int64_t kCarriedPixels = int64_t{4} << 20;

bool IsFramePiece(const TGameState& g, int32_t i) { return HasFramePiece(g.JigP) && i == PieceCount(g) - 1; }

// The carried entry of piece i when it still matches the piece, else null.
const TCarriedPiece* Carried(const TFieldRender& r, const TPiece& p, int32_t i, const TPieceStyle& style) {
    if (i < 0 || static_cast<size_t>(i) >= r.CarriedAt.size()) return nullptr;
    const int32_t at = r.CarriedAt[static_cast<size_t>(i)];
    if (at < 0) return nullptr;
    const TCarriedPiece& c = r.Carried[static_cast<size_t>(at)];
    const int32_t ww = style.BorderReach();
    const bool same = c.Rot == p.Rot && c.W == p.RotW + ww && c.H == p.RotH + ww && c.Selected == (p.Selected != 0) &&
                      c.Style == style;
    return same ? &c : nullptr;
}

// Held group and selection, drawn into the window of the held piece.
void DrawMovingPieces(TFieldScene& s, const TDib& target, const TBox& clip, const TPieceStyle& style) {
    const TGameState& g = s.Game;
    const int32_t held = HeldGroup(g);
    const TFloatWin* win = nullptr;
    if (held >= 0)
        win = s.Field.Window(g.Pieces[static_cast<size_t>(g.Play.HeldPiece)].Win);
    else if (s.Field.HasCurrent())
        win = &s.Field.Current();
    if (win == nullptr) return;
    const int32_t n = PieceCount(g);
    for (const TGroupOrderItem& e : g.GroupOrder) {
        if (e.Piece < 0 || e.Piece >= n) continue;
        const TPiece& p = g.Pieces[static_cast<size_t>(e.Piece)];
        if (!IsMoving(p, held)) continue;
        const TCarriedPiece* c = Carried(s.Render, p, e.Piece, style);
        if (c == nullptr) {
            DrawPiece(s, target, clip, *win, e.Piece, style);
            continue;
        }
        TBox view;
        int32_t x = 0, y = 0;
        if (!Meet(win->Client, clip, view)) return;
        if (render::PiecePlace(*win, p, x, y)) DrawCarriedPiece(*c, target, view, x, y);
    }
}

// Reads the rows of the carried pieces once and makes them ready to draw,
// as far as kCarriedPixels goes.
void ReadCarriedPieces(TFieldScene& s) {
    TFieldRender& r = s.Render;
    r.Carried.clear();
    const TGameState& g = s.Game;
    const int32_t n = PieceCount(g);
    r.CarriedAt.assign(static_cast<size_t>(n), -1);
    const int32_t held = HeldGroup(g);
    const TPieceStyle style = SceneStyle(s);
    const int32_t ww = style.BorderReach();
    int64_t budget = kCarriedPixels;
    TPieceRow row;
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        if (!IsMoving(p, held) || p.Rot > 3 || IsFramePiece(g, i)) continue;
        const TPiecePixels pixels(g, i, p.Rot);
        const TPieceRect& box = pixels.Box();
        const int32_t w = box.W + ww, h = box.H + ww;
        const int64_t area = int64_t{w} * h;
        if (w <= 0 || h <= 0 || w != p.RotW + ww || h != p.RotH + ww || area > budget) continue;
        budget -= area;
        TCarriedPiece c;
        c.Rot = p.Rot;
        BeginCarriedPiece(c, w, h, style, p.Selected != 0);
        for (int32_t y = box.Y; y < box.Y + h; ++y) {
            pixels.ReadRow(box.X, y, w, row);
            AddCarriedRow(c, row);
        }
        r.CarriedAt[static_cast<size_t>(i)] = static_cast<int32_t>(r.Carried.size());
        r.Carried.push_back(std::move(c));
    }
}

void ForgetCarriedPieces(TFieldRender& r) {
    int64_t bytes = 0;
    for (const TCarriedPiece& c : r.Carried)
        bytes += static_cast<int64_t>(c.RowRuns.capacity() * sizeof(uint32_t) + c.Runs.capacity() * sizeof(TCarriedRun) +
                                      c.Solid.capacity() + c.Keep.capacity() * sizeof(uint16_t));
    std::vector<TCarriedPiece>().swap(r.Carried);
    std::vector<int32_t>().swap(r.CarriedAt);
    ReturnFreedMemory(bytes);
}

}  // namespace

TBox FieldBox(const TFieldScene& s) {
    TBox b;
    BoxSetXYWH(b, 0, 0, s.Field.FieldW, s.Field.FieldH);
    return b;
}

TPieceStyle SceneStyle(const TFieldScene& s) {
    const TReliefOptions& r = s.Field.Opts.Relief;
    return MakePieceStyle(r.EmbossStyle, r.WoodStyle, r.WoodWidth, s.Render.WoodColor);
}

bool SizeFieldBuffers(TFieldScene& s) {
    const int32_t w = s.Field.FieldW, h = s.Field.FieldH;
    TFieldRender& r = s.Render;
    for (TDib* d : {&r.BackBuffer.Dib, &r.DragBuffer.Dib}) {
        if (d->Width == w && d->Height == h && d->Bits) continue;
        if (w <= 0 || h <= 0) {
            DibFree(*d);
            continue;
        }
        DibCreate24(*d, w, h);
        if (d->Width != w) return false;
        if (d == &r.BackBuffer.Dib) DibFillRect(*d, 0, 0, w, h, kFieldGrey);
    }
    r.DragMode = TDragLayerMode::None;
    return true;
}

void RubberBandTint(TFieldScene& s, const TBox& clip) {
    const TDib& back = s.Render.BackBuffer.Dib;
    const TBox& rb = s.Game.Play.RubberBand;
    if (!s.Field.HasCurrent() || back.Bits == nullptr || rb.Width == 0 || rb.Height == 0) return;
    const TFloatWin& w = s.Field.Current();
    // Drawn up or to the left, the band's edges come swapped.
    const int32_t l = std::min(rb.Left, rb.Right), r = std::max(rb.Left, rb.Right);
    const int32_t t = std::min(rb.Top, rb.Bottom), b = std::max(rb.Top, rb.Bottom);
    const int32_t dx = w.Client.Left - w.ScrollX, dy = w.Client.Top - w.ScrollY;
    TBox band, all, area;
    BoxSetLTRB(band, l + dx, t + dy, r + dx, b + dy);
    BoxSetXYWH(all, 0, 0, back.Width, back.Height);
    if (!Meet(band, w.Client, area) || !Meet(area, clip, area) || !Meet(area, all, area)) return;
    for (int32_t y = area.Top; y <= area.Bottom; ++y) {
        uint8_t* p = DibPixelPtr(back, area.Left, y);
        for (int32_t i = 0; i < 3 * area.Width; ++i) p[i] = static_cast<uint8_t>(p[i] + ((240 - p[i]) * 128) / 256);
    }
}

namespace {

// Whether window index is drawn in a composition of clip in mode.
bool WindowDrawn(const TPlayField& f, uint8_t index, const TBox& clip, int mode) {
    if (index >= kFloatWinCount) return false;
    const TFloatWin& win = f.Wins[index];
    TBox area;
    if (!win.Visible || !Meet(win.Bounds, clip, area)) return false;
    if (mode == CF_OTHER_WINS && f.CurWin == index) return false;
    if (mode == CF_CUR_WIN && f.CurWin != index) return false;
    return true;
}

bool WalksWindows(int mode) {
    return mode == CF_ALL || mode == CF_STILL || mode == CF_OTHER_WINS || mode == CF_CUR_WIN || mode == CF_NO_TINT;
}

// Whether a composition of clip in mode draws every piece the field
// shows, but for those a drag carries: the pieces it leaves out are then
// nowhere on view.
bool DrawsWholeView(const TFieldScene& s, const TBox& clip, int mode) {
    TBox area;
    const TBox all = FieldBox(s);
    return (mode == CF_ALL || mode == CF_STILL || mode == CF_NO_TINT) && Meet(clip, all, area) &&
           area.Left == all.Left && area.Top == all.Top && area.Width == all.Width && area.Height == all.Height;
}

// Makes the cache entries of the pieces a composition of clip in mode
// will draw, where missing or stale, before any drawing starts: the
// bands then only read the cache. Spread over the pool when given. A
// composition of the whole view gives back the entries of the pieces it
// does not draw.
void CachePieces(TFieldScene& s, const TBox& clip, int mode, const TPieceIndex* index, TRenderPool* pool) {
    if (!simd::UseAvx2() || !s.JigLoaded || !WalksWindows(mode)) return;
    TPieceCache& cache = s.Render.Pieces;
    const TGameState& g = s.Game;
    cache.Prepare(g);
    cache.NewRound();
    const int32_t ww = SceneStyle(s).BorderReach();
    const int32_t held = mode == CF_STILL ? HeldGroup(g) : -1;
    thread_local std::vector<int32_t> todo;
    todo.clear();
    for (uint8_t w : s.Field.WinOrder) {
        if (!WindowDrawn(s.Field, w, clip, mode)) continue;
        const TFloatWin& win = s.Field.Wins[w];
        if (win.Kind == WK_THUMB) continue;
        ForWindowPieces(g, clip, win, index, [&](int32_t i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            if (p.Rot > 3 || (mode == CF_STILL && IsMoving(p, held)) || !PieceShows(g, clip, win, i, ww)) return;
            cache.Shown(i);
            todo.push_back(i);
        });
    }
    // Room given back first, so a piece refused for want of it may have it now.
    if (DrawsWholeView(s, clip, mode)) cache.GiveBackUnshown();
    std::erase_if(todo, [&cache, &g](int32_t i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        return !cache.Wanted(g, i, GetPieceRectForRotation(g.JigP, p, p.Rot));
    });
    // Below this many, handing out the work costs more than it saves.
    constexpr size_t kPerHelper = 64;
    if (pool == nullptr || todo.size() < 2 * kPerHelper) {
        for (int32_t i : todo) cache.Make(g, i);
        return;
    }
    const int32_t parts = static_cast<int32_t>(std::min<size_t>(todo.size() / kPerHelper, 64));
    const std::vector<int32_t>& list = todo;
    pool->Run(parts, [&cache, &g, &list, parts](int32_t part) {
        const size_t from = list.size() * static_cast<size_t>(part) / static_cast<size_t>(parts);
        const size_t to = list.size() * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
        for (size_t k = from; k < to; ++k) cache.Make(g, list[k]);
    });
}

// ComposeField with the piece index to use (null: walk every piece).
void Compose(TFieldScene& s, const TDib& target, const TBox& clip, int mode, const TPieceIndex* pieces) {
    if (target.Bits == nullptr) return;
    const TPieceStyle style = SceneStyle(s);
    TFieldRender& r = s.Render;
    switch (mode) {
        case CF_MOVING:
            if (s.JigLoaded) DrawMovingPieces(s, target, clip, style);
            return;
        case CF_TINT:
            RubberBandTint(s, clip);
            return;
        case CF_DRAG_COPY: {
            TBox area;
            if (!Meet(clip, FieldBox(s), area)) return;
            DibCopyRect(target, area.Left, area.Top, area.Width, area.Height, r.DragBuffer.Dib, area.Left, area.Top);
            return;
        }
        case CF_ALL:
        case CF_STILL:
        case CF_OTHER_WINS:
        case CF_CUR_WIN:
        case CF_NO_TINT:
            break;
        default:
            return;
    }
    TPlayField& f = s.Field;
    for (uint8_t index : f.WinOrder) {
        if (!WindowDrawn(f, index, clip, mode)) continue;
        const TFloatWin& win = f.Wins[index];
        PaintWindow(target, clip, win, r.Skins, Texture(r));
        if (win.Kind == WK_THUMB) {
            DrawThumbnail(r, target, clip, win);
            continue;
        }
        if (!s.JigLoaded) continue;
        DrawWindowPieces(s, target, clip, win, mode == CF_STILL, style, pieces);
        if (s.Game.Play.DragState == TDragState::RubberBand && f.CurWin == index && mode != CF_NO_TINT)
            RubberBandTint(s, clip);
    }
}

// The piece index made fresh for a composition in mode, or null when the
// mode looks up no pieces. Only the modes that walk the windows do.
const TPieceIndex* FreshIndex(TFieldScene& s, int mode) {
    if (!s.JigLoaded || !WalksWindows(mode)) return nullptr;
    s.Render.Index.Refresh(s.Game, SceneStyle(s).BorderReach());
    return &s.Render.Index;
}

// The index for a composition of clip: only when clip is a small enough
// part of the field for it to pay; a whole field walks every piece anyway.
const TPieceIndex* IndexFor(TFieldScene& s, const TBox& clip, int mode) {
    const int64_t field = int64_t{s.Field.FieldW} * s.Field.FieldH;
    if (int64_t{clip.Width} * clip.Height * 4 > field) return nullptr;
    return FreshIndex(s, mode);
}

}  // namespace

void ComposeField(TFieldScene& s, const TDib& target, const TBox& clip, int mode) {
    const TPieceIndex* index = IndexFor(s, clip, mode);
    CachePieces(s, clip, mode, index, nullptr);
    Compose(s, target, clip, mode, index);
}

void ComposeFieldInBands(TFieldScene& s, const TDib& target, const TBox& clip, int mode) {
    // Bands share nothing they write: each draws only its own rows. There
    // are several bands per core, taken in turn by whichever core is free,
    // so a core the system lends elsewhere for a while holds up no more
    // than its band. A piece cut by a band's edge is read twice, once for
    // each part, so bands stay a few pieces high.
    constexpr int32_t kMinBandRows = 96;
    constexpr int32_t kBandsPerCore = 4;
    if (!s.Render.Pool) s.Render.Pool = std::make_unique<TRenderPool>(RenderPoolHelpers());
    TRenderPool& pool = *s.Render.Pool;
    const int32_t cores = RenderPoolHelpers() + 1;
    const int32_t bands = std::min(cores * kBandsPerCore, clip.Height / kMinBandRows);
    if (cores < 2 || bands < 2 || mode == CF_DRAG_COPY) {
        ComposeField(s, target, clip, mode);
        return;
    }
    // Each band draws only the pieces the index says meet it; the index is
    // made fresh here, before the bands read it side by side.
    const TPieceIndex* index = FreshIndex(s, mode);
    CachePieces(s, clip, mode, index, &pool);
    pool.Run(bands, [&s, &target, &clip, bands, mode, index](int32_t b) {
        const int32_t top = clip.Top + static_cast<int32_t>(int64_t{clip.Height} * b / bands);
        const int32_t bottom = clip.Top + static_cast<int32_t>(int64_t{clip.Height} * (b + 1) / bands) - 1;
        TBox band;
        BoxSetLTRB(band, clip.Left, top, clip.Right, bottom);
        Compose(s, target, band, mode, index);
    });
}

// ---- The join star ----------------------------------------------------------------

void DrawStar(TFieldScene& s) {
    const TPlayState& play = s.Game.Play;
    const int32_t f = play.StarFrame;
    if (f < 0 || f >= play.StarFrameCount || f >= static_cast<int32_t>(kStarSequence.size())) return;
    const int32_t frame = kStarSequence[static_cast<size_t>(f)];
    const TFloatWin* win = s.Field.Window(play.StarWin);
    const TDib& strip = s.Render.StarDib.Dib;
    if (frame < 0 || win == nullptr || strip.Width <= 0) return;
    TBox clip;
    if (!Meet(win->Client, FieldBox(s), clip)) return;
    DibBlitKeyed(s.Render.BackBuffer.Dib, play.StarX, play.StarY, kStarSize, kStarSize, strip, frame * (kStarSize + 1),
                 0, kStarSize, kStarSize, clip, 0xFFFFFF);
}

// ---- The drag layer -------------------------------------------------------------------

namespace {

// The composition of the still part and of the moving part per drag mode.
// The weight icon has no moving part composed: it is drawn over the field.
int StillMode(TDragLayerMode dragMode) {
    switch (dragMode) {
        case TDragLayerMode::Weight: return CF_ALL;
        case TDragLayerMode::Held: return CF_STILL;
        case TDragLayerMode::Window: return CF_OTHER_WINS;
        case TDragLayerMode::RubberBand: return CF_NO_TINT;
        default: return -1;
    }
}
int MovingMode(TDragLayerMode dragMode) {
    switch (dragMode) {
        case TDragLayerMode::Held: return CF_MOVING;
        case TDragLayerMode::Window: return CF_CUR_WIN;
        case TDragLayerMode::RubberBand: return CF_TINT;
        default: return -1;
    }
}

// Content places beyond this are no place a window shows (with the piece
// size added they still fit 32 bits).
constexpr int32_t kFarContent = 1 << 29;

// Where the moving part lies on the field now; sets MovingBox. The pieces'
// box reaches as far right and down as their border does.
TBox MovingScreenBox(TFieldScene& s) {
    TFieldRender& r = s.Render;
    TPlayField& f = s.Field;
    const TGameState& g = s.Game;
    TBox none, shown;
    switch (r.DragMode) {
        case TDragLayerMode::Held: {
            const int32_t held = HeldGroup(g);
            const TFloatWin* win = held >= 0 ? f.Window(g.Pieces[static_cast<size_t>(g.Play.HeldPiece)].Win)
                                             : (f.HasCurrent() ? &f.Current() : nullptr);
            BoxClear(r.MovingBox);
            const int32_t n = PieceCount(g);
            for (int32_t i = 0; i < n; ++i) {
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                int32_t x = 0, y = 0;
                if (!IsMoving(p, held) || win == nullptr || !render::PiecePlace(*win, p, x, y)) continue;
                if (p.X < -kFarContent || p.X > kFarContent || p.Y < -kFarContent || p.Y > kFarContent) continue;
                BoxInclude(r.MovingBox, p.X, p.Y, p.X + p.RotW - 1, p.Y + p.RotH - 1);
            }
            if (win == nullptr || !HasArea(r.MovingBox)) return none;
            const TPieceStyle style = SceneStyle(s);
            const int32_t ww = style.BorderReach();
            const int32_t dx = win->Client.Left - win->ScrollX, dy = win->Client.Top - win->ScrollY;
            BoxSetLTRB(shown, r.MovingBox.Left + dx, r.MovingBox.Top + dy, r.MovingBox.Right + dx + ww,
                       r.MovingBox.Bottom + dy + ww);
            Meet(shown, win->Client, shown);
            break;
        }
        case TDragLayerMode::Weight: {
            // The weight icon: it is drawn over the restored field, so its
            // old place must be restored when it moves on.
            const TWeightState& w = r.Weight;
            if (!w.Placing) return none;
            BoxSetXYWH(r.MovingBox, w.DrawX, w.DrawY, w.IconW, w.IconH);
            shown = r.MovingBox;
            break;
        }
        case TDragLayerMode::Window:
            if (!f.HasCurrent()) return none;
            r.MovingBox = f.Current().Bounds;
            shown = r.MovingBox;
            break;
        case TDragLayerMode::RubberBand: {
            if (!f.HasCurrent()) return none;
            const TBox& rb = g.Play.RubberBand;
            const TFloatWin& w = f.Current();
            const int32_t dx = w.Client.Left - w.ScrollX, dy = w.Client.Top - w.ScrollY;
            BoxSetLTRB(r.MovingBox, std::min(rb.Left, rb.Right), std::min(rb.Top, rb.Bottom),
                       std::max(rb.Left, rb.Right), std::max(rb.Top, rb.Bottom));
            BoxSetLTRB(shown, r.MovingBox.Left + dx, r.MovingBox.Top + dy, r.MovingBox.Right + dx,
                       r.MovingBox.Bottom + dy);
            Meet(shown, w.Client, shown);
            break;
        }
        default:
            return none;
    }
    Meet(shown, FieldBox(s), shown);
    return shown;
}

// The still field with the moving part on it, within area.
void RestoreFromDragLayer(TFieldScene& s, const TBox& area) {
    const TDib& back = s.Render.BackBuffer.Dib;
    ComposeField(s, back, area, CF_DRAG_COPY);
    const int moving = MovingMode(s.Render.DragMode);
    if (moving >= 0) ComposeField(s, back, area, moving);
}

// Recomposes area of the back buffer; while a drag layer is current its
// still part is copied rather than composed again.
void Recompose(TFieldScene& s, const TBox& area, bool fromDragLayer) {
    if (fromDragLayer && s.Render.DragMode != TDragLayerMode::None)
        RestoreFromDragLayer(s, area);
    else
        ComposeField(s, s.Render.BackBuffer.Dib, area, CF_ALL);
}

// The overlays of every redraw. The magnifier shows the field below it, so
// its box is always recomposed first: otherwise it would read its own last
// picture and magnify that.
TBox Overlays(TFieldScene& s, TBox dirty, bool fullyComposed, bool fromDragLayer) {
    const TFloatWin& glass = s.Field.GlassWin;
    TBox box;
    if (glass.Visible && Meet(glass.Bounds, FieldBox(s), box)) {
        if (!fullyComposed) Recompose(s, box, fromDragLayer);
        Unite(dirty, box);
    }
    DrawStar(s);
    DrawWeight(s.Render.BackBuffer.Dib, FieldBox(s), s.Render.Weight, s.Render.WeightIcon.Dib);
    if (glass.Visible) DrawGlass(s);
    return dirty;
}

}  // namespace

void RedrawDragLayer(TFieldScene& s, TDragLayerMode mode) {
    const int still = StillMode(mode);
    TFieldRender& r = s.Render;
    if (still < 0 || r.BackBuffer.Dib.Bits == nullptr || r.DragBuffer.Dib.Bits == nullptr) return;
    const TBox all = FieldBox(s);
    ComposeFieldInBands(s, r.DragBuffer.Dib, all, still);
    r.DragMode = mode;
    if (mode == TDragLayerMode::Held && s.JigLoaded)
        ReadCarriedPieces(s);
    else
        ForgetCarriedPieces(r);
    r.DragShown = MovingScreenBox(s);
    RestoreFromDragLayer(s, all);
    r.Pending = all;
}

void RefreshDragLayer(TFieldScene& s) {
    const TPlayState& play = s.Game.Play;
    if (play.DragState == TDragState::Holding && play.HeldPiece != -1)
        RedrawDragLayer(s, TDragLayerMode::Held);
    else if (s.Render.WeightFollowsMouse)
        RedrawDragLayer(s, TDragLayerMode::Weight);
}

void MoveDragLayer(TFieldScene& s, bool windowChanged) {
    TFieldRender& r = s.Render;
    if (r.DragMode == TDragLayerMode::None) return;
    s.Game.Play.DirtyMode = TDirtyMode::DragLayer;
    if (windowChanged && r.DragMode == TDragLayerMode::Held) {
        RedrawDragLayer(s, TDragLayerMode::Held);
        return;
    }
    const TBox now = MovingScreenBox(s);
    TBox area = r.DragShown;
    Unite(area, now);
    if (Meet(area, FieldBox(s), area)) {
        RestoreFromDragLayer(s, area);
        Unite(r.Pending, area);
    }
    r.DragShown = now;
}

void EndDragLayer(TFieldScene& s) {
    s.Render.DragMode = TDragLayerMode::None;
    ForgetCarriedPieces(s.Render);
    BoxClear(s.Render.DragShown);
}

// ---- Redraw --------------------------------------------------------------------------------

TBox RedrawField(TFieldScene& s) {
    TPlayState& play = s.Game.Play;
    TFieldRender& r = s.Render;
    const TDirtyMode mode = play.DirtyMode;
    TBox dirty;
    if (mode == TDirtyMode::None || r.BackBuffer.Dib.Bits == nullptr) return dirty;
    const TBox all = FieldBox(s);
    switch (mode) {
        case TDirtyMode::All:
            ComposeFieldInBands(s, r.BackBuffer.Dib, all, CF_ALL);
            dirty = all;
            break;
        case TDirtyMode::StarBox:
            if (Meet(play.StarBox, all, dirty)) ComposeField(s, r.BackBuffer.Dib, dirty, CF_ALL);
            break;
        case TDirtyMode::DragLayer:
            // What the drag code drew: the area it marked, or, when it
            // marked none (a drawing of its own), the whole field.
            if (!Meet(r.Pending, all, dirty)) dirty = all;
            break;
        default:
            break;
    }
    play.DirtyMode = TDirtyMode::None;
    BoxClear(r.Pending);
    return Overlays(s, dirty, mode == TDirtyMode::All, mode == TDirtyMode::DragLayer);
}

TBox RedrawFieldBox(TFieldScene& s, const TBox& box) {
    TBox dirty;
    if (s.Render.BackBuffer.Dib.Bits == nullptr || !Meet(box, FieldBox(s), dirty)) return dirty;
    Recompose(s, dirty, true);
    return Overlays(s, dirty, false, true);
}

}  // namespace px
