// make-shapes: writes the shape data file with our picture-piece outlines.
// Usage: make-shapes [output]   (default data/pic_parvex.dat)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "makeshapes_art.h"

namespace {

// Writes beside the target and renames over it, so a broken run never
// leaves half a file where the game looks for it.
bool SaveReplacing(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path target = argc == 2 ? argv[1] : "data/pic_parvex.dat";
    try {
        const std::vector<uint8_t> bytes = px::BuildShapeDataFile();
        if (!SaveReplacing(target, bytes)) {
            std::fprintf(stderr, "make-shapes: cannot write %s\n", target.string().c_str());
            return 1;
        }
        std::printf("make-shapes: %zu shapes, %zu bytes written to %s\n", px::ShapeDesigns().size(), bytes.size(),
                    target.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-shapes: %s\n", e.what());
        return 1;
    }
    return 0;
}
