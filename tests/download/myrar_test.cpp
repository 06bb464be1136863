/*
 * Tests for the archive reader. TRarWriter builds each archive from TRarTestEntry records, and the
 * Archive fixture saves it into a temporary folder. ListArchive reads the headers into a list of
 * entries, and ExtractToStream (by name) or ExtractEntry (by listed entry) unpacks one entry into
 * an optional byte vector. Every failure shows up as an empty list pointer or an empty optional.
 * Pattern and Compressible make the input bytes, and test::PackRar20 makes the compressed form
 * that the unpacker must restore.
 */
#include "download/myrar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/rar20_encoder.h"
#include "download/rar_writer.h"
#include "download/temp_dir.h"
#include "support/vmpeak.h"

namespace px {
namespace {

using test::TRarMarker;
using test::TRarTestEntry;
using test::TRarWriter;

// Makes deterministic pseudo-random bytes: each step multiplies the seed and adds one, wrapping at
// 2^32, and keeps the top byte. The same n and seed always give the same bytes, so a test can
// compare an unpacked entry against a fresh call instead of a stored copy.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> d(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 134775813u + 1u;
        d[i] = static_cast<uint8_t>(seed >> 24);
    }
    return d;
}

// Each test gets its own temporary folder. Save writes the writer's bytes there and returns the
// path. Loops that reuse the default name overwrite the previous archive.
class Archive : public ::testing::Test {
protected:
    std::string Save(const TRarWriter& w, const std::string& name = "a.rar") {
        const std::string path = dir_.File(name);
        w.Save(path);
        return path;
    }
    test::TTempDir dir_;
};

TEST_F(Archive, OneStoredJigsawListsEveryFieldAndUnpacksToItsSize) {
    TRarTestEntry e;
    e.Name = "Harbour at Dusk.pz4";
    // A stored entry is written as its data, so PackSize and UnpSize are both 70000. FileCRC is
    // left unset and comes out as the CRC of Data, because the writer fills it in.
    e.Data = Pattern(70000, 7);
    e.HostOS = 3;
    e.FileTime = 0x5B2A7C31;
    e.UnpVer = 29;
    e.FileAttr = 0x81A4;
    TRarWriter w;
    w.Add(e);
    w.End();
    const std::string path = Save(w);

    std::unique_ptr<TRarEntryList> list = ListArchive(path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const TRarEntry& r = *list->front();
    EXPECT_EQ(r.Name, e.Name);
    EXPECT_EQ(r.NameSize, e.Name.size());
    EXPECT_EQ(r.PackSize, 70000u);
    EXPECT_EQ(r.UnpSize, 70000u);
    EXPECT_EQ(r.HostOS, 3);
    EXPECT_EQ(r.FileCRC, test::Crc32(e.Data));
    EXPECT_EQ(r.FileTime, 0x5B2A7C31u);
    EXPECT_EQ(r.UnpVer, 29);
    // The writer's default method; this is how a stored entry is listed.
    EXPECT_EQ(r.Method, 0x30);
    EXPECT_EQ(r.FileAttr, 0x81A4u);

    // Every test passes an empty third argument.
    const auto data = ExtractToStream(path, r.Name, "");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), r.UnpSize);
    EXPECT_EQ(*data, e.Data);
    // FreeArchiveList resets the caller's pointer, which the next line checks.
    FreeArchiveList(list);
    EXPECT_FALSE(list);
}

TEST_F(Archive, StoredEntryOfAnyVersionUnpacks) {
    // Stored entries unpack whatever UnpVer says. For compressed entries the version matters:
    // RefusedEntries shows that version 15 is refused.
    for (uint8_t version : {15, 20, 26, 29}) {
        TRarWriter w;
        w.Add({.Name = "s.pz4", .Data = Pattern(500, version), .UnpVer = version});
        const std::string path = Save(w);
        const auto data = ExtractToStream(path, "s.pz4", "");
        ASSERT_TRUE(data) << int(version);
        EXPECT_EQ(*data, Pattern(500, version));
    }
}

TEST_F(Archive, EntriesInArchiveOrderAndEachUnpacksByName) {
    TRarWriter w;
    for (int i = 0; i < 3; ++i) w.Add({.Name = "p" + std::to_string(i) + ".pz4", .Data = Pattern(100 + i, i)});
    const std::string path = Save(w);  // no end block: the file simply ends
    auto list = ListArchive(path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*list)[i]->Name, "p" + std::to_string(i) + ".pz4");
        auto data = ExtractToStream(path, (*list)[i]->Name, "");
        ASSERT_TRUE(data) << i;
        EXPECT_EQ(*data, Pattern(100 + i, i));
    }
    // A name the archive does not hold gives an empty result, not an error thrown.
    EXPECT_FALSE(ExtractToStream(path, "missing.pz4", ""));
}

