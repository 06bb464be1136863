#include "engine/jigsawfile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/piecegrid.h"
#include "engine/section.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"

namespace px {

namespace {

// Header layouts. Every header starts with its magic and a NUL; the magic
// must match byte for byte, NUL included, so a magic that runs on into the
// next field does not pass.
struct TFormat {
    TJigsawType Type;
    std::string_view Magic1;  // including the NUL
    std::string_view Magic2;  // a second accepted magic, or empty
    bool HasSideCount;
};

using namespace std::string_view_literals;

constexpr TFormat kFormats[] = {
    {TJigsawType::Vlr, "VELRA1.0\0"sv, ""sv, false},
    {TJigsawType::Pz, "PARVEX4.0\0"sv, "PARVEX6.0\0"sv, false},
    {TJigsawType::Glt, "GLINTR1.0\0"sv, ""sv, true},
};

const TFormat* FormatOf(TJigsawType type) {
    for (const TFormat& f : kFormats)
        if (f.Type == type)
            return &f;
    return nullptr;
}

// The header's short string: a length byte and room for 9 characters.
constexpr size_t kCodeFieldSize = 10;

int32_t Int32At(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// The jigsaw code is the last character of the short string. A length byte
// beyond the field's 9 characters would point past the field; the field's
// last byte is taken then.
int32_t CodeOf(const uint8_t* field) {
    const size_t len = std::min<size_t>(field[0], kCodeFieldSize - 1);
    return field[len];
}

bool ImageSizeOk(int32_t w, int32_t h) {
    return w >= 1 && h >= 1 && w <= kJigsawMaxImageSide && h <= kJigsawMaxImageSide &&
           int64_t{w} * h <= kJigsawMaxImagePixels;
}

// Thumbnails and pictures are JPEG or BMP, told by their first bytes.
bool IsJpegOrBmp(std::span<const uint8_t> b) {
    const TImageFormat f = DetectImageType(b.data(), b.size());
    return f == ifJpeg || f == ifBmp;
}

TJigsawError FromSection(TSectionError e) {
    switch (e) {
        case TSectionError::None: return TJigsawError::None;
        case TSectionError::NegativeSize:
        case TSectionError::TooLarge: return TJigsawError::BadSectionSize;
        case TSectionError::ReadFailed: return TJigsawError::ReadFailed;
        default: return TJigsawError::TruncatedSection;
    }
}

// Reads and checks the header at the start of the stream.
TJigsawError ReadHeader(std::istream& in, TJigsawType type, TJigsawHeader& h) {
    const TFormat* f = FormatOf(type);
    if (!f)
        return TJigsawError::NotAJigsaw;
    const size_t magicSize = f->Magic1.size();
    const size_t size = magicSize + (f->HasSideCount ? 4 : 0) + 8 + kCodeFieldSize;
    uint8_t buf[64];
    static_assert(sizeof(buf) >= 10 + 4 + 8 + kCodeFieldSize);

    in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(magicSize));
    if (static_cast<size_t>(in.gcount()) != magicSize)
        return in.bad() ? TJigsawError::ReadFailed : TJigsawError::TruncatedHeader;
    const std::string_view magic(reinterpret_cast<const char*>(buf), magicSize);
    if (magic != f->Magic1 && (f->Magic2.empty() || magic != f->Magic2))
        return TJigsawError::BadMagic;

    in.read(reinterpret_cast<char*>(buf + magicSize),
            static_cast<std::streamsize>(size - magicSize));
    if (static_cast<size_t>(in.gcount()) != size - magicSize)
        return in.bad() ? TJigsawError::ReadFailed : TJigsawError::TruncatedHeader;

    const uint8_t* p = buf + magicSize;
    h = TJigsawHeader{};
    h.Type = type;
    if (f->HasSideCount) {
        h.SideCount = Int32At(p);
        p += 4;
    }
    h.ImageW = Int32At(p);
    h.ImageH = Int32At(p + 4);
    h.JigCode = CodeOf(p + 8);
    h.Size = static_cast<int32_t>(size);
    if (h.SideCount < 1 || h.SideCount > kJigsawMaxSides)
        return TJigsawError::BadSideCount;
    if (!ImageSizeOk(h.ImageW, h.ImageH))
        return TJigsawError::BadImageSize;
    return TJigsawError::None;
}

// Opens the file and reads its header; the stream is left at the first
// section.
TJigsawError OpenJigsawFile(const std::filesystem::path& path, std::ifstream& in,
                            TJigsawHeader& header) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st))
        return ec && ec != std::errc::no_such_file_or_directory ? TJigsawError::OpenFailed
                                                                : TJigsawError::NotFound;
    const TJigsawType type = GetJigsawFileType(path);
    if (type == TJigsawType::None)
        return TJigsawError::NotAJigsaw;
    // Only plain files: a folder cannot be read, and opening a named pipe
    // that carries a jigsaw's name would block the browser.
    if (!std::filesystem::is_regular_file(st))
        return TJigsawError::OpenFailed;
    in.open(path, std::ios::binary);
    if (!in.is_open())
        return TJigsawError::OpenFailed;
    return ReadHeader(in, type, header);
}

