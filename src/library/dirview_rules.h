#pragma once
// The open/save dialog's rules as plain functions: file names typed into the
// name box, the filter table, what OK does in each mode and page, which
// popup items show, and which item is selected after a delete. Nothing here
// touches a widget or the disk (existence is asked through a callback), so
// the tests run them as tables.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// The dialog's modes.
inline constexpr int32_t kDirOpen = 1;
inline constexpr int32_t kDirSave = 2;

// The extensions the dialog knows, in the filter table's order.
inline constexpr std::string_view kExtPz6 = ".pz6";
inline constexpr std::string_view kExtPz4 = ".pz4";
inline constexpr std::string_view kExtSave = ".sv8";
inline constexpr std::string_view kExtGlintory = ".glt";
inline constexpr std::string_view kExtVelra = ".vlr";

// ---- Names -------------------------------------------------------------------

// Spaces, tabs and line breaks cut from both ends.
std::string TrimText(std::string_view s);
// The text after the last "\" or ":" (a "/" is left in, to be refused).
std::string FileNamePart(std::string_view s);
// The extension with its dot, ASCII letters lower-cased; "" when the name
// has none. A leading dot starts a hidden name, not an extension.
std::string ExtLower(std::string_view name);
// The name without its extension.
std::string StemOf(std::string_view name);
// The name with its extension replaced by ext (added when it has none).
std::string ReplaceExt(std::string_view name, std::string_view ext);
// Equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
bool IsSavedGameName(std::string_view name);
bool IsJigsawName(std::string_view name);  // ".pz6", ".pz4", ".glt" or ".vlr"
// Joins a folder and a name with exactly one "/".
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path, ending with "/"; "" when there is none.
std::string FolderOf(std::string_view path);

// The file a save goes to: the name with ".sv8" as its extension. A name
// that already ends in ".sv8" in any case keeps its own spelling, so the
// file replaced is the one the list shows.
std::string SaveFileName(std::string_view name);

// ---- Filters -----------------------------------------------------------------

struct TFilterEntry {
    std::string Caption;
    std::vector<std::string> Exts;  // with dots, in mask order
};

// Open mode: all known files, our jigsaws, saved games, the two sibling
// formats (captions in that order); save mode: saved games only.
std::vector<TFilterEntry> FilterTable(int32_t mode, const std::array<std::string, 5>& captions);
// "*.pz6;*.pz4"
std::string MaskText(const std::vector<std::string>& exts);
// The name's extension is one of exts, ignoring case.
bool MatchesExts(std::string_view name, const std::vector<std::string>& exts);

// ---- OK ----------------------------------------------------------------------

enum class TOkAction : uint8_t {
    ShowLevelPage,   // a jigsaw in open mode: the level page comes first
    Nothing,         // the name box is empty: OK does nothing
    EnterFileName,   // "MS_EnterFileName"
    InvalidName,     // "MS_InvalidFileName"
    CantFindFile,    // "MS_CantFindFile", Arg the name
    Open,            // preview the file and open it when it can be played
    AskOverwrite,    // "Q_OverwriteFile", Arg the file replaced; on OK: save
    Save,
};

struct TOkInput {
    int32_t Mode = kDirOpen;
    bool LevelPageActive = false;
    std::string NameText;  // the name box as typed
    std::string Folder;    // the current folder
};

struct TOkDecision {
    TOkAction Action = TOkAction::Nothing;
    std::string Name;  // the name box's new text (trimmed, folder part cut)
    std::string Path;  // the file to open or save to
    std::string Arg;   // the message's %s
};

using TFileExists = std::function<bool(const std::string& path)>;

TOkDecision DecideOk(const TOkInput& in, const TFileExists& exists);

// Language key of the OK button's caption.
std::string_view OkCaptionKey(int32_t mode, bool listPageActive, std::string_view name);

// ---- Popup and deleting -------------------------------------------------------

struct TPopupItems {
    bool JigsOpen = false, GamesOpen = false, OpenSep = false;
    bool JigsDel = false, GamesDel = false, GamesDelAll = true;
};
TPopupItems PopupItemsFor(bool selected, std::string_view selectedName);

// The item to select after the item at `deleted` went and `count` items are
// left: the same index, or the last when that is past the end; -1 when the
// list is empty.
int32_t SelectionAfterDelete(int32_t deleted, int32_t count);

// ---- Downloads ----------------------------------------------------------------

// The jigsaw a download run left: its path with the extension replaced by
// each of exts in turn (the download may have named it with another
// extension), the first that exists; "" when none does or path is empty.
std::string FindDownloadedJigsaw(std::string_view path, const std::vector<std::string>& exts,
                                 const TFileExists& exists);

// The first of names whose name without extension equals stem's ignoring
// case; -1 none.
int32_t FindByStem(const std::vector<std::string>& names, std::string_view name);
// The first of names equal to name, exactly, else ignoring case; -1 none.
int32_t FindName(const std::vector<std::string>& names, std::string_view name);

}  // namespace px
