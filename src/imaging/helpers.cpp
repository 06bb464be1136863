// Paths, strings, sizes, files, text files and picture-type sniffing. The
// registry readers are in helpers_registry.cpp.
#include "imaging/helpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

namespace px {

namespace fs = std::filesystem;

// ---- Error display -------------------------------------------------------

namespace {
TErrorDisplay& ErrorDisplay() {
    static TErrorDisplay display;
    return display;
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }
}  // namespace

void SetErrorDisplay(TErrorDisplay display) { ErrorDisplay() = std::move(display); }

void ShowErrorMessage(const std::string& message) {
    if (ErrorDisplay()) ErrorDisplay()(message);
}

// ---- UTF-8 and UTF-16 ----------------------------------------------------

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Bytes that are not valid UTF-8 are carried through the replace helper as
// these lone low-surrogate values (never a real character) and written back
// as the same bytes, so a replace never damages text it does not touch.
constexpr char32_t kRawByteBase = 0xDC00;

// Decodes one UTF-8 sequence at s[i]; advances i. Returns nothing for an
// invalid sequence (i then steps over one byte).
std::optional<char32_t> NextUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    if (s.size() - i < len) {
        ++i;
        return std::nullopt;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += len;
    return cp;
}

std::u32string DecodeUtf8Lossless(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        if (std::optional<char32_t> cp = NextUtf8(s, i))
            out.push_back(*cp);
        else
            out.push_back(kRawByteBase + static_cast<unsigned char>(s[at]));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8Lossless(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp >= kRawByteBase + 0x80 && cp <= kRawByteBase + 0xFF)
            out.push_back(static_cast<char>(cp - kRawByteBase));
        else
            AppendUtf8(out, cp);
    }
    return out;
}

// Simple one-to-one upper-case mapping for the scripts our language files
// use. One code point always maps to one code point, so positions found in
// the upper-cased copy are positions in the original.
char32_t SimpleUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c & 1) ? c - 1 : c;
    return c;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = NextUtf8(s, i).value_or(kReplacement);
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// ---- Paths and strings ---------------------------------------------------

void AddTrailingBackslash(std::string& path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
}

// Equal ignoring case: replacing the one in the other leaves nothing.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && WideStrReplace(a, b, "", rfIgnoreCase).empty();
}

std::string WideStrReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                           int32_t flags) {
    // An empty pattern would match at every position without moving on.
    if (oldPattern.empty()) return std::string(s);
    const std::u32string text = DecodeUtf8Lossless(s);
    std::u32string search = text;
    std::u32string pattern = DecodeUtf8Lossless(oldPattern);
    if (flags & rfIgnoreCase) {
        for (char32_t& c : search) c = SimpleUpper(c);
        for (char32_t& c : pattern) c = SimpleUpper(c);
    }
    const std::u32string replacement = DecodeUtf8Lossless(newPattern);

    std::u32string result;
    size_t rest = 0;  // start of the part not yet copied; the same in text and search
    while (rest < text.size()) {
        const size_t p = search.find(pattern, rest);
        if (p == std::u32string::npos) break;
        result.append(text, rest, p - rest);
        result += replacement;
        rest = p + pattern.size();
        if (!(flags & rfReplaceAll)) break;
    }
    result.append(text, rest, std::u32string::npos);
    return EncodeUtf8Lossless(result);
}

std::string WideStrFromBuf(const char16_t* buf, int32_t maxLen) {
    if (!buf || maxLen <= 0) return {};
    size_t n = 0;
    while (n < static_cast<size_t>(maxLen) && buf[n] != 0) ++n;
    return Utf16ToUtf8(std::u16string_view(buf, n));
}

namespace {
std::string FixedText(double value, int decimals) {
    // to_chars ignores the C locale, so the decimal mark is always ".".
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    return std::string(buf.data(), res.ptr);
}
}  // namespace

std::string FormatFileSize(int64_t size) {
    const double mb = static_cast<double>(size) / 1048576.0;
    const double kb = static_cast<double>(size) / 1024.0;
    if (mb > 1) return FixedText(mb, mb >= 100 ? 0 : (mb >= 10 ? 1 : 2)) + " Mb";
    if (kb > 1) return FixedText(kb, kb >= 100 ? 0 : (kb >= 10 ? 1 : 2)) + " Kb";
    return std::to_string(size) + " Bytes";
}

// ---- Folders and files ---------------------------------------------------

bool EnsureDir(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(fs::path(dir), ec)) return true;
    ec.clear();
    return fs::create_directory(fs::path(dir), ec) && !ec;
}

int64_t WideFileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

namespace {
// Opens a regular file for binary reading; on failure `error` says why.
std::unique_ptr<std::ifstream> OpenRegularFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "Cannot open file \"" + path + "\". " + ErrnoText(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "Cannot open file \"" + path + "\". " + ErrnoText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return nullptr;
    }
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!in->is_open()) {
        error = "Cannot open file \"" + path + "\". " + ErrnoText(errno ? errno : EIO);
        return nullptr;
    }
    return in;
}
}  // namespace

std::unique_ptr<std::ifstream> OpenFileForRead(const std::string& path, bool report) {
    std::string error;
    std::unique_ptr<std::ifstream> in = OpenRegularFile(path, error);
    if (!in && report) ShowErrorMessage(error);
    return in;
}

namespace {
// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// True when every byte sequence is valid UTF-8 and at least one is not
// ASCII: such text is almost never meant as Windows-1252, where it would read
// as pairs of accented capitals and symbols.
bool IsNonAsciiUtf8(std::string_view bytes) {
    bool nonAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const std::optional<char32_t> cp = NextUtf8(bytes, i);
        if (!cp) return false;
        if (*cp >= 0x80) nonAscii = true;
    }
    return nonAscii;
}

