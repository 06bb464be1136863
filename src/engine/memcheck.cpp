/*
 * Works out how much memory a game will hold, reads how much the system has free, and words both
 * figures for a refusal. GameMemoryNeed adds two padded 24-bit bitmaps (the mask one grown by
 * kMaskStrip each way), the relief's need and a piece and group-order entry per piece.
 * ReadAvailableMemory gives -1 when MemAvailable is missing or malformed.
 */
#include "engine/memcheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/host.h"
#include "engine/pieces.h"
#include "engine/relief.h"

namespace px {

int64_t Bitmap24Bytes(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked to 16 bytes a
    // row, so height 2 needs 32.
    return ((width * 3 + 3) & ~int64_t{3}) * height;
}

int64_t GameMemoryNeed(const TJigParams& jig, const TReliefOptions& relief) {
    const int64_t w = jig.ImageW, h = jig.ImageH;
    // The picture and the mask are kept once; turned pieces are read
    // through the turn, so the relief is all that grows with turning.
    int64_t need = Bitmap24Bytes(w, h) + Bitmap24Bytes(w + kMaskStrip, h + kMaskStrip);
    need += ReliefMemoryNeed(jig, relief);
    const int64_t pieces = int64_t{jig.TotalTileNum} + 2;
    need += pieces * static_cast<int64_t>(sizeof(TPiece) + sizeof(TGroupOrderItem));
    return need;
}

int64_t ReadAvailableMemory(const std::filesystem::path& meminfo) {
    std::ifstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        // "MemAvailable:   23972832 kB"
        std::istringstream fields(line);
        std::string key, unit;
        int64_t value = -1;
        if (!(fields >> key) || key != "MemAvailable:") continue;
        // A missing or negative figure after the key ends the search with -1 rather than reading
        // further lines.
        if (!(fields >> value) || value < 0) return -1;
        fields >> unit;
        // A kB figure becomes bytes; a figure without a unit is taken as bytes, and any other unit
        // gives -1.
        return unit == "kB" ? value * 1024 : unit.empty() ? value : -1;
    }
    return -1;
}

int64_t TEngineHost::AvailableMemory() { return ReadAvailableMemory(); }

std::string MemorySizeText(int64_t bytes) {
    char text[64];
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // 1536 MB reads "1.5 GB"; below 1 GB, whole MB, and a nonzero size under 1 MB shows as "1 MB"
    // rather than "0 MB".
    if (mb >= 1024.0)
        std::snprintf(text, sizeof text, "%.1f GB", mb / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.0f MB", mb < 1.0 && bytes > 0 ? 1.0 : mb);
    return text;
}

std::string MemoryShortageText(const TMemoryCheck& check) {
    return "The game needs about " + MemorySizeText(check.Needed) + " of memory, but only " +
           MemorySizeText(check.Available) + " is free.";
}

}  // namespace px
