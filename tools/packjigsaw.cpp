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
#include <cstring>
#include <string>
#include <vector>

#include "tools/jigsawpack.h"

namespace {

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
    std::string code;
    std::vector<px::TPackFiles> sides;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--code") == 0 && i + 1 < argc) {
            code = argv[++i];
        } else if (std::strcmp(argv[i], "--side") == 0 && i + 3 < argc) {
            sides.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else {
            return Usage();
        }
    }
    if (sides.empty())
        return Usage();
    std::filesystem::path failed;
    const px::TPackError e = px::PackJigsawFromFiles(outPath, code, sides, &failed);
    if (e != px::TPackError::None) {
        std::fprintf(stderr, "px-packjigsaw: %s: %s\n",
                     failed.empty() ? outPath : failed.string().c_str(), px::PackErrorText(e));
        return 1;
    }
    return 0;
}
