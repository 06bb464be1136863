#pragma once
// The computer's side of the system report: what the Linux sources say,
// read beneath the sources' root folder. Every reader tolerates a missing
// or odd file and gives empty texts or 0.
#include <cstdint>
#include <map>
#include <string>

#include "game/report.h"

namespace px::report {

// KEY=value lines of an os-release file, quotes and escapes undone.
std::map<std::string, std::string> ReadOsRelease(const TReportSources& src);

struct TCpuInfo {
    std::string Identifier;  // "Intel64 Family 6 Model 158 Stepping 10"
    std::string Name;        // the model name
};
TCpuInfo ReadCpuInfo(const TReportSources& src);

// The processor type the system reports for the program's architecture.
int32_t ProcessorType();

struct TMemoryStatus {
    uint32_t Load = 0;  // percent of the memory in use
    uint64_t TotalPhys = 0, AvailPhys = 0;
    uint64_t TotalVirtual = 0, AvailVirtual = 0;
    uint64_t TotalPageFile = 0, AvailPageFile = 0;
};
TMemoryStatus ReadMemoryStatus(const TReportSources& src);

// The mount point of the file system holding path; empty when unknown.
std::string MountPointOf(const TReportSources& src, const std::string& path);

// The first line of a small text file beneath the root, trimmed.
std::string ReadFirstLine(const TReportSources& src, const std::string& relative);

}  // namespace px::report
