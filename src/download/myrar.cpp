#include "download/myrar.h"

#include <unarr.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "imaging/helpers.h"

namespace px {
namespace {

// Block types and flags of the RAR 1.5 to 2.x layout.
constexpr uint8_t kMainHead = 0x73;
constexpr uint8_t kFileHead = 0x74;
constexpr uint8_t kSubHead = 0x77;
constexpr uint8_t kEndArcHead = 0x7B;
constexpr uint16_t kLongBlock = 0x8000;
constexpr uint16_t kFileSplitBefore = 0x01;
constexpr uint16_t kFileSplitAfter = 0x02;
constexpr uint16_t kFilePassword = 0x04;
constexpr uint16_t kFileLarge = 0x100;
constexpr uint16_t kFileDirMask = 0xE0;

constexpr size_t kBlockHeadSize = 7;     // CRC, type, flags, size
constexpr size_t kFileHeadFixed = 32;    // up to and including the attributes
constexpr size_t kOldMainHeadSize = 7;   // mark, size, flags
constexpr size_t kOldFileHeadFixed = 21;

constexpr std::array<uint8_t, 7> kMarker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr std::array<uint8_t, 7> kUniqueMarker = {0x55, 0x6E, 0x69, 0x71, 0x75, 0x45, 0x21};
constexpr std::array<uint8_t, 4> kOldMarker = {0x52, 0x45, 0x7E, 0x5E};

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly n bytes at pos; false when the file has fewer.
bool ReadAt(std::ifstream& in, int64_t fileSize, int64_t pos, uint8_t* out, size_t n) {
    if (pos < 0 || pos > fileSize || static_cast<uint64_t>(fileSize - pos) < n) return false;
    in.clear();
    in.seekg(pos);
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
}

std::unique_ptr<TRarEntry> MakeEntry(const uint8_t* name, size_t storedNameSize) {
    auto e = std::make_unique<TRarEntry>();
    const size_t kept = std::min(storedNameSize, MaxRarNameSize);
    e->Name.assign(reinterpret_cast<const char*>(name), kept);
    e->NameSize = static_cast<uint16_t>(kept);
    return e;
}

class TBlockWalker {
public:
    TBlockWalker(std::ifstream& in, int64_t fileSize) : in_(in), size_(fileSize) {}

    // Checks the marker and the main header and returns where the first
    // block after them starts; nullopt for a file that is not an archive.
    std::optional<int64_t> OpenArchive() {
        std::array<uint8_t, 7> head{};
        if (ReadAt(in_, size_, 0, head.data(), 4) &&
            std::equal(kOldMarker.begin(), kOldMarker.end(), head.begin())) {
            old_ = true;
            std::array<uint8_t, kOldMainHeadSize> main{};
            if (!ReadAt(in_, size_, 0, main.data(), main.size())) return std::nullopt;
            const uint16_t headSize = Get16(&main[4]);
            if (headSize < kOldMainHeadSize) return std::nullopt;
            return headSize;
        }
        if (!ReadAt(in_, size_, 0, head.data(), head.size())) return std::nullopt;
        if (head != kMarker && head != kUniqueMarker) return std::nullopt;
        std::array<uint8_t, kBlockHeadSize> main{};
        if (!ReadAt(in_, size_, kMarker.size(), main.data(), main.size())) return std::nullopt;
        const uint16_t headSize = Get16(&main[5]);
        if (main[2] != kMainHead || headSize < kBlockHeadSize) return std::nullopt;
        return static_cast<int64_t>(kMarker.size()) + headSize;
    }

    // Reads blocks from pos until a file header; nullptr at the end, at a
    // sub-block, or at a damaged header. `next` is where the block after the
    // returned entry starts.
    std::unique_ptr<TRarEntry> NextFile(int64_t pos, int64_t& next) {
        return old_ ? NextOldFile(pos, next) : NextNewFile(pos, next);
    }

