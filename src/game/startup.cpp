// Start-up plug-ins and rules.
#include "game/startup.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <filesystem>
#include <system_error>

#include "game/paths.h"
#include "imaging/helpers.h"

namespace px {

namespace fs = std::filesystem;

namespace {

TSplashFactory& SplashFactory() {
    static TSplashFactory f;
    return f;
}
TOpenDialogHook& OpenDialogHook() {
    static TOpenDialogHook h;
    return h;
}
TQuickHelpHook& QuickHelpHook() {
    static TQuickHelpHook h;
    return h;
}

// The product name on a plain panel: enough to show the game is starting.
std::unique_ptr<QWidget> StandInSplash() {
    auto label = std::make_unique<QLabel>();
    label->setObjectName(QStringLiteral("F_Splash"));
    label->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(420, 240);
    label->setStyleSheet(QStringLiteral("QLabel { background: #2f4f6f; color: white; font-size: 40px; "
                                        "font-weight: bold; border: 2px solid #9fb7cf; }"));
    label->setText(QString::fromUtf8(ProductFolderName.data(), static_cast<qsizetype>(ProductFolderName.size())));
    return label;
}

}  // namespace

void SetSplashFactory(TSplashFactory factory) { SplashFactory() = std::move(factory); }

std::unique_ptr<QWidget> MakeSplash() {
    if (SplashFactory())
        if (std::unique_ptr<QWidget> w = SplashFactory()()) return w;
    return StandInSplash();
}

void SetOpenDialogHook(TOpenDialogHook hook) { OpenDialogHook() = std::move(hook); }

void ShowOpenDialog(TF_Main& main, const std::string& startFile) {
    if (OpenDialogHook()) OpenDialogHook()(main, startFile);
}

void SetQuickHelpHook(TQuickHelpHook hook) { QuickHelpHook() = std::move(hook); }

void ShowQuickHelp(const QRect& mainFrame, bool show) {
    if (QuickHelpHook()) QuickHelpHook()(mainFrame, show);
}

std::string ResolveStartFile(const std::vector<std::string>& args, const TRecentFiles& recent,
                             int32_t lastFileNum) {
    std::error_code ec;
    if (!args.empty() && !args[0].empty() && fs::is_regular_file(args[0], ec)) {
        const fs::path given = fs::absolute(args[0], ec).lexically_normal();
        const fs::path folder = given.parent_path();
        const std::string want = given.filename().string();
        // The name as the folder holds it: exact first, else the one entry
        // that differs only in case.
        std::string stored = want;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name == want) {
                stored = name;
                break;
            }
            if (SameTextIgnoringCase(name, want)) stored = name;
        }
        return (folder / stored).string();
    }
    if (lastFileNum > 0) return recent[0].sPath;
    return {};
}

QPoint QuickHelpPlace(const QRect& mainFrame, const QSize& box) {
    return {mainFrame.left() + mainFrame.width() - box.width() - 10,
            mainFrame.top() + (mainFrame.height() - box.height()) / 2};
}

void WaitSplash(const QElapsedTimer& since, int64_t ms) {
    const int64_t left = ms - since.elapsed();
    if (left <= 0) return;
    // A timer ends the wait; the loop paints the splash meanwhile but keeps
    // clicks and keys away from windows that are not ready for them.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace px