// Text-like data with repeats near and far, and a stretch of noise.
std::vector<uint8_t> Compressible() {
    // Appends words chosen by the same step as Pattern until there are at least 150000 bytes, so
    // repeats occur both near and far apart.
    std::vector<uint8_t> d;
    const std::string words[] = {"harbour ", "lighthouse ", "gull ", "dusk ", "pier ", "boat "};
    uint32_t seed = 3;
    while (d.size() < 150000) {
        seed = seed * 134775813u + 1u;
        const std::string& w = words[(seed >> 24) % 6];
        d.insert(d.end(), w.begin(), w.end());
        // Noise goes in only when the size lands within 8 bytes past a multiple of 40000. A word
        // of up to 11 bytes may step over that window, so noise is not added at every multiple.
        if (d.size() % 40000 < 8) {
            const std::vector<uint8_t> noise = Pattern(3000, seed);
            d.insert(d.end(), noise.begin(), noise.end());
        }
    }
    return d;
}

TEST_F(Archive, CompressedEntriesUnpack) {
    const std::vector<uint8_t> data = Compressible();
    const std::vector<uint8_t> packed = test::PackRar20(data);
    // Makes sure the encoder really compressed, so the decoder path is exercised and not only a
    // near-stored stream.
    ASSERT_LT(packed.size(), data.size() / 2);
    for (uint8_t version : {20, 26}) {
        TRarWriter w;
        // UnpSize and FileCRC describe the original data, not the packed bytes the writer would
        // otherwise derive them from.
        w.Add({.Name = "packed.pz4", .Data = packed, .UnpVer = version, .Method = 0x33, .UnpSize = int64_t(data.size()),
               .FileCRC = test::Crc32(data)});
        w.End();
        const std::string path = Save(w);
        auto list = ListArchive(path);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->front()->PackSize, packed.size());
        EXPECT_EQ(list->front()->UnpSize, data.size());
        const auto out = ExtractToStream(path, "packed.pz4", "");
        ASSERT_TRUE(out) << int(version);
        EXPECT_TRUE(*out == data) << int(version);
    }

    // Damaged packed bytes never come out as the file.
    std::vector<uint8_t> damaged = packed;
    // Flips one byte in the middle. Whether decoding breaks or the CRC then disagrees, nothing may
    // come out.
    damaged[damaged.size() / 2] ^= 0x5A;
    TRarWriter w;
    w.Add({.Name = "packed.pz4", .Data = damaged, .UnpVer = 20, .Method = 0x33, .UnpSize = int64_t(data.size()),
           .FileCRC = test::Crc32(data)});
    EXPECT_FALSE(ExtractToStream(Save(w), "packed.pz4", ""));
}

// The later layout under either of its markers unpacks stored and
// compressed entries alike, and refuses what is cut off.
TEST_F(Archive, BothMarkersOfTheLaterLayoutUnpack) {
    const std::vector<uint8_t> data = Compressible();
    const std::vector<uint8_t> packed = test::PackRar20(data);
    const std::vector<uint8_t> stored = Pattern(5000, 3);
    for (TRarMarker m : {TRarMarker::Standard, TRarMarker::Unique}) {
        SCOPED_TRACE(m == TRarMarker::Standard ? "standard marker" : "UniquE! marker");
        TRarWriter w(m);
        w.Add({.Name = "stored.pz4", .Data = stored});
        w.Add({.Name = "packed.pz4", .Data = packed, .UnpVer = 20, .Method = 0x33, .UnpSize = int64_t(data.size()),
               .FileCRC = test::Crc32(data)});
        w.End();
        const std::string path = Save(w);
        auto list = ListArchive(path);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        // ExtractEntry takes the listed entry itself instead of looking it up by name.
        const auto first = ExtractEntry(path, *list->front(), "");
        ASSERT_TRUE(first);
        EXPECT_TRUE(*first == stored);
        const auto second = ExtractToStream(path, "packed.pz4", "");
        ASSERT_TRUE(second);
        EXPECT_TRUE(*second == data);

        // Cut inside the packed entry: the whole one before it still comes out.
        std::vector<uint8_t> bytes = w.Bytes();
        // Dropping the last 2000 bytes removes the end block and cuts into the packed entry. The
        // stored entry lies wholly before the cut, since it was added first.
        bytes.resize(bytes.size() - 2000);
        const std::string cut = dir_.File("cut.rar");
        test::WriteFile(cut, std::string(bytes.begin(), bytes.end()));
        EXPECT_TRUE(ExtractToStream(cut, "stored.pz4", ""));
        EXPECT_FALSE(ExtractToStream(cut, "packed.pz4", ""));
    }
}