std::u16string DecodeTextFile(const std::string& bytes, TUnmarkedText unmarked) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    std::u16string text;
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool le = b[0] == 0xFF;
        text.reserve((n - 2) / 2);
        for (size_t i = 2; i + 1 < n; i += 2)
            text.push_back(static_cast<char16_t>(le ? (b[i] | (b[i + 1] << 8)) : ((b[i] << 8) | b[i + 1])));
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        text = Utf8ToUtf16(std::string_view(bytes).substr(3));
    } else if (unmarked == TUnmarkedText::Utf8WhenValid && IsNonAsciiUtf8(bytes)) {
        text = Utf8ToUtf16(bytes);
    } else {
        text = Cp1252ToUtf16(bytes);
    }
    return text;
}
}  // namespace

std::u16string Cp1252ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
    }
    return text;
}

std::string Cp1252ToUtf8(std::string_view bytes) { return Utf16ToUtf8(Cp1252ToUtf16(bytes)); }

char Cp1252Upper(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);  // s caron
        case 0x9C: return static_cast<char>(0x8C);  // oe
        case 0x9E: return static_cast<char>(0x8E);  // z caron
        case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
        default: return c;
    }
}

std::string LoadAnsiText(const std::string& path, TUnmarkedText unmarked) {
    std::string error;
    std::unique_ptr<std::ifstream> in = OpenRegularFile(path, error);
    if (!in) return {};
    // The size is checked before anything is read: a text file far larger
    // than any the game writes is not read into memory at all.
    in->seekg(0, std::ios::end);
    const std::streamoff size = in->tellg();
    if (size < 0 || size > kMaxTextFileBytes) return {};
    in->seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(size), '\0');
    in->read(bytes.data(), size);
    if (in->gcount() != size) return {};
    const std::u16string text = DecodeTextFile(bytes, unmarked);

    // A line ends at CR LF, LF or CR; a last line without an end counts when
    // it is not empty.
    std::u16string out;
    out.reserve(text.size() + 2);
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out.append(text, start, i - start);
            out += u"\r\n";
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        out.append(text, start, std::u16string::npos);
        out += u"\r\n";
    }
    return Utf16ToUtf8(out);
}

std::unique_ptr<std::ofstream> CreateUnicodeTextFile(const std::string& path) {
    if (path.empty()) return nullptr;
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!out->is_open()) return nullptr;
    out->write("\xFF\xFE", 2);
    if (!out->good()) return nullptr;
    return out;
}

void WriteUnicodeLine(std::ostream* stream, std::string_view s) {
    if (!stream) return;
    const std::u16string text = Utf8ToUtf16(s);
    std::string bytes;
    bytes.reserve(text.size() * 2 + 4);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append("\r\0\n\0", 4);
    stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- Picture type from the first bytes -----------------------------------

TImageFormat DetectImageType(const uint8_t* p, size_t size) {
    if (!p || size < 4) return ifUnknown;
    if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return ifJpeg;
    if (p[0] == 'G' && p[1] == 'I' && p[2] == 'F' && p[3] == '8') return ifGif;
    if (p[0] == 'B' && p[1] == 'M') return ifBmp;
    if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return ifPng;
    return ifUnknown;
}

TImageFormat DetectImageTypeInStream(std::istream& stream, int64_t position) {
    if (stream.fail()) return ifUnknown;
    const std::streampos start = stream.tellg();
    if (start == std::streampos(-1)) return ifUnknown;
    const int64_t pos = position == -1 ? static_cast<int64_t>(start) : position;

    // Where the stream is left: at Position after a look, else where it was.
    TImageFormat result = ifUnknown;
    std::streampos leaveAt = start;
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    if (end != std::streampos(-1) && pos >= 0 && pos < static_cast<int64_t>(end) &&
        static_cast<int64_t>(end) - pos > 3) {
        uint8_t head[4] = {};
        stream.seekg(pos);
        stream.read(reinterpret_cast<char*>(head), 4);
        if (stream.gcount() == 4) result = DetectImageType(head, 4);
        leaveAt = std::streampos(pos);
    }
    stream.clear();
    stream.seekg(leaveAt);
    return result;
}

TImageFormat DetectImageTypeOfFile(const std::string& path) {
    std::string error;
    std::unique_ptr<std::ifstream> in = OpenRegularFile(path, error);
    if (!in) {
        ShowErrorMessage(error);
        return ifUnknown;
    }
    uint8_t head[4] = {};
    in->read(reinterpret_cast<char*>(head), 4);
    return in->gcount() == 4 ? DetectImageType(head, 4) : ifUnknown;
}

bool IsJpegFile(const std::string& path) { return DetectImageTypeOfFile(path) == ifJpeg; }

bool IsHtmlFile(const std::string& path) {
    std::string error;
    std::unique_ptr<std::ifstream> in = OpenRegularFile(path, error);
    if (!in) return false;
    // Zero-filled, and only what was read counts: a short file must not be
    // judged by bytes it does not have.
    std::array<char, 1024> buf{};
    in->read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const size_t got = static_cast<size_t>(std::max<std::streamsize>(in->gcount(), 0));
    buf[buf.size() - 1] = 0;
    size_t len = std::min(got, buf.size() - 1);
    len = static_cast<size_t>(std::find(buf.begin(), buf.begin() + len, '\0') - buf.begin());
    std::string text(buf.data(), len);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text.find("<!doctype") != std::string::npos || text.find("<html") != std::string::npos;
}

}  // namespace px
