// The open/save dialog's rules: names, filters, OK, popup and delete.
#include "library/dirview_rules.h"

#include "imaging/helpers.h"

namespace px {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the extension's dot stands, npos when the name has none. Only the
// last path component counts, and a dot that opens it is no extension.
size_t ExtDot(std::string_view name) {
    // Folder separators of either style and a drive colon end the search, so a dot in a folder
    // name is never taken: in "a.b/c" the dot stands at 1, before the start at 4, and npos comes
    // back.
    const size_t sep = name.find_last_of("/\\:");
    const size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    const size_t dot = name.rfind('.');
    // A dot that opens the last component, as in ".hidden", is a hidden name and not an extension,
    // so it gives npos like a name without a dot.
    if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string TrimText(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string FileNamePart(std::string_view s) {
    // Only backslash and colon are cut here; a forward slash stays in the name, which DecideOk
    // then refuses as an invalid name.
    const size_t sep = s.find_last_of("\\:");
    return std::string(sep == std::string_view::npos ? s : s.substr(sep + 1));
}

// The extension keeps its dot and is lowered only in ASCII: "Pic.PZ6" gives ".pz6", and a name
// with no extension gives "".
std::string ExtLower(std::string_view name) {
    const size_t dot = ExtDot(name);
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot));
    for (char& c : ext) c = LowerAscii(c);
    return ext;
}

std::string StemOf(std::string_view name) {
    const size_t dot = ExtDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// The extension is appended as given, so it must bring its own dot, as the constants compared with
// ExtLower's dotted result do.
std::string ReplaceExt(std::string_view name, std::string_view ext) { return StemOf(name) + std::string(ext); }

// Case is folded for ASCII letters only; strings of different lengths never match.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool IsSavedGameName(std::string_view name) { return ExtLower(name) == kExtSave; }

bool IsJigsawName(std::string_view name) {
    const std::string ext = ExtLower(name);
    return ext == kExtPz6 || ext == kExtPz4 || ext == kExtGlintory || ext == kExtVelra;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    AddTrailingBackslash(out);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

// The folder keeps its trailing "/" ("a/b/c.x" gives "a/b/"); a bare name with no slash gives "".
std::string FolderOf(std::string_view path) {
    const size_t sep = path.rfind('/');
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

// A name already ending in the saved-game extension is kept; any other extension, or none, is
// swapped for it.
std::string SaveFileName(std::string_view name) {
    if (IsSavedGameName(name)) return std::string(name);
    return ReplaceExt(name, kExtSave);
}

// The captions are read by fixed index: save mode uses only caption 2, and open mode lists all
// five with the combined filter first.
std::vector<TFilterEntry> FilterTable(int32_t mode, const std::array<std::string, 5>& captions) {
    const std::string pz6(kExtPz6), pz4(kExtPz4), sv8(kExtSave), glt(kExtGlintory), vlr(kExtVelra);
    if (mode == kDirSave) return {{captions[2], {sv8}}};
    return {{captions[0], {pz6, pz4, sv8, glt, vlr}},
            {captions[1], {pz6, pz4}},
            {captions[2], {sv8}},
            {captions[3], {glt}},
            {captions[4], {vlr}}};
}

// Each extension gets a leading "*" and they are joined with ";", so two extensions give
// "*<ext1>;*<ext2>".
std::string MaskText(const std::vector<std::string>& exts) {
    std::string out;
    for (const std::string& e : exts) {
        if (!out.empty()) out += ';';
        out += '*' + e;
    }
    return out;
}

bool MatchesExts(std::string_view name, const std::vector<std::string>& exts) {
    const std::string ext = ExtLower(name);
    if (ext.empty()) return false;
    for (const std::string& e : exts)
        if (SameText(ext, e)) return true;
    return false;
}

// The checks run in order and the first that applies decides.
TOkDecision DecideOk(const TOkInput& in, const TFileExists& exists) {
    TOkDecision d;
    d.Name = in.NameText;
    // A jigsaw is cut at the level chosen on the level page, so the list
    // page hands over to it; a saved game keeps its level and opens at once.
    if (in.Mode == kDirOpen && !in.LevelPageActive && !IsSavedGameName(TrimText(in.NameText))) {
        d.Action = TOkAction::ShowLevelPage;
        return d;
    }
    // Only the level page or save mode gets here, and an empty box leaves the default action and
    // the untrimmed text.
    if (in.NameText.empty()) return d;  // Nothing
    // Text made only of blanks trims to "" and asks for a file name.
    d.Name = FileNamePart(TrimText(in.NameText));
    if (d.Name.empty()) {
        d.Action = TOkAction::EnterFileName;
        return d;
    }
    if (d.Name.find_first_of("\\/?") != std::string::npos) {
        d.Action = TOkAction::InvalidName;
        return d;
    }
    if (in.Mode == kDirOpen) {
        d.Path = JoinPath(in.Folder, d.Name);
        if (exists(d.Path)) {
            d.Action = TOkAction::Open;
        } else {
            d.Action = TOkAction::CantFindFile;
            d.Arg = d.Name;
        }
        return d;
    }
    // The question names the file that would really be replaced: the typed
    // name may carry another extension, or none.
    const std::string target = SaveFileName(d.Name);
    d.Path = JoinPath(in.Folder, target);
    if (exists(d.Path)) {
        d.Action = TOkAction::AskOverwrite;
        d.Arg = target;
    } else {
        d.Action = TOkAction::Save;
    }
    return d;
}

std::string_view OkCaptionKey(int32_t mode, bool listPageActive, std::string_view name) {
    if (mode == kDirSave) return "B_Save";
    // Kept in step with DecideOk, so the caption reads Next exactly when OK would show the level
    // page.
    if (listPageActive && !IsSavedGameName(FileNamePart(TrimText(name)))) return "B_Next";
    return "B_Open";
}

TPopupItems PopupItemsFor(bool selected, std::string_view selectedName) {
    TPopupItems p;
    const bool save = IsSavedGameName(selectedName);
    p.JigsOpen = p.JigsDel = selected && !save;
    p.GamesOpen = p.GamesDel = selected && save;
    p.OpenSep = p.JigsOpen || p.GamesOpen;
    // Delete-all is always offered, even with nothing selected; the separator shows only under an
    // open item.
    p.GamesDelAll = true;
    return p;
}

// With five files left, a deleted row 2 selects the file that moved into row 2, a deleted last row
// 5 selects row 4, and an empty list gives -1.
int32_t SelectionAfterDelete(int32_t deleted, int32_t count) {
    if (count <= 0) return -1;
    if (deleted < 0) return 0;
    return deleted < count ? deleted : count - 1;
}

std::string FindDownloadedJigsaw(std::string_view path, const std::vector<std::string>& exts,
                                 const TFileExists& exists) {
    if (path.empty()) return {};
    // Extensions are tried in the order given, and the first existing file wins.
    for (const std::string& e : exts) {
        std::string p = ReplaceExt(path, e);
        if (exists(p)) return p;
    }
    return {};
}

int32_t FindByStem(const std::vector<std::string>& names, std::string_view name) {
    const size_t sep = name.find_last_of("/\\:");
    // Only the stem of the last component counts, compared without case, so "Dir/Cat.x" finds
    // "cat.y".
    const std::string stem = StemOf(sep == std::string_view::npos ? name : name.substr(sep + 1));
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(StemOf(names[i]), stem)) return static_cast<int32_t>(i);
    return -1;
}

int32_t FindName(const std::vector<std::string>& names, std::string_view name) {
    // An exact match is sought first, so it wins over an earlier entry that differs only in case.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name)) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace px
