#pragma once
// Reading a compiled help file in a process of its own.
//
// chmlib is old and unmaintained, and a help file may come from anyone (a
// language pack brings its own). Whatever chmlib does with a damaged file,
// the game must go on: so chmlib never runs in the game's process. The
// small program parvex-help-reader (beside the game's executable) checks
// the file's structure (hhelp_check.h), unpacks every object with chmlib,
// and writes them to its output, under limits of time, memory and output
// size. The game reads them from a pipe; a reader that crashes, loops,
// writes too much or refuses the file leaves the game with no help file,
// which is what a missing one gives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// The largest help file read, the largest object taken from it (a larger
// one counts as missing), all objects together (those past it count as
// missing), and the most objects an archive may list.
inline constexpr uint64_t kHelpFileMax = 64u << 20;
inline constexpr uint64_t kHelpObjectMax = 16u << 20;
inline constexpr uint64_t kHelpTotalMax = 64u << 20;
inline constexpr uint64_t kHelpObjectsMax = 65536;

// The reader's exit code for a file it refuses as damaged.
inline constexpr int kHelpReaderRefused = 2;

struct THelpObject {
    std::string Path;  // "/cont.htm", as the archive lists it
    std::string Bytes;
};

// The program that reads, and how long it may take.
struct THelpReader {
    std::string Program;
    int Seconds = 5;
};

// parvex-help-reader beside the running executable.
THelpReader DefaultHelpReader();

enum class THelpReadStatus {
    Ok,
    NoReader,   // the program could not be started
    Refused,    // it found the file damaged and said so
    Crashed,    // it died or exited with anything else
    TimedOut,   // it ran past its time and was killed
    TooLarge,   // it wrote more than any archive's objects can make
    BadOutput,  // what it wrote is not a whole list of objects
};

struct THelpReadResult {
    THelpReadStatus Status = THelpReadStatus::NoReader;
    std::vector<THelpObject> Objects;  // in the archive's order, when Ok
};

// Runs `reader` on the help file at `file` and takes the objects it writes.
THelpReadResult RunHelpReader(const THelpReader& reader, const std::string& file);

// The reader's output: a tag, then per object its path's length (32 bits),
// the path, its length (64 bits) and its bytes, then an end mark.
void PackHelpObjectsStart(std::string& out);
void PackHelpObject(std::string& out, std::string_view path, std::string_view bytes);
void PackHelpObjectsEnd(std::string& out);
// Nothing unless `packed` is exactly one whole list within the limits above.
std::optional<std::vector<THelpObject>> UnpackHelpObjects(std::string_view packed);

}  // namespace px
