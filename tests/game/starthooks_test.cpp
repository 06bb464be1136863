// The start sequence's hooks reach the windows that answer them.
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include "engine/host.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/shell.h"
#include "game/starthooks.h"
#include "game/startup.h"
#include "home_fixture.h"
#include "game/hhelp_window.h"
#include "settings/about_parvex.h"
#include "settings/help.h"

namespace px {
namespace {

TEST(StartHooks, TheFirstOpenQuickHelpAndHelpReachTheirWindows) {
    testing::TTempHome home;
    TF_Main main(home.Env());
    TF_Help quickHelp(&main);
    InstallStartHooks(main, quickHelp);
    main.SetFormReady(true);
    main.resize(900, 600);
    main.show();
    main.LoadSettingsAndLanguage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    // The first open dialog preselects the start file, with the game's
    // commands held off while it runs.
    std::vector<std::string> preselected;
    bool heldOff = false;
    main.Hooks.RunDirView = [&](const TDirViewRequest& r) {
        preselected.push_back(r.SelectedPath);
        heldOff = main.InAction();
        return TDirViewResult{};
    };
    ShowOpenDialog(main, "/nowhere/Start.pz6");
    ASSERT_EQ(preselected.size(), 1u);
    EXPECT_EQ(preselected[0], "/nowhere/Start.pz6");
    EXPECT_TRUE(heldOff);
    EXPECT_FALSE(main.InAction());

    // Quick help: shown only when wanted, right of centre; its check box is
    // the setting.
    ShowQuickHelp(main.frameGeometry(), false);
    EXPECT_FALSE(quickHelp.isVisible());
    ShowQuickHelp(main.frameGeometry(), true);
    EXPECT_TRUE(quickHelp.isVisible());
    EXPECT_EQ(quickHelp.pos(), QuickHelpPlace(main.frameGeometry(), quickHelp.frameGeometry().size()));
    quickHelp.CB_Show->setChecked(false);
    EXPECT_FALSE(main.Session().Settings.bQuickHelp);
    // The menu's quick help shows the box again and leaves the setting.
    quickHelp.hide();
    main.CommandActions().Actions[MI_HelpQuick]->trigger();
    EXPECT_TRUE(quickHelp.isVisible());
    EXPECT_FALSE(quickHelp.CB_Show->isChecked());
    EXPECT_FALSE(main.Session().Settings.bQuickHelp);
    // Keys pressed in the box act in the main window: T with no game does
    // nothing, M pops the menu up.
    QTest::keyClick(&quickHelp, Qt::Key_M);
    EXPECT_TRUE(main.CommandActions().Menu->isVisible());
    main.CommandActions().Menu->hide();

    // Help topics open the help window over the main window.
    ShowHelpTopic(PARVEX_HELP_FILE, "cont.htm");
    ASSERT_NE(HtmlHelpWindow(), nullptr);
    EXPECT_TRUE(HtmlHelpWindow()->isVisible());
    HtmlHelpWindow()->close();
    RemoveStartHooks();
    ShowOpenDialog(main, "/nowhere/Again.pz6");
    EXPECT_EQ(preselected.size(), 1u);
}

TEST(StartHooks, AHelpFileThatCannotBeReadIsNamedAndAMissingTopicIsNot) {
    testing::TTempHome home;
    TF_Main main(home.Env());
    main.LoadSettingsAndLanguage();
    TF_Help quickHelp(&main);
    InstallStartHooks(main, quickHelp);
    std::vector<std::string> messages;
    SetMsgBoxAnswerer([&](const std::string& text, int32_t) {
        messages.push_back(text);
        return kIdOk;
    });
    // A file of the help's name whose first bytes are an archive's mark
    // and the rest cut off, and no file at all.
    const std::string damaged = home.Prog + "/damaged.chm";
    testing::WriteFile(damaged, std::string("ITSF\x03\x00\x00\x00", 8) + std::string(40, '\xff'));
    const std::string missing = home.Prog + "/missing.chm";
    struct TCase {
        std::string File;
        std::string Topic;
        bool Said;
    } cases[] = {
        {damaged, "cont.htm", true},
        {missing, "cont.htm", true},
        {PARVEX_HELP_FILE, "no-such-topic.htm", false},
    };
    for (const TCase& c : cases) {
        messages.clear();
        ShowHelpTopic(c.File, c.Topic);
        EXPECT_EQ(HtmlHelpWindow() != nullptr && HtmlHelpWindow()->isVisible(), false) << c.File;
        if (c.Said) {
            ASSERT_EQ(messages.size(), 1u) << c.File;
            EXPECT_EQ(messages[0], "The help file \"" + c.File + "\" is missing or damaged and cannot be shown.");
        } else {
            EXPECT_TRUE(messages.empty()) << c.Topic;
        }
    }
    SetMsgBoxAnswerer(nullptr);
    RemoveStartHooks();
}

TEST(StartHooks, TheSplashIsTheAboutBoxWithoutItsBorder) {
    InstallSplash();
    std::unique_ptr<QWidget> splash = MakeSplash();
    SetSplashFactory(nullptr);
    auto* about = qobject_cast<TF_About*>(splash.get());
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->HasDialogBorder());
}

}  // namespace
}  // namespace px
