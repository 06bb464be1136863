// TF_Download: building the dialog, each showing, the transfer runner that
// mirrors the worker into caption and progress bar, and closing.
#include "library/download_parvex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>

#include "settings/lang.h"
#include "settings/lang_recaption.h"
#include "settings/setengine.h"

namespace px {

namespace {

constexpr std::string_view kSection = "Download";
constexpr int kThumbW = 256;
constexpr int kThumbH = 192;
// How often a running transfer's progress is mirrored on screen.
constexpr int kPollMs = 25;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Language texts break lines with CR LF; the controls want LF alone.
std::string WithoutCR(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

TF_Download::TF_Download(const TLanguage& lang, TDownloadPaths paths, TGameOptions& opts, QWidget* parent)
    : QDialog(parent), Lang_(lang), Paths_(std::move(paths)), Opts_(opts) {
    setObjectName(QStringLiteral("F_Download"));
    setModal(true);
    setSizeGripEnabled(true);
    Build();
    RecaptionWindow(*this, Lang_);
    // The worker and the transfer library are ready once the worker exists;
    // nothing here can fail later than that.
    NetReady_ = true;
    ResetProgress();
}

TF_Download::~TF_Download() {
    // The worker's destructor stops a running transfer and waits for it;
    // its jobs hold copies of everything they use.
    if (T_Poll) T_Poll->stop();
}

void TF_Download::SetHooks(TDownloadHooks hooks) { Hooks_ = std::move(hooks); }

std::string TF_Download::T(std::string_view key) const { return WithoutCR(Lang_.GetLangText(kSection, key)); }

std::string TF_Download::TextF(std::string_view section, std::string_view key,
                               std::initializer_list<TTextArg> args) const {
    return WithoutCR(Lang_.GetLangTextF(section, key, args));
}

std::string TF_Download::DownloadCaption() const { return T("FormCaption"); }

void TF_Download::Build() {
    resize(675, 531);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    P_Left = Named(new QWidget(this), "P_Left");
    P_Left->setMinimumWidth(340);
    auto* left = new QVBoxLayout(P_Left);
    left->setContentsMargins(0, 0, 0, 0);
    TV_Jigsaws = Named(new QTreeWidget(P_Left), "TV_Jigsaws");
    TV_Jigsaws->setHeaderHidden(true);
    TV_Jigsaws->setColumnCount(1);
    TV_Jigsaws->setIconSize(QSize(20, 20));
    TV_Jigsaws->setUniformRowHeights(true);
    TV_Jigsaws->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Jigsaws->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Jigsaws->setAnimated(false);
    left->addWidget(TV_Jigsaws);
    root->addWidget(P_Left, 1);

    P_ControlBar = Named(new QWidget(this), "P_ControlBar");
    auto* bar = new QVBoxLayout(P_ControlBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    GB_DownThumb = Named(new QGroupBox(P_ControlBar), "GB_DownThumb");
    GB_DownThumb->setAlignment(Qt::AlignHCenter);
    auto* thumb = new QVBoxLayout(GB_DownThumb);
    thumb->setContentsMargins(10, 10, 10, 10);
    I_DownThumb = Named(new QLabel(GB_DownThumb), "I_DownThumb");
    I_DownThumb->setFixedSize(kThumbW, kThumbH);
    I_DownThumb->setAlignment(Qt::AlignCenter);
    // The group keeps the picture's room and the height a title needs while
    // the picture is hidden and the title empty, so the controls below it
    // stay where they are from one thumbnail to the next.
    QSizePolicy keepThumb = I_DownThumb->sizePolicy();
    keepThumb.setRetainSizeWhenHidden(true);
    I_DownThumb->setSizePolicy(keepThumb);
    // Held to the bottom: a title takes room at the top, and the picture
    // must not shift when one appears.
    thumb->addWidget(I_DownThumb, 0, Qt::AlignHCenter | Qt::AlignBottom);
    GB_DownThumb->setTitle(QStringLiteral("Thumbnail"));
    GB_DownThumb->setFixedHeight(GB_DownThumb->sizeHint().height());
    GB_DownThumb->setTitle(QString());
    bar->addWidget(GB_DownThumb);
    PB_DownProgress = Named(new QProgressBar(P_ControlBar), "PB_DownProgress");
    PB_DownProgress->setTextVisible(false);
    PB_DownProgress->setFixedHeight(14);
    // Hidden, it still keeps its room, so the controls below stay put.
    QSizePolicy keep = PB_DownProgress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    PB_DownProgress->setSizePolicy(keep);
    bar->addWidget(PB_DownProgress);
    bar->addSpacing(6);
    L_DownMode = Named(new QLabel(P_ControlBar), "L_DownMode");
    bar->addWidget(L_DownMode);
    CB_DownMode = Named(new QComboBox(P_ControlBar), "CB_DownMode");
    for (int i = 0; i < 5; ++i) CB_DownMode->addItem(QString());
    bar->addWidget(CB_DownMode);
    L_DownMode->setBuddy(CB_DownMode);
    bar->addSpacing(10);
    auto button = [&](const char* name) {
        auto* b = Named(new QPushButton(P_ControlBar), name);
        b->setMinimumHeight(30);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    B_Contents = button("B_Contents");
    B_Download = button("B_Download");
    B_Stop = button("B_Stop");
    bar->addStretch(1);
    B_Ok = button("B_Ok");
    B_Ok->setDefault(true);
    root->addWidget(P_ControlBar, 0);
    P_ControlBar->setFixedWidth(kThumbW + 2 * 10 + 4);

    connect(B_Contents, &QPushButton::clicked, this, &TF_Download::ContentsClick);
    connect(B_Download, &QPushButton::clicked, this, &TF_Download::DownloadClick);
    connect(B_Stop, &QPushButton::clicked, this, &TF_Download::StopClick);
    connect(B_Ok, &QPushButton::clicked, this, &TF_Download::OkClick);
    connect(TV_Jigsaws, &QTreeWidget::currentItemChanged, this, [this] { TreeSelectionChanged(); });

    T_LoadContents = new QTimer(this);
    T_LoadContents->setInterval(100);
    T_LoadContents->setSingleShot(true);
    connect(T_LoadContents, &QTimer::timeout, this, &TF_Download::ContentsClick);
    T_CloseForm = new QTimer(this);
    T_CloseForm->setInterval(10);
    connect(T_CloseForm, &QTimer::timeout, this, &TF_Download::CloseTick);
    T_Poll = new QTimer(this);
    T_Poll->setInterval(kPollMs);
    connect(T_Poll, &QTimer::timeout, this, &TF_Download::PollWorker);
    T_Pause = new QTimer(this);
    T_Pause->setSingleShot(true);
    T_Pause->setInterval(200);
    connect(T_Pause, &QTimer::timeout, this, &TF_Download::BatchStep);
}

// ---- Showing -------------------------------------------------------------

std::string TF_Download::Run() {
    exec();
    return FirstDownloaded_;
}

void TF_Download::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Activate();
}

void TF_Download::Activate() {
    if (bFirstActivate_) {
        // The first showing takes four fifths of the work area when that is
        // larger, centred in it.
        bFirstActivate_ = false;
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            resize(std::max(width(), area.width() * 4 / 5), std::max(height(), area.height() * 4 / 5));
            move(area.center() - rect().center());
        }
        CB_DownMode->setCurrentIndex(dmNewJigsaws);
    }
    bStopDownload_ = false;
    bClosing_ = false;
    T_CloseForm->stop();
    CloseResult_ = 0;
    setWindowTitle(Q(DownloadCaption()));
    B_Download->setEnabled(false);
    B_Stop->setEnabled(false);
    PB_DownProgress->hide();
    I_DownThumb->hide();
    GB_DownThumb->setTitle(QString());
    FirstDownloaded_.clear();
    ResetProgress();
    if (NetReady_)
        T_LoadContents->start();
    else
        Ask(T("MS_TcpNotInstalled"), TDownAsk::Warning);
}

void TF_Download::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (Hooks_.ShowHelp) Hooks_.ShowHelp("download.htm");
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Download::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && !Working()) setWindowTitle(Q(DownloadCaption()));
    QDialog::changeEvent(event);
}

bool TF_Download::Ask(const std::string& text, TDownAsk kind) {
    if (Hooks_.Message) return Hooks_.Message(text, kind);
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
        case TDownAsk::Warning:
            QMessageBox::warning(this, title, Q(text));
            return true;
        case TDownAsk::OkCancel:
            return QMessageBox::question(this, title, Q(text), QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        case TDownAsk::YesNo:
            return QMessageBox::question(this, title, Q(text), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) == QMessageBox::Yes;
    }
    return false;
}

void TF_Download::ShowError(const TDownloadResult& r) {
    const std::string text =
        DownloadErrorText(r, [this](std::string_view section, std::string_view key) {
            return WithoutCR(Lang_.GetLangText(section, key));
        });
    if (!text.empty()) Ask(text, TDownAsk::Warning);
}

TDownloadSetup TF_Download::Setup() const {
    TDownloadSetup s;
    s.Host = Opts_.sDnSrc;
    s.UseSecure = Opts_.bUseSecure != 0;
    // The TLS method applies only to secure transfers; 0..6 are the known
    // ones, anything else is the default.
    s.SecureMethodInd = s.UseSecure && Opts_.iSecureMethodInd >= 0 && Opts_.iSecureMethodInd <= 6
                            ? Opts_.iSecureMethodInd
                            : 5;
    s.ExtraCaFile = Paths_.ExtraCaFile;
    return s;
}

// ---- Transfers -----------------------------------------------------------

bool TF_Download::StartJob(TDownloadWorker::TJob job, TDone done) {
    if (!Worker_.Start(std::move(job))) return false;
    JobDone_ = std::move(done);
    LastConnected_ = false;
    T_Poll->start();
    return true;
}

void TF_Download::PollWorker() {
    const TTransferProgress::TSnapshot s = Worker_.Progress().Get();
    if (!bClosing_) {
        // The caption follows the connection: connected, receiving, and
        // disconnected once the reply is in.
        const char* state = s.Connected && s.Pos > 0          ? "ProcReceivingData"
                            : s.Connected && !LastConnected_ ? "ProcConnect"
                            : !s.Connected && LastConnected_ ? "ProcDisconnect"
                                                             : nullptr;
        const QString caption = state ? Q(T(state) + " - " + DownloadCaption()) : QString();
        if (state && windowTitle() != caption) setWindowTitle(caption);
        if (s.Max > 0) {
            const int max = static_cast<int>(std::min<int64_t>(s.Max, INT_MAX));
            if (PB_DownProgress->maximum() != max) PB_DownProgress->setRange(0, max);
            PB_DownProgress->setValue(static_cast<int>(std::min<int64_t>(s.Pos, max)));
        }
    }
    LastConnected_ = s.Connected;
    if (!Worker_.Finished()) return;
    T_Poll->stop();
    const std::optional<TDownloadResult> r = Worker_.TakeResult();
    TDone done = std::move(JobDone_);
    JobDone_ = nullptr;
    // A close leaves everything that was under way at once.
    if (bClosing_ || !r || !done) return;
    done(*r);
}

bool TF_Download::Working() const {
    return Worker_.Busy() || Worker_.Finished() || T_Pause->isActive() || InBatch_ || T_CloseForm->isActive();
}

void TF_Download::SetBusy(bool busy) {
    // A stop ends the work it was asked during, and nothing after it: left
    // set, it would refuse every later catalogue load and thumbnail.
    if (!busy) bStopDownload_ = false;
    B_Download->setEnabled(!busy);
    B_Contents->setEnabled(!busy);
    CB_DownMode->setEnabled(!busy);
    TV_Jigsaws->setEnabled(!busy);
    B_Stop->setEnabled(busy);
    PB_DownProgress->setVisible(busy);
    ResetProgress();
}

void TF_Download::ResetProgress() {
    PB_DownProgress->setRange(0, 100);
    PB_DownProgress->setValue(0);
}

// ---- Closing -------------------------------------------------------------

void TF_Download::OkClick() { RequestClose(1); }

void TF_Download::StopClick() {
    // The file being fetched is finished; the batch stops before the next.
    if (NetReady_) bStopDownload_ = true;
    B_Stop->setEnabled(false);
}

void TF_Download::reject() { RequestClose(0); }

void TF_Download::closeEvent(QCloseEvent* event) {
    event->ignore();
    RequestClose(0);
}

void TF_Download::RequestClose(int32_t result) {
    if (bClosing_) return;
    bClosing_ = true;
    CloseResult_ = result;
    T_LoadContents->stop();
    T_Pause->stop();
    InBatch_ = false;
    // A transfer under way is broken off; the dialog closes once it ended.
    Worker_.Stop();
    T_CloseForm->start();
    CloseTick();
}

void TF_Download::CloseTick() {
    if (Worker_.Busy()) return;
    T_CloseForm->stop();
    T_Poll->stop();
    Worker_.TakeResult();
    JobDone_ = nullptr;
    SetBusy(false);  // the next showing starts from idle controls
    ClearTree();
    Entries_.clear();
    Tree_.clear();
    std::error_code ec;
    std::filesystem::remove(Paths_.sThumbFile, ec);
    std::filesystem::remove(Paths_.sJigListFile, ec);
    std::filesystem::remove(Paths_.sTempDn, ec);
    QDialog::done(CloseResult_ == 1 ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace px
