/*
 * Tests the jigsaw file layer: type detection by extension, per-type section keys, the header
 * reader used for previews, the single-side reader, the writer and the packer, and refusal of
 * damaged files. Hand-written golden files fix the byte layout, so the readers are checked against
 * fixed bytes and the writer must reproduce them exactly. Round trips through the packer use
 * payloads large enough to cross the codec's buffers. Helpers build files piece by piece: Sec
 * encodes one section, Code10 the code field, Glt and Pz whole files, and PatchSize makes one size
 * field lie. Each test gets its own temporary directory.
 */
#include "engine/jigsawfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/piecegrid.h"
#include "engine/section.h"
#include "support/hostile_pictures.h"
#include "tools/jigsawpack.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Byte-for-byte conversions between text and byte vectors, so that expected payloads can be
// written as string literals.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Str(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// Going through uint32_t makes negative values encode as their two's-complement bytes, which the
// negative-size cases rely on; for example Le(640) gives 0x80, 0x02, 0x00, 0x00.
std::string Le(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// Stand-ins for encoded pictures: the readers only look at the first bytes,
// decoding is the caller's. The filler makes them long enough to cross
// section buffers where a test wants that.
std::string FakeJpeg(const std::string& tag, size_t filler = 0) {
    // The length is passed explicitly so that the four marker bytes are taken as written, and the
    // readers' check of the first bytes sees a JPEG start.
    std::string s("\xFF\xD8\xFF\xE0", 4);
    s += tag;
    for (size_t i = 0; i < filler; ++i)
        s.push_back(static_cast<char>(i * 31 + tag.size()));
    return s;
}
// The payload always has at least four bytes; the three-byte "BMx" case below shows that a shorter
// one is refused as a thumbnail.
std::string FakeBmp(const std::string& tag) { return "BM\x10\x20" + tag; }

class TempDir {
public:
    // The directory is named after the process id and the current test, so different tests never
    // share one; clearing it first removes files left by an earlier run with the same name.
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("px-jigsawfile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before its path is returned; an existing file of that name is truncated.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return p;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(JigsawFileType, ByExtensionIgnoringCase) {
    // Only the last extension counts, and case is ignored; ".pz4" alone counts as Pz, while
    // "a.pz4.bak", a bare "pz4" and an extension on a directory part do not.
    const std::pair<const char*, TJigsawType> cases[] = {
        {"a.vlr", TJigsawType::Vlr},      {"a.pz4", TJigsawType::Pz},
        {"a.pz6", TJigsawType::Pz},       {"a.glt", TJigsawType::Glt},
        {"dir/A.PZ6", TJigsawType::Pz},   {"b.GlT", TJigsawType::Glt},
        {"x.y.VLR", TJigsawType::Vlr},    {".pz4", TJigsawType::Pz},
        {"a.pz5", TJigsawType::None},     {"a.pz4.bak", TJigsawType::None},
        {"pz4", TJigsawType::None},       {"a.sv8", TJigsawType::None},
        {"d.glt/inner", TJigsawType::None}, {"", TJigsawType::None},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetJigsawFileType(name), type) << name;
}

TEST(JigsawFileType, SectionKeysAndTheirWrap) {
    struct Case {
        TJigsawType type;
        uint8_t k1, k2, k3;
    };
    // A type with no format has no keys at all.
    const Case cases[] = {
        {TJigsawType::Vlr, 0x3B, 0x71, 0xC4},
        {TJigsawType::Pz, 0x2E, 0x95, 0x6A},
        {TJigsawType::Glt, 0xD7, 0x18, 0xE3},
        {TJigsawType::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TSectionKeys k = GetSectionKeys(c.type);
        EXPECT_EQ(k.Thumbnail, c.k1);
        EXPECT_EQ(k.Info, c.k2);
        EXPECT_EQ(k.Picture, c.k3);
    }
    // SideKey adds the side index to the first side's key modulo 256: 0xD7 becomes 0xD8 for side
    // 1, and 0xFF wraps to 0x00.
    EXPECT_EQ(SideKey(0xD7, 1), 0xD8);
    EXPECT_EQ(SideKey(0xFF, 1), 0x00);
}

// Files written out byte by byte by hand, so that the writer and the readers
// cannot agree on a misreading of the format.
const std::string kGoldenPz4 = std::string("PARVEX4.0\0", 10) + Le(2) + Le(3) +
                               std::string("\x01" "A\0\0\0\0\0\0\0\0", 10) +
                               std::string("\x04\0\0\0\x6C\x63\x2E\x2E", 8) +  // "BM\0\0", 0x2E
                               std::string("\x02\0\0\0\xFD\xA3", 6) +  // "hi", 0x95 turning
                               std::string("\x04\0\0\0\x95\xED\x65\xAD", 8);  // FF D8 FF E0, 0x6A

// A ".glt" header is a 10-byte NUL-terminated magic, side count, width, height and a 10-byte code
// field, 32 bytes in all; then come every side's thumbnail, then every info, then every picture,
// each as a 4-byte little-endian length followed by the encoded payload.
const std::string kGoldenGlt =
    std::string("GLINTR1.0\0", 10) + Le(2) + Le(640) + Le(480) + std::string(10, '\0') +
    std::string("\x04\0\0\0\x95\x9A\xE7\xE6", 8) +  // thumbnail 0 "BM01", key 0xD7
    std::string("\x04\0\0\0\x9A\x95\xE8\xEA", 8) +  // thumbnail 1 "BM02", key 0xD8
    std::string("\0\0\0\0", 4) +                    // info 0 empty
    std::string("\x01\0\0\0\x61", 5) +              // info 1 "x", key 0x19
    std::string("\x04\0\0\0\xA1\xBC\x99\x1E", 8) +  // picture 0 "BMab", key 0xE3 turning
    std::string("\x04\0\0\0\x1B\xAA\xC6\x9C", 8);   // picture 1 FF D8 FF 00, key 0xE4 turning

// Each golden file is read, then rebuilt from what was read and written again; byte-identical
// output proves the writer and the readers agree with the hand-made layout.
TEST(JigsawFile, GoldenFilesReadAsWrittenByHand) {
    TempDir dir;
    {
        const fs::path p = dir.Write("golden.pz4", kGoldenPz4);
        TJigsawPreview pv;
        ASSERT_EQ(ReadJigsawHeader(p, pv), TJigsawError::None);
        EXPECT_EQ(pv.Header.Type, TJigsawType::Pz);
        EXPECT_EQ(pv.Header.SideCount, 1);
        EXPECT_EQ(pv.Header.ImageW, 2);
        EXPECT_EQ(pv.Header.ImageH, 3);
        EXPECT_EQ(pv.Header.JigCode, 'A');
        EXPECT_EQ(pv.Thumbnails[0], Bytes(std::string("BM\0\0", 4)));
        // The ".pz4" header has no side count, so it is 28 bytes; the thumbnail ends after its
        // 4-byte length and 4-byte payload, at 36.
        EXPECT_EQ(pv.ThumbEnd[0], 28 + 8);

        TJigsawSide s;
        ASSERT_EQ(ReadJigsawSide(p, 0, s), TJigsawError::None);
        EXPECT_EQ(Str(s.InfoText), "hi");
        EXPECT_EQ(s.Picture, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));

        // The code "A" comes back as JigCode 'A' and "Z7" below as '7', so JigCode is the
        // character at the index named by the length byte, that is, the code's last character.
        TPackJob job{2, 3, "A", {{Bytes(std::string("BM\0\0", 4)), Bytes("hi"), s.Picture}}};
        std::ostringstream out;
        ASSERT_EQ(WriteJigsaw(out, ".pz4", job), TPackError::None);
        EXPECT_EQ(out.str(), kGoldenPz4);
    }
    {
        const fs::path p = dir.Write("golden.glt", kGoldenGlt);
        TJigsawPreview pv;
        ASSERT_EQ(ReadJigsawHeader(p, pv), TJigsawError::None);
        EXPECT_EQ(pv.Header.SideCount, 2);
        EXPECT_EQ(pv.Header.ImageW, 640);
        EXPECT_EQ(pv.Header.ImageH, 480);
        EXPECT_EQ(pv.Header.JigCode, 0);  // empty string: the length byte
        EXPECT_EQ(Str(pv.Thumbnails[0]), "BM01");
        EXPECT_EQ(Str(pv.Thumbnails[1]), "BM02");
        // With a 32-byte header and two 8-byte thumbnail sections, the ends fall at 40 and 48.
        EXPECT_EQ(pv.ThumbEnd[0], 32 + 8);
        EXPECT_EQ(pv.ThumbEnd[1], 32 + 16);

        TJigsawSide s0, s1;
        ASSERT_EQ(ReadJigsawSide(p, 0, s0), TJigsawError::None);
        ASSERT_EQ(ReadJigsawSide(p, 1, s1), TJigsawError::None);
        EXPECT_EQ(Str(s0.Thumbnail), "BM01");
        EXPECT_TRUE(s0.InfoText.empty());
        EXPECT_EQ(Str(s0.Picture), "BMab");
        EXPECT_EQ(s1.Side, 1);
        EXPECT_EQ(Str(s1.Thumbnail), "BM02");
        EXPECT_EQ(Str(s1.InfoText), "x");
        EXPECT_EQ(s1.Picture, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00}));

        // An empty info vector must encode as a length of zero and nothing else, matching the four
        // zero bytes of info 0; ".GLT" in capitals must be accepted by the writer as well.
        TPackJob job{640, 480, "", {{s0.Thumbnail, {}, s0.Picture}, {s1.Thumbnail, s1.InfoText, s1.Picture}}};
        std::ostringstream out;
        ASSERT_EQ(WriteJigsaw(out, ".GLT", job), TPackError::None);
        EXPECT_EQ(out.str(), kGoldenGlt);
    }
}

