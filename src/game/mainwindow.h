#pragma once
// TF_Main, the game's main window: owns the game's records (paths,
// settings, language, the field's floating windows, the running game) and
// the few parts that show them (the field area, the progress panel), and
// wires them. The services other windows call are in mainwindow_services.cpp.
#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "engine/random.h"
#include "game/floatwin.h"
#include "game/paths.h"
#include "game/progress.h"
#include "game/winbkg.h"
#include "game/windowhost.h"
#include "platform/registry_store.h"
#include "settings/lang.h"
#include "settings/setengine.h"

class QAction;

namespace px {

// What the window is started with: the program folder and the registry
// that answers the user's folders.
struct TStartEnv {
    std::string ProgDir;
    const TRegistryStore* Registry = nullptr;
};

class TF_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Main(const TStartEnv& env, QWidget* parent = nullptr);
    ~TF_Main() override;

    // ---- Start-up, after the windows exist --------------------------------
    // Deletes what an interrupted save left in the saved-games folder.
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
    void ShowProgress(const std::string& caption, int32_t max);
    void StepProgress(int32_t pos);
    void HideProgress();
    void SetUiEnabled(bool enabled);
    bool SetModified();
    bool AskSaveChanges();
    // Saves the game to path; false (after saying why) when it failed.
    bool SaveGameFile(const std::string& path);
    void SetWindowBkg(int32_t i, int32_t value);
    void ApplyWindowBkgs();
    int32_t CurrentWindow() const { return GetCurrentWindow(Field); }
    void UpdateCurWinMenuCaptions();
    void UpdatePocketCount(int32_t win);
    void UpdateWindowButton(int32_t win);
    void ShowPocket(int32_t win, bool show);
    void ShowHelpTopic(const std::string& topic);
    // Redraws the field as DirtyMode says; the field canvas plugs in here.
    void RedrawField();

    // ---- The records ---------------------------------------------------------------
    const TRegistryStore& Registry;
    TPaths Paths;
    TSettings Settings;
    TLanguage Lang;
    TFieldWindows Field;
    TWinSkins Skins;
    std::unique_ptr<TGameState> Game;  // null until a game is opened
    TOwnedDib ThumbPic;                // the open game's thumbnail
    std::vector<uint8_t> InfoText;
    TBkgTexture BkgTex;
    TRandom Rng;
    TBusyState Busy;
    TWindowHost Host{*this};
    int32_t FieldW = 0;
    int32_t FieldH = 0;
    uint8_t DirtyMode = 0;  // before a game exists; the game's own once it does
    bool bInAction = false;
    bool bFormReady = false;
    bool bInLayout = false;
    bool bFullScreen = false;

    QWidget* P_Field = nullptr;  // the field area; the field canvas fills it
    TProgressPanel* P_Progress = nullptr;
    std::array<QAction*, kRecentFileCount> MI_FileLast{};
    QAction* MI_FileLastSep = nullptr;
    std::array<QAction*, kPocketCount> MI_Pockets{};

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate(const TStartEnv& env);
    void FormDestroy();
    void CreateActions();
    void ShowRecentFiles(bool namesOnly);
    TBkgSource BkgSource() const;

    std::unique_ptr<TBusyScope> ProgressBusy_;
};

// Removes or restores a top-level window's title bar and frame.
void HideFormFrame(QWidget& form);
void ShowFormFrame(QWidget& form);

}  // namespace px
