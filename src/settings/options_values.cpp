// The options dialog's rules: bindings, presets, OK's checks, pages, values.
#include "settings/options_values.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "download/catalogue.h"
#include "download/download_sources.h"
#include "settings/lang.h"
#include "settings/setengine.h"

namespace px {

namespace {

// An empty path is refused before the filesystem is asked; the error_code overload turns a failing
// query, such as a missing folder, into false instead of an exception.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Each byte goes through unsigned char first, since std::tolower is undefined for negative char
// values, which bytes above 127 would give.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Precondition: every combo lies in 0..kPlayComboCount-1, which DetectPlayMode checks before
// calling. Each binding's offered pair must equal the preset's pair, and both check boxes must
// match the preset's nonzero flags.
bool SamePreset(const TPlayChoice& c, const TPlaySettings& preset) {
    for (int32_t b = 0; b < kBindingCount; ++b)
        if (!SamePair(PlayCombos[static_cast<size_t>(c.Combo[static_cast<size_t>(b)])], BindingPair(preset, b)))
            return false;
    return c.SingleWin == (preset.bSingleWin != 0) && c.ClickToDrag == (preset.bClickToDrag != 0);
}

}  // namespace

// Only the button and the exact modifier set take part, so Right + Ctrl never equals Right + Ctrl
// + Shift.
bool SamePair(TKeyPair a, TKeyPair b) { return a.Button == b.Button && a.Shift == b.Shift; }

// Any binding number other than the two rotations, out-of-range ones included, reads the
// other-window pair.
TKeyPair BindingPair(const TPlaySettings& s, int32_t binding) {
    switch (binding) {
        case kBindRotCW: return {s.RotCW_Button, s.RotCW_Shift};
        case kBindRotCCW: return {s.RotCCW_Button, s.RotCCW_Shift};
        default: return {s.MoveOW_Button, s.MoveOW_Shift};
    }
}

// Uses the same fallback as BindingPair: an unknown binding number writes the other-window fields.
void SetBindingPair(TPlaySettings& s, int32_t binding, TKeyPair pair) {
    switch (binding) {
        case kBindRotCW: s.RotCW_Button = pair.Button, s.RotCW_Shift = pair.Shift; break;
        case kBindRotCCW: s.RotCCW_Button = pair.Button, s.RotCCW_Shift = pair.Shift; break;
        default: s.MoveOW_Button = pair.Button, s.MoveOW_Shift = pair.Shift; break;
    }
}

// A linear search. PlayCombos holds no pair twice, so the first match is the only one. Example:
// Right + Ctrl {1,4} gives 5, while plain Left {0,0} is never offered and gives -1.
int32_t PlayComboIndex(TKeyPair pair) {
    for (int32_t i = 0; i < kPlayComboCount; ++i)
        if (SamePair(PlayCombos[static_cast<size_t>(i)], pair)) return i;
    return -1;
}

// Traced with the Standard preset, the three combos become items 5, 1 and 3. A pair outside
// PlayCombos keeps the old item, or -1 when clear reset it first.
void ShowPlaySettings(TPlayChoice& choice, const TPlaySettings& s, bool clear) {
    for (int32_t b = 0; b < kBindingCount; ++b) {
        int32_t& combo = choice.Combo[static_cast<size_t>(b)];
        if (clear) combo = -1;
        const int32_t i = PlayComboIndex(BindingPair(s, b));
        if (i >= 0) combo = i;
    }
    choice.SingleWin = s.bSingleWin != 0;
    choice.ClickToDrag = s.bClickToDrag != 0;
}

// An empty or out-of-range combo makes the mode Other before either preset is compared. This also
// keeps SamePreset from indexing PlayCombos out of range.
int32_t DetectPlayMode(const TPlayChoice& choice) {
    for (int32_t combo : choice.Combo)
        if (combo < 0 || combo >= kPlayComboCount) return PM_Other;
    if (SamePreset(choice, PlayStandard)) return PM_Standard;
    if (SamePreset(choice, PlaySimple)) return PM_Simple;
    return PM_Other;
}

// Both check boxes are always written back. Only a combo holding a valid item overwrites its
// binding.
void ReadPlaySettings(const TPlayChoice& choice, TPlaySettings& s) {
    s.bSingleWin = choice.SingleWin ? 1 : 0;
    s.bClickToDrag = choice.ClickToDrag ? 1 : 0;
    for (int32_t b = 0; b < kBindingCount; ++b) {
        const int32_t combo = choice.Combo[static_cast<size_t>(b)];
        if (combo >= 0 && combo < kPlayComboCount) SetBindingPair(s, b, PlayCombos[static_cast<size_t>(combo)]);
    }
}

// When the keys clash the check returns at once, so LangFilePath stays empty and the language file
// is not looked for. Example: combos {3,3,-1} fail with KeysMustBeDiff, while {-1,-1,2} pass.
TOkCheck CheckOptionsOk(const TPlayChoice& choice, const std::string& langDir, const std::string& selectedLang) {
    TOkCheck check;
    const auto& c = choice.Combo;
    // The other-window binding must differ too, even in single-window play:
    // the player may turn two windows back on later.
    if ((c[0] == c[1] && c[0] != -1) || (c[0] == c[2] && c[0] != -1) || (c[1] == c[2] && c[1] != -1)) {
        check.Problem = TOkProblem::KeysMustBeDiff;
        return check;
    }
    // When GetLangFilePath yields no path, the message still needs one to name, so the expected
    // file name is built from the folder and the language name.
    check.LangFilePath = GetLangFilePath(langDir, selectedLang);
    if (!IsFile(check.LangFilePath)) {
        if (check.LangFilePath.empty()) check.LangFilePath = langDir + selectedLang + ".lng";
        check.Problem = TOkProblem::CantFindLangFile;
    }
    return check;
}

// None maps to an empty key. OkProblemText never asks for it, because it returns early for a
// passing check.
std::string_view OkProblemKey(TOkProblem problem) {
    switch (problem) {
        case TOkProblem::KeysMustBeDiff: return "MS_KeysMustBeDiff";
        case TOkProblem::CantFindLangFile: return "MS_CantFindLangFile";
        case TOkProblem::None: break;
    }
    return {};
}

// The looked-for path is the message's one argument. It is empty for the key clash, since that
// check stops before the language.
std::string OkProblemText(const TLanguage& lang, const TOkCheck& check) {
    if (check.Ok()) return {};
    return lang.GetLangTextF("Options", OkProblemKey(check.Problem), {check.LangFilePath});
}

// kPageDn and any unknown page number fall back to the general options topic.
std::string_view OptionsHelpTopic(int32_t page) {
    switch (page) {
        case kPageAutoSave: return "save.htm";
        case kPageSound: return "sound.htm";
        case kPagePlay: return "play-mode.htm";
        case kPageVisual: return "effects.htm";
        case kPageLang: return "language.htm";
        default: return "options.htm";
    }
}

// As with the topics, kPageDn and unknown pages get the general context.
int32_t OptionsHelpContext(int32_t page) {
    switch (page) {
        case kPageAutoSave: return 180;
        case kPageSound: return 80;
        case kPagePlay: return 170;
        case kPageVisual: return 190;
        case kPageLang: return 90;
        default: return 160;
    }
}

// The list has seven entries, so a stored 9 becomes 6 and -2 becomes 0.
int32_t SecureMethodIndexFor(int32_t stored) {
    return std::clamp<int32_t>(stored, 0, static_cast<int32_t>(SecureMethodNames.size()) - 1);
}

// Example: emboss style 4 selects button 3; wood style 5 or -1 selects button 2.
int32_t EmbossStyleButton(int32_t style) { return style >= 0 && style <= 2 ? style : 3; }
int32_t WoodStyleButton(int32_t style) { return style == 0 || style == 1 ? style : 2; }

// A field-by-field copy in which the 0/1 integer flags become bools. No range is enforced here;
// StoreOptionsValues clamps on the way back.
TOptionsValues OptionsValuesFrom(const TSettings& s) {
    TOptionsValues v;
    v.IntervalMin = s.AutoSave.iIntervalMin;
    v.AutoSave = s.AutoSave.bEnabled != 0;
    v.SoundPlay = s.bSoundPlay;
    v.Play = s.PlaySettings;
    v.StuckKoef = s.Opts.iStuckKoef;
    v.EmbossStyle = s.Opts.EmbossStyle;
    v.WoodStyle = s.Opts.WoodStyle;
    v.WoodColor = s.Opts.WoodColor;
    v.ShowJoin = s.bShowJoin;
    v.Lang = s.sCurLang;
    v.DnSrc = s.Opts.sDnSrc;
    v.UseSecure = s.Opts.bUseSecure != 0;
    v.SecureMethodInd = s.Opts.iSecureMethodInd;
    return v;
}

// Any uses the defaulted equality over every field, so it also reports fields without a flag of
// their own, such as the interval, sound, the bindings or the download host. SingleWin looks only
// at that one flag.
TOptionsChanges CompareOptionsValues(const TOptionsValues& before, const TOptionsValues& after) {
    TOptionsChanges c;
    c.SingleWin = before.Play.bSingleWin != after.Play.bSingleWin;
    c.Look = before.EmbossStyle != after.EmbossStyle || before.WoodStyle != after.WoodStyle;
    c.WoodColor = before.WoodColor != after.WoodColor;
    c.Lang = before.Lang != after.Lang;
    c.Any = !(before == after);
    return c;
}

// Out-of-range input is clamped rather than refused. An interval of 90 is stored as 60, and a
// stuck factor of 5 as 10.
void StoreOptionsValues(const TOptionsValues& v, TSettings& s) {
    s.AutoSave.iIntervalMin = std::clamp(v.IntervalMin, kIntervalMin, kIntervalMax);
    // The interval is kept in two forms: minutes, and a fraction of a day. For 10 minutes it is
    // 600 times kSecondInDays.
    s.AutoSave.tInterval = s.AutoSave.iIntervalMin * 60 * kSecondInDays;
    s.AutoSave.bEnabled = v.AutoSave ? 1 : 0;
    s.bSoundPlay = v.SoundPlay;
    s.PlaySettings = v.Play;
    s.Opts.iStuckKoef = std::clamp(v.StuckKoef, kStuckKoefMin, kStuckKoefMax);
    // The style is stored as its radio button number, so an unknown emboss style 7 is saved as 3.
    s.Opts.EmbossStyle = static_cast<uint8_t>(EmbossStyleButton(v.EmbossStyle));
    s.Opts.WoodStyle = static_cast<uint8_t>(WoodStyleButton(v.WoodStyle));
    s.Opts.WoodColor = v.WoodColor;
    s.bShowJoin = v.ShowJoin;
    s.sCurLang = v.Lang;
    s.Opts.sDnSrc = v.DnSrc;
    s.Opts.bUseSecure = v.UseSecure ? 1 : 0;
    s.Opts.iSecureMethodInd = SecureMethodIndexFor(v.SecureMethodInd);
}

// IndexOfDownloadSource's result is used unchecked as an index into DownloadSources.
std::string DownloadSourceOnOk(const std::string& loadedHost, int32_t selected) {
    const int32_t loaded = IndexOfDownloadSource(loadedHost);
    const std::vector<std::string>& sources = DownloadSources();
    const std::string_view listed = sources[static_cast<size_t>(loaded)];
    // The host counts as the player's own only when it is non-empty and differs, ignoring ASCII
    // case, from the listed entry at its index. A listed host in other case is therefore replaced
    // by the list's spelling.
    const bool own = !loadedHost.empty() && AsciiLower(loadedHost) != AsciiLower(listed);
    if (own && selected == loaded) return loadedHost;
    // An invalid selection falls back to the first listed source.
    if (selected < 0 || selected >= static_cast<int32_t>(sources.size())) selected = 0;
    return sources[static_cast<size_t>(selected)];
}

}  // namespace px
