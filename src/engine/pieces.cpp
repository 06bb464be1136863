/*
 * Writes and reads the fixed 136-byte little-endian piece records of saved games, and manages the
 * pixel buffers of picture slots. ReadPiece decodes into a local piece and copies it to the caller
 * only after the window, turn and neighbour checks pass. TImageSlots owns its TDib records and
 * releases each one through FreeMemoryMap when destroyed or overwritten by a move. CreateMemoryMap
 * allocates a zeroed, tightly packed buffer that FreeMemoryMap later releases.
 */
#include "engine/pieces.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/piecegrid_bytes.h"

namespace px {

using namespace recordbytes;

// The last fields (PieceBit at 133, two reserved bytes) end the record.
static_assert(kPieceSize == 133 + 1 + 2, "a piece record is 136 bytes in saved games");

void WritePiece(const TPiece& p, uint8_t* out) {
    // Zeroing first leaves the reserved bytes 15, 134 and 135 at zero, so the same piece always
    // produces the same bytes.
    std::fill(out, out + kPieceSize, uint8_t{0});
    PutI32LE(out + 0, p.X);
    PutI32LE(out + 4, p.Y);
    PutI32LE(out + 8, p.Group);
    out[12] = p.Win;
    out[13] = p.Rot;
    out[14] = p.Selected;
    // 15 reserved
    PutI32LE(out + 16, p.CellX);
    PutI32LE(out + 20, p.CellY);
    PutI32LE(out + 24, p.CellW);
    PutI32LE(out + 28, p.CellH);
    PutI32LE(out + 32, p.SrcX);
    PutI32LE(out + 36, p.SrcY);
    PutI32LE(out + 40, p.SrcW);
    PutI32LE(out + 44, p.SrcH);
    PutI32LE(out + 48, p.RotX);
    PutI32LE(out + 52, p.RotY);
    PutI32LE(out + 56, p.RotW);
    PutI32LE(out + 60, p.RotH);
    PutI32LE(out + 64, p.CellL);
    PutI32LE(out + 68, p.CellT);
    PutI32LE(out + 72, p.CellR);
    PutI32LE(out + 76, p.CellB);
    for (size_t k = 0; k < p.Corners.size(); ++k) {
        PutI32LE(out + 80 + 8 * k, p.Corners[k].X);
        PutI32LE(out + 84 + 8 * k, p.Corners[k].Y);
    }
    for (size_t k = 0; k < p.Nb.size(); ++k) PutI16LE(out + 112 + 2 * k, p.Nb[k]);
    for (size_t k = 0; k < p.KnobDir.size(); ++k) out[128 + k] = p.KnobDir[k];
    out[132] = p.MaskId;
    out[133] = p.PieceBit;
    // 134, 135 reserved
}

TRecordRead ReadPiece(const uint8_t* in, size_t n, int32_t pieceCount, TPiece& piece) {
    // A null or short buffer leaves the caller's piece unchanged.
    if (in == nullptr || n < kPieceSize) return TRecordRead::TooShort;
    // Decoding into a local copy means an Invalid result also leaves the caller's piece as it was.
    TPiece p;
    p.X = GetI32LE(in + 0);
    p.Y = GetI32LE(in + 4);
    p.Group = GetI32LE(in + 8);
    p.Win = in[12];
    p.Rot = in[13];
    p.Selected = in[14];
    p.CellX = GetI32LE(in + 16);
    p.CellY = GetI32LE(in + 20);
    p.CellW = GetI32LE(in + 24);
    p.CellH = GetI32LE(in + 28);
    p.SrcX = GetI32LE(in + 32);
    p.SrcY = GetI32LE(in + 36);
    p.SrcW = GetI32LE(in + 40);
    p.SrcH = GetI32LE(in + 44);
    p.RotX = GetI32LE(in + 48);
    p.RotY = GetI32LE(in + 52);
    p.RotW = GetI32LE(in + 56);
    p.RotH = GetI32LE(in + 60);
    p.CellL = GetI32LE(in + 64);
    p.CellT = GetI32LE(in + 68);
    p.CellR = GetI32LE(in + 72);
    p.CellB = GetI32LE(in + 76);
    for (size_t k = 0; k < p.Corners.size(); ++k) {
        p.Corners[k].X = GetI32LE(in + 80 + 8 * k);
        p.Corners[k].Y = GetI32LE(in + 84 + 8 * k);
    }
    for (size_t k = 0; k < p.Nb.size(); ++k) p.Nb[k] = GetI16LE(in + 112 + 2 * k);
    for (size_t k = 0; k < p.KnobDir.size(); ++k) p.KnobDir[k] = in[128 + k];
    p.MaskId = in[132];
    p.PieceBit = in[133];

    // Play and drawing index windows, turned pictures and neighbours with
    // these; a file must not lead them outside what exists.
    if (p.Win >= kPieceWindows || p.Rot > 3) return TRecordRead::Invalid;
    // Each neighbour must lie in [kNoNeighbour, pieceCount): with pieceCount 10, a neighbour of 9
    // passes and 10 is rejected.
    for (int16_t nb : p.Nb)
        if (nb < kNoNeighbour || nb >= pieceCount) return TRecordRead::Invalid;

    piece = p;
    return TRecordRead::Ok;
}

// --- Picture slots -------------------------------------------------------------

TImageSlots::~TImageSlots() { FreeAll(); }

// The swap hands other this object's freshly built slots, so other's destructor frees nothing that
// has moved here.
TImageSlots::TImageSlots(TImageSlots&& other) noexcept { slots_.swap(other.slots_); }

TImageSlots& TImageSlots::operator=(TImageSlots&& other) noexcept {
    // Without this check, a self-move would free its own images and then swap them with
    // themselves, losing them.
    if (this != &other) {
        // This object's buffers are freed before it takes other's, so they do not leak; other
        // receives the emptied records.
        FreeAll();
        slots_.swap(other.slots_);
    }
    return *this;
}

void TImageSlots::FreeAll() {
    for (TDib& dib : slots_) FreeMemoryMap(dib);
}

bool CreateMemoryMap(TDib& dib, int32_t width, int32_t height, int32_t bytesPerPixel) {
    // Any old buffer is freed first, so a failed call leaves dib empty rather than holding the old
    // picture.
    FreeMemoryMap(dib);
    if (width < 1 || height < 1 || bytesPerPixel < 1) return false;
    // Rows are unpadded: width 100 at 3 bytes gives stride 300, and height 50 gives 15000 bytes.
    // The 64-bit product cannot overflow, and it is capped to fit the int32 Stride and ImageSize.
    const int64_t stride = int64_t{width} * bytesPerPixel;
    const int64_t size = stride * height;
    if (size > std::numeric_limits<int32_t>::max()) return false;
    auto* bits = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1));
    if (bits == nullptr) return false;
    dib.BytesPerPixel = bytesPerPixel;
    dib.Stride = static_cast<int32_t>(stride);
    dib.Width = width;
    dib.Height = height;
    dib.Bits = bits;
    dib.ImageSize = static_cast<int32_t>(size);
    return true;
}

void FreeMemoryMap(TDib& dib) {
    if (dib.Bitmap != nullptr) {
        // A bitmap record put where a map is made: free it as a bitmap.
        DibFree(dib);
        return;
    }
    std::free(dib.Bits);
    DibInit(dib);
}

}  // namespace px
