#pragma once
// The piece record, the draw order and the picture slots that the cut fills
// and that play, drawing, the relief builder and saved games share.
//
// A piece record is also a file format (saved games store the table whole,
// cut fields included, so a loaded game is not cut again): WritePiece and
// ReadPiece convert it field by field to its kPieceSize-byte image.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/piecegrid.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// Neighbour slots of TPiece::Nb.
enum : int {
    NB_LEFT = 0,
    NB_TOP = 1,
    NB_RIGHT = 2,
    NB_BOTTOM = 3,
    NB_TOPLEFT = 4,      // across the top-left corner
    NB_TOPRIGHT = 5,     // across the top-right corner
    NB_BOTTOMRIGHT = 6,  // across the bottom-right corner
    NB_BOTTOMLEFT = 7,   // across the bottom-left corner
};
constexpr int16_t kNoNeighbour = -1;

// Order of TPiece::Corners.
enum : int { CORNER_TL = 0, CORNER_TR = 1, CORNER_BL = 2, CORNER_BR = 3 };

// Edges of TPiece::KnobDir.
enum : int { EDGE_LEFT = 0, EDGE_TOP = 1, EDGE_RIGHT = 2, EDGE_BOTTOM = 3 };

// Window a piece lies in: the two sides, then the four pockets.
constexpr uint8_t kPieceWindows = 6;

struct TPiece {
    // Play fields.
    int32_t X = 0;  // on-screen rectangle's top-left in its window's content
    int32_t Y = 0;
    int32_t Group = 0;     // pieces with equal ids are joined
    uint8_t Win = 0;       // 0, 1 sides; 2..5 pockets
    uint8_t Rot = 0;       // quarter turns clockwise, 0..3
    uint8_t Selected = 0;  // 1 while selected
    // Cut fields.
    int32_t CellX = 0;  // cell (body without knobs) in picture coordinates
    int32_t CellY = 0;
    int32_t CellW = 0;
    int32_t CellH = 0;
    int32_t SrcX = 0;  // exact bounding box of the piece's pixels in picture and mask
    int32_t SrcY = 0;
    int32_t SrcW = 0;
    int32_t SrcH = 0;
    // Play fields: the box in the picture turned by Rot; also the solved place.
    int32_t RotX = 0;
    int32_t RotY = 0;
    int32_t RotW = 0;
    int32_t RotH = 0;
    // Cut fields. The first two hold the cell's left and top edges between
    // the cut and the relief build, which then reuses them for the piece's
    // join-edge slot and edge mask.
    union {
        int32_t CellL = 0;
        int32_t EdgeSlot;
    };
    union {
        int32_t CellT = 0;
        int32_t EdgeBits;
    };
    int32_t CellR = 0;  // inclusive: CellX + CellW - 1
    int32_t CellB = 0;
    std::array<TPoint, 4> Corners{};  // CORNER_TL, TR, BL, BR after jitter
    std::array<int16_t, 8> Nb{};      // neighbour indices by NB_ slot, -1 none
    std::array<uint8_t, 4> KnobDir{};  // knob direction bit by EDGE_ slot
    uint8_t MaskId = 0;                // blue value of the piece's pixels in the mask
    uint8_t PieceBit = 0;              // class bit (grid 1..32, picture 64, frame 128)
};

constexpr size_t kPieceSize = 136;

void WritePiece(const TPiece& piece, uint8_t* out /* kPieceSize bytes */);

// Reads one record. pieceCount is the number of pieces of the table it
// belongs to: a neighbour index outside it, a window beyond the pockets or a
// turn beyond three quarters gives Invalid (the piece stays untouched), so
// later code may index with them.
TRecordRead ReadPiece(const uint8_t* in, size_t n, int32_t pieceCount, TPiece& piece);

// --- Mask ids and class bits -------------------------------------------------
//
// Grid pieces cycle through nine mask ids every three rows and columns, so
// any two grid pieces that touch, also across a corner, differ: one byte per
// mask pixel tells the pieces apart locally.
constexpr std::array<uint8_t, 9> kGridMaskIds = {25, 150, 75, 200, 125, 50, 175, 100, 225};
constexpr uint8_t kPictureMaskId = 250;
constexpr uint8_t kOutsideMaskId = 5;  // the frame piece and the area outside the cut
constexpr uint8_t kPicturePieceBit = 64;
constexpr uint8_t kFramePieceBit = 128;

