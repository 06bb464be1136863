#pragma once
// What drawing needs of one piece in one quarter turn, a row at a time: for
// every pixel of the piece's turned box (widened by the border) whether it is
// the piece's own pixel, with its picture colour and emboss shade, or a step
// of the wood or shadow border that the piece casts there. Drawing reads
// pieces only through this, so the engine is free to keep the relief and the
// turned pictures however it likes.
//
// Coordinates are those of the picture and mask turned by the quarter turn:
// the piece's box there is GetPieceRectForRotation(jig, piece, rot), and the
// border reaches WoodWidth further right and down. Anything outside that
// widened box is kRowClear, so a caller may ask for any span.
//
// A row is read into a TPieceRow the caller keeps between calls (it only
// grows), so reading allocates nothing once it has the widest row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecetable.h"
#include "engine/reliefmaps.h"

namespace px {

// TPieceRow::Kind: besides these, 1 .. WoodWidth is the step of the border
// drawn at the pixel (1 next to the piece); where a join took the border
// away, or no border was built, the pixel is kRowClear. What the kinds look
// like (emboss on or off, wood colour or shadow, a selected piece inverted)
// is the drawing's own business, from the player's options.
constexpr uint8_t kRowClear = 0;     // nothing of the piece: leave what lies below
constexpr uint8_t kRowPiece = 0xFF;  // the piece's own pixel

struct TPieceRow {
    // One entry per pixel of the span read, the span's left end first.
    std::vector<uint8_t> Kind;
    // Three bytes a pixel, blue, green, red; only where Kind is kRowPiece.
    std::vector<uint8_t> Colour;
    // The emboss shade, kMaskFlatShade flat; only where Kind is kRowPiece.
    std::vector<uint8_t> Shade;
};

// One piece in one turn. Cheap to make: make one per piece drawn. It reads
// the game's pictures and relief as they stand; rebuilding the relief or
// joining pieces changes what later reads return.
class TPiecePixels {
public:
    // piece must index the table and rot be 0..3.
    TPiecePixels(const TGameState& game, int32_t piece, int rot);

    // The piece's box in the turned picture.
    const TPieceRect& Box() const { return box_; }

    // Row y, columns x .. x + n - 1 (n >= 0); row is resized to n.
    void ReadRow(int32_t x, int32_t y, int32_t n, TPieceRow& row) const;

    // The block of rows y .. y + h - 1, columns x .. x + n - 1, in one pass
    // with nothing kept between: what ReadRow tells of each pixel, handed
    // over where it is not kRowClear, row by row, left to right. For each
    // block row j that holds any, sink.Row(j) gives a small writer (taken
    // by value, so the compiler keeps it in registers) whose
    //   Piece(i, bgr, shade) takes the piece's own pixel at column x + i,
    //     bgr its three colour bytes, and
    //   Border(i, step) a border step 1 .. 7 there.
    // Drawing a whole piece this way costs no copy of its pixels.
    template <class Sink>
    void VisitBlock(int32_t x, int32_t y, int32_t n, int32_t h, Sink& sink) const;

    // Where a row's own pixels are read, for VisitRuns: pointers at the
    // span's first column and the byte steps to the next column's.
    struct TOwnRow {
        const uint8_t* Mask;    // a pixel is the piece's own where *Mask == Id
        const uint8_t* Colour;  // blue, green, red
        const uint8_t* Shade;
        ptrdiff_t MaskCol, ColourCol, ShadeCol;
        uint8_t Id;
        // The memory Mask, Colour and Shade walk in, [Begin, End): a reader
        // of more than a pixel's bytes at once stays within it.
        const uint8_t* MaskBegin;
        const uint8_t* MaskEnd;
        const uint8_t* ColourBegin;
        const uint8_t* ColourEnd;
        const uint8_t* ShadeBegin;
        const uint8_t* ShadeEnd;
    };

