// PNG decoding through libpng, for the program's own pictures: 8-bit RGB
// (colour type 2) or RGBA (type 6), read as they are stored (no gamma or
// colour-profile conversion), rows handed over in blue, green, red (, alpha)
// order straight into the record's bottom-up rows. Anything else is refused
// rather than misread.
//
// libpng reports errors by longjmp to the latest setjmp of its read struct.
// As with JPEG, every setjmp sits in a small function holding plain C data,
// and the record is made by the C++ caller between the steps.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <iterator>

#include "imaging/picture.h"

namespace px {

namespace {

// What libpng may spend on the chunks besides the pixels, and how many of
// them it may keep.
constexpr png_alloc_size_t kPngChunkMemory = 64 * 1024;
constexpr png_uint_32 kPngChunkCache = 8;

struct PngJob {
    png_structp png;
    png_infop info;
    const unsigned char* data;
    size_t size;
    size_t pos;
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
};

extern "C" void PngReadData(png_structp png, png_bytep out, size_t count) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (count > job->size - job->pos) png_error(png, "PNG data ends too early");
    std::memcpy(out, job->data + job->pos, count);
    job->pos += count;
}

extern "C" void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
extern "C" void PngWarning(png_structp, png_const_charp) {}

// Step 1: the header chunks. Plain C data only.
bool PngStart(PngJob* job) {
    job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, PngError, PngWarning);
    if (!job->png) return false;
    job->info = png_create_info_struct(job->png);
    if (!job->info) return false;
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, job, PngReadData);
    png_set_user_limits(job->png, kMaxPictureSide, kMaxPictureSide);
    // libpng sizes the buffer of an ancillary chunk (text, colour profile,
    // Exif) from the length the chunk claims, before reading it: a few
    // hundred bytes could make it ask for gigabytes. We use none of them,
    // so they are skipped unread, and the memory any chunk or its
    // decompressed text may take is capped well below a picture's rows.
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(job->png, kPngChunkMemory);
    png_set_chunk_cache_max(job->png, kPngChunkCache);
    png_read_info(job->png, job->info);
    int interlace = 0;
    png_get_IHDR(job->png, job->info, &job->width, &job->height, &job->bitDepth, &job->colorType, &interlace,
                 nullptr, nullptr);
    return true;
}

// Step 2: transforms (blue first; interlaced pictures merged into whole
// rows). Gives the row length libpng will write.
bool PngSetUp(PngJob* job, size_t* rowBytes) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_bgr(job->png);
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    *rowBytes = png_get_rowbytes(job->png, job->info);
    return true;
}

// Step 3: the rows, then the rest of the file up to IEND.
bool PngReadRows(PngJob* job, png_bytepp rows) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_read_image(job->png, rows);
    png_read_end(job->png, nullptr);
    return true;
}

}  // namespace

bool DibLoadPngMemory(TDib& dib, std::span<const uint8_t> data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return false;

    PngJob job;
    std::memset(&job, 0, sizeof job);
    job.data = data.data();
    job.size = data.size();

    TDib out;
    DibInit(out);
    std::vector<png_bytep> rows;
    bool ok = PngStart(&job);
    if (ok) {
        const int64_t w = job.width;
        const int64_t h = job.height;
        const bool truecolour = job.colorType == PNG_COLOR_TYPE_RGB || job.colorType == PNG_COLOR_TYPE_RGBA;
        ok = truecolour && job.bitDepth == 8 && w > 0 && h > 0 && w <= kMaxPictureSide &&
             h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
    }
    size_t rowBytes = 0;
    if (ok) {
        const bool alpha = job.colorType == PNG_COLOR_TYPE_RGBA;
        if (alpha)
            DibCreate32(out, static_cast<int32_t>(job.width), static_cast<int32_t>(job.height));
        else
            DibCreate24(out, static_cast<int32_t>(job.width), static_cast<int32_t>(job.height));
        ok = out.Width > 0 && PngSetUp(&job, &rowBytes) &&
             rowBytes == static_cast<size_t>(out.Width) * static_cast<size_t>(out.BytesPerPixel);
    }
    if (ok) {
        // Row y of the picture (0 = top) is the record's scan line y.
        rows.resize(static_cast<size_t>(out.Height));
        for (int32_t y = 0; y < out.Height; ++y) rows[static_cast<size_t>(y)] = DibScanLine(out, y);
        ok = PngReadRows(&job, rows.data());
    }
    if (job.png) png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (!ok) {
        DibFree(out);
        return false;
    }
    DibFree(dib);
    dib = out;
    return true;
}

bool DibLoadPng(TDib& dib, std::istream& stream) {
    if (stream.fail()) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } catch (...) {
        return false;
    }
    return DibLoadPngMemory(dib, bytes);
}

}  // namespace px
