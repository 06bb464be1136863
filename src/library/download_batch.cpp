// TF_Download: what its controls do. The catalogue and server change, the
// tree, thumbnails, and the five download modes, each step a job on the
// worker whose end continues the flow.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "imaging/helpers.h"
#include "imaging/picture.h"
#include "library/dirview_grid.h"
#include "library/download_icons.h"
#include "library/download_parvex.h"
#include "settings/lang.h"
#include "settings/setengine.h"

namespace px {

namespace {

// Each tree node carries three values under these roles: the index of its set in Tree_, its index
// within that set's Items (-1 marks a set node, so CurrentSelection returns Item -1 for it), and
// the picture number that ShownTree reads back.
constexpr int kSetRole = Qt::UserRole + 1;      // index of the set node
constexpr int kItemRole = Qt::UserRole + 2;     // index in its set; -1 on a set node
constexpr int kPictureRole = Qt::UserRole + 3;  // the node's picture
// DownloadNodePicture draws on a 32-unit grid scaled to this size, so the tree's icons are 20 x 20
// pixels.
constexpr int kIconSize = 20;
// The largest thumbnail decoded: many times the 256 x 192 shown.
constexpr int64_t kMaxThumbPixels = 2048 * 2048;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The error_code overload keeps a missing or locked file from throwing; the failure is ignored.
void RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

}  // namespace

// ---- The tree --------------------------------------------------------------

void TF_Download::SetNodePicture(QTreeWidgetItem* item, int32_t picture) {
    // The number is stored even when no icon exists for it. The icons are built once, on the first
    // call, one for each picture from npSetIncomplete to npJigsawOtherSize, and reused for every
    // node after that.
    item->setData(0, kPictureRole, picture);
    if (NodeIcons_.empty())
        for (int32_t p = npSetIncomplete; p <= npJigsawOtherSize; ++p)
            NodeIcons_.emplace_back(DownloadNodePicture(p, kIconSize));
    // A number outside the cache leaves the node's current icon unchanged.
    if (picture >= 0 && static_cast<size_t>(picture) < NodeIcons_.size())
        item->setIcon(0, NodeIcons_[static_cast<size_t>(picture)]);
}

void TF_Download::ClearTree() {
    // While the blocker lives, the tree emits no signals, so clearing it does not report a change
    // of current item.
    const QSignalBlocker quiet(TV_Jigsaws);
    TV_Jigsaws->clear();
}

void TF_Download::FillTree() {
    const QSignalBlocker quiet(TV_Jigsaws);
    TV_Jigsaws->clear();
    // Tree_ is rebuilt from Entries_ here. The indices stored in each node point into Tree_, so
    // Tree_ must describe the shown tree until the next rebuild.
    Tree_ = BuildDownloadTree(Entries_);
    // Built apart and handed to the tree at once: a node added to a shown
    // tree costs a model update of its own.
    QList<QTreeWidgetItem*> sets;
    sets.reserve(static_cast<qsizetype>(Tree_.size()));
    for (size_t s = 0; s < Tree_.size(); ++s) {
        auto* setNode = new QTreeWidgetItem(QStringList(Q(Tree_[s].Name)));
        sets.append(setNode);
        setNode->setData(0, kSetRole, static_cast<int>(s));
        setNode->setData(0, kItemRole, -1);
        // Set nodes start as incomplete. Their real picture is set at the end of this method,
        // because UpdateSetNode finds nodes through topLevelItem, which sees them only after
        // addTopLevelItems.
        SetNodePicture(setNode, npSetIncomplete);
        for (size_t i = 0; i < Tree_[s].Items.size(); ++i) {
            const TDownloadEntry& e = Entries_[Tree_[s].Items[i]];
            auto* node = new QTreeWidgetItem(setNode, QStringList(Q(StripExtension(e.JigName))));
            node->setData(0, kSetRole, static_cast<int>(s));
            node->setData(0, kItemRole, static_cast<int>(i));
            SetNodePicture(node, JigsawPicture(e.State));
        }
    }
    TV_Jigsaws->addTopLevelItems(sets);
    for (size_t s = 0; s < Tree_.size(); ++s) UpdateSetNode(static_cast<int32_t>(s));
    // Only the first set is expanded. With an empty tree there is no item 0, and the null result
    // skips the call.
    if (QTreeWidgetItem* first = TV_Jigsaws->topLevelItem(0)) first->setExpanded(true);
}

void TF_Download::UpdateSetNode(int32_t set) {
    QTreeWidgetItem* node = TV_Jigsaws->topLevelItem(set);
    // An index outside Tree_, or one with no top-level node, is ignored.
    if (node && set >= 0 && static_cast<size_t>(set) < Tree_.size())
        SetNodePicture(node, SetPicture(Tree_[static_cast<size_t>(set)], Entries_));
}

// A linear search over every set. Children were added in Items order, so position i in Tree_ is
// child i of the node. The result is null when the entry is in no set.
QTreeWidgetItem* TF_Download::JigsawNode(size_t entry) const {
    for (size_t s = 0; s < Tree_.size(); ++s)
        for (size_t i = 0; i < Tree_[s].Items.size(); ++i)
            if (Tree_[s].Items[i] == entry) {
                QTreeWidgetItem* set = TV_Jigsaws->topLevelItem(static_cast<int>(s));
                return set ? set->child(static_cast<int>(i)) : nullptr;
            }
    return nullptr;
}

TTreeSelection TF_Download::CurrentSelection() const {
    TTreeSelection sel;
    const QTreeWidgetItem* item = TV_Jigsaws->currentItem();
    // A current item that is not selected counts as no selection, and the default TTreeSelection
    // is returned.
    if (!item || !item->isSelected()) return sel;
    sel.Set = item->data(0, kSetRole).toInt();
    sel.Item = item->data(0, kItemRole).toInt();
    return sel;
}

// A negative item selects the set node itself. The result is false when either index has no node.
bool TF_Download::SelectNode(int32_t set, int32_t item) {
    QTreeWidgetItem* node = TV_Jigsaws->topLevelItem(set);
    if (node && item >= 0) node = node->child(item);
    if (!node) return false;
    TV_Jigsaws->setCurrentItem(node);
    return true;
}

// Read from the widget, not from Tree_, so it reports the texts and the picture numbers that
// SetNodePicture actually stored.
std::vector<TF_Download::TShownNode> TF_Download::ShownTree() const {
    std::vector<TShownNode> out;
    for (int s = 0; s < TV_Jigsaws->topLevelItemCount(); ++s) {
        const QTreeWidgetItem* set = TV_Jigsaws->topLevelItem(s);
        TShownNode n{set->text(0).toStdString(), set->data(0, kPictureRole).toInt(), {}};
        for (int i = 0; i < set->childCount(); ++i)
            n.Children.push_back(
                {set->child(i)->text(0).toStdString(), set->child(i)->data(0, kPictureRole).toInt(), {}});
        out.push_back(std::move(n));
    }
    return out;
}

void TF_Download::SetDownloadMode(int32_t mode) { CB_DownMode->setCurrentIndex(mode); }

bool TF_Download::ThumbShown() const { return !I_DownThumb->isHidden(); }
QString TF_Download::ThumbCaption() const { return GB_DownThumb->title(); }

// ---- Catalogue and server change -----------------------------------------------

void TF_Download::ContentsClick() {
    // The timer is stopped before the guards, so a reload scheduled by OfferAnotherServer is not
    // left pending even when this click does nothing.
    T_LoadContents->stop();
    if (!NetReady_ || bStopDownload_ || bClosing_ || Working()) return;
    LoadContents();
}

void TF_Download::LoadContents() {
    ClearTree();
    Entries_.clear();
    Tree_.clear();
    SetBusy(true);
    // These are shared by the worker lambda, which fills them, and the completion lambda, which
    // reads them. setup and paths are copied, so the worker reads no members of the dialog.
    auto entries = std::make_shared<std::vector<TDownloadEntry>>();
    auto listed = std::make_shared<size_t>(0);
    const TDownloadSetup setup = Setup();
    const TDownloadPaths paths = Paths_;
    const bool started = StartJob(
        [setup, paths, entries, listed](TTransferProgress& progress) {
            return px::LoadContents(setup, paths.sJigListFile, paths.sJigsPath, progress, *entries, listed.get());
        },
        [this, entries, listed](const TDownloadResult& r) {
            if (r.Ok) {
                Entries_ = std::move(*entries);
                FillTree();
                // What the tree shows is all a download mode acts on; the
                // player learns that the list was cut.
                if (*listed > Entries_.size())
                    Ask(TextF("Download", "PX_MS_ListCut",
                              {static_cast<int64_t>(*listed), static_cast<int64_t>(Entries_.size())}),
                        TDownAsk::Warning);
            } else {
                ShowError(r);
            }
            SetBusy(false);
            setWindowTitle(Q(DownloadCaption()));
            // Only a network failure offers another server, and only after the busy state has been
            // cleared.
            if (!r.Ok && r.ErrorKind == dkNetwork && !bClosing_) OfferAnotherServer();
        });
    // When the job could not start, its completion never runs, so the busy state is cleared here.
    if (!started) SetBusy(false);
}

void TF_Download::OfferAnotherServer() {
    const std::string next = NextDownloadSource(Opts_.sDnSrc);
    // With a single server there is no other to offer.
    if (SameTextIgnoringCase(next, Opts_.sDnSrc)) return;
    const std::string text = TextF("Download", "Q_TryAnotherDnSrc", {Opts_.sDnSrc, next});
    if (!Ask(text, TDownAsk::YesNo)) return;
    // The change stays: the settings keep the server that was chosen.
    Opts_.sDnSrc = next;
    // The timer carries the retry, so no reload is started from inside the completion of the
    // failed load.
    T_LoadContents->start();
}

// ---- Thumbnails ------------------------------------------------------------

void TF_Download::TreeSelectionChanged() {
    const TTreeSelection sel = CurrentSelection();
    // Set nodes are ignored, as are changes made while a job runs or while the dialog is closing.
    if (sel.Set < 0 || sel.Item < 0 || Working() || bClosing_) return;
    const size_t entry = Tree_[static_cast<size_t>(sel.Set)].Items[static_cast<size_t>(sel.Item)];
    // Focus is given back to the tree afterwards only if the tree had it before.
    const bool hadFocus = TV_Jigsaws->hasFocus();
    SetBusy(true);
    ShowThumb(entry, [this, hadFocus](bool) {
        SetBusy(false);
        ResetProgress();
        // Removing the file is harmless at this point, because the pixmap already holds its own
        // copy of the picture.
        RemoveFile(Paths_.sThumbFile);
        setWindowTitle(Q(DownloadCaption()));
        if (hadFocus) TV_Jigsaws->setFocus();
    });
}

bool TF_Download::ShowThumbFile(const TDownloadEntry& e, const std::string& path) {
    // The server may send any picture: one far larger than a thumbnail is
    // refused before it is decoded on this thread.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the file's size; a file that cannot be
    // opened gives -1. Sizes of 0 or above MaxThumbnailBytes are refused.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > MaxThumbnailBytes) return false;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    int64_t w = 0, h = 0;
    // A short read fails. The size is checked from the JPEG header before decoding: 3000 x 2000 is
    // 6,000,000 pixels, above 2048 x 2048 (4,194,304), and is refused.
    if (in.gcount() != size || !ReadJpegSize(bytes, w, h) || w * h > kMaxThumbPixels) return false;
    TImage image;
    if (!ImageLoadJpegMemory(image, bytes) || !image.Bitmap) return false;
    TDib dib;
    DibAttach(image.Bitmap.get(), dib);  // a view; its result says whether it has alpha
    QImage picture = DibToImage(dib);
    if (picture.isNull()) return false;
    // Centred; a picture larger than the box is shrunk to fit it.
    if (picture.width() > I_DownThumb->width() || picture.height() > I_DownThumb->height())
        picture = picture.scaled(I_DownThumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    I_DownThumb->setPixmap(QPixmap::fromImage(picture));
    I_DownThumb->show();
    GB_DownThumb->setTitle(Q(StripExtension(e.ThumbName)));
    return true;
}

void TF_Download::ShowThumb(size_t entry, std::function<void(bool ok)> done) {
    // The old picture is hidden first, so a failed fetch leaves no thumbnail shown.
    I_DownThumb->hide();
    ResetProgress();
    const TDownloadEntry e = Entries_[entry];
    const TDownloadSetup setup = Setup();
    const TDownloadPaths paths = Paths_;
    // The worker sets this flag and the completion reads it. Only a thumbnail that came from the
    // server and was shown is stored in the cache.
    auto fromServer = std::make_shared<bool>(false);
    const bool started = StartJob(
        [setup, paths, e, fromServer](TTransferProgress& progress) {
            TThumbFetch t = FetchThumbnail(setup, e, paths.sCacheDir, paths.sThumbFile, progress);
            *fromServer = t.bFromServer;
            return t.Result;
        },
        [this, e, fromServer, done](const TDownloadResult& r) {
            // A picture that does not load is a failure and is not cached.
            bool ok = r.Ok && ShowThumbFile(e, r.SavedPath);
            if (ok && *fromServer) StoreThumbInCache(r.SavedPath, Paths_.sCacheDir, e);
            ResetProgress();
            done(ok);
        });
    // When the job does not start, done runs at once with false.
    if (!started) done(false);
}

// ---- Downloads ---------------------------------------------------------------

bool TF_Download::CheckCanDownload(bool show) {
    // An empty key means downloading is allowed. With show false, callers can test this without a
    // message appearing.
    const std::string key = px::CheckCanDownload(Tree_, Entries_, CB_DownMode->currentIndex(), CurrentSelection());
    if (key.empty()) return true;
    if (show) Ask(T(key), TDownAsk::Warning);
    return false;
}

// This runs as two jobs: download and unpack, then a question on this thread if needed, then the
// save. accepted is a path the player already agreed to overwrite, so it is not asked about again.
void TF_Download::DownloadJigsaw(size_t entry, std::string accepted, std::function<void(bool ok)> done) {
    ResetProgress();
    const TDownloadEntry e = Entries_[entry];
    const TDownloadSetup setup = Setup();
    const TDownloadPaths paths = Paths_;
    auto jigsaw = std::make_shared<TUnpackedJigsaw>();
    const bool started = StartJob(
        [setup, paths, e, jigsaw](TTransferProgress& progress) {
            return px::DownloadJigsaw(setup, e, paths.sJigsPath, paths.sTempDn, progress, *jigsaw);
        },
        [this, entry, e, accepted, jigsaw, done](const TDownloadResult& r) {
            if (!r.Ok) return DownloadDone(entry, r, done);
            // The archive decides the file's name: replacing any file but
            // the entry's own jigsaw (or the one the player already agreed
            // to) is asked first, under the name that would be written.
            if (ReplacesOtherFile(*jigsaw, {LocalJigsawFile(Paths_.sJigsPath, e), accepted})) {
                const bool replace =
                    Ask(TextF("Load/Save Form", "Q_OverwriteFile", {jigsaw->Name}), TDownAsk::OkCancel);
                // If the dialog closed during the question, this returns without calling done.
                if (bClosing_) return;  // closed while asking: the close cleans up
                if (!replace) {
                    setWindowTitle(Q(DownloadCaption()));
                    ResetProgress();
                    // A refusal ends with done(false) and shows no error.
                    return done(false);
                }
            }
            const bool saving = StartJob([jigsaw, e](TTransferProgress&) { return SaveJigsaw(*jigsaw, e); },
                                         [this, entry, done](const TDownloadResult& saved) {
                                             DownloadDone(entry, saved, done);
                                         });
            if (!saving) done(false);
        });
    if (!started) done(false);
}

void TF_Download::DownloadDone(size_t entry, const TDownloadResult& r, const std::function<void(bool ok)>& done) {
    if (r.Ok) {
        // On success the entry becomes present, its node's icon is updated, and its set's picture
        // is recomputed, since the set may now be complete.
        Entries_[entry].State = jsPresent;
        if (QTreeWidgetItem* node = JigsawNode(entry)) {
            SetNodePicture(node, npJigsawPresent);
            UpdateSetNode(node->data(0, kSetRole).toInt());
        }
        // Only the first path saved successfully is kept.
        if (FirstDownloaded_.empty()) FirstDownloaded_ = r.SavedPath;
    } else {
        ShowError(r);
    }
    setWindowTitle(Q(DownloadCaption()));
    ResetProgress();
    done(r.Ok);
}

void TF_Download::DownloadClick() {
    if (!NetReady_ || bClosing_ || Working()) return;
    DownloadSelected();
}

void TF_Download::DownloadSelected() {
    if (!CheckCanDownload(true)) return;
    // The stop flag is cleared before each run, so a stop from an earlier run does not end this
    // one.
    bStopDownload_ = false;
    const int32_t mode = CB_DownMode->currentIndex();
    const TTreeSelection sel = CurrentSelection();
    if (mode == dmSelectedJigsaw) {
        const size_t entry = Tree_[static_cast<size_t>(sel.Set)].Items[static_cast<size_t>(sel.Item)];
        const TDownloadEntry& e = Entries_[entry];
        // If the file exists and the player agrees, that path is passed as accepted to
        // DownloadJigsaw, so the same file is not asked about a second time.
        const std::string existing = ExistingJigsawFile(Paths_.sJigsPath, e);
        if (!existing.empty() &&
            !Ask(TextF("Load/Save Form", "Q_OverwriteFile", {StripExtension(e.JigName)}),
                 TDownAsk::OkCancel))
            return;
        // A single jigsaw is fetched without its thumbnail.
        SetBusy(true);
        // InBatch_ is set even for a single jigsaw, and EndBatch clears it as it does for a batch.
        InBatch_ = true;
        DownloadJigsaw(entry, existing, [this](bool) { EndBatch(); });
        return;
    }
    // The entries to fetch come from the mode and the selection. BatchPos_ is the next index into
    // them.
    Batch_ = BatchEntries(Tree_, mode, sel);
    BatchPos_ = 0;
    BatchMode_ = mode;
    InBatch_ = true;
    SetBusy(true);
    BatchStep();
}

void TF_Download::BatchStep() {
    if (bClosing_) return;  // the close cleans up
    while (BatchPos_ < Batch_.size() && SkipInBatch(BatchMode_, Entries_[Batch_[BatchPos_]])) ++BatchPos_;
    if (bStopDownload_ || BatchPos_ >= Batch_.size()) return EndBatch();
    // The position moves past this entry before its jobs start, so the next step continues after
    // it.
    const size_t entry = Batch_[BatchPos_++];
    if (QTreeWidgetItem* node = JigsawNode(entry)) TV_Jigsaws->scrollToItem(node);
    ShowThumb(entry, [this, entry](bool ok) {
        // A thumbnail that fails ends the run silently; a stop asked for
        // meanwhile ends it before the jigsaw.
        if (!ok || bStopDownload_) return EndBatch();
        // accepted is empty here, so a batch asks before replacing any file other than the entry's
        // own jigsaw.
        DownloadJigsaw(entry, {}, [this](bool fetched) {
            if (!fetched) return EndBatch();
            // A short pause between files, in which Stop and close act.
            T_Pause->start();
        });
    });
}

void TF_Download::EndBatch() {
    // The batch state is reset even while closing. The window itself is left to the close in that
    // case.
    InBatch_ = false;
    Batch_.clear();
    BatchPos_ = 0;
    if (bClosing_) return;
    SetBusy(false);
    RemoveFile(Paths_.sThumbFile);
    setWindowTitle(Q(DownloadCaption()));
}

}  // namespace px