    // The block of VisitBlock handed over in spans, for a sink that draws
    // many pixels at once. For each block row j that holds any, sink.Row(j)
    // gives a writer whose
    //   Border(a, e, bytes) takes the band bytes of columns a .. e - 1
    //     (bytes[0] is column a's): the step there is the byte &
    //     kBandFieldMask, 0 where the piece casts none, and
    //   Own(a, e, walk) takes columns a .. e - 1 where the piece's own
    //     pixels may lie: those whose mask byte is walk.Id.
    // A pixel with a step is never the piece's own, so the calls of a row
    // may be made in any order; a row's Border calls come first.
    template <class Sink>
    void VisitRuns(int32_t x, int32_t y, int32_t n, int32_t h, Sink& sink) const;

    // Where the piece's own pixels may lie in a block and how to walk the
    // picture, the mask and the shade through the turn: pointers at block
    // column I0 of row J0, and their steps by column and by row.
    struct TOwnWalk {
        int32_t I0 = 0, I1 = 0, J0 = 0, J1 = 0;  // block columns and rows, half open
        const uint8_t* Mask = nullptr;
        const uint8_t* Colour = nullptr;
        const uint8_t* Shade = nullptr;
        ptrdiff_t MaskCol = 0, MaskRow = 0, ColourCol = 0, ColourRow = 0, ShadeCol = 0, ShadeRow = 0;
        uint8_t Id = 0;
        const uint8_t* MaskBegin = nullptr;
        const uint8_t* MaskEnd = nullptr;
        const uint8_t* ColourBegin = nullptr;
        const uint8_t* ColourEnd = nullptr;
        const uint8_t* ShadeBegin = nullptr;
        const uint8_t* ShadeEnd = nullptr;

        // Block row j's walk from column a on (J0 <= j < J1, I0 <= a).
        TOwnRow RowAt(int32_t j, int32_t a) const {
            const ptrdiff_t dj = j - J0, di = a - I0;
            return {Mask + dj * MaskRow + di * MaskCol,
                    Colour + dj * ColourRow + di * ColourCol,
                    Shade + dj * ShadeRow + di * ShadeCol,
                    MaskCol, ColourCol, ShadeCol, Id,
                    MaskBegin, MaskEnd, ColourBegin, ColourEnd, ShadeBegin, ShadeEnd};
        }
    };

    // What VisitRuns hands over, as plain numbers for a drawer that walks
    // the block itself: it must read them exactly as VisitRuns does.
    struct TRunPlan {
        int32_t J0 = 0, J1 = 0;  // the block rows to visit
        // The border: block rows [BandJ0, BandJ1). Row j's runs are
        // Runs[RowRun[j - BandJ0] .. RowRun[j - BandJ0 + 1]); a run starts
        // at block column RunX + run.X and its bytes at Bytes + run.At, of
        // ByteCount in all.
        int32_t BandJ0 = 0, BandJ1 = 0;
        const uint32_t* RowRun = nullptr;
        const TReliefBand::TRun* Runs = nullptr;
        const uint8_t* Bytes = nullptr;
        size_t ByteCount = 0;
        int64_t RunX = 0;
        // The own pixels: rows [Own.J0, Own.J1), columns [Own.I0, Own.I1)
        // when Own.I0 < Own.I1. With Spans, row j's columns are further cut
        // to [SpanX + Spans[2 (j - SpanY)], SpanX + Spans[2 (j - SpanY) + 1]).
        TOwnWalk Own;
        const uint16_t* Spans = nullptr;
        int64_t SpanX = 0, SpanY = 0;