// Every format through the packer and back, with pictures long enough to
// cross the codec's buffers, both sides of a two-sided ".glt" included.
TEST(JigsawFile, RoundTripEveryFormat) {
    struct Case {
        const char* name;
        const char* magic;  // expected start of the file
        size_t sides;
    };
    // The expected magic includes the format's version, so ".pz4" and ".pz6" differ only in it; a
    // capitalised ".PZ6" must still give the 6.0 magic.
    const Case cases[] = {
        {"r.pz4", "PARVEX4.0", 1}, {"r.pz6", "PARVEX6.0", 1}, {"R.PZ6", "PARVEX6.0", 1},
        {"r.vlr", "VELRA1.0", 1},  {"r.glt", "GLINTR1.0", 1}, {"r2.glt", "GLINTR1.0", 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TPackJob job;
        job.ImageW = 2000;
        job.ImageH = 1500;
        job.Code = "Z7";
        for (size_t i = 0; i < c.sides; ++i) {
            const std::string tag = std::to_string(i);
            // The 70000-byte info and picture of 130000 bytes or more cross several section
            // buffers, and the extra i gives the two sides pictures of different lengths.
            job.Sides.push_back({Bytes(FakeBmp("thumb" + tag)),
                                 Bytes("info text of side " + tag + std::string(70000, 'i')),
                                 Bytes(FakeJpeg("picture" + tag, 130000 + i))});
        }
        const fs::path p = dir.Path() / c.name;
        ASSERT_EQ(PackJigsawFile(p, job), TPackError::None) << c.name;
        // A successful pack must not leave a ".part" file beside the output.
        EXPECT_FALSE(fs::exists(fs::path(p) += ".part")) << c.name;
        std::ifstream f(p, std::ios::binary);
        // One byte more than the magic is read to check its terminating NUL; the '?' filler makes
        // a short read fail the comparison.
        std::string start(std::string(c.magic).size() + 1, '?');
        f.read(start.data(), std::streamsize(start.size()));
        EXPECT_EQ(start, std::string(c.magic) + '\0') << c.name;

        TJigsawPreview pv;
        ASSERT_EQ(ReadJigsawHeader(p, pv), TJigsawError::None) << c.name;
        EXPECT_EQ(pv.Header.SideCount, int32_t(c.sides)) << c.name;
        EXPECT_EQ(pv.Header.ImageW, 2000);
        EXPECT_EQ(pv.Header.ImageH, 1500);
        EXPECT_EQ(pv.Header.JigCode, '7');
        for (size_t i = 0; i < c.sides; ++i) {
            EXPECT_EQ(pv.Thumbnails[i], job.Sides[i].Thumbnail) << c.name << " side " << i;
            TJigsawSide s;
            ASSERT_EQ(ReadJigsawSide(p, int32_t(i), s), TJigsawError::None) << c.name;
            EXPECT_EQ(s.Thumbnail, job.Sides[i].Thumbnail) << c.name << " side " << i;
            EXPECT_EQ(s.InfoText, job.Sides[i].InfoText) << c.name << " side " << i;
            EXPECT_EQ(s.Picture, job.Sides[i].Picture) << c.name << " side " << i;
        }
        // The thumbnail ends are where the next section starts.
        int64_t end = pv.Header.Size;
        for (size_t i = 0; i < c.sides; ++i) {
            end += 4 + int64_t(job.Sides[i].Thumbnail.size());
            EXPECT_EQ(pv.ThumbEnd[i], end) << c.name << " side " << i;
        }
    }
}

// ApplyJigsawHeader copies the header's size, code, side count and thumbnail ends into the level
// record; the flag picks side 1 only when a second side exists, and the level is left untouched.
TEST(JigsawFile, HeaderFillsTheLevelRecord) {
    TJigsawPreview one, two;
    one.Header.SideCount = 1;
    one.Header.ImageW = 800;
    one.Header.ImageH = 600;
    one.Header.JigCode = 'Q';
    // A one-sided file has no second thumbnail end, so that slot stays 0 and must overwrite the 7
    // already in the record.
    one.ThumbEnd = {100, 0};
    two = one;
    two.Header.SideCount = 2;
    two.ThumbEnd = {100, 220};

    TJigParams jig;
    jig.ThumbEnd = {7, 7};
    jig.Level = 5;
    ApplyJigsawHeader(one, true, jig);  // no second side to choose
    EXPECT_EQ(jig.SideNum, 1);
    EXPECT_EQ(jig.JigSide, 0);
    EXPECT_EQ(jig.ThumbEnd, (std::array<int32_t, 2>{100, 0}));
    EXPECT_EQ(jig.ImageW, 800);
    EXPECT_EQ(jig.ImageH, 600);
    EXPECT_EQ(jig.JigCode, 'Q');
    EXPECT_EQ(jig.Level, 5);  // level choices are not the header's

    ApplyJigsawHeader(two, true, jig);
    EXPECT_EQ(jig.SideNum, 2);
    EXPECT_EQ(jig.JigSide, 1);
    EXPECT_EQ(jig.ThumbEnd, (std::array<int32_t, 2>{100, 220}));
    ApplyJigsawHeader(two, false, jig);
    EXPECT_EQ(jig.JigSide, 0);
}

// Building blocks for damaged files.
std::string Sec(const std::string& payload, uint8_t key, bool rotate) {
    std::ostringstream out;
    EXPECT_EQ(WriteSection(out, Bytes(payload), key, rotate), TSectionError::None);
    return out.str();
}

// The length byte is the code's full length even beyond 9, while at most 9 characters are copied,
// so a caller can make a length byte that claims more than the field holds.
std::string Code10(const std::string& code) {
    std::string f(10, '\0');
    f[0] = static_cast<char>(code.size());
    code.copy(f.data() + 1, std::min<size_t>(code.size(), 9));
    return f;
}

// The defaults give a valid one-sided 40 by 30 file; each case changes one field by designated
// initializer.
struct GltSpec {
    int32_t sides = 1;
    int32_t w = 40, h = 30;
    std::string thumb = FakeBmp("t");
    std::string pic = FakeJpeg("p");
};

// A ".glt" of spec.sides sides, every side with the same contents.
std::string Glt(const GltSpec& s) {
    std::string f = std::string("GLINTR1.0\0", 10) + Le(s.sides) + Le(s.w) + Le(s.h) + Code10("g");
    // Sections are written for at most two sides and none for negative counts, so a huge or
    // negative count in the header still yields a small file.
    const int32_t n = std::max(0, std::min(s.sides, 2));
    // Each section kind starts from its own first-side key and SideKey moves it on for side i, as
    // the golden ".glt" shows.
    for (int32_t i = 0; i < n; ++i) f += Sec(s.thumb, SideKey(0xD7, i), false);
    for (int32_t i = 0; i < n; ++i) f += Sec("info", SideKey(0x18, i), true);
    for (int32_t i = 0; i < n; ++i) f += Sec(s.pic, SideKey(0xE3, i), true);
    return f;
}

// A ".pz" header has no side count: a 10-byte magic, width, height and the code field, 28 bytes
// before the first section.
std::string Pz(const std::string& magic, int32_t w, int32_t h, const std::string& code = Code10("c")) {
    return magic + Le(w) + Le(h) + code + Sec(FakeJpeg("t"), 0x2E, false) + Sec("i", 0x95, true) +
           Sec(FakeBmp("p"), 0x6A, true);
}

// Overwrites the size field of section `index` (counted from the first
// thumbnail) of a file whose header has `headerSize` bytes.
std::string PatchSize(std::string f, size_t headerSize, int index, int32_t size) {
    // Sections are walked from the end of the header, each skipping its 4-byte length and its
    // payload; for example PatchSize(goodGlt2, 32, 4, kMax) passes two thumbnails and two infos to
    // land on the first picture's size.
    size_t at = headerSize;
    for (int i = 0; i < index; ++i) {
        int32_t n;
        std::memcpy(&n, f.data() + at, 4);  // little-endian host, as the test machines are
        at += 4 + size_t(n);
    }
    // The field is replaced in place, so the file keeps its length and only the size lies.
    f.replace(at, 4, Le(size));
    return f;
}

// Every damaged file fails with an error the caller can show, through the
// browser's reader and the opening reader alike, and hands back nothing.
TEST(JigsawFile, UntrustedInputIsRefused) {
    const std::string goodPz4 = Pz(std::string("PARVEX4.0\0", 10), 40, 30);
    const std::string goodGlt2 = Glt({.sides = 2});
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        TJigsawError header;  // from ReadJigsawHeader
        TJigsawError side;    // from ReadJigsawSide
        // Most cases ask for side 0; the side cases set it.
        int32_t sideAsked = 0;
    };
    using E = TJigsawError;
    // The header reader stops after the thumbnails, so damage to an info or a picture passes it
    // and is caught only by the side reader; a negative size is BadSectionSize, a size past the
    // end of the file TruncatedSection, and the extension is judged before any contents.
    const Case cases[] = {
        {"wrong magic", "a.pz4", Pz(std::string("PARVEX5.0\0", 10), 40, 30), E::BadMagic, E::BadMagic},
        {"unterminated magic", "a.pz6", Pz("PARVEX6.0X", 40, 30), E::BadMagic, E::BadMagic},
        {"unterminated short magic", "a.vlr", "VELRA1.0X" + Le(40) + Le(30) + Code10("v"),
         E::BadMagic, E::BadMagic},
        {"another format's magic", "a.vlr", goodPz4, E::BadMagic, E::BadMagic},
        {"lower-case magic", "a.glt", "glintr1.0" + goodGlt2.substr(9), E::BadMagic, E::BadMagic},
        {"empty file", "a.glt", "", E::TruncatedHeader, E::TruncatedHeader},
        {"cut in the magic", "a.pz4", "PARV", E::TruncatedHeader, E::TruncatedHeader},
        {"cut in the fields", "a.pz4", goodPz4.substr(0, 20), E::TruncatedHeader, E::TruncatedHeader},
        {"header only", "a.pz4", goodPz4.substr(0, 28), E::TruncatedSection, E::TruncatedSection},
        {"thumbnail size cut off", "a.pz4", goodPz4.substr(0, 30), E::TruncatedSection,
         E::TruncatedSection},
        {"negative thumbnail size", "a.pz4", PatchSize(goodPz4, 28, 0, -5), E::BadSectionSize,
         E::BadSectionSize},
        {"thumbnail larger than the file", "a.pz4", PatchSize(goodPz4, 28, 0, 100000),
         E::TruncatedSection, E::TruncatedSection},
        {"huge thumbnail size", "a.pz4", PatchSize(goodPz4, 28, 0, kMax), E::TruncatedSection,
         E::TruncatedSection},
        {"negative info size", "a.pz4", PatchSize(goodPz4, 28, 1, -1), E::None, E::BadSectionSize},
        {"huge info size", "a.pz4", PatchSize(goodPz4, 28, 1, kMax), E::None, E::TruncatedSection},
        {"picture cut off", "a.pz4", goodPz4.substr(0, goodPz4.size() - 1), E::None,
         E::TruncatedSection},
        {"second side's thumbnail negative", "a.glt", PatchSize(goodGlt2, 32, 1, -1),
         E::BadSectionSize, E::BadSectionSize},
        {"first picture huge, second asked", "a.glt", PatchSize(goodGlt2, 32, 4, kMax), E::None,
         E::TruncatedSection, 1},
        {"side count 0", "a.glt", Glt({.sides = 0}), E::BadSideCount, E::BadSideCount},
        {"side count 3", "a.glt", Glt({.sides = 3}), E::BadSideCount, E::BadSideCount},
        {"side count negative", "a.glt", Glt({.sides = -1}), E::BadSideCount, E::BadSideCount},
        {"side count huge", "a.glt", Glt({.sides = kMax}), E::BadSideCount, E::BadSideCount},
        {"width zero", "a.glt", Glt({.w = 0}), E::BadImageSize, E::BadImageSize},
        {"height negative", "a.glt", Glt({.h = -30}), E::BadImageSize, E::BadImageSize},
        {"width huge", "a.glt", Glt({.w = kMax}), E::BadImageSize, E::BadImageSize},
        {"side over the limit", "a.glt", Glt({.w = kJigsawMaxImageSide + 1, .h = 1}),
         E::BadImageSize, E::BadImageSize},
        {"too many pixels", "a.glt", Glt({.w = 20000, .h = 20000}), E::BadImageSize,
         E::BadImageSize},
        {"empty thumbnail", "a.glt", Glt({.thumb = ""}), E::BadThumbnail, E::BadThumbnail},
        {"GIF thumbnail", "a.glt", Glt({.thumb = "GIF89a"}), E::BadThumbnail, E::BadThumbnail},
        {"three-byte thumbnail", "a.glt", Glt({.thumb = "BMx"}), E::BadThumbnail,
         E::BadThumbnail},
        {"garbage picture", "a.glt", Glt({.pic = "\x89PNG garbage"}), E::None, E::BadPicture},
        {"empty picture", "a.glt", Glt({.pic = ""}), E::None, E::BadPicture},
        {"side 2 of a one-sided file", "a.glt", Glt({}), E::None, E::NoSuchSide, 1},
        {"negative side", "a.glt", goodGlt2, E::None, E::NoSuchSide, -1},
        {"not a jigsaw extension", "a.jpg", goodPz4, E::NotAJigsaw, E::NotAJigsaw},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const fs::path p = dir.Write(c.file, c.bytes);
        TJigsawPreview pv;
        // The width is preset so that a failing read can be seen to reset the preview to empty.
        pv.Header.ImageW = 99;
        EXPECT_EQ(ReadJigsawHeader(p, pv), c.header) << c.name;
        if (c.header != E::None) {
            EXPECT_EQ(pv.Header.ImageW, 0) << c.name;
            EXPECT_TRUE(pv.Thumbnails[0].empty()) << c.name;
        }
        TJigsawSide s;
        // Every case fails the side read, so each one checks that a failed read clears all three
        // outputs, including a picture that was already filled.
        s.Picture = {1, 2, 3};
        EXPECT_EQ(ReadJigsawSide(p, c.sideAsked, s), c.side) << c.name;
        EXPECT_TRUE(s.Picture.empty() && s.InfoText.empty() && s.Thumbnail.empty()) << c.name;
        // Every error the side reader returns must have its own text rather than the fallback.
        EXPECT_NE(std::string(JigsawErrorText(c.side)), "unknown jigsaw error");
        fs::remove(p);
    }

    TJigsawPreview pv;
    TJigsawSide s;
    // A missing file, a directory and a FIFO are each refused before any reading, with NotFound
    // for the first and OpenFailed for the others.
    EXPECT_EQ(ReadJigsawHeader(dir.Path() / "missing.pz4", pv), E::NotFound);
    EXPECT_EQ(ReadJigsawSide(dir.Path() / "missing.pz4", 0, s), E::NotFound);
    fs::create_directory(dir.Path() / "folder.glt");
    EXPECT_EQ(ReadJigsawHeader(dir.Path() / "folder.glt", pv), E::OpenFailed);
    EXPECT_EQ(ReadJigsawSide(dir.Path() / "folder.glt", 0, s), E::OpenFailed);
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.pz4").c_str(), 0600), 0);
    EXPECT_EQ(ReadJigsawHeader(dir.Path() / "pipe.pz4", pv), E::OpenFailed);
    EXPECT_EQ(ReadJigsawSide(dir.Path() / "pipe.pz4", 0, s), E::OpenFailed);
}

