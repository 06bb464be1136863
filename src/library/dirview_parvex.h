#pragma once
// TF_DirView: the one dialog through which the player opens a jigsaw or a
// saved game and chooses the file a game is saved to. The open and save
// flow of the main window drives it through a plain request and reads a
// plain result; the rules it follows are plain functions
// (dirview_rules.h), its thumbnails are read off the UI thread
// (dirview_thumbs.h), the selected file is read without a widget
// (dirview_preview.h), and the level page (levelpage.h) shows it and takes
// the player's level. This file is only the view.
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/floatwin_record.h"
#include "engine/piecegrid.h"
#include "library/dirview_folders.h"
#include "library/dirview_preview.h"
#include "library/dirview_rules.h"
#include "library/dirview_thumbs.h"
#include "library/homes.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace px {

class TLanguage;
class TS_LevelPage;
class TThumbModel;

// What the flow hands the dialog before each showing.
struct TDirViewRequest {
    int32_t Mode = kDirOpen;
    std::string SelectedPath;  // the file to preselect; may be empty
    std::string FileName;      // the name box's text (open mode)
    std::string LastDir;       // the folder of the last open (or save); used when it exists
    std::string DefaultDir;    // else this: the jigsaw (or saved-games) folder
    TJigParams DefJigP;        // the default level a jigsaw is shown with (from the settings)
    bool GameInPlay = false;   // a game is loaded
    std::string RunningSavePath;  // the running game's saved-game file; may be empty
    std::string RunningJigPath;   // the running game's jigsaw file
    // Save mode: the running game's thumbnail and piece count.
    const TDib* RunningThumb = nullptr;
    int32_t RunningPieces = 0;
    // The area a fitted picture must fit; 0: the screen's work area.
    int32_t FitAreaW = 0;
    int32_t FitAreaH = 0;
};

// What the dialog leaves, read after it closed (OK or Cancel).
struct TDirViewResult {
    bool Ok = false;
    std::string Path;    // the chosen file
    std::string Folder;  // the folder it was chosen in, ending with "/"
    // Open mode: the level the file is opened at (for a jigsaw the one
    // chosen on the level page, with the file's header and the chosen side;
    // for a saved game its own), the seed box's text when it is shown and
    // not empty, and the chosen side's thumbnail at full size.
    TJigParams Level;
    std::optional<std::string> SeedText;
    TOwnedDib SideThumb;
    // The running game's saved-game file was deleted from the list: the
    // flow forgets that file and counts the game as unsaved.
    bool RunningSaveDeleted = false;
    // The default level after this showing, OK or Cancel: every choice on
    // the level page goes into it at once, as the player's new default. The
    // caller keeps it in the settings.
    TJigParams DefJigP;
};

// How the dialog asks and tells; every hook may be left empty (messages then
// use plain message boxes, the extra buttons are hidden).
enum class TDirAsk : uint8_t { Warning, OkCancel, YesNo };
struct TDirViewHooks {
    // True when the player accepted (OK or Yes); warnings ignore it.
    std::function<bool(const std::string& text, TDirAsk kind)> Message;
    // Shows the download dialog; gives the path of the first jigsaw it
    // stored ("" none).
    std::function<std::string()> ShowDownloads;
    std::function<void(const std::string& topic)> ShowHelp;
    // Deletes one listed file; false when it could not. Left empty, the file
    // is removed from the disk (tests make a deletion fail here).
    std::function<bool(const std::string& path)> RemoveFile = nullptr;
};

class TF_DirView : public QDialog {
    Q_OBJECT
public:
    TF_DirView(const TLanguage& lang, THomeFolders homes, QWidget* parent = nullptr);
    ~TF_DirView() override;

    void SetHooks(TDirViewHooks hooks);

    // Prepares a showing (what activation does), shows the dialog modally and
    // gives its result.
    TDirViewResult Run(const TDirViewRequest& request);
    // The two halves of Run, for callers that show it themselves.
    void Load(const TDirViewRequest& request);
    TDirViewResult Read() const;

    // The files a folder lists for a mode's first filter, in list order (the
    // open flow preselects the first when it has nothing else).
    static std::vector<std::string> ListedFiles(const std::string& folder, int32_t mode);