        // Block row j's own columns cut to [a, e); false when it has none.
        bool OwnColumns(int32_t j, int32_t& a, int32_t& e) const {
            if (j < Own.J0 || j >= Own.J1 || Own.I0 >= Own.I1) return false;
            a = Own.I0;
            e = Own.I1;
            if (Spans != nullptr) {
                const uint16_t* s = Spans + 2 * (j - SpanY);
                a = static_cast<int32_t>(std::max<int64_t>(a, SpanX + s[0]));
                e = static_cast<int32_t>(std::min<int64_t>(e, SpanX + s[1]));
            }
            return a < e;
        }
        // Hands fn(r0, r1, bytes) each border run of block row j cut to
        // columns [0, n), bytes being column r0's.
        template <class Fn>
        __attribute__((always_inline)) void BorderRuns(int32_t j, int32_t n, Fn&& fn) const {
            if (j < BandJ0 || j >= BandJ1) return;
            const uint32_t* rr = RowRun + (j - BandJ0);
            for (uint32_t k = rr[0]; k < rr[1]; ++k) {
                const TReliefBand::TRun& run = Runs[k];
                const int64_t start = RunX + run.X;
                const int32_t r0 = static_cast<int32_t>(std::clamp<int64_t>(start, 0, n));
                const int32_t r1 = static_cast<int32_t>(std::clamp<int64_t>(start + run.Len, 0, n));
                if (r0 < r1) fn(r0, r1, Bytes + run.At + static_cast<size_t>(r0 - start));
            }
        }
    };
    // The plan of the block x, y, n x h; false when it holds nothing.
    // Without own, only the border is planned (the own pixels are read
    // elsewhere): the rows are the band's, and true even when it has none.
    bool PlanRuns(int32_t x, int32_t y, int32_t n, int32_t h, TRunPlan& plan, bool own = true) const;

    // Asks the processor to bring what VisitBlock of the same block reads
    // into its caches, so that reading it later does not wait on memory:
    // the border's bytes, and the own pixels' bitmaps unless own is false.
    // Changes nothing.
    void Prefetch(int32_t x, int32_t y, int32_t n, int32_t h, bool own = true) const;

private:
    // Whether the block may hold anything of the piece: kNothing (nothing
    // readable in this turn), kBorderOnly (none of its own pixels: w is not
    // set) or kOwnAndBorder.
    enum { kNothing, kBorderOnly, kOwnAndBorder };
    int OwnWalk(int32_t x, int32_t y, int32_t n, int32_t h, TOwnWalk& w) const;
    // The block rows to visit, [J0, J1), and those that meet the border's
    // band, [BandJ0, BandJ1); w as OwnWalk makes it, with no own rows when
    // the block holds none of the piece's own pixels. False: nothing.
    struct TBlockRows {
        int32_t J0 = 0, J1 = 0, BandJ0 = 0, BandJ1 = 0;
    };
    void BandRows(int32_t y, int32_t h, TBlockRows& rows) const {
        if (band_ == nullptr) return;
        rows.BandJ0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{band_->OwnY} - y, 0, h));
        rows.BandJ1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{band_->OwnY} + band_->BandH - y, 0, h));
    }
    bool BlockRows(int32_t x, int32_t y, int32_t n, int32_t h, TOwnWalk& w, TBlockRows& rows) const {
        const int what = OwnWalk(x, y, n, h, w);
        if (what == kNothing) return false;
        BandRows(y, h, rows);
        if (what != kOwnAndBorder) w.J0 = w.J1 = rows.BandJ0;
        const bool band = rows.BandJ0 < rows.BandJ1;
        rows.J0 = band ? std::min(w.J0, rows.BandJ0) : w.J0;
        rows.J1 = band ? std::max(w.J1, rows.BandJ1) : w.J1;
        return true;
    }

    const TGameState* game_;
    const TPiece* piece_;
    int rot_;
    TPieceRect box_;
    const TReliefBand* band_ = nullptr;  // null without a border in this turn
};

