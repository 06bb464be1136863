// The program's entry: the start sequence, then the message loop.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

#include "game/closequery.h"
#include "game/mainwindow.h"
#include "game/shell.h"
#include "game/sound.h"
#include "game/startup.h"
#include "platform/qt/hhelp_window.h"
#include "platform/xdg_folders.h"
#include "settings/about_parvex.h"
#include "settings/help.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(px::ProductFolderName.data()));
    QApplication::setApplicationDisplayName(QString::fromUtf8(px::ProductFolderName.data()));

    // The splash stays at least two seconds, counted from before it exists.
    QElapsedTimer started;
    started.start();
    px::SetSplashFactory([] { return std::unique_ptr<QWidget>(px::TF_About::ShowSplash()); });
    std::unique_ptr<QWidget> splash = px::MakeSplash();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = splash->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        splash->move(r.topLeft());
    }
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The user's folders come from the XDG settings; the maker's other keys
    // are found nowhere on this system.
    const px::TSystemRegistryStore registry(px::ReadUserFolders(px::ProcessEnvironment()));
    px::TStartEnv env;
    env.ProgDir = QCoreApplication::applicationDirPath().toStdString();
    env.Registry = &registry;
    px::SetSoundPlayer(px::MakeSoundPlayer());
    px::TF_Main main(env);
    px::SetHelpTopicHandler([&main](const std::string& helpFile, const std::string& topic) {
        px::HtmlHelpDisplayTopic(&main, helpFile, topic);
    });
    // The quick-help box lives for the whole run; its check box is the
    // "show at start" setting, and keys pressed in it reach the main window.
    px::TF_Help quickHelp(&main);
    quickHelp.OnKeyDown = [&main](QKeyEvent& e) { QCoreApplication::sendEvent(&main, &e); };
    quickHelp.OnKeyUp = [&main](QKeyEvent& e) { QCoreApplication::sendEvent(&main, &e); };
    QObject::connect(quickHelp.CB_Show, &QCheckBox::toggled, &main, [&main](bool on) { main.Settings.bQuickHelp = on; });
    px::SetQuickHelpHook([&quickHelp](const QRect& mainFrame, bool show) {
        quickHelp.SetShowAtStart(show);
        if (!show) return;
        quickHelp.adjustSize();
        quickHelp.move(px::QuickHelpPlace(mainFrame, quickHelp.frameGeometry().size()));
        quickHelp.show();
        quickHelp.raise();
    });
    px::SetOpenDialogHook([](px::TF_Main& m, const std::string& startFile) {
        px::TActionScope act(m.bInAction);
        if (act.Owns()) m.ShowOpenDialog(startFile, false);
    });
    main.RemoveStaleSaves();
    main.bFormReady = true;
    main.show();
    splash->raise();  // above the main window until it goes
    main.LoadSettingsAndLanguage();
    if (main.Settings.bFullScreen) main.SetFullScreen(true);

    px::WaitSplash(started, px::kSplashMs);
    splash.reset();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const std::string startFile = px::ResolveStartFile(args, main.Settings.RecentFiles, main.Settings.LastFileNum);
    px::ShowOpenDialog(main, startFile);
    px::ShowQuickHelp(main.frameGeometry(), main.Settings.bQuickHelp);

    const int rc = QApplication::exec();
    px::SetOpenDialogHook(nullptr);
    px::SetQuickHelpHook(nullptr);
    px::SetHelpTopicHandler(nullptr);
    px::SetSoundPlayer(nullptr);  // its effects go while the application still exists
    return rc;
}