    // ---- Operations (public so tests can drive them) ----
    void GoToFolder(const std::string& folder);
    void FillFileList();
    void OkClick();
    void CancelClick();
    void DeleteSelected();
    void DeleteAllGames();
    void ExtraClick();
    bool PreviewSelected(bool setOk);
    void SelectItem(int row);

    const std::string& CurrentFolder() const { return Folder_; }
    const std::vector<std::string>& ListNames() const { return List_.Names(); }
    int SelectedRow() const;
    // Pictures that have arrived, and whether loading is over.
    int ThumbnailsShown() const;
    bool ThumbnailsDone() const;
    // Takes the thumbnails read so far (what the timer does).
    void TakeThumbnails();
    QImage ThumbnailOf(int row) const;
    QString FileNameText() const;
    void SetFileNameText(const QString& text);
    bool OkEnabled() const;
    QString OkCaption() const;
    bool SeedVisible() const;
    void ToggleSeed();
    bool LevelPageActive() const { return !ListPageActive(); }
    TS_LevelPage& LevelPage() const { return *TS_Level; }

signals:
    void runningSaveDeleted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void Build();
    void BuildFolderPanel(QWidget* page);
    void SizeToWorkArea();
    void FillFilters(int32_t mode);
    void FillHomes();
    void RefreshNavigator();
    void UpdateOkCaption();
    std::string GetFullName();
    void PreviewRunningGame();
    void LevelOkChanged(bool enabled);
    void ThumbsClick();
    void PopupMenu(const QPoint& at);
    void AcceptOpen(const std::string& path);
    void AcceptSave(const std::string& path);
    void StopLoading();
    bool DeleteListedFile(const std::string& path);
    bool Ask(const std::string& key, TDirAsk kind, const std::string& arg = {});
    std::string T(std::string_view key) const;
    bool ListPageActive() const;

    const TLanguage& Lang_;
    THomeFolders Homes_;
    TDirViewHooks Hooks_;
    TDirViewRequest Req_;
    // The level of the file about to be opened and the default level; the
    // level page writes the player's choices into both.
    TJigParams CurJigP_;
    TJigParams DefJigP_;
    int32_t Mode_ = kDirOpen;
    std::string Folder_;  // ends with "/"
    std::string SelectedPath_;
    std::vector<TFilterEntry> Filters_;
    std::vector<std::string> FilterExts_;
    std::vector<TNavRoot> Roots_;
    TThumbList List_;
    std::unique_ptr<TThumbLoader> Loader_;
    TPreview Preview_;
    bool QuietPreview_ = false;  // a preview that leaves OK alone is running
    TOwnedDib SaveThumb_;  // save mode: the running game's thumbnail
    bool ListReady_ = false;
    bool FillingFilters_ = false;
    bool RunningSaveDeleted_ = false;
    bool Accepted_ = false;

    // Controls, named by their language keys.
    QTabWidget* PC_Pages = nullptr;
    QWidget* TS_Jigs = nullptr;
    TS_LevelPage* TS_Level = nullptr;
    QFrame* P_ButBar = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Cancel = nullptr;
    QToolButton* B_Extra = nullptr;
    QToolButton* B_Help = nullptr;
    QWidget* P_Seed = nullptr;
    QLabel* L_Seed = nullptr;
    QLineEdit* E_Seed = nullptr;
    QWidget* P_Folders = nullptr;
    QLabel* I_Home = nullptr;
    QComboBox* CB_Home = nullptr;
    QComboBox* DCB_Drives = nullptr;
    QListWidget* DLB_Dirs = nullptr;
    QLineEdit* E_FileName = nullptr;
    QComboBox* CB_Filters = nullptr;
    QListView* LV_Thumbs = nullptr;
    TThumbModel* Model_ = nullptr;
    QTimer* T_AddItem = nullptr;
    QMenu* PM_List = nullptr;
    QAction* PMI_JigsOpen = nullptr;
    QAction* PMI_GamesOpen = nullptr;
    QAction* PMI_OpenSep = nullptr;
    QAction* PMI_JigsDel = nullptr;
    QAction* PMI_GamesDel = nullptr;
    QAction* PMI_GamesDelAll = nullptr;
};

}  // namespace px
