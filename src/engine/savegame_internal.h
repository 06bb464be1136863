#pragma once
// Pieces of the saved-game code shared between its files: the running
// writer of a whole save and the picture sections, which are streamed
// between the bitmap and the file rather than built whole in memory (a
// 4000 x 3000 picture and its mask are 72 MB).
#include <cstdint>
#include <functional>
#include <istream>
#include <span>

#include "engine/savegame.h"
#include "engine/savegame_file.h"

namespace px::savegame {

// Writes at a running offset; the first failure sticks and is kept as an
// errno value.
class TWriter {
public:
    explicit TWriter(TSaveFile& file) : file_(file) {}
    bool Put(std::span<const uint8_t> bytes) {
        if (err_ == 0) err_ = file_.WriteAt(pos_, bytes);
        pos_ += static_cast<int64_t>(bytes.size());
        return err_ == 0;
    }
    int64_t Pos() const { return pos_; }
    int Error() const { return err_; }

private:
    TSaveFile& file_;
    int64_t pos_ = 0;
    int err_ = 0;
};

// Writes the bitmap (24 or 32 bits) as one section holding a BMP file, the
// same bytes EncodeBmp gives. BadGame for an empty or odd bitmap.
TSaveError PutBmpSection(TWriter& w, const TDib& dib, uint8_t key);

// Reads the BMP section at the stream's position into dib (24 bits).
// sizeOk is asked about the size the BMP announces before anything is made
// for it; a refused size or a BMP that does not decode gives `bad`. The
// section's size is checked against fileSize. On return the stream stands
// after the section.
using TBmpSizeCheck = std::function<bool(int64_t width, int64_t height)>;
TLoadError ReadBmpSection(std::istream& in, int64_t fileSize, uint8_t key, const TBmpSizeCheck& sizeOk,
                          TLoadError bad, TDib& dib);

}  // namespace px::savegame
