// The picture sections of a saved game, streamed: rows go between the
// bitmap and the file through one buffer, coded on the way, so a save never
// holds a second copy of a 36 MB picture and a load reads the rows straight
// into the new bitmap.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/piecegrid_bytes.h"
#include "engine/savegame_internal.h"
#include "engine/section.h"
#include "imaging/picture.h"

namespace px::savegame {

using namespace recordbytes;

namespace {

// The BMP file header is 14 bytes and the info header 40, so pixels follow at offset 54.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kBmpHeaderSize = kFileHeaderSize + kInfoHeaderSize;
// 4 MiB: the cap on the write buffer and the most the reader reads per call.
constexpr size_t kChunk = size_t{4} << 20;

// Unsigned views of the signed little-endian readers, for comparing header fields against size_t
// constants.
uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(GetI32LE(p)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(GetI16LE(p)); }

}  // namespace

// Writes one picture section. It returns BadGame for a bitmap that is empty, has no pixels, is not
// 3 or 4 bytes per pixel, or has a stride shorter than its pixels. The rows pass through one
// buffer, so memory use stays at that buffer's size whatever the picture.
TSaveError PutBmpSection(TWriter& w, const TDib& dib, uint8_t key) {
    const int32_t bpp = dib.BytesPerPixel;
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Bits == nullptr || (bpp != 3 && bpp != 4)) return TSaveError::BadGame;
    const size_t pixelBytes = static_cast<size_t>(dib.Width) * static_cast<size_t>(bpp);
    if (static_cast<size_t>(dib.Stride) < pixelBytes) return TSaveError::BadGame;
    // BMP rows are padded to a multiple of 4 bytes. A width of 3 at 3 bytes per pixel gives 9
    // pixel bytes and a 12-byte row.
    const size_t rowBytes = (pixelBytes + 3) & ~size_t{3};
    const uint64_t imageBytes = uint64_t{rowBytes} * static_cast<uint64_t>(dib.Height);
    const uint64_t fileBytes = kBmpHeaderSize + imageBytes;
    // The section size and the BMP size fields are signed 32-bit, so anything over INT32_MAX is
    // refused before a byte is written.
    if (fileBytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return TSaveError::TooLarge;

    // The section's size, then the BMP: file header, info header (no
    // compression, resolution and palette counts zero), rows bottom-up as
    // memory holds them, each padded with zeros to 4 bytes.
    uint8_t size[4];
    PutI32LE(size, static_cast<int32_t>(fileBytes));
    w.Put(size);
    // Twice the larger of header and row, at most 4 MiB. It is zero-filled, so header fields not
    // set below (reserved, compression, resolution, colour counts) stay 0. Width 3 at 24 bits
    // gives max(54, 12) * 2 = 108 bytes.
    std::vector<uint8_t> buf(std::min<size_t>(kChunk, std::max(kBmpHeaderSize, rowBytes) * 2), 0);
    uint8_t* h = buf.data();
    h[0] = 'B';
    h[1] = 'M';
    PutI32LE(h + 2, static_cast<int32_t>(fileBytes));
    PutI32LE(h + 10, static_cast<int32_t>(kBmpHeaderSize));
    PutI32LE(h + 14, static_cast<int32_t>(kInfoHeaderSize));
    PutI32LE(h + 18, dib.Width);
    PutI32LE(h + 22, dib.Height);
    PutI16LE(h + 26, 1);
    PutI16LE(h + 28, static_cast<int16_t>(bpp * 8));
    PutI32LE(h + 34, static_cast<int32_t>(imageBytes));
    // The header fills the start of the first chunk, so it is coded together with the first rows.
    size_t used = kBmpHeaderSize;

    TSectionCodec codec(key, false);
    // The codec runs over the bytes in file order, header first, which is the order the reader
    // decodes them: head, then the rest.
    auto flush = [&] {
        codec.Apply(std::span(buf.data(), used));
        w.Put(std::span<const uint8_t>(buf.data(), used));
        used = 0;
    };
    for (int32_t r = 0; r < dib.Height; ++r) {
        // Flushes when the free space cannot take another row. With the 108-byte buffer, 54 header
        // bytes plus 4 rows of 12 leave 6 bytes, so the fifth row goes in after a flush.
        if (buf.size() - used < rowBytes) flush();
        std::memcpy(buf.data() + used, dib.Bits + static_cast<size_t>(r) * static_cast<size_t>(dib.Stride), pixelBytes);
        // Padding is cleared on every row because the buffer is reused after each flush.
        std::memset(buf.data() + used + pixelBytes, 0, rowBytes - pixelBytes);
        used += rowBytes;
    }
    // Writes the last, partly filled buffer.
    flush();
    // The writer's error state is checked once, after all puts.
    return w.Error() == 0 ? TSaveError::None : TSaveError::WriteFailed;
}

// Reads one picture section from the stream's current position into dib. It returns bad when the
// header, the decoder or sizeOk rejects the picture, and the other codes for a failed or truncated
// read.
TLoadError ReadBmpSection(std::istream& in, int64_t fileSize, uint8_t key, const TBmpSizeCheck& sizeOk,
                          TLoadError bad, TDib& dib) {
    const int64_t start = in.tellg();
    uint8_t sizeField[4];
    in.read(reinterpret_cast<char*>(sizeField), 4);
    // A short size field counts as a broken section unless the stream itself failed.
    if (start < 0 || in.gcount() != 4) return in.bad() ? TLoadError::ReadFailed : TLoadError::BadSection;
    const int32_t size = GetI32LE(sizeField);
    // Computed in 64 bits so that start plus a large size cannot overflow. A section running past
    // the file's end is refused before anything is allocated.
    const int64_t end = start + 4 + int64_t{size};
    if (size < 0 || end > fileSize) return TLoadError::BadSection;

    TSectionCodec codec(key, false);
    uint8_t head[kBmpHeaderSize];
    // A section under 54 bytes reads only the bytes it has; such a head never takes the direct
    // path.
    const size_t headBytes = std::min<size_t>(static_cast<size_t>(size), kBmpHeaderSize);
    in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(headBytes));
    if (static_cast<size_t>(in.gcount()) != headBytes) return TLoadError::ReadFailed;
    // Only the head is decoded here. Whichever path follows decodes the rest with the same codec.
    codec.Apply(std::span(head, headBytes));
    int64_t w = 0, h = 0;
    if (!ReadBmpSize(std::span<const uint8_t>(head, headBytes), w, h) || !sizeOk(w, h)) return bad;

