// The program's entry: the start sequence, then the message loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

#include "game/mainwindow.h"
#include "game/starthooks.h"
#include "game/startup.h"
#include "game/sound_qt.h"
#include "platform/xdg_folders.h"
#include "settings/help.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(px::ProductFolderName.data()));
    QApplication::setApplicationDisplayName(QString::fromUtf8(px::ProductFolderName.data()));

    // The splash stays at least two seconds, counted from before it exists.
    QElapsedTimer started;
    started.start();
    px::InstallSplash();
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
    // Its effects must go while the application still exists: made here,
    // freed before main returns.
    px::TQtSoundPlayer sounds(env.ProgDir + "/");
    px::SetSoundPlayer(&sounds);
    px::TF_Main main(env);
    // The quick-help box lives for the whole run.
    px::TF_Help quickHelp(&main);
    px::InstallStartHooks(main, quickHelp);
    main.RemoveStaleSaves();
    main.SetFormReady(true);
    main.show();
    splash->raise();  // above the main window until it goes
    main.LoadSettingsAndLanguage();
    if (main.Session().Settings.bFullScreen) main.SetFullScreen(true);

    px::WaitSplash(started, px::kSplashMs);
    splash.reset();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const std::string startFile =
        px::ResolveStartFile(args, main.Session().Settings.RecentFiles, main.Session().Settings.LastFileNum);
    px::ShowOpenDialog(main, startFile);
    px::ShowQuickHelp(main.frameGeometry(), main.Session().Settings.bQuickHelp);

    const int rc = QApplication::exec();
    px::RemoveStartHooks();
    px::SetSoundPlayer(nullptr);
    return rc;
}
