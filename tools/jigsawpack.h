#pragma once
// Writing jigsaw files. The game only reads them; this writer makes the
// sample jigsaws we ship and the fixtures of the reader's tests, so it
// writes exactly the layout the reader expects and nothing more.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace px {

struct TPackSide {
    std::vector<uint8_t> Thumbnail;  // encoded JPEG or BMP
    std::vector<uint8_t> InfoText;   // stored as it is
    std::vector<uint8_t> Picture;    // encoded JPEG or BMP
};

struct TPackJob {
    int32_t ImageW = 0;  // the size of every side's picture
    int32_t ImageH = 0;
    std::string Code;    // the header's short string, up to 9 characters
    std::vector<TPackSide> Sides;
};

enum class TPackError : uint8_t {
    None = 0,
    BadExtension,   // not one of the jigsaw extensions
    BadSideCount,   // no side, or more sides than the format holds
    BadCode,        // the code is longer than 9 characters
    BadImageSize,   // a size the reader would refuse
    BadPicture,     // a thumbnail or picture that is neither JPEG nor BMP
    TooLarge,       // a section does not fit its size field
    WriteFailed,    // the output could not be written or put in place
    ReadFailed,     // an input file could not be read
    UnreadablePicture,  // a picture or thumbnail that does not decode
    SizeMismatch,   // the sides' pictures differ in size
};

const char* PackErrorText(TPackError error);

// Writes a whole jigsaw file of the format named by `extension` (".pz4",
// ".pz6", ".vlr" or ".glt", any case) to `out`. ".glt" takes one or two
// sides, the others one.
[[nodiscard]] TPackError WriteJigsaw(std::ostream& out, std::string_view extension,
                                     const TPackJob& job);

// Writes the file beside `target` under a temporary name and renames it
// over `target` only when it is complete, so a failure leaves any old file
// as it was.
[[nodiscard]] TPackError PackJigsawFile(const std::filesystem::path& target, const TPackJob& job);

// The input files of one side.
struct TPackFiles {
    std::filesystem::path Picture;
    std::filesystem::path Thumbnail;
    std::filesystem::path InfoText;
};

// Packs files into `target`: the pictures and thumbnails are decoded with
// the game's own decoders, so one the game could not show is refused, and
// the header takes the pictures' size (all sides must share it). On a
// failure that concerns one input, `failedInput` names it.
[[nodiscard]] TPackError PackJigsawFromFiles(const std::filesystem::path& target,
                                             const std::string& code,
                                             const std::vector<TPackFiles>& sides,
                                             std::filesystem::path* failedInput = nullptr);

}  // namespace px
