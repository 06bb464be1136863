// The structure check of a compiled help file (see hhelp_check.h).
//
// Layout, all numbers little-endian:
//   file header   "ITSF", version 2 or 3, the directory's offset and length
//                 at 0x48 and 0x50, the content offset at 0x58 (version 3;
//                 version 2 has the content right after the directory)
//   directory     "ITSP" header of 0x54 bytes (block length at 0x10, index
//                 root at 0x1C, first listing block at 0x20), then blocks:
//                 "PMGL" listing blocks chained by a next index at 0x10,
//                 "PMGI" index blocks whose entries point at lower blocks
//   entries       name length, name, section, start, length, each number a
//                 7-bit big-endian varint
//   section 1     LZX compressed: "::DataSpace/Storage/MSCompressed/..."
//                 objects in section 0 give its control data (window and
//                 reset interval), its frame table (ResetTable) and its
//                 compressed bytes (Content)
#include "platform/hhelp_check.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace px {

namespace {

constexpr uint64_t kItsfV2Len = 0x58;
constexpr uint64_t kItsfV3Len = 0x60;  // chmlib always reads this many bytes
constexpr uint64_t kItspLen = 0x54;
constexpr uint64_t kPmglLen = 0x14;
constexpr uint64_t kPmgiLen = 0x08;
constexpr uint64_t kMaxName = 512;  // chmlib's path buffers hold this many bytes
// chmlib keeps a directory block on its stack.
constexpr uint32_t kMinBlock = 64;
constexpr uint32_t kMaxBlock = 64 * 1024;
// LZX content is cut into frames of 32 KiB; chmlib decodes one into a
// stack buffer this much larger than a frame.
constexpr uint64_t kFrameLen = 0x8000;
constexpr uint64_t kFrameSlack = 6144;
constexpr uint64_t kResetTableLen = 0x28;
constexpr uint64_t kControlMin = 0x18;
constexpr uint64_t kControlMax = 256;  // chmlib reads it into a 256-byte buffer

const char kContent[] = "::DataSpace/Storage/MSCompressed/Content";
const char kControlData[] = "::DataSpace/Storage/MSCompressed/ControlData";
const char kResetTable[] =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

uint32_t Le32(std::string_view b, uint64_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<uint64_t>(i)]);
    return v;
}

uint64_t Le64(std::string_view b, uint64_t at) {
    return static_cast<uint64_t>(Le32(b, at)) | static_cast<uint64_t>(Le32(b, at + 4)) << 32;
}

// a + b <= limit, without wrapping.
bool FitsIn(uint64_t a, uint64_t b, uint64_t limit) { return a <= limit && b <= limit - a; }

struct TEntry {
    std::string Name;  // up to the first NUL, as chmlib compares it
    uint64_t Space = 0;
    uint64_t Start = 0;
    uint64_t Length = 0;
};

// Reads the varints of one directory block without passing `end`.
class TCursor {
public:
    TCursor(std::string_view block, uint64_t at, uint64_t end) : b_(block), at_(at), end_(end) {}
    bool AtEnd() const { return at_ >= end_; }
    bool Number(uint64_t& v) {
        v = 0;
        for (;;) {
            if (at_ >= end_) return false;
            const unsigned char c = static_cast<unsigned char>(b_[at_++]);
            if (v > (UINT64_MAX >> 7)) return false;
            v = v << 7 | (c & 0x7F);
            if (c < 0x80) return true;
        }
    }
    bool Name(std::string& name) {
        uint64_t len = 0;
        if (!Number(len) || len > kMaxName || len > end_ - at_) return false;
        const std::string_view raw = b_.substr(at_, len);
        name.assign(raw.substr(0, raw.find('\0')));
        at_ += len;
        return true;
    }

private:
    std::string_view b_;
    uint64_t at_;
    uint64_t end_;
};

class TChecker {
public:
    explicit TChecker(std::string_view file) : f_(file) {}

