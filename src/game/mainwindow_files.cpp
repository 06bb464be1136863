// The main window's side of the open, save and autosave flow: the save
// dialog, the open dialog, what a new game shows beyond the field, the offer
// to open a fresh download and the autosave timer. The session
// (game/session.h) starts and saves the games; the decisions are plain
// functions (game/fileflow.h).
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/closequery.h"
#include "game/fileflow.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "library/dirview_draw.h"
#include "library/dirview_grid.h"
#include "library/dirview_preview.h"
#include "library/homes.h"
#include "settings/info.h"

namespace px {

namespace {

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string NameOf(const std::string& path) {
    const size_t sep = path.rfind('/');
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

// ---- The dialog --------------------------------------------------------------------

TDirViewRequest TF_Main::DirViewRequest(int32_t mode) const {
    TDirViewRequest r;
    r.Mode = mode;
    r.LastDir = mode == kDirSave ? Session_.Paths.sLastSaveDir : Session_.Paths.sLastOpenDir;
    r.DefaultDir = mode == kDirSave ? Session_.Paths.sSavesPath : Session_.Paths.sJigsPath;
    r.DefJigP = Session_.Settings.DefJigP;
    r.GameInPlay = Session_.Paths.bJigLoaded && Session_.Game != nullptr;
    r.RunningSavePath = Session_.Paths.sSolve;
    r.RunningJigPath = Session_.Paths.sJig;
    r.RunningThumb = &Session_.ThumbPic.Dib;
    r.RunningPieces = Session_.Game ? Session_.Game->JigP.TotalTileNum : 0;
    // A picture is fitted to the field it will lie on.
    r.FitAreaW = Session_.FieldW;
    r.FitAreaH = Session_.FieldH;
    return r;
}

TDirViewResult TF_Main::ShowDirView(const TDirViewRequest& request) {
    if (!DirView_) {
        THomeFolders homes;
        BuildHomeFolderList({Session_.Paths.sJigsPath, Session_.Paths.sOldHomeDir, Session_.Paths.sMakerDir},
                            Session_.Registry, homes);
        DirView_ = std::make_unique<TF_DirView>(Session_.Lang, std::move(homes), this);
        TDirViewHooks hooks;
        hooks.Message = [this](const std::string& text, TDirAsk kind) {
            QWidget* owner = DirView_ && DirView_->isVisible() ? static_cast<QWidget*>(DirView_.get()) : this;
            return AskOver(owner, text, kind);
        };
        hooks.ShowHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
        hooks.ShowDownloads = [this] { return RunDownloadDialog(); };
        DirView_->SetHooks(std::move(hooks));
    }
    TDirViewResult result = DirView_->Run(request);
    // The level page writes every choice into the default level at once,
    // also when the player cancels; the settings keep it for the next time.
    if (request.Mode != kDirSave) Session_.Settings.DefJigP = result.DefJigP;
    return result;
}

// ---- Saving ------------------------------------------------------------------------

bool TF_Main::SaveGameAs() {
    if (!Session_.Game || !Session_.Paths.bJigLoaded) return false;
    const TDirViewResult r = Hooks.RunDirView(DirViewRequest(kDirSave));
    if (r.RunningSaveDeleted) {
        Session_.Paths.sSolve.clear();
        SetModified();
    }
    if (!r.Ok) return false;
    const std::string target = SaveTargetPath(r.Path);
    if (target.empty()) return false;
    // The game's file changes only once the new one is written: a failed
    // save leaves the game bound to the file it had.
    if (!SaveGameFile(target)) return false;
    Session_.Paths.sSolve = target;
    Session_.Paths.sLastSaveDir = FolderOf(target);
    return true;
}

void TF_Main::DropSelection() {
    // Only a selection is dropped: deselecting also pulls pieces into view,
    // which would count an untouched game as changed.
    if (!Session_.Game || !Session_.Paths.bJigLoaded) return;
    const int32_t n = PieceCount(*Session_.Game);
    if (std::any_of(Session_.Game->Pieces.begin(), Session_.Game->Pieces.begin() + n,
                    [](const TPiece& p) { return p.Selected != 0; }))
        DeselectAll(*Session_.Game, Session_.Field, Host_);
}

void TF_Main::MI_FileSaveClick() {
    TActionScope act(bInAction);
    if (!act.Owns() || !Session_.Game || !Session_.Paths.bJigLoaded) return;
    DropSelection();
    ForgetAutoSaveTarget(Session_.Paths.sSolve, Session_.Paths.sAutoSave);
    if (!Session_.Paths.sSolve.empty())
        SaveGameFile(Session_.Paths.sSolve);
    else
        SaveGameAs();
    AddRecentFile(Session_.Paths.sSolve);
}

void TF_Main::MI_FileSaveAsClick() {
    TActionScope act(bInAction);
    if (!act.Owns() || !Session_.Game || !Session_.Paths.bJigLoaded) return;
    DropSelection();
    SaveGameAs();
    AddRecentFile(Session_.Paths.sSolve);
}

// ---- Opening ------------------------------------------------------------------------

void TF_Main::MI_FileOpenClick() {
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    ShowOpenDialog({}, false);
}

void TF_Main::MI_FileLastClick(int32_t index) {
    if (index < 0 || index >= Session_.Settings.LastFileNum || index >= kRecentFileCount) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    // The entry may change while the dialog runs: take a copy.
    const std::string path = Session_.Settings.RecentFiles[static_cast<size_t>(index)].sPath;
    ShowOpenDialog(path, true);
}

void TF_Main::ShowOpenDialog(const std::string& given, bool direct) {
    if (!AskSaveChanges()) return;
    std::string path = given;
    const auto headerReads = [](const std::string& p) {
        TSavedGameHeader header;
        return ReadSavedGameHeader(p, header) == TLoadError::None;
    };
    if (OpensWithoutDialog(path, direct, headerReads)) {
        OpenFile(path);
        return;
    }
    TDirViewRequest request = DirViewRequest(kDirOpen);
    if (path.empty()) {
        const std::string folder = IsFolder(request.LastDir) ? request.LastDir : request.DefaultDir;
        path = OpenDialogPreselect(Session_.Paths.sSolve, Session_.Paths.sJig, folder,
                                   Hooks.ListOpenFolder ? Hooks.ListOpenFolder(folder) : std::vector<std::string>{});
    }
    if (IsFile(path)) {
        Session_.Paths.sLastOpenDir = FolderOf(path);
        request.LastDir = Session_.Paths.sLastOpenDir;
    }
    request.SelectedPath = path;
    request.FileName = NameOf(path);
    TDirViewResult r = Hooks.RunDirView(request);
    if (r.RunningSaveDeleted) {
        Session_.Paths.sSolve.clear();
        SetModified();
    }
    if (!r.Ok) return;
    if (!r.Folder.empty()) Session_.Paths.sLastOpenDir = r.Folder;
    OpenFile(r.Path, &r);
}

bool TF_Main::OpenFile(const std::string& path, const TDirViewResult* chosen) {
    const TOpenKind kind = OpenKindOf(path);
    if (kind == TOpenKind::None) return false;
    TGameSession& s = Session_;
    if (kind == TOpenKind::Jigsaw) {
        TOpenRequest request;
        request.Path = path;
        TDirViewResult picked;
        if (chosen && chosen->Path == path) {
            request.Level = chosen->Level;
            request.SeedText = chosen->SeedText;
            picked.SideThumb = chosen->SideThumb;
        } else {
            // Opened without the dialog: the default level, as the dialog
            // would have shown it.
            TPreviewInput in;
            in.Path = path;
            in.DefJigP = s.Settings.DefJigP;
            in.FitAreaW = s.FieldW;
            in.FitAreaH = s.FieldH;
            TPreview preview = PreviewFile(in);
            if (!preview.Readable || !CountDefaultLevel(preview.Level)) {
                TOpenResult bad;
                bad.Error = preview.Readable ? TOpenError::BadLevel : TOpenError::File;
                bad.FileError = preview.Exists ? TJigsawError::BadMagic : TJigsawError::NotFound;
                MsgBoxOwner(this, OpenJigsawErrorText(path, bad), kMsgIconError);
                return false;
            }
            request.Level = preview.Level;
            picked.SideThumb = preview.SideThumbs[preview.Level.JigSide == 1 ? 1 : 0];
        }
        const TOpenResult r = s.OpenJigsaw(request, picked.SideThumb.Dib, BkgSource(), Host_);
        if (!r.Ok()) {
            // The running game is untouched: it plays on.
            MsgBoxOwner(this, OpenJigsawErrorText(path, r), kMsgIconError);
            return false;
        }
    } else if (s.LoadGame(path, BkgSource(), Host_) != TLoadError::None) {
        return false;  // the loader has told the player why
    }

    AddRecentFile(path);
    ShowGamePictures();
    for (int32_t win = MW_POCKET; win < MW_POCKET + kPocketCount; ++win) UpdateWindowButton(win);
    RefreshGameCommands();
    UpdateCurWinMenuCaptions();
    RedrawField();
    s.AutoSaveLastMs = Hooks.MonoClockMs();
    T_AutoSave->start();
    return true;
}

void TF_Main::ShowGamePictures() {
    const TGameSession& s = Session_;
    F_Info->SetInfoText(std::string(s.InfoText.begin(), s.InfoText.end()));
    if (s.ThumbPic.Dib.Width > 0) {
        TOwnedDib fitted;
        DrawImageFit(fitted.Dib, 256, 192, nullptr, nullptr, 0xF0F0F0, true, s.ThumbPic.Dib);
        F_Info->SetThumbnail(DibToImage(fitted.Dib));
    } else {
        F_Info->SetThumbnail(QImage());
    }
}

void TF_Main::RefreshGameCommands() {
    const bool loaded = Session_.Paths.bJigLoaded && Session_.Game != nullptr;
    SetUiEnabled(!Busy.bBusy);
    if (Hooks.OnGameCommandsChanged) Hooks.OnGameCommandsChanged(loaded);
}

// ---- Downloads and autosave -----------------------------------------------------------

void TF_Main::OfferFirstDownloaded(const std::string& firstDownloaded) {
    // The download names the file without its extension, or with one of
    // its own: the extension is replaced, ".pz4" tried before ".pz6".
    const std::string file =
        FindDownloadedJigsaw(firstDownloaded, {std::string(kExtPz4), std::string(kExtPz6)}, IsFile);
    if (file.empty()) return;
    if (MsgBoxOwner(this, Session_.Lang.GetLangText("Download", "Q_OpenFirstJigsaw"), kMsgYesNo | kMsgIconQuestion) !=
        kIdYes)
        return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    ShowOpenDialog(file, false);
}

void TF_Main::T_AutoSaveTimer() {
    if (!Session_.AutoSaveDue(Hooks.MonoClockMs(), bInAction, Busy.bBusy)) return;
    TActionScope act(bInAction);
    SaveGameFile(Session_.Paths.sAutoSave, true);
}

}  // namespace px
