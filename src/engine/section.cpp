#include "engine/section.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

namespace px {

namespace {

// Bytes between the stream's position and its end, or -1 when the stream
// cannot tell (not seekable). The position is left where it was.
int64_t BytesLeft(std::istream& s) {
    const std::istream::pos_type here = s.tellg();
    if (here == std::istream::pos_type(-1)) {
        s.clear(s.rdstate() & ~std::ios::failbit);
        return -1;
    }
    s.seekg(0, std::ios::end);
    const std::istream::pos_type end = s.tellg();
    s.seekg(here);
    if (!s || end == std::istream::pos_type(-1)) {
        s.clear(s.rdstate() & ~std::ios::failbit);
        s.seekg(here);
        return -1;
    }
    return static_cast<int64_t>(end - here);
}

int64_t Position(std::istream& s) {
    const std::istream::pos_type p = s.tellg();
    return p == std::istream::pos_type(-1) ? -1 : static_cast<int64_t>(p);
}

// Reads the size field and checks it against the bytes that follow.
// `checked` tells whether the stream knew its length, so the size is known
// to be present.
TSectionError ReadSize(std::istream& src, TSectionSpan& span, bool* checked = nullptr) {
    span = TSectionSpan{};
    span.Start = Position(src);
    uint8_t b[4];
    src.read(reinterpret_cast<char*>(b), 4);
    if (src.gcount() != 4)
        return src.bad() ? TSectionError::ReadFailed : TSectionError::SizeMissing;
    const int32_t size = static_cast<int32_t>(static_cast<uint32_t>(b[0]) |
                                              static_cast<uint32_t>(b[1]) << 8 |
                                              static_cast<uint32_t>(b[2]) << 16 |
                                              static_cast<uint32_t>(b[3]) << 24);
    if (size < 0)
        return TSectionError::NegativeSize;
    const int64_t left = BytesLeft(src);
    if (left >= 0 && size > left)
        return TSectionError::SizeBeyondEnd;
    if (checked)
        *checked = left >= 0;
    span.Size = size;
    span.End = span.Start >= 0 ? span.Start + 4 + size : -1;
    return TSectionError::None;
}

// Reads exactly n bytes; a stream that ends early is a short payload.
TSectionError ReadExact(std::istream& src, uint8_t* dst, size_t n) {
    src.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    if (static_cast<size_t>(src.gcount()) != n)
        return src.bad() ? TSectionError::ReadFailed : TSectionError::ShortPayload;
    return TSectionError::None;
}

TSectionError WriteSizeField(std::ostream& dst, int32_t size) {
    const uint32_t u = static_cast<uint32_t>(size);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    dst.write(b, 4);
    return dst ? TSectionError::None : TSectionError::WriteFailed;
}

TSectionError CheckWriteSize(int64_t size) {
    if (size < 0)
        return TSectionError::NegativeSize;
    if (size > std::numeric_limits<int32_t>::max())
        return TSectionError::TooLarge;
    return TSectionError::None;
}

// Moves `size` bytes through the codec in buffers of at most bufferSize:
// place(n) says where the next n bytes go, fill(p, n) supplies them,
// emit(p, n) takes them coded.
template <class Place, class Fill, class Emit>
TSectionError Pump(int64_t size, uint8_t key, bool rotate, size_t bufferSize, Place place,
                   Fill fill, Emit emit) {
    bufferSize = std::max<size_t>(bufferSize, 1);
    TSectionCodec codec(key, rotate);
    // Counting to the announced size (rather than reading until a short
    // buffer) ends a zero-byte section at once and never reports a source
    // that runs dry as success.
    for (int64_t done = 0; done < size;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(bufferSize, size - done));
        uint8_t* p = place(n);
        if (TSectionError e = fill(p, n); e != TSectionError::None)
            return e;
        codec.Apply(std::span<uint8_t>(p, n));
        if (TSectionError e = emit(p, n); e != TSectionError::None)
            return e;
        done += static_cast<int64_t>(n);
    }
    return TSectionError::None;
}

// One reusable buffer for sections that pass through between streams.
class TScratch {
public:
    uint8_t* operator()(size_t n) {
        if (buf_.size() < n)
            buf_.resize(n);
        return buf_.data();
    }

private:
    std::vector<uint8_t> buf_;
};

auto EmitTo(std::ostream& dst) {
    return [&dst](const uint8_t* p, size_t n) {
        dst.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
        return dst ? TSectionError::None : TSectionError::WriteFailed;
    };
}

}  // namespace

void TSectionCodec::Apply(std::span<uint8_t> bytes) {
    // The key repeats every 8 bytes (a byte turned 8 times is itself), so
    // the payload is XORed a word of 8 key bytes at a time.
    uint8_t pattern[8];
    uint8_t k = key_;
    for (uint8_t& b : pattern) {
        b = k;
        if (rotate_)
            k = static_cast<uint8_t>((k >> 1) | (k << 7));
    }
    uint64_t word;
    std::memcpy(&word, pattern, 8);
    uint8_t* p = bytes.data();
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        v ^= word;
        std::memcpy(p + i, &v, 8);
    }
    for (size_t j = 0; i < n; ++i, ++j)
        p[i] ^= pattern[j];
    // The next call starts where this one stopped in the turn.
    key_ = pattern[n % 8];
}

