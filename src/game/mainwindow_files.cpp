// The main window's open, save and autosave flow: the save dialog, the open
// dialog, starting a game from a jigsaw or a saved game, the offer to open
// a fresh download and the autosave tick. The decisions are plain functions
// (game/fileflow.h); here they meet the windows.
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/closequery.h"
#include "field/field_extent.h"
#include "game/fileflow.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/pocket_texts.h"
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

// A 24-bit copy of a picture of 24 or 32 bits.
void CopyPicture(const TDib& src, TOwnedDib& dst) {
    dst = TOwnedDib();
    if (src.Width <= 0 || src.Height <= 0 || !src.Bits) return;
    if (!DibCreate24(dst.Dib, src.Width, src.Height) && dst.Dib.Width != src.Width) return;
    DibCopyRect(dst.Dib, 0, 0, src.Width, src.Height, src, 0, 0);
}

}  // namespace

// ---- The dialog --------------------------------------------------------------------

TDirViewRequest TF_Main::DirViewRequest(int32_t mode) const {
    TDirViewRequest r;
    r.Mode = mode;
    r.LastDir = mode == kDirSave ? Paths.sLastSaveDir : Paths.sLastOpenDir;
    r.DefaultDir = mode == kDirSave ? Paths.sSavesPath : Paths.sJigsPath;
    r.DefJigP = Settings.DefJigP;
    r.GameInPlay = Paths.bJigLoaded && Game != nullptr;
    r.RunningSavePath = Paths.sSolve;
    r.RunningJigPath = Paths.sJig;
    r.RunningThumb = &ThumbPic.Dib;
    r.RunningPieces = Game ? Game->JigP.TotalTileNum : 0;
    // A picture is fitted to the field it will lie on.
    r.FitAreaW = FieldW;
    r.FitAreaH = FieldH;
    return r;
}

TDirViewResult TF_Main::ShowDirView(const TDirViewRequest& request) {
    if (!DirView_) {
        THomeFolders homes;
        BuildHomeFolderList({Paths.sJigsPath, Paths.sOldHomeDir, Paths.sMakerDir}, Registry, homes);
        DirView_ = std::make_unique<TF_DirView>(Lang, std::move(homes), this);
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
    if (request.Mode != kDirSave) Settings.DefJigP = result.DefJigP;
    return result;
}

// ---- Saving ------------------------------------------------------------------------

bool TF_Main::SaveGameAs() {
    if (!Game || !Paths.bJigLoaded) return false;
    const TDirViewResult r = RunDirView(DirViewRequest(kDirSave));
    if (r.RunningSaveDeleted) {
        Paths.sSolve.clear();
        SetModified();
    }
    if (!r.Ok) return false;
    const std::string target = SaveTargetPath(r.Path);
    if (target.empty()) return false;
    // The game's file changes only once the new one is written: a failed
    // save leaves the game bound to the file it had.
    if (!SaveGameFile(target)) return false;
    Paths.sSolve = target;
    Paths.sLastSaveDir = FolderOf(target);
    return true;
}

void TF_Main::DropSelection() {
    // Only a selection is dropped: deselecting also pulls pieces into view,
    // which would count an untouched game as changed.
    if (!Game || !Paths.bJigLoaded) return;
    const int32_t n = PieceCount(*Game);
    if (std::any_of(Game->Pieces.begin(), Game->Pieces.begin() + n, [](const TPiece& p) { return p.Selected != 0; }))
        DeselectAll(*Game, Field, Host);
}

void TF_Main::MI_FileSaveClick() {
    TActionScope act(bInAction);
    if (!act.Owns() || !Game || !Paths.bJigLoaded) return;
    DropSelection();
    ForgetAutoSaveTarget(Paths.sSolve, Paths.sAutoSave);
    if (!Paths.sSolve.empty())
        SaveGameFile(Paths.sSolve);
    else
        SaveGameAs();
    AddRecentFile(Paths.sSolve);
}

void TF_Main::MI_FileSaveAsClick() {
    TActionScope act(bInAction);
    if (!act.Owns() || !Game || !Paths.bJigLoaded) return;
    DropSelection();
    SaveGameAs();
    AddRecentFile(Paths.sSolve);
}

// ---- Opening ------------------------------------------------------------------------

void TF_Main::MI_FileOpenClick() {
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    ShowOpenDialog({}, false);
}

void TF_Main::MI_FileLastClick(int32_t index) {
    if (index < 0 || index >= Settings.LastFileNum || index >= kRecentFileCount) return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    // The entry may change while the dialog runs: take a copy.
    const std::string path = Settings.RecentFiles[static_cast<size_t>(index)].sPath;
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
        path = OpenDialogPreselect(Paths.sSolve, Paths.sJig, folder,
                                   ListOpenFolder ? ListOpenFolder(folder) : std::vector<std::string>{});
    }
    if (IsFile(path)) {
        Paths.sLastOpenDir = FolderOf(path);
        request.LastDir = Paths.sLastOpenDir;
    }
    request.SelectedPath = path;
    request.FileName = NameOf(path);
    TDirViewResult r = RunDirView(request);
    if (r.RunningSaveDeleted) {
        Paths.sSolve.clear();
        SetModified();
    }
    if (!r.Ok) return;
    if (!r.Folder.empty()) Paths.sLastOpenDir = r.Folder;
    OpenFile(r.Path, &r);
}

