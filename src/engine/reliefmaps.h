#pragma once
// How the relief of a game is kept: compact, per piece, read through the
// turn.
//
// The join-edge data of a piece in one turn lives in a band: the piece's box
// in the turned picture, widened by WoodWidth to the right and down (cut to
// the turned mask), holding for the pixels the piece reaches at a diagonal
// shift of 1 .. WoodWidth without owning them a byte: kBandReached plus the
// piece's step field there (the smallest shift, or 0 once a join cleared
// it). A piece reaches its own pixels unshifted, with field 0; those are
// known from the mask and not stored. Only the bytes near the piece's lower
// right rim exist: a band's rows hold runs, so a piece's storage grows with
// its outline, not its area.
//
// The emboss shade of turn 0 stays in the red byte of the mask (saved games
// carry it); the shades of the three other turns are byte planes in picture
// coordinates, indexed by the unturned pixel, so turning a piece never needs
// a turned copy of the mask or the picture.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace px {

struct TJigParams;

constexpr uint8_t kBandReached = 0x08;
constexpr uint8_t kBandFieldMask = 0x07;

// The picture point seen at (x, y) of the picture turned rot quarter turns
// clockwise; w, h: the unturned picture's size. Points of the strips beyond
// the turned picture map outside 0..w-1, 0..h-1.
inline void UnturnPoint(int rot, int32_t w, int32_t h, int32_t x, int32_t y, int32_t& px, int32_t& py) {
    switch (rot & 3) {
        case 0: px = x, py = y; break;
        case 1: px = y, py = h - 1 - x; break;
        case 2: px = w - 1 - x, py = h - 1 - y; break;
        default: px = w - 1 - y, py = x; break;
    }
}

// One piece in one turn.
struct TReliefBand {
    // The piece's own box in the turned picture, cut to the picture.
    int32_t OwnX = 0, OwnY = 0, OwnW = 0, OwnH = 0;
    // The band: from (OwnX, OwnY), BandW x BandH (the own box widened by the
    // border, cut to the turned mask). Empty when the piece has no pixels.
    int32_t BandW = 0, BandH = 0;
    // Per band row r: its runs are Runs[RowRun[r] .. RowRun[r + 1]), each
    // {x from OwnX, length, first byte in Bytes}.
    struct TRun {
        int32_t X;
        int32_t Len;
        uint32_t At;
    };
    std::vector<uint32_t> RowRun;
    std::vector<TRun> Runs;
    std::vector<uint8_t> Bytes;
    // Per band row r: the columns (from OwnX) where the mask holds the
    // piece's id lie within [OwnSpans[2r], OwnSpans[2r + 1]), empty when
    // the row holds none. Drawing tests only those columns. Empty for a
    // band wider than 16 bits count. A view into its turn's OwnSpanStore:
    // thousands of pieces' few rows each, kept in one block instead of one
    // small heap block per band.
    std::span<const uint16_t> OwnSpans;

    // The band byte at turned pixel (x, y); nullptr when the piece does not
    // reach it shifted.
    uint8_t* ByteAt(int32_t x, int32_t y);
    const uint8_t* ByteAt(int32_t x, int32_t y) const { return const_cast<TReliefBand*>(this)->ByteAt(x, y); }
};

class TReliefMaps {
public:
    // Forgets everything; afterwards nothing is built.
    void Clear();

    // The border's steps the bands were built with; 0: there is no border.
    int32_t WoodWidth = 0;
    // Bands by turn, one per piece; empty for a turn not built.
    std::array<std::vector<TReliefBand>, 4> Bands;
    // The OwnSpans of every band of a turn, one after the other.
    std::array<std::vector<uint16_t>, 4> OwnSpanStore;
    // Emboss shades of turns 1..3 by unturned pixel, ShadeW x ShadeH; null
    // when there is no emboss or no turning.
    std::array<std::unique_ptr<uint8_t[]>, 3> Shades;
    int32_t ShadeW = 0, ShadeH = 0;

    bool HasBorder(int rot) const { return WoodWidth > 0 && !Bands[static_cast<size_t>(rot & 3)].empty(); }
    // Turns 1..3: the plane, or null.
    const uint8_t* ShadePlane(int rot) const {
        return rot >= 1 && rot <= 3 ? Shades[static_cast<size_t>(rot - 1)].get() : nullptr;
    }
    // Bytes held, for the tests and the benchmarks.
    size_t Footprint() const;

    // Tells this making of the maps from every other one in the process:
    // a new number for every new record and at every Clear. Whatever was
    // read from the shades, and from the mask and the picture they were
    // made with, may be kept while the number stays the same.
    uint64_t Serial() const { return serial_; }

private:
    static uint64_t NextSerial();
    uint64_t serial_ = NextSerial();
};

}  // namespace px