    THelpFault Run() {
        if (THelpFault fault = Headers(); fault != THelpFault::None) return fault;
        if (THelpFault fault = Listing(); fault != THelpFault::None) return fault;
        if (THelpFault fault = Index(); fault != THelpFault::None) return fault;
        return Sections();
    }

private:
    THelpFault Headers() {
        if (f_.size() < kItsfV3Len || f_.compare(0, 4, "ITSF") != 0) return THelpFault::Header;
        const uint32_t version = Le32(f_, 4);
        const uint32_t headerLen = Le32(f_, 8);
        if (version != 2 && version != 3) return THelpFault::Header;
        if (headerLen < (version == 3 ? kItsfV3Len : kItsfV2Len)) return THelpFault::Header;
        const uint64_t dirOffset = Le64(f_, 0x48);
        const uint64_t dirLen = Le64(f_, 0x50);
        if (!FitsIn(dirOffset, dirLen, f_.size()) || dirLen < kItspLen) return THelpFault::Header;
        dataOffset_ = version == 3 ? Le64(f_, 0x58) : dirOffset + dirLen;
        if (dataOffset_ > f_.size()) return THelpFault::Header;

        const std::string_view itsp = f_.substr(dirOffset, kItspLen);
        if (itsp.compare(0, 4, "ITSP") != 0 || Le32(itsp, 4) != 1 || Le32(itsp, 8) != kItspLen)
            return THelpFault::Header;
        blockLen_ = Le32(itsp, 0x10);
        if (blockLen_ < kMinBlock || blockLen_ > kMaxBlock) return THelpFault::Header;
        // The block count in the header is not kept by every compiler; the
        // directory's length is what bounds the blocks.
        blocks_ = (dirLen - kItspLen) / blockLen_;
        blocksAt_ = dirOffset + kItspLen;
        const int32_t root = static_cast<int32_t>(Le32(itsp, 0x1C));
        const int32_t head = static_cast<int32_t>(Le32(itsp, 0x20));
        if (head < 0 || static_cast<uint64_t>(head) >= blocks_) return THelpFault::Header;
        if (root < -1 || (root >= 0 && static_cast<uint64_t>(root) >= blocks_)) return THelpFault::Header;
        head_ = static_cast<uint64_t>(head);
        root_ = root == -1 ? head_ : static_cast<uint64_t>(root);
        listed_.assign(blocks_, false);
        return THelpFault::None;
    }

    std::string_view Block(uint64_t index) const { return f_.substr(blocksAt_ + index * blockLen_, blockLen_); }

    // Parses a listing block once, adding its entries; `next` is its
    // successor in the chain (-1 at the end).
    THelpFault ReadListing(uint64_t index, int64_t& next) {
        const std::string_view b = Block(index);
        if (b.compare(0, 4, "PMGL") != 0) return THelpFault::Directory;
        const uint32_t freeSpace = Le32(b, 4);
        if (freeSpace > blockLen_ - kPmglLen) return THelpFault::Directory;
        next = static_cast<int32_t>(Le32(b, 0x10));
        if (next < -1 || (next >= 0 && static_cast<uint64_t>(next) >= blocks_)) return THelpFault::Directory;
        if (listed_[index]) return THelpFault::None;
        listed_[index] = true;
        TCursor c(b, kPmglLen, blockLen_ - freeSpace);
        while (!c.AtEnd()) {
            TEntry e;
            if (!c.Name(e.Name) || !c.Number(e.Space) || !c.Number(e.Start) || !c.Number(e.Length))
                return THelpFault::Directory;
            entries_.push_back(std::move(e));
        }
        return THelpFault::None;
    }

    // The chain of listing blocks the file listing walks.
    THelpFault Listing() {
        std::vector<bool> seen(blocks_, false);
        int64_t at = static_cast<int64_t>(head_);
        while (at != -1) {
            if (seen[static_cast<uint64_t>(at)]) return THelpFault::DirectoryLoop;
            seen[static_cast<uint64_t>(at)] = true;
            int64_t next = -1;
            if (THelpFault fault = ReadListing(static_cast<uint64_t>(at), next); fault != THelpFault::None)
                return fault;
            at = next;
        }
        return THelpFault::None;
    }

    // The index a name lookup descends from the root: every block it can
    // reach is well formed, and no path through it comes back on itself.
    THelpFault Index() {
        enum : uint8_t { kNew, kOpen, kDone };
        std::vector<uint8_t> state(blocks_, kNew);
        std::unordered_map<uint64_t, std::vector<uint64_t>> children;
        struct TFrame {
            uint64_t Block;
            size_t Next;
        };
        std::vector<TFrame> stack;
        auto enter = [&](uint64_t index) -> THelpFault {
            const std::string_view b = Block(index);
            if (b.compare(0, 4, "PMGL") == 0) {
                int64_t next = -1;
                state[index] = kDone;
                return ReadListing(index, next);
            }
            if (b.compare(0, 4, "PMGI") != 0) return THelpFault::Directory;
            const uint32_t freeSpace = Le32(b, 4);
            if (freeSpace > blockLen_ - kPmgiLen) return THelpFault::Directory;
            std::vector<uint64_t>& kids = children[index];
            TCursor c(b, kPmgiLen, blockLen_ - freeSpace);
            while (!c.AtEnd()) {
                std::string name;
                uint64_t page = 0;
                if (!c.Name(name) || !c.Number(page) || page >= blocks_) return THelpFault::Directory;
                kids.push_back(page);
            }
            state[index] = kOpen;
            stack.push_back({index, 0});
            return THelpFault::None;
        };
        if (THelpFault fault = enter(root_); fault != THelpFault::None) return fault;
        while (!stack.empty()) {
            TFrame& top = stack.back();
            const std::vector<uint64_t>& kids = children[top.Block];
            if (top.Next == kids.size()) {
                state[top.Block] = kDone;
                stack.pop_back();
                continue;
            }
            const uint64_t kid = kids[top.Next++];
            if (state[kid] == kOpen) return THelpFault::DirectoryLoop;
            if (state[kid] == kNew)
                if (THelpFault fault = enter(kid); fault != THelpFault::None) return fault;
        }
        return THelpFault::None;
    }

