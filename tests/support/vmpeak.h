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

inline int64_t VirtualMemoryPeak() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmPeak:") {
            int64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        std::getline(in, key);
    }
    return 0;
}

}  // namespace px::testmem
