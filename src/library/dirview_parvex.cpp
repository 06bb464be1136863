// TF_DirView: building the open/save dialog's controls and showing it.
#include "library/dirview_parvex.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "library/dirview_draw.h"
#include "library/dirview_grid.h"
#include "library/levelpage.h"
#include "settings/lang.h"
#include "settings/lang_recaption.h"

namespace px {

namespace {

// The language file's section for every text of this dialog.
constexpr std::string_view kSection = "Load/Save Form";
// Item data roles on the folder list rows: the indent depth and the folder's path.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole + 2;
// The dialog's designed size: the level page's centre panel on the page
// control beside the button bar.
constexpr int kButBarW = 170;
constexpr int kPagesMargin = 6;
// 905 x 692 is the smallest size SizeToWorkArea gives, unless the layout's minimum is larger.
constexpr int kDesignedW = 905;
constexpr int kDesignedH = 660 + 32;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The folder list indents each row by its depth, as a tree would.
class TFolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        // Each depth level shifts the row 12 pixels right: depth 2 starts 24 pixels in.
        o.rect.adjust(index.data(kDepthRole).toInt() * 12, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
};

// Returns the widget it is given, so it can be created and named in one expression.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

// Build must come first: recaptioning, FillHomes and the OK caption all work on its widgets, and
// SizeToWorkArea reads the finished layout's minimum size.
TF_DirView::TF_DirView(const TLanguage& lang, THomeFolders homes, QWidget* parent)
    : QDialog(parent), Lang_(lang), Homes_(std::move(homes)), Loader_(std::make_unique<TThumbLoader>()) {
    setObjectName(QStringLiteral("F_DirView"));
    setModal(true);
    Build();
    RecaptionWindow(*this, Lang_);  // its LanguageChange sets the texts kept here
    FillHomes();
    UpdateOkCaption();
    SizeToWorkArea();
}

// StopLoading runs in the destructor's body, before any member is destroyed.
TF_DirView::~TF_DirView() { StopLoading(); }

// Worked case: "a\r\nb" becomes "a\nb"; a CR not followed by LF is kept.
std::string TF_DirView::T(std::string_view key) const {
    // Language texts break lines with CR LF; the controls want LF alone.
    const std::string text = Lang_.GetLangText(kSection, key);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

void TF_DirView::Build() {
    auto* root = new QHBoxLayout(this);
    // No right margin, so the button bar reaches the dialog's edge.
    root->setContentsMargins(kPagesMargin, kPagesMargin, 0, kPagesMargin);
    root->setSpacing(kPagesMargin);

    PC_Pages = Named(new QTabWidget(this), "PC_Pages");
    TS_Jigs = Named(new QWidget, "TS_Jigs");
    // The level page holds the preview of the selected file and the level
    // choices; it works on the dialog's two level records.
    TS_Level = new TS_LevelPage(Lang_, CurJigP_, DefJigP_);
    PC_Pages->addTab(TS_Jigs, QString());
    PC_Pages->addTab(TS_Level, QString());
    root->addWidget(PC_Pages, 1);
    // The OK caption depends on which page is showing, so it is redone on every tab switch.
    connect(PC_Pages, &QTabWidget::currentChanged, this, [this] { UpdateOkCaption(); });
    connect(TS_Level, &TS_LevelPage::OkEnabledChanged, this, &TF_DirView::LevelOkChanged);

    // The button bar on the right.
    P_ButBar = Named(new QFrame(this), "P_ButBar");
    P_ButBar->setFixedWidth(kButBarW);
    // The filter catches Ctrl+click on the bar to toggle the seed box (see eventFilter).
    P_ButBar->installEventFilter(this);
    auto* bar = new QVBoxLayout(P_ButBar);
    bar->setContentsMargins(12, 22, 12, 8);
    bar->setSpacing(8);
    B_Ok = Named(new QPushButton(P_ButBar), "B_Ok");
    // As the default button, OK is pressed by Enter anywhere the focused widget does not take the
    // key.
    B_Ok->setDefault(true);
    B_Ok->setMinimumHeight(30);
    B_Cancel = Named(new QPushButton(P_ButBar), "B_Cancel");
    B_Cancel->setMinimumHeight(30);
    B_Extra = Named(new QToolButton(P_ButBar), "B_Extra");
    B_Extra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    B_Extra->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    B_Extra->setIconSize(QSize(32, 32));
    B_Extra->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    B_Extra->setMinimumHeight(64);
    // Hidden here; Load shows it in open mode only when a ShowDownloads hook is set.
    B_Extra->hide();
    bar->addWidget(B_Ok);
    bar->addWidget(B_Cancel);
    bar->addSpacing(16);
    bar->addWidget(B_Extra);
    bar->addStretch(1);
    P_Seed = Named(new QWidget(P_ButBar), "P_Seed");
    auto* seed = new QVBoxLayout(P_Seed);
    seed->setContentsMargins(0, 0, 0, 0);
    L_Seed = Named(new QLabel(P_Seed), "L_Seed");
    E_Seed = Named(new QLineEdit(P_Seed), "E_Seed");
    seed->addWidget(L_Seed);
    seed->addWidget(E_Seed);
    // The seed box stays hidden until a Ctrl+click toggles it.
    P_Seed->hide();
    bar->addWidget(P_Seed);
    B_Help = Named(new QToolButton(P_ButBar), "B_Help");
    B_Help->setFixedSize(34, 34);
    // A plain question mark: the styles' help icons differ too much to trust.
    B_Help->setText(QStringLiteral("?"));
    QFont helpFont = B_Help->font();
    helpFont.setBold(true);
    helpFont.setPointSizeF(helpFont.pointSizeF() * 1.4);
    B_Help->setFont(helpFont);
    // SetHooks shows the button only when a ShowHelp hook is given.
    B_Help->hide();
    bar->addWidget(B_Help, 0, Qt::AlignLeft);
    root->addWidget(P_ButBar);

    connect(B_Ok, &QPushButton::clicked, this, &TF_DirView::OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_DirView::CancelClick);
    connect(B_Extra, &QToolButton::clicked, this, &TF_DirView::ExtraClick);
    connect(B_Help, &QToolButton::clicked, this, [this] {
        if (Hooks_.ShowHelp) Hooks_.ShowHelp(Mode_ == kDirSave ? "save.htm" : "open.htm");
    });

    // The list page: folders on the left, the grid filling the rest.
    auto* jigs = new QHBoxLayout(TS_Jigs);
    jigs->setContentsMargins(0, 0, 0, 0);
    jigs->setSpacing(0);
    // BuildFolderPanel creates P_Folders, so it has to run before the panel is added to the
    // layout.
    BuildFolderPanel(TS_Jigs);
    jigs->addWidget(P_Folders);

    Model_ = new TThumbModel(this);
    LV_Thumbs = Named(new QListView(TS_Jigs), "LV_Thumbs");
    LV_Thumbs->setViewMode(QListView::IconMode);
    LV_Thumbs->setMovement(QListView::Static);
    LV_Thumbs->setResizeMode(QListView::Adjust);
    LV_Thumbs->setUniformItemSizes(true);
    // Large folders are laid out 200 cells at a time, and uniform sizes spare the view from
    // measuring each cell.
    LV_Thumbs->setLayoutMode(QListView::Batched);
    LV_Thumbs->setBatchSize(200);
    LV_Thumbs->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Thumbs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid pitch comes from the list's font; the delegate's sizeHint returns the same size.
    LV_Thumbs->setGridSize(TThumbDelegate::CellSize(LV_Thumbs->fontMetrics()));
    LV_Thumbs->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    LV_Thumbs->setModel(Model_);
    // The delegate reads ListReady_ through a pointer, so clearing that flag blanks the grid
    // without touching the model.
    LV_Thumbs->setItemDelegate(new TThumbDelegate(*Model_, &ListReady_, LV_Thumbs));
    LV_Thumbs->setContextMenuPolicy(Qt::CustomContextMenu);
    LV_Thumbs->installEventFilter(this);
    jigs->addWidget(LV_Thumbs, 1);
    connect(LV_Thumbs, &QListView::clicked, this, [this] { ThumbsClick(); });
    // Keyboard moves select like clicks, but not while the list is being refilled, when the
    // current index changes on its own.
    connect(LV_Thumbs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (ListReady_) ThumbsClick();
    });
    connect(LV_Thumbs, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        // The model row indexes List_.Names() directly, so the model's rows must match List_ one
        // for one.
        SetFileNameText(Q(List_.Names()[static_cast<size_t>(i.row())]));
        OkClick();
    });
    connect(LV_Thumbs, &QListView::customContextMenuRequested, this, &TF_DirView::PopupMenu);

