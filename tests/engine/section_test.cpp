#include "engine/section.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace px {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Str(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// A payload whose bytes differ from their neighbours, so a key that slips by
// one position shows.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

std::string Encode(const std::vector<uint8_t>& payload, uint8_t key, bool rotate,
                   size_t buffer = kSectionBufferSize) {
    std::ostringstream out;
    EXPECT_EQ(WriteSection(out, payload, key, rotate, buffer), TSectionError::None);
    return out.str();
}

// Golden bytes worked out by hand, not by the codec: the size field, then
// the key (rotated right one bit per byte when rotating) over zero bytes.
TEST(SectionCodec, GoldenBytes) {
    struct Case {
        uint8_t key;
        bool rotate;
        size_t zeros;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {0x6A, true, 9, {9, 0, 0, 0, 0x6A, 0x35, 0x9A, 0x4D, 0xA6, 0x53, 0xA9, 0xD4, 0x6A}},
        // Bit 0 of the key moves to bit 7 when it turns.
        {0x01, true, 3, {3, 0, 0, 0, 0x01, 0x80, 0x40}},
        {0x6A, false, 4, {4, 0, 0, 0, 0x6A, 0x6A, 0x6A, 0x6A}},
        {0x00, true, 2, {2, 0, 0, 0, 0x00, 0x00}},
        {0x6A, true, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string got = Encode(std::vector<uint8_t>(c.zeros, 0), c.key, c.rotate);
        EXPECT_EQ(Bytes(got), c.expected) << "key " << int(c.key) << " rotate " << c.rotate;
    }
    // The size field is little-endian: 300 = 0x012C.
    const std::string big = Encode(std::vector<uint8_t>(300, 0), 0x10, false);
    ASSERT_GE(big.size(), 4u);
    EXPECT_EQ(Bytes(big.substr(0, 4)), (std::vector<uint8_t>{0x2C, 0x01, 0, 0}));
}

// The key runs on across buffers: any buffer size gives the bytes of one
// pass over the whole payload, in both directions.
TEST(SectionCodec, BufferSizeDoesNotChangeTheBytes) {
    const std::vector<uint8_t> payload = Ramp(120001);  // more than two 50000-byte buffers
    for (bool rotate : {false, true}) {
        const std::string whole = Encode(payload, 0xC4, rotate, payload.size());
        for (size_t buffer : {size_t{1}, size_t{7}, kSectionBufferSize}) {
            EXPECT_EQ(Encode(payload, 0xC4, rotate, buffer), whole)
                << "buffer " << buffer << " rotate " << rotate;

            std::istringstream src(whole);
            std::vector<uint8_t> back;
            TSectionSpan span;
            ASSERT_EQ(ReadSectionToMemory(src, 0xC4, rotate, back, &span, buffer),
                      TSectionError::None);
            EXPECT_EQ(back, payload) << "buffer " << buffer;
            EXPECT_EQ(span.Size, static_cast<int32_t>(payload.size()));
            EXPECT_EQ(span.End, static_cast<int64_t>(whole.size()));

            std::istringstream src2(whole);
            std::ostringstream copy;
            ASSERT_EQ(ReadSectionToStream(src2, copy, 0xC4, rotate, nullptr, buffer),
                      TSectionError::None);
            EXPECT_EQ(Bytes(copy.str()), payload) << "buffer " << buffer;

            std::istringstream plain(Str(payload));
            std::ostringstream streamed;
            ASSERT_EQ(WriteSectionFromStream(streamed, plain, static_cast<int64_t>(payload.size()),
                                             0xC4, rotate, buffer),
                      TSectionError::None);
            EXPECT_EQ(streamed.str(), whole) << "buffer " << buffer;
        }
    }
}

// Each section starts again from its own key; consecutive sections in one
// stream report where they end.
TEST(SectionCodec, SectionsInARowRestartTheirKeys) {
    std::ostringstream out;
    ASSERT_EQ(WriteSection(out, Bytes("first"), 0x95, true), TSectionError::None);
    ASSERT_EQ(WriteSection(out, Bytes(""), 0x96, true), TSectionError::None);
    ASSERT_EQ(WriteSection(out, Bytes("third"), 0x97, true), TSectionError::None);
    std::istringstream in(out.str());
    std::vector<uint8_t> a, b, c;
    TSectionSpan sa, sb, sc;
    ASSERT_EQ(ReadSectionToMemory(in, 0x95, true, a, &sa), TSectionError::None);
    ASSERT_EQ(ReadSectionToMemory(in, 0x96, true, b, &sb), TSectionError::None);
    ASSERT_EQ(ReadSectionToMemory(in, 0x97, true, c, &sc), TSectionError::None);
    EXPECT_EQ(Str(a), "first");
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(Str(c), "third");
    EXPECT_EQ(sa.Start, 0);
    EXPECT_EQ(sa.End, 9);
    EXPECT_EQ(sb.Start, 9);
    EXPECT_EQ(sb.End, 13);
    EXPECT_EQ(sc.End, 22);

    std::istringstream skip(out.str());
    TSectionSpan s;
    ASSERT_EQ(SkipSection(skip, &s), TSectionError::None);
    ASSERT_EQ(SkipSection(skip, &s), TSectionError::None);
    EXPECT_EQ(s.End, 13);
    ASSERT_EQ(ReadSectionToMemory(skip, 0x97, true, c), TSectionError::None);
    EXPECT_EQ(Str(c), "third");
}

std::string SizeField(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// Damaged sections fail the same way through every reader, and the memory
// reader hands back nothing.
TEST(SectionCodec, DamagedSectionsFail) {
    struct Case {
        const char* name;
        std::string bytes;
        TSectionError expected;
    };
    const Case cases[] = {
        {"empty stream", "", TSectionError::SizeMissing},
        {"size cut off", std::string("\x05\x00", 2), TSectionError::SizeMissing},
        {"negative size", SizeField(-1) + "abc", TSectionError::NegativeSize},
        {"most negative size", SizeField(std::numeric_limits<int32_t>::min()),
         TSectionError::NegativeSize},
        {"size beyond the end", SizeField(10) + "abc", TSectionError::SizeBeyondEnd},
        {"huge size", SizeField(std::numeric_limits<int32_t>::max()) + "abc",
         TSectionError::SizeBeyondEnd},
    };
    for (const Case& c : cases) {
        {
            std::istringstream in(c.bytes);
            std::vector<uint8_t> out{1, 2, 3};
            EXPECT_EQ(ReadSectionToMemory(in, 0x6A, true, out), c.expected) << c.name;
            EXPECT_TRUE(out.empty()) << c.name;
        }
        {
            std::istringstream in(c.bytes);
            std::ostringstream out;
            EXPECT_EQ(ReadSectionToStream(in, out, 0x6A, true), c.expected) << c.name;
        }
        {
            std::istringstream in(c.bytes);
            EXPECT_EQ(SkipSection(in), c.expected) << c.name;
        }
    }
}

// A stream that cannot seek cannot tell its length up front: a lying size
// field must then end in a short-payload failure, not success or a huge
// reservation.
class NoSeekBuf : public std::streambuf {
public:
    explicit NoSeekBuf(std::string s) : data_(std::move(s)) {
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }

private:
    std::string data_;
};

TEST(SectionCodec, UnseekableStreamWithLyingSizeFailsShort) {
    NoSeekBuf buf(SizeField(std::numeric_limits<int32_t>::max()) + "abcdef");
    std::istream in(&buf);
    std::vector<uint8_t> out;
    EXPECT_EQ(ReadSectionToMemory(in, 0x6A, true, out), TSectionError::ShortPayload);
    EXPECT_TRUE(out.empty());

    NoSeekBuf good(Encode(Bytes("payload"), 0x6A, true));
    std::istream in2(&good);
    ASSERT_EQ(ReadSectionToMemory(in2, 0x6A, true, out), TSectionError::None);
    EXPECT_EQ(Str(out), "payload");
}

TEST(SectionCodec, WriterRefusesWhatItCannotWriteWhole) {
    // A zero-byte section is a size field and nothing else, and returns.
    std::istringstream none("");
    std::ostringstream out0;
    ASSERT_EQ(WriteSectionFromStream(out0, none, 0, 0x4F, false), TSectionError::None);
    EXPECT_EQ(out0.str(), SizeField(0));

    // A source shorter than announced is a failure, seekable or not.
    std::istringstream shortSrc("abc");
    std::ostringstream out1;
    EXPECT_EQ(WriteSectionFromStream(out1, shortSrc, 10, 0x4F, false), TSectionError::SourceShort);
    EXPECT_TRUE(out1.str().empty());  // refused before anything was written
    NoSeekBuf shortBuf("abc");
    std::istream shortNoSeek(&shortBuf);
    std::ostringstream out2;
    EXPECT_EQ(WriteSectionFromStream(out2, shortNoSeek, 10, 0x4F, false, 2),
              TSectionError::SourceShort);

    std::istringstream src("abc");
    std::ostringstream out3;
    EXPECT_EQ(WriteSectionFromStream(out3, src, int64_t{1} << 31, 0x4F, false),
              TSectionError::TooLarge);

    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(WriteSection(broken, Bytes("abc"), 0x4F, false), TSectionError::WriteFailed);
}

}  // namespace
}  // namespace px
