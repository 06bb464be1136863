#pragma once
// TF_Main, the game's main window: shows a game session (game/session.h:
// the running game and what it is played with) in the few parts that show
// it (the field area, the progress panel, the menus and toolbar), and runs
// the dialogs around the session's flows. The services other windows call
// are in mainwindow_services.cpp, the open, save and autosave dialogs in
// mainwindow_files.cpp.
#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "engine/openjigsaw.h"
#include "field/floatwin.h"
#include "field/play.h"
#include "field/render.h"
#include "field/winbkg.h"
#include "game/commandmenu.h"
#include "game/closequery.h"
#include "game/commands.h"
#include "game/play_qt.h"
#include "game/progress.h"
#include "game/session.h"
#include "game/windowhost.h"
#include "library/dirview_parvex.h"
#include "platform/registry_store.h"

class QAction;
class QTimer;

namespace px {

class TConsolePanel;
class TFieldCanvas;
class TF_Download;
class TF_Info;
class TF_Options;
class TToolbar;

// What the window is started with: the program folder and the registry
// that answers the user's folders.
struct TStartEnv {
    std::string ProgDir;
    const TRegistryStore* Registry = nullptr;
};

// Where the window's dialogs and clock are plugged in: the window fills
// them with the real ones; the start sequence and the tests put their own.
struct TMainHooks {
    // The open/save dialog as the flow shows it.
    std::function<TDirViewResult(const TDirViewRequest&)> RunDirView;
    // The files a folder lists in the open dialog (its first filter).
    std::function<std::vector<std::string>(const std::string& folder)> ListOpenFolder;
    // The autosave timer's clock: monotonic milliseconds.
    std::function<int64_t()> MonoClockMs;
    // Called when the game commands' enabling changes (the command table
    // plugs in here); gets whether a game is loaded.
    std::function<void(bool gameLoaded)> OnGameCommandsChanged;
    // The save dialog of the solved picture, given the suggested path; the
    // chosen path, empty on Cancel.
    std::function<std::string(const std::string& suggested)> RunSolvedImageDialog;
    // The quick-help box lives with the start sequence.
    std::function<void()> QuickHelpCommand;
};

class TF_Main : public QMainWindow, private TSessionView {
    Q_OBJECT
public:
    explicit TF_Main(const TStartEnv& env, QWidget* parent = nullptr);
    ~TF_Main() override;

    // The session this window shows, and the engine's host that serves it.
    TGameSession& Session() { return Session_; }
    const TGameSession& Session() const { return Session_; }
    TWindowHost& Host() { return Host_; }
    // The window's only public state: what is plugged into it.
    TMainHooks Hooks;

    // ---- Start-up, after the windows exist --------------------------------
    // Deletes the temporary files an interrupted save left in the
    // saved-games folder, beside the settings and beside the report.
    void RemoveStaleSaves();
    // Defaults, then the settings file; the language; the recent files.
    void LoadSettingsAndLanguage();

    // ---- Close, resize, full screen -----------------------------------------
    bool FormCloseQuery();
    void FormResize();
    // The screen's work area changed (a panel moved).
    void WorkAreaChanged();
    void SetFullScreen(bool on);

    // ---- Services ----------------------------------------------------------------
    void AddRecentFile(const std::string& path);
    void ShowProgress(const std::string& caption, int32_t max) override;
    void StepProgress(int32_t pos) override;
    void HideProgress() override;
    void SetUiEnabled(bool enabled);
    void SetModified() override;
    // True when the caller may go on past unsaved changes: nothing to save,
    // saved, or dropped by the player. A save that fails or is cancelled
    // gives false: changes are never thrown away silently.
    bool AskSaveChanges();
    // Saves the game to path; false (after saying why) when it failed.
    bool SaveGameFile(const std::string& path, bool autoSave = false);
    void SetWindowBkg(int32_t i, int32_t value);
    void ApplyWindowBkgs();
    int32_t CurrentWindow() const { return GetCurrentWindow(Session_.Field); }
    void UpdateCurWinMenuCaptions() override;
    void UpdatePocketCount(int32_t win);
    void UpdateWindowButton(int32_t win);
    void ShowPocket(int32_t win, bool show) override;
    void ShowHelpTopic(const std::string& topic);
    // Redraws the field as DirtyMode (or the game's own) says and shows
    // what changed.
    void RedrawField() override;
    void PocketContentChanged(int32_t win) override;

