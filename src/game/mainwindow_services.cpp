// The main window's services: recent files, backgrounds, pockets, the
// progress panel, the changed-game flags, saving on the save question, help.
#include <QAction>
#include <QScreen>

#include <algorithm>

#include "engine/savegame.h"
#include "engine/savegame_file.h"
#include "game/closequery.h"
#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/pocket_texts.h"
#include "game/recentfiles.h"
#include "game/shell.h"
#include "game/toolbar.h"
#include "download/download_sources.h"
#include "settings/lang_recaption.h"

namespace px {

void TF_Main::LoadSettingsAndLanguage() {
    TSettingsPaths sp = SettingsPathsIn(Paths.sAppDataDir, Paths.sLangDir);
    sp.bFirstRun = Paths.bFirstRun;
    sp.MovedFrom = Paths.MovedFrom;
    sp.MovedTo = Paths.MovedTo;
    // The servers are known before the settings fall back to the first.
    LoadDownloadSources(Paths.sProgDir + std::string(kDownloadSourcesFile));
    LoadSettings(Settings, Lang, sp);
    Paths.sHelpFile = Settings.sHelpFile;
    ApplyPlayOptions();
    RecaptionAllWindows(Lang);
    UpdateThumbnailCaption(Field.Wins[MW_THUMB], PocketTexts(Lang));
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i)
        UpdatePocketCaption(Field.Wins[static_cast<size_t>(i)], PocketTexts(Lang));
    // As loaded, the items show the whole paths; once a file is added during
    // the run they show names.
    ShowRecentFiles(false);
    SetUiEnabled(!Busy.bBusy);
}

void TF_Main::ShowRecentFiles(bool namesOnly) {
    for (int32_t i = 0; i < kRecentFileCount; ++i) {
        QAction* a = MI_FileLast[static_cast<size_t>(i)];
        const bool used = i < Settings.LastFileNum;
        const TRecentFile& f = Settings.RecentFiles[static_cast<size_t>(i)];
        a->setText(QString::fromStdString(RecentFileCaption(i, f, namesOnly)));
        a->setVisible(used);
        a->setEnabled(used && !Busy.bBusy);
    }
    MI_FileLastSep->setVisible(Settings.LastFileNum > 0);
}

void TF_Main::AddRecentFile(const std::string& path) {
    if (path.empty()) return;
    px::AddRecentFile(Settings.RecentFiles, Settings.LastFileNum, path);
    ShowRecentFiles(true);
}

void TF_Main::ShowProgress(const std::string& caption, int32_t max) {
    if (!ProgressBusy_) ProgressBusy_ = std::make_unique<TBusyScope>(Busy);
    P_Progress->Start(QString::fromStdString(caption), max, P_Field->rect());
    ProcessPendingMessages();
}

void TF_Main::StepProgress(int32_t pos) {
    P_Progress->Step(pos);
    ProcessPendingMessages();
}

void TF_Main::HideProgress() {
    P_Progress->hide();
    ProgressBusy_.reset();  // hands the commands back and eats input held meanwhile
    ProcessPendingMessages();
}

void TF_Main::SetUiEnabled(bool enabled) {
    // Every menu item and toolbar button follows the state through the
    // command table; long work turns them all off at once.
    bUiEnabled = enabled;
    UpdateCommands();
}

bool TF_Main::SetModified() {
    Settings.AutoSave.bModified = 1;
    Settings.AutoSave.bAutoModified = 1;
    return true;
}

bool TF_Main::AskSaveChanges() {
    TSaveQuestion q;
    q.bModified = Settings.AutoSave.bModified != 0;
    q.sSolve = &Paths.sSolve;
    q.sAutoSave = Paths.sAutoSave;
    q.Question = Lang.GetLangText("Main Form", "Q_SaveChanges");
    q.Ask = [this](const std::string& text, int32_t flags) { return MsgBoxOwner(this, text, flags); };
    q.Save = [this](const std::string& path) { return SaveGameFile(path); };
    q.SaveAs = [this] { return SaveGameAs(); };
    return px::AskSaveChanges(q);
}

bool TF_Main::SaveGameFile(const std::string& path, bool autoSave) {
    TSaveOutcome out;
    if (!Game) {
        MsgBoxOwner(this, "Cannot save the game \"" + path + "\": " + SaveErrorText(TSaveError::BadGame),
                    kMsgIconError);
        return false;
    }
    TSaveContext ctx;
    ctx.JigName = Paths.sJigName;
    ctx.Bkg = Settings.Bkg;
    ctx.PlaySettings = Settings.PlaySettings;
    for (int32_t k = 0; k < kSavedPockets; ++k) {
        const TFloatWin& w = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        TPocketState& p = ctx.Pockets[static_cast<size_t>(k)];
        p.Visible = w.Visible;
        p.Left = w.Bounds.Left;
        p.Top = w.Bounds.Top;
        p.Right = w.Bounds.Right;
        p.Bottom = w.Bounds.Bottom;
        p.ScrollX = w.ScrollX;
        p.ScrollY = w.ScrollY;
    }
    ctx.Thumbnail = &ThumbPic.Dib;
    ctx.InfoText = InfoText;
    TSaveRequest request;
    request.Path = path;
    request.AutoSavePath = Paths.sAutoSave;
    request.Auto = autoSave;
    TSaveFlags flags{Settings.AutoSave.bModified != 0, Settings.AutoSave.bAutoModified != 0};
    // The autosave timer waits while this is set; the progress panel lets
    // its ticks through meanwhile.
    bSaving = true;
    out = SaveGame(*Game, ctx, request, flags, Host, DiskFileSystem());
    bSaving = false;
    Settings.AutoSave.bModified = flags.bModified;
    Settings.AutoSave.bAutoModified = flags.bAutoModified;
    return out.Ok();
}

