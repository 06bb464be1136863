// TF_DirView: what its controls do. The decisions are the plain functions of
// dirview_rules.h; this file applies them to the controls and the disk.
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <system_error>

#include "library/dirview_draw.h"
#include "library/dirview_grid.h"
#include "library/dirview_parvex.h"
#include "library/levelpage.h"
#include "settings/lang.h"

namespace px {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The two paths name one file (checked while it still exists).
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace

// ---- Folders and the list ---------------------------------------------------------

void TF_DirView::GoToFolder(const std::string& folder) {
    std::error_code ec;
    std::string target = FolderWithSlash(folder);
    if (target.empty() || !fs::is_directory(target, ec)) {
        if (!Folder_.empty()) return;  // a folder that is gone: stay where we are
        const char* home = std::getenv("HOME");
        target = FolderWithSlash(home && *home ? home : "/");
    }
    Folder_ = fs::path(target).lexically_normal().string();
    Folder_ = FolderWithSlash(Folder_);
    RefreshNavigator();
    FillFileList();
}

void TF_DirView::StopLoading() {
    if (T_AddItem) T_AddItem->stop();
    if (Loader_) Loader_->Cancel();
}

void TF_DirView::FillFileList() {
    StopLoading();
    const bool wasReady = ListReady_;
    ListReady_ = false;
    List_.Reset(ListFolderFiles(Folder_, FilterExts_));
    Model_->Reset(List_.Names());

    const std::string name = FileNamePart(TrimText(E_FileName->text().toStdString()));
    const bool look = !name.empty() && Mode_ == kDirOpen;
    const int32_t typed = look ? FindName(List_.Names(), name) : -1;

    int32_t select = -1;
    if (!SelectedPath_.empty()) {
        if (FolderOf(SelectedPath_) == Folder_) {
            const size_t sep = SelectedPath_.rfind('/');
            select = FindName(List_.Names(), SelectedPath_.substr(sep + 1));
        }
        SelectedPath_.clear();
    }
    if (Mode_ == kDirOpen) {
        // The name box takes the spelling on disk: a name typed in another
        // case would not find the file on a file system that tells case.
        // A preselected file the name box does not name yet takes its place.
        const int32_t shown = typed >= 0 ? typed : (select >= 0 ? select : (List_.Count() ? 0 : -1));
        SetFileNameText(shown >= 0 ? Q(List_.Names()[static_cast<size_t>(shown)]) : QString());
        if (select < 0) select = typed >= 0 ? typed : (List_.Count() ? 0 : -1);
    }
    if (select >= 0) SelectItem(select);
    if (Mode_ == kDirOpen) PreviewSelected(false);
    CB_Home->setCurrentIndex(FindHomeFolder(Homes_, Folder_));

    std::vector<TThumbJob> jobs;
    jobs.reserve(List_.Count());
    for (size_t i = 0; i < List_.Count(); ++i) jobs.push_back({List_.IdAt(i), JoinPath(Folder_, List_.Names()[i])});
    Loader_->Start(std::move(jobs));
    ListReady_ = wasReady || isVisible();
    LV_Thumbs->viewport()->update();
    if (List_.Count()) T_AddItem->start();
}

void TF_DirView::SelectItem(int row) {
    if (row < 0 || row >= Model_->rowCount()) {
        LV_Thumbs->clearSelection();
        return;
    }
    const bool ready = ListReady_;
    ListReady_ = false;  // choosing the item is not the player's click
    const QModelIndex i = Model_->index(row);
    LV_Thumbs->setCurrentIndex(i);
    LV_Thumbs->scrollTo(i, QAbstractItemView::PositionAtTop);
    if (LV_Thumbs->isVisible() && ListPageActive()) LV_Thumbs->setFocus();
    ListReady_ = ready;
}

int TF_DirView::SelectedRow() const {
    const QModelIndexList sel = LV_Thumbs->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void TF_DirView::TakeThumbnails() {
    // The pictures are read elsewhere; here they only become images, about
    // a tenth of a second's worth per tick so the list stays responsive.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100) {
        std::vector<TThumbResult> done = Loader_->Take(16);
        if (done.empty()) break;
        for (TThumbResult& r : done) {
            const int32_t row = List_.IndexOf(r.Id);  // by item: deletes move rows
            if (row >= 0 && r.Ok) Model_->SetPicture(row, DibToImage(r.Picture.Dib));
        }
    }
    if (Loader_->Idle()) T_AddItem->stop();
}

int TF_DirView::ThumbnailsShown() const { return Model_->PictureCount(); }
bool TF_DirView::ThumbnailsDone() const { return Loader_->Idle(); }
QImage TF_DirView::ThumbnailOf(int row) const {
    return Model_->HasPicture(row) ? Model_->data(Model_->index(row), Qt::DecorationRole).value<QImage>() : QImage();
}

void TF_DirView::ThumbsClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    SetFileNameText(Q(List_.Names()[static_cast<size_t>(row)]));
    PreviewSelected(true);
}

// ---- Preview -------------------------------------------------------------------

