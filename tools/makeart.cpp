// make-art: draws the content the game ships and writes it into data/:
// the sample jigsaws and their list, the background textures and buttons,
// and the two sounds. Every run writes the same bytes.
//
//   make-art [DATA_DIR] [--only jigsaws|textures|sounds] [--match TEXT] [--preview DIR]
//
// --match limits the jigsaws and textures to those whose name holds TEXT
// (the jigsaw list is then left alone).
// --preview also writes, for looking at them, each texture tiled 2 x 2 at
// half size and the corner where four tiles meet (to check the seams), and
// each jigsaw's picture, all as PNG.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <png.h>

#include "tools/art_content.h"
#include "tools/tool_files.h"

namespace {

namespace fs = std::filesystem;
using namespace px::art;

bool Save(const fs::path& target, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return px::SaveReplacing(target, bytes);
}

bool SaveAll(const fs::path& dir, const std::vector<TContentFile>& files) {
    for (const TContentFile& f : files) {
        if (!Save(dir / f.Path, f.Bytes)) {
            std::fprintf(stderr, "make-art: cannot write %s\n", (dir / f.Path).string().c_str());
            return false;
        }
        std::printf("%8zu  %s\n", f.Bytes.size(), f.Path.c_str());
    }
    return true;
}

// Preview pictures are PNG, which every viewer shows without loss.
bool SavePng(const fs::path& target, const TCanvas& c) {
    FILE* f = std::fopen(target.string().c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(c.W()), static_cast<png_uint_32>(c.H()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(c.W()) * 3);
    for (int32_t y = 0; y < c.H(); ++y) {
        for (int32_t x = 0; x < c.W(); ++x) {
            const TRgb& p = c.At(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(std::lrint(Clamp01(p.R) * 255));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(std::lrint(Clamp01(p.G) * 255));
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(std::lrint(Clamp01(p.B) * 255));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

TCanvas Tiled2x2(const TCanvas& t) {
    const TCanvas half = Reduce(t, t.W() / 2, t.H() / 2);
    TCanvas out(t.W(), t.H());
    out.Shade([&](int32_t x, int32_t y, TRgb& p) { p = half.At(x % half.W(), y % half.H()); });
    return out;
}

int Usage() {
    std::fprintf(stderr, "usage: make-art [DATA_DIR] [--only jigsaws|textures|sounds] [--match TEXT] [--preview DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dataDir = "data";
    fs::path preview;
    std::string only, match;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--match") == 0 && i + 1 < argc) {
            match = argv[++i];
        } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            preview = argv[++i];
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            dataDir = argv[i];
        }
    }
    if (!only.empty() && only != "jigsaws" && only != "textures" && only != "sounds") return Usage();
    try {
        if (only.empty() || only == "sounds")
            if (!SaveAll(dataDir, BuildSoundFiles())) return 1;
        if (only.empty() || only == "textures")
            for (const TTextureDesign& d : TextureDesigns()) {
                if (std::string(d.Name).find(match) == std::string::npos) continue;
                if (!SaveAll(dataDir, BuildTextureFiles(d))) return 1;
                if (!preview.empty()) {
                    // The whole tiling at half size, and the corner where
                    // four tiles meet at full size.
                    fs::create_directories(preview);
                    const TCanvas t = RenderTexture(d);
                    SavePng(preview / (std::string(d.Name) + "-tiled.png"), Tiled2x2(t));
                    SavePng(preview / (std::string(d.Name) + "-seam.png"), Crop(t, t.W() - 400, t.H() - 300, 800, 600));
                    SavePng(preview / (std::string(d.Name) + "-but.png"), Reduce(TextureButton(t), 63, 50));
                }
            }
        if (only.empty() || only == "jigsaws") {
            for (const TPictureDesign& d : PictureDesigns()) {
                if (std::string(d.FileName).find(match) == std::string::npos) continue;
                if (!SaveAll(dataDir, {BuildJigsawFile(d)})) return 1;
                if (!preview.empty()) {
                    fs::create_directories(preview);
                    SavePng(preview / (std::string(d.FileName) + ".png"), RenderPicture(d));
                }
            }
            if (match.empty() && !SaveAll(dataDir, {BuildDistJigList()})) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