TBkgSource TF_Main::BkgSource() const {
    TBkgSource s;
    s.BkgPicsDir = Paths.sBkgPicsDir;
    const QSize screenSize = screen() ? screen()->availableGeometry().size() : QSize(FieldW, FieldH);
    const TFloatWin& side = Field.Wins[MW_SIDE0];
    s.Width = std::max({screenSize.width(), FieldW, side.ContentW});
    s.Height = std::max({screenSize.height(), FieldH, side.ContentH});
    return s;
}

void TF_Main::SetWindowBkg(int32_t i, int32_t value) {
    px::SetWindowBkg(Field, Settings.Bkg, BkgTex, BkgSource(), i, value);
    SyncBkgTexture();
    DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::ApplyWindowBkgs() {
    px::ApplyWindowBkgs(Field, Settings.Bkg, BkgTex, BkgSource());
    SyncBkgTexture();
    DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::SyncBkgTexture() {
    // The drawing holds its own copy, so the texture it paints never
    // changes under it between two redraws.
    if (BkgTex.Code == 0)
        Render.BkgTexture = TOwnedDib();
    else
        Render.BkgTexture = BkgTex.Pic;
}

void TF_Main::UpdateCurWinMenuCaptions() {
    // The game menu's items are made by the command table; they are found
    // here by name.
    const int32_t n = CurrentWindow();
    const bool pocket = n >= MW_POCKET;
    const std::string bkgKey = pocket ? "MI_GameBkgPocket%d" : "MI_GameBkgWin%d";
    const std::string allKey = pocket ? "MI_GameSelectAllPocket%d" : "MI_GameSelectAllWin%d";
    const int32_t number = pocket ? n - 1 : n + 1;
    const auto caption = [&](const std::string& key) {
        return QString::fromStdString(Lang.GetLangTextF("Main Form", key, {number}));
    };
    // Set only on a change: the toolbar's hints follow every change of the
    // items, and this runs after every redraw.
    const auto set = [](QAction* a, const QString& text) {
        if (a && a->text() != text) a->setText(text);
    };
    set(Commands.Actions[px::MI_GameBkgCur], caption(bkgKey));
    set(Commands.Actions[px::MI_GameSelectAll], caption(allKey));
}

void TF_Main::UpdateWindowButton(int32_t win) {
    if (win < MW_POCKET || win >= MW_POCKET + kPocketCount) return;
    // The pocket's button shows whether the pocket holds pieces; its tick
    // and latch follow the command state.
    bool holds = false;
    if (Game && Paths.bJigLoaded) {
        const int32_t n = PieceCount(*Game);
        holds = std::any_of(Game->Pieces.begin(), Game->Pieces.begin() + n,
                            [win](const TPiece& p) { return p.Win == win; });
    }
    if (P_Toolbar) P_Toolbar->SetToolbarGlyph(BS_Pocket1 + (win - MW_POCKET), holds ? kGlyphPocketFull : kGlyphPocketEmpty);
    UpdateCommands();
}

void TF_Main::UpdatePocketCount(int32_t win) {
    if (win < MW_POCKET || win >= MW_POCKET + kPocketCount) return;
    px::UpdatePocketCount(Game.get(), Field.Wins[static_cast<size_t>(win)], PocketTexts(Lang));
    UpdateWindowButton(win);
}

void TF_Main::ShowPocket(int32_t win, bool show) {
    px::ShowPocket(Field, Game.get(), win, show, FieldW, FieldH, PocketTexts(Lang));
    UpdateWindowButton(win);
    DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::ShowHelpTopic(const std::string& topic) { px::ShowHelpTopic(Paths.sHelpFile, topic); }

TFieldScene TF_Main::Scene() {
    TGameState& game = Game ? *Game : NoGame_;
    return TFieldScene{game, Field, Render, Paths.bJigLoaded && Game != nullptr};
}

void TF_Main::RedrawField() {
    TFieldScene s = Scene();
    // What the window asks for joins what play asked for: a whole redraw
    // covers everything else.
    if (DirtyMode != TDirtyMode::None && (DirtyMode == TDirtyMode::All || s.Game.Play.DirtyMode == TDirtyMode::None)) s.Game.Play.DirtyMode = DirtyMode;
    DirtyMode = TDirtyMode::None;
    if (!I_Field || Field.FieldW <= 0 || Field.FieldH <= 0) return;
    const TBox shown = px::RedrawField(s);
    I_Field->Present(shown);
    // What play changed (a selection, the solved state, the weight) shows
    // in the menus and the toolbar.
    UpdateCommands();
}

void TF_Main::RedrawDragLayer(TDragLayerMode mode) {
    TFieldScene s = Scene();
    px::RedrawDragLayer(s, mode);
}

void TF_Main::MoveDragLayer(bool windowChanged) {
    TFieldScene s = Scene();
    px::MoveDragLayer(s, windowChanged);
}

void TF_Main::UpdateWindowExtent(int32_t win) {
    if (Game) px::UpdateWindowExtent(*Game, Field, win);
}

void TF_Main::PocketContentChanged(int32_t win) {
    if (!Game) return;
    RefreshPocketContent(*Game, Field, win);
    UpdatePocketCount(win);
}

}  // namespace px
