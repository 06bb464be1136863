#pragma once
// Language files and text lookup. A language file is a text of section
// lines ("[Options]") and entry lines ("<Key> value"); every text the user
// sees is looked up here by section and key. The English file is loaded
// first, so a key another language lacks still shows English.
//
// No window is touched here: re-captioning the windows after a load is
// lang_recaption's job.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textfmt.h"

namespace px {

// The language sections in file order; the index is the section's identity.
inline constexpr std::array<std::string_view, 15> LangSections = {
    "Language Info", "All",     "Main Form", "Load/Save Form", "Pocket",   "Options",    "Info",        "Credits",
    "About",         "Thumbnail", "Download", "Finish",        "Quick Help", "Color Picker", "Extra"};

// Index of a section name (exact case), -1 for none.
int32_t LangSectionIndex(std::string_view name);

struct TLangItem {
    int32_t Section = 0;
    std::string Key;
    std::string Value;  // "$D" already turned into CR LF
};

struct TLangInfo {
    std::string FileTitle;  // file name without folder and extension
    std::string EngName;
    std::string LocalName;
    std::string Author;
    std::string OnlyInterface;
};

// Entries of a language file's text (lines ended by CR LF or LF), in file
// order; entries before the first known section line are dropped.
std::vector<TLangItem> ParseLangText(std::string_view text);

// Removes the first "..." and then the first "…" from a menu caption.
std::string StripMenuCaption(std::string_view caption);

// A toolbar hint: the stripped menu caption, plus " (shortcut)" when the
// item has one.
std::string ToolbarHintText(std::string_view menuCaption, std::string_view shortcutText);

// A language name that may become a file name: not empty, no "/", "\" or
// "..", no control characters.
bool IsSafeLangName(std::string_view language);

// The language's files in langDir: lower-case name plus ".lng", ".chm" or
// ".bmp". On a file system that tells case apart, a file whose name differs
// only in case is found too. An unsafe name gives "".
std::string GetLangFilePath(const std::string& langDir, std::string_view language);
std::string GetHelpFilePath(const std::string& langDir, std::string_view language);
std::string GetFlagFilePath(const std::string& langDir, std::string_view language);

// Reads the "[Language Info]" section of a language file; false when the
// file cannot be read or has no such section.
bool ReadLangInfo(const std::string& path, TLangInfo& info);

// The installed languages of langDir (files "*.lng", any case), sorted by
// file title ignoring case. The folder is created when missing.
std::vector<TLangInfo> BuildLangList(const std::string& langDir);

// The loaded language: the global language record of the game.
class TLanguage {
public:
    // The value of the first entry of the section whose key equals key
    // ignoring case; else the English text; else the key itself.
    std::string GetLangText(std::string_view section, std::string_view key) const;

    // GetLangText filled with args by the safe %s / %d filler.
    std::string GetLangTextF(std::string_view section, std::string_view key,
                             std::initializer_list<TTextArg> args) const;

    // Parses the file and makes it the current language; a file whose title
    // is "english" also becomes the fallback. A missing or unreadable file
    // shows "MS_CantFindLangFile" (naming the file) through the error display
    // and leaves everything as it was.
    bool LoadLanguage(const std::string& path);

    // Empties the current language (the English fallback stays).
    void FreeLangList();

    const std::vector<TLangItem>& Items() const { return Items_; }

    std::vector<TLangInfo> LangInfos;  // filled by the options dialog from BuildLangList
    // The open dialog's filter captions: FilterAll, FilterJigsaw,
    // FilterSolve, FilterGlintory, FilterVelra.
    std::array<std::string, 5> FilterCaptions;
    std::string DownloadCaption;  // the download dialog's caption

private:
    void RefreshKeptTexts();

    std::vector<TLangItem> Items_;
    std::vector<TLangItem> English_;
};

// The texts of the filter captions in FilterCaptions order.
inline constexpr std::array<std::string_view, 5> kFilterKeys = {"FilterAll", "FilterJigsaw", "FilterSolve",
                                                                "FilterGlintory", "FilterVelra"};

}  // namespace px
