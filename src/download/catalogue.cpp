/*
 * Reads a plain-text catalogue of downloadable jigsaws into entries, builds the web addresses for
 * their thumbnails and pictures, and maps each entry to local files. ParseCatalogue cuts the text
 * into lines and feeds each one to a parser that tracks whether it is inside a set and inside that
 * set's files block. The set's headers are copied into every item listed beneath them. The URL
 * builders join a scheme, a host and an escaped path, while the local helpers check names before
 * joining them to a home or cache folder. ComputeEntryState compares the size of the file it finds
 * with the size the catalogue lists.
 */
#include "download/catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "imaging/helpers.h"

namespace px {
namespace {

// Blanks and control characters, as the catalogue's trimming sees them.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks are cut from both ends using IsBlank, so tabs and other control characters go too, and an
// all-blank view becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Views of different lengths are unequal without any byte being compared; otherwise each byte pair
// is compared after tolower.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The tokens of an item line: runs of blanks and control characters
// separate them; a token that begins with a double quote runs to the
// closing quote, a doubled quote standing for one. A NUL ends the line.
std::vector<std::string> SplitItemLine(std::string_view line) {
    std::vector<std::string> tokens;
    size_t p = 0;
    // With no NUL, find returns npos and the whole line is used; with a NUL at offset 5, only the
    // first 5 characters are split.
    const size_t n = std::min(line.size(), line.find('\0'));
    auto skipBlanks = [&] {
        while (p < n && IsBlank(line[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string token;
        // A quote with no closing partner runs to the end of the line; the text "a ""b"" c" gives
        // the single token a "b" c.
        if (line[p] == '"') {
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        token.push_back('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                token.push_back(line[p++]);
            }
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(line[p])) ++p;
            token.assign(line.substr(start, p - start));
        }
        // Quoted tokens are trimmed as well, so "" or " " adds no token and shifts the later
        // tokens one place left.
        const std::string_view trimmed = Trim(token);
        if (!trimmed.empty()) tokens.emplace_back(trimmed);
        skipBlanks();
    }
    return tokens;
}

// SetName, ThumbPath and JigPath hold the headers of the current set; Listed counts every item
// with valid sizes, including those past the cap.
struct TCatalogueParser {
    bool InSet = false;
    bool InFiles = false;
    std::string SetName, ThumbPath, JigPath;
    std::vector<TDownloadEntry> Entries;
    size_t Listed = 0;

    void Line(std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty()) return;
        // A <set> line resets the headers, so a set without headers gives its items empty paths;
        // lines outside any set are ignored.
        if (EqualsIgnoreCase(line, "<set>")) {
            InSet = true;
            InFiles = false;
            SetName.clear();
            ThumbPath.clear();
            JigPath.clear();
        } else if (EqualsIgnoreCase(line, "</set>")) {
            InSet = false;
        } else if (!InSet) {
            return;
        } else if (EqualsIgnoreCase(line, "<files>")) {
            InFiles = true;
        } else if (EqualsIgnoreCase(line, "</files>")) {
            InFiles = false;
        } else if (!InFiles) {
            // The first header of each kind wins; the tags are matched in
            // lower case exactly as written.
            Header(line, "<set_name>", SetName) || Header(line, "<thumb_path>", ThumbPath) ||
                Header(line, "<jig_path>", JigPath);
        } else {
            Item(line);
        }
    }

    // A value is stored only while the field is empty; an empty value returns false, so the next
    // tag is tried and a later line can still fill the field.
    static bool Header(std::string_view line, std::string_view tag, std::string& field) {
        if (!field.empty() || line.substr(0, tag.size()) != tag) return false;
        field = Trim(line.substr(tag.size()));
        return !field.empty();
    }

    void Item(std::string_view line) {
        std::string text(line);
        // Tabs already split tokens as blanks; replacing them here only turns tabs inside quoted
        // names into spaces.
        std::replace(text.begin(), text.end(), '\t', ' ');
        const std::vector<std::string> t = SplitItemLine(text);
        // The first four tokens are the thumb name, thumb size, picture name and picture size; any
        // further tokens are ignored.
        if (t.size() < 4) return;
        const int32_t thumbSize = ParseWholeNumber(t[1]).value_or(0);
        const int32_t jigSize = ParseWholeNumber(t[3]).value_or(0);
        // A size of zero or below is no size at all.
        if (thumbSize <= 0 || jigSize <= 0) return;
        // Listed is raised before the cap is checked, so the caller learns how many items were
        // valid even when the later ones are dropped.
        if (++Listed > MaxCatalogueEntries) return;
        TDownloadEntry e;
        e.SetName = SetName;
        e.ThumbPath = ThumbPath;
        e.JigPath = JigPath;
        e.ThumbName = t[0];
        e.ThumbSize = thumbSize;
        e.JigName = t[2];
        e.JigSize = jigSize;
        Entries.push_back(std::move(e));
    }
};

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int32_t IndexOfDownloadSource(std::string_view host) {
    const std::vector<std::string>& sources = DownloadSources();
    for (size_t i = 0; i < sources.size(); ++i)
        if (EqualsIgnoreCase(host, sources[i])) return static_cast<int32_t>(i);
    // An unknown host maps to index 0, the same as the first source.
    return 0;
}

std::string NextDownloadSource(std::string_view host) {
    const size_t i = static_cast<size_t>(IndexOfDownloadSource(host));
    const std::vector<std::string>& sources = DownloadSources();
    // The index wraps around: with three sources, index 2 gives sources[0].
    return sources[(i + 1) % sources.size()];
}

std::vector<TDownloadEntry> ParseCatalogue(std::string_view text, size_t* listed) {
    TCatalogueParser parser;
    size_t start = 0;
    while (start < text.size()) {
        // A CR LF pair leaves an empty line between the two characters, and Line skips it.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        parser.Line(text.substr(start, end - start));
        start = end + 1;
    }
    if (listed) *listed = parser.Listed;
    return std::move(parser.Entries);
}

std::optional<int32_t> ParseWholeNumber(std::string_view s) {
    // One leading plus sign is accepted; "++5", " 5" and "12k" give nullopt, "-5" gives -5, and
    // values outside int32 fail in from_chars.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string_view GetUrlScheme(bool useSecure) { return useSecure ? "https://" : "http://"; }

std::string EscapeUrlPath(std::string_view path) {
    // A %XX sequence that is already escaped is copied as it is, so escaped paths are not escaped
    // twice.
    static constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos ||
            (c == '%' && i + 2 < path.size() && IsHex(path[i + 1]) && IsHex(path[i + 2]))) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high nibble is written before the low one, so a space (0x20) becomes %20.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string CatalogueUrl(bool useSecure, std::string_view host) {
    return std::string(GetUrlScheme(useSecure)) + std::string(host) + "/parvex/jigsaws-ver2.txt";
}

std::string ThumbUrl(bool useSecure, std::string_view host, const TDownloadEntry& e) {
    return std::string(GetUrlScheme(useSecure)) + std::string(host) + "/parvex/" +
           EscapeUrlPath(e.ThumbPath + e.ThumbName);
}

std::string JigsawUrl(bool useSecure, std::string_view host, const TDownloadEntry& e) {
    return std::string(GetUrlScheme(useSecure)) + std::string(host) + "/parvex/" +
           EscapeUrlPath(e.JigPath + e.JigName);
}

bool LocalNameIsSafe(std::string_view name) {
    // Empty names, dot names, names over 255 bytes, and names with control bytes or either slash
    // are refused.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
    });
}

std::string StripExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    const size_t sep = name.find_last_of("/\\");
    // A dot that comes before the last separator belongs to a folder, so "dir.v2/pic" is returned
    // whole, while "pic.jpg" becomes "pic".
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string LocalSetFolder(const std::string& home, std::string_view setName) {
    std::string folder = home;
    AddTrailingBackslash(folder);
    // An unsafe set name leaves the home folder itself as the target.
    if (LocalNameIsSafe(setName)) {
        folder += setName;
        folder += '/';
    }
    return folder;
}

std::string LocalJigsawFile(const std::string& home, const TDownloadEntry& e) {
    const std::string stem = StripExtension(e.JigName);
    // Both extensions have the same length, so checking the stem with .pz4 covers the .pz4 and
    // .pz6 names alike.
    if (!LocalNameIsSafe(stem + ".pz4")) return {};
    const std::string base = LocalSetFolder(home, e.SetName) + stem;
    // .pz4 is tried first, so it wins when both files exist.
    for (const char* ext : {".pz4", ".pz6"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
    }
    return {};
}

uint8_t ComputeEntryState(const std::string& home, const TDownloadEntry& e) {
    const std::string file = LocalJigsawFile(home, e);
    const int64_t size = file.empty() ? 0 : WideFileSize(file);
    // A missing file and an empty file both count as absent.
    if (size == 0) return jsAbsent;
    return size == e.JigSize ? jsPresent : jsOtherSize;
}

void ComputeEntryStates(const std::string& home, std::vector<TDownloadEntry>& entries) {
    for (TDownloadEntry& e : entries) e.State = ComputeEntryState(home, e);
}

std::optional<std::string> ThumbCacheFile(const std::string& cacheDir, const TDownloadEntry& e) {
    std::string name = e.ThumbPath + e.ThumbName;
    // Slashes become tildes, so "sets/a/" plus "t.jpg" is stored as the flat name "sets~a~t.jpg";
    // a backslash still makes the name unsafe.
    std::replace(name.begin(), name.end(), '/', '~');
    if (!LocalNameIsSafe(name)) return std::nullopt;
    std::string path = cacheDir;
    AddTrailingBackslash(path);
    return path + name;
}

}  // namespace px
