/*
 * Keeps each piece's own pixels, read once into memory from TWordBlocks, for the AVX2 drawer.
 * Prepare sizes the entries to the game's pieces and drops them all when the relief maps' serial
 * or the count changes. Make fills one entry within a byte budget, or marks it refused. Find and
 * Wanted compare an entry's key with the piece as it stands. Shown stamps an entry with the
 * current round, and GiveBackUnshown frees every entry not stamped, then Compact moves the rest
 * out of mostly empty blocks. room_ moves on whenever memory is freed, so refused entries are
 * tried again.
 */
#include "field/render_cache.h"

#include <algorithm>

#include "engine/piecepixels.h"

namespace px {

int64_t TCachedPiece::Bytes() const {
    return static_cast<int64_t>(sizeof(TCachedPiece) + (Data ? Words() * sizeof(uint32_t) : 0));
}

void TPieceCache::Clear() {
    // Swapping with empty vectors gives their memory back, which clear() alone would keep.
    std::vector<TCachedPiece>().swap(entries_);
    std::vector<uint32_t>().swap(shown_);
    blocks_.Release();
    bytes_.store(0, std::memory_order_relaxed);
    serial_ = 0;
    // Moving room_ on makes every refused entry worth trying again.
    ++room_;
}

void TPieceCache::Free(TCachedPiece& e) {
    // Only made entries ever added their words to bytes_; the struct's own size stays counted from
    // Prepare.
    if (e.Made)
        bytes_.fetch_sub(e.Bytes() - static_cast<int64_t>(sizeof(TCachedPiece)), std::memory_order_relaxed);
    if (e.Data) blocks_.Give(e.Block, e.Words());
    e = TCachedPiece{};
}

void TPieceCache::Shown(int32_t i) {
    if (i >= 0 && static_cast<size_t>(i) < shown_.size()) shown_[static_cast<size_t>(i)] = round_;
}

void TPieceCache::GiveBackUnshown() {
    const int64_t before = Bytes();
    for (size_t i = 0; i < entries_.size(); ++i) {
        TCachedPiece& e = entries_[i];
        // Refused entries go too, so a piece not shown this round is tried afresh later.
        if (shown_[i] != round_ && (e.Made || e.Refused)) Free(e);
    }
    if (Bytes() == before) return;
    ++room_;
    Compact();
}

void TPieceCache::Compact() {
    // With 8 MiB used and 9 MiB mapped, the 1 MiB slack is within max(2 MiB, 1 MiB) and nothing
    // moves; with 12 MiB mapped, entries are moved.
    constexpr int64_t kWorthIt = int64_t{1} << 20;
    const int64_t used = blocks_.Used();
    if (blocks_.Mapped() - used <= std::max(used / 4, kWorthIt)) return;
    for (TCachedPiece& e : entries_) {
        if (!e.Made || !blocks_.Sparse(e.Block)) continue;
        int32_t block = -1;
        uint32_t* to = blocks_.Take(e.Words(), block);
        // With no memory left, the remaining entries stay where they are and are still valid.
        if (!to) return;
        std::copy(e.Data, e.Data + e.Words(), to);
        blocks_.Give(e.Block, e.Words());
        e.Data = to;
        e.Block = block;
    }
}

void TPieceCache::Prepare(const TGameState& game) {
    const size_t n = static_cast<size_t>(PieceCount(game));
    if (serial_ == game.ReliefMaps.Serial() && entries_.size() == n) return;
    Clear();
    entries_.resize(n);
    // round_ - 1 marks every new entry as not shown in the current round.
    shown_.assign(n, round_ - 1);
    serial_ = game.ReliefMaps.Serial();
    bytes_.store(static_cast<int64_t>(n * sizeof(TCachedPiece)), std::memory_order_relaxed);
}

namespace {

// Whether entry e was read from piece i as the game holds it now.
bool SameKey(const TCachedPiece& e, const TGameState& game, int32_t i, const TPieceRect& box) {
    // Any change to the relief serial, the rotation, the mask id, the box or either image's bits
    // pointer makes the entry stale.
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    return e.Serial == game.ReliefMaps.Serial() && e.Rot == p.Rot && e.Id == p.MaskId && e.Box == box &&
           e.Picture == game.ImageSlots[IS_PIC].Bits && e.Mask == game.ImageSlots[IS_MASK].Bits;
}

}  // namespace

const TCachedPiece* TPieceCache::Find(const TGameState& game, int32_t i, const TPieceRect& box) const {
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || static_cast<size_t>(i) >= game.Pieces.size())
        return nullptr;
    const TCachedPiece& e = entries_[static_cast<size_t>(i)];
    return e.Made && SameKey(e, game, i, box) ? &e : nullptr;
}

bool TPieceCache::Wanted(const TGameState& game, int32_t i, const TPieceRect& box) const {
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || static_cast<size_t>(i) >= game.Pieces.size())
        return false;
    const TCachedPiece& e = entries_[static_cast<size_t>(i)];
    // An entry is wanted when nothing is kept, when its refusal predates the last freeing
    // (RoomSeen 3, room_ 4), or when its key no longer matches.
    return !(e.Made || (e.Refused && e.RoomSeen == room_)) || !SameKey(e, game, i, box);
}