    // ---- Open, save, autosave (mainwindow_files.cpp) -------------------------
    // The save dialog; true when the game was saved to the chosen file.
    bool SaveGameAs();
    // Asks to save changes, then opens a file through the open dialog with
    // path preselected (empty: the current game's file, else the first one
    // listed); with direct, a saved game opens at once.
    void ShowOpenDialog(const std::string& path, bool direct);
    // Starts a game from a jigsaw or a saved game; the dialog's choice, when
    // given, sets a jigsaw's level, side and seed, else the default level.
    // A file that does not open keeps the running game. True when opened.
    bool OpenFile(const std::string& path, const TDirViewResult* chosen = nullptr);
    // After the download dialog: offers the first jigsaw it fetched.
    void OfferFirstDownloaded(const std::string& firstDownloaded);
    void T_AutoSaveTimer();
    void MI_FileOpenClick();
    void MI_FileSaveClick();
    void MI_FileSaveAsClick();
    void MI_FileLastClick(int32_t index);
    // Switches the game's commands on or off from the state: the one place
    // the menus and toolbar follow an open.
    void RefreshGameCommands() override;


    // ---- Mouse play (mainwindow_play.cpp) ----------------------------------------
    // The play handlers' view of the records, brought up to date: the field
    // events and the commands that start play actions (the weight) use it.
    TPlayContext& PlayContext();
    // The field canvas's events go through here.
    TPlayInput& FieldInput();
    // Recomposes one area of the field and shows it.
    void RedrawFieldBox(const TBox& box) override;
    // The puzzle is solved: the finish box, and on its Save the solved
    // picture.
    void ShowFinishDialog() override;
    // Asks for a file in the pictures folder and writes the solved picture
    // there; false when nothing was written.
    bool AskAndSaveSolvedImage();

    // ---- What the window shows and where it stands ----------------------------------
    QWidget* FieldArea() const { return P_Field; }
    TFieldCanvas* FieldCanvas() const { return I_Field; }
    TProgressPanel* Progress() const { return P_Progress; }
    TToolbar* Toolbar() const { return P_Toolbar; }
    TConsolePanel* ConsolePanel() const { return P_Console; }
    QTimer* AutoSaveTimer() const { return T_AutoSave; }
    QAction* RecentFileItem(int32_t i) const { return MI_FileLast[static_cast<size_t>(i)]; }
    QAction* RecentFilesSeparator() const { return MI_FileLastSep; }
    QAction* PocketItem(int32_t k) const { return MI_Pockets[static_cast<size_t>(k)]; }
    const TCommandActions& CommandActions() const { return Commands; }
    // The command flags as last applied: the key dispatch reads them.
    const TCommandFlags& AppliedCommandFlags() const { return CommandFlags; }
    const TBusyState& BusyState() const { return Busy; }
    bool InAction() const { return bInAction; }
    bool UiEnabled() const { return bUiEnabled; }
    bool FullScreen() const { return bFullScreen; }
    // The window is shown and laid out: resizes reach the field from now on.
    void SetFormReady(bool ready) { bFormReady = ready; }
    // Holds the window as a command does while it runs (autosave and other
    // commands wait), and as long work does.
    TActionScope HoldAction() { return TActionScope(bInAction); }
    TBusyScope HoldBusy() { return TBusyScope(Busy); }

