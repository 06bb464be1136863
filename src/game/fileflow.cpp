// The open, save and autosave flow's decisions.
#include "game/fileflow.h"

#include <filesystem>
#include <system_error>

#include "library/dirview_rules.h"

namespace px {

TAutoSaveStep DecideAutoSave(const TAutoSaveTick& t) {
    // Any of these gives Idle: no jigsaw, the option off, nothing changed, or a menu command or
    // long work running.
    if (!t.JigLoaded || !t.Enabled || !t.AutoModified || t.InAction || t.Busy) return TAutoSaveStep::Idle;
    // A save already writing gives Wait rather than Idle, so the change stays pending. With
    // IntervalMs 60000 and LastSaveMs 10000, NowMs 65000 gives 55000 < 60000, which is Wait; NowMs
    // 70000 gives Save.
    if (t.Saving || t.NowMs - t.LastSaveMs < t.IntervalMs) return TAutoSaveStep::Wait;
    return TAutoSaveStep::Save;
}

int64_t AutoSaveIntervalMs(int32_t minutes) {
    const int64_t ms = int64_t{minutes} * 60 * 1000;
    // 5 minutes gives 300000. Zero or negative minutes give 1000.
    return ms < 1000 ? 1000 : ms;
}

std::string SaveTargetPath(std::string_view chosen) {
    const std::string folder = FolderOf(chosen);
    // The name is whatever follows the folder prefix of chosen.
    const std::string name(chosen.substr(folder.size()));
    if (TrimText(name).empty() || StemOf(name).empty()) return {};
    return folder + SaveFileName(name);
}

void ForgetAutoSaveTarget(std::string& sSolve, std::string_view sAutoSave) {
    // An empty sSolve is left alone. The comparison goes through SameText, not plain equality.
    if (!sSolve.empty() && SameText(sSolve, sAutoSave)) sSolve.clear();
}

TOpenKind OpenKindOf(std::string_view path) {
    // The saved-game test comes first, so a name matching both tests counts as a saved game.
    if (IsSavedGameName(path)) return TOpenKind::SavedGame;
    if (IsJigsawName(path)) return TOpenKind::Jigsaw;
    return TOpenKind::None;
}

std::string OpenDialogPreselect(const std::string& sSolve, const std::string& sJig, const std::string& folder,
                                const std::vector<std::string>& listed) {
    if (!sSolve.empty()) return sSolve;
    if (!sJig.empty()) return sJig;
    if (!listed.empty()) return JoinPath(folder, listed.front());
    return {};
}

bool OpensWithoutDialog(const std::string& path, bool direct,
                        const std::function<bool(const std::string&)>& headerReads) {
    if (!direct || path.empty() || OpenKindOf(path) != TOpenKind::SavedGame) return false;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path return false instead of throwing.
    // headerReads runs only for regular files.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return headerReads(path);
}

std::string OpenJigsawErrorText(const std::string& path, const TOpenResult& result) {
    std::string why;
    switch (result.Error) {
        case TOpenError::None: return {};
        case TOpenError::File: why = JigsawErrorText(result.FileError); break;
        case TOpenError::BadPicture: why = "its picture cannot be read"; break;
        case TOpenError::PictureSize: why = "its picture is not the size its header gives"; break;
        case TOpenError::BadLevel: why = "the level does not fit its picture"; break;
        case TOpenError::OutOfMemory: why = "there is not enough memory"; break;
        case TOpenError::NotEnoughMemory: why = MemoryShortageText(result.Memory); break;
    }
    // BadPicture for path p gives: Cannot open the jigsaw "p": its picture cannot be read.
    return "Cannot open the jigsaw \"" + path + "\": " + why;
}

bool CountDefaultLevel(TJigParams& level) {
    TPieceSizeLadder ladder{};
    const TLevelChoice choice{true, level.FitToScreen != 0, level.ShapeStyle, level.BorderStyle};
    // The result is the grid calculation's Ok(). The choice is built from level's own FitToScreen,
    // ShapeStyle and BorderStyle.
    return CalcPieceGrid(level, ladder, choice, "%d").Ok();
}

}  // namespace px
