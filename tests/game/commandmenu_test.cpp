// The popup menu built from the command table, and its re-captioning.
#include <QAction>
#include <QApplication>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "game/commandmenu.h"
#include "settings/about_parvex.h"
#include "settings/lang.h"
#include "settings/lang_recaption.h"
#include "support/tempdir.h"

namespace px {
namespace {

// What the menu would paint for an item.
QString Painted(const QAction* a) {
    const auto* menu = qobject_cast<const TCommandMenu*>(a->parent());
    if (!menu) return QStringLiteral("(not in a command menu)");
    QStyleOptionMenuItem o;
    menu->initStyleOption(&o, a);
    return o.text;
}

std::string WriteLang(const TTempDir& dir, const std::string& body) {
    const std::string path = (dir / "test.lng").string();
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << body;
    return path;
}

TEST(CommandMenu, EveryRowIsANamedActionUnderItsSubMenu) {
    QWidget window;
    const TCommandActions m = BuildCommandMenu(window, nullptr);
    ASSERT_NE(m.Menu, nullptr);
    EXPECT_EQ(m.Menu->objectName(), "PM_Menu");
    EXPECT_EQ(window.findChild<QMenu*>("PM_Menu"), m.Menu);
    for (int32_t row = 0; row < MI_Count; ++row) {
        const QAction* a = m.Actions[static_cast<size_t>(row)];
        ASSERT_NE(a, nullptr) << row;
        EXPECT_EQ(a->objectName(), kCommands[static_cast<size_t>(row)].Name);
        // Keys are matched on release by the window; a toolkit shortcut
        // would act on the press as well.
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_EQ(m.Actions[MI_File]->menu()->actions().first(), m.Actions[MI_FileOpen]);
    EXPECT_TRUE(m.Menu->actions().contains(m.Actions[MI_Exit]));
    EXPECT_FALSE(m.Menu->actions().contains(m.Actions[MI_FileOpen]));
    EXPECT_TRUE(m.Actions[MI_FileLastSep]->isSeparator());
    EXPECT_TRUE(m.Actions[MI_GameWeight]->isCheckable());
    EXPECT_FALSE(m.Actions[MI_GameInfo]->isCheckable());
    // Separators at the top level: between File, Game, Pockets, Options,
    // Help, Full Screen and Minimize.
    int separators = 0;
    for (const QAction* a : m.Menu->actions()) separators += a->isSeparator() ? 1 : 0;
    EXPECT_EQ(separators, 6);
}

TEST(CommandMenu, ChosenItemsRunTheirHandlerOnceAndDisabledOnesNever) {
    QWidget window;
    std::vector<std::pair<TCommand, int32_t>> ran;
    const TCommandActions m =
        BuildCommandMenu(window, [&](TCommand c, int32_t tag, int32_t) { ran.emplace_back(c, tag); });
    m.Actions[MI_PocketsPocket3]->trigger();
    m.Actions[MI_FileLast1]->trigger();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], std::make_pair(TCommand::Pocket, 2));
    EXPECT_EQ(ran[1], std::make_pair(TCommand::FileLast, 101));

    ApplyCommandFlags(m, ComputeCommandFlags(TCommandState{}));
    EXPECT_FALSE(m.Actions[MI_FileSave]->isEnabled());
    EXPECT_FALSE(m.Actions[MI_Menu]->isVisible());
    EXPECT_FALSE(m.Actions[MI_FileLast0]->isVisible());
    m.Actions[MI_FileSave]->trigger();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(CommandMenu, LanguageRecaptionsItemsAndKeepsShortcutsAndRecentFiles) {
    TTempDir dir;
    QWidget window;
    window.setObjectName("F_Main");
    const TCommandActions m = BuildCommandMenu(window, nullptr);
    m.Actions[MI_FileLast0]->setText("&1. a.pz6");
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(WriteLang(dir, "[Main Form]\r\n<MI_File> Datei\r\n<MI_FileSave> Sichern\r\n"
                                                 "<MI_FileSaveAs> Sichern unter\r\n<MI_FileSaveImage> Bild sichern\r\n"
                                                 "<MI_HelpParvexHomePage> Startseite\r\n<MI_FileLast0> no\r\n")));
    ASSERT_TRUE(RecaptionWindow(window, lang));
    EXPECT_EQ(m.Actions[MI_File]->text(), "Datei");
    EXPECT_EQ(m.Actions[MI_FileSave]->text(), "Sichern");
    EXPECT_EQ(m.Actions[MI_HelpProductHomePage]->text(), "Startseite");
    EXPECT_EQ(m.Actions[MI_FileLast0]->text(), "&1. a.pz6");
    EXPECT_EQ(Painted(m.Actions[MI_FileSave]), "Sichern\tS");
    EXPECT_EQ(Painted(m.Actions[MI_FileSaveAs]), "Sichern unter\tShift+S");
    EXPECT_EQ(Painted(m.Actions[MI_FileSaveImage]), "Bild sichern");
    EXPECT_EQ(ActionCaption(*m.Actions[MI_FileSave]), "Sichern");
}

TEST(CommandMenu, TheAboutBoxKeepsItsUnicodeCaption) {
    TTempDir dir;
    TLanguage lang;
    const std::string caption = "\xC3\x9C" "ber Parvex \xE2\x80\x94 \xE6\x8B\xBC\xE5\x9B\xBE";  // Über Parvex — 拼图
    ASSERT_TRUE(lang.LoadLanguage(WriteLang(dir, "[About]\r\n<FormCaption> " + caption + "\r\n")));
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->windowTitle();
            box->close();
        }
    });
    TF_About::ShowAboutBox(lang, nullptr);
    EXPECT_EQ(shown, QString::fromUtf8(caption.c_str()));
}

}  // namespace
}  // namespace px
