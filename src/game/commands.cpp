// The command table, its enabling and the key-release dispatch.
#include "game/commands.h"

#include <QtCore/qnamespace.h>

#include "game/websites.h"

namespace px {

namespace {

using K = TRowKind;
using C = TCommand;
// Short alias for the Shift bit in the table's shortcut column.
constexpr uint8_t S = kShiftBit;

// The brace order must follow TCommandDef's field order; the defaults give no key, no modifiers,
// no separator, no tick and tag 0.
constexpr TCommandDef Row(const char* name, const char* caption, int32_t parent, TCommand command,
                          int32_t key = 0, uint8_t shift = 0, bool sepBefore = false, bool checkable = false,
                          int32_t tag = 0) {
    return {name, caption, parent, K::Item, key, shift, sepBefore, checkable, tag, command};
}
// Sub-menus always sit at the top level (Parent -1) with no shortcut and no command.
constexpr TCommandDef Sub(const char* name, const char* caption, bool sepBefore) {
    return {name, caption, -1, K::SubMenu, 0, 0, sepBefore, false, 0, C::None};
}

}  // namespace

// Separators split the top level between File, Game, Pockets, Options,
// Help, Full Screen and Minimize, and the sub-menus between their groups.
const std::array<TCommandDef, MI_Count> kCommands = {{
    Row("MI_Menu", "Menu (hidden)", -1, C::Menu, Qt::Key_M),
    Sub("MI_File", "File", false),
    Row("MI_FileOpen", "Open", MI_File, C::FileOpen, Qt::Key_O),
    Row("MI_FileSave", "Save", MI_File, C::FileSave, Qt::Key_S, 0, true),
    Row("MI_FileSaveAs", "Save As", MI_File, C::FileSaveAs, Qt::Key_S, S),
    Row("MI_FileSaveImage", "Save Solved Image", MI_File, C::FileSaveImage),
    Row("MI_FileDownload", "Download Jigsaws", MI_File, C::FileDownload, Qt::Key_D, 0, true),
    {"MI_FileLastSep", "-", MI_File, K::Separator, 0, 0, false, false, 0, C::None},
    Row("MI_FileLast0", "Last0", MI_File, C::FileLast, 0, 0, false, false, 100),
    Row("MI_FileLast1", "Last1", MI_File, C::FileLast, 0, 0, false, false, 101),
    Row("MI_FileLast2", "Last2", MI_File, C::FileLast, 0, 0, false, false, 102),
    Row("MI_FileLast3", "Last3", MI_File, C::FileLast, 0, 0, false, false, 103),
    Sub("MI_Game", "Game", true),
    Row("MI_GameWin1", "First Win", MI_Game, C::GameWin1, Qt::Key_Space, 0, false, true),
    Row("MI_GameWin2", "Second Win", MI_Game, C::GameWin2, Qt::Key_Space, 0, false, true),
    Row("MI_GameThumb", "Thumbnail", MI_Game, C::GameThumb, Qt::Key_T, 0, false, true),
    Row("MI_GameBkgAll", "Bkg for All Wins", MI_Game, C::GameBkgAll, Qt::Key_B, 0, true),
    Row("MI_GameBkgCur", "Bkg for Cur Win", MI_Game, C::GameBkgCur, Qt::Key_B, S),
    Row("MI_GameInfo", "Info", MI_Game, C::GameInfo, Qt::Key_I, 0, true),
    Row("MI_GameSelectAll", "Select All", MI_Game, C::GameSelectAll, Qt::Key_A, 0, true),
    Row("MI_GameArrange", "Arrange", MI_Game, C::GameArrange, Qt::Key_R),
    Row("MI_GameGather", "Gather", MI_Game, C::GameGather),
    Row("MI_GameGlass", "Glass", MI_Game, C::GameGlass, Qt::Key_G, 0, true, true),
    Row("MI_GameWeight", "Weight", MI_Game, C::GameWeight, Qt::Key_W, 0, false, true),
    Sub("MI_Pockets", "Pockets", true),
    Row("MI_PocketsPocket1", "Pocket 1", MI_Pockets, C::Pocket, Qt::Key_1, 0, false, true, 0),
    Row("MI_PocketsPocket2", "Pocket 2", MI_Pockets, C::Pocket, Qt::Key_2, 0, false, true, 1),
    Row("MI_PocketsPocket3", "Pocket 3", MI_Pockets, C::Pocket, Qt::Key_3, 0, false, true, 2),
    Row("MI_PocketsPocket4", "Pocket 4", MI_Pockets, C::Pocket, Qt::Key_4, 0, false, true, 3),
    Row("MI_PocketsTile", "Tile", MI_Pockets, C::PocketsTile, Qt::Key_L, 0, true),
    Row("MI_PocketsCascade", "Cascade", MI_Pockets, C::PocketsCascade, Qt::Key_C),
    Row("MI_Options", "Options", -1, C::Options, 0, 0, true),
    Sub("MI_Help", "Help", true),
    Row("MI_HelpCont", "Contents", MI_Help, C::HelpCont, Qt::Key_F1),
    Row("MI_HelpQuick", "Quick Help", MI_Help, C::HelpQuick),
    Row("MI_HelpHomePage", "Orvane Games Home", MI_Help, C::HelpHomePage, 0, 0, true),
    Row("MI_HelpProductHomePage", "Product Home", MI_Help, C::HelpProductHomePage),
    Row("MI_HelpReport", "Create Report", MI_Help, C::HelpReport, 0, 0, true),
    Row("MI_HelpCredits", "Credits", MI_Help, C::HelpCredits, 0, 0, true),
    Row("MI_HelpAbout", "About", MI_Help, C::HelpAbout),
    Row("MI_FullScreen", "Full Screen", -1, C::FullScreen, Qt::Key_U, 0, true, true),
    Row("MI_Min", "Minimize", -1, C::Min, 0, 0, true),
    Row("MI_Exit", "Exit", -1, C::Exit),
}};

// Only the product home-page row uses another language key; every other row's key is its Name.
const char* CommandLangKey(int32_t row) {
    if (row == MI_HelpProductHomePage) return "MI_HelpParvexHomePage";
    return kCommands[static_cast<size_t>(row)].Name;
}

// Modifiers are written Ctrl, Alt, Shift in that order, then the key: the Save As row gives
// "Shift+S", and a row without a key gives an empty string.
std::string ShortcutText(int32_t row) {
    const TCommandDef& d = kCommands[static_cast<size_t>(row)];
    if (d.Key == 0) return {};
    std::string text;
    if (d.Shift & kCtrlBit) text += "Ctrl+";
    if (d.Shift & kAltBit) text += "Alt+";
    if (d.Shift & kShiftBit) text += "Shift+";
    if (d.Key == Qt::Key_Space) return text + "Space";
    // The function-key codes are consecutive, so Key_F1 gives "F1" and Key_F12 gives "F12".
    if (d.Key >= Qt::Key_F1 && d.Key <= Qt::Key_F12) return text + "F" + std::to_string(d.Key - Qt::Key_F1 + 1);
    return text + static_cast<char>(d.Key);  // letters and digits are their ASCII codes
}

// When disabling, the two side rows are left untouched, so they must already be off, as
// ComputeCommandFlags makes them.
void EnableGameMenus(TCommandFlags& flags, bool enabled, bool singleWin) {
    for (int32_t row : {MI_FileSave, MI_FileSaveAs, MI_Game, MI_Pockets}) flags.Enabled[row] = enabled;
    if (enabled) flags.Enabled[MI_GameWin1] = flags.Enabled[MI_GameWin2] = !singleWin;
}

TCommandFlags ComputeCommandFlags(const TCommandState& s) {
    TCommandFlags f;
    f.Enabled.fill(true);
    f.Visible.fill(true);
    const bool ui = !s.Busy;
    // Without a game the side items are off too, so the side buttons, which
    // follow their rows, are off as the game commands are.
    f.Enabled[MI_GameWin1] = f.Enabled[MI_GameWin2] = false;
    // Runs after the side rows are cleared, so they end up on only with a loaded game, not busy,
    // outside single-window play.
    EnableGameMenus(f, ui && s.Loaded, s.SingleWin);
    f.Enabled[MI_FileOpen] = f.Enabled[MI_FileDownload] = f.Enabled[MI_FullScreen] = ui;
    f.Enabled[MI_FileSaveImage] = ui && s.Loaded && s.Solved;
    // Arrange ignores Busy and Loaded here; it is still unusable then, because its Game sub-menu
    // is off and IsRowEffective and FindShortcut both check the sub-menu.
    f.Enabled[MI_GameArrange] = s.Selection;
    // The hidden Menu row stays enabled, so FindShortcut still finds its M shortcut.
    f.Visible[MI_Menu] = false;
    f.Visible[MI_FileLastSep] = s.LastFileNum > 0;
    for (int32_t i = 0; i < 4; ++i) {
        // With LastFileNum 2, Last0 and Last1 show while Last2 and Last3 hide; the same loop sets
        // the four pocket ticks.
        f.Visible[MI_FileLast0 + i] = i < s.LastFileNum;
        f.Enabled[MI_FileLast0 + i] = ui && i < s.LastFileNum;
        f.Checked[MI_PocketsPocket1 + i] = s.PocketVisible[static_cast<size_t>(i)];
    }
    // VisibleSide 0 ticks the first side and 1 the second; any other value ticks neither.
    f.Checked[MI_GameWin1] = s.Loaded && s.VisibleSide == 0;
    f.Checked[MI_GameWin2] = s.Loaded && s.VisibleSide == 1;
    f.Checked[MI_GameThumb] = s.ThumbVisible;
    f.Checked[MI_GameGlass] = s.GlassVisible;
    f.Checked[MI_GameWeight] = s.Loaded && s.WeightOn;
    f.Checked[MI_FullScreen] = s.FullScreen;
    return f;
}

// Only the direct parent is checked, which covers the table's two levels; Checked and Visible play
// no part.
bool IsRowEffective(const TCommandFlags& flags, int32_t row) {
    const int32_t parent = kCommands[static_cast<size_t>(row)].Parent;
    return flags.Enabled[static_cast<size_t>(row)] && (parent < 0 || flags.Enabled[static_cast<size_t>(parent)]);
}

int32_t FindShortcut(std::span<const TCommandDef> table, std::span<const bool> enabled, int32_t key,
                     uint8_t shift) {
    // A row beyond the enabled span counts as off, so an empty span finds nothing.
    auto isOn = [&](size_t row) { return row < enabled.size() && enabled[row]; };
    auto matches = [&](const TCommandDef& d) { return d.Key != 0 && d.Key == key && d.Shift == shift; };
    for (size_t top = 0; top < table.size(); ++top) {
        if (table[top].Parent != -1) continue;
        // The first top-level match decides: if it is disabled, the search ends with -1 instead of
        // trying later rows.
        if (matches(table[top])) return isOn(top) ? static_cast<int32_t>(top) : -1;
        if (table[top].Kind != TRowKind::SubMenu || !isOn(top)) continue;
        // Children are looked for across the whole table in row order, so Key_S with Shift 0
        // reaches the File sub-menu and returns MI_FileSave (row 3), while Shift+S returns
        // MI_FileSaveAs.
        for (size_t sub = 0; sub < table.size(); ++sub) {
            if (table[sub].Parent != static_cast<int32_t>(top) || !matches(table[sub])) continue;
            return isOn(sub) ? static_cast<int32_t>(sub) : -1;
        }
    }
    return -1;
}

TKeyOutcome TKeyDispatcher::Feed(int32_t key, uint8_t shift, bool isPress, bool autoRepeat,
                                 const TKeyContext& context) {
    // Auto-repeats are dropped before the busy check, so they neither record nor clear the pending
    // key.
    if (autoRepeat) return {};
    if (context.Busy) {
        // Whatever was pressed before or during the work must not act after it.
        LastKeyDown_ = 0;
        return {};
    }
    if (isPress) {
        LastKeyDown_ = key;
        return {};
    }
    // Letting go of a key pressed earlier does nothing and leaves the later
    // key pending: holding A, pressing S, releasing A, then S runs S.
    if (key != LastKeyDown_ || key == 0) return {};
    // Cleared before acting, so a second release of the same key runs nothing.
    LastKeyDown_ = 0;
    // Space is handled here rather than through the table, so the two side rows that carry it
    // never run from the keyboard; it swaps sides only when ready, with the Game sub-menu enabled
    // and two-window play.
    if (key == Qt::Key_Space && shift == 0) {
        // The span may be shorter than the table; a missing entry counts as off.
        const bool gameOn = MI_Game < static_cast<int32_t>(context.Enabled.size()) && context.Enabled[MI_Game];
        if (context.Ready && gameOn && !context.SingleWin) return {TKeyAction::SwapSides, -1};
        return {};
    }
    // Ctrl+Shift+C is checked before the table and opens the console whatever the flags; the
    // Cascade row's C has no modifiers, so the two never meet.
    if (key == Qt::Key_C && shift == (kShiftBit | kCtrlBit)) return {TKeyAction::ToggleConsole, -1};
    // Any other key runs the row FindShortcut picks; -1 means nothing runs.
    const int32_t row = FindShortcut(kCommands, context.Enabled, key, shift);
    if (row < 0) return {};
    return {TKeyAction::Run, row};
}

// Both items start from the first site's address; the product item adds a page name, the other
// opens the address itself.
std::string HomePageAddress(bool productPage) {
    // The maker's sites are mirrors: opening every one of them would open
    // the same page in three browser tabs.
    return GetSiteUrl(0) + (productPage ? "parvex.htm" : "");
}

}  // namespace px
