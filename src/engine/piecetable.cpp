#include "engine/piecetable.h"

#include <algorithm>
#include <array>

#include "engine/mathutil.h"
#include "engine/piecetable_internal.h"

namespace px {

bool AllocPieceTable(TGameState& game, int32_t n) {
    FreePieceTable(game);
    if (n < 0 || n > kMaxPieces + 1) return false;
    // Zeroed, so nothing uninitialised can reach a saved game.
    game.Pieces.assign(static_cast<size_t>(n), TPiece{});
    // The order list is filled by the first sort, with one entry per live
    // piece: the spare record must never be drawn or hit.
    game.GroupOrder.clear();
    game.GroupOrder.reserve(static_cast<size_t>(n));
    return true;
}

void FreePieceTable(TGameState& game) {
    game.Pieces.clear();
    game.Pieces.shrink_to_fit();
    game.GroupOrder.clear();
    game.GroupOrder.shrink_to_fit();
}

int32_t PieceCount(const TGameState& game) {
    const int32_t n = game.JigP.TotalTileNum;
    if (n <= 0) return 0;
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), game.Pieces.size()));
}

// The draw order only has to be ordered by group: pieces of one group never
// overlap, so their order among themselves is free, and index order is the
// cheapest to keep. A stable radix sort on the group id gives exactly that
// in linear time; the pick-up sorts twice and must stay far below a
// millisecond with thousands of pieces.
std::vector<TGroupOrderItem>& SortGroupOrder(TGameState& game, bool descending) {
    const int32_t n = PieceCount(game);
    auto& order = game.GroupOrder;
    // Exactly one entry per live piece: the drawing and the hit test both walk
    // the whole list, and an entry for the table's spare record would draw
    // piece 0 a second time, on top of everything.
    order.resize(static_cast<size_t>(n));
    if (n == 0) return order;

    // Sort keys: the id with its sign bit flipped orders as unsigned; for
    // descending order its complement.
    const uint32_t flip = descending ? 0x7FFFFFFFu : 0x80000000u;
    std::vector<uint32_t> keys(static_cast<size_t>(n));
    bool sorted = true;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t k = static_cast<uint32_t>(game.Pieces[static_cast<size_t>(i)].Group) ^ flip;
        keys[static_cast<size_t>(i)] = k;
        if (i > 0 && k < keys[static_cast<size_t>(i) - 1]) sorted = false;
    }
    if (sorted) {
        for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = {game.Pieces[static_cast<size_t>(i)].Group, i};
        return order;
    }

    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (uint32_t k : keys)
        for (int d = 0; d < 4; ++d) ++counts[static_cast<size_t>(d)][(k >> (8 * d)) & 0xFF];
    std::vector<int32_t> idx(static_cast<size_t>(n)), tmp(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = i;
    for (int d = 0; d < 4; ++d) {
        auto& c = counts[static_cast<size_t>(d)];
        // A digit all keys share moves nothing.
        if (std::find(c.begin(), c.end(), static_cast<uint32_t>(n)) != c.end()) continue;
        uint32_t sum = 0;
        for (auto& v : c) {
            const uint32_t here = v;
            v = sum;
            sum += here;
        }
        for (int32_t i : idx) tmp[c[(keys[static_cast<size_t>(i)] >> (8 * d)) & 0xFF]++] = i;
        idx.swap(tmp);
    }
    for (int32_t j = 0; j < n; ++j) {
        const int32_t i = idx[static_cast<size_t>(j)];
        order[static_cast<size_t>(j)] = {game.Pieces[static_cast<size_t>(i)].Group, i};
    }
    return order;
}

TPieceRect GetPieceRectForRotation(const TJigParams& jig, const TPiece& p, int rot) {
    // The mask carries kMaskStrip extra columns and rows at its right and
    // bottom; a turn keeps them there, hence the strip in the formulas.
    // Worked in 64 bits: the box fields of a saved game are not trusted.
    const int64_t maskW = int64_t{jig.ImageW} + kMaskStrip;
    const int64_t maskH = int64_t{jig.ImageH} + kMaskStrip;
    int64_t x, y, w, h;
    switch (rot & 3) {
        case 0:
            x = p.SrcX, y = p.SrcY, w = p.SrcW, h = p.SrcH;
            break;
        case 1:  // turned mask: maskH wide, maskW high
            w = p.SrcH, h = p.SrcW;
            x = maskH - w - p.SrcY - kMaskStrip;
            y = p.SrcX;
            break;
        case 2:
            w = p.SrcW, h = p.SrcH;
            x = maskW - w - p.SrcX - kMaskStrip;
            y = maskH - h - p.SrcY - kMaskStrip;
            break;
        default:  // 3
            w = p.SrcH, h = p.SrcW;
            x = p.SrcY;
            y = maskW - h - p.SrcX - kMaskStrip;
            break;
    }
    return {detail::Clamp32(x), detail::Clamp32(y), detail::Clamp32(w), detail::Clamp32(h)};
}

void ComputePieceSourceRect(const TJigParams& jig, TPiece& p) {
    const TPieceRect r = GetPieceRectForRotation(jig, p, p.Rot);
    p.RotX = r.X;
    p.RotY = r.Y;
    p.RotW = r.W;
    p.RotH = r.H;
}

