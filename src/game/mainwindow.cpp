// The main window's life: creation, the close query, destruction, resizing
// and full screen.
#include "game/floatwin_caption.h"
#include "game/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/savegame_file.h"
#include "game/closequery.h"
#include "game/fieldcanvas.h"
#include "game/fileflow.h"
#include "game/msgbox.h"
#include "game/pocket_texts.h"
#include "imaging/helpers.h"
#include "library/download_parvex.h"
#include "settings/info.h"
#include "settings/options.h"

namespace px {

namespace {

// Resizes of the field area reach the window through this filter: the field
// size is known only once the window's layout has placed it.
class TFieldResizeWatch : public QObject {
public:
    TFieldResizeWatch(QObject* parent, std::function<void()> onResize)
        : QObject(parent), OnResize(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) OnResize();
        return false;
    }
    std::function<void()> OnResize;
};

const TRegistryStore& NoRegistry() {
    static const TEmptyRegistryStore none;
    return none;
}

}  // namespace

TF_Main::TF_Main(const TStartEnv& env, QWidget* parent)
    : QMainWindow(parent), Session_(env.Registry ? *env.Registry : NoRegistry()) {
    FormCreate(env);
}

TF_Main::~TF_Main() { FormDestroy(); }

void TF_Main::FormCreate(const TStartEnv& env) {
    setObjectName(QStringLiteral("F_Main"));
    bInAction = false;
    Session_.Game.reset();
    InitPaths(Session_.Paths, env.ProgDir, Session_.Registry);
    bInLayout = false;
    Session_.Rng.SetSeed(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));

    // Failures the picture and file helpers meet are shown over this window.
    SetErrorDisplay([this](const std::string& message) { MsgBoxOwner(this, message, kMsgIconError); });

    InstallCaptionInk();
    LoadWinSkins(Session_.Render.Skins);
    InitStar(Session_.Render);
    P_Field = new QWidget(this);
    P_Field->setObjectName(QStringLiteral("P_Field"));
    P_Field->setAutoFillBackground(true);
    QPalette pal = P_Field->palette();
    pal.setColor(QPalette::Window, QColor(0x98, 0x98, 0x98));
    P_Field->setPalette(pal);
    P_Field->installEventFilter(new TFieldResizeWatch(this, [this] { FormResize(); }));
    setCentralWidget(P_Field);
    // The canvas fills the field area and shows the back buffer; the
    // progress panel stands above it.
    I_Field = new TFieldCanvas(Session_.Render.BackBuffer.Dib, P_Field);
    auto* fieldLayout = new QVBoxLayout(P_Field);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(I_Field);
    P_Progress = new TProgressPanel(P_Field);
    P_Progress->raise();
    InitPlay();
    F_Info = new TF_Info(this);

    // Autosave is tested every five seconds once the first game is open.
    T_AutoSave = new QTimer(this);
    T_AutoSave->setObjectName(QStringLiteral("T_AutoSave"));
    T_AutoSave->setInterval(kAutoSaveTickMs);
    connect(T_AutoSave, &QTimer::timeout, this, [this] { T_AutoSaveTimer(); });
    Hooks.MonoClockMs = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
    };
    Hooks.RunDirView = [this](const TDirViewRequest& request) { return ShowDirView(request); };
    Hooks.ListOpenFolder = [](const std::string& folder) { return TF_DirView::ListedFiles(folder, kDirOpen); };
    Busy.Panel = P_Progress;
    Busy.SetUiEnabled = [this](bool e) { SetUiEnabled(e); };

    bFullScreen = false;
    if (QScreen* s = screen()) {
        setGeometry(s->availableGeometry());
        connect(s, &QScreen::availableGeometryChanged, this, [this] { WorkAreaChanged(); });
    }

    SetupFieldWindows(Session_.Field, TFieldWindowTexts{});
    const TPocketTexts texts = PocketTexts(Session_.Lang);
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i)
        UpdatePocketCaption(Session_.Field.Wins[static_cast<size_t>(i)], texts);
    // The toolbar above the field, the popup menu and the keys.
    SetupCommands();
    SetUiEnabled(true);
    RefreshGameCommands();

    setWindowTitle(QString::fromUtf8(ProductFolderName.data(), static_cast<qsizetype>(ProductFolderName.size())));
    Session_.Settings.AutoSave.bModified = 0;
    Session_.Settings.AutoSave.bAutoModified = 0;
    SetCurrentWindow(Session_.Field, MW_SIDE0);
    Session_.DirtyMode = TDirtyMode::All;
}

void TF_Main::RemoveStaleSaves() {
    std::error_code ec;
    std::filesystem::remove(Session_.Paths.sSaveTemp, ec);
    // Every file we replace whole is first written to a temporary file
    // beside it: the saved games, the settings in the data folder, and the
    // system report. A crash leaves such a file in any of them.
    RemoveStaleSaveTemps(Session_.Paths.sSavesPath);
    RemoveStaleSaveTemps(Session_.Paths.sAppDataDir);
    if (!Session_.Paths.sReportFile.empty())
        RemoveStaleSaveTemps(std::filesystem::path(Session_.Paths.sReportFile).parent_path());
}

bool TF_Main::FormCloseQuery() {
    return px::FormCloseQuery(
        bInAction, Busy.bBusy, [this] { return AskSaveChanges(); },
        [this] {
            TSettingsPaths sp = SettingsPathsIn(Session_.Paths.sAppDataDir, Session_.Paths.sLangDir);
            const TSettingsSaveResult r = SaveSettings(Session_.Settings, sp);
            if (!r.Ok) MsgBoxOwner(this, SettingsSaveErrorText(Session_.Lang, r), kMsgIconWarning);
        });
}

void TF_Main::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery()) e->accept();
    else e->ignore();
}

void TF_Main::FormDestroy() {
    bFormReady = false;
    // The canvas outlives the records (children go last): it must not
    // reach them on its way out.
    I_Field->SetInput(nullptr);
    SetErrorDisplay(nullptr);
    Session_.Game.reset();
    Session_.ThumbPic = TOwnedDib();
    Session_.BkgTex = TBkgTexture();
    DirView_.reset();
    Download_.reset();
    for (TFloatWin& w : Session_.Field.Wins) FreeFloatWin(w);
    FreeFloatWin(Session_.Field.GlassWin);
    Session_.Lang.FreeLangList();
    FreePaths(Session_.Paths);
}

void TF_Main::FormResize() {
    if (!bFormReady || !isVisible() || bInLayout) return;
    if (Session_.ResizeField(P_Field->width(), P_Field->height(), bRescaleOnFieldResize, Host_))
        bRescaleOnFieldResize = false;
    if (P_Progress->isVisible())
        P_Progress->move((Session_.FieldW - P_Progress->width()) / 2, (Session_.FieldH - P_Progress->height()) / 2);
    RedrawField();
}

void TF_Main::WorkAreaChanged() {
    QScreen* s = screen();
    if (!s) return;
    if (bFullScreen) {
        if (geometry() != s->geometry()) setGeometry(s->geometry());
    } else {
        FormResize();
    }
}

void TF_Main::SetFullScreen(bool on) {
    bInLayout = true;
    bFullScreen = on;
    Session_.Settings.bFullScreen = on;
    if (on) {
        showFullScreen();
    } else {
        showNormal();
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    }
    bInLayout = false;
    FormResize();
}

}  // namespace px