    PM_List = Named(new QMenu(this), "PM_List");
    PMI_JigsOpen = Named(PM_List->addAction(QString()), "PMI_JigsOpen");
    PMI_GamesOpen = Named(PM_List->addAction(QString()), "PMI_GamesOpen");
    PMI_OpenSep = PM_List->addSeparator();
    PMI_JigsDel = Named(PM_List->addAction(QString()), "PMI_JigsDel");
    PMI_GamesDel = Named(PM_List->addAction(QString()), "PMI_GamesDel");
    PMI_GamesDelAll = Named(PM_List->addAction(QString()), "PMI_GamesDelAll");
    // Both Open items act like OK, and both single-delete items go through the same deletion as
    // the Delete key.
    for (QAction* a : {PMI_JigsOpen, PMI_GamesOpen}) connect(a, &QAction::triggered, this, &TF_DirView::OkClick);
    for (QAction* a : {PMI_JigsDel, PMI_GamesDel})
        connect(a, &QAction::triggered, this, &TF_DirView::DeleteSelected);
    connect(PMI_GamesDelAll, &QAction::triggered, this, &TF_DirView::DeleteAllGames);

    T_AddItem = new QTimer(this);
    // Every 10 ms the timer takes the thumbnails the loader has finished.
    T_AddItem->setInterval(10);
    connect(T_AddItem, &QTimer::timeout, this, &TF_DirView::TakeThumbnails);
}

void TF_DirView::BuildFolderPanel(QWidget* page) {
    P_Folders = Named(new QWidget(page), "P_Folders");
    P_Folders->setFixedWidth(300);
    auto* v = new QVBoxLayout(P_Folders);
    v->setContentsMargins(12, 16, 12, 16);
    v->setSpacing(0);
    auto caption = [&](const char* name) {
        auto* l = Named(new QLabel(P_Folders), name);
        v->addWidget(l);
        v->addSpacing(9 - 4);
        return l;
    };
    caption("L_HomeCap");
    auto* homeRow = new QHBoxLayout;
    homeRow->setSpacing(10);
    I_Home = Named(new QLabel(P_Folders), "I_Home");
    I_Home->setFixedSize(24, 24);
    I_Home->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(24, 24));
    CB_Home = Named(new QComboBox(P_Folders), "CB_Home");
    homeRow->addWidget(I_Home);
    homeRow->addWidget(CB_Home, 1);
    v->addLayout(homeRow);
    v->addSpacing(16);
    caption("L_DirsCap");
    DCB_Drives = Named(new QComboBox(P_Folders), "DCB_Drives");
    v->addWidget(DCB_Drives);
    v->addSpacing(9);
    DLB_Dirs = Named(new QListWidget(P_Folders), "DLB_Dirs");
    DLB_Dirs->setItemDelegate(new TFolderDelegate(DLB_Dirs));
    DLB_Dirs->setIconSize(QSize(16, 16));
    DLB_Dirs->installEventFilter(this);
    v->addWidget(DLB_Dirs, 1);
    v->addSpacing(16);
    caption("L_FileNameCap");
    E_FileName = Named(new QLineEdit(P_Folders), "E_FileName");
    // The name box starts as a mask until Load puts the request's name in it.
    E_FileName->setText(QStringLiteral("*.*"));
    E_FileName->installEventFilter(this);
    // The caption says what OK will do with the name as it is typed ("Next"
    // to the level page for a jigsaw, "Open" for a saved game); the name box
    // itself is left as typed until OK reads it.
    connect(E_FileName, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The caption is worked out from the text as typed; unlike GetFullName, this never
        // rewrites the box.
        B_Ok->setText(Q(T(OkCaptionKey(Mode_, ListPageActive(), text.toStdString()))));
    });
    v->addWidget(E_FileName);
    v->addSpacing(16);
    caption("L_FiltersCap");
    CB_Filters = Named(new QComboBox(P_Folders), "CB_Filters");
    v->addWidget(CB_Filters);

    connect(CB_Home, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= static_cast<int>(Homes_.Folders.size())) return;
        // Choosing the folder already shown does nothing, so the list is not rebuilt.
        if (Homes_.Folders[static_cast<size_t>(i)] != Folder_) GoToFolder(Homes_.Folders[static_cast<size_t>(i)]);
    });
    connect(DCB_Drives, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < static_cast<int>(Roots_.size())) GoToFolder(Roots_[static_cast<size_t>(i)].Path);
    });
    connect(DLB_Dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { GoToFolder(item->data(kPathRole).toString().toStdString()); });
    connect(CB_Filters, &QComboBox::currentIndexChanged, this, [this](int i) {
        // FillingFilters_ is set while FillFilters repopulates the box, whose clear and add calls
        // emit this signal; without the guard the file list would be rebuilt for each of them.
        if (FillingFilters_ || i < 0 || i >= static_cast<int>(Filters_.size())) return;
        FilterExts_ = Filters_[static_cast<size_t>(i)].Exts;
        FillFileList();
    });
}

