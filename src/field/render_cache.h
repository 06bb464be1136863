#pragma once
// The pieces' own pixels kept ready for the AVX2 drawer. Read through its
// turn, a piece's own pixels come from three bitmaps (mask, picture, shade)
// whose rows lie far apart, each pixel tested against the mask; kept, they
// are one short array read straight through, its runs known. What is kept
// is what the bitmaps hold, in the order drawn: the picture colour and the
// emboss shade. Lighting, selection and the border are still applied at
// every drawing, so an entry stays good until the piece turns or the
// relief is made again.
//
// Entries are made for the pieces a redraw is about to draw, up to a fixed
// number of bytes in all; past it, pieces are drawn from the bitmaps as
// before. Making entries of different pieces may go on side by side. A
// redraw of the whole field gives back the entries of every piece it does
// not draw (scrolled out of view, or carried by a drag), so what is kept
// is at most what one field shows, not what the player has looked at.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecetable.h"
#include "field/render_blocks.h"

namespace px {

// One piece in one turn.
struct TCachedPiece {
    // What it was read from: it is used only while all of this holds.
    uint64_t Serial = 0;  // the relief maps'
    const uint8_t* Picture = nullptr;
    const uint8_t* Mask = nullptr;
    TPieceRect Box{};  // the piece's box in the turned picture
    uint8_t Rot = 0, Id = 0;
    bool Made = false;
    // No room was left for it: not tried again while the key holds and no
    // room has been given back since (RoomSeen is the cache's count of
    // give-backs when it was refused).
    bool Refused = false;
    uint32_t RoomSeen = 0;

    // Box rows Row0 .. Row0 + Rows - 1 hold own pixels. All of it is one
    // block of memory, so drawing a piece reads it straight through:
    //   RowRun: Rows + 1 words; row r's runs are RowRun[r] .. RowRun[r + 1]
    //   Runs: two words a run, X | Len << 16 (X from the box's left), and
    //     the run's first pixel in Pixels
    //   Pixels: per own pixel blue | green << 8 | red << 16 | shade << 24;
    //     eight words may be read from any pixel (kPad more follow).
    int32_t Row0 = 0;
    uint32_t Rows = 0, RunCount = 0, PixelCount = 0;
    uint32_t* Data = nullptr;  // in the cache's blocks
    int32_t Block = -1;        // which of them
    static constexpr size_t kPad = 7;
    // A box wider than this (with its border) is not kept.
    static constexpr int32_t kMaxWidth = 0xFFFF;

    const uint32_t* RowRun() const { return Data; }
    const uint32_t* Runs() const { return Data + Rows + 1; }
    const uint32_t* Pixels() const { return Runs() + 2 * static_cast<size_t>(RunCount); }
    size_t Words() const { return Rows + 1 + 2 * static_cast<size_t>(RunCount) + PixelCount + kPad; }
    int64_t Bytes() const;
};

class TPieceCache {
public:
    // The most all entries hold together by default. A 4K screen's worth
    // of pieces fits (3,900 pieces covering it take about 29 MiB).
    static constexpr int64_t kBudget = int64_t{32} << 20;
    // A new budget gives every refused piece another try.
    void SetBudget(int64_t bytes) {
        budget_ = bytes;
        ++room_;
    }

    // Readies the cache for game: entries of another game or another
    // making of its relief are dropped. Call before Make, on one thread.
    void Prepare(const TGameState& game);
    // Piece i's entry when it still tells the truth about the piece (the
    // box is GetPieceRectForRotation's in its turn), else null.
    const TCachedPiece* Find(const TGameState& game, int32_t i, const TPieceRect& box) const;
    // Whether piece i wants an entry made: it has none that tells the
    // truth, and it was not refused one for lack of room as it stands.
    bool Wanted(const TGameState& game, int32_t i, const TPieceRect& box) const;
    // Makes piece i's entry afresh when the budget allows. Several threads
    // may make entries at once, each of different pieces.
    void Make(const TGameState& game, int32_t i);
    // A redraw's pieces: Shown(i) for each piece it draws, then, when it
    // draws the whole field, GiveBackUnshown frees the entries of all the
    // others. On one thread, before any Make of the redraw.
    void Shown(int32_t i);
    void GiveBackUnshown();
    // The next redraw's Shown marks start afresh.
    void NewRound() { ++round_; }
    void Clear();
    int64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }

private:
    void Free(TCachedPiece& e);
    // Moves the entries out of blocks mostly given back, once what those
    // hold unused is worth it, so the blocks go back to the system.
    void Compact();

    std::vector<TCachedPiece> entries_;
    std::vector<uint32_t> shown_;  // per piece, the round that last drew it
    uint32_t round_ = 0;
    uint32_t room_ = 0;  // how often room was given back
    TWordBlocks blocks_;  // the entries' words
    uint64_t serial_ = 0;
    int64_t budget_ = kBudget;
    std::atomic<int64_t> bytes_{0};
};

}  // namespace px