enum class TPictureKind { Thumbnail, Picture };

// A thumbnail may not announce a side we are not willing to decode. One
// whose header cannot be read is left to the decoder, which refuses it
// for the same reason.
bool ThumbnailSizeOk(std::span<const uint8_t> b) {
    int64_t w = 0, h = 0;
    return !ReadPictureSize(b, w, h) || (w <= kMaxThumbnailSide && h <= kMaxThumbnailSide);
}

// Reads one thumbnail or picture section and checks that it holds a JPEG or
// a BMP picture (a thumbnail of a size we decode).
TJigsawError ReadPictureSection(std::istream& in, uint8_t key, bool rotate,
                                std::vector<uint8_t>& out, TPictureKind kind,
                                TSectionSpan* span = nullptr) {
    if (TJigsawError e = FromSection(ReadSectionToMemory(in, key, rotate, out, span));
        e != TJigsawError::None)
        return e;
    if (kind == TPictureKind::Thumbnail)
        return IsJpegOrBmp(out) && ThumbnailSizeOk(out) ? TJigsawError::None
                                                        : TJigsawError::BadThumbnail;
    return IsJpegOrBmp(out) ? TJigsawError::None : TJigsawError::BadPicture;
}

TJigsawError Skip(std::istream& in) { return FromSection(SkipSection(in)); }

}  // namespace

TJigsawType GetJigsawFileType(const std::filesystem::path& path) {
    // The extension is what follows the name's last point, also for a name
    // that is nothing but an extension.
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return TJigsawType::None;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".vlr")
        return TJigsawType::Vlr;
    if (ext == ".pz4" || ext == ".pz6")
        return TJigsawType::Pz;
    if (ext == ".glt")
        return TJigsawType::Glt;
    return TJigsawType::None;
}

TSectionKeys GetSectionKeys(TJigsawType type) {
    switch (type) {
        case TJigsawType::Vlr: return {0x3B, 0x71, 0xC4};
        case TJigsawType::Pz: return {0x2E, 0x95, 0x6A};
        case TJigsawType::Glt: return {0xD7, 0x18, 0xE3};
        case TJigsawType::None: break;
    }
    return {};
}