// The header's short string has room for 9 characters; a length byte that
// claims more must not reach past the field.
TEST(JigsawFile, CodeLengthBeyondTheFieldTakesItsLastByte) {
    // The length byte claims 200 characters, but the field holds only 9 after it, so JigCode comes
    // from the field's last byte, '9', and nothing past the field is read.
    std::string code = Code10("123456789");
    code[0] = static_cast<char>(200);
    TempDir dir;
    const fs::path p = dir.Write("c.pz4", Pz(std::string("PARVEX4.0\0", 10), 40, 30, code));
    TJigsawPreview pv;
    ASSERT_EQ(ReadJigsawHeader(p, pv), TJigsawError::None);
    EXPECT_EQ(pv.Header.JigCode, '9');
}

// The browser decodes a thumbnail for every listed jigsaw: one whose header
// announces a side beyond the preview's limit fails the file, as a saved
// game's does, before anything decodes it.
TEST(JigsawFile, ThumbnailsBeyondThePreviewLimitAreRefused) {
    TempDir dir;
    const struct {
        int32_t w, h;
        TJigsawError want;
    } cases[] = {
        {kMaxThumbnailSide, kMaxThumbnailSide, TJigsawError::None},
        {kMaxThumbnailSide + 1, 10, TJigsawError::BadThumbnail},
        {10, kMaxThumbnailSide + 1, TJigsawError::BadThumbnail},
        {8192, 8192, TJigsawError::BadThumbnail},
    };
    // Thumbnails of exactly kMaxThumbnailSide on both sides pass; one pixel more in either
    // dimension is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::vector<uint8_t> thumb = hostile::EndOfPictureBmp(c.w, c.h);
        const TPackSide small{Bytes(FakeBmp("t")), {}, Bytes(FakeJpeg("p"))};
        const TPackSide big{thumb, {}, Bytes(FakeJpeg("p"))};
        // The second side's thumbnail counts as much as the first's.
        const fs::path p = dir.Path() / "t.glt";
        // The packer accepts the oversized thumbnail, so the limit is enforced by the readers
        // alone; it sits on side 1, so side 0 still reads while the header read and side 1 fail.
        ASSERT_EQ(PackJigsawFile(p, {40, 30, "", {small, big}}), TPackError::None);
        TJigsawPreview pv;
        EXPECT_EQ(ReadJigsawHeader(p, pv), c.want);
        TJigsawSide side;
        EXPECT_EQ(ReadJigsawSide(p, 1, side), c.want);
        EXPECT_EQ(ReadJigsawSide(p, 0, side), TJigsawError::None);
    }
}

