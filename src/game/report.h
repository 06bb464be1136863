#pragma once
// The system report: a plain-text file about the program, the running game,
// the settings and the computer that a player can send to support. It is
// write-only; nothing reads it back.
//
// The computer's values come from the Linux sources below, read beneath a
// root folder and through a few replaceable readers, so a test can give a
// machine of its own:
//   OS lines       etc/os-release (else usr/lib/os-release), proc/sys/kernel/osrelease
//   maker, model   sys/class/dmi/id/sys_vendor, product_name
//   processor      proc/cpuinfo (its first processor)
//   memory         proc/meminfo, else the sysinfo reader; proc/self/status for
//                  the program's own address space
//   free space     the file system holding the program (proc/self/mounts) and
//                  the free-space reader (statvfs)
// Values the system has no source for are written empty or as 0.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "engine/savegame_file.h"
#include "settings/setengine.h"

namespace px {

inline constexpr std::string_view kReportFileName = "px-report.txt";

// The system's memory counters in bytes.
struct TSysMemory {
    uint64_t TotalRam = 0;
    uint64_t AvailRam = 0;
    uint64_t TotalSwap = 0;
    uint64_t FreeSwap = 0;
};

struct TReportSources {
    std::filesystem::path Root = "/";
    // The kernel's counters (sysinfo); false when they cannot be had.
    std::function<bool(TSysMemory&)> SysInfo;
    // Bytes an ordinary user may still fill on the file system holding
    // path (statvfs); -1 when unknown.
    std::function<int64_t(const std::string& path)> FreeSpace;
    // A file time as the user's short date and long time.
    std::function<std::string(std::time_t)> FormatDateTime;
};

// The running system's sources.
TReportSources SystemReportSources();

// What the window knows: texts, paths, the game and the settings.
struct TReportInput {
    std::string ProductName = "Parvex";
    std::string DateText;  // now, as the user's short date and long time
    std::string VersionText;
    std::string ReleaseDateText;
    std::string ExePath;  // the program file
    std::string JigsPath;
    std::string SavesPath;
    // The jigsaw section is written only with a game and its windows.
    TGameState* Game = nullptr;
    const TFieldWindows* Windows = nullptr;
    std::string sJig, sSolve, sJigName;
    const TSettings* Settings = nullptr;  // defaults when absent
    int32_t ScreenW = 0;
    int32_t ScreenH = 0;
    int32_t BitsPerPixel = 0;
    int32_t Planes = 1;
    char DecimalSeparator = '.';  // the user's, for the memory figures
};

// " ssShift", " ssAlt", " ssCtrl", " ssLeft", " ssRight", " ssMiddle" and
// " ssDouble" for the bits 1 to 64 that are set, in that order.
std::string ShiftStateText(uint8_t shift);
// "mbLeft", "mbRight", "mbMiddle" for 0, 1, 2; empty otherwise.
std::string MouseButtonText(uint8_t button);

// The report's lines, without line ends.
std::vector<std::string> BuildSystemReport(const TReportInput& input, const TReportSources& sources);

enum class TReportResult : uint8_t {
    Written,
    CannotCreate,  // the file could not be made: the report quietly does nothing
    WriteFailed,   // a write, flush or rename failed: tell the user, do not open it
};

// Writes the lines as UTF-16LE with its byte-order mark, every line ended
// by CR LF, through a temporary file renamed over path: a failed write
// leaves an earlier report as it was.
TReportResult WriteReportFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                              TSaveFileSystem& fs = DiskFileSystem());

// The whole report into path; the caller opens it when it is Written.
TReportResult MakeSystemReport(const std::filesystem::path& path, const TReportInput& input,
                               const TReportSources& sources, TSaveFileSystem& fs = DiskFileSystem());

}  // namespace px