    // ---- Commands: the popup menu, the toolbar and the keys ------------------
    // (mainwindow_commands.cpp, mainwindow_commands_game.cpp). Every menu
    // item, toolbar button and shortcut runs its row through RunCommand.
    void SetupCommands();
    void RunCommand(TCommand command, int32_t tag, int32_t row);
    // A row as its menu item would run it: nothing when it is disabled.
    void RunCommandRow(int32_t row);
    TCommandState CommandState() const;
    // Menu items and toolbar buttons follow the state.
    void UpdateCommands();
    void MI_MenuClick();
    void MI_FileDownloadClick();
    // The download dialog; gives the first jigsaw it saved ("" none).
    std::string RunDownloadDialog();
    void MI_FileSaveImageClick();
    void MI_GameSideClick(int32_t side);
    void MI_GameThumbClick();
    void MI_GameGlassClick();
    void MI_GameBkgClick(bool allWindows);
    void MI_GameInfoClick();
    void MI_GameSelectAllClick();
    void MI_GameArrangeClick();
    void MI_GameGatherClick();
    void MI_GameWeightClick();
    void MI_PocketsPocketClick(int32_t pocket);
    void MI_PocketsLayoutClick(bool tile);
    void MI_OptionsClick();
    void MI_HelpQuickClick();
    void MI_HelpHomePageClick(bool productPage);
    void MI_HelpReportClick();
    void MI_FullScreenClick();
    void SwapSides();
    void ShowConsole(bool show);
    void ConsoleCommand(const QString& text);
    // Rebuilds the pieces' relief for the emboss and wood styles in force.
    void RebuildReliefs(bool embossChanged);
    // The background texture for code loaded at field size; false when it
    // cannot be read.
    bool BkgTexLoad(int32_t code);
    // The file the system report is written to (the documents folder).
    std::string ReportPath() const;
    // ---- end of the commands block -------------------------------------------

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // ---- What the host asks of the window (TSessionView) ----------------------
    int32_t ShowMessage(const std::string& text, int32_t flags) override;
    void SetFieldCursor(TFieldCursor cursor) override;
    void ResetToolbarHover() override;
    void MainWindowSize(int32_t& w, int32_t& h) override;
    void ResizeMainWindow(int32_t w, int32_t h) override;

    TGameSession Session_;
    TWindowHost Host_{Session_, *this};
    TMouseState Mouse;

    // ---- The window's own state ----------------------------------------------
    TBusyState Busy;
    bool bInAction = false;
    bool bFormReady = false;
    bool bInLayout = false;
    // Full screen was switched: the next change of the field's size carries
    // every group to its place relative to the new field.
    bool bRescaleOnFieldResize = false;
    bool bFullScreen = false;

    QWidget* P_Field = nullptr;  // the field area; the field canvas fills it
    TFieldCanvas* I_Field = nullptr;
    TF_Info* F_Info = nullptr;      // the picture information box; open fills its text and thumbnail
    QTimer* T_AutoSave = nullptr;
    TProgressPanel* P_Progress = nullptr;
    // The recent-file, separator and pocket items of the popup menu, by
    // their own names (the command table makes them).
    std::array<QAction*, kRecentFileCount> MI_FileLast{};
    QAction* MI_FileLastSep = nullptr;
    std::array<QAction*, kPocketCount> MI_Pockets{};

    TToolbar* P_Toolbar = nullptr;
    TConsolePanel* P_Console = nullptr;
    TCommandActions Commands;
    TCommandFlags CommandFlags;  // as last applied: the key dispatch reads it
    TKeyDispatcher KeyDispatcher;
    std::unique_ptr<TF_Options> F_Options;
    bool bUiEnabled = true;

    void FormCreate(const TStartEnv& env);
    void FormDestroy();
    void ShowRecentFiles(bool namesOnly);
    TBkgSource BkgSource() const;
    TDirViewResult ShowDirView(const TDirViewRequest& request);
    TDirViewRequest DirViewRequest(int32_t mode) const;
    // The new game's info text and thumbnail go to the info box.
    void ShowGamePictures();
    void DropSelection();

    std::unique_ptr<TBusyScope> ProgressBusy_;
    std::unique_ptr<TF_DirView> DirView_;
    // Made at its first showing and kept: the mode, size and place the
    // player left it with are there the next time.
    std::unique_ptr<TF_Download> Download_;
    // Mouse play's context and the canvas's translator over it, made again
    // when another game is in play.
    void InitPlay();
    std::unique_ptr<TPlayContext> PlayCtx_;
    std::unique_ptr<TPlayInput> PlayInput_;
};

}  // namespace px