// Reads the file named in the name box and has the level page show it: a
// jigsaw with the default level's choices, to be changed; a saved game with
// its own, dimmed; anything else as invalid. With setOk the OK button
// follows the result: a game can start from the file at the level shown.
bool TF_DirView::PreviewSelected(bool setOk) {
    if (setOk) {
        B_Ok->setEnabled(false);
        UpdateOkCaption();
    }
    TPreviewInput in;
    in.Path = GetFullName();
    // The side the player chose stays chosen: for this file when OK reads it
    // again, and for the next two-sided jigsaw, whatever lies between.
    in.SecondSide = TS_Level->SecondSideDown();
    in.DefJigP = DefJigP_;
    in.FitAreaW = Req_.FitAreaW;
    in.FitAreaH = Req_.FitAreaH;
    if (in.FitAreaW <= 0 || in.FitAreaH <= 0) {
        const QScreen* screen = this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        in.FitAreaW = area.width() - 8;
        in.FitAreaH = area.height() - 8 - 24;
    }
    in.SaveIcon = &TS_Level->SaveIcon();
    in.Background = TS_Level->ThumbBackground();
    Preview_ = PreviewFile(in);

    QuietPreview_ = !setOk;
    bool result = false;
    if (!Preview_.Exists) {
        TS_Level->PreviewNothing();
    } else if (!Preview_.Readable) {
        TS_Level->PreviewInvalid();
    } else {
        CurJigP_ = Preview_.Level;
        const QString caption = Q(Preview_.Caption);
        const QImage side1 = DibToImage(Preview_.Shown[0].Dib);
        if (Preview_.Kind == TPreviewKind::Jigsaw)
            result = TS_Level->PreviewJigsaw(side1, DibToImage(Preview_.Shown[1].Dib), caption);
        else
            result = TS_Level->PreviewSavedGame(side1, caption);
    }
    QuietPreview_ = false;
    if (setOk) B_Ok->setEnabled(result);
    return result;
}

void TF_DirView::LevelOkChanged(bool enabled) {
    // A choice on the level page counted the pieces again; a preview that
    // must leave OK alone (the list being refilled) is not a choice.
    if (!QuietPreview_) B_Ok->setEnabled(enabled);
}

// Save mode: the game being saved, with the saved-game mark, and its piece
// count; nothing on the level page can be chosen.
void TF_DirView::PreviewRunningGame() {
    DibFree(SaveThumb_.Dib);
    TOwnedDib shown;
    if (Req_.RunningThumb && Req_.RunningThumb->Width > 0)
        DrawImageFit(shown.Dib, kPreviewW, kPreviewH, &TS_Level->SaveIcon(), &SaveThumb_.Dib, TS_Level->ThumbBackground(),
                     true, *Req_.RunningThumb);
    CurJigP_.JigSide = 0;
    TS_Level->SetSelKind(TSelKind::None);
    TS_Level->ShowComment({}, false);
    TS_Level->ShowSideButtons(false);
    TS_Level->SetThumbnails(DibToImage(shown.Dib), QImage());
    TS_Level->ShowPieceCount(Req_.RunningPieces);
    TS_Level->EnableLevelControls(false);
    TS_Level->ShowPreview(true);
}

// ---- OK and Cancel -----------------------------------------------------------------