int32_t CountGroupsInWindow(TGameState& game, const TFloatWin& window, bool resort) {
    if (resort) SortGroupOrder(game);
    const int32_t n = std::min(PieceCount(game), static_cast<int32_t>(game.GroupOrder.size()));
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TGroupOrderItem& e = game.GroupOrder[static_cast<size_t>(i)];
        if (e.Piece < 0 || e.Piece >= n) continue;
        if (game.Pieces[static_cast<size_t>(e.Piece)].Win != window.Index) continue;
        if (i == 0 || e.Group != game.GroupOrder[static_cast<size_t>(i) - 1].Group) ++count;
    }
    return count;
}

// --- Group ids -------------------------------------------------------------------

namespace {

// Renumbers densely from 0 by the order of (first key, group), the pieces'
// index breaking no ties (equal keys are one group).
template <typename KeyOf>
void RenumberGroups(TGameState& game, KeyOf keyOf) {
    const int32_t n = PieceCount(game);
    std::vector<std::pair<int64_t, int32_t>> keys(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = {keyOf(game.Pieces[static_cast<size_t>(i)]), i};
    std::sort(keys.begin(), keys.end());
    int32_t id = -1;
    for (size_t j = 0; j < keys.size(); ++j) {
        if (j == 0 || keys[j].first != keys[j - 1].first) ++id;
        game.Pieces[static_cast<size_t>(keys[j].second)].Group = id;
    }
}

}  // namespace

bool CompactGroupIds(TGameState& game) {
    const int32_t n = PieceCount(game);
    bool inRange = true;
    for (int32_t i = 0; i < n && inRange; ++i) {
        const int32_t g = game.Pieces[static_cast<size_t>(i)].Group;
        inRange = g >= 0 && g < n;
    }
    if (inRange) return false;
    RenumberGroups(game, [](const TPiece& p) { return static_cast<int64_t>(p.Group); });
    return true;
}

void RaiseGroups(TGameState& game, bool selection) {
    const int32_t n = PieceCount(game);
    CompactGroupIds(game);
    if (!selection) {
        const int32_t held = game.Play.HeldPiece;
        if (held >= 0 && held < n && !IsInWeightGroup(game, held)) {
            // The held group takes the top id n - 1; the ids above it close
            // the gap. With every id below n no other group can end on n - 1.
            const int32_t g = game.Pieces[static_cast<size_t>(held)].Group;
            for (int32_t i = 0; i < n; ++i) {
                int32_t& id = game.Pieces[static_cast<size_t>(i)].Group;
                if (id == g)
                    id = n - 1;
                else if (id > g)
                    --id;
            }
        }
    } else {
        // The selected pieces above everything, then dense ids in drawing
        // order. Keys in 64 bits: adding above the top id cannot overflow.
        RenumberGroups(game, [](const TPiece& p) {
            return static_cast<int64_t>(p.Group) + (p.Selected ? (int64_t{1} << 32) : 0);
        });
    }
    SortGroupOrder(game);
}

bool IsInWeightGroup(const TGameState& game, int32_t piece) {
    const int32_t w = game.Play.WeightPiece;
    const int32_t n = PieceCount(game);
    if (w < 0 || w >= n || piece < 0 || piece >= n) return false;
    return game.Pieces[static_cast<size_t>(piece)].Group == game.Pieces[static_cast<size_t>(w)].Group;
}

void MakeWeightGroupFirst(TGameState& game) {
    const int32_t w = game.Play.WeightPiece;
    const int32_t n = PieceCount(game);
    if (w >= 0 && w < n) {
        CompactGroupIds(game);
        const int32_t g = game.Pieces[static_cast<size_t>(w)].Group;
        for (int32_t i = 0; i < n; ++i) {
            int32_t& id = game.Pieces[static_cast<size_t>(i)].Group;
            if (id == g)
                id = 0;
            else if (id < g)
                ++id;
        }
    }
    SortGroupOrder(game);
}

// --- Solved test and progress --------------------------------------------------

void CheckSolved(TGameState& game, const TPlayField& field, TEngineHost& host) {
    if (game.Play.bSolved) return;
    const int32_t n = PieceCount(game);
    if (n == 0) return;
    const TPiece& first = game.Pieces[0];
    // Piece 0 must be turned home too: with one piece nothing else says so,
    // and a turned solved picture would be drawn and saved turned.
    if (first.Rot != 0) return;
    for (int32_t i = 1; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Group != first.Group || p.Rot != 0) return;
    }
    game.Play.bSolved = 1;
    host.SetSaveImageEnabled(true);
    const int64_t dx = int64_t{field.FieldW - game.JigP.ImageW} / 2 - first.X;
    const int64_t dy = int64_t{field.FieldH - game.JigP.ImageH} / 2 - first.Y;
    for (int32_t i = 0; i < n; ++i) detail::MoveBy(game.Pieces[static_cast<size_t>(i)], dx, dy);
    host.SetModified();
    game.Play.DirtyMode = TDirtyMode::All;
    host.RedrawField();
    host.PlaySound("win.wav", kSoundFileName | kSoundAsync);
    host.ShowFinishDialog();
}

bool GetSolveProgress(TGameState& game, bool jigLoaded, int32_t& unsolved, int32_t& percent) {
    unsolved = -1;
    percent = -1;
    const int32_t n = PieceCount(game);
    // An empty table has no progress to give (and would divide by zero).
    if (!jigLoaded || n == 0) return false;
    const auto& order = SortGroupOrder(game);
    int32_t groups = 1;
    for (int32_t i = 1; i < n; ++i)
        if (order[static_cast<size_t>(i)].Group != order[static_cast<size_t>(i) - 1].Group) ++groups;
    unsolved = groups == n ? n : groups - 1;
    percent = game.Play.bSolved ? 100 : Round(static_cast<double>(n - unsolved) * 100.0 / n);
    return true;
}

}  // namespace px