// No end block is written, so each archive simply ends after its second entry.
TEST_F(Archive, ThreeMarkerForms) {
    for (TRarMarker m : {TRarMarker::Standard, TRarMarker::Unique, TRarMarker::Old}) {
        TRarWriter w(m);
        w.Add({.Name = "one.pz4", .Data = Pattern(40, 1), .FileTime = 77, .UnpVer = 2, .Method = 0,
               .FileAttr = 0x21, .FileCRC = 0x1234});
        w.Add({.Name = "two.pz4", .Data = Pattern(9, 2), .UnpVer = 2, .Method = 0});
        const std::string path = Save(w);
        auto list = ListArchive(path);
        ASSERT_TRUE(list) << static_cast<int>(m);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[0]->Name, "one.pz4");
        EXPECT_EQ((*list)[0]->PackSize, 40u);
        EXPECT_EQ((*list)[0]->FileTime, 77u);
        EXPECT_EQ((*list)[1]->Name, "two.pz4");
        EXPECT_EQ((*list)[1]->UnpSize, 9u);
        // The writer was given version 2 and method 0, yet the listing reports 13 and 0x30, so the
        // reader converts the oldest numbering.
        if (m == TRarMarker::Old) {
            // The oldest layout: 16-bit check, 8-bit attributes, the
            // version and method given in the later numbering.
            EXPECT_EQ((*list)[0]->FileCRC, 0x1234u);
            EXPECT_EQ((*list)[0]->FileAttr, 0x21u);
            EXPECT_EQ((*list)[0]->UnpVer, 13);
            EXPECT_EQ((*list)[0]->Method, 0x30);
            // The unpacker does not read that layout: refused, not guessed.
            EXPECT_FALSE(ExtractToStream(path, "two.pz4", ""));
        }
    }
}

// The comment block between a and b is skipped. The sub-block stops the listing, so c.pz4 is never
// listed and the list holds two entries.
TEST_F(Archive, SubBlockEndsTheListingOtherBlocksAreSkipped) {
    TRarWriter w;
    w.Add({.Name = "a.pz4", .Data = Pattern(10, 1)});
    w.AddBlock(0x75, Pattern(33, 9));  // a comment block
    w.Add({.Name = "b.pz4", .Data = Pattern(10, 2)});
    w.AddBlock(0x77, Pattern(12, 3));  // a sub-block
    w.Add({.Name = "c.pz4", .Data = Pattern(10, 3)});
    auto list = ListArchive(Save(w));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1]->Name, "b.pz4");
}

// A 300-byte name is listed as its first 259 bytes, and NameSize reports the cut length, not the
// length stored.
TEST_F(Archive, LongNameIsCutTo259) {
    const std::string name(300, 'n');
    TRarWriter w;
    w.Add({.Name = name, .Data = Pattern(5, 5)});
    auto list = ListArchive(Save(w));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front()->Name, name.substr(0, 259));
    EXPECT_EQ(list->front()->NameSize, 259);
}

// Five inputs, each giving no list and no data: a missing file, text that begins like a marker, an
// archive with only an end block, a header whose CRC fails, and a folder path.
TEST_F(Archive, NoArchiveGivesNoList) {
    test::WriteFile(dir_.File("text.rar"), "Rar! is not enough of a marker");
    TRarWriter empty;
    empty.End();
    TRarWriter badHeader;
    badHeader.Add({.Name = "x.pz4", .Data = Pattern(10, 1), .BadHeaderCrc = true});
    const std::string cases[] = {dir_.File("missing.rar"), dir_.File("text.rar"), Save(empty, "empty.rar"),
                                 Save(badHeader, "bad.rar"), dir_.Dir()};
    for (const std::string& path : cases) {
        EXPECT_FALSE(ListArchive(path)) << path;
        EXPECT_FALSE(ExtractToStream(path, "x.pz4", "")) << path;
    }
}

// Entries whose header disagrees with the bytes, or which the unpacker
// cannot or must not unpack, give nothing.
TEST_F(Archive, RefusedEntries) {
    const std::vector<uint8_t> d = Pattern(1000, 4);
    struct Case {
        const char* what;
        TRarTestEntry entry;
    };
    const Case cases[] = {
        {"wrong CRC", {.Name = "x", .Data = d, .FileCRC = 0xDEADBEEF}},
        {"declared larger", {.Name = "x", .Data = d, .UnpSize = 2000}},
        {"declared smaller", {.Name = "x", .Data = d, .UnpSize = 10}},
        {"over 256 MiB", {.Name = "x", .Data = d, .UnpSize = 256 * 1024 * 1024 + 1}},
        {"compressed, version 1.5", {.Name = "x", .Data = d, .UnpVer = 15, .Method = 0x33}},
        {"compressed, version 2.9 but not packed", {.Name = "x", .Data = d, .UnpVer = 29, .Method = 0x33}},
        {"encrypted", {.Name = "x", .Data = d, .Flags = 0x04}},
        {"split", {.Name = "x", .Data = d, .Flags = 0x02}},
    };
    for (const Case& c : cases) {
        TRarWriter w;
        w.Add(c.entry);
        w.End();
        const std::string path = Save(w);
        auto list = ListArchive(path);
        ASSERT_TRUE(list) << c.what;
        EXPECT_FALSE(ExtractToStream(path, "x", "")) << c.what;
    }
}

