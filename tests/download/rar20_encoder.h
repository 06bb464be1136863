#pragma once
// A minimal packer for the RAR 2.0 compressed format, so the tests can
// make compressed entries with our own code: one block of fixed prefix
// codes (9-bit literals, 6-bit match lengths, 5- and 6-bit distances) and
// a greedy LZ77 match search over a 64 KiB window. Its output is checked
// by unpacking it with libunarr, never against another packer.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace px::test {

class TBitWriter {
public:
    // Most significant bit first, as the format reads its bits.
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((value >> i) & 1));
            if (++n_ == 8) {
                out_.push_back(acc_);
                acc_ = 0;
                n_ = 0;
            }
        }
    }
    std::vector<uint8_t> Finish() {
        if (n_ > 0) Put(0, 8 - n_);
        return out_;
    }

private:
    std::vector<uint8_t> out_;
    uint8_t acc_ = 0;
    int n_ = 0;
};

// Canonical prefix codes from code lengths: shorter codes first, then by
// symbol, the first code all zeros.
inline std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
    std::vector<uint32_t> codes(lengths.size(), 0);
    uint32_t next = 0;
    for (int len = 1; len <= 15; ++len) {
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] == len) codes[s] = next++;
        next <<= 1;
    }
    return codes;
}

inline std::vector<uint8_t> PackRar20(const std::vector<uint8_t>& data) {
    constexpr int kMain = 298, kOffsets = 48, kLengths = 28;
    static constexpr uint8_t kLengthBases[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,   10,  12,  14,  16,  20,
                                                 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
    static constexpr uint8_t kLengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
    static constexpr int32_t kOffsetBases[48] = {
        0,     1,     2,     3,     4,     6,     8,      12,     16,     24,     32,     48,
        64,    96,    128,   192,   256,   384,   512,    768,    1024,   1536,   2048,   3072,
        4096,  6144,  8192,  12288, 16384, 24576, 32768,  49152,  65536,  98304,  131072, 196608,
        262144, 327680, 393216, 458752, 524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
    static constexpr uint8_t kOffsetBits[48] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 14,
                                                15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

    // Every code is complete (its lengths fill the code space exactly): the
    // unpacker rejects a code with unused branches.
    std::vector<uint8_t> mainLen(kMain, 0), offLen(kOffsets, 6), lenLen(kLengths, 5), preLen(19, 5);
    for (int s = 0; s < 256; ++s) mainLen[s] = 9;                       // literals: 1/2
    for (int s = 256; s < 270; ++s) mainLen[s] = s < 262 ? 7 : 9;       // unused: 1/16
    for (int s = 270; s < kMain; ++s) mainLen[s] = 6;                   // long matches: 7/16
    for (int s = 0; s < 16; ++s) offLen[s] = 5;                         // near distances shorter
    for (int s = 0; s < 4; ++s) lenLen[s] = 4;
    for (int s = 0; s < 13; ++s) preLen[s] = 4;
    const std::vector<uint32_t> mainCode = CanonicalCodes(mainLen), offCode = CanonicalCodes(offLen),
                                preCode = CanonicalCodes(preLen);

    TBitWriter w;
    w.Put(0, 1);  // not an audio block
    w.Put(0, 1);  // a fresh table
    for (uint8_t len : preLen) w.Put(len, 4);
    std::vector<uint8_t> table = mainLen;
    table.insert(table.end(), offLen.begin(), offLen.end());
    table.insert(table.end(), lenLen.begin(), lenLen.end());
    for (uint8_t len : table) w.Put(preCode[len], preLen[len]);  // added to a zero table: the length itself

    auto putMatch = [&](int length, int distance) {
        // The unpacker adds one to the length for distances of 0x2000 and
        // more; the packer takes it off first.
        const int coded = length - (distance >= 0x2000 ? 1 : 0) - 3;
        int li = 27;
        while (kLengthBases[li] > coded) --li;
        w.Put(mainCode[270 + li], 6);
        if (kLengthBits[li]) w.Put(static_cast<uint32_t>(coded - kLengthBases[li]), kLengthBits[li]);
        const int d = distance - 1;
        int oi = 47;
        while (kOffsetBases[oi] > d) --oi;
        w.Put(offCode[oi], offLen[oi]);
        if (kOffsetBits[oi]) w.Put(static_cast<uint32_t>(d - kOffsetBases[oi]), kOffsetBits[oi]);
    };

    constexpr int kWindow = 65535, kMaxLength = 257, kHashSize = 1 << 15, kChain = 32;
    std::vector<int> head(kHashSize, -1), prev(data.size(), -1);
    auto hashAt = [&](size_t i) {
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1);
    };
    size_t i = 0;
    while (i < data.size()) {
        int bestLen = 0, bestDist = 0;
        if (i + 3 <= data.size()) {
            int cand = head[hashAt(i)];
            for (int chain = 0; cand >= 0 && chain < kChain && static_cast<int>(i) - cand <= kWindow; ++chain) {
                const int limit = static_cast<int>(std::min<size_t>(kMaxLength, data.size() - i));
                int len = 0;
                while (len < limit && data[cand + len] == data[i + len]) ++len;
                const int dist = static_cast<int>(i) - cand;
                const int minLen = dist >= 0x2000 ? 4 : 3;
                if (len >= minLen && len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                }
                cand = prev[cand];
            }
        }
        const size_t step = bestLen > 0 ? static_cast<size_t>(bestLen) : 1;
        if (bestLen > 0)
            putMatch(bestLen, bestDist);
        else
            w.Put(mainCode[data[i]], 9);
        for (size_t k = i; k < i + step; ++k)
            if (k + 3 <= data.size()) {
                const int h = hashAt(k);
                prev[k] = head[h];
                head[h] = static_cast<int>(k);
            }
        i += step;
    }
    return w.Finish();
}

}  // namespace px::test