    // The named object's entries (chmlib compares names ignoring case).
    std::vector<const TEntry*> Named(const char* name) const {
        std::vector<const TEntry*> out;
        for (const TEntry& e : entries_)
            if (strcasecmp(e.Name.c_str(), name) == 0) out.push_back(&e);
        return out;
    }

    std::string_view Bytes(const TEntry& e) const { return f_.substr(dataOffset_ + e.Start, e.Length); }

    bool ControlDataOk(const TEntry& e) const {
        if (e.Space != 0 || e.Length < kControlMin || e.Length > kControlMax) return false;
        const std::string_view b = Bytes(e);
        if (b.compare(4, 4, "LZXC") != 0) return false;
        uint32_t reset = Le32(b, 0x0C);
        uint32_t window = Le32(b, 0x10);
        const uint32_t windowsPerReset = Le32(b, 0x14);
        if (Le32(b, 8) == 2) {  // counted in 32 KiB units, multiplied as chmlib does
            reset *= 0x8000u;
            window *= 0x8000u;
        }
        // The LZX window is a power of two from 32 KiB to 2 MiB; chmlib
        // divides by half of it and, with any other, finds no decoder.
        if (window < (1u << 15) || window > (1u << 21) || (window & (window - 1)) != 0) return false;
        if (reset == 0 || reset % (window / 2) != 0) return false;
        const uint64_t count = static_cast<uint64_t>(reset / (window / 2)) * windowsPerReset;
        // chmlib divides block numbers by this count, held in 32 bits.
        return count != 0 && count <= UINT32_MAX;
    }

    // On success, `uncompressed` is the length of the section it describes.
    bool ResetTableOk(const TEntry& e, uint64_t contentLen, uint64_t& uncompressed) const {
        if (e.Space != 0 || e.Length < kResetTableLen) return false;
        const std::string_view b = Bytes(e);
        const uint64_t count = Le32(b, 4);
        const uint64_t tableAt = Le32(b, 0x0C);
        uncompressed = Le64(b, 0x10);
        const uint64_t compressed = Le64(b, 0x18);
        if (Le32(b, 0) != 2 || Le64(b, 0x20) != kFrameLen) return false;
        if (count == 0 || !FitsIn(tableAt, count * 8, e.Length) || compressed > contentLen) return false;
        if (uncompressed > count * kFrameLen) return false;
        uint64_t prev = Le64(b, tableAt);
        for (uint64_t i = 1; i <= count; ++i) {
            const uint64_t at = i < count ? Le64(b, tableAt + i * 8) : compressed;
            if (at < prev || at - prev > kFrameLen + kFrameSlack) return false;
            prev = at;
        }
        return true;
    }

    THelpFault Sections() {
        bool compressedObjects = false;
        for (const TEntry& e : entries_) {
            if (e.Space > 1) return THelpFault::Object;
            if (e.Space == 0 && !FitsIn(e.Start, e.Length, f_.size() - dataOffset_)) return THelpFault::Object;
            compressedObjects |= e.Space == 1;
        }
        const std::vector<const TEntry*> content = Named(kContent);
        const std::vector<const TEntry*> control = Named(kControlData);
        const std::vector<const TEntry*> resets = Named(kResetTable);
        if (content.empty() && control.empty() && resets.empty())
            return compressedObjects ? THelpFault::Compression : THelpFault::None;
        if (content.empty() || control.empty()) return THelpFault::Compression;
        if (resets.empty()) return THelpFault::ResetTable;

        uint64_t contentLen = UINT64_MAX;
        for (const TEntry* e : content) {
            if (e->Space != 0) return THelpFault::Compression;
            contentLen = std::min(contentLen, e->Length);
        }
        for (const TEntry* e : control)
            if (!ControlDataOk(*e)) return THelpFault::Compression;
        uint64_t sectionLen = UINT64_MAX;
        for (const TEntry* e : resets) {
            uint64_t uncompressed = 0;
            if (!ResetTableOk(*e, contentLen, uncompressed)) return THelpFault::ResetTable;
            sectionLen = std::min(sectionLen, uncompressed);
        }
        for (const TEntry& e : entries_)
            if (e.Space == 1 && !FitsIn(e.Start, e.Length, sectionLen)) return THelpFault::Object;
        return THelpFault::None;
    }

    std::string_view f_;
    uint64_t dataOffset_ = 0;
    uint32_t blockLen_ = 0;
    uint64_t blocks_ = 0;
    uint64_t blocksAt_ = 0;
    uint64_t head_ = 0;
    uint64_t root_ = 0;
    std::vector<bool> listed_;
    std::vector<TEntry> entries_;
};

}  // namespace

THelpFault CheckHelpArchive(std::string_view file) { return TChecker(file).Run(); }

}  // namespace px
