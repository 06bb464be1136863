// Language files: parsing, lookup, the language list and file paths.
#include "settings/lang.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "imaging/helpers.h"
#include "engine/textscan.h"

namespace px {

namespace fs = std::filesystem;

namespace {

// Only A to Z is folded. Bytes 0x80 and above, such as UTF-8 letters, stay as they are, so
// matching never depends on the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// Keys are component names and message names: ASCII, so ASCII folding is
// what "ignoring case" needs; other bytes must match exactly.
bool KeysEqual(std::string_view a, std::string_view b) {
    // Lengths are compared first, so "b_ok" matches "B_OK" but "B_Ok " does not.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Splits an entry line "<key> value"; false when it is not one.
bool SplitEntry(std::string_view line, std::string& key, std::string& value) {
    // ForEachLine has already trimmed the line, so "<" must be its first non-blank character. The
    // key runs up to the first ">", so a value may itself contain ">". For example, "< B_Ok >  OK"
    // gives key "B_Ok" and value "OK"; "<B_Ok" with no ">" is not an entry.
    if (!StartsWithText(line, "<")) return false;
    const size_t close = line.find('>');
    if (close == std::string_view::npos) return false;
    key = TrimBlanks(line.substr(1, close - 1));
    value = TrimBlanks(line.substr(close + 1));
    return true;
}

// Translators on Linux save UTF-8 without a mark; bytes that are valid UTF-8
// and not plain ASCII are read that way, anything else as Windows-1252.
constexpr TUnmarkedText kLangFileText = TUnmarkedText::Utf8WhenValid;

// "$D" in a value stands for a line break (upper case only).
std::string ExpandLineBreaks(std::string_view value) { return WideStrReplace(value, "$D", WideCRLF, rfReplaceAll); }

// fn is called once per line, trimmed. A last line with no "\n" still counts, a text ending in
// "\n" gives no extra empty line, and an empty text gives no calls. For "a\nb", fn sees "a", then
// "b".
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        fn(TrimBlanks(text.substr(start, end - start)));
        start = end + 1;
    }
}

// Messages that can be needed before any language has loaded (a missing
// English file, a settings file that cannot be written): their English
// texts are built in, so they still name the file.
constexpr std::string_view kCantFindLangFileKey = "MS_CantFindLangFile";
// One built-in English text, keyed by section and key like a file entry.
struct TBuiltInText {
    std::string_view Section, Key, Text;
};
// Consulted by GetLangText only after both the current list and the English list miss.
constexpr TBuiltInText kBuiltInTexts[] = {
    {"Options", kCantFindLangFileKey, "Can't find the language file \"%s\"."},
    {"Main Form", "MS_CantSaveSettings", "Your settings could not be saved to \"%s\".\r\n%s"},
};

// A linear search where the first match wins, so a key repeated in a section keeps its first
// value.
const TLangItem* FindItem(const std::vector<TLangItem>& items, int32_t section, std::string_view key) {
    for (const TLangItem& item : items)
        if (item.Section == section && KeysEqual(item.Key, key)) return &item;
    return nullptr;
}

// The error_code overload reports errors, such as no permission, as false instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// dir + name; when that is missing, a file in dir whose name equals name
// ignoring ASCII case (language folders copied from elsewhere may carry
// "English.lng").
std::string FindFileIgnoringCase(const std::string& dir, const std::string& name) {
    // The exact path is tried first; the folder is scanned only when it is absent. An empty dir
    // scans ".". The first name found in the file system's order wins. When nothing matches, or
    // the scan fails, the exact path comes back anyway, so the caller's existence check names the
    // expected file.
    const std::string exact = dir + name;
    if (IsFile(exact)) return exact;
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        if (KeysEqual(found, name)) return dir + found;
    }
    return exact;
}

