/*
 * Keeps, for each piece, the pixels it owns inside its box as compact runs of packed colour and
 * shade, so drawing need not read the picture and masks again. Prepare sizes the table to the
 * piece count and empties it when the relief-map serial or the count changes. Make fills one
 * entry, and Find returns that entry only while the serial, rotation, mask id, box and picture and
 * mask buffers all still match. A byte total is checked against budget_, and an entry that would
 * exceed it is not made, with nothing evicted.
 */
#include "game/render_cache.h"

#include <cstring>
#include <utility>

#include "engine/piecepixels.h"

namespace px {

// Capacity is counted rather than size, so the figure matches the memory held; Make shrinks the
// vectors first.
int64_t TCachedPiece::Bytes() const {
    return static_cast<int64_t>(sizeof(TCachedPiece) + RowRun.capacity() * sizeof(uint32_t) +
                                Runs.capacity() * sizeof(TRun) + Pixels.capacity() * sizeof(uint32_t));
}

void TPieceCache::Clear() {
    // Swapping with an empty vector releases the capacity that clear() would keep.
    std::vector<TCachedPiece>().swap(entries_);
    bytes_.store(0, std::memory_order_relaxed);
    serial_ = 0;
}

void TPieceCache::Prepare(const TGameState& game) {
    const size_t n = static_cast<size_t>(PieceCount(game));
    if (serial_ == game.ReliefMaps.Serial() && entries_.size() == n) return;
    Clear();
    entries_.resize(n);
    serial_ = game.ReliefMaps.Serial();
    // The total starts at the fixed size of the empty entries. Make adds and removes only the
    // share held by the vectors.
    bytes_.store(static_cast<int64_t>(n * sizeof(TCachedPiece)), std::memory_order_relaxed);
}

const TCachedPiece* TPieceCache::Find(const TGameState& game, int32_t i, const TPieceRect& box) const {
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || static_cast<size_t>(i) >= game.Pieces.size())
        return nullptr;
    const TCachedPiece& e = entries_[static_cast<size_t>(i)];
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    const bool same = e.Made && e.Serial == game.ReliefMaps.Serial() && e.Rot == p.Rot && e.Id == p.MaskId &&
                      e.Box == box && e.Picture == game.ImageSlots[IS_PIC].Bits &&
                      e.Mask == game.ImageSlots[IS_MASK].Bits;
    return same ? &e : nullptr;
}

namespace {

// Reads the own pixels of the piece's box, widened by the border as the
// drawing reads it, row by row.
// False when the box is too wide to keep.
bool ReadOwnPixels(const TPiecePixels& pixels, int32_t ww, TCachedPiece& out) {
    const TPieceRect& box = pixels.Box();
    TPiecePixels::TRunPlan plan;
    if (box.W <= 0 || box.H <= 0 || !pixels.PlanRuns(box.X, box.Y, box.W + ww, box.H + ww, plan)) return false;
    const TPiecePixels::TOwnWalk& w = plan.Own;
    // A box with no own rows or columns is kept as an empty entry and counts as success.
    if (w.I0 >= w.I1 || w.J0 >= w.J1) return true;
    // Boxes wider than kMaxWidth are not cached.
    if (w.I1 > TCachedPiece::kMaxWidth) return false;
    out.Row0 = w.J0;
    out.RowRun.reserve(static_cast<size_t>(w.J1 - w.J0) + 1);
    for (int32_t j = w.J0; j < w.J1; ++j) {
        // RowRun holds, for each row, the index of its first run. Together with the final entry
        // added after the loop, the runs of row j span RowRun[j-Row0] up to RowRun[j-Row0+1].
        out.RowRun.push_back(static_cast<uint32_t>(out.Runs.size()));
        int32_t a = 0, e = 0;
        if (!plan.OwnColumns(j, a, e)) continue;
        const TPiecePixels::TOwnRow r = w.RowAt(j, a);
        const uint8_t* mp = r.Mask;
        const uint8_t* cp = r.Colour;
        const uint8_t* sp = r.Shade;
        bool open = false;
        for (int32_t c = a; c < e; ++c, mp += r.MaskCol, cp += r.ColourCol, sp += r.ShadeCol) {
            // A pixel whose mask id is not this piece's ends the current run.
            if (*mp != r.Id) {
                open = false;
                continue;
            }
            if (!open) out.Runs.push_back({static_cast<uint16_t>(c), 0, static_cast<uint32_t>(out.Pixels.size())});
            open = true;
            ++out.Runs.back().Len;
            // The three colour bytes go in the low 24 bits and the shade goes in the top byte.
            out.Pixels.push_back(uint32_t{cp[0]} | uint32_t{cp[1]} << 8 | uint32_t{cp[2]} << 16 | uint32_t{*sp} << 24);
        }
    }
    out.RowRun.push_back(static_cast<uint32_t>(out.Runs.size()));
    return true;
}

}  // namespace

void TPieceCache::Make(const TGameState& game, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || static_cast<size_t>(i) >= game.Pieces.size()) return;
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    TCachedPiece& entry = entries_[static_cast<size_t>(i)];
    if (entry.Made) {
        // The old entry's vector bytes are removed first, so a remake is not counted twice.
        bytes_.fetch_sub(entry.Bytes() - static_cast<int64_t>(sizeof(TCachedPiece)), std::memory_order_relaxed);
        entry = TCachedPiece{};
    }
    // A rotation above 3 leaves the entry cleared and unmade.
    if (p.Rot > 3) return;
    const TPiecePixels pixels(game, i, p.Rot);
    TCachedPiece made;
    made.Serial = game.ReliefMaps.Serial();
    made.Picture = game.ImageSlots[IS_PIC].Bits;
    made.Mask = game.ImageSlots[IS_MASK].Bits;
    made.Box = pixels.Box();
    made.Rot = p.Rot;
    made.Id = p.MaskId;
    if (!ReadOwnPixels(pixels, game.ReliefMaps.WoodWidth, made)) return;
    made.Pixels.resize(made.Pixels.size() + TCachedPiece::kPad, 0);
    made.RowRun.shrink_to_fit();
    made.Runs.shrink_to_fit();
    made.Pixels.shrink_to_fit();
    const int64_t need = made.Bytes() - static_cast<int64_t>(sizeof(TCachedPiece));
    // The bytes are added first and taken back if the new total passes budget_. For example, with
    // 900 held, a need of 200 and a budget of 1000, the total reaches 1100 and is undone, so the
    // entry stays empty.
    if (bytes_.fetch_add(need, std::memory_order_relaxed) + need > budget_) {
        bytes_.fetch_sub(need, std::memory_order_relaxed);
        return;
    }
    made.Made = true;
    entry = std::move(made);
}

}  // namespace px