const char* JigsawErrorText(TJigsawError error) {
    switch (error) {
        case TJigsawError::None: return "no error";
        case TJigsawError::NotFound: return "the file does not exist";
        case TJigsawError::NotAJigsaw: return "the file is not a jigsaw";
        case TJigsawError::OpenFailed: return "the file cannot be opened";
        case TJigsawError::ReadFailed: return "the file cannot be read";
        case TJigsawError::BadMagic: return "the file is not a jigsaw of its kind";
        case TJigsawError::TruncatedHeader: return "the jigsaw's header is cut off";
        case TJigsawError::BadSideCount: return "the jigsaw's number of pictures is invalid";
        case TJigsawError::BadImageSize: return "the jigsaw's picture size is invalid";
        case TJigsawError::BadSectionSize: return "the jigsaw holds a section of invalid size";
        case TJigsawError::TruncatedSection: return "the jigsaw file is cut off";
        case TJigsawError::BadThumbnail: return "the jigsaw's thumbnail is not a picture";
        case TJigsawError::BadPicture: return "the jigsaw's picture is not a JPEG or BMP picture";
        case TJigsawError::NoSuchSide: return "the jigsaw has no such side";
    }
    return "unknown jigsaw error";
}

TJigsawError ReadJigsawHeader(const std::filesystem::path& path, TJigsawPreview& out) {
    out = TJigsawPreview{};
    std::ifstream in;
    TJigsawPreview p;
    TJigsawError e = OpenJigsawFile(path, in, p.Header);
    const TSectionKeys keys = GetSectionKeys(p.Header.Type);
    for (int32_t i = 0; e == TJigsawError::None && i < p.Header.SideCount; ++i) {
        TSectionSpan span;
        e = ReadPictureSection(in, SideKey(keys.Thumbnail, i), false, p.Thumbnails[i],
                               TPictureKind::Thumbnail, &span);
        // The level record keeps the offsets as Int32.
        if (e == TJigsawError::None &&
            (span.End < 0 || span.End > std::numeric_limits<int32_t>::max()))
            e = TJigsawError::BadSectionSize;
        p.ThumbEnd[i] = static_cast<int32_t>(span.End);
    }
    if (e == TJigsawError::None)
        out = std::move(p);
    return e;
}

void ApplyJigsawHeader(const TJigsawPreview& preview, bool secondSide, TJigParams& jig) {
    const TJigsawHeader& h = preview.Header;
    jig.SideNum = h.SideCount;
    jig.JigSide = (h.SideCount == 2 && secondSide) ? 1 : 0;
    for (int32_t i = 0; i < kJigsawMaxSides; ++i)
        jig.ThumbEnd[i] = i < h.SideCount ? preview.ThumbEnd[i] : 0;
    jig.ImageW = h.ImageW;
    jig.ImageH = h.ImageH;
    jig.JigCode = h.JigCode;
}

TJigsawError ReadJigsawSide(const std::filesystem::path& path, int32_t side, TJigsawSide& out) {
    out = TJigsawSide{};
    std::ifstream in;
    TJigsawSide s;
    TJigsawError e = OpenJigsawFile(path, in, s.Header);
    if (e != TJigsawError::None)
        return e;
    if (side < 0 || side >= s.Header.SideCount)
        return TJigsawError::NoSuchSide;
    s.Side = side;
    const TSectionKeys keys = GetSectionKeys(s.Header.Type);
    const int32_t n = s.Header.SideCount;

    // Sections come kind by kind: all thumbnails, all info texts, then the
    // pictures. Those of other sides are stepped over; pictures after the
    // chosen one are not needed at all.
    for (int32_t i = 0; e == TJigsawError::None && i < n; ++i)
        e = i == side ? ReadPictureSection(in, SideKey(keys.Thumbnail, i), false, s.Thumbnail,
                                           TPictureKind::Thumbnail)
                      : Skip(in);
    for (int32_t i = 0; e == TJigsawError::None && i < n; ++i)
        e = i == side
                ? FromSection(ReadSectionToMemory(in, SideKey(keys.Info, i), true, s.InfoText))
                : Skip(in);
    for (int32_t i = 0; e == TJigsawError::None && i <= side; ++i)
        e = i == side ? ReadPictureSection(in, SideKey(keys.Picture, i), true, s.Picture,
                                           TPictureKind::Picture)
                      : Skip(in);
    if (e == TJigsawError::None)
        out = std::move(s);
    return e;
}

}  // namespace px
