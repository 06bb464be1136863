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
    TSettingsPaths sp = SettingsPathsIn(Session_.Paths.sAppDataDir, Session_.Paths.sLangDir);
    sp.bFirstRun = Session_.Paths.bFirstRun;
    sp.MovedFrom = Session_.Paths.MovedFrom;
    sp.MovedTo = Session_.Paths.MovedTo;
    // The servers are known before the settings fall back to the first.
    LoadDownloadSources(Session_.Paths.sProgDir + std::string(kDownloadSourcesFile));
    LoadSettings(Session_.Settings, Session_.Lang, sp);
    Session_.Paths.sHelpFile = Session_.Settings.sHelpFile;
    Session_.ApplyPlayOptions();
    RecaptionAllWindows(Session_.Lang);
    const TPocketTexts texts = PocketTexts(Session_.Lang);
    UpdateThumbnailCaption(Session_.Field.Wins[MW_THUMB], texts);
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i)
        UpdatePocketCaption(Session_.Field.Wins[static_cast<size_t>(i)], texts);
    // As loaded, the items show the whole paths; once a file is added during
    // the run they show names.
    ShowRecentFiles(false);
    SetUiEnabled(!Busy.bBusy);
}

void TF_Main::ShowRecentFiles(bool namesOnly) {
    for (int32_t i = 0; i < kRecentFileCount; ++i) {
        QAction* a = MI_FileLast[static_cast<size_t>(i)];
        const bool used = i < Session_.Settings.LastFileNum;
        const TRecentFile& f = Session_.Settings.RecentFiles[static_cast<size_t>(i)];
        a->setText(QString::fromStdString(RecentFileCaption(i, f, namesOnly)));
        a->setVisible(used);
        a->setEnabled(used && !Busy.bBusy);
    }
    MI_FileLastSep->setVisible(Session_.Settings.LastFileNum > 0);
}

void TF_Main::AddRecentFile(const std::string& path) {
    if (path.empty()) return;
    px::AddRecentFile(Session_.Settings.RecentFiles, Session_.Settings.LastFileNum, path);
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

void TF_Main::SetModified() { Session_.SetModified(); }

bool TF_Main::AskSaveChanges() {
    TSaveQuestion q;
    q.bModified = Session_.Settings.AutoSave.bModified != 0;
    q.sSolve = &Session_.Paths.sSolve;
    q.sAutoSave = Session_.Paths.sAutoSave;
    q.Question = Session_.Lang.GetLangText("Main Form", "Q_SaveChanges");
    q.Ask = [this](const std::string& text, int32_t flags) { return MsgBoxOwner(this, text, flags); };
    q.Save = [this](const std::string& path) { return SaveGameFile(path); };
    q.SaveAs = [this] { return SaveGameAs(); };
    return px::AskSaveChanges(q);
}

bool TF_Main::SaveGameFile(const std::string& path, bool autoSave) {
    if (!Session_.Game) {
        MsgBoxOwner(this, "Cannot save the game \"" + path + "\": " + SaveErrorText(TSaveError::BadGame),
                    kMsgIconError);
        return false;
    }
    return Session_.SaveGame(path, autoSave, Host_);
}

TBkgSource TF_Main::BkgSource() const {
    TBkgSource s;
    s.BkgPicsDir = Session_.Paths.sBkgPicsDir;
    const QSize screenSize = screen() ? screen()->availableGeometry().size() : QSize(Session_.FieldW, Session_.FieldH);
    const TFloatWin& side = Session_.Field.Wins[MW_SIDE0];
    s.Width = std::max({screenSize.width(), Session_.FieldW, side.ContentW});
    s.Height = std::max({screenSize.height(), Session_.FieldH, side.ContentH});
    return s;
}

void TF_Main::SetWindowBkg(int32_t i, int32_t value) {
    Session_.SetWindowBkg(i, value, BkgSource());
    RedrawField();
}

void TF_Main::ApplyWindowBkgs() {
    Session_.ApplyWindowBkgs(BkgSource());
    RedrawField();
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
        return QString::fromStdString(Session_.Lang.GetLangTextF("Main Form", key, {number}));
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
    if (Session_.Game && Session_.Paths.bJigLoaded) {
        const int32_t n = PieceCount(*Session_.Game);
        holds = std::any_of(Session_.Game->Pieces.begin(), Session_.Game->Pieces.begin() + n,
                            [win](const TPiece& p) { return p.Win == win; });
    }
    if (P_Toolbar)
        P_Toolbar->SetToolbarGlyph(BS_Pocket1 + (win - MW_POCKET), holds ? kGlyphPocketFull : kGlyphPocketEmpty);
    UpdateCommands();
}

void TF_Main::UpdatePocketCount(int32_t win) {
    if (win < MW_POCKET || win >= MW_POCKET + kPocketCount) return;
    px::UpdatePocketCount(Session_.Game.get(), Session_.Field.Wins[static_cast<size_t>(win)],
                          PocketTexts(Session_.Lang));
    UpdateWindowButton(win);
}

void TF_Main::ShowPocket(int32_t win, bool show) {
    px::ShowPocket(Session_.Field, Session_.Game.get(), win, show, Session_.FieldW, Session_.FieldH,
                   PocketTexts(Session_.Lang));
    UpdateWindowButton(win);
    Session_.DirtyMode = TDirtyMode::All;
    RedrawField();
}

void TF_Main::ShowHelpTopic(const std::string& topic) { px::ShowHelpTopic(Session_.Paths.sHelpFile, topic); }

void TF_Main::RedrawField() {
    TFieldScene s = Session_.Scene();
    // What the window asks for joins what play asked for: a whole redraw
    // covers everything else.
    const TDirtyMode asked = Session_.DirtyMode;
    if (asked != TDirtyMode::None && (asked == TDirtyMode::All || s.Game.Play.DirtyMode == TDirtyMode::None))
        s.Game.Play.DirtyMode = asked;
    Session_.DirtyMode = TDirtyMode::None;
    if (!I_Field || Session_.Field.FieldW <= 0 || Session_.Field.FieldH <= 0) return;
    const TBox shown = px::RedrawField(s);
    I_Field->Present(shown);
    // What play changed (a selection, the solved state, the weight) shows
    // in the menus and the toolbar.
    UpdateCommands();
}

void TF_Main::PocketContentChanged(int32_t win) {
    if (!Session_.Game) return;
    RefreshPocketContent(*Session_.Game, Session_.Field, win);
    UpdatePocketCount(win);
}

}  // namespace px
