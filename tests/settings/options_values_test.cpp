// The options dialog's rules without a window: bindings and presets, the
// play mode, OK's checks, the pages' help and the values handed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/lang.h"
#include "settings/options_values.h"
#include "settings/setengine.h"
#include "settings_fixture.h"

namespace px {
namespace {

// Builds a play choice from the three combo items, in the order clockwise, counterclockwise, other
// window, plus the two check boxes; the tests below use -1 for a combo with nothing selected.
TPlayChoice Choice(int32_t cw, int32_t ccw, int32_t ow, bool single = false, bool click = false) {
    TPlayChoice c;
    c.Combo = {cw, ccw, ow};
    c.SingleWin = single;
    c.ClickToDrag = click;
    return c;
}

// ShowPlaySettings turns a preset into one fixed item triple and the two box states; the simple
// preset also checks both boxes.
TEST(OptionsBindings, PresetsAreTheirBindingsAsComboItems) {
    TPlayChoice c;
    ShowPlaySettings(c, PlayStandard, true);
    EXPECT_EQ(c.Combo, (std::array<int32_t, 3>{5, 1, 3}));  // Right + Ctrl, Left + Ctrl, Right
    EXPECT_FALSE(c.SingleWin);
    EXPECT_FALSE(c.ClickToDrag);
    ShowPlaySettings(c, PlaySimple, true);
    EXPECT_EQ(c.Combo, (std::array<int32_t, 3>{3, 5, 1}));
    EXPECT_TRUE(c.SingleWin);
    EXPECT_TRUE(c.ClickToDrag);
}

// Each case puts one pair into the counterclockwise binding of the standard preset and loads it
// into a choice whose counterclockwise combo starts at Before. With clearing asked, a pair not in
// the table empties the combo to -1; without it, the combo keeps its item. A pair from the table
// selects its item either way, as Right + Alt going from -1 to 4 shows.
TEST(OptionsBindings, ABindingOutsideTheSevenPairsLeavesItsCombo) {
    const struct {
        TKeyPair Pair;
        bool Clear;
        int32_t Before, After;
    } cases[] = {
        {{2, 0}, true, 4, -1},   // the middle button, from a hand-edited file
        {{0, 0}, true, 4, -1},   // the plain left button drags
        {{1, 3}, true, 4, -1},   // two modifiers at once
        {{9, 200}, true, 4, -1}, // nonsense
        {{2, 0}, false, 4, 4},   // without clearing, the combo keeps its item
        {{1, 2}, false, -1, 4},  // Right + Alt
    };
    for (const auto& c : cases) {
        // The pair is printed as ints with the clear flag so that a failing case can be told apart
        // in the output.
        SCOPED_TRACE(testing::Message() << int(c.Pair.Button) << "/" << int(c.Pair.Shift) << " clear " << c.Clear);
        TPlaySettings s = PlayStandard;
        SetBindingPair(s, kBindRotCCW, c.Pair);
        TPlayChoice choice = Choice(0, c.Before, 2);
        ShowPlaySettings(choice, s, c.Clear);
        EXPECT_EQ(choice.Combo[kBindRotCCW], c.After);
        // The clockwise combo still shows item 5 from the untouched standard binding, so only the
        // edited binding may move.
        EXPECT_EQ(choice.Combo[kBindRotCW], 5);
        // An empty combo hands back the binding it was loaded with.
        TPlaySettings back = s;
        // ReadPlaySettings writes into a copy of s: an empty combo leaves the loaded pair, and a
        // selected item writes PlayCombos at that item. For the middle-button case After is -1, so
        // back keeps {2, 0}.
        ReadPlaySettings(choice, back);
        EXPECT_EQ(BindingPair(back, kBindRotCCW), c.After < 0 ? c.Pair : PlayCombos[size_t(c.After)]);
    }
}

// Each listed set gives PM_Standard or PM_Simple when all three items and both boxes equal that
// preset. A single differing box, an empty combo, or an item past the table gives PM_Other.
TEST(OptionsBindings, PlayModeFollowsTheChoice) {
    const struct {
        const char* What;
        TPlayChoice Choice;
        int32_t Mode;
    } cases[] = {
        {"standard", Choice(5, 1, 3), PM_Standard},
        {"simple", Choice(3, 5, 1, true, true), PM_Simple},
        {"standard with click to drag", Choice(5, 1, 3, false, true), PM_Other},
        {"simple in two windows", Choice(3, 5, 1, false, true), PM_Other},
        // The other-window binding counts even while single-window play hides it.
        {"simple with another other-window binding", Choice(3, 5, 0, true, true), PM_Other},
        {"standard, one combo empty", Choice(5, -1, 3), PM_Other},
        {"all empty", Choice(-1, -1, -1), PM_Other},
        {"an item past the table", Choice(5, 1, 7), PM_Other},
        {"another set", Choice(0, 2, 6), PM_Other},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectPlayMode(c.Choice), c.Mode) << c.What;
}

// From the standard preset, reading the simple choice gives a result equal to PlaySimple. With
// every combo empty, the bindings from the first read stay, while both flags still drop to 0.
TEST(OptionsBindings, ReadBackWritesEverySelectedPairAndBothBoxes) {
    TPlaySettings s = PlayStandard;
    ReadPlaySettings(Choice(3, 5, 1, true, true), s);
    EXPECT_EQ(s, PlaySimple);
    ReadPlaySettings(Choice(-1, -1, -1, false, false), s);  // the bindings stay, the boxes follow
    EXPECT_EQ(BindingPair(s, kBindRotCW), BindingPair(PlaySimple, kBindRotCW));
    EXPECT_EQ(s.bSingleWin, 0);
    EXPECT_EQ(s.bClickToDrag, 0);
}

// LangDir is the folder that CheckOptionsOk is pointed at to look for <name>.lng.
class OptionsOk : public SettingsDirTest {
protected:
    std::string LangDir() const { return Dir() + "language/"; }
};

// Only english.lng exists. Any two equal items are refused, while empty combos never clash with
// each other. The check with a name that has no file shows the binding test runs before the
// language lookup.
TEST_F(OptionsOk, EqualBindingsAreRefusedFirst) {
    Write("language/english.lng", "[Language Info]\r\n");
    const struct {
        TPlayChoice Choice;
        TOkProblem Problem;
    } cases[] = {
        {Choice(5, 1, 3), TOkProblem::None},
        {Choice(5, 5, 3), TOkProblem::KeysMustBeDiff},
        {Choice(5, 1, 5), TOkProblem::KeysMustBeDiff},
        {Choice(5, 1, 1), TOkProblem::KeysMustBeDiff},
        // Single-window play hides the other-window binding, yet it must differ.
        {Choice(3, 5, 3, true), TOkProblem::KeysMustBeDiff},
        {Choice(-1, -1, 3), TOkProblem::None},  // two empty combos pass
        {Choice(-1, -1, -1), TOkProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Choice.Combo[0] << "," << c.Choice.Combo[1] << "," << c.Choice.Combo[2]);
        EXPECT_EQ(CheckOptionsOk(c.Choice, LangDir(), "english").Problem, c.Problem);
        // Equal bindings are reported even when the language is missing too.
        if (c.Problem == TOkProblem::KeysMustBeDiff) {
            EXPECT_EQ(CheckOptionsOk(c.Choice, LangDir(), "klingon").Problem, c.Problem);
        }
    }
}

// test.lng serves both as the loaded texts and as the language the file check finds. OkProblemKey
// names the key in [Options], and for the missing-file case OkProblemText fills %s with LangDir +
// name + ".lng".
TEST_F(OptionsOk, MessagesComeFromTheOptionsSectionByKey) {
    TLanguage lang;
    const std::string file = Write("language/test.lng",
                                   "[Options]\r\n<MS_KeysMustBeDiff> Keys differ please\r\n"
                                   "<MS_CantFindLangFile> No file %s here\r\n");
    ASSERT_TRUE(lang.LoadLanguage(file));
    const TOkCheck keys = CheckOptionsOk(Choice(1, 1, 3), LangDir(), "test");
    EXPECT_EQ(OkProblemKey(keys.Problem), "MS_KeysMustBeDiff");
    EXPECT_EQ(OkProblemText(lang, keys), "Keys differ please");
    const TOkCheck missing = CheckOptionsOk(Choice(5, 1, 3), LangDir(), "klingon");
    EXPECT_EQ(OkProblemKey(missing.Problem), "MS_CantFindLangFile");
    EXPECT_EQ(OkProblemText(lang, missing), "No file " + LangDir() + "klingon.lng here");
    // A name that may not become a file name is missing too, never a path.
    EXPECT_EQ(CheckOptionsOk(Choice(5, 1, 3), LangDir(), "../test").Problem, TOkProblem::CantFindLangFile);
    EXPECT_TRUE(CheckOptionsOk(Choice(5, 1, 3), LangDir(), "TEST").Ok()) << "found ignoring case";
}

// Each page maps to a help file and a numeric context; kPageDn and an unknown page, -1 here, both
// give options.htm and 160.
TEST(OptionsPages, HelpTopicAndContextOfEachPage) {
    const struct {
        int32_t Page;
        const char* Topic;
        int32_t Context;
    } cases[] = {{kPageAutoSave, "save.htm", 180},   {kPageSound, "sound.htm", 80},
                 {kPagePlay, "play-mode.htm", 170},  {kPageVisual, "effects.htm", 190},
                 {kPageLang, "language.htm", 90},    {kPageDn, "options.htm", 160},
                 {-1, "options.htm", 160}};
    for (const auto& c : cases) {
        EXPECT_EQ(OptionsHelpTopic(c.Page), c.Topic) << c.Page;
        EXPECT_EQ(OptionsHelpContext(c.Page), c.Context) << c.Page;
    }
}

// Out-of-range values are clamped, and negatives behave differently per table. Emboss: -1 and 6
// give 3. Wood: -1 and 3 give 2. Secure method: -1 gives 0, and 7 and 255 give 6. The smallest int
// is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
TEST(OptionsRanges, StoredValuesOutsideTheControlsNeverIndexPastATable) {
    const struct {
        int32_t Stored, Emboss, Wood, Tls;
    } cases[] = {{-1, 3, 2, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 2, 3},
                 {6, 3, 2, 6},  {7, 3, 2, 6}, {255, 3, 2, 6}, {-2147483647 - 1, 3, 2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(EmbossStyleButton(c.Stored), c.Emboss) << c.Stored;
        EXPECT_EQ(WoodStyleButton(c.Stored), c.Wood) << c.Stored;
        EXPECT_EQ(SecureMethodIndexFor(c.Stored), c.Tls) << c.Stored;
    }
}

// StoreOptionsValues clamps as it stores: 500 minutes become 60, and tInterval follows as 3600
// seconds times kSecondInDays. StuckKoef 2 rises to 10, emboss 9 falls to 3, and method 40 falls
// to 6.
TEST(OptionsValuesRecord, StoringBringsEveryValueIntoRangeAndTellsWhatChanged) {
    TSettings s;
    const TOptionsValues before = OptionsValuesFrom(s);
    TOptionsValues v = before;
    v.IntervalMin = 500;
    v.StuckKoef = 2;
    v.EmbossStyle = 9;
    v.SecureMethodInd = 40;
    v.Play = PlaySimple;
    v.Lang = "deutsch";
    StoreOptionsValues(v, s);
    EXPECT_EQ(s.AutoSave.iIntervalMin, 60);
    EXPECT_DOUBLE_EQ(s.AutoSave.tInterval, 3600 * kSecondInDays);
    EXPECT_EQ(s.Opts.iStuckKoef, 10);
    EXPECT_EQ(s.Opts.EmbossStyle, 3);
    EXPECT_EQ(s.Opts.iSecureMethodInd, 6);
    EXPECT_EQ(s.PlaySettings, PlaySimple);
    EXPECT_EQ(s.sCurLang, "deutsch");
    // CompareOptionsValues compares the edited values with the snapshot. The simple preset sets
    // SingleWin, the emboss change sets Look, and the new name sets Lang. Any joins them, and
    // WoodColor stays false because that value was not touched.
    const TOptionsChanges c = CompareOptionsValues(before, v);
    EXPECT_TRUE(c.SingleWin && c.Look && c.Lang && c.Any);
    EXPECT_FALSE(c.WoodColor);
    EXPECT_FALSE(CompareOptionsValues(before, before).Any);
}

// DownloadSourceOnOk takes the stored host and the selected index. An index above 0 stores that
// list entry, even over a stored host that differs from entry 1 only in case. Index 0 keeps a host
// not in the list, and an empty host with -1 gives entry 0.
TEST(OptionsDownload, TheSelectedServerIsStoredButAServerOfThePlayersOwnIsKept) {
    EXPECT_EQ(DownloadSourceOnOk(std::string(DownloadSources()[0]), 2), DownloadSources()[2]);
    EXPECT_EQ(DownloadSourceOnOk("DL2.parvex-games.example", 1), DownloadSources()[1]);
    // A hand-set host shows as entry 0; left there, it survives OK.
    EXPECT_EQ(DownloadSourceOnOk("mirror.example.org", 0), "mirror.example.org");
    EXPECT_EQ(DownloadSourceOnOk("mirror.example.org", 1), DownloadSources()[1]);
    EXPECT_EQ(DownloadSourceOnOk("", -1), DownloadSources()[0]);
}

}  // namespace
}  // namespace px