const char* SectionErrorText(TSectionError error) {
    switch (error) {
        case TSectionError::None: return "no error";
        case TSectionError::SizeMissing: return "the section's size field is cut off";
        case TSectionError::NegativeSize: return "the section's size is negative";
        case TSectionError::SizeBeyondEnd: return "the section is larger than the rest of the file";
        case TSectionError::ShortPayload: return "the section's data is cut off";
        case TSectionError::ReadFailed: return "the section could not be read";
        case TSectionError::TooLarge: return "the section is too large";
        case TSectionError::SourceShort: return "the section's source is shorter than announced";
        case TSectionError::WriteFailed: return "the section could not be written";
    }
    return "unknown section error";
}

TSectionError WriteSection(std::ostream& dst, std::span<const uint8_t> payload, uint8_t key,
                           bool rotate, size_t bufferSize) {
    const int64_t size = static_cast<int64_t>(payload.size());
    if (TSectionError e = CheckWriteSize(size); e != TSectionError::None)
        return e;
    if (TSectionError e = WriteSizeField(dst, static_cast<int32_t>(size)); e != TSectionError::None)
        return e;
    size_t at = 0;
    auto fill = [&](uint8_t* p, size_t n) {
        std::copy_n(payload.data() + at, n, p);
        at += n;
        return TSectionError::None;
    };
    return Pump(size, key, rotate, bufferSize, TScratch(), fill, EmitTo(dst));
}

TSectionError WriteSectionFromStream(std::ostream& dst, std::istream& src, int64_t size,
                                     uint8_t key, bool rotate, size_t bufferSize) {
    if (TSectionError e = CheckWriteSize(size); e != TSectionError::None)
        return e;
    // Refuse before writing anything when the source cannot hold the bytes.
    const int64_t left = BytesLeft(src);
    if (left >= 0 && left < size)
        return TSectionError::SourceShort;
    if (TSectionError e = WriteSizeField(dst, static_cast<int32_t>(size)); e != TSectionError::None)
        return e;
    auto fill = [&](uint8_t* p, size_t n) {
        const TSectionError e = ReadExact(src, p, n);
        return e == TSectionError::ShortPayload ? TSectionError::SourceShort : e;
    };
    return Pump(size, key, rotate, bufferSize, TScratch(), fill, EmitTo(dst));
}

TSectionError ReadSectionToMemory(std::istream& src, uint8_t key, bool rotate,
                                  std::vector<uint8_t>& out, TSectionSpan* span,
                                  size_t bufferSize) {
    out.clear();
    TSectionSpan s;
    bool checked = false;
    if (TSectionError e = ReadSize(src, s, &checked); e != TSectionError::None)
        return e;
    // Memory is reserved only for a size checked against the stream's
    // length; otherwise the vector grows with the bytes that actually
    // arrive, so a lying size field never reserves memory.
    if (checked)
        out.reserve(static_cast<size_t>(s.Size));
    // The bytes are read and decoded where they stay.
    auto place = [&](size_t n) {
        out.resize(out.size() + n);
        return out.data() + out.size() - n;
    };
    auto fill = [&](uint8_t* p, size_t n) { return ReadExact(src, p, n); };
    auto emit = [](const uint8_t*, size_t) { return TSectionError::None; };
    if (TSectionError e = Pump(s.Size, key, rotate, bufferSize, place, fill, emit);
        e != TSectionError::None) {
        out.clear();
        out.shrink_to_fit();
        return e;
    }
    if (span)
        *span = s;
    return TSectionError::None;
}

TSectionError ReadSectionToStream(std::istream& src, std::ostream& dst, uint8_t key, bool rotate,
                                  TSectionSpan* span, size_t bufferSize) {
    TSectionSpan s;
    if (TSectionError e = ReadSize(src, s); e != TSectionError::None)
        return e;
    auto fill = [&](uint8_t* p, size_t n) { return ReadExact(src, p, n); };
    if (TSectionError e = Pump(s.Size, key, rotate, bufferSize, TScratch(), fill, EmitTo(dst));
        e != TSectionError::None)
        return e;
    if (span)
        *span = s;
    return TSectionError::None;
}

TSectionError SkipSection(std::istream& src, TSectionSpan* span) {
    TSectionSpan s;
    if (TSectionError e = ReadSize(src, s); e != TSectionError::None)
        return e;
    if (s.End < 0)
        return TSectionError::ReadFailed;
    src.seekg(s.End);
    if (!src)
        return TSectionError::ReadFailed;
    if (span)
        *span = s;
    return TSectionError::None;
}

}  // namespace px