    // The walk met more blocks than an archive may hold.
    bool TooManyBlocks() const { return tooMany_; }

private:
    // Counts one more block; false (and the walk ends) past the limit.
    bool CountBlock() {
        if (++blocks_ <= MaxArchiveBlocks) return true;
        tooMany_ = true;
        return false;
    }

    std::unique_ptr<TRarEntry> NextNewFile(int64_t pos, int64_t& next) {
        for (;;) {
            std::array<uint8_t, kBlockHeadSize + 4> head{};
            if (!ReadAt(in_, size_, pos, head.data(), kBlockHeadSize)) return nullptr;
            const uint8_t type = head[2];
            const uint16_t flags = Get16(&head[3]);
            const uint16_t headSize = Get16(&head[5]);
            if (headSize < kBlockHeadSize || type == kSubHead || type == kEndArcHead) return nullptr;
            if (!CountBlock()) return nullptr;
            if (type == kFileHead) return ReadNewFile(pos, flags, headSize, next);
            uint64_t dataSize = 0;
            if (flags & kLongBlock) {
                if (headSize < kBlockHeadSize + 4 || !ReadAt(in_, size_, pos, head.data(), head.size()))
                    return nullptr;
                dataSize = Get32(&head[7]);
            }
            pos += static_cast<int64_t>(headSize + dataSize);
        }
    }

    std::unique_ptr<TRarEntry> ReadNewFile(int64_t pos, uint16_t flags, uint16_t headSize, int64_t& next) {
        if (headSize < kFileHeadFixed) return nullptr;
        std::vector<uint8_t> h(headSize);
        if (!ReadAt(in_, size_, pos, h.data(), h.size())) return nullptr;
        // The header's own check: a damaged header ends the listing rather
        // than handing out invented sizes and names.
        const uint32_t crc = static_cast<uint32_t>(::crc32(0L, h.data() + 2, static_cast<uInt>(h.size() - 2)));
        if ((crc & 0xFFFF) != Get16(&h[0])) return nullptr;

        const uint16_t nameSize = Get16(&h[26]);
        size_t nameAt = kFileHeadFixed;
        uint64_t highPack = 0;
        uint64_t highUnp = 0;
        if (flags & kFileLarge) {
            if (headSize < kFileHeadFixed + 8) return nullptr;
            highPack = Get32(&h[32]);
            highUnp = Get32(&h[36]);
            nameAt += 8;
        }
        if (nameAt + nameSize > headSize) return nullptr;

        auto e = MakeEntry(&h[nameAt], nameSize);
        e->PackSize = Get32(&h[7]);
        e->UnpSize = Get32(&h[11]);
        e->HostOS = h[15];
        e->FileCRC = Get32(&h[16]);
        e->FileTime = Get32(&h[20]);
        e->UnpVer = h[24];
        e->Method = h[25];
        e->FileAttr = Get32(&h[28]);
        e->Flags = flags;
        e->BlockPos = pos;
        e->PackSize64 = (highPack << 32) | e->PackSize;
        e->UnpSize64 = (highUnp << 32) | e->UnpSize;
        next = pos + headSize + static_cast<int64_t>(e->PackSize64);
        return e;
    }

