#pragma once
// Picture loading: JPEG and BMP pictures (jigsaw pictures, thumbnails,
// textures, previews) decoded into the bitmap an image holds, always 24-bit;
// the program's own PNG pictures decoded into a TDib with their alpha; BMP
// files written back out.
//
// Every decoder takes untrusted bytes: a truncated, garbage or hostile
// picture gives failure, never a crash, and the picture's size is checked
// against kMaxPicturePixels before anything is allocated for it. Nothing
// here throws.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/dib.h"

namespace px {

// The largest picture we decode: 64 Mpixels (192 MB at 24 bits), and no
// side longer than 65535.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
inline constexpr int32_t kMaxPictureSide = 65535;

// What an image of a window shows: its picture, held as a bitmap once
// anything has been loaded into it (Bitmap null means no picture). The UI
// draws it; the engine copies it into a TDib (DibCreateFromBitmap) or views
// it (DibAttach).
struct TImage {
    std::unique_ptr<TBitmap> Bitmap;
};

// ---- Decoders over plain bytes -------------------------------------------

// A new 24-bit bitmap, or nullptr with a short reason in `error`.
std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> data, std::string* error = nullptr);
// BMP files of 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down,
// with bit fields or RLE compression; always decoded to 24 bits.
std::unique_ptr<TBitmap> DecodeBmp(std::span<const uint8_t> data, std::string* error = nullptr);
// A JPEG or BMP picture, as its first bytes say; nullptr for anything else
// or a picture that does not decode.
std::unique_ptr<TBitmap> DecodePicture(std::span<const uint8_t> data);
// The width and height a BMP or JPEG picture announces in its header (a
// top-down BMP's height counted positive), read without decoding a pixel,
// so a size can be checked before anything is made for it. False when the
// bytes are too few or no such picture. The figures are as announced: the
// caller checks them.
bool ReadPictureSize(std::span<const uint8_t> data, int64_t& width, int64_t& height);
bool ReadBmpSize(std::span<const uint8_t> data, int64_t& width, int64_t& height);
bool ReadJpegSize(std::span<const uint8_t> data, int64_t& width, int64_t& height);
// About the most memory decoding the picture takes at once, in bytes, from
// its header alone: the 24-bit result, and for a JPEG of several scans
// (progressive ones among them) the decoder's coefficients of the whole
// picture, which it keeps until the last scan. 0 when the header cannot be
// read. Callers that decode many pictures at once use it to share memory.
int64_t DecodeMemoryNeed(std::span<const uint8_t> data);
int64_t JpegDecodeMemoryNeed(std::span<const uint8_t> data);

// For a picture only ever shown within fitW x fitH (a thumbnail of a list):
// a JPEG is decoded at the smallest of libjpeg's reduced scales (1/2, 1/4,
// 1/8) whose result still covers that box, or the picture where it is
// smaller; a BMP as DecodePicture does. What such a decode takes at once is
// given by DecodeMemoryNeedToFit: a picture of several scans still keeps
// every coefficient of its full size, so the scale helps its result, not
// that.
std::unique_ptr<TBitmap> DecodePictureToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH);
std::unique_ptr<TBitmap> DecodeJpegToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH,
                                         std::string* error = nullptr);
int64_t DecodeMemoryNeedToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH);
int64_t JpegDecodeMemoryNeedToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH);
// A BMP file of a 24- or 32-bit record (14-byte file header, 40-byte info
// header, the rows bottom-up padded to 4 bytes); empty for anything else.
std::vector<uint8_t> EncodeBmp(const TDib& dib);

// ---- PNG (the program's own pictures) ------------------------------------

// Decodes an 8-bit truecolour PNG: colour type 2 gives a 24-bit record, type
// 6 a 32-bit record with the alpha in each pixel's fourth byte. Other colour
// types and bit depths are refused. On failure the record is left as it was.
bool DibLoadPngMemory(TDib& dib, std::span<const uint8_t> data);
// The same, reading the PNG from the stream's current position to its end.
bool DibLoadPng(TDib& dib, std::istream& stream);

// Pictures compiled into the program, looked up by name. The table (and
// the bytes it points at) must outlive its use; a generated table of static
// arrays is what it is made for.
struct TPngResource {
    std::string_view Name;
    std::span<const uint8_t> Data;
};
void SetPngResources(std::span<const TPngResource> table);
// The bytes of the named picture; empty when there is none.
std::span<const uint8_t> FindPngResource(std::string_view name);
// Empties the record (freeing what it owned), then decodes the named
// picture into it; false, with the record empty, when it is missing or bad.
bool DibLoadPngResource(TDib& dib, std::string_view resName);

// ---- Images --------------------------------------------------------------

// The image gets a new 24-bit bitmap of that size (black), or filled with
// `color` when `fill`. A size that cannot be made leaves the image empty.
void ImageNewBitmap(TImage& image, int32_t width, int32_t height);
void ImageNewBitmapFilled(TImage& image, int32_t width, int32_t height, bool fill, TColor color);
// Dest's picture becomes a 24-bit copy of Source's (Dest may be Source).
// The width and height are the caller's guess of the size; the copy always
// takes the source picture's own size.
void ImageConvertTo24(TImage& dest, TImage& source, int32_t width, int32_t height);
// Gives back the picture's memory.
void ImageReleaseBitmap(TImage& image);

// Loaders: on success the image holds the decoded picture; on failure it is
// left as it was. The stream variants read the whole stream from position 0
// and fail for a null or empty stream. The file variants fail silently for
// a missing file; other failures are shown (ShowErrorMessage) when `report`.
bool ImageLoadJpegMemory(TImage& image, std::span<const uint8_t> data);
bool ImageLoadJpegStream(TImage& image, std::istream* stream);
bool ImageLoadJpegFile(TImage& image, const std::string& path, bool report);
bool ImageLoadBmpMemory(TImage& image, std::span<const uint8_t> data);
bool ImageLoadBmpStream(TImage& image, std::istream* stream);
bool ImageLoadBmpFile(TImage& image, const std::string& path, bool report);

// Saves the record as a BMP file: written to a temporary file beside the
// target, flushed and renamed over it, so a failed save keeps the old file.
// A read-only target is refused. Failures are shown (ShowErrorMessage) and
// give false.
bool GraphicSaveToFile(const TDib& graphic, const std::string& path);

}  // namespace px
