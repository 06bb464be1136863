#pragma once
// The section codec: every scrambled payload of a jigsaw file or a saved game
// is stored as a section, an Int32 little-endian byte count N followed by N
// payload bytes, each XORed with a running key byte.
//
// Without rotation every byte is XOR the section's key K. With rotation the
// key turns right by one bit (bit 0 to bit 7) after each byte, across the
// whole section, so byte i is XOR (K rotated right i mod 8 times). Payloads
// are processed in buffers and the key runs on across buffer boundaries, so
// the bytes do not depend on the buffer size.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace px {

// Buffer size for streaming a section: large enough to keep the number of
// stream calls small, small enough to keep a picture section out of memory
// when it is copied between streams.
inline constexpr size_t kSectionBufferSize = 50000;

// The running key of one section. Apply may be called on consecutive pieces
// of a payload; the key carries over from one call to the next.
class TSectionCodec {
public:
    TSectionCodec(uint8_t key, bool rotate) : key_(key), rotate_(rotate) {}

    void Apply(std::span<uint8_t> bytes);
    uint8_t Key() const { return key_; }

private:
    uint8_t key_;
    bool rotate_;
};

enum class TSectionError : uint8_t {
    None = 0,
    SizeMissing,    // the stream ends before the 4-byte size field is complete
    NegativeSize,   // the size field is below zero
    SizeBeyondEnd,  // the size field promises more bytes than the stream holds
    ShortPayload,   // the stream ended or failed inside the payload
    ReadFailed,     // the stream reported an error
    TooLarge,       // writing: the payload does not fit the Int32 size field
    SourceShort,    // writing: the source gave fewer bytes than announced
    WriteFailed,    // writing: the destination refused the bytes
};

// A short English description for logs and error messages.
const char* SectionErrorText(TSectionError error);

// Where a section lay in its stream: Start is the offset of its size field,
// End the offset right after its payload.
struct TSectionSpan {
    int64_t Start = 0;
    int32_t Size = 0;
    int64_t End = 0;
};

// Writes one section holding `payload`.
[[nodiscard]] TSectionError WriteSection(std::ostream& dst, std::span<const uint8_t> payload,
                                         uint8_t key, bool rotate,
                                         size_t bufferSize = kSectionBufferSize);

// Writes one section of `size` bytes taken from `src`, in buffers. Fewer than
// `size` bytes in the source is a failure (the section would otherwise be
// written with a size field that does not match its payload).
[[nodiscard]] TSectionError WriteSectionFromStream(std::ostream& dst, std::istream& src,
                                                   int64_t size, uint8_t key, bool rotate,
                                                   size_t bufferSize = kSectionBufferSize);

// Reads the section at the stream's position and returns its decoded payload
// in `out` (empty for a section of size 0). The size is checked against the
// bytes left in the stream before anything is allocated. On failure `out` is
// empty and the stream position is unspecified.
[[nodiscard]] TSectionError ReadSectionToMemory(std::istream& src, uint8_t key, bool rotate,
                                                std::vector<uint8_t>& out,
                                                TSectionSpan* span = nullptr,
                                                size_t bufferSize = kSectionBufferSize);

// Reads the section at the stream's position and copies its decoded payload
// to `dst` in buffers, so a large section never sits in memory whole.
[[nodiscard]] TSectionError ReadSectionToStream(std::istream& src, std::ostream& dst,
                                                uint8_t key, bool rotate,
                                                TSectionSpan* span = nullptr,
                                                size_t bufferSize = kSectionBufferSize);

// Steps over the section at the stream's position without decoding it, after
// checking that its payload is present.
[[nodiscard]] TSectionError SkipSection(std::istream& src, TSectionSpan* span = nullptr);

}  // namespace px
