// px-packjigsaw: packs pictures, thumbnails and info texts into a jigsaw
// file, for the sample jigsaws we ship and for test fixtures.
//
//   px-packjigsaw OUT [--code CODE] --side PICTURE THUMBNAIL INFO [--side ...]
//
// OUT's extension picks the format (.pz4, .pz6, .vlr or .glt; only .glt takes
// a second side). Pictures and thumbnails are JPEG or BMP files; the header's
// picture size is read from the picture, and both sides of a two-sided file
// must have the same size. The output depends on the inputs only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/helpers.h"
#include "imaging/picture.h"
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

// The picture's size, from decoding it whole with the game's own decoders,
// so that a picture the game could not show is refused here already.
std::optional<TSize> PictureSize(const std::vector<uint8_t>& b) {
    std::unique_ptr<px::TBitmap> bitmap;
    switch (px::DetectImageType(b.data(), b.size())) {
        case px::ifJpeg: bitmap = px::DecodeJpeg(b); break;
        case px::ifBmp: bitmap = px::DecodeBmp(b); break;
        default: break;
    }
    if (!bitmap)
        return std::nullopt;
    return TSize{bitmap->Width, bitmap->Height};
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
