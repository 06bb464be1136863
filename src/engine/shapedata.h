#pragma once
// The shape data file "pic_parvex.dat": the outlines of the picture pieces of
// shape style 3, as vector pictures with their nominal sizes in mask pixels.
//
// Layout, little-endian: the 8 bytes "PX61DAT ", an Int32 count N (0 to 40),
// N directory entries of 32 bytes (Int32 offset and size of the picture's
// bytes from the start of the file, Int32 nominal width and height, 16
// reserved bytes), then the pictures wherever the directory says.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host.h"
#include "imaging/dib.h"
#include "imaging/types.h"
#include "platform/metafile.h"

namespace px {

constexpr char kShapeDataMagic[8] = {'P', 'X', '6', '1', 'D', 'A', 'T', ' '};
constexpr int32_t kShapeDataCapacity = 40;  // the most entries a file may have
constexpr int32_t kShapeDirectoryOffset = 12;
constexpr int32_t kShapeEntrySize = 32;
// No piece can be larger than a mask, and a mask is at most this wide and
// high; larger nominal sizes would only overflow the cut's scaling.
constexpr int32_t kShapeMaxSide = 32767;

struct TShapePicture {
    int32_t Width = 0;   // nominal size in mask pixels
    int32_t Height = 0;
    TMetafile Picture;
};

// The loaded table: pictures 0 .. Count() - 1, every one usable.
class TShapeData {
public:
    int32_t Count() const { return static_cast<int32_t>(shapes_.size()); }
    int32_t Width(int32_t k) const { return shapes_.at(static_cast<size_t>(k)).Width; }
    int32_t Height(int32_t k) const { return shapes_.at(static_cast<size_t>(k)).Height; }
    const TShapePicture& Shape(int32_t k) const { return shapes_.at(static_cast<size_t>(k)); }

    // Stretches picture k into the box r (Right and Bottom exclusive) of the
    // mask: mirrored left to right with flipH, its target then running from
    // r.Right - 1 to r.Left + 1, and upside down with flipV, from r.Bottom - 1
    // to r.Top + 1. Returns false when k is out of range or the mask cannot
    // be drawn on.
    bool Draw(int32_t k, const TDib& mask, const TRect& r, bool flipH, bool flipV) const;

    void Clear() { shapes_.clear(); }

private:
    friend struct TShapeLoader;
    std::vector<TShapePicture> shapes_;
};

enum class ShapeDataError {
    None,
    CannotOpen,   // the file is missing or cannot be opened
    InvalidFile,  // wrong magic, or a count or directory entry that does not fit the file: nothing kept
    ReadFailed,   // reading broke off; the pictures read before are kept
    BadPicture,   // picture EntryIndex is no metafile we can play, or draws no closed outline in the cut
                  // colour; the pictures before it are kept
};

struct TShapeLoadResult {
    ShapeDataError Error = ShapeDataError::None;
    int32_t EntryIndex = -1;  // the entry that failed, for ReadFailed and BadPicture
    std::string Message;      // what to tell the user: "Invalid DAT file!" for InvalidFile
    std::string Detail;       // why, for logs and tests
    bool Ok() const { return Error == ShapeDataError::None; }
};

// Reads the file into table, which is emptied first. A file whose magic,
// count or directory is wrong is refused whole; a picture that cannot be read
// or played, or that draws no closed outline in the cut colour (its piece
// would get no pixels), ends the load there, the table keeping the pictures
// before it.
// Count() afterwards is the number of usable pictures.
TShapeLoadResult LoadShapeData(const std::filesystem::path& path, TShapeData& table);
// The same, and a failure is shown to the user through the host.
TShapeLoadResult LoadShapeData(const std::filesystem::path& path, TShapeData& table, TEngineHost& host);

}  // namespace px