    std::unique_ptr<TRarEntry> NextOldFile(int64_t pos, int64_t& next) {
        std::array<uint8_t, kOldFileHeadFixed> h{};
        if (!ReadAt(in_, size_, pos, h.data(), h.size())) return nullptr;
        if (!CountBlock()) return nullptr;
        const uint16_t headSize = Get16(&h[10]);
        const uint8_t nameSize = h[19];
        if (headSize < kOldFileHeadFixed + nameSize) return nullptr;
        std::vector<uint8_t> name(nameSize);
        if (!ReadAt(in_, size_, pos + static_cast<int64_t>(kOldFileHeadFixed), name.data(), name.size()))
            return nullptr;

        auto e = MakeEntry(name.data(), name.size());
        e->PackSize = Get32(&h[0]);
        e->UnpSize = Get32(&h[4]);
        e->FileCRC = Get16(&h[8]);
        e->FileTime = Get32(&h[12]);
        e->FileAttr = h[16];
        e->Flags = h[17];
        // The oldest format stores 2 for its second unpack version and a
        // method counted from 0; both are given in the later numbering.
        e->UnpVer = h[18] == 2 ? 13 : 10;
        e->Method = static_cast<uint8_t>(h[20] + 0x30);
        e->HostOS = 0;
        e->BlockPos = pos;
        e->PackSize64 = e->PackSize;
        e->UnpSize64 = e->UnpSize;
        e->bOldFormat = true;
        next = pos + headSize + static_cast<int64_t>(e->PackSize64);
        return e;
    }

