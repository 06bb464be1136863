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
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecetable.h"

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

private:
    const TGameState* game_;
    const TPiece* piece_;
    int rot_;
    TPieceRect box_;
    const TReliefBand* band_ = nullptr;  // null without a border in this turn
};

}  // namespace px
