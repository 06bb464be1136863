// make-shapes: writes the shape data file with our picture-piece outlines.
// Usage: make-shapes [output]   (default data/pic_parvex.dat)
#include <cstdio>
#include <filesystem>

#include "makeshapes_art.h"
#include "tool_files.h"

// Only an optional output path is accepted; a wrong argument count exits with 2, unlike the 1 used
// for a failed build or write.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output]\n", argv[0]);
        return 2;
    }
    // With no argument the file goes to data/pic_parvex.dat, relative to the working directory.
    const std::filesystem::path target = argc == 2 ? argv[1] : "data/pic_parvex.dat";
    try {
        const std::vector<uint8_t> bytes = px::BuildShapeDataFile();
        if (!px::SaveReplacing(target, bytes)) {
            std::fprintf(stderr, "make-shapes: cannot write %s\n", target.string().c_str());
            return 1;
        }
        std::printf("make-shapes: %zu shapes, %zu bytes written to %s\n", px::ShapeDesigns().size(), bytes.size(),
                    target.string().c_str());
    } catch (const std::exception& e) {
        // Errors thrown while building, such as a malformed shape design, end here with exit code
        // 1.
        std::fprintf(stderr, "make-shapes: %s\n", e.what());
        return 1;
    }
    return 0;
}