    std::ifstream& in_;
    int64_t size_;
    bool old_ = false;
    size_t blocks_ = 0;
    bool tooMany_ = false;
};

std::unique_ptr<TRarEntryList> WalkArchive(const std::string& path) {
    std::unique_ptr<std::ifstream> in = OpenFileForRead(path, false);
    if (!in) return nullptr;
    in->seekg(0, std::ios::end);
    const int64_t fileSize = static_cast<int64_t>(in->tellg());
    if (fileSize < 0) return nullptr;

    TBlockWalker walker(*in, fileSize);
    const std::optional<int64_t> first = walker.OpenArchive();
    if (!first) return nullptr;

    std::unique_ptr<TRarEntryList> list;
    int64_t pos = *first;
    for (;;) {
        int64_t next = 0;
        std::unique_ptr<TRarEntry> e = walker.NextFile(pos, next);
        if (!e) break;
        if (!list) list = std::make_unique<TRarEntryList>();
        list->push_back(std::move(e));
        // The next block must lie inside the file.
        if (next <= pos || next > fileSize) break;
        pos = next;
    }
    // An archive of more blocks than any jigsaw archive holds is refused
    // whole rather than half listed.
    if (walker.TooManyBlocks()) return nullptr;
    return list;
}

struct TUnarrStream {
    ar_stream* Stream = nullptr;
    ar_archive* Archive = nullptr;
    ~TUnarrStream() {
        if (Archive) ar_close_archive(Archive);
        if (Stream) ar_close(Stream);
    }
};

// Unpacks the current entry of `size` bytes piece by piece: the buffer
// grows with the bytes that really come out, so a small archive whose
// header claims a huge entry fails at its first broken piece having taken
// little memory. The result is checked against the header's CRC.
std::optional<std::vector<uint8_t>> UnpackCurrentEntry(ar_archive* archive, size_t size, uint32_t expectedCrc) {
    constexpr size_t kPiece = 256 * 1024;
    std::vector<uint8_t> data;
    uLong crc = ::crc32(0L, nullptr, 0);
    while (data.size() < size) {
        const size_t n = std::min(kPiece, size - data.size());
        if (data.capacity() < data.size() + n)
            data.reserve(std::min(size, std::max(data.size() + n, data.capacity() * 2)));
        const size_t at = data.size();
        data.resize(at + n);
        if (!ar_entry_uncompress(archive, data.data() + at, n)) return std::nullopt;
        crc = ::crc32(crc, data.data() + at, static_cast<uInt>(n));
    }
    if (static_cast<uint32_t>(crc) != expectedCrc) return std::nullopt;
    return data;
}

// The most bytes of an archive handed to the unpacker from memory: the
// largest entry it unpacks and room for the headers before it.
constexpr uint64_t kMaxArchiveImage = MaxUnpackedEntrySize + (1u << 20);
// The largest block header: its size field is 16 bits.
constexpr uint64_t kMaxBlockHead = 0xFFFF;

// Opens the archive for libunarr, which knows the later layout only under
// the standard marker. An archive of the same layout that opens with the
// other marker is given to it from memory with the standard marker in its
// place: the bytes up to the end of the entry, as far as the file has them.
// nullptr for anything else (the oldest layout among it).
ar_stream* OpenForUnpacker(const std::string& path, const TRarEntry& entry, std::vector<uint8_t>& image) {
    std::unique_ptr<std::ifstream> in = OpenFileForRead(path, false);
    if (!in) return nullptr;
    in->seekg(0, std::ios::end);
    const int64_t fileSize = static_cast<int64_t>(in->tellg());
    std::array<uint8_t, kMarker.size()> head{};
    if (fileSize < 0 || !ReadAt(*in, fileSize, 0, head.data(), head.size())) return nullptr;
    if (head == kMarker) return ar_open_file(path.c_str());
    if (head != kUniqueMarker || entry.BlockPos < 0 || entry.BlockPos > fileSize) return nullptr;
    // Up to the end of the entry's packed bytes, counted without overflow.
    const uint64_t after = static_cast<uint64_t>(fileSize - entry.BlockPos);
    const uint64_t wanted = entry.PackSize64 < after && after - entry.PackSize64 > kMaxBlockHead
                                ? kMaxBlockHead + entry.PackSize64
                                : after;
    const uint64_t size = static_cast<uint64_t>(entry.BlockPos) + wanted;
    if (size > kMaxArchiveImage) return nullptr;
    image.resize(static_cast<size_t>(size));
    if (!ReadAt(*in, fileSize, 0, image.data(), image.size())) return nullptr;
    std::copy(kMarker.begin(), kMarker.end(), image.begin());
    return ar_open_memory(image.data(), image.size());
}

}  // namespace

std::unique_ptr<TRarEntryList> ListArchive(const std::string& path) { return WalkArchive(path); }

std::optional<std::vector<uint8_t>> ExtractToStream(const std::string& archiveName, const std::string& entryName,
                                                    const std::string& password) {
    std::unique_ptr<TRarEntryList> list = WalkArchive(archiveName);
    if (!list) return std::nullopt;
    const auto it = std::find_if(list->begin(), list->end(),
                                 [&](const std::unique_ptr<TRarEntry>& e) { return e->Name == entryName; });
    if (it == list->end()) return std::nullopt;
    return ExtractEntry(archiveName, **it, password);
}

std::optional<std::vector<uint8_t>> ExtractEntry(const std::string& archiveName, const TRarEntry& entry,
                                                 const std::string& password) {
    // What the unpacker cannot do is refused here, before any memory is
    // taken: the oldest format, encrypted and split entries, folders, and
    // anything larger than a jigsaw can be.
    if (entry.bOldFormat || !password.empty() || (entry.Flags & kFilePassword)) return std::nullopt;
    if (entry.Flags & (kFileSplitBefore | kFileSplitAfter)) return std::nullopt;
    if ((entry.Flags & kFileDirMask) == kFileDirMask) return std::nullopt;
    if (entry.UnpSize64 > MaxUnpackedEntrySize) return std::nullopt;

    std::vector<uint8_t> image;  // outlives the stream that reads it
    TUnarrStream ar;
    ar.Stream = OpenForUnpacker(archiveName, entry, image);
    if (!ar.Stream) return std::nullopt;
    ar.Archive = ar_open_rar_archive(ar.Stream);
    if (!ar.Archive) return std::nullopt;
    // Straight to the entry's own block: the archive was walked once
    // already, and a second walk by the unpacker would have no limit.
    if (!ar_parse_entry_at(ar.Archive, entry.BlockPos) || ar_entry_get_offset(ar.Archive) != entry.BlockPos ||
        ar_entry_get_size(ar.Archive) != entry.UnpSize64)
        return std::nullopt;
    return UnpackCurrentEntry(ar.Archive, static_cast<size_t>(entry.UnpSize64), entry.FileCRC);
}

void FreeArchiveList(std::unique_ptr<TRarEntryList>& list) { list.reset(); }

}  // namespace px
