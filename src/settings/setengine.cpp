// The settings file's line engine, and loading and saving every setting.
#include "settings/setengine.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/savegame_file.h"
#include "imaging/helpers.h"
#include "engine/textscan.h"
#include "settings/lang.h"

namespace px {

namespace {

// Section and group names are trimmed and bracketed, so " Main " becomes "[Main]" and "DefJigP"
// becomes "<DefJigP>", the exact forms FindSettingLine compares against and WriteSettingStr
// writes.
std::string SectionLineOf(std::string_view section) { return "[" + std::string(TrimBlanks(section)) + "]"; }
std::string GroupLineOf(std::string_view group) { return "<" + std::string(TrimBlanks(group)) + ">"; }

}  // namespace

// ---- The line engine -------------------------------------------------------

void FindSettingLine(const TSettingLines& lines, std::string_view section, std::string_view group,
                     std::string_view key, int32_t& keyLine, int32_t& groupLine, int32_t& sectionLine) {
    // Each index stays -1 until found. The search stops at the first level missing, so a missing
    // section leaves the other two at -1 as well.
    keyLine = groupLine = sectionLine = -1;
    const std::string sec = SectionLineOf(section);
    const std::string grp = GroupLineOf(group);
    std::string k(TrimBlanks(key));
    // The appended "=" keeps a key from matching a longer key it begins, so "Shift" does not find
    // "ShiftX=". An empty key stays empty and selects keyless mode, where the value sits on the
    // group line itself.
    if (!k.empty()) k += "=";
    const auto n = static_cast<int32_t>(lines.size());

    // Lines are matched by prefix after trimming, so indentation and text after the closing
    // bracket do not matter. The first matching section wins.
    for (int32_t i = 0; i < n; ++i)
        if (StartsWithText(TrimBlanks(lines[i]), sec)) {
            sectionLine = i;
            break;
        }
    if (sectionLine < 0) return;
    for (int32_t i = sectionLine + 1; i < n; ++i) {
        const std::string_view t = TrimBlanks(lines[i]);
        // The group search ends at the next section, so a group of the same name in a later
        // section is never taken.
        if (StartsWithText(t, "[")) break;
        if (StartsWithText(t, grp)) {
            groupLine = i;
            break;
        }
    }
    // Keyless mode ends here with keyLine still -1; readers and writers then use groupLine.
    if (groupLine < 0 || k.empty()) return;
    for (int32_t i = groupLine + 1; i < n; ++i) {
        const std::string_view t = TrimBlanks(lines[i]);
        // The key search ends at the next section or group line, so a key is only ever found
        // inside its own group.
        if (StartsWithText(t, "[") || StartsWithText(t, "<")) break;
        if (StartsWithText(t, k)) {
            keyLine = i;
            break;
        }
    }
}

// Any missing level gives the default. Otherwise the value is the trimmed text after the key and
// "=", or, in keyless mode, after the group's bracketed name. Example: "      Level=3" read with
// key "Level" gives "3", and "   <Sound> 1" read keyless gives "1".
std::string ReadSettingStr(const TSettingLines& lines, std::string_view section, std::string_view group,
                           std::string_view defaultValue, std::string_view key) {
    int32_t keyLine, groupLine, sectionLine;
    FindSettingLine(lines, section, group, key, keyLine, groupLine, sectionLine);
    const bool keyless = TrimBlanks(key).empty();
    if (sectionLine < 0 || groupLine < 0 || (!keyless && keyLine < 0)) return std::string(defaultValue);
    const std::string& line = keyless ? lines[groupLine] : lines[keyLine];
    const std::string name = keyless ? GroupLineOf(group) : std::string(TrimBlanks(key)) + "=";
    // The name is searched in the untrimmed line; the found line begins with it after its blanks,
    // so the first occurrence is the right one.
    const size_t at = line.find(name);
    if (at == std::string::npos) return std::string(defaultValue);
    return std::string(TrimBlanks(std::string_view(line).substr(at + name.size())));
}

// Accepted form: leading spaces, an optional sign, an optional hex prefix ("$", "x", "X" or "0x"),
// then at least one digit and nothing else. A trailing blank or letter fails. Examples: "-12"
// gives -12, "$FF" gives 255, "0x" alone fails.
bool ParseSettingInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checking after every digit keeps v at most 0xFFFFFFFF before the next multiply, so v *
        // 16 + 15 cannot overflow 64 bits.
        if (v > 0xFFFFFFFFull) return false;
    }
    if (base == 10) {
        // Decimal numbers must fit the signed range.
        if (v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
        // The negation is done in 64 bits, where 2147483648 can be negated, and the result fits
        // int32 exactly.
        value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    } else {
        // Hexadecimal gives the 32 bits as written, so a colour may fill them.
        const auto bits = static_cast<uint32_t>(v);
        // Unsigned wrap-around gives the two's-complement bits, so "-$1" yields -1 and "$80000000"
        // yields INT32_MIN.
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    return true;
}

int32_t ReadSettingInt(const TSettingLines& lines, std::string_view section, std::string_view group,
                       int32_t defaultValue, std::string_view key) {
    // The default is passed as its own decimal text, so a missing key parses back to it.
    // Unparsable text also ends in the default.
    const std::string text = ReadSettingStr(lines, section, group, std::to_string(defaultValue), key);
    int32_t value;
    return ParseSettingInt(text, value) ? value : defaultValue;
}

bool ReadSettingBool(const TSettingLines& lines, std::string_view section, std::string_view group,
                     bool defaultValue, std::string_view key) {
    // Only 0 or 1 count. "2", "yes" or an empty value give the default instead of being coerced.
    const std::string text = ReadSettingStr(lines, section, group, defaultValue ? "1" : "0", key);
    int32_t value;
    if (!ParseSettingInt(text, value) || (value != 0 && value != 1)) return defaultValue;
    return value == 1;
}

// Three cases: a missing section is appended at the end after two blank lines (none when the file
// is empty); a missing group is inserted right after its section line; a missing key is inserted
// right after its group line. Groups are indented three spaces and keys six.
void WriteSettingStr(TSettingLines& lines, std::string_view section, std::string_view group,
                     std::string_view value, std::string_view key) {
    int32_t keyLine, groupLine, sectionLine;
    FindSettingLine(lines, section, group, key, keyLine, groupLine, sectionLine);
    const std::string_view k = TrimBlanks(key);
    const std::string keyText = "      " + std::string(k) + "=" + std::string(value);
    const std::string keylessText = "   " + GroupLineOf(group) + " " + std::string(value);

    if (sectionLine < 0) {
        if (!lines.empty()) {
            lines.emplace_back();
            lines.emplace_back();
        }
        lines.push_back(SectionLineOf(section));
        // sectionLine must point at the new header, so the group insertion below lands right after
        // it.
        sectionLine = static_cast<int32_t>(lines.size()) - 1;
    }
    if (groupLine < 0) {
        if (!k.empty()) {
            // Each new group, and each new key, goes directly under its header. In a file built
            // from nothing, later groups and keys therefore stand above earlier ones; this does
            // not matter to readers, which search by name.
            lines.insert(lines.begin() + sectionLine + 1, {"   " + GroupLineOf(group), keyText});
        } else {
            lines.insert(lines.begin() + sectionLine + 1, keylessText);
        }
    } else if (!k.empty()) {
        if (keyLine >= 0)
            lines[keyLine] = keyText;
        else
            lines.insert(lines.begin() + groupLine + 1, keyText);
    } else {
        // In keyless mode the whole group line is rewritten as the name followed by the value.
        lines[groupLine] = keylessText;
    }
}

void WriteSettingInt(TSettingLines& lines, std::string_view section, std::string_view group, int32_t value,
                     std::string_view key) {
    // Always decimal, so a colour such as 0x49687A is written as 4810874. A colour with the top
    // bit set comes out negative, and ParseSettingInt's signed decimal range reads it back.
    WriteSettingStr(lines, section, group, std::to_string(value), key);
}

void WriteSettingBool(TSettingLines& lines, std::string_view section, std::string_view group, bool value,
                      std::string_view key) {
    // Written as "1" or "0", the only two values ReadSettingBool accepts.
    WriteSettingStr(lines, section, group, value ? "1" : "0", key);
}

// ---- Files -------------------------------------------------------------------

std::string RecentFileName(std::string_view path) {
    // The name is whatever follows the last '/', '\\' or ':'. "D:\\Puzzles\\cat.pxl" gives
    // "cat.pxl", "C:cat.pxl" also gives "cat.pxl", and a path with none of these is its own name.
    const size_t at = path.find_last_of("/\\:");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

TSettingsPaths SettingsPathsIn(const std::string& appDataDir, const std::string& langDir) {
    TSettingsPaths p;
    std::string dir = appDataDir;
    // The folder gets its trailing separator first, so the file names can simply be appended.
    AddTrailingBackslash(dir);
    p.sIniFileW = dir + std::string(kIniFileNameW);
    p.sIniFile = dir + std::string(kIniFileName);
    p.sLangDir = langDir;
    AddTrailingBackslash(p.sLangDir);
    return p;
}

namespace {

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The lines of a text file; empty when it cannot be read or holds nothing.
TSettingLines ReadLines(const std::string& path) {
    TSettingLines lines;
    // Lines are split only at CR LF; a lone LF stays inside its line.
    const std::string text = LoadAnsiText(path);  // every line ends with CR LF
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // A last line without CR LF is still kept. Text ending in CR LF adds no empty final line,
        // but a blank line between two CR LFs stays as an empty string.
        lines.emplace_back(text, start, end - start);
        start = end + 2;
    }
    return lines;
}

}  // namespace

// The wide file is preferred but only counts when it yields lines; otherwise the ANSI file is
// read. The result is true whenever the ANSI file exists, even empty, and false when neither file
// could be used.
bool LoadSettingLines(const TSettingsPaths& paths, TSettingLines& lines) {
    lines.clear();
    if (IsRegularFile(paths.sIniFileW)) {
        lines = ReadLines(paths.sIniFileW);
        if (!lines.empty()) return true;
    }
    if (IsRegularFile(paths.sIniFile)) {
        lines = ReadLines(paths.sIniFile);
        return true;
    }
    return false;
}

namespace {

// Writes bytes beside path, flushes them and renames them over path, so a
// crash or a full disk leaves either the old file or the new one; the same
// temporary-file handling as the saved games.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& reason) {
    // Order: create a temporary file, write, sync, close, then rename over path. The first error
    // is kept, close is still attempted after a failed write, and the temporary file is removed on
    // any failure. The folder is synced after the rename so the rename itself is stored; that
    // result is not checked.
    TSaveFileSystem& fs = DiskFileSystem();
    std::filesystem::path temp;
    int err = 0;
    std::unique_ptr<TSaveFile> file = fs.CreateTemp(path, temp, err);
    if (file) {
        err = file->WriteAt(0, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        if (err == 0) err = file->Sync();
        const int closed = file->Close();
        if (err == 0) err = closed;
        file.reset();
        if (err == 0) err = fs.Rename(temp, path);
        if (err != 0) fs.Remove(temp);
    }
    if (err != 0) {
        // The error number is turned into text by the generic category for the caller's message.
        reason = std::generic_category().message(err);
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    fs.SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

std::string UnicodeBytes(const TSettingLines& lines) {
    std::ostringstream bytes;
    // A UTF-16 little-endian byte-order mark starts the text, and each line is appended by
    // WriteUnicodeLine.
    bytes.write("\xFF\xFE", 2);
    for (const std::string& line : lines) WriteUnicodeLine(&bytes, line);
    return bytes.str();
}

std::string AnsiBytes(const TSettingLines& lines) {
    std::string bytes;
    // Each line is converted from UTF-8 to Windows-1252 and ended with CR LF, the separator
    // ReadLines splits on.
    for (const std::string& line : lines) bytes += Utf8ToCp1252(line) + "\r\n";
    return bytes;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// Setting names, so reading and writing cannot drift apart.
constexpr std::string_view kMain = "Main", kPlay = "Play", kFiles = "Files", kLang = "Lang",
                           kDownload = "Download";

}  // namespace

// Loading starts from fresh defaults, keeping only the full-screen state. English is loaded first,
// and a missing or empty file ends loading with those defaults in place.
void LoadSettings(TSettings& s, TLanguage& lang, const TSettingsPaths& paths) {
    // 1. Defaults. Full screen keeps the state the window is in.
    const bool fullScreen = s.bFullScreen;
    s = TSettings{};
    s.bFullScreen = fullScreen;
    s.sCurLang = "english";
    s.sHelpFile = GetHelpFilePath(paths.sLangDir, "english");
    lang.LoadLanguage(GetLangFilePath(paths.sLangDir, "english"));

    // 2. The file.
    TSettingLines lines;
    if (!LoadSettingLines(paths, lines) || lines.empty()) return;

    // 3. Every key in table order, each with its current value as default.
    // Values are brought into the ranges the game has tables for: a level,
    // style or method beyond them would index past those tables.
    TJigParams& j = s.DefJigP;
    j.Rotate = ReadSettingBool(lines, kMain, "DefJigP", j.Rotate != 0, "Rotate") ? 1 : 0;
    // Clamping to the last enumerator means a stored -3 reads as 0 and a too-large value as the
    // last style.
    constexpr int32_t kLastBorder = static_cast<int32_t>(TBorderStyle::EdgeKnobsFrame);
    constexpr int32_t kLastShape = static_cast<int32_t>(TShapeStyle::Mixed);
    const int32_t border = ReadSettingInt(lines, kMain, "DefJigP", j.BorderStyle, "BorderStyle");
    const int32_t shape = ReadSettingInt(lines, kMain, "DefJigP", j.ShapeStyle, "ShapeStyle");
    j.BorderStyle = static_cast<uint8_t>(Clamp(border, 0, kLastBorder));
    j.ShapeStyle = static_cast<uint8_t>(Clamp(shape, 0, kLastShape));
    // The level indexes kLadderRungs rungs, so it is held to 0..kLadderRungs-1.
    j.Level = Clamp(ReadSettingInt(lines, kMain, "DefJigP", j.Level, "Level"), 0, kLadderRungs - 1);
    j.SpreadOut = static_cast<uint8_t>(Clamp(ReadSettingInt(lines, kMain, "DefJigP", j.SpreadOut, "SpreadOut"), 0, 1));
    j.FitToScreen = ReadSettingBool(lines, kMain, "DefJigP", j.FitToScreen != 0, "FitToScreen") ? 1 : 0;

    TAutoSave& a = s.AutoSave;
    a.bEnabled = ReadSettingBool(lines, kMain, "AutoSave", a.bEnabled != 0, "Enabled") ? 1 : 0;
    // The same 1..60 minute range the options dialog enforces. The day fraction is recomputed from
    // the clamped minutes.
    a.iIntervalMin = Clamp(ReadSettingInt(lines, kMain, "AutoSave", a.iIntervalMin, "Interval"), 1, 60);
    a.tInterval = a.iIntervalMin * 60 * kSecondInDays;
    s.bSoundPlay = ReadSettingBool(lines, kMain, "Sound", s.bSoundPlay);

    TGameOptions& o = s.Opts;
    const int32_t style = ReadSettingInt(lines, kMain, "Embossing", o.EmbossStyle, "Style");
    const int32_t wood = ReadSettingInt(lines, kMain, "Embossing", o.WoodStyle, "WoodStyle");
    o.WoodColor = ReadSettingInt(lines, kMain, "Embossing", o.WoodColor, "WoodColor");
    // A stored 4 becomes no relief plus the wood frame. Anything else is clamped, so a stored 9
    // becomes FatCard.
    if (style == 4) {
        // An older file's fifth emboss style was "wood frame, no relief".
        o.EmbossStyle = static_cast<uint8_t>(TEmbossStyle::None);
        o.WoodStyle = static_cast<uint8_t>(TWoodStyle::Wood);
    } else {
        o.EmbossStyle = static_cast<uint8_t>(Clamp(style, 0, static_cast<int32_t>(TEmbossStyle::FatCard)));
        o.WoodStyle = static_cast<uint8_t>(Clamp(wood, 0, static_cast<int32_t>(TWoodStyle::Shadows)));
    }
    s.bShowJoin = ReadSettingBool(lines, kMain, "ShowConj", s.bShowJoin);
    s.bFullScreen = ReadSettingBool(lines, kMain, "FullScreen", s.bFullScreen);

    TPlaySettings& p = s.PlaySettings;
    // Buttons and modifiers are not range-checked here. A pair that matches no offered item makes
    // the play page keep that combo as it was and report Other.
    p.RotCW_Button = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "RotCW", p.RotCW_Button, "Button"));
    p.RotCW_Shift = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "RotCW", p.RotCW_Shift, "Shift"));
    p.RotCCW_Button = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "RotCCW", p.RotCCW_Button, "Button"));
    p.RotCCW_Shift = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "RotCCW", p.RotCCW_Shift, "Shift"));
    p.MoveOW_Button = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "MoveOW", p.MoveOW_Button, "Button"));
    p.MoveOW_Shift = static_cast<uint8_t>(ReadSettingInt(lines, kPlay, "MoveOW", p.MoveOW_Shift, "Shift"));
    p.bSingleWin = ReadSettingBool(lines, kPlay, "SingleMainWindow", p.bSingleWin != 0) ? 1 : 0;
    p.bClickToDrag = ReadSettingBool(lines, kPlay, "ClickToDrag", p.bClickToDrag != 0) ? 1 : 0;
    // The stuck factor uses the same 10..30 range as the options dialog.
    o.iStuckKoef = Clamp(ReadSettingInt(lines, kPlay, "StuckKoef", o.iStuckKoef), 10, 30);

    // Recent files: a count beyond the table, or below zero, is brought into
    // it. An entry without a path keeps its place, so saving writes the list
    // back as it was read.
    const int32_t count = Clamp(ReadSettingInt(lines, kFiles, "LastFileNum", 0), 0, kRecentFileCount);
    s.LastFileNum = 0;
    for (int32_t n = 0; n < count; ++n) {
        std::string path = ReadSettingStr(lines, kFiles, "Last" + std::to_string(n), "");
        // On a first run each path is checked, ignoring case, against the moved-from list and
        // replaced by the moved-to entry at the same index. Pairs beyond the shorter list are
        // ignored.
        if (paths.bFirstRun && !path.empty()) {
            const size_t moved = std::min(paths.MovedFrom.size(), paths.MovedTo.size());
            for (size_t k = 0; k < moved; ++k)
                if (SameTextIgnoringCase(path, paths.MovedFrom[k])) {
                    path = paths.MovedTo[k];
                    break;
                }
        }
        s.RecentFiles[s.LastFileNum].sName = RecentFileName(path);
        s.RecentFiles[s.LastFileNum].sPath = std::move(path);
        ++s.LastFileNum;
    }

    s.sCurLang = ReadSettingStr(lines, kLang, "Lang", s.sCurLang);
    if (!IsSafeLangName(s.sCurLang)) s.sCurLang = "english";  // it would name a file elsewhere
    const std::string langFile = GetLangFilePath(paths.sLangDir, s.sCurLang);
    // English is already loaded (as the fallback for missing keys).
    if (langFile != GetLangFilePath(paths.sLangDir, "english") && IsRegularFile(langFile)) lang.LoadLanguage(langFile);
    const std::string helpFile = GetHelpFilePath(paths.sLangDir, s.sCurLang);
    // The help file changes only when the language's own help file exists; otherwise the English
    // one stays.
    if (IsRegularFile(helpFile)) s.sHelpFile = helpFile;
    s.bQuickHelp = ReadSettingBool(lines, kLang, "QuickHelp", s.bQuickHelp);

    o.sDnSrc = ReadSettingStr(lines, kDownload, "DnSrc", o.sDnSrc);
    o.bUseSecure = ReadSettingBool(lines, kDownload, "UseSecure", o.bUseSecure != 0) ? 1 : 0;
    // 0..6 covers the seven TLS method names.
    o.iSecureMethodInd = Clamp(ReadSettingInt(lines, kDownload, "SecureMethodInd", o.iSecureMethodInd), 0, 6);
    // A first run always resets the download source to the first listed one and turns secure
    // download off, whatever the file holds.
    if (paths.bFirstRun) {
        o.sDnSrc = DownloadSources()[0];
        o.bUseSecure = 0;
    }
}

