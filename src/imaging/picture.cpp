// Images and their pictures: making fresh bitmaps, loading JPEG and BMP
// pictures from memory, streams and files, saving BMP files, and the table
// of the program's own PNG pictures.
#include "imaging/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

#include "imaging/helpers.h"

namespace px {

// ---- PNG resources -------------------------------------------------------

namespace {
// Starts empty, and FindPngResource finds nothing until SetPngResources has filled it; the
// function-local static means no global-constructor order is involved.
std::vector<TPngResource>& PngTable() {
    static std::vector<TPngResource> table;
    return table;
}
}  // namespace

// Replaces the whole table rather than adding to it, so a second call drops the entries of the
// first.
void SetPngResources(std::span<const TPngResource> table) {
    PngTable().assign(table.begin(), table.end());
}

// A linear search by exact name. With duplicate names the earliest entry in the table wins; an
// unknown name or an unset table gives an empty span.
std::span<const uint8_t> FindPngResource(std::string_view name) {
    for (const TPngResource& r : PngTable())
        if (r.Name == name) return r.Data;
    return {};
}

bool DibLoadPngResource(TDib& dib, std::string_view resName) {
    // Freed rather than only cleared: a record loaded twice must not leak
    // its first picture.
    DibFree(dib);
    DibInit(dib);
    // An unknown name or an empty entry fails before any decoding, leaving dib freed and freshly
    // initialised.
    const std::span<const uint8_t> data = FindPngResource(resName);
    return !data.empty() && DibLoadPngMemory(dib, data);
}

// ---- Sizes ---------------------------------------------------------------

bool ReadPictureSize(std::span<const uint8_t> data, int64_t& width, int64_t& height) {
    // Only JPEG and BMP are measured. GIF, PNG, unknown data and data under 4 bytes give false,
    // with width and height untouched.
    switch (DetectImageType(data.data(), data.size())) {
        case ifJpeg: return ReadJpegSize(data, width, height);
        case ifBmp: return ReadBmpSize(data, width, height);
        default: return false;
    }
}

int64_t DecodeMemoryNeed(std::span<const uint8_t> data) { return DecodeMemoryNeedToFit(data, 0, 0); }

// Zero for data it cannot measure. For BMP the fit size plays no part, since only JPEG decoding
// can shrink to fit.
int64_t DecodeMemoryNeedToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH) {
    int64_t w = 0, h = 0;
    switch (DetectImageType(data.data(), data.size())) {
        case ifJpeg: return JpegDecodeMemoryNeedToFit(data, fitW, fitH);
        case ifBmp:
            if (!ReadBmpSize(data, w, h) || w <= 0 || h <= 0) return 0;
            // Assumes a 24-bit result whose rows are padded to a multiple of 4 bytes, e.g. w=5,
            // h=10: 15 bytes round up to (15+3)&~3 = 16, and 16*10 = 160.
            return ((w * 3 + 3) & ~int64_t{3}) * h;
        default: return 0;
    }
}

std::unique_ptr<TBitmap> DecodePicture(std::span<const uint8_t> data) { return DecodePictureToFit(data, 0, 0); }

// Picks the decoder from the first four bytes. Fit sizes of 0 come from DecodePicture; DecodeBmp
// takes no fit size.
std::unique_ptr<TBitmap> DecodePictureToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH) {
    switch (DetectImageType(data.data(), data.size())) {
        case ifJpeg: return DecodeJpegToFit(data, fitW, fitH);
        case ifBmp: return DecodeBmp(data);
        default: return nullptr;
    }
}

// ---- Images --------------------------------------------------------------

void ImageNewBitmap(TImage& image, int32_t width, int32_t height) {
    ImageNewBitmapFilled(image, width, height, false, 0);
}