    // The BMP a save writes (24 bits, bottom-up, uncompressed, pixels right
    // after the headers) is read straight into the bitmap; anything else
    // goes through the decoder.
    const int64_t rowBytes = (w * 3 + 3) & ~int64_t{3};
    // Checks every field the direct copy relies on: pixels at offset 54, a 40-byte info header,
    // positive height, one plane, 24 bits, no compression, and all rows fitting in the section.
    // For width 3 and height 2, that needs 54 + 12 * 2 = 78 bytes.
    const bool plain = headBytes == kBmpHeaderSize && U32(head + 10) == kBmpHeaderSize &&
                       U32(head + 14) == kInfoHeaderSize && GetI32LE(head + 22) > 0 && U16(head + 26) == 1 &&
                       U16(head + 28) == 24 && U32(head + 30) == 0 && w > 0 &&
                       int64_t{kBmpHeaderSize} + rowBytes * h <= size;
    if (plain) {
        DibCreate24(dib, static_cast<int32_t>(w), static_cast<int32_t>(h));
        // The stride must equal the padded BMP row so the file's rows land back to back in the
        // bitmap. A mismatch, or a failed creation, is reported as out of memory.
        if (dib.Width != w || static_cast<int64_t>(dib.Stride) != rowBytes) return TLoadError::OutOfMemory;
        const int64_t total = rowBytes * h;
        // Reads and decodes in place, at most 4 MiB at a time, so no second copy of the pixels is
        // made.
        for (int64_t done = 0; done < total;) {
            const auto n = static_cast<size_t>(std::min<int64_t>(total - done, static_cast<int64_t>(kChunk)));
            uint8_t* p = dib.Bits + done;
            in.read(reinterpret_cast<char*>(p), static_cast<std::streamsize>(n));
            if (static_cast<size_t>(in.gcount()) != n) return TLoadError::ReadFailed;
            codec.Apply(std::span(p, n));
            done += static_cast<int64_t>(n);
        }
        // Skips any bytes left after the pixels, so the next read starts at the section's end.
        in.seekg(end);
        return in ? TLoadError::None : TLoadError::ReadFailed;
    }

    // The fallback holds the whole section in memory, with the already decoded head copied in
    // front of the rest.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::memcpy(bytes.data(), head, headBytes);
    in.read(reinterpret_cast<char*>(bytes.data() + headBytes), static_cast<std::streamsize>(bytes.size() - headBytes));
    if (static_cast<size_t>(in.gcount()) != bytes.size() - headBytes) return TLoadError::ReadFailed;
    codec.Apply(std::span(bytes.data() + headBytes, bytes.size() - headBytes));
    std::unique_ptr<TBitmap> bmp = DecodeBmp(bytes);
    // The decoded picture's size is checked too, not only the one read from the header.
    if (!bmp || !sizeOk(bmp->Width, bmp->Height)) return bad;
    // The previous bitmap is released before the decoder's bitmap is attached and marked as owned
    // by dib.
    DibFree(dib);
    DibAttach(bmp.release(), dib);
    dib.OwnsBitmap = true;
    return TLoadError::None;
}

}  // namespace px::savegame
