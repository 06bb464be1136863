// The command table, its enabling and the key-release dispatch, without a
// window.
#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/commands.h"
#include "game/websites.h"

namespace px {
namespace {

// Modifier sets in the dispatcher's bit form; kAll3 adds Alt to Ctrl+Shift, which must stop the
// console shortcut.
constexpr uint8_t kNone = 0;
constexpr uint8_t kShift = kShiftBit;
constexpr uint8_t kCtrlShift = kShiftBit | kCtrlBit;
constexpr uint8_t kAll3 = kShiftBit | kAltBit | kCtrlBit;

// A loaded game with every other state field left at its default.
TCommandState GameOn() {
    TCommandState s;
    s.Loaded = true;
    return s;
}

// ---- Key sequences -----------------------------------------------------------

struct TKeyEvent {
    int32_t Key;
    // Modifier bits held at the moment of this event.
    uint8_t Shift;
    bool Press;
    // Marks an auto-repeat event from a held key.
    bool Repeat = false;
    // Feeds this event with the context marked busy, as during long work.
    bool Busy = false;
};
// Down and Up build plain events, neither repeat nor busy.
TKeyEvent Down(int32_t key, uint8_t shift = kNone) { return {key, shift, true}; }
TKeyEvent Up(int32_t key, uint8_t shift = kNone) { return {key, shift, false}; }

// What the sequence made the window do: row names, "swap", "console".
std::vector<std::string> Play(const std::vector<TKeyEvent>& events, const TCommandState& state) {
    const TCommandFlags flags = ComputeCommandFlags(state);
    TKeyDispatcher d;
    std::vector<std::string> done;
    for (const TKeyEvent& e : events) {
        TKeyContext c;
        c.Busy = e.Busy;
        c.SingleWin = state.SingleWin;
        c.Enabled = flags.Enabled;
        const TKeyOutcome o = d.Feed(e.Key, e.Shift, e.Press, e.Repeat, c);
        // Run outcomes carry the kCommands row; outcomes other than Run, SwapSides and
        // ToggleConsole add nothing to the list.
        if (o.Action == TKeyAction::Run) done.push_back(kCommands[static_cast<size_t>(o.Row)].Name);
        if (o.Action == TKeyAction::SwapSides) done.push_back("swap");
        if (o.Action == TKeyAction::ToggleConsole) done.push_back("console");
    }
    return done;
}

// The cases pin down these rules: a command runs only on the release of the last key pressed, with
// the modifiers it was pressed with; auto-repeat pairs are ignored; a busy press or release
// cancels that key for good; a disabled row, or one inside a disabled sub-menu, runs nothing;
// Space swaps sides only with a game in two-window play and no Shift; Ctrl+Shift+C toggles the
// console even without a game, but not with Alt also held.
TEST(KeyDispatch, ShortcutsActOnReleaseOfTheLastKeyPressed) {
    TCommandState single = GameOn();
    single.SingleWin = true;
    TCommandState selecting = GameOn();
    selecting.Selection = true;
    TKeyEvent repeatUp = Up(Qt::Key_S);
    repeatUp.Repeat = true;
    TKeyEvent repeatDown = Down(Qt::Key_S);
    repeatDown.Repeat = true;
    // Copies the event and marks the copy busy.
    auto busy = [](TKeyEvent e) {
        e.Busy = true;
        return e;
    };
    struct Case {
        const char* Name;
        std::vector<TKeyEvent> Events;
        TCommandState State;
        std::vector<std::string> Expected;
    };
    // In the two-key cases, pressing S while A is held cancels A, so S runs on its release in
    // either order and A's release runs nothing; pressing Shift after S changes the modifiers, so
    // releasing S runs nothing.
    const Case cases[] = {
        {"S saves", {Down(Qt::Key_S), Up(Qt::Key_S)}, GameOn(), {"MI_FileSave"}},
        {"a press alone does nothing", {Down(Qt::Key_S)}, GameOn(), {}},
        {"Shift+S saves as",
         {Down(Qt::Key_Shift, kShift), Down(Qt::Key_S, kShift), Up(Qt::Key_S, kShift), Up(Qt::Key_Shift)},
         GameOn(),
         {"MI_FileSaveAs"}},
        {"B and Shift+B pick backgrounds",
         {Down(Qt::Key_B), Up(Qt::Key_B), Down(Qt::Key_B, kShift), Up(Qt::Key_B, kShift)},
         GameOn(),
         {"MI_GameBkgAll", "MI_GameBkgCur"}},
        {"auto-repeat runs the key once",
         {Down(Qt::Key_S), repeatUp, repeatDown, repeatUp, repeatDown, Up(Qt::Key_S)},
         GameOn(),
         {"MI_FileSave"}},
        {"pressed while busy, released after: nothing", {busy(Down(Qt::Key_S)), Up(Qt::Key_S)}, GameOn(), {}},
        {"released while busy: nothing, then or later",
         {Down(Qt::Key_S), busy(Up(Qt::Key_S)), Up(Qt::Key_S)},
         GameOn(),
         {}},
        {"held before busy, pressed again in it: nothing",
         {Down(Qt::Key_S), busy(Up(Qt::Key_S)), busy(Down(Qt::Key_S)), Up(Qt::Key_S)},
         GameOn(),
         {}},
        {"a disabled item runs nothing", {Down(Qt::Key_S), Up(Qt::Key_S)}, TCommandState{}, {}},
        {"a disabled sub-menu is not searched", {Down(Qt::Key_1), Up(Qt::Key_1)}, TCommandState{}, {}},
        {"Arrange needs a selection", {Down(Qt::Key_R), Up(Qt::Key_R)}, GameOn(), {}},
        {"Arrange with a selection", {Down(Qt::Key_R), Up(Qt::Key_R)}, selecting, {"MI_GameArrange"}},
        {"F1 and M work without a game",
         {Down(Qt::Key_F1), Up(Qt::Key_F1), Down(Qt::Key_M), Up(Qt::Key_M)},
         TCommandState{},
         {"MI_HelpCont", "MI_Menu"}},
        {"pockets by number", {Down(Qt::Key_3), Up(Qt::Key_3)}, GameOn(), {"MI_PocketsPocket3"}},
        {"Space swaps the sides", {Down(Qt::Key_Space), Up(Qt::Key_Space)}, GameOn(), {"swap"}},
        {"Shift+Space runs nothing",
         {Down(Qt::Key_Space, kShift), Up(Qt::Key_Space, kShift)},
         GameOn(),
         {}},
        {"Space in single-window play runs nothing", {Down(Qt::Key_Space), Up(Qt::Key_Space)}, single, {}},
        {"Space without a game runs nothing", {Down(Qt::Key_Space), Up(Qt::Key_Space)}, TCommandState{}, {}},
        {"Ctrl+Shift+C toggles the console",
         {Down(Qt::Key_C, kCtrlShift), Up(Qt::Key_C, kCtrlShift)},
         TCommandState{},
         {"console"}},
        {"Ctrl+Shift+Alt+C does not", {Down(Qt::Key_C, kAll3), Up(Qt::Key_C, kAll3)}, GameOn(), {}},
        {"plain C cascades", {Down(Qt::Key_C), Up(Qt::Key_C)}, GameOn(), {"MI_PocketsCascade"}},
        {"held key cancelled by another; the other runs",
         {Down(Qt::Key_A), Down(Qt::Key_S), Up(Qt::Key_A), Up(Qt::Key_S)},
         GameOn(),
         {"MI_FileSave"}},
        {"two keys: the later one runs, the earlier one then nothing",
         {Down(Qt::Key_A), Down(Qt::Key_S), Up(Qt::Key_S), Up(Qt::Key_A)},
         GameOn(),
         {"MI_FileSave"}},
        {"S pressed, then Shift: releasing S runs nothing",
         {Down(Qt::Key_S), Down(Qt::Key_Shift, kShift), Up(Qt::Key_S, kShift), Up(Qt::Key_Shift)},
         GameOn(),
         {}},
        {"U released while busy runs nothing", {Down(Qt::Key_U), busy(Up(Qt::Key_U))}, GameOn(), {}},
    };
    // Each case plays on a fresh dispatcher, and its name marks the one that fails.
    for (const Case& c : cases) EXPECT_EQ(Play(c.Events, c.State), c.Expected) << c.Name;
}

// ---- FindShortcut on tables of our own ----------------------------------------------

TCommandDef Item(const char* name, int32_t parent, int32_t key, uint8_t shift = 0,
                 TRowKind kind = TRowKind::Item) {
    // The name fills both leading fields, parent -1 marks a top-level row, and the remaining
    // fields are false, zero and TCommand::None.
    return {name, name, parent, kind, key, shift, false, false, 0, TCommand::None};
}

// FindShortcut scans rows in table order and stops at the first row whose key and exact modifier
// set match, returning -1 if that row is disabled rather than going on to later matches. Rows
// inside a disabled sub-menu are passed over without stopping the scan, and only top-level rows
// and direct children of top-level sub-menus are candidates.
TEST(FindShortcut, FirstExactMatchDecidesAndOnlyTwoLevelsAreSearched) {
    const std::vector<TCommandDef> table = {
        Item("top X, disabled", -1, 'X'),               // 0
        Item("sub", -1, 0, 0, TRowKind::SubMenu),       // 1
        Item("sub X", 1, 'X'),                          // 2
        Item("sub Y", 1, 'Y'),                          // 3
        Item("deep", 1, 0, 0, TRowKind::SubMenu),       // 4
        Item("deep Z", 4, 'Z'),                         // 5
        Item("off sub", -1, 0, 0, TRowKind::SubMenu),   // 6
        Item("off sub Q", 6, 'Q'),                      // 7
        Item("top Q", -1, 'Q'),                         // 8
        Item("top Shift+Y", -1, 'Y', kShiftBit),        // 9
    };
    // One enabled flag per table row; rows 0 and 6 start off.
    bool enabled[] = {false, true, true, true, true, true, false, true, true, true};
    // 'X' matches row 0 first; it is disabled, so the result is -1 even though enabled row 2 also
    // has X.
    EXPECT_EQ(FindShortcut(table, enabled, 'X', 0), -1) << "a disabled first match hides later ones";
    EXPECT_EQ(FindShortcut(table, enabled, 'Y', 0), 3);
    EXPECT_EQ(FindShortcut(table, enabled, 'Y', kShiftBit), 9) << "the modifier set must be exact";
    EXPECT_EQ(FindShortcut(table, enabled, 'Y', kShiftBit | kCtrlBit), -1);
    EXPECT_EQ(FindShortcut(table, enabled, 'Z', 0), -1) << "a third level is not searched";
    // Row 7 lies under disabled row 6 and is passed over, so the scan reaches row 8.
    EXPECT_EQ(FindShortcut(table, enabled, 'Q', 0), 8) << "a disabled sub-menu is skipped";
    enabled[0] = true;
    EXPECT_EQ(FindShortcut(table, enabled, 'X', 0), 0);
    enabled[3] = false;
    // With row 3 off, plain Y has no enabled match: row 9 needs Shift.
    EXPECT_EQ(FindShortcut(table, enabled, 'Y', 0), -1);
    // Rows without a key hold Key 0, yet a key of 0 matches none of them.
    EXPECT_EQ(FindShortcut(table, enabled, 0, 0), -1) << "rows without a key match nothing";
}

// ---- Enabling and ticks -----------------------------------------------------------------

TEST(CommandFlags, FollowTheGameState) {
    // Without a game the save rows and the Game and Pockets sub-menus are off, while opening,
    // download, options, help, full screen, exit and Menu stay usable.
    const TCommandFlags none = ComputeCommandFlags(TCommandState{});
    for (int32_t row : {MI_FileSave, MI_FileSaveAs, MI_FileSaveImage, MI_Game, MI_Pockets})
        EXPECT_FALSE(none.Enabled[row]) << kCommands[row].Name;
    for (int32_t row : {MI_FileOpen, MI_FileDownload, MI_Options, MI_HelpCont, MI_FullScreen, MI_Exit, MI_Menu})
        EXPECT_TRUE(IsRowEffective(none, row)) << kCommands[row].Name;
    EXPECT_FALSE(IsRowEffective(none, MI_GameSelectAll)) << "its sub-menu is off";
    // Menu is enabled but hidden without a game, and the recent-files separator hides when there
    // are no recent files.
    EXPECT_FALSE(none.Visible[MI_Menu]);
    EXPECT_FALSE(none.Visible[MI_FileLastSep]);

    TCommandState s = GameOn();
    // With two recent files, FileLast0 and FileLast1 show and FileLast2 does not, and the
    // separator appears.
    s.LastFileNum = 2;
    // Pocket indexes count from zero: PocketVisible[2] ticks Pocket3, and VisibleSide 1 ticks
    // Win2.
    s.PocketVisible[2] = true;
    s.VisibleSide = 1;
    s.WeightOn = true;
    TCommandFlags f = ComputeCommandFlags(s);
    for (int32_t row : {MI_FileSave, MI_FileSaveAs, MI_Game, MI_Pockets, MI_GameWin1, MI_GameWin2, MI_FileLast1})
        EXPECT_TRUE(f.Enabled[row]) << kCommands[row].Name;
    // Saving the image waits for a solved puzzle; Arrange waits for a selection.
    EXPECT_FALSE(f.Enabled[MI_FileSaveImage]) << "not solved yet";
    EXPECT_FALSE(f.Enabled[MI_GameArrange]) << "nothing selected";
    EXPECT_TRUE(f.Visible[MI_FileLastSep]);
    EXPECT_TRUE(f.Visible[MI_FileLast1]);
    EXPECT_FALSE(f.Visible[MI_FileLast2]);
    EXPECT_TRUE(f.Checked[MI_PocketsPocket3]);
    EXPECT_FALSE(f.Checked[MI_PocketsPocket1]);
    EXPECT_TRUE(f.Checked[MI_GameWin2]);
    EXPECT_FALSE(f.Checked[MI_GameWin1]);
    EXPECT_TRUE(f.Checked[MI_GameWeight]);

    // Single-window play turns both side rows off; solving turns Save Image on.
    s.SingleWin = true;
    s.Solved = true;
    f = ComputeCommandFlags(s);
    EXPECT_FALSE(f.Enabled[MI_GameWin1]);
    EXPECT_FALSE(f.Enabled[MI_GameWin2]);
    EXPECT_TRUE(f.Enabled[MI_FileSaveImage]);

    // Long work switches off what must not run meanwhile, the game commands
    // with it.
    s.Busy = true;
    // Busy overrides the game state: every row listed is disabled although the game is loaded and
    // solved.
    f = ComputeCommandFlags(s);
    for (int32_t row : {MI_FileOpen, MI_FileSave, MI_FileSaveImage, MI_FileDownload, MI_FileLast0, MI_Game,
                        MI_Pockets, MI_FullScreen})
        EXPECT_FALSE(f.Enabled[row]) << kCommands[row].Name;
}

// With the second argument true the game rows and Save come on; a true third argument keeps the
// two side rows off. With the second false, Game, Pockets and Save As all go off.
TEST(CommandFlags, EnableGameMenusLeavesTheSidesOffInSingleWindowPlay) {
    TCommandFlags f;
    EnableGameMenus(f, true, false);
    EXPECT_TRUE(f.Enabled[MI_GameWin1] && f.Enabled[MI_GameWin2] && f.Enabled[MI_Game] && f.Enabled[MI_FileSave]);
    EnableGameMenus(f, true, true);
    EXPECT_FALSE(f.Enabled[MI_GameWin1] || f.Enabled[MI_GameWin2]);
    EnableGameMenus(f, false, false);
    EXPECT_FALSE(f.Enabled[MI_Game] || f.Enabled[MI_Pockets] || f.Enabled[MI_FileSaveAs]);
}

// ---- The table itself ---------------------------------------------------------------------

TEST(CommandTable, NamesAreUniqueAndShortcutsReadAsThePlayerTypesThem) {
    std::set<std::string> names;
    // Every Name must be unique; a repeat fails with that name.
    for (const TCommandDef& d : kCommands) EXPECT_TRUE(names.insert(d.Name).second) << d.Name;
    // ShortcutText spells a key as the player types it: a "Shift+" prefix for the modifier, named
    // keys such as Space and F1, digits as themselves, and an empty string for a row without a
    // key.
    EXPECT_EQ(ShortcutText(MI_FileSave), "S");
    EXPECT_EQ(ShortcutText(MI_FileSaveAs), "Shift+S");
    EXPECT_EQ(ShortcutText(MI_GameWin1), "Space");
    EXPECT_EQ(ShortcutText(MI_HelpCont), "F1");
    EXPECT_EQ(ShortcutText(MI_PocketsPocket4), "4");
    EXPECT_EQ(ShortcutText(MI_Options), "");
    // A row's language key is its Name, except for the home-page row, whose key is
    // MI_HelpParvexHomePage.
    EXPECT_STREQ(CommandLangKey(MI_HelpProductHomePage), "MI_HelpParvexHomePage");
    EXPECT_STREQ(CommandLangKey(MI_FileOpen), "MI_FileOpen");
}

TEST(HomePages, OneAddressEachOnTheFirstSite) {
    // Both addresses start with the first entry of WebSites; the false form ends in "/", the true
    // form in "/parvex.htm".
    EXPECT_EQ(HomePageAddress(false), std::string(WebSites[0]) + "/");
    EXPECT_EQ(HomePageAddress(true), std::string(WebSites[0]) + "/parvex.htm");
}

}  // namespace
}  // namespace px
