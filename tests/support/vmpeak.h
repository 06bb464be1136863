#pragma once
// The process's peak of mapped memory (VmPeak), in bytes. Every large
// allocation maps memory, whether or not it is ever touched, so the growth
// of this figure over a call tells the most that call asked for at once.
// ctest runs every test in a process of its own, so the peak a test starts
// from is its own.
#include <cstdint>
#include <fstream>
#include <string>

namespace px::testmem {

// A figure of /proc/self/status ("VmPeak:"), in bytes; 0 when missing.
inline int64_t StatusBytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field) {
            int64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        std::getline(in, key);
    }
    return 0;
}

inline int64_t VirtualMemoryPeak() { return StatusBytes("VmPeak:"); }

// What the process holds in memory now, and the most it held since the
// last ResetResidentPeak (or its start). Figures to print: they depend on
// the allocator and the machine.
inline int64_t ResidentNow() { return StatusBytes("VmRSS:"); }
inline int64_t ResidentPeak() { return StatusBytes("VmHWM:"); }
inline void ResetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace px::testmem
