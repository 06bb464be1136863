#pragma once
// The settings file: an indented text of sections, groups and keys, kept
// twice on disk ("parvex_unicode.ini" as UTF-16LE, "parvex.ini" as
// Windows-1252). The file is never turned into a dictionary: its lines are
// loaded into a list, values are found and replaced in place, and the list
// is written back, so lines we do not know survive every save.
//
// Nothing here needs a window: the check states the dialogs show are plain
// values of TSettings, and the caller binds them to its controls.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/piecegrid.h"
#include "engine/savegame.h"
#include "download/download_sources.h"

namespace px {

class TLanguage;

// ---- The line engine -------------------------------------------------------

using TSettingLines = std::vector<std::string>;  // UTF-8, without line ends

// The indexes of the section, group and key lines, -1 each where absent.
// Lines match when their trimmed text begins with "[section]", "<group>" or
// "key=" (exact case); a group ends at the next section line, a key search
// also at the next group line.
void FindSettingLine(const TSettingLines& lines, std::string_view section, std::string_view group,
                     std::string_view key, int32_t& keyLine, int32_t& groupLine, int32_t& sectionLine);

// An empty key means the value standing on the group line itself.
std::string ReadSettingStr(const TSettingLines& lines, std::string_view section, std::string_view group,
                           std::string_view defaultValue, std::string_view key = {});
int32_t ReadSettingInt(const TSettingLines& lines, std::string_view section, std::string_view group,
                       int32_t defaultValue, std::string_view key = {});
bool ReadSettingBool(const TSettingLines& lines, std::string_view section, std::string_view group,
                     bool defaultValue, std::string_view key = {});

// Sets one value, creating the section (after two empty lines), the group
// (at the top of its section) or the key (at the top of its group).
void WriteSettingStr(TSettingLines& lines, std::string_view section, std::string_view group,
                     std::string_view value, std::string_view key = {});
void WriteSettingInt(TSettingLines& lines, std::string_view section, std::string_view group, int32_t value,
                     std::string_view key = {});
void WriteSettingBool(TSettingLines& lines, std::string_view section, std::string_view group, bool value,
                      std::string_view key = {});

// A whole decimal number, or hexadecimal after "$", "x", "X", "0x" or "0X",
// with optional leading blanks and sign; false for anything else or a value
// beyond 32 bits.
bool ParseSettingInt(std::string_view text, int32_t& value);

// ---- The records the settings feed -------------------------------------------

struct TGameOptions {
    uint8_t EmbossStyle = 1;       // the file's byte of a TEmbossStyle: paper
    uint8_t WoodStyle = 2;         // the file's byte of a TWoodStyle: shadows
    int32_t WoodWidth = 0;         // set by the relief builder, not stored
    int32_t WoodColor = 0x49687A;  // 0x00BBGGRR
    int32_t iStuckKoef = 12;       // join-tolerance factor, 10..30
    std::string sDnSrc = DownloadSources()[0];
    uint8_t bUseSecure = 0;
    int32_t iSecureMethodInd = 5;  // 0..6
};

inline constexpr double kSecondInDays = 1.0 / 86400.0;

struct TAutoSave {
    int32_t iIntervalMin = 10;
    uint8_t bEnabled = 1;
    uint8_t bModified = 0;      // changed since last saved
    uint8_t bAutoModified = 0;  // changed since the last autosave
    double tLastSave = 0;       // days
    double tInterval = 600 * kSecondInDays;
};

inline constexpr int32_t kRecentFileCount = 4;

// A recent file as the settings know it; the main window binds entry n to
// its menu item MI_FileLast<n>.
struct TRecentFile {
    std::string sPath;
    std::string sName;  // the file name shown in the menu
};

// The part of a path after its last "/", "\" or ":".
std::string RecentFileName(std::string_view path);

// The level the settings start from before a file is read.
inline TJigParams DefaultDefJigP() {
    TJigParams j;
    j.ShapeStyle = 3;
    j.Level = 6;
    j.FitToScreen = 1;
    return j;
}

// Everything LoadSettings fills and SaveSettings writes. The four flags are
// what the options, main and quick-help windows show as check states.
struct TSettings {
    TJigParams DefJigP = DefaultDefJigP();  // only Rotate, BorderStyle, ShapeStyle, Level, SpreadOut, FitToScreen
    TBkgBlock Bkg;       // not stored: reset to 0x989898 on every load
    TAutoSave AutoSave;
    TGameOptions Opts;
    TPlaySettings PlaySettings;
    bool bSoundPlay = true;   // CB_SoundPlay
    bool bShowJoin = true;    // CB_VisualShowJoin
    bool bFullScreen = false; // MI_FullScreen
    bool bQuickHelp = true;   // the quick-help box's CB_Show
    std::array<TRecentFile, kRecentFileCount> RecentFiles;
    int32_t LastFileNum = 0;  // valid entries of RecentFiles, 0..4
    std::string sCurLang = "english";  // the chosen language, also when its file is missing
    std::string sHelpFile;             // the help file of the language in force
};

// Where the settings live and what start-up knows about this run.
struct TSettingsPaths {
    std::string sIniFileW;  // "parvex_unicode.ini"
    std::string sIniFile;   // "parvex.ini"
    std::string sLangDir;   // ends with "/"
    bool bFirstRun = false;
    // Files the first-run migration moved: a recent file found in MovedFrom
    // (ignoring case) is read as the matching MovedTo entry.
    std::vector<std::string> MovedFrom;
    std::vector<std::string> MovedTo;
};

inline constexpr std::string_view kIniFileNameW = "parvex_unicode.ini";
inline constexpr std::string_view kIniFileName = "parvex.ini";

// The two settings files in appDataDir, and the language folder.
TSettingsPaths SettingsPathsIn(const std::string& appDataDir, const std::string& langDir);

// Reads the settings file's lines: the Unicode file when it holds anything
// (an empty one, or one with only its byte-order mark, as a crash can leave,
// counts as absent), else the ANSI file. False when neither can be read.
bool LoadSettingLines(const TSettingsPaths& paths, TSettingLines& lines);

// Sets every default, then reads the file and applies every key. The
// current bFullScreen is its own default (the caller toggles full screen when
// it changed). English is loaded into lang first, then the stored language
// over it when its file exists; the caller re-captions its windows after.
// Values outside what the game can use are brought into range.
void LoadSettings(TSettings& settings, TLanguage& lang, const TSettingsPaths& paths);

struct TSettingsSaveResult {
    bool Ok = true;
    std::string FailedPath;  // the first file that could not be written
    std::string Reason;
};

// Writes every setting into the file's lines (keeping the ones we do not
// know) and saves both files, each through a temporary file renamed over
// it. A failure never throws: it comes back for the caller to report once,
// and the old file stays as it was.
TSettingsSaveResult SaveSettings(const TSettings& settings, const TSettingsPaths& paths);

// The message for a failed save, from the language ("Main Form",
// "MS_CantSaveSettings").
std::string SettingsSaveErrorText(const TLanguage& lang, const TSettingsSaveResult& result);

}  // namespace px