bool TF_Main::OpenFile(const std::string& path, const TDirViewResult* chosen) {
    const TOpenKind kind = OpenKindOf(path);
    if (kind == TOpenKind::None) return false;
    ApplyPlayOptions();
    int32_t side = MW_SIDE0;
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
            in.DefJigP = Settings.DefJigP;
            in.FitAreaW = FieldW;
            in.FitAreaH = FieldH;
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
        request.FieldW = FieldW;
        request.FieldH = FieldH;
        request.Relief.EmbossStyle = Settings.Opts.EmbossStyle;
        request.Relief.WoodStyle = Settings.Opts.WoodStyle;
        request.Cut.ShapeDataPath = Paths.sDatFile;
        TOpenedJigsaw opened;
        const TOpenResult r = OpenJigsaw(request, Rng, Host, opened);
        if (!r.Ok()) {
            // The running game is untouched: it plays on.
            MsgBoxOwner(this, OpenJigsawErrorText(path, r), kMsgIconError);
            return false;
        }
        Field.Opts.Relief = request.Relief;
        Field.Opts.Relief.WoodWidth = WoodWidthFor(request.Relief.WoodStyle);
        ApplyOpenedJigsaw(opened, path, picked);
    } else {
        TReliefOptions relief;
        relief.EmbossStyle = Settings.Opts.EmbossStyle;
        relief.WoodStyle = Settings.Opts.WoodStyle;
        TLoadedGame loaded;
        // The loader tells the player why a file does not load.
        if (LoadSavedGame(path, relief, loaded, Host) != TLoadError::None) return false;
        ApplyLoadedGame(loaded, path);
        PullPiecesIntoAllWindows(*Game, Field, Host);
        // A game whose pieces all lie on one side shows that side.
        const int32_t n = PieceCount(*Game);
        if (n > 0) {
            const uint8_t win = Game->Pieces[0].Win;
            const bool oneWindow = std::all_of(Game->Pieces.begin(), Game->Pieces.begin() + n,
                                               [win](const TPiece& p) { return p.Win == win; });
            if (oneWindow && win <= MW_SIDE1) side = win;
        }
    }

    SortGroupOrder(*Game);
    AddRecentFile(path);
    const TDib& picture = Game->ImageSlots[IS_PIC];
    TFloatWin& thumb = Field.Wins[MW_THUMB];
    DrawThumbnailPicture(picture, Render.ThumbDib.Dib, thumb.Client.Width, thumb.Client.Height);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        pocket.MaxW = Field.SideExtentW;
        pocket.MaxH = Field.SideExtentH;
        UpdateWindowSizeLimits(pocket);
    }
    TFieldScene scene = Scene();
    px::ShowSide(scene, side);
    ApplyWindowBkgs();

    TPlayState& play = Game->Play;
    play.HeldPiece = -1;
    play.DragState = TDragState::Idle;
    play.bSelectionHeld = 0;
    BoxClear(play.RubberBand);
    play.bSolved = 0;
    EndDragLayer(scene);
    Render.WeightFollowsMouse = false;
    Render.Weight.Placing = 0;  // a weight being placed when another game opens is not carried over
    RefreshGameCommands();
    UpdateCurWinMenuCaptions();

    DirtyMode = TDirtyMode::All;
    RedrawField();
    Settings.AutoSave.bModified = 0;
    Settings.AutoSave.bAutoModified = 0;
    AutoSaveLastMs = MonoClockMs();
    T_AutoSave->start();
    return true;
}

