#pragma once
// Jigsaw files: a header, then one thumbnail, one info text and one picture
// per side, each in a section (engine/section.h). Four formats are read:
// ".pz4" and ".pz6" (one side), ".vlr" (one side) and ".glt" (one or two
// sides). Files carry pictures, never pieces; the cut is made when the file
// is opened.
//
// Two readers: ReadJigsawHeader for the browser, which previews every
// listed file (header and the thumbnail of each side), and ReadJigsawSide
// for opening, which returns everything of the chosen side in memory.
// Every file is untrusted: each failure is a TJigsawError, and nothing is
// allocated for a size that the file does not back with bytes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace px {

struct TJigParams;  // engine/piecegrid.h

// File type by extension, compared without regard to case. The values are
// stored nowhere but are the ones other code tests against.
enum class TJigsawType : int32_t {
    None = 0,  // not a jigsaw file
    Vlr = 1,   // ".vlr"
    Pz = 2,    // ".pz4", ".pz6"
    Glt = 3,   // ".glt"
};

TJigsawType GetJigsawFileType(const std::filesystem::path& path);

// The key bytes of a file type: K1 for thumbnails, K2 for info texts, K3 for
// pictures. Side i's section of a kind uses (K + i) mod 256. Type None gives
// zeros.
struct TSectionKeys {
    uint8_t Thumbnail = 0;
    uint8_t Info = 0;
    uint8_t Picture = 0;
};

TSectionKeys GetSectionKeys(TJigsawType type);

inline uint8_t SideKey(uint8_t base, int32_t side) {
    return static_cast<uint8_t>((base + side) & 0xFF);
}

// A file holds one or two sides (pictures); the level record and the
// browser have room for two.
constexpr int32_t kJigsawMaxSides = 2;
// Largest picture a header may announce. Opening keeps the picture, its
// quarter turns, the mask and the relief maps in memory at once; beyond
// this the bitmaps alone would run to gigabytes.
constexpr int32_t kJigsawMaxImageSide = 32767;
constexpr int64_t kJigsawMaxImagePixels = int64_t{1} << 26;

// Largest thumbnail side. A thumbnail is a small preview, and the browser
// decodes one for every listed jigsaw and saved game: a file must not make
// it decode a picture of any size.
constexpr int32_t kMaxThumbnailSide = 4096;

enum class TJigsawError : uint8_t {
    None = 0,
    NotFound,          // no such file
    NotAJigsaw,        // the extension is none of the four
    OpenFailed,        // the file exists but cannot be opened
    ReadFailed,        // the system reported a read error
    BadMagic,          // the header does not start with the format's magic
    TruncatedHeader,   // the file ends inside the header
    BadSideCount,      // ".glt" side count outside 1..2
    BadImageSize,      // picture size zero, negative or larger than we can hold
    BadSectionSize,    // a section's size field is negative
    TruncatedSection,  // a section promises more bytes than the file holds
    BadThumbnail,      // a thumbnail is empty, neither JPEG nor BMP, or announces a side beyond kMaxThumbnailSide
    BadPicture,        // the picture is empty or neither JPEG nor BMP
    NoSuchSide,        // the side asked for is not in the file
};

// A short English description, for logs and as the message of a failed open.
const char* JigsawErrorText(TJigsawError error);

struct TJigsawHeader {
    TJigsawType Type = TJigsawType::None;
    int32_t SideCount = 1;
    int32_t ImageW = 0;  // every side's picture has this size
    int32_t ImageH = 0;
    // Ordinal of the last character of the header's short string (the
    // length byte itself when the string is empty).
    int32_t JigCode = 1;
    // Bytes of the header: the offset of the first thumbnail section.
    int32_t Size = 0;
};

// What the browser shows of a file.
struct TJigsawPreview {
    TJigsawHeader Header;
    // Encoded JPEG or BMP bytes of each side's thumbnail (Header.SideCount
    // of them filled).
    std::array<std::vector<uint8_t>, kJigsawMaxSides> Thumbnails;
    // File offset right after each side's thumbnail section.
    std::array<int32_t, kJigsawMaxSides> ThumbEnd{};
};

// Reads the header and every side's thumbnail. A thumbnail that is empty,
// neither JPEG nor BMP, or announces a side beyond kMaxThumbnailSide fails
// the whole file; whether it decodes is the caller's test, as it decodes it
// anyway.
[[nodiscard]] TJigsawError ReadJigsawHeader(const std::filesystem::path& path,
                                            TJigsawPreview& out);

// Fills the level fields a jigsaw's header decides: SideNum, JigSide (the
// second side only when the file has two and it is asked for), ThumbEnd,
// ImageW, ImageH and JigCode.
void ApplyJigsawHeader(const TJigsawPreview& preview, bool secondSide, TJigParams& jig);

// Everything of one side that opening a jigsaw needs.
struct TJigsawSide {
    TJigsawHeader Header;
    int32_t Side = 0;
    std::vector<uint8_t> Thumbnail;  // encoded JPEG or BMP
    // The info text as stored; its encoding is told by the text control
    // that shows it. May be empty.
    std::vector<uint8_t> InfoText;
    std::vector<uint8_t> Picture;  // encoded JPEG or BMP
};

// Reads the header and side `side` (0-based) of the file. The sections of
// other sides are stepped over after checking that they are present. On
// failure `out` is left empty.
[[nodiscard]] TJigsawError ReadJigsawSide(const std::filesystem::path& path, int32_t side,
                                          TJigsawSide& out);

}  // namespace px