bool TF_DirView::Ask(const std::string& key, TDirAsk kind, const std::string& arg) {
    const std::string text = arg.empty() ? T(key) : Lang_.GetLangTextF("Load/Save Form", key, {arg});
    if (Hooks_.Message) return Hooks_.Message(text, kind);
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
        case TDirAsk::Warning:
            QMessageBox::warning(this, title, Q(text));
            return true;
        case TDirAsk::OkCancel:
            return QMessageBox::question(this, title, Q(text), QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        case TDirAsk::YesNo:
            return QMessageBox::question(this, title, Q(text), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

void TF_DirView::OkClick() {
    TOkInput in;
    in.Mode = Mode_;
    in.LevelPageActive = !ListPageActive();
    in.NameText = E_FileName->text().toStdString();
    in.Folder = Folder_;
    const TOkDecision d = DecideOk(in, FileExists);
    if (d.Action != TOkAction::ShowLevelPage && d.Action != TOkAction::Nothing) SetFileNameText(Q(d.Name));
    switch (d.Action) {
        case TOkAction::ShowLevelPage:
            PC_Pages->setCurrentIndex(1);
            UpdateOkCaption();
            return;
        case TOkAction::Nothing: return;
        case TOkAction::EnterFileName: Ask("MS_EnterFileName", TDirAsk::Warning); return;
        case TOkAction::InvalidName: Ask("MS_InvalidFileName", TDirAsk::Warning); return;
        case TOkAction::CantFindFile: Ask("MS_CantFindFile", TDirAsk::Warning, d.Arg); return;
        case TOkAction::Open:
            SelectedPath_ = d.Path;
            PreviewSelected(true);
            if (B_Ok->isEnabled()) AcceptOpen(d.Path);
            return;
        case TOkAction::AskOverwrite:
            if (!Ask("Q_OverwriteFile", TDirAsk::OkCancel, d.Arg)) return;
            AcceptSave(d.Path);
            return;
        case TOkAction::Save: AcceptSave(d.Path); return;
    }
}

void TF_DirView::AcceptOpen(const std::string& path) {
    if (!FileExists(path)) {
        Ask("MS_CantFindFile", TDirAsk::Warning, FileNamePart(E_FileName->text().toStdString()));
        return;
    }
    E_Seed->setText(Q(TrimText(E_Seed->text().toStdString())));
    SelectedPath_ = path;
    StopLoading();
    Accepted_ = true;
    if (isVisible()) accept();
}

void TF_DirView::AcceptSave(const std::string& path) {
    SelectedPath_ = path;
    StopLoading();
    Accepted_ = true;
    if (isVisible()) accept();
}

void TF_DirView::CancelClick() { reject(); }

void TF_DirView::reject() {
    StopLoading();
    Accepted_ = false;
    QDialog::reject();
}

// ---- Deleting -------------------------------------------------------------------

bool TF_DirView::DeleteListedFile(const std::string& path) {
    if (!FileExists(path)) return false;
    const bool running = SameFile(path, Req_.RunningSavePath);
    std::error_code ec;
    const bool removed = Hooks_.RemoveFile ? Hooks_.RemoveFile(path) : fs::remove(path, ec) && !ec;
    if (!removed) {
        Ask("MS_CantDeleteFile", TDirAsk::Warning, FileNamePart(path.substr(path.rfind('/') + 1)));
        return false;
    }
    const size_t sep = path.rfind('/');
    const int32_t row = FindName(List_.Names(), path.substr(sep + 1));
    if (row >= 0) {
        List_.RemoveAt(static_cast<size_t>(row));
        Model_->RemoveRow(row);
    }
    if (running) {
        RunningSaveDeleted_ = true;
        Req_.RunningSavePath.clear();
        emit runningSaveDeleted();
    }
    return true;
}

void TF_DirView::DeleteSelected() {
    const int row = SelectedRow();
    if (row < 0) return;
    const std::string name = List_.Names()[static_cast<size_t>(row)];
    const std::string path = JoinPath(Folder_, name);
    if (!FileExists(path)) return;
    if (!Ask("Q_DeleteFile", TDirAsk::OkCancel, name)) return;
    if (!DeleteListedFile(path)) return;
    if (Mode_ != kDirOpen) return;
    const int32_t next = SelectionAfterDelete(row, static_cast<int32_t>(List_.Count()));
    if (next < 0) {
        SetFileNameText(QString());
    } else {
        SelectItem(next);
        SetFileNameText(Q(List_.Names()[static_cast<size_t>(next)]));
    }
    PreviewSelected(true);
}

void TF_DirView::DeleteAllGames() {
    if (!Ask("Q_DelAllGames", TDirAsk::YesNo)) return;
    // Every saved game is tried: one that cannot be deleted is told, and
    // the rest are deleted all the same.
    for (const std::string& name : ListFolderFiles(Folder_, {std::string(kExtSave)}))
        DeleteListedFile(JoinPath(Folder_, name));
    if (Mode_ != kDirOpen) return;
    SelectItem(List_.Count() ? 0 : -1);
    SetFileNameText(List_.Count() ? Q(List_.Names()[0]) : QString());
    PreviewSelected(true);
}

// ---- Popup and the extra jigsaws ----------------------------------------------------

void TF_DirView::PopupMenu(const QPoint& at) {
    const int row = SelectedRow();
    const TPopupItems p = PopupItemsFor(row >= 0, row >= 0 ? List_.Names()[static_cast<size_t>(row)] : "");
    PMI_JigsOpen->setVisible(p.JigsOpen);
    PMI_GamesOpen->setVisible(p.GamesOpen);
    PMI_OpenSep->setVisible(p.OpenSep);
    PMI_JigsDel->setVisible(p.JigsDel);
    PMI_GamesDel->setVisible(p.GamesDel);
    PMI_GamesDelAll->setVisible(p.GamesDelAll);
    if (row >= 0) SetFileNameText(Q(List_.Names()[static_cast<size_t>(row)]));
    PM_List->popup(LV_Thumbs->viewport()->mapToGlobal(at));
}

void TF_DirView::ExtraClick() {
    if (!Hooks_.ShowDownloads) return;
    const std::string first = Hooks_.ShowDownloads();
    RefreshNavigator();
    FillFileList();
    if (first.empty()) return;
    GoToFolder(FolderOf(first));
    const std::string found =
        FindDownloadedJigsaw(first, {std::string(kExtPz6), std::string(kExtPz4)}, FileExists);
    if (found.empty()) return;
    const int32_t row = FindByStem(List_.Names(), found);
    if (row < 0) return;
    SelectItem(row);
    SetFileNameText(Q(List_.Names()[static_cast<size_t>(row)]));
    PreviewSelected(true);
}

}  // namespace px