std::string LangFile(const std::string& langDir, std::string_view language, std::string_view ext) {
    // An unsafe name gives "" before any file system access. Otherwise the name is lower-cased
    // first, so "English" looks for "english.lng".
    if (!IsSafeLangName(language)) return {};
    std::string dir = langDir;
    AddTrailingBackslash(dir);
    return FindFileIgnoringCase(dir, AsciiLowerCopy(language) + std::string(ext));
}

}  // namespace

int32_t LangSectionIndex(std::string_view name) {
    for (size_t i = 0; i < LangSections.size(); ++i)
        if (LangSections[i] == name) return static_cast<int32_t>(i);
    return -1;
}

std::vector<TLangItem> ParseLangText(std::string_view text) {
    std::vector<TLangItem> items;
    int32_t section = -1;
    // section starts at -1, so entries before the first known section line are dropped.
    ForEachLine(text, [&](std::string_view line) {
        if (StartsWithText(line, "[")) {
            for (size_t i = 0; i < LangSections.size(); ++i)
                if (StartsWithText(line, "[" + std::string(LangSections[i]) + "]")) {
                    section = static_cast<int32_t>(i);
                    break;
                }
            return;  // an unknown section name keeps the current section
        }
        TLangItem item;
        if (section < 0 || !SplitEntry(line, item.Key, item.Value)) return;
        item.Section = section;
        item.Value = ExpandLineBreaks(item.Value);
        items.push_back(std::move(item));
    });
    return items;
}

std::string StripMenuCaption(std::string_view caption) {
    // Flag 0 replaces only the first occurrence of each, so "Open..." becomes "Open".
    std::string s = WideStrReplace(caption, "...", "", 0);
    return WideStrReplace(s, "\u2026", "", 0);
}

// For example, "Open..." with "Ctrl+O" gives "Open (Ctrl+O)". An empty shortcut adds nothing.
std::string ToolbarHintText(std::string_view menuCaption, std::string_view shortcutText) {
    std::string hint = StripMenuCaption(menuCaption);
    if (!shortcutText.empty()) hint += " (" + std::string(shortcutText) + ")";
    return hint;
}