void ImageNewBitmapFilled(TImage& image, int32_t width, int32_t height, bool fill, TColor color) {
    // The old bitmap is replaced even when creation fails, leaving image.Bitmap null.
    image.Bitmap = TBitmap::Create(width, height, 24);
    if (!image.Bitmap || !fill) return;
    // Colour bytes are split as red in the low byte and blue in bits 16..23, then stored in memory
    // order blue, green, red.
    const auto b = static_cast<uint8_t>((color >> 16) & 0xFF);
    const auto g = static_cast<uint8_t>((color >> 8) & 0xFF);
    const auto r = static_cast<uint8_t>(color & 0xFF);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are reached through WidthBytes because the row stride can be larger than width*3.
        uint8_t* p = image.Bitmap->Pixels.get() + static_cast<size_t>(y) * image.Bitmap->WidthBytes;
        for (int32_t x = 0; x < width; ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

void ImageConvertTo24(TImage& dest, TImage& source, int32_t /*width*/, int32_t /*height*/) {
    const TBitmap* src = source.Bitmap.get();
    if (!src || !src->Pixels || src->Width <= 0 || src->Height <= 0) {
        dest.Bitmap.reset();
        return;
    }
    std::unique_ptr<TBitmap> copy = TBitmap::Create(src->Width, src->Height, 24);
    if (copy) {
        // Any other depth keeps only the first three bytes of each pixel, so a 4-byte pixel loses
        // its fourth byte. The width and height arguments are ignored; the source size is used.
        const int32_t bpp = src->BitsPerPixel / 8;
        for (int32_t y = 0; y < src->Height; ++y) {
            const uint8_t* in = src->Pixels.get() + static_cast<size_t>(y) * src->WidthBytes;
            uint8_t* out = copy->Pixels.get() + static_cast<size_t>(y) * copy->WidthBytes;
            if (bpp == 3) {
                std::memcpy(out, in, static_cast<size_t>(src->Width) * 3);
            } else {
                for (int32_t x = 0; x < src->Width; ++x) std::memcpy(out + 3 * x, in + bpp * x, 3);
            }
        }
    }
    // Replaced only now, so Dest may be Source.
    dest.Bitmap = std::move(copy);
}

void ImageReleaseBitmap(TImage& image) { image.Bitmap.reset(); }

// ---- Loading -------------------------------------------------------------

namespace {

using TDecoder = std::unique_ptr<TBitmap> (*)(std::span<const uint8_t>, std::string*);

// The image is changed only on success, so a failed load keeps the previous bitmap.
bool LoadMemory(TImage& image, std::span<const uint8_t> data, TDecoder decode, std::string* error) {
    if (data.empty()) {
        if (error) *error = "empty picture";
        return false;
    }
    std::unique_ptr<TBitmap> bmp = decode(data, error);
    if (!bmp) return false;
    image.Bitmap = std::move(bmp);
    return true;
}

// The whole stream from position 0.
bool ReadWholeStream(std::istream& stream, std::vector<uint8_t>& out) {
    // Clears earlier fail or eof flags, which would otherwise make the seeks fail.
    stream.clear();
    if (!stream.seekg(0, std::ios::end)) return false;
    const std::streamoff size = stream.tellg();
    if (size <= 0 || !stream.seekg(0)) return false;
    // Streams larger than INT32_MAX bytes, and empty ones, are refused before any memory is
    // allocated.
    if (static_cast<uint64_t>(size) > std::numeric_limits<int32_t>::max()) return false;
    try {
        out.resize(static_cast<size_t>(size));
    } catch (...) {
        return false;
    }
    stream.read(reinterpret_cast<char*>(out.data()), size);
    // A short read does not fail by itself; the buffer shrinks to what arrived and fails only when
    // nothing did.
    out.resize(static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
    return !out.empty();
}

bool LoadStream(TImage& image, std::istream* stream, TDecoder decode) {
    std::vector<uint8_t> bytes;
    if (!stream || !ReadWholeStream(*stream, bytes)) return false;
    return LoadMemory(image, bytes, decode, nullptr);
}

bool LoadFile(TImage& image, const std::string& path, bool report, TDecoder decode) {
    struct stat st {};
    // A missing path returns false with no message even when report is set. Other open failures
    // are reported by OpenFileForRead.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;  // missing: silently
    std::unique_ptr<std::ifstream> in = OpenFileForRead(path, report);
    if (!in) return false;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeStream(*in, bytes)) {
        error = "Cannot read file \"" + path + "\"";
    } else if (LoadMemory(image, bytes, decode, &error)) {
        return true;
    } else {
        // Decoder errors are prefixed with the quoted path, e.g. "\"a.jpg\": empty picture".
        error = "\"" + path + "\": " + error;
    }
    if (report) ShowErrorMessage(error);
    return false;
}

}  // namespace

bool ImageLoadJpegMemory(TImage& image, std::span<const uint8_t> data) {
    return LoadMemory(image, data, DecodeJpeg, nullptr);
}
bool ImageLoadJpegStream(TImage& image, std::istream* stream) { return LoadStream(image, stream, DecodeJpeg); }
bool ImageLoadJpegFile(TImage& image, const std::string& path, bool report) {
    return LoadFile(image, path, report, DecodeJpeg);
}
bool ImageLoadBmpMemory(TImage& image, std::span<const uint8_t> data) {
    return LoadMemory(image, data, DecodeBmp, nullptr);
}
bool ImageLoadBmpStream(TImage& image, std::istream* stream) { return LoadStream(image, stream, DecodeBmp); }
bool ImageLoadBmpFile(TImage& image, const std::string& path, bool report) {
    return LoadFile(image, path, report, DecodeBmp);
}

// ---- Saving --------------------------------------------------------------

namespace {

std::string SaveError(const std::string& path, int err) {
    return "Cannot create file \"" + path + "\". " + std::generic_category().message(err);
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        // write may store fewer bytes than asked, so the loop advances by what was written. EINTR
        // retries, and any other failure leaves errno for the caller.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool GraphicSaveToFile(const TDib& graphic, const std::string& path) {
    if (path.empty()) {
        ShowErrorMessage(SaveError(path, ENOENT));
        return false;
    }
    // A read-only file stays as it is (renaming over it would replace it).
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A directory, another non-regular file, or a file with no write bit is refused. Otherwise the
    // rename would silently replace it.
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        ShowErrorMessage(SaveError(path, S_ISDIR(old.st_mode) ? EISDIR : EACCES));
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeBmp(graphic);
    if (bytes.empty()) {
        ShowErrorMessage("Cannot save an empty picture to \"" + path + "\"");
        return false;
    }

    // The picture is written beside the target and renamed over it, so a failed save never leaves
    // a half-written file at path. A stale .tmp file is truncated and reused.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        ShowErrorMessage(SaveError(temp, errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    // errno is taken at once, before later calls can overwrite it.
    int err = ok ? 0 : errno;
    // The replacement keeps the permissions of the file it replaces.
    if (ok && exists) ::fchmod(fd, old.st_mode & 07777);
    // fsync runs before the rename so that the name never points at data still unwritten.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The fd is always closed. A close error counts only when nothing failed earlier, keeping the
    // first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // rename replaces any existing target in one step.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // Falls back to EIO when no errno was recorded.
        ShowErrorMessage(SaveError(path, err ? err : EIO));
    }
    return ok;
}

}  // namespace px
