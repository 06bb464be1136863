#pragma once
// The game's commands: one table row per item of the popup menu, from which
// the menu, the toolbar and the keyboard shortcuts are all built, so every
// command has one handler. What is enabled and ticked is computed here from
// the game's state; keys are matched here too. Nothing in this file needs a
// window: the main window binds the handlers and feeds the key events.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace px {

// The rows of kCommands, in menu order. A row's name is the item's
// objectName and its language key.
enum TMenuRow : int32_t {
    MI_Menu,
    MI_File,
    MI_FileOpen,
    MI_FileSave,
    MI_FileSaveAs,
    MI_FileSaveImage,
    MI_FileDownload,
    MI_FileLastSep,
    MI_FileLast0,
    MI_FileLast1,
    MI_FileLast2,
    MI_FileLast3,
    MI_Game,
    MI_GameWin1,
    MI_GameWin2,
    MI_GameThumb,
    MI_GameBkgAll,
    MI_GameBkgCur,
    MI_GameInfo,
    MI_GameSelectAll,
    MI_GameArrange,
    MI_GameGather,
    MI_GameGlass,
    MI_GameWeight,
    MI_Pockets,
    MI_PocketsPocket1,
    MI_PocketsPocket2,
    MI_PocketsPocket3,
    MI_PocketsPocket4,
    MI_PocketsTile,
    MI_PocketsCascade,
    MI_Options,
    MI_Help,
    MI_HelpCont,
    MI_HelpQuick,
    MI_HelpHomePage,
    MI_HelpProductHomePage,
    MI_HelpReport,
    MI_HelpCredits,
    MI_HelpAbout,
    MI_FullScreen,
    MI_Min,
    MI_Exit,
    MI_Count
};

// The handler a row runs. Rows that share a handler (the four pockets, the
// four recent files) tell themselves apart by their Tag.
enum class TCommand : uint8_t {
    None,  // sub-menus and separators
    Menu,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileSaveImage,
    FileDownload,
    FileLast,
    GameWin1,
    GameWin2,
    GameThumb,
    GameBkgAll,
    GameBkgCur,
    GameInfo,
    GameSelectAll,
    GameArrange,
    GameGather,
    GameGlass,
    GameWeight,
    Pocket,
    PocketsTile,
    PocketsCascade,
    Options,
    HelpCont,
    HelpQuick,
    HelpHomePage,
    HelpProductHomePage,
    HelpReport,
    HelpCredits,
    HelpAbout,
    FullScreen,
    Min,
    Exit,
};

// Modifier bits of a shortcut and of a key event: exactly this set must be
// held (the bits mouse play uses too).
constexpr uint8_t kShiftBit = 1;
constexpr uint8_t kAltBit = 2;
constexpr uint8_t kCtrlBit = 4;

enum class TRowKind : uint8_t { Item, SubMenu, Separator };

struct TCommandDef {
    const char* Name;     // objectName and language key ("Main Form")
    const char* Caption;  // the text before any language is loaded
    int32_t Parent;       // row of its sub-menu, -1 at the top
    TRowKind Kind;
    int32_t Key;          // Qt::Key code, 0 for none
    uint8_t Shift;        // exact modifier set of the shortcut
    bool SepBefore;       // an unnamed separator stands before the row
    bool Checkable;       // shows a tick
    int32_t Tag;          // pocket 0..3, recent file 100..103, else 0
    TCommand Command;
};

extern const std::array<TCommandDef, MI_Count> kCommands;

// The language key of a row where it differs from its name.
const char* CommandLangKey(int32_t row);

// A shortcut as the menu and the toolbar hints show it ("S", "Shift+S",
// "Space", "F1"); "" for none.
std::string ShortcutText(int32_t row);

// What the menus and buttons show, one entry per row.
struct TCommandFlags {
    std::array<bool, MI_Count> Enabled{};
    std::array<bool, MI_Count> Checked{};
    std::array<bool, MI_Count> Visible{};
};

// The state the flags follow. The main window fills it from its records.
struct TCommandState {
    bool Loaded = false;     // a jigsaw is open
    bool Busy = false;       // the progress panel shows
    bool SingleWin = false;  // single-window play
    bool Solved = false;
    bool Selection = false;  // pieces are selected (Arrange)
    int32_t LastFileNum = 0; // recent files, 0..4
    int32_t VisibleSide = 0;
    bool ThumbVisible = false;
    bool GlassVisible = false;
    bool WeightOn = false;
    std::array<bool, 4> PocketVisible{};
    bool FullScreen = false;
};

// The game commands on or off: Save, Save As and the Game and Pockets
// sub-menus; on, the two side items only when single-window play is off.
void EnableGameMenus(TCommandFlags& flags, bool enabled, bool singleWin);

// Every row's enabled, ticked and visible state.
TCommandFlags ComputeCommandFlags(const TCommandState& state);

// A row is usable when it and the sub-menu holding it are enabled.
bool IsRowEffective(const TCommandFlags& flags, int32_t row);

// The row a released key runs: the first row whose shortcut is exactly
// (key, shift), scanning the top level and, under each enabled sub-menu, its
// items (two levels, disabled sub-menus unsearched). -1 when nothing matches
// or the first match is disabled.
int32_t FindShortcut(std::span<const TCommandDef> table, std::span<const bool> enabled, int32_t key,
                     uint8_t shift);

// What a key event asks of the main window.
enum class TKeyAction : uint8_t { None, Run, SwapSides, ToggleConsole };
struct TKeyOutcome {
    TKeyAction Action = TKeyAction::None;
    int32_t Row = -1;  // for Run
};

// What the dispatcher needs to know at the moment of the key.
struct TKeyContext {
    bool Busy = false;       // the progress panel shows: keys are ignored
    bool Ready = true;       // the main window is set up
    bool SingleWin = false;
    std::span<const bool> Enabled;  // TCommandFlags::Enabled
};

// Shortcuts act when a key is released, and only when it is the key pressed
// last: holding one key and pressing another cancels the first (its release
// does nothing; the other's release still runs). Auto-repeat is ignored. A
// key pressed or released while busy is forgotten, so nothing pressed during
// long work acts once it ends.
class TKeyDispatcher {
public:
    TKeyOutcome Feed(int32_t key, uint8_t shift, bool isPress, bool autoRepeat, const TKeyContext& context);

private:
    int32_t LastKeyDown_ = 0;
};

// The web page the two home-page items open: the first of our sites, once.
std::string HomePageAddress(bool productPage);

}  // namespace px
