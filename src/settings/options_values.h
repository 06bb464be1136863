#pragma once
// The options dialog's record and rules, with no window: the seven mouse
// bindings the combo boxes offer and the two presets, which play mode a set
// of bindings is, what OK checks first, the help topic of each page, and the
// values the dialog is loaded from and hands back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/savegame.h"

namespace px {

class TLanguage;
struct TSettings;

// ---- Bindings ----------------------------------------------------------------------

// A mouse button (0 left, 1 right, 2 middle) with its exact modifier set
// (1 Shift, 2 Alt, 4 Ctrl).
struct TKeyPair {
    uint8_t Button = 0;
    uint8_t Shift = 0;
    friend bool operator==(const TKeyPair&, const TKeyPair&) = default;
};

inline constexpr int32_t kPlayComboCount = 7;

// What the three binding combo boxes offer, in item order. The plain left
// button drags and the middle button is never offered.
inline constexpr std::array<TKeyPair, kPlayComboCount> PlayCombos = {{
    {0, 2},  // Left + Alt
    {0, 4},  // Left + Ctrl
    {0, 1},  // Left + Shift
    {1, 0},  // Right
    {1, 2},  // Right + Alt
    {1, 4},  // Right + Ctrl
    {1, 1},  // Right + Shift
}};

// Clockwise Right + Ctrl, counter-clockwise Left + Ctrl, other window Right;
// two windows; drag.
inline constexpr TPlaySettings PlayStandard{1, 4, 0, 4, 1, 0, 0, 0};
// Clockwise Right, counter-clockwise Right + Ctrl, other window Left + Ctrl;
// one window; click to drag.
inline constexpr TPlaySettings PlaySimple{1, 0, 1, 4, 0, 4, 1, 1};

enum TPlayMode : int32_t { PM_Standard = 0, PM_Simple = 1, PM_Other = 2 };

// The three bindings in combo order: clockwise, counter-clockwise, other window.
enum TBinding : int32_t { kBindRotCW = 0, kBindRotCCW = 1, kBindMoveOW = 2 };
inline constexpr int32_t kBindingCount = 3;

bool SamePair(TKeyPair a, TKeyPair b);
TKeyPair BindingPair(const TPlaySettings& s, int32_t binding);
void SetBindingPair(TPlaySettings& s, int32_t binding, TKeyPair pair);
// The item of PlayCombos equal to `pair`, -1 when it is none of them.
int32_t PlayComboIndex(TKeyPair pair);

// What the play page shows: the item of each binding combo (-1 none) and
// the two check boxes.
struct TPlayChoice {
    std::array<int32_t, kBindingCount> Combo{-1, -1, -1};
    bool SingleWin = false;
    bool ClickToDrag = false;
};

// Shows `s` in `choice`: with `clear` the combos first lose their selection;
// a binding that is none of the seven pairs leaves its combo as it was.
void ShowPlaySettings(TPlayChoice& choice, const TPlaySettings& s, bool clear);
// Standard, Simple or Other for the choice. The other-window binding counts
// also when single-window play is on.
int32_t DetectPlayMode(const TPlayChoice& choice);
// The choice written back: a combo without selection keeps its binding.
void ReadPlaySettings(const TPlayChoice& choice, TPlaySettings& s);

// ---- OK ------------------------------------------------------------------------------

enum class TOkProblem : uint8_t { None, KeysMustBeDiff, CantFindLangFile };

struct TOkCheck {
    TOkProblem Problem = TOkProblem::None;
    std::string LangFilePath;  // the file that was looked for
    bool Ok() const { return Problem == TOkProblem::None; }
};

// What OK finds wrong, in the order it looks: two combos holding the same
// item (two empty ones pass), then a language whose file is missing.
TOkCheck CheckOptionsOk(const TPlayChoice& choice, const std::string& langDir, const std::string& selectedLang);
// The language key of a problem ("Options" section) and its message.
std::string_view OkProblemKey(TOkProblem problem);
std::string OkProblemText(const TLanguage& lang, const TOkCheck& check);

// ---- Pages -----------------------------------------------------------------------

enum TOptionsPage : int32_t { kPageAutoSave = 0, kPageSound, kPagePlay, kPageVisual, kPageLang, kPageDn };
inline constexpr int32_t kOptionsPageCount = 6;
inline constexpr std::array<std::string_view, kOptionsPageCount> OptionsPageNames = {
    "TS_AutoSave", "TS_Sound", "TS_Play", "TS_Visual", "TS_Lang", "TS_Dn"};

// The help topic and help context number of a page.
std::string_view OptionsHelpTopic(int32_t page);
int32_t OptionsHelpContext(int32_t page);

// ---- Ranges ----------------------------------------------------------------------

inline constexpr int32_t kIntervalMin = 1, kIntervalMax = 60;
inline constexpr int32_t kStuckKoefMin = 10, kStuckKoefMax = 30;

inline constexpr int32_t kSecureMethodDefault = 5;
inline constexpr std::array<std::string_view, 7> SecureMethodNames = {
    "SSL v2", "SSL v23", "SSL v3", "TLS v1", "TLS v1_1", "TLS v1_2", "TLS v1_3"};
// A stored TLS method index outside the list is brought to its nearer end.
int32_t SecureMethodIndexFor(int32_t stored);

// The radio button of a stored style; any other value takes the last one.
int32_t EmbossStyleButton(int32_t style);
int32_t WoodStyleButton(int32_t style);

// ---- The values the dialog edits ----------------------------------------------------

struct TOptionsValues {
    int32_t IntervalMin = 10;
    bool AutoSave = true;
    bool SoundPlay = true;
    TPlaySettings Play;
    int32_t StuckKoef = 12;
    uint8_t EmbossStyle = 1;
    uint8_t WoodStyle = 2;
    int32_t WoodColor = 0x49687A;
    bool ShowJoin = true;
    std::string Lang = "english";
    std::string DnSrc;
    bool UseSecure = false;
    int32_t SecureMethodInd = kSecureMethodDefault;
    friend bool operator==(const TOptionsValues&, const TOptionsValues&) = default;
};

TOptionsValues OptionsValuesFrom(const TSettings& settings);

// What changed between the values shown and the values handed back, so the
// caller redoes only that work.
struct TOptionsChanges {
    bool SingleWin = false;  // single-window play turned on or off
    bool Look = false;       // emboss or wood style: the relief maps are rebuilt
    bool WoodColor = false;
    bool Lang = false;       // another language file is loaded
    bool Any = false;
};
TOptionsChanges CompareOptionsValues(const TOptionsValues& before, const TOptionsValues& after);

// Stores the values into the settings (language and look included: loading
// the language and rebuilding the reliefs stay the caller's).
void StoreOptionsValues(const TOptionsValues& values, TSettings& settings);

// The host stored on OK: the selected entry of DownloadSources, except that
// a host of the player's own that is none of them is kept while the
// selection stays where loading it put it.
std::string DownloadSourceOnOk(const std::string& loadedHost, int32_t selected);

}  // namespace px