void TF_Main::ApplyOpenedJigsaw(TOpenedJigsaw& opened, const std::string& path, const TDirViewResult& chosen) {
    // A new game starts with the pockets closed; the thumbnail and the
    // magnifier stay open, moved to the top left.
    const bool thumbShown = Field.Wins[MW_THUMB].Visible != 0;
    const bool glassShown = Field.GlassWin.Visible != 0;
    for (int32_t k = 0; k < kPocketCount; ++k) {
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        if (pocket.Visible) SetWindowVisible(Field, MW_POCKET + k, false);
    }
    Game = std::make_unique<TGameState>(std::move(opened.Game));
    Game->Play.WeightPiece = -1;
    Paths.sJig = path;
    Paths.sJigName = opened.JigName;
    Paths.sSolve.clear();
    Paths.bJigLoaded = true;

    ShowGamePictures(std::move(opened.InfoText), chosen.SideThumb.Dib, opened.SideExtentW, opened.SideExtentH);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        const int32_t win = MW_POCKET + k;
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(win)];
        pocket.PieceCount = 0;
        UpdatePocketCaption(pocket, PocketTexts(Lang));
        px::UpdateWindowExtent(*Game, Field, win);
        UpdateWindowButton(win);
    }
    ReshowThumbAndGlass(thumbShown, glassShown);
}

void TF_Main::ReshowThumbAndGlass(bool thumbShown, bool glassShown) {
    // Whatever the game opened, the thumbnail and the magnifier that were
    // open come back at the top left, the thumbnail in front.
    if (thumbShown) {
        BoxSetXYWH(Field.Wins[MW_THUMB].Bounds, 0, 0, Field.Wins[MW_THUMB].Bounds.Width,
                   Field.Wins[MW_THUMB].Bounds.Height);
        LayoutWindow(Field.Wins[MW_THUMB]);
        SetWindowVisible(Field, MW_THUMB, true);
        BringWindowToFront(Field, MW_THUMB);
    }
    if (glassShown) {
        BoxSetXYWH(Field.GlassWin.Bounds, 0, 0, Field.GlassWin.Bounds.Width, Field.GlassWin.Bounds.Height);
        LayoutWindow(Field.GlassWin);
        SetWindowVisible(Field, MW_GLASS, true);
    }
}

void TF_Main::ApplyLoadedGame(TLoadedGame& loaded, const std::string& path) {
    const bool thumbShown = Field.Wins[MW_THUMB].Visible != 0;
    const bool glassShown = Field.GlassWin.Visible != 0;
    Game = std::make_unique<TGameState>(std::move(loaded.Game));
    Paths.sSaveJigName = loaded.Header.JigName;
    Paths.sJig = loaded.Header.JigName;
    Paths.sJigName = loaded.Header.JigName;
    Paths.sSolve = path;
    Paths.bJigLoaded = true;
    Settings.Bkg = loaded.Bkg;
    Settings.PlaySettings = loaded.PlaySettings;
    Field.Opts.Relief = loaded.Relief;

    TDib thumb;
    DibInit(thumb);
    if (loaded.Header.Thumbnail) DibAttach(loaded.Header.Thumbnail.get(), thumb);
    const TDib& picture = Game->ImageSlots[IS_PIC];
    ShowGamePictures(std::move(loaded.InfoText), thumb, picture.Width, picture.Height);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        const int32_t win = MW_POCKET + k;
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(win)];
        const TPocketState& saved = loaded.Pockets[static_cast<size_t>(k)];
        pocket.MaxW = Field.SideExtentW;
        pocket.MaxH = Field.SideExtentH;
        UpdateWindowSizeLimits(pocket);
        pocket.PieceCount = 0;
        SetWindowVisible(Field, win, false);
        UpdatePocketCaption(pocket, PocketTexts(Lang));
        if (saved.Visible) SetWindowVisible(Field, win, true);
        BoxSetLTRB(pocket.Bounds, saved.Left, saved.Top, saved.Right, saved.Bottom);
        SetWindowClientSize(pocket, false, 0, 0);
        if (saved.HasScroll()) {
            pocket.ScrollX = saved.ScrollX;
            pocket.ScrollY = saved.ScrollY;
        }
        px::UpdateWindowExtent(*Game, Field, win);
        UpdatePocketCount(win);
    }
    ReshowThumbAndGlass(thumbShown, glassShown);
    KeepWindowsInField(Field);
}