// row and col are grid positions, never negative.
constexpr uint8_t GridMaskId(int32_t row, int32_t col) { return kGridMaskIds[row % 3 * 3 + col % 3]; }
constexpr uint8_t GridPieceBit(int32_t row, int32_t col) {
    return static_cast<uint8_t>(1u << ((row % 2) * 3 + col % 3));
}

// Order of the table: grid pieces row by row, then picture pieces row by
// row, then the frame piece (always the last one).
constexpr int32_t GridPieceIndex(const TJigParams& jig, int32_t row, int32_t col) {
    return row * jig.TilePX + col;
}
constexpr int32_t PicturePieceIndex(const TJigParams& jig, int32_t row, int32_t col) {
    return jig.TileNum + row * jig.PicPX + col;
}
// The frame border styles put a frame piece around the cut area.
constexpr bool HasFramePiece(const TJigParams& jig) {
    const TBorderStyle border = ToBorderStyle(jig.BorderStyle);
    return border == TBorderStyle::Frame || border == TBorderStyle::EdgeKnobsFrame;
}

// --- The piece-colour mask ---------------------------------------------------
//
// A mask pixel is blue = MaskId of the piece owning it (kOutsideMaskId
// outside the cut), green = 0, red = the emboss shade (kMaskFlatShade after
// the cut). The mask is kMaskStrip pixels wider and higher than the picture;
// those strips are black and belong to no piece.
constexpr int32_t kMaskStrip = 5;
constexpr uint8_t kMaskFlatShade = 128;

// --- Draw order -------------------------------------------------------------

struct TGroupOrderItem {
    int32_t Group = 0;
    int32_t Piece = 0;
};

// --- Picture slots ------------------------------------------------------------

enum : int {
    IS_PIC = 0,      // the picture, 24-bit, ImageW x ImageH
    IS_PICROT = 1,   // + 0..2: kept empty; turned pieces are read through the turn (piecepixels.h)
    IS_MASK = 4,     // the piece-colour mask, (ImageW + 5) x (ImageH + 5)
    IS_MASKROT = 5,  // + 0..2: kept empty, likewise
    IS_EDGES = 8,    // + 0..3: kept empty; the relief lives in TGameState::ReliefMaps
    WorkDib = 12,    // working copy of the loaded picture while a jigsaw opens
};
constexpr int kImageSlotCount = 13;

// Memory-only maps: pixels without a bitmap object,
// zero-filled, Stride = bytesPerPixel * width. Returns false with the record
// cleared when a size is not positive, the map would not fit a 32-bit size,
// or memory runs out. What the record held before is freed first.
bool CreateMemoryMap(TDib& dib, int32_t width, int32_t height, int32_t bytesPerPixel);
// Frees a map made by CreateMemoryMap and clears the record; a record with a
// bitmap object goes through DibFree instead. Pixel memory without a bitmap
// object in a slot must come from CreateMemoryMap.
void FreeMemoryMap(TDib& dib);

// The thirteen bitmaps of a game. Owns what its slots hold and frees them
// when it goes (FreeMemoryMap on every slot);
// it moves but never copies, so a bitmap has one owner.
class TImageSlots {
public:
    TImageSlots() = default;
    ~TImageSlots();
    TImageSlots(const TImageSlots&) = delete;
    TImageSlots& operator=(const TImageSlots&) = delete;
    TImageSlots(TImageSlots&& other) noexcept;
    TImageSlots& operator=(TImageSlots&& other) noexcept;

    TDib& operator[](int slot) { return slots_[static_cast<size_t>(slot)]; }
    const TDib& operator[](int slot) const { return slots_[static_cast<size_t>(slot)]; }

    void FreeAll();

private:
    std::array<TDib, kImageSlotCount> slots_{};
};

}  // namespace px