TSettingsSaveResult SaveSettings(const TSettings& s, const TSettingsPaths& paths) {
    TSettingLines lines;
    // Writing into the lines already on disk keeps sections, keys and other lines that
    // LoadSettings never reads.
    LoadSettingLines(paths, lines);  // what we cannot read is rewritten from memory

    const TJigParams& j = s.DefJigP;
    WriteSettingBool(lines, kMain, "DefJigP", j.Rotate != 0, "Rotate");
    WriteSettingInt(lines, kMain, "DefJigP", j.BorderStyle, "BorderStyle");
    WriteSettingInt(lines, kMain, "DefJigP", j.ShapeStyle, "ShapeStyle");
    WriteSettingInt(lines, kMain, "DefJigP", j.Level, "Level");
    WriteSettingInt(lines, kMain, "DefJigP", j.SpreadOut, "SpreadOut");
    WriteSettingBool(lines, kMain, "DefJigP", j.FitToScreen != 0, "FitToScreen");
    WriteSettingBool(lines, kMain, "AutoSave", s.AutoSave.bEnabled != 0, "Enabled");
    WriteSettingInt(lines, kMain, "AutoSave", s.AutoSave.iIntervalMin, "Interval");
    WriteSettingBool(lines, kMain, "Sound", s.bSoundPlay);
    WriteSettingInt(lines, kMain, "Embossing", s.Opts.EmbossStyle, "Style");
    WriteSettingInt(lines, kMain, "Embossing", s.Opts.WoodStyle, "WoodStyle");
    WriteSettingInt(lines, kMain, "Embossing", s.Opts.WoodColor, "WoodColor");
    WriteSettingBool(lines, kMain, "ShowConj", s.bShowJoin);
    WriteSettingBool(lines, kMain, "FullScreen", s.bFullScreen);

    const TPlaySettings& p = s.PlaySettings;
    WriteSettingInt(lines, kPlay, "RotCW", p.RotCW_Button, "Button");
    WriteSettingInt(lines, kPlay, "RotCW", p.RotCW_Shift, "Shift");
    WriteSettingInt(lines, kPlay, "RotCCW", p.RotCCW_Button, "Button");
    WriteSettingInt(lines, kPlay, "RotCCW", p.RotCCW_Shift, "Shift");
    WriteSettingInt(lines, kPlay, "MoveOW", p.MoveOW_Button, "Button");
    WriteSettingInt(lines, kPlay, "MoveOW", p.MoveOW_Shift, "Shift");
    WriteSettingBool(lines, kPlay, "SingleMainWindow", p.bSingleWin != 0);
    WriteSettingBool(lines, kPlay, "ClickToDrag", p.bClickToDrag != 0);
    WriteSettingInt(lines, kPlay, "StuckKoef", s.Opts.iStuckKoef);

    // Lang is written before Files, so a new file reads Main, Play, Lang,
    // Files, Download.
    WriteSettingStr(lines, kLang, "Lang", s.sCurLang);
    WriteSettingBool(lines, kLang, "QuickHelp", s.bQuickHelp);

    // An earlier, longer list leaves its extra LastN lines in the file, because nothing removes
    // them. LoadSettings reads only count entries, so they are ignored.
    const int32_t count = std::clamp(s.LastFileNum, 0, kRecentFileCount);
    WriteSettingInt(lines, kFiles, "LastFileNum", count);
    for (int32_t n = 0; n < count; ++n)
        WriteSettingStr(lines, kFiles, "Last" + std::to_string(n), s.RecentFiles[n].sPath);

    WriteSettingStr(lines, kDownload, "DnSrc", s.Opts.sDnSrc);
    WriteSettingBool(lines, kDownload, "UseSecure", s.Opts.bUseSecure != 0);
    WriteSettingInt(lines, kDownload, "SecureMethodInd", s.Opts.iSecureMethodInd);

    // Both files are attempted, so one that cannot be written does not keep
    // the other from taking the new settings.
    TSettingsSaveResult result;
    std::string reason;
    // The same lines go to both files, UTF-16 and Windows-1252. Only the first failure is
    // reported, so when both fail the wide file's path and reason are kept.
    if (!ReplaceFile(paths.sIniFileW, UnicodeBytes(lines), reason)) {
        result = {false, paths.sIniFileW, reason};
    }
    if (!ReplaceFile(paths.sIniFile, AnsiBytes(lines), reason) && result.Ok) {
        result = {false, paths.sIniFile, reason};
    }
    return result;
}

std::string SettingsSaveErrorText(const TLanguage& lang, const TSettingsSaveResult& result) {
    if (result.Ok) return {};
    // The message names the file that could not be written and the system's reason.
    return lang.GetLangTextF("Main Form", "MS_CantSaveSettings", {result.FailedPath, result.Reason});
}

}  // namespace px
