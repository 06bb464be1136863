#pragma once
// Whether a game fits in the memory the system has free. A picture of a few
// hundred bytes can announce 8192 x 8192 pixels, and a game of that picture
// holds hundreds of megabytes (the picture, the mask and the relief);
// opening it on a machine without that much free memory would make
// it swap for minutes. Opening and loading work out what the game will hold
// before they make any of it, and refuse with both figures when it does not
// fit.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/piecegrid.h"
#include "engine/relief.h"

namespace px {

// The memory a game of this level holds at once when it is built: the
// picture and the mask, the relief of the player's options (its turned
// shades and borders) and the piece table.
// ImageW and ImageH are the size the game is played at.
int64_t GameMemoryNeed(const TJigParams& jig, const TReliefOptions& relief);
// The bytes of a 24-bit bitmap of that size, rows padded as ours are.
int64_t Bitmap24Bytes(int64_t width, int64_t height);

// The memory the system can give without swapping: MemAvailable of the
// given meminfo file, in bytes; -1 when it cannot be told.
int64_t ReadAvailableMemory(const std::filesystem::path& meminfo = "/proc/meminfo");

struct TMemoryCheck {
    int64_t Needed = 0;      // bytes
    int64_t Available = -1;  // bytes; -1: unknown, and nothing is refused
    bool Fits() const { return Available < 0 || Needed <= Available; }
};

// "about 3.1 GB", "about 250 MB": a size as a player reads it.
std::string MemorySizeText(int64_t bytes);
// The message of a refusal: "The game needs about 3.1 GB of memory, but
// only 1.0 GB is free."
std::string MemoryShortageText(const TMemoryCheck& check);

}  // namespace px
