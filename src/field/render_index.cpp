#include "field/render_index.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/piecetable.h"
#include "engine/floatwin_record.h"

namespace px {

namespace {

// Boxes further out than this from the content's origin go to the grid's
// Far list: no grid is stretched over a damaged saved game's numbers.
constexpr int64_t kGridReach = int64_t{1} << 20;
// The most cells a grid has: a window's content wider than that has
// larger cells.
constexpr int64_t kMaxCells = int64_t{1} << 16;

}  // namespace

TPieceIndex::TKey TPieceIndex::KeyOf(const TPiece& p) { return {p.X, p.Y, p.RotW, p.RotH, p.Win}; }

void TPieceIndex::Clear() {
    built_ = false;
    keys_.clear();
    heads_.clear();
    sizes_.clear();
    order_.clear();
    grids_.clear();
}

bool TPieceIndex::Fresh(const TGameState& game, int32_t reach) const {
    const size_t n = static_cast<size_t>(PieceCount(game));
    if (!built_ || reach != reach_ || keys_.size() != n || order_.size() != game.GroupOrder.size()) return false;
    // Every hover redraw asks this of thousands of pieces: one straight
    // loop that gathers any difference, no early way out and no branch. A
    // piece's place and window lie in its first 16 bytes, read as one (SSE2
    // is part of every x86-64) and compared with the bytes kept, the others
    // (group, turn, selection) masked off at the end; its size is 8 more.
    static_assert(offsetof(TPiece, X) == 0 && offsetof(TPiece, Y) == 4 && offsetof(TPiece, Win) == 12 &&
                  sizeof(TPiece) >= 16 && offsetof(TPiece, RotH) == offsetof(TPiece, RotW) + 4);
    const __m128i matters = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, -1, 0, 0, 0);
    __m128i head = _mm_setzero_si128();
    uint64_t size = 0;
    const TPiece* pieces = game.Pieces.data();
    for (size_t i = 0; i < n; ++i) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pieces[i]));
        const __m128i was = _mm_load_si128(reinterpret_cast<const __m128i*>(heads_[i].Bytes));
        head = _mm_or_si128(head, _mm_xor_si128(now, was));
        uint64_t wh;
        std::memcpy(&wh, &pieces[i].RotW, sizeof wh);
        size |= wh ^ sizes_[i];
    }
    const bool diff =
        size != 0 || _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(head, matters), _mm_setzero_si128())) != 0xFFFF;
    return !diff && (order_.empty() || std::memcmp(order_.data(), game.GroupOrder.data(),
                                                   order_.size() * sizeof(TGroupOrderItem)) == 0);
}