bool IsSafeLangName(std::string_view language) {
    if (language.empty()) return false;
    // Rejects path separators and "..", so "de" passes while "../x" and "a/b" fail.
    if (language.find('/') != std::string_view::npos || language.find('\\') != std::string_view::npos ||
        language.find("..") != std::string_view::npos)
        return false;
    // The compare is unsigned, so UTF-8 bytes of 0x80 and above pass; only bytes below space fail.
    return std::none_of(language.begin(), language.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

std::string GetLangFilePath(const std::string& langDir, std::string_view language) {
    return LangFile(langDir, language, ".lng");
}
std::string GetHelpFilePath(const std::string& langDir, std::string_view language) {
    return LangFile(langDir, language, ".chm");
}
std::string GetFlagFilePath(const std::string& langDir, std::string_view language) {
    return LangFile(langDir, language, ".bmp");
}

bool ReadLangInfo(const std::string& path, TLangInfo& info) {
    if (!IsFile(path)) return false;
    // Every field is reset first, so nothing from a previous call survives.
    info = TLangInfo{};
    info.FileTitle = fs::path(path).stem().string();
    const std::string text = LoadAnsiText(path, kLangFileText);

    bool found = false;
    bool inside = false;
    // Only entries between a "[Language Info]" line and the next "[" line are read. If the section
    // appears twice, later values overwrite earlier ones. Keys are compared after lower-casing.
    ForEachLine(text, [&](std::string_view line) {
        if (StartsWithText(line, "[Language Info]")) {
            found = inside = true;
            return;
        }
        if (StartsWithText(line, "[")) {
            inside = false;
            return;
        }
        std::string key, value;
        if (!inside || !SplitEntry(line, key, value)) return;
        key = AsciiLowerCopy(key);
        value = ExpandLineBreaks(value);
        if (key == "engname") info.EngName = value;
        else if (key == "localname") info.LocalName = value;
        else if (key == "author") info.Author = value;
        else if (key == "l_onlyinterface") info.OnlyInterface = value;
    });
    if (!found) return false;
    // A file with the section but no EngName still gets a name: its file title.
    if (info.EngName.empty()) info.EngName = info.FileTitle;
    return true;
}

std::vector<TLangInfo> BuildLangList(const std::string& langDir) {
    std::vector<TLangInfo> list;
    std::string dir = langDir;
    AddTrailingBackslash(dir);
    // If the folder cannot be made, the list is empty.
    if (!EnsureDir(dir)) return list;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // size > 4 skips a file named just ".lng". The extension is compared ignoring case.
        if (name.size() > 4 && KeysEqual(std::string_view(name).substr(name.size() - 4), ".lng"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());  // the same list on every file system
    for (const std::string& name : names) {
        TLangInfo info;
        if (ReadLangInfo(dir + name, info)) list.push_back(std::move(info));
    }
    // The second sort ignores case; being stable, titles equal apart from case keep the byte order
    // of the first sort.
    std::stable_sort(list.begin(), list.end(), [](const TLangInfo& a, const TLangInfo& b) {
        return AsciiLowerCopy(a.FileTitle) < AsciiLowerCopy(b.FileTitle);
    });
    return list;
}

// ---- TLanguage ---------------------------------------------------------------

std::string TLanguage::GetLangText(std::string_view section, std::string_view key) const {
    // An unknown section name skips every lookup and falls through to the key itself.
    const int32_t s = LangSectionIndex(section);
    if (s >= 0) {
        // Lookup order: the current language, then English, then the built-in texts.
        if (const TLangItem* item = FindItem(Items_, s, key)) return item->Value;
        if (const TLangItem* item = FindItem(English_, s, key)) return item->Value;
        for (const TBuiltInText& t : kBuiltInTexts)
            if (section == t.Section && KeysEqual(key, t.Key)) return std::string(t.Text);
    }
    // A missing text shows its key, such as "MS_Foo", rather than nothing.
    return std::string(key);
}

std::string TLanguage::GetLangTextF(std::string_view section, std::string_view key,
                                    std::initializer_list<TTextArg> args) const {
    return FormatText(GetLangText(section, key), args);
}

bool TLanguage::LoadLanguage(const std::string& path) {
    // On failure Items_ and English_ are left untouched.
    const bool readable = IsFile(path) && OpenFileForRead(path, false) != nullptr;
    if (!readable) {
        std::string text = GetLangText("Options", kCantFindLangFileKey);
        // A translation without the placeholder must still say which file.
        if (text.find("%s") == std::string::npos) text += std::string(WideCRLF) + "%s";
        // The message comes from the current language, else English, else the built-in text, so it
        // is shown even before any file loads.
        ShowErrorMessage(FormatText(text, {path}));
        return false;
    }
    Items_ = ParseLangText(LoadAnsiText(path, kLangFileText));
    // The English copy is kept apart, so later loads of other languages do not change the
    // fallback. Only the file's stem decides this, not its folder.
    if (AsciiLowerCopy(fs::path(path).stem().string()) == "english") English_ = Items_;
    // Must follow every change to Items_, because the kept texts are copies, not lookups.
    RefreshKeptTexts();
    return true;
}

void TLanguage::FreeLangList() {
    // English_ stays, so lookups now fall through to English and then the built-in texts.
    Items_.clear();
    RefreshKeptTexts();
}

void TLanguage::RefreshKeptTexts() {
    // FilterCaptions[i] takes the text of kFilterKeys[i]; both arrays have five entries.
    for (size_t i = 0; i < kFilterKeys.size(); ++i) FilterCaptions[i] = GetLangText("Load/Save Form", kFilterKeys[i]);
    DownloadCaption = GetLangText("Download", "FormCaption");
}

}  // namespace px