namespace {

// What ReadOwnPixels gathers, kept between pieces so reading allocates
// only while it meets larger pieces than before.
struct TScratch {
    std::vector<uint32_t> RowRun, Runs, Pixels;
};

// Reads the own pixels of the piece's box, widened by the border as the
// drawing reads it, row by row, into words taken from blocks; false when
// the box is too wide to keep or no memory is left.
bool ReadOwnPixels(const TPiecePixels& pixels, int32_t ww, TWordBlocks& blocks, TCachedPiece& out) {
    // Each thread has its own scratch, so concurrent Makes do not share it.
    thread_local TScratch s;
    s.RowRun.clear();
    s.Runs.clear();
    s.Pixels.clear();
    const TPieceRect& box = pixels.Box();
    TPiecePixels::TRunPlan plan;
    // The read area reaches ww pixels further right and down, where the border falls.
    if (box.W <= 0 || box.H <= 0 || !pixels.PlanRuns(box.X, box.Y, box.W + ww, box.H + ww, plan)) return false;
    const TPiecePixels::TOwnWalk& w = plan.Own;
    if (w.I0 < w.I1 && w.J0 < w.J1) {
        if (w.I1 > TCachedPiece::kMaxWidth) return false;
        out.Row0 = w.J0;
        for (int32_t j = w.J0; j < w.J1; ++j) {
            // Each row records its first run index even when it has no own columns, so row j's
            // runs are RowRun[j] to RowRun[j + 1].
            s.RowRun.push_back(static_cast<uint32_t>(s.Runs.size() / 2));
            int32_t a = 0, e = 0;
            if (!plan.OwnColumns(j, a, e)) continue;
            const TPiecePixels::TOwnRow r = w.RowAt(j, a);
            const uint8_t* mp = r.Mask;
            const uint8_t* cp = r.Colour;
            const uint8_t* sp = r.Shade;
            bool open = false;
            for (int32_t c = a; c < e; ++c, mp += r.MaskCol, cp += r.ColourCol, sp += r.ShadeCol) {
                if (*mp != r.Id) {
                    open = false;
                    continue;
                }
                if (!open) {
                    // A run is two words: the start column, with the length added in the high 16
                    // bits, and the index of its first pixel. If columns 5 to 7 are owned and
                    // column 8 is not, the run is 5 + (3 << 16) followed by the pixel index.
                    s.Runs.push_back(static_cast<uint32_t>(c));
                    s.Runs.push_back(static_cast<uint32_t>(s.Pixels.size()));
                }
                open = true;
                s.Runs[s.Runs.size() - 2] += 1u << 16;
                // The three colour bytes go in the low bytes and the shade byte on top.
                s.Pixels.push_back(uint32_t{cp[0]} | uint32_t{cp[1]} << 8 | uint32_t{cp[2]} << 16 | uint32_t{*sp} << 24);
            }
        }
        // The closing entry ends the last row's range, so Rows is one less than the number of
        // entries.
        s.RowRun.push_back(static_cast<uint32_t>(s.Runs.size() / 2));
        out.Rows = static_cast<uint32_t>(s.RowRun.size() - 1);
    } else {
        s.RowRun.push_back(0);
    }
    out.RunCount = static_cast<uint32_t>(s.Runs.size() / 2);
    out.PixelCount = static_cast<uint32_t>(s.Pixels.size());
    out.Data = blocks.Take(out.Words(), out.Block);
    if (!out.Data) return false;
    uint32_t* d = out.Data;
    d = std::copy(s.RowRun.begin(), s.RowRun.end(), d);
    d = std::copy(s.Runs.begin(), s.Runs.end(), d);
    d = std::copy(s.Pixels.begin(), s.Pixels.end(), d);
    std::fill(d, d + TCachedPiece::kPad, 0u);
    return true;
}

}  // namespace

void TPieceCache::Make(const TGameState& game, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || static_cast<size_t>(i) >= game.Pieces.size()) return;
    const TPiece& p = game.Pieces[static_cast<size_t>(i)];
    TCachedPiece& entry = entries_[static_cast<size_t>(i)];
    // The old entry is freed first, whatever follows.
    Free(entry);
    if (p.Rot > 3) return;
    const TPiecePixels pixels(game, i, p.Rot);
    TCachedPiece made;
    made.Serial = game.ReliefMaps.Serial();
    made.Picture = game.ImageSlots[IS_PIC].Bits;
    made.Mask = game.ImageSlots[IS_MASK].Bits;
    made.Box = pixels.Box();
    made.Rot = p.Rot;
    made.Id = p.MaskId;
    // Once the budget is spent, pieces are not even read: they would not be kept.
    const bool room = bytes_.load(std::memory_order_relaxed) < budget_;
    if (room && ReadOwnPixels(pixels, game.ReliefMaps.WoodWidth, blocks_, made)) {
        const int64_t need = made.Bytes() - static_cast<int64_t>(sizeof(TCachedPiece));
        // Several threads may add at once; any thread whose sum passes budget_ takes its own share
        // back and gives up its words.
        if (bytes_.fetch_add(need, std::memory_order_relaxed) + need <= budget_) {
            made.Made = true;
            entry = made;
            return;
        }
        bytes_.fetch_sub(need, std::memory_order_relaxed);
        blocks_.Give(made.Block, made.Words());
    }
    // Refused (no room, or a box too wide to keep): remembered with its
    // key, so the piece is not read again at every redraw.
    made.Data = nullptr;
    made.Block = -1;
    made.Rows = made.RunCount = made.PixelCount = 0;
    made.Refused = true;
    made.RoomSeen = room_;
    entry = made;
}

}  // namespace px