void TF_DirView::SizeToWorkArea() {
    // The designed size holds the level page's centre panel beside the
    // button bar; a larger screen gets four fifths of its work area in each
    // direction, for more of the grid.
    QSize size = QSize(kDesignedW, kDesignedH).expandedTo(minimumSizeHint());
    const QScreen* s = screen();
    // With no screen known, the dialog only takes the size and is not moved.
    if (!s) {
        resize(size);
        return;
    }
    const QRect area = s->availableGeometry();
    size = size.expandedTo(QSize(area.width() * 4 / 5, area.height() * 4 / 5));
    resize(size);
    // Centres the dialog on the screen's work area.
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TF_DirView::SetHooks(TDirViewHooks hooks) {
    Hooks_ = std::move(hooks);
    B_Help->setVisible(static_cast<bool>(Hooks_.ShowHelp));
}

void TF_DirView::FillHomes() {
    // The chosen home is kept by index when it still exists after the refill; otherwise nothing is
    // chosen.
    const int keep = CB_Home->currentIndex();
    CB_Home->clear();
    for (const std::string& n : HomeDisplayNames(Homes_, Lang_.GetLangText(kSection, "PX_Home"),
                                                 Lang_.GetLangText(kSection, "PX_OldHome")))
        CB_Home->addItem(Q(n));
    CB_Home->setCurrentIndex(keep < CB_Home->count() ? keep : -1);
}

void TF_DirView::FillFilters(int32_t mode) {
    // Guards the currentIndexChanged handler while the box is cleared and refilled.
    FillingFilters_ = true;
    std::array<std::string, 5> captions;
    for (size_t i = 0; i < captions.size(); ++i) captions[i] = Lang_.GetLangText(kSection, kFilterKeys[i]);
    Filters_ = FilterTable(mode, captions);
    CB_Filters->clear();
    for (const TFilterEntry& f : Filters_) {
        CB_Filters->addItem(Q(f.Caption));
        CB_Filters->setItemData(CB_Filters->count() - 1, Q(MaskText(f.Exts)), Qt::ToolTipRole);
    }
    CB_Filters->setCurrentIndex(0);
    // The first entry is chosen and its extensions are taken, so the table must have at least one
    // entry.
    FilterExts_ = Filters_[0].Exts;
    FillingFilters_ = false;
}

void TF_DirView::RefreshNavigator() {
    const char* user = std::getenv("USER");
    // The mount parents in order: /media/<user>, /run/media/<user>, then /mnt; the first two only
    // when USER is set and not empty.
    std::vector<std::string> mounts = {"/mnt"};
    if (user && *user) {
        mounts.insert(mounts.begin(), std::string("/run/media/") + user);
        mounts.insert(mounts.begin(), std::string("/media/") + user);
    }
    const char* home = std::getenv("HOME");
    Roots_ = BuildNavRoots(home ? home : "", mounts);
    DCB_Drives->clear();
    for (const TNavRoot& r : Roots_) {
        const QStyle::StandardPixmap icon = r.Kind == TNavRoot::Home     ? QStyle::SP_DirHomeIcon
                                            : r.Kind == TNavRoot::Volume ? QStyle::SP_DriveHDIcon
                                                                         : QStyle::SP_DriveHDIcon;
        // The home root is shown by its path; every other root is shown by its name.
        DCB_Drives->addItem(style()->standardIcon(icon), Q(r.Kind == TNavRoot::Home ? r.Path : r.Name));
    }
    const int32_t at = RootOfFolder(Roots_, Folder_);
    // An index of -1 leaves no root chosen when the folder lies under none of them.
    DCB_Drives->setCurrentIndex(at);
    DLB_Dirs->clear();
    const std::string rootPath = at >= 0 ? Roots_[static_cast<size_t>(at)].Path : std::string();
    const std::string rootName = at >= 0 ? (Roots_[static_cast<size_t>(at)].Kind == TNavRoot::Home
                                                ? Roots_[static_cast<size_t>(at)].Path
                                                : Roots_[static_cast<size_t>(at)].Name)
                                         : std::string();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The folder list is rebuilt from disk every time: the chain down to Folder_, then its
    // sub-folders.
    for (const TNavEntry& e : BuildNavEntries(rootPath, rootName, Folder_, ListSubFolders(Folder_))) {
        auto* item = new QListWidgetItem(e.Opened ? open : closed, Q(e.Name), DLB_Dirs);
        item->setData(kDepthRole, e.Depth);
        item->setData(kPathRole, Q(e.Path));
        // The current folder's row is selected, so Enter and activation start from it.
        if (e.Current) DLB_Dirs->setCurrentItem(item);
    }
}

// Blocks in exec until the dialog closes; the result is read afterwards from the dialog's state.
TDirViewResult TF_DirView::Run(const TDirViewRequest& request) {
    Load(request);
    exec();
    return Read();
}

void TF_DirView::Load(const TDirViewRequest& request) {
    Req_ = request;
    // Any mode other than save is treated as open.
    Mode_ = request.Mode == kDirSave ? kDirSave : kDirOpen;
    Accepted_ = false;
    RunningSaveDeleted_ = false;
    Preview_ = TPreview();
    DefJigP_ = request.DefJigP;
    CurJigP_ = DefJigP_;
    TS_Level->SetSelKind(TSelKind::None);
    // The grid draws nothing until the list is rebuilt; the update repaints it blank at once.
    ListReady_ = false;
    LV_Thumbs->viewport()->update();
    std::error_code ec;
    SelectedPath_ = request.SelectedPath;
    // A preselected path that is not an existing regular file is dropped.
    if (!SelectedPath_.empty() && !std::filesystem::is_regular_file(SelectedPath_, ec)) SelectedPath_.clear();
    SetFileNameText(Q(request.FileName));

    if (Mode_ == kDirOpen) {
        // Back from a game of this jigsaw the player most likely wants
        // another level of it: the level page comes first.
        PC_Pages->setTabVisible(1, true);
        // The level page comes first only when a file is preselected, a game is in play and the
        // file is not a saved game.
        const bool levelFirst = !SelectedPath_.empty() && request.GameInPlay && !IsSavedGameName(SelectedPath_);
        PC_Pages->setCurrentIndex(levelFirst ? 1 : 0);
        B_Extra->setVisible(static_cast<bool>(Hooks_.ShowDownloads));
    } else {
        PC_Pages->setTabVisible(1, false);
        PC_Pages->setCurrentIndex(0);
        B_Extra->hide();
    }
    UpdateOkCaption();
    TS_Level->ShowComment({}, false);
    FillHomes();
    // After the refill, no home is shown as chosen, whichever folder the dialog starts in.
    CB_Home->setCurrentIndex(-1);

    auto isDir = [](const std::string& d) {
        std::error_code e;
        return !d.empty() && std::filesystem::is_directory(d, e);
    };
    // The last folder is used if it still exists; otherwise the default folder is.
    const std::string start = isDir(request.LastDir) ? request.LastDir : request.DefaultDir;
    if (Mode_ == kDirOpen) {
        setWindowTitle(Q(T("Cap_Load")));
        FillFilters(kDirOpen);
        Folder_.clear();  // the folder is entered anew: the list is rebuilt
        GoToFolder(start);
        // With no game in play, the level page's preview is cleared before the selection is
        // previewed.
        if (!Req_.GameInPlay) TS_Level->PreviewNothing();
        PreviewSelected(true);
    } else {
        setWindowTitle(Q(T("Cap_Save")));
        FillFilters(kDirSave);
        Folder_.clear();
        GoToFolder(start);
        // The running save's path is preferred over the jigsaw's. Only the part after the last "/"
        // is kept, so "/x/pic.jpg" becomes "pic.jpg" and then takes the save extension.
        const std::string& from = request.RunningSavePath.empty() ? request.RunningJigPath : request.RunningSavePath;
        const size_t sep = from.rfind('/');
        const std::string name = sep == std::string::npos ? from : from.substr(sep + 1);
        SetFileNameText(Q(name.empty() ? std::string() : ReplaceExt(name, kExtSave)));
        E_FileName->setFocus();
        PreviewRunningGame();
        // In save mode OK is enabled from the start.
        B_Ok->setEnabled(true);
    }
    // Only now may the grid draw and keyboard moves preview; the repaint shows the rebuilt list.
    ListReady_ = true;
    TS_Level->UpdatePiecePreview();
    LV_Thumbs->viewport()->update();
}

// Ok, the deleted-save flag, the folder and the default level are always reported, even on cancel;
// the path, level, seed and thumbnail only when accepted.
TDirViewResult TF_DirView::Read() const {
    TDirViewResult r;
    r.Ok = Accepted_;
    r.RunningSaveDeleted = RunningSaveDeleted_;
    r.Folder = Folder_;
    r.DefJigP = DefJigP_;
    if (!Accepted_) return r;
    r.Path = SelectedPath_;
    if (Mode_ == kDirOpen) {
        r.Level = CurJigP_;
        const std::string seed = TrimText(E_Seed->text().toStdString());
        // A seed is passed on only when the seed box is shown and holds more than blanks.
        if (!P_Seed->isHidden() && !seed.empty()) r.SeedText = seed;  // the dialog itself is closed by now
        // The second side's thumbnail is used only when the level asks for side 1 and the preview
        // has two sides; otherwise the first is used.
        const int side = CurJigP_.JigSide == 1 && Preview_.SideNum == 2 ? 1 : 0;
        r.SideThumb = Preview_.SideThumbs[static_cast<size_t>(side)];
    } else {
        r.SideThumb = SaveThumb_;
    }
    return r;
}

std::vector<std::string> TF_DirView::ListedFiles(const std::string& folder, int32_t mode) {
    // Lists with the first filter of the mode's table; empty captions are enough, since only the
    // extensions are read.
    return ListFolderFiles(folder, FilterTable(mode, {})[0].Exts);
}

// Page 0 is the list page, page 1 the level page.
bool TF_DirView::ListPageActive() const { return PC_Pages->currentIndex() == 0; }

void TF_DirView::UpdateOkCaption() {
    // GetFullName may rewrite the name box on the way.
    const std::string key(OkCaptionKey(Mode_, ListPageActive(), GetFullName()));
    B_Ok->setText(Q(T(key)));
}

QString TF_DirView::FileNameText() const { return E_FileName->text(); }
void TF_DirView::SetFileNameText(const QString& text) { E_FileName->setText(text); }
bool TF_DirView::OkEnabled() const { return B_Ok->isEnabled(); }
QString TF_DirView::OkCaption() const { return B_Ok->text(); }
bool TF_DirView::SeedVisible() const { return !P_Seed->isHidden(); }
void TF_DirView::ToggleSeed() { P_Seed->setVisible(P_Seed->isHidden()); }

void TF_DirView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid lays its cells out again at its shown width: scroll the
    // preselected item to the top once that is done.
    QTimer::singleShot(0, this, [this] {
        LV_Thumbs->doItemsLayout();
        const QModelIndex current = LV_Thumbs->currentIndex();
        if (current.isValid()) LV_Thumbs->scrollTo(current, QAbstractItemView::PositionAtTop);
    });
}

