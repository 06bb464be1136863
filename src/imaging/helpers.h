#pragma once
// Small helpers every subsystem shares: paths and strings, file sizes as
// text, folders and file streams, UTF-16 text files, a picture's type from
// its first bytes, and telling an HTML page from a download.
//
// Strings are UTF-8 and paths use "/" (std::filesystem underneath); text
// files keep their own encoding on disk. Nothing here throws: failures come
// back as the result (nullptr, false, 0, empty, ifUnknown).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// ---- Picture types -------------------------------------------------------

enum TImageFormat : int32_t {
    ifUnknown = 0,
    ifJpeg = 1,
    ifGif = 2,
    ifBmp = 3,
    ifPng = 4,
};

struct TImageExtension {
    std::string_view Ext;
    TImageFormat Format;
};
inline constexpr TImageExtension ImageExtensions[] = {
    {".JPG", ifJpeg}, {".GIF", ifGif}, {".BMP", ifBmp}, {".PNG", ifPng}};

// Line break of the Unicode text files (and of language texts).
inline constexpr std::string_view WideCRLF = "\r\n";

// ---- Error display -------------------------------------------------------

// Where helpers and picture loaders send a failure the user should see (the
// game installs its message box; nothing is shown until it does). A
// reporter set to nullptr turns messages off again.
using TErrorDisplay = std::function<void(const std::string& message)>;
void SetErrorDisplay(TErrorDisplay display);
void ShowErrorMessage(const std::string& message);

// ---- Paths and strings ---------------------------------------------------

// Appends the path separator "/" unless the path is empty or already ends
// with one.
void AddTrailingBackslash(std::string& path);

// WideStrReplace flags.
inline constexpr int32_t rfReplaceAll = 1;
inline constexpr int32_t rfIgnoreCase = 2;

// Replaces the first (or, with rfReplaceAll, every) occurrence of
// oldPattern. rfIgnoreCase compares with a simple one-to-one upper-case
// mapping (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic). An empty
// oldPattern matches nothing.
std::string WideStrReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                           int32_t flags);

// Equal ignoring case, with the same mapping as rfIgnoreCase. Two empty
// strings are not equal: an empty name matches nothing.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

// The UTF-16 characters of buf up to the first zero, at most maxLen of them,
// as UTF-8. A null buf or maxLen <= 0 gives "".
std::string WideStrFromBuf(const char16_t* buf, int32_t maxLen);

// "500 Bytes", "2.00 Kb", "150 Mb": always with a point as decimal mark.
std::string FormatFileSize(int64_t size);

// UTF-8 <-> UTF-16 as the text files need them. Bytes that are not valid
// UTF-8 become U+FFFD; unpaired surrogates likewise.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// ---- Folders and files ---------------------------------------------------

// True when the folder exists or one mkdir (one level) makes it.
bool EnsureDir(const std::string& dir);

// The size of a file; 0 for a missing file or anything that is not a file.
int64_t WideFileSize(const std::string& path);

// Opens a file for binary reading; nullptr on failure, after an error
// message when `report`.
std::unique_ptr<std::ifstream> OpenFileForRead(const std::string& path, bool report);

// Text files (settings, languages, lists) above this size read as empty.
constexpr std::streamoff kMaxTextFileBytes = 16 << 20;
// Windows-1252 text (one byte a character) as UTF-16 and as UTF-8; the five
// bytes that code page leaves unused become U+FFFD.
std::u16string Cp1252ToUtf16(std::string_view bytes);
std::string Cp1252ToUtf8(std::string_view bytes);
// The upper-case letter of a Windows-1252 byte; other bytes unchanged.
char Cp1252Upper(char c);

// How a text file without a byte-order mark is read.
enum class TUnmarkedText {
    Ansi,          // always Windows-1252
    Utf8WhenValid  // UTF-8 when the bytes hold non-ASCII text and are valid UTF-8, else Windows-1252
};

// The file's text lines, each followed by CR LF. The encoding is taken from
// the byte-order mark (UTF-16 LE or BE, UTF-8); without one, `unmarked`
// decides. The result is UTF-8; "" when the file cannot be read.
std::string LoadAnsiText(const std::string& path, TUnmarkedText unmarked = TUnmarkedText::Ansi);

// Creates (or empties) a file and writes the UTF-16LE byte-order mark
// FF FE; nullptr on any failure. Close it with FreeAndNilStream.
std::unique_ptr<std::ofstream> CreateUnicodeTextFile(const std::string& path);

template <class Stream>
void FreeAndNilStream(std::unique_ptr<Stream>& stream) {
    stream.reset();
}

// Writes s as UTF-16LE followed by CR LF (0D 00 0A 00). Nothing for nullptr.
void WriteUnicodeLine(std::ostream* stream, std::string_view s);

// ---- Picture type from the first bytes -----------------------------------

// Classifies the first four bytes; fewer than 4 bytes give ifUnknown.
TImageFormat DetectImageType(const uint8_t* p, size_t size);

// Position -1 means the current position. Looks at the 4 bytes at Position
// and leaves the stream at Position afterwards (or where it was, when
// Position is unusable); too few bytes or any error give ifUnknown.
TImageFormat DetectImageTypeInStream(std::istream& stream, int64_t position);

// The type of a file's first 4 bytes; a file that cannot be opened is
// reported through ShowErrorMessage and gives ifUnknown.
TImageFormat DetectImageTypeOfFile(const std::string& path);
bool IsJpegFile(const std::string& path);

// Whether the first 1023 bytes of the file hold "<!doctype" or "<html"
// (ASCII case ignored, up to the first zero byte). Errors give false.
bool IsHtmlFile(const std::string& path);

}  // namespace px
