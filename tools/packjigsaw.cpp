// px-packjigsaw: packs pictures, thumbnails and info texts into a jigsaw
// file, for the sample jigsaws we ship and for test fixtures.
//
//   px-packjigsaw OUT [--code CODE] --side PICTURE THUMBNAIL INFO [--side ...]
//
// OUT's extension picks the format (.pz4, .pz6, .vlr or .glt; only .glt takes
// a second side). Pictures and thumbnails are JPEG or BMP files; the header's
// picture size is read from the picture, and both sides of a two-sided file
// must have the same size. The output depends on the inputs only.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tools/jigsawpack.h"

namespace {

struct TSize {
    int32_t W = 0;
    int32_t H = 0;
};

std::optional<std::vector<uint8_t>> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

struct TJpegErr {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TJpegErr*>(cinfo->err)->Jump, 1); }
// Warnings go unprinted: a picture either measures or is refused.
void JpegQuiet(j_common_ptr) {}

// The size from a JPEG's frame header, read by the JPEG library so that a
// picture it cannot parse is refused here and not in the game.
std::optional<TSize> JpegSize(const std::vector<uint8_t>& b) {
    jpeg_decompress_struct cinfo;
    TJpegErr err;
    cinfo.err = jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = JpegFail;
    err.Mgr.output_message = JpegQuiet;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, b.data(), static_cast<unsigned long>(b.size()));
    jpeg_read_header(&cinfo, TRUE);
    const TSize s{static_cast<int32_t>(cinfo.image_width), static_cast<int32_t>(cinfo.image_height)};
    jpeg_destroy_decompress(&cinfo);
    return s;
}

int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}

// The size from a BMP's info header (a negative height marks top-down rows);
// the old 12-byte core header keeps 16-bit sizes.
std::optional<TSize> BmpSize(const std::vector<uint8_t>& b) {
    if (b.size() < 26)
        return std::nullopt;
    const int32_t infoSize = Le32(b, 14);
    if (infoSize == 12)
        return TSize{b[18] | b[19] << 8, b[20] | b[21] << 8};
    const int32_t w = Le32(b, 18);
    const int32_t h = Le32(b, 22);
    if (infoSize < 40 || h == INT32_MIN)
        return std::nullopt;
    return TSize{w, h < 0 ? -h : h};
}

std::optional<TSize> PictureSize(const std::vector<uint8_t>& b) {
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return JpegSize(b);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return BmpSize(b);
    return std::nullopt;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: px-packjigsaw OUT [--code CODE] --side PICTURE THUMBNAIL INFO "
                 "[--side PICTURE THUMBNAIL INFO]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const char* outPath = argv[1];
    px::TPackJob job;
    std::optional<TSize> size;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--code") == 0 && i + 1 < argc) {
            job.Code = argv[++i];
        } else if (std::strcmp(argv[i], "--side") == 0 && i + 3 < argc) {
            const char* names[3] = {argv[i + 1], argv[i + 2], argv[i + 3]};
            i += 3;
            px::TPackSide side;
            std::vector<uint8_t>* parts[3] = {&side.Picture, &side.Thumbnail, &side.InfoText};
            for (int k = 0; k < 3; ++k) {
                auto bytes = ReadWholeFile(names[k]);
                if (!bytes) {
                    std::fprintf(stderr, "px-packjigsaw: cannot read %s\n", names[k]);
                    return 1;
                }
                *parts[k] = std::move(*bytes);
            }
            const std::optional<TSize> s = PictureSize(side.Picture);
            for (int k = 0; k < 2; ++k)
                if (!(k == 0 ? s : PictureSize(side.Thumbnail))) {
                    std::fprintf(stderr,
                                 "px-packjigsaw: %s is not a readable JPEG or BMP picture\n",
                                 names[k]);
                    return 1;
                }
            if (size && (size->W != s->W || size->H != s->H)) {
                std::fprintf(stderr, "px-packjigsaw: both sides must have the same picture size\n");
                return 1;
            }
            size = s;
            job.Sides.push_back(std::move(side));
        } else {
            return Usage();
        }
    }
    if (!size)
        return Usage();
    job.ImageW = size->W;
    job.ImageH = size->H;
    const px::TPackError e = px::PackJigsawFile(outPath, job);
    if (e != px::TPackError::None) {
        std::fprintf(stderr, "px-packjigsaw: %s: %s\n", outPath, px::PackErrorText(e));
        return 1;
    }
    return 0;
}