void TF_DirView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && Hooks_.ShowHelp) {
        Hooks_.ShowHelp(Mode_ == kDirSave ? "save.htm" : "open.htm");
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_DirView::mousePressEvent(QMouseEvent* event) {
    // Ctrl+click on the dialog's own background toggles the seed box; the press is still passed
    // on.
    if (event->modifiers() & Qt::ControlModifier) ToggleSeed();
    QDialog::mousePressEvent(event);
}

bool TF_DirView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == P_ButBar && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier) {
            ToggleSeed();
            // The press is consumed here; otherwise the form's mousePressEvent would toggle the
            // seed box back.
            return true;  // not again when the press reaches the form
        }
    } else if (watched == LV_Thumbs && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // Delete in the grid deletes the selected file, and the key goes no further.
            DeleteSelected();
            return true;
        }
    } else if (watched == E_FileName && event->type() == QEvent::KeyPress) {
        // Enter in the name box is OK even while the button is disabled: a
        // typed name may name another file than the one previewed.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OkClick();
            return true;
        }
    } else if (watched == DLB_Dirs && event->type() == QEvent::KeyPress) {
        // Enter opens the folder here; it must not reach the OK button too.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with no current row falls through to the dialog's normal handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DLB_Dirs->currentItem()) {
            GoToFolder(DLB_Dirs->currentItem()->data(kPathRole).toString().toStdString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_DirView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Texts the dialog keeps itself: the OK caption, the filters, homes.
        UpdateOkCaption();
        FillHomes();
        // The chosen filter is remembered before FillFilters resets it to the first entry, and
        // restored under the guard so the file list is not rebuilt.
        const int filter = CB_Filters->currentIndex();
        // Filters_ is empty until the first Load, and then there is nothing to refill.
        if (!Filters_.empty()) {
            FillFilters(Mode_);
            FillingFilters_ = true;
            CB_Filters->setCurrentIndex(filter);
            FillingFilters_ = false;
        }
        // The title and the seed caption are set here, since the dialog sets them itself rather
        // than by recaptioning.
        setWindowTitle(Q(T(Mode_ == kDirSave ? "Cap_Save" : "Cap_Load")));
        L_Seed->setText(Q(T("L_Seed")));
    }
    QDialog::changeEvent(event);
}

std::string TF_DirView::GetFullName() {
    const std::string name = FileNamePart(TrimText(E_FileName->text().toStdString()));
    // The box is rewritten only when the kept part differs from what was typed, so a name already
    // clean causes no textChanged.
    if (E_FileName->text().toStdString() != name) E_FileName->setText(Q(name));
    // The full name is the name joined to the folder being shown.
    return JoinPath(Folder_, name);
}

}  // namespace px