void TF_Main::ShowGamePictures(std::vector<uint8_t> info, const TDib& thumb, int32_t extentW, int32_t extentH) {
    InfoText = std::move(info);
    F_Info->SetInfoText(std::string(InfoText.begin(), InfoText.end()));
    CopyPicture(thumb, ThumbPic);
    if (ThumbPic.Dib.Width > 0) {
        TOwnedDib fitted;
        DrawImageFit(fitted.Dib, 256, 192, nullptr, nullptr, 0xF0F0F0, true, ThumbPic.Dib);
        F_Info->SetThumbnail(DibToImage(fitted.Dib));
    } else {
        F_Info->SetThumbnail(QImage());
    }
    const TDib& picture = Game->ImageSlots[IS_PIC];
    SetSideWindowsExtent(Field, extentW, extentH);
    px::SetupThumbnailWindow(Field, picture.Width, picture.Height, Render.ThumbDib.Dib);
}

void TF_Main::ApplyPlayOptions() {
    Field.Opts.StuckKoef = Settings.Opts.iStuckKoef;
    Field.Opts.ShowJoin = Settings.bShowJoin;
    Render.WoodColor = Settings.Opts.WoodColor;
}

void TF_Main::RefreshGameCommands() {
    const bool loaded = Paths.bJigLoaded && Game != nullptr;
    SetUiEnabled(!Busy.bBusy);
    if (OnGameCommandsChanged) OnGameCommandsChanged(loaded);
}

// ---- Downloads and autosave -----------------------------------------------------------

void TF_Main::OfferFirstDownloaded(const std::string& firstDownloaded) {
    // The download names the file without its extension, or with one of
    // its own: the extension is replaced, ".pz4" tried before ".pz6".
    const std::string file =
        FindDownloadedJigsaw(firstDownloaded, {std::string(kExtPz4), std::string(kExtPz6)}, IsFile);
    if (file.empty()) return;
    if (MsgBoxOwner(this, Lang.GetLangText("Download", "Q_OpenFirstJigsaw"), kMsgYesNo | kMsgIconQuestion) != kIdYes)
        return;
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    DropSelection();
    ShowOpenDialog(file, false);
}

void TF_Main::T_AutoSaveTimer() {
    TAutoSaveTick t;
    t.JigLoaded = Paths.bJigLoaded && Game != nullptr;
    t.Enabled = Settings.AutoSave.bEnabled != 0;
    t.AutoModified = Settings.AutoSave.bAutoModified != 0;
    t.InAction = bInAction;
    t.Busy = Busy.bBusy;
    t.Saving = bSaving;
    t.NowMs = MonoClockMs();
    t.LastSaveMs = AutoSaveLastMs;
    t.IntervalMs = AutoSaveIntervalMs(Settings.AutoSave.iIntervalMin);
    if (DecideAutoSave(t) != TAutoSaveStep::Save) return;
    // Counted from the attempt: a save that fails is tried again a whole
    // interval later, not on every tick.
    AutoSaveLastMs = t.NowMs;
    TActionScope act(bInAction);
    SaveGameFile(Paths.sAutoSave, true);
}

}  // namespace px
