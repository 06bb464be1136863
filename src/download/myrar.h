#pragma once
// Reading the RAR archives the download server ships: each holds one jigsaw
// file. ListArchive walks the block headers itself (RAR 1.5 to 2.x under
// its standard marker or the 7-byte "UniquE!" one, and the oldest layout
// under its 4-byte marker); ExtractToStream unpacks one entry into memory
// through libunarr and checks it against its header. The oldest layout is
// listed only: libunarr does not read it.
//
// Archives come from the network and are untrusted: every header is checked
// against the bytes the file has, an entry's name is kept as raw bytes, and
// nothing is allocated for an entry larger than MaxUnpackedEntrySize. An
// archive is walked for at most MaxArchiveBlocks blocks: one of millions of
// empty entries is refused before it costs memory or time, and an entry's
// memory grows with the bytes it really unpacks, not with the size its
// header claims.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace px {

// One file header of an archive, its fields in the order the format stores
// them.
struct TRarEntry {
    std::string Name;        // stored name bytes, at most the first 259
    uint16_t NameSize = 0;   // stored name length, capped at 259
    uint32_t PackSize = 0;
    uint32_t UnpSize = 0;
    uint8_t HostOS = 0;
    uint32_t FileCRC = 0;    // CRC-32 of the unpacked data (16 bits in the oldest format)
    uint32_t FileTime = 0;   // MS-DOS date and time
    uint8_t UnpVer = 0;
    uint8_t Method = 0;
    uint32_t FileAttr = 0;

    // The block's flags, where the block starts in the file (libunarr finds
    // the entry by it), and the full sizes when the header carries 64-bit
    // ones.
    uint16_t Flags = 0;
    int64_t BlockPos = 0;
    uint64_t PackSize64 = 0;
    uint64_t UnpSize64 = 0;
    bool bOldFormat = false;  // written by the oldest format (4-byte marker)
};

using TRarEntryList = std::vector<std::unique_ptr<TRarEntry>>;

inline constexpr size_t MaxRarNameSize = 259;

// The largest entry ExtractToStream unpacks; a jigsaw file is a few
// megabytes, so anything larger is refused before memory is taken for it.
inline constexpr uint64_t MaxUnpackedEntrySize = 256u * 1024 * 1024;

// The most blocks (file headers and any others before the archive's end)
// an archive may hold. The server's archives hold one jigsaw; a walk that
// meets more blocks than this gives no list at all.
inline constexpr size_t MaxArchiveBlocks = 4096;

// The entries in archive order; nullptr when the file cannot be opened, is
// not an archive, holds no file header, or holds more than MaxArchiveBlocks
// blocks before its end.
std::unique_ptr<TRarEntryList> ListArchive(const std::string& path);

// The unpacked bytes of the first entry named entryName (compared byte for
// byte with the stored name); nullopt when it is missing, too large, cannot
// be unpacked (the oldest layout, a compression libunarr lacks), or its
// size or CRC differ from its header. An empty password means none;
// encrypted entries are not supported and are refused.
std::optional<std::vector<uint8_t>> ExtractToStream(const std::string& archiveName, const std::string& entryName,
                                                    const std::string& password);
// The same for an entry ListArchive already gave, without walking the
// archive's headers again.
std::optional<std::vector<uint8_t>> ExtractEntry(const std::string& archiveName, const TRarEntry& entry,
                                                 const std::string& password);

// Frees the list; nullptr is allowed.
void FreeArchiveList(std::unique_ptr<TRarEntryList>& list);

}  // namespace px
