#pragma once
// Where the fields of a compiled help file lie, read the simple way from a
// file known to be good: enough for tests to damage one field at a time.
#include <cstdint>
#include <map>
#include <string>

namespace px::testing {

inline uint64_t GetLe(const std::string& f, uint64_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(f[at + static_cast<uint64_t>(i)]);
    return v;
}

inline void PutLe(std::string& f, uint64_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + static_cast<uint64_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct THelpLayout {
    struct TEntry {
        uint64_t Start = 0;
        uint64_t Length = 0;
        uint64_t LengthAt = 0;  // the file offset of the length's first byte
    };
    uint64_t Itsp = 0;      // the directory header
    uint64_t BlocksAt = 0;  // the first directory block
    uint64_t BlockLen = 0;
    uint64_t Blocks = 0;
    uint64_t Data = 0;  // where section 0 starts
    std::map<std::string, TEntry> Entries;

    uint64_t Block(uint64_t i) const { return BlocksAt + i * BlockLen; }
    // The file offset of a section-0 object's bytes.
    uint64_t Object(const std::string& name) const { return Data + Entries.at(name).Start; }
};

inline const char* const kHelpControlData = "::DataSpace/Storage/MSCompressed/ControlData";
inline const char* const kHelpResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
inline const char* const kHelpContent = "::DataSpace/Storage/MSCompressed/Content";

inline THelpLayout ReadHelpLayout(const std::string& f) {
    THelpLayout l;
    l.Itsp = GetLe(f, 0x48, 8);
    const uint64_t dirLen = GetLe(f, 0x50, 8);
    l.Data = GetLe(f, 0x58, 8);
    l.BlockLen = GetLe(f, l.Itsp + 0x10, 4);
    l.BlocksAt = l.Itsp + 0x54;
    l.Blocks = (dirLen - 0x54) / l.BlockLen;
    for (uint64_t b = 0; b < l.Blocks; ++b) {
        const uint64_t at = l.Block(b);
        if (f.compare(at, 4, "PMGL") != 0) continue;
        uint64_t p = at + 0x14;
        const uint64_t end = at + l.BlockLen - GetLe(f, at + 4, 4);
        auto number = [&f, &p] {
            uint64_t v = 0;
            unsigned char c;
            do {
                c = static_cast<unsigned char>(f[p++]);
                v = v << 7 | (c & 0x7F);
            } while (c >= 0x80);
            return v;
        };
        while (p < end) {
            const uint64_t len = number();
            const std::string name = f.substr(p, len);
            p += len;
            number();  // section
            THelpLayout::TEntry e;
            e.Start = number();
            e.LengthAt = p;
            e.Length = number();
            l.Entries[name] = e;
        }
    }
    return l;
}

}  // namespace px::testing