template <class Sink>
void TPiecePixels::VisitBlock(int32_t x, int32_t y, int32_t n, int32_t h, Sink& sink) const {
    if (n <= 0 || h <= 0) return;
    TOwnWalk w;
    TBlockRows rows;
    if (!BlockRows(x, y, n, h, w, rows)) return;
    const TReliefBand* b = band_;
    const int32_t bandJ0 = rows.BandJ0, bandJ1 = rows.BandJ1, j0 = rows.J0, j1 = rows.J1;
    // Copies the writer may not alias: it stores bytes, and a byte store
    // could be any of w's fields as far as the compiler knows.
    const uint8_t id = w.Id;
    const int32_t i0 = w.I0, i1 = w.I1;
    const ptrdiff_t mc = w.MaskCol, cc = w.ColourCol, sc = w.ShadeCol;
    for (int32_t j = j0; j < j1; ++j) {
        const bool ownRow = j >= w.J0 && j < w.J1;
        const ptrdiff_t dj = ownRow ? j - w.J0 : 0;  // other rows never read the walk
        const uint8_t* const mRow = w.Mask + dj * w.MaskRow;
        const uint8_t* const cRow = w.Colour + dj * w.ColourRow;
        const uint8_t* const sRow = w.Shade + dj * w.ShadeRow;
        auto out = sink.Row(j);
        // The piece's own pixels of the row, columns [a, e) cut to the walk.
        auto ownSpan = [&out, mRow, cRow, sRow, mc, cc, sc, id, i0, i1](int32_t a, int32_t e) {
            a = std::max(a, i0);
            e = std::min(e, i1);
            if (a >= e) return;
            const ptrdiff_t di = a - i0;
            const uint8_t* mp = mRow + di * mc;
            const uint8_t* cp = cRow + di * cc;
            const uint8_t* sp = sRow + di * sc;
            for (int32_t i = a; i < e; ++i, mp += mc, cp += cc, sp += sc)
                if (*mp == id) out.Piece(i, cp, *sp);
        };
        uint32_t k0 = 0, k1 = 0;
        if (j >= bandJ0 && j < bandJ1) {
            const size_t r = static_cast<size_t>(int64_t{y} + j - b->OwnY);
            k0 = b->RowRun[r];
            k1 = b->RowRun[r + 1];
        }
        if (k0 == k1) {
            if (ownRow) ownSpan(i0, i1);
            continue;
        }
        // The border's runs of the row hold the piece's step where it casts
        // one and 0 elsewhere, its own pixels between runs included.
        int32_t done = 0;  // block columns before this are visited
        for (uint32_t k = k0; k < k1 && done < n; ++k) {
            const TReliefBand::TRun& run = b->Runs[k];
            const int64_t start = int64_t{b->OwnX} + run.X - x;
            const int32_t r0 = static_cast<int32_t>(std::clamp<int64_t>(start, done, n));
            const int32_t r1 = static_cast<int32_t>(std::clamp<int64_t>(start + run.Len, done, n));
            if (ownRow) ownSpan(done, r0);
            if (r0 < r1) {
                const uint8_t* bytes = b->Bytes.data() + run.At + static_cast<size_t>(r0 - start);
                for (int32_t i = r0; i < r1;) {
                    // A stretch of steps, then one without: the piece's own
                    // pixels may lie there.
                    for (uint8_t step; i < r1 && (step = bytes[i - r0] & kBandFieldMask) != 0; ++i) out.Border(i, step);
                    const int32_t from = i;
                    while (i < r1 && (bytes[i - r0] & kBandFieldMask) == 0) ++i;
                    if (ownRow) ownSpan(from, i);
                }
            }
            done = std::max(done, r1);
        }
        if (ownRow) ownSpan(done, n);
    }
}

template <class Sink>
void TPiecePixels::VisitRuns(int32_t x, int32_t y, int32_t n, int32_t h, Sink& sink) const {
    TRunPlan plan;
    if (!PlanRuns(x, y, n, h, plan)) return;
    for (int32_t j = plan.J0; j < plan.J1; ++j) {
        auto out = sink.Row(j);
        plan.BorderRuns(j, n, [&out](int32_t r0, int32_t r1, const uint8_t* bytes) { out.Border(r0, r1, bytes); });
        int32_t a = 0, e = 0;
        if (plan.OwnColumns(j, a, e)) out.Own(a, e, plan.Own.RowAt(j, a));
    }
}

}  // namespace px