void TPieceIndex::Build(const TGameState& game, int32_t reach) {
    Clear();
    const int32_t n = PieceCount(game);
    reach_ = reach;
    keys_.resize(static_cast<size_t>(n));
    heads_.resize(static_cast<size_t>(n));
    sizes_.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        keys_[static_cast<size_t>(i)] = KeyOf(p);
        std::memcpy(heads_[static_cast<size_t>(i)].Bytes, &p, sizeof(THead::Bytes));
        std::memcpy(&sizes_[static_cast<size_t>(i)], &p.RotW, sizeof(uint64_t));
    }
    order_ = game.GroupOrder;
    grids_.assign(kFloatWinCount, TGrid{});

    // Each window's grid spans the boxes of its pieces.
    struct TSpan {
        int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    };
    std::vector<TSpan> spans(kFloatWinCount);
    // A piece's box widened by the border, as it is drawn.
    auto width = [reach](const TKey& k) { return int64_t{k.W} + reach; };
    auto height = [reach](const TKey& k) { return int64_t{k.H} + reach; };
    auto near = [&](const TKey& k) {
        return width(k) > 0 && height(k) > 0 && k.X > -kGridReach && k.Y > -kGridReach &&
               k.X + width(k) < kGridReach && k.Y + height(k) < kGridReach;
    };
    for (const TKey& k : keys_) {
        if (k.Win >= kFloatWinCount || !near(k)) continue;
        TSpan& s = spans[k.Win];
        s.L = std::min<int64_t>(s.L, k.X);
        s.T = std::min<int64_t>(s.T, k.Y);
        s.R = std::max<int64_t>(s.R, k.X + width(k));
        s.B = std::max<int64_t>(s.B, k.Y + height(k));
    }
    for (int w = 0; w < kFloatWinCount; ++w) {
        TGrid& g = grids_[static_cast<size_t>(w)];
        const TSpan& s = spans[static_cast<size_t>(w)];
        if (s.L > s.R) continue;
        g.X0 = s.L;
        g.Y0 = s.T;
        for (;;) {
            g.Cols = static_cast<int32_t>(((s.R - s.L) >> g.Shift) + 1);
            g.Rows = static_cast<int32_t>(((s.B - s.T) >> g.Shift) + 1);
            if (int64_t{g.Cols} * g.Rows <= kMaxCells) break;
            ++g.Shift;
        }
        g.Start.assign(static_cast<size_t>(g.Cols) * g.Rows + 1, 0);
    }
    // Two passes over the order: count each cell's entries, then fill them.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < order_.size(); ++k) {
            const int32_t i = order_[k].Piece;
            if (i < 0 || i >= n) continue;
            const TKey& key = keys_[static_cast<size_t>(i)];
            if (key.Win >= kFloatWinCount) continue;
            TGrid& g = grids_[key.Win];
            if (width(key) <= 0 || height(key) <= 0) continue;  // a box of no pixels is never drawn
            if (!near(key)) {
                if (pass == 1) g.Far.push_back(static_cast<uint32_t>(k));
                continue;
            }
            const int32_t c0 = static_cast<int32_t>((key.X - g.X0) >> g.Shift);
            const int32_t c1 = static_cast<int32_t>((key.X + width(key) - 1 - g.X0) >> g.Shift);
            const int32_t r0 = static_cast<int32_t>((key.Y - g.Y0) >> g.Shift);
            const int32_t r1 = static_cast<int32_t>((key.Y + height(key) - 1 - g.Y0) >> g.Shift);
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c) {
                    const size_t cell = static_cast<size_t>(r) * g.Cols + c;
                    if (pass == 0)
                        ++g.Start[cell + 1];
                    else
                        g.Entries[g.Start[cell]++] = static_cast<uint32_t>(k);
                }
        }
        for (TGrid& g : grids_) {
            if (g.Start.empty()) continue;
            if (pass == 0) {
                for (size_t c = 1; c < g.Start.size(); ++c) g.Start[c] += g.Start[c - 1];
                g.Entries.resize(g.Start.back());
            } else {
                // Filling moved each start to the next cell's: move them back.
                for (size_t c = g.Start.size() - 1; c > 0; --c) g.Start[c] = g.Start[c - 1];
                g.Start[0] = 0;
            }
        }
    }
    built_ = true;
}

void TPieceIndex::Query(int32_t win, const TBox& box, std::vector<uint32_t>& out) const {
    out.clear();
    if (!built_ || win < 0 || win >= static_cast<int32_t>(grids_.size()) || box.Width <= 0 || box.Height <= 0)
        return;
    const TGrid& g = grids_[static_cast<size_t>(win)];
    out = g.Far;
    if (g.Cols > 0) {
        const int64_t c0 = std::max<int64_t>((int64_t{box.Left} - g.X0) >> g.Shift, 0);
        const int64_t c1 = std::min<int64_t>((int64_t{box.Left} + box.Width - 1 - g.X0) >> g.Shift, g.Cols - 1);
        const int64_t r0 = std::max<int64_t>((int64_t{box.Top} - g.Y0) >> g.Shift, 0);
        const int64_t r1 = std::min<int64_t>((int64_t{box.Top} + box.Height - 1 - g.Y0) >> g.Shift, g.Rows - 1);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r * g.Cols + c);
                out.insert(out.end(), g.Entries.begin() + g.Start[cell], g.Entries.begin() + g.Start[cell + 1]);
            }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace px