TEST(JigsawPack, RefusesWhatTheReaderWouldRefuse) {
    const TPackSide side{Bytes(FakeBmp("t")), Bytes("i"), Bytes(FakeJpeg("p"))};
    struct Case {
        const char* name;
        const char* ext;
        TPackJob job;
        TPackError expected;
    };
    // Each case breaks one rule: a ".pz4" holds one side and a ".glt" one or two, the code fits
    // the field's 9 characters, and a thumbnail must look like a picture.
    const Case cases[] = {
        {"two sides in a .pz4", ".pz4", {10, 10, "", {side, side}}, TPackError::BadSideCount},
        {"three sides", ".glt", {10, 10, "", {side, side, side}}, TPackError::BadSideCount},
        {"no side", ".glt", {10, 10, "", {}}, TPackError::BadSideCount},
        {"long code", ".vlr", {10, 10, "0123456789", {side}}, TPackError::BadCode},
        {"zero width", ".vlr", {0, 10, "", {side}}, TPackError::BadImageSize},
        {"not a picture", ".vlr", {10, 10, "", {{Bytes("text"), {}, side.Picture}}},
         TPackError::BadPicture},
        {"not a jigsaw", ".jpg", {10, 10, "", {side}}, TPackError::BadExtension},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(WriteJigsaw(out, c.ext, c.job), c.expected) << c.name;
    }
    // A refused pack leaves an existing file as it was and no temporary.
    const fs::path target = dir.Write("keep.glt", "old contents");
    EXPECT_EQ(PackJigsawFile(target, cases[1].job), TPackError::BadSideCount);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
    EXPECT_FALSE(fs::exists(fs::path(target) += ".part"));
}

}  // namespace
}  // namespace px
