/*
 * Builds RAR archive bytes in memory for tests, one block at a time in call order. The constructor
 * writes the marker and, for the two newer forms, a main header. Each Add writes an entry header
 * followed by its Data as is, and AddBlock and End append further blocks. The newer forms share
 * Block, which puts a 16-bit checksum before the header it covers, while the Old form writes its
 * own fixed headers with none. Bytes or Save then hands out the result.
 */
#pragma once
// A small writer of RAR 1.5 to 2.x archives for the tests: stored entries
// (and, for refusals, headers that claim any method with whatever bytes the
// test gives), the three marker forms, comment and sub-blocks between files.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace px::test {

struct TRarTestEntry {
    std::string Name;
    std::vector<uint8_t> Data;  // written as the packed bytes
    uint8_t HostOS = 2;         // Windows
    uint32_t FileTime = 0x5A8C6B20;
    uint8_t UnpVer = 20;
    uint8_t Method = 0x30;      // stored
    uint32_t FileAttr = 0x20;
    // Or'ed with the long-block bit in the newer form; the Old form keeps only its low byte.
    uint16_t Flags = 0;         // besides the long-block bit
    // Defaults (-1) give the true values of Data.
    int64_t UnpSize = -1;
    int64_t FileCRC = -1;
    // Flips bits of the stored header checksum so it never matches; only the newer form reads it,
    // AddOld ignores it.
    bool BadHeaderCrc = false;
};

enum class TRarMarker { Standard, Unique, Old };

inline uint32_t Crc32(const std::vector<uint8_t>& d) {
    return static_cast<uint32_t>(::crc32(0L, d.data(), static_cast<uInt>(d.size())));
}

class TRarWriter {
public:
    explicit TRarWriter(TRarMarker marker = TRarMarker::Standard) : marker_(marker) {
        // The Old form is seven bytes in all, four marker bytes, the size 7 and one zero byte,
        // with no main block after it.
        if (marker == TRarMarker::Old) {
            Bytes({0x52, 0x45, 0x7E, 0x5E});
            Put16(7);  // main header size, the marker included
            bytes_.push_back(0);
            return;
        }
        if (marker == TRarMarker::Standard)
            Bytes({0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00});
        else
            Bytes({0x55, 0x6E, 0x69, 0x71, 0x75, 0x45, 0x21});
        // Main header with a six-byte zero body, so its size field reads 13.
        Block(0x73, 0, std::vector<uint8_t>(6, 0));
    }

    void Add(const TRarTestEntry& e) {
        if (marker_ == TRarMarker::Old) return AddOld(e);
        const uint32_t unp = e.UnpSize < 0 ? static_cast<uint32_t>(e.Data.size()) : static_cast<uint32_t>(e.UnpSize);
        const uint32_t crc = e.FileCRC < 0 ? Crc32(e.Data) : static_cast<uint32_t>(e.FileCRC);
        // The body holds 25 fixed bytes and then the name, so the size field is 32 plus the name
        // length, e.g. 37 for a five-letter name.
        std::vector<uint8_t> body;
        Put32(body, static_cast<uint32_t>(e.Data.size()));
        Put32(body, unp);
        body.push_back(e.HostOS);
        Put32(body, crc);
        Put32(body, e.FileTime);
        body.push_back(e.UnpVer);
        body.push_back(e.Method);
        Put16(body, static_cast<uint16_t>(e.Name.size()));
        Put32(body, e.FileAttr);
        body.insert(body.end(), e.Name.begin(), e.Name.end());
        // Data follows the header as given, whatever Method claims.
        Block(0x74, static_cast<uint16_t>(0x8000 | e.Flags), body, e.BadHeaderCrc);
        bytes_.insert(bytes_.end(), e.Data.begin(), e.Data.end());
    }

    // A block of another type with `data` after its header (comment 0x75,
    // old-style sub-block 0x77, ...).
    void AddBlock(uint8_t type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> body;
        // The four-byte body is the size of data; data itself follows the block, outside its
        // checksum.
        Put32(body, static_cast<uint32_t>(data.size()));
        Block(type, 0x8000, body);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }

    // Closing block with no body: seven bytes.
    void End() { Block(0x7B, 0x4000, {}); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    void Save(const std::string& path) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    }

private:
    // The fixed part is 21 bytes, the sum of the fields before the name. The 16-bit checksum is
    // FileCRC's low bits, or 0 when FileCRC is -1, and is never computed from Data. The name
    // length is kept in one byte.
    void AddOld(const TRarTestEntry& e) {
        const uint32_t unp = e.UnpSize < 0 ? static_cast<uint32_t>(e.Data.size()) : static_cast<uint32_t>(e.UnpSize);
        std::vector<uint8_t> h;
        Put32(h, static_cast<uint32_t>(e.Data.size()));
        Put32(h, unp);
        Put16(h, static_cast<uint16_t>(e.FileCRC < 0 ? 0 : e.FileCRC));
        Put16(h, static_cast<uint16_t>(21 + e.Name.size()));
        Put32(h, e.FileTime);
        h.push_back(static_cast<uint8_t>(e.FileAttr));
        h.push_back(static_cast<uint8_t>(e.Flags));
        h.push_back(e.UnpVer);
        h.push_back(static_cast<uint8_t>(e.Name.size()));
        h.push_back(static_cast<uint8_t>(e.Method));
        h.insert(h.end(), e.Name.begin(), e.Name.end());
        bytes_.insert(bytes_.end(), h.begin(), h.end());
        bytes_.insert(bytes_.end(), e.Data.begin(), e.Data.end());
    }

    void Block(uint8_t type, uint16_t flags, const std::vector<uint8_t>& body, bool badCrc = false) {
        std::vector<uint8_t> h;
        h.push_back(type);
        Put16(h, flags);
        Put16(h, static_cast<uint16_t>(7 + body.size()));
        h.insert(h.end(), body.begin(), body.end());
        const uint16_t crc = static_cast<uint16_t>((Crc32(h) & 0xFFFF) ^ (badCrc ? 0x5555 : 0));
        // The checksum covers type through body, yet this member Put16 writes it straight into
        // bytes_ before h is appended, so it comes first; the 7 in the size counts it with the
        // type, flags and size fields.
        Put16(crc);
        bytes_.insert(bytes_.end(), h.begin(), h.end());
    }

    void Bytes(std::initializer_list<uint8_t> b) { bytes_.insert(bytes_.end(), b); }
    void Put16(uint16_t v) { Put16(bytes_, v); }
    static void Put16(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    TRarMarker marker_;
    // The whole archive; every call appends, so blocks lie in call order.
    std::vector<uint8_t> bytes_;
};

}  // namespace px::test