// A few hundred bytes that claim an entry of 200 MiB: the memory taken
// follows the bytes that really come out, not the claim.
TEST_F(Archive, EntryClaimingAHugeSizeTakesMemoryOnlyForWhatItHolds) {
    // 200 MiB stays below the 256 MiB size limit, so that limit alone does not refuse these
    // entries. The check is that the peak virtual memory grows by less than 32 MiB.
    constexpr int64_t kClaim = 200 * 1024 * 1024;
    const TRarTestEntry cases[] = {
        {.Name = "stored.pz4", .Data = Pattern(1000, 4), .UnpSize = kClaim},
        {.Name = "packed.pz4", .Data = Pattern(300, 5), .UnpVer = 20, .Method = 0x33, .UnpSize = kClaim},
    };
    for (TRarMarker m : {TRarMarker::Standard, TRarMarker::Unique}) {
        for (const TRarTestEntry& e : cases) {
            TRarWriter w(m);
            w.Add(e);
            w.End();
            const std::string path = Save(w);
            const int64_t before = testmem::VirtualMemoryPeak();
            EXPECT_FALSE(ExtractToStream(path, e.Name, "")) << e.Name;
            EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{32} << 20) << e.Name;
        }
    }
}

// An archive of a great many blocks costs memory and time for every one of
// them before the first entry is unpacked: past the limit it is refused
// whole, however its blocks are made up.
TEST_F(Archive, ArchiveOfTooManyBlocksIsRefused) {
    // The first entry plus MaxArchiveBlocks - 1 further blocks is accepted, and one more is
    // refused, whether the extra blocks are entries or comments. A refusal also stops the first
    // entry from unpacking (the last check of each case).
    struct Case {
        const char* what;
        size_t entries;   // empty entries after the first
        size_t comments;  // comment blocks after the first entry
        bool listed;
    };
    const Case cases[] = {
        {"entries up to the limit", MaxArchiveBlocks - 1, 0, true},
        {"one entry more", MaxArchiveBlocks, 0, false},
        {"other blocks up to the limit", 0, MaxArchiveBlocks - 1, true},
        {"one other block more", 0, MaxArchiveBlocks, false},
    };
    for (const Case& c : cases) {
        TRarWriter w;
        w.Add({.Name = "first.pz4", .Data = Pattern(64, 1)});
        for (size_t i = 0; i < c.comments; ++i) w.AddBlock(0x75, {});
        for (size_t i = 0; i < c.entries; ++i) w.Add({.Name = "e" + std::to_string(i), .Data = {}});
        w.End();
        const std::string path = Save(w);
        auto list = ListArchive(path);
        EXPECT_EQ(static_cast<bool>(list), c.listed) << c.what;
        if (list) {
            EXPECT_EQ(list->size(), 1 + c.entries) << c.what;
        }
        EXPECT_EQ(ExtractToStream(path, "first.pz4", "").has_value(), c.listed) << c.what;
    }
    // The oldest layout has no other blocks: its entries count the same.
    for (const Case& c : {cases[0], cases[1]}) {
        TRarWriter w(TRarMarker::Old);
        w.Add({.Name = "first.pz4", .Data = Pattern(64, 1)});
        for (size_t i = 0; i < c.entries; ++i) w.Add({.Name = "e" + std::to_string(i), .Data = {}});
        auto list = ListArchive(Save(w, "old.rar"));
        EXPECT_EQ(static_cast<bool>(list), c.listed) << "old marker: " << c.what;
        if (list) {
            EXPECT_EQ(list->size(), 1 + c.entries) << "old marker: " << c.what;
        }
    }
}

// Without End, the cut falls inside cut.pz4's data while its header survives. It is still listed,
// but unpacking it fails, while whole.pz4 before it unpacks.
TEST_F(Archive, TruncatedArchiveListsWhatItHasAndUnpacksNothingBroken) {
    TRarWriter w;
    w.Add({.Name = "whole.pz4", .Data = Pattern(50, 1)});
    w.Add({.Name = "cut.pz4", .Data = Pattern(5000, 2)});
    std::vector<uint8_t> bytes = w.Bytes();
    bytes.resize(bytes.size() - 2000);
    const std::string path = dir_.File("cut.rar");
    test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    auto list = ListArchive(path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_TRUE(ExtractToStream(path, "whole.pz4", ""));
    EXPECT_FALSE(ExtractToStream(path, "cut.pz4", ""));
}

}  // namespace
}  // namespace px
