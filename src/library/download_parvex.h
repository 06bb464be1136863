#pragma once
// TF_Download: the dialog that fetches new jigsaws from the download
// server. It loads the server's catalogue into a tree of sets and jigsaws,
// shows the thumbnail of the jigsaw chosen, and downloads in one of five
// modes. The rules (catalogue, tree pictures, which mode may start, which
// jigsaws a batch takes) and the transfers are the display-free core in
// download; this is the view that drives them. Every transfer runs on
// the core's worker thread, so the dialog keeps painting and Stop and close
// answer at once, while batches still go one file at a time.
#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/textfmt.h"
#include "download/downloadtree.h"
#include "download/fetch.h"
#include "download/transfer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace px {

class TLanguage;
struct TGameOptions;

// The folders and files the dialog works with, as start-up fills them.
struct TDownloadPaths {
    std::string sJigsPath;     // the jigsaw home folder: sets are saved below it
    std::string sCacheDir;     // the thumbnail cache
    std::string sTempDn;       // a fetched archive until it is unpacked
    std::string sThumbFile;    // a fetched thumbnail until it is shown
    std::string sJigListFile;  // the fetched catalogue
    // Certificates trusted besides the system's own; empty for none.
    std::string ExtraCaFile;
};

// How the dialog asks and tells; left empty, plain message boxes are used.
enum class TDownAsk : uint8_t { Warning, OkCancel, YesNo };
struct TDownloadHooks {
    // True when the player accepted (OK or Yes); warnings ignore it.
    std::function<bool(const std::string& text, TDownAsk kind)> Message;
    std::function<void(const std::string& topic)> ShowHelp;
};

class TF_Download : public QDialog {
    Q_OBJECT
public:
    // opts is the game's settings record: the server it names is used, and a
    // server change the player accepts is written back into it.
    TF_Download(const TLanguage& lang, TDownloadPaths paths, TGameOptions& opts, QWidget* parent = nullptr);
    ~TF_Download() override;

    void SetHooks(TDownloadHooks hooks);

    // Shows the dialog modally; gives the path of the first jigsaw saved
    // during this showing ("" none).
    std::string Run();
    const std::string& FirstDownloaded() const { return FirstDownloaded_; }
    int32_t CloseResult() const { return CloseResult_; }

    // ---- Operations (public so tests drive them as the buttons do) ----
    void ContentsClick();
    void DownloadClick();
    void StopClick();
    void OkClick();
    void RequestClose(int32_t result);
    void SetDownloadMode(int32_t mode);
    // Selects a set node (item -1) or a jigsaw node; false when none such.
    bool SelectNode(int32_t set, int32_t item);

    // What the tree shows: per set node its name and picture, per jigsaw
    // node its text and picture.
    struct TShownNode {
        std::string Text;
        int32_t Picture = 0;
        std::vector<TShownNode> Children;
    };
    std::vector<TShownNode> ShownTree() const;
    const std::vector<TDownloadEntry>& Entries() const { return Entries_; }
    // A transfer, pause or close is under way.
    bool Working() const;
    bool Closing() const { return bClosing_; }
    bool ThumbShown() const;
    QString ThumbCaption() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    using TDone = std::function<void(const TDownloadResult&)>;

    void Build();
    void Activate();
    std::string T(std::string_view key) const;
    // A language text of any section filled with args, lines broken by LF.
    std::string TextF(std::string_view section, std::string_view key, std::initializer_list<TTextArg> args) const;
    std::string DownloadCaption() const;
    bool Ask(const std::string& text, TDownAsk kind);
    void ShowError(const TDownloadResult& r);
    TDownloadSetup Setup() const;

    // Transfers: one job at a time on the worker; the poll timer mirrors its
    // progress into the caption and the bar and runs `done` once it ends.
    bool StartJob(TDownloadWorker::TJob job, TDone done);
    void PollWorker();
    void SetBusy(bool busy);
    void ResetProgress();

    void ClearTree();
    void FillTree();
    void UpdateSetNode(int32_t set);
    void SetNodePicture(QTreeWidgetItem* item, int32_t picture);
    QTreeWidgetItem* JigsawNode(size_t entry) const;
    TTreeSelection CurrentSelection() const;
    bool CheckCanDownload(bool show);
    void LoadContents();
    void OfferAnotherServer();
    void TreeSelectionChanged();
    void ShowThumb(size_t entry, std::function<void(bool ok)> done);
    bool ShowThumbFile(const TDownloadEntry& e, const std::string& path);
    // Fetches and saves one jigsaw; `accepted` is a file the player already
    // agreed to replace ("" none).
    void DownloadJigsaw(size_t entry, std::string accepted, std::function<void(bool ok)> done);
    void DownloadDone(size_t entry, const TDownloadResult& r, const std::function<void(bool ok)>& done);
    void DownloadSelected();
    void BatchStep();
    void EndBatch();
    void CloseTick();

    const TLanguage& Lang_;
    TDownloadPaths Paths_;
    TGameOptions& Opts_;
    TDownloadHooks Hooks_;
    TDownloadWorker Worker_;
    TDone JobDone_;
    bool LastConnected_ = false;

    std::vector<TDownloadEntry> Entries_;
    std::vector<TDownloadSetNode> Tree_;
    // The node pictures, made once: every node shares its state's picture.
    std::vector<QIcon> NodeIcons_;
    std::string FirstDownloaded_;

    // The running batch: the entries it goes through and the next one.
    std::vector<size_t> Batch_;
    size_t BatchPos_ = 0;
    int32_t BatchMode_ = 0;
    bool InBatch_ = false;

    bool NetReady_ = false;
    bool bFirstActivate_ = true;
    bool bStopDownload_ = false;
    bool bClosing_ = false;
    int32_t CloseResult_ = 0;

    // Controls, named by their language keys.
    QWidget* P_Left = nullptr;
    QTreeWidget* TV_Jigsaws = nullptr;
    QWidget* P_ControlBar = nullptr;
    QGroupBox* GB_DownThumb = nullptr;
    QLabel* I_DownThumb = nullptr;
    QProgressBar* PB_DownProgress = nullptr;
    QLabel* L_DownMode = nullptr;
    QComboBox* CB_DownMode = nullptr;
    QPushButton* B_Contents = nullptr;
    QPushButton* B_Download = nullptr;
    QPushButton* B_Stop = nullptr;
    QPushButton* B_Ok = nullptr;
    QTimer* T_LoadContents = nullptr;
    QTimer* T_CloseForm = nullptr;
    QTimer* T_Poll = nullptr;
    QTimer* T_Pause = nullptr;
};

}  // namespace px
