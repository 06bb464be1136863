// The start sequence's hooks, filled with the windows that answer them.
#include "game/starthooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>

#include "engine/host.h"
#include "game/closequery.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/shell.h"
#include "game/startup.h"
#include "game/hhelp_window.h"
#include "settings/about_parvex.h"
#include "settings/help.h"

namespace px {

void InstallSplash() {
    SetSplashFactory([] { return std::unique_ptr<QWidget>(TF_About::ShowSplash()); });
}

std::string HelpFileUnreadableText(const TLanguage& lang, const std::string& helpFile) {
    return lang.GetLangTextF("Main Form", "MS_HelpUnreadable", {helpFile});
}

void InstallStartHooks(TF_Main& main, TF_Help& quickHelp) {
    SetHelpTopicHandler([&main](const std::string& helpFile, const std::string& topic) {
        bool unreadable = false;
        if (HtmlHelpDisplayTopic(&main, helpFile, topic, &unreadable) || !unreadable) return;
        // Without a word, the help key would seem dead: name the file, over
        // the dialog the request came from.
        QWidget* owner = QApplication::activeModalWidget();
        MsgBoxOwner(owner ? owner : &main, HelpFileUnreadableText(main.Session().Lang, helpFile), kMsgIconWarning);
    });
    quickHelp.OnKeyDown = [&main](QKeyEvent& e) { QCoreApplication::sendEvent(&main, &e); };
    quickHelp.OnKeyUp = [&main](QKeyEvent& e) { QCoreApplication::sendEvent(&main, &e); };
    QObject::connect(quickHelp.CB_Show, &QCheckBox::toggled, &main,
                     [&main](bool on) { main.Session().Settings.bQuickHelp = on; });
    SetQuickHelpHook([&quickHelp](const QRect& mainFrame, bool show) {
        quickHelp.SetShowAtStart(show);
        if (!show) return;
        quickHelp.adjustSize();
        // Placed once shown: only then does its frame have its size.
        quickHelp.show();
        quickHelp.move(QuickHelpPlace(mainFrame, quickHelp.frameGeometry().size()));
        quickHelp.raise();
    });
    // The menu's quick help shows the box without touching its "show at
    // start" setting.
    main.Hooks.QuickHelpCommand = [&main, &quickHelp] {
        quickHelp.adjustSize();
        quickHelp.show();
        quickHelp.move(QuickHelpPlace(main.frameGeometry(), quickHelp.frameGeometry().size()));
        quickHelp.raise();
    };
    // The first open runs like one from the menu: autosave and a second
    // command wait for it.
    SetOpenDialogHook([](TF_Main& m, const std::string& startFile) {
        TActionScope act = m.HoldAction();
        if (act.Owns()) m.ShowOpenDialog(startFile, false);
    });
}

void RemoveStartHooks() {
    SetOpenDialogHook(nullptr);
    SetQuickHelpHook(nullptr);
    SetHelpTopicHandler(nullptr);
}

}  // namespace px
