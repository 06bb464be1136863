/*
 * Checks that loading a language, or calling RecaptionWindow, rewrites the texts of live Qt
 * windows from the section tied to each window's object name. The rewritten texts include buttons,
 * check boxes, labels holding a %d format, combo items keyed by name plus index, tab texts and
 * menu actions. Each test builds a window tree by hand with Named, writes a language file through
 * the fixture, loads it and reads the texts back. TCountingWindow shows that one recaption sends a
 * single LanguageChange event, and that a failed load sends none.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "settings/lang.h"
#include "settings/lang_recaption.h"
#include "settings_fixture.h"

namespace px {
namespace {

// A window that counts the language changes it was told about.
class TCountingWindow : public QWidget {
public:
    // Counts only LanguageChange events: the tests expect exactly one per recaption and zero when
    // loading fails.
    int Changes = 0;

protected:
    // Every event is still passed on to QWidget, so the widget's own change handling keeps
    // running.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) ++Changes;
        QWidget::changeEvent(e);
    }
};

template <class T>
T* Named(QWidget* parent, const char* name) {
    // The child is owned by `parent` through Qt's parent ownership, so the window deletes it. With
    // nullptr the widget needs another owner, as addTab gives the tab page in the first test.
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

class Recaption : public SettingsDirTest {
protected:
    // Every test here uses the same file name under the fixture's folder and loads the path
    // returned.
    std::string WriteLang(const std::string& body) { return Write("language/test.lng", body); }
};

TEST_F(Recaption, OptionsWindowTakesItsTextsByComponentName) {
    TCountingWindow window;
    // The object name picks the section. F_Options reads [Options] and also the shared [All]
    // entries, as B_Ok's text shows.
    window.setObjectName("F_Options");
    auto* ok = Named<QPushButton>(&window, "B_Ok");
    auto* sound = Named<QCheckBox>(&window, "CB_SoundPlay");
    auto* interval = Named<QLabel>(&window, "L_AutoInterval");
    auto* slider = Named<QScrollBar>(&window, "SB_AutoChange");
    // The label's %d takes the scroll bar's value: with 15, "Every %d min" is shown as "Every 15
    // min".
    slider->setRange(1, 60);
    slider->setValue(15);
    auto* modes = Named<QComboBox>(&window, "CB_PlayModes");
    modes->addItems({"a", "b", "c"});
    // Index 1 is selected before loading, so the test can check that replacing the item texts
    // keeps the selection.
    modes->setCurrentIndex(1);
    auto* pages = Named<QTabWidget>(&window, "PC_Pages");
    pages->addTab(Named<QWidget>(nullptr, "TS_Sound"), "x");
    auto* data = Named<QLabel>(&window, "L_LangName");  // shows data, not a language text
    data->setText("Deutsch");

    TLanguage lang;
    // $D in a value becomes a line break. The label shows \n with %d filled, while its langFormat
    // property keeps \r\n and the unfilled %d.
    ASSERT_TRUE(LoadLanguage(lang, WriteLang("[All]\n<B_Ok> Fine\n[Options]\n<FormCaption> Settings\n"
                                             "<CB_SoundPlay> Sound on\n<L_AutoInterval> Every %d min$Dtoo\n"
                                             "<CB_PlayModes0> Std\n<CB_PlayModes1> Easy\n<TS_Sound> Noise\n")));
    // Loading reaches every top-level window that exists, shown or not.
    EXPECT_EQ(window.windowTitle(), "Settings");
    EXPECT_EQ(ok->text(), "Fine");
    EXPECT_EQ(sound->text(), "Sound on");
    EXPECT_EQ(interval->text(), "Every 15 min\ntoo");
    EXPECT_EQ(interval->property("langFormat").toString(), "Every %d min\r\ntoo");
    EXPECT_EQ(modes->itemText(0), "Std");
    EXPECT_EQ(modes->itemText(1), "Easy");
    EXPECT_EQ(modes->itemText(2), "CB_PlayModes2") << "a key the language lacks shows its name";
    EXPECT_EQ(modes->currentIndex(), 1) << "the selection stays";
    EXPECT_EQ(pages->tabText(0), "Noise");
    EXPECT_EQ(data->text(), "Deutsch");
    // Many controls changed, yet the window got a single LanguageChange.
    EXPECT_EQ(window.Changes, 1);
}

TEST_F(Recaption, MainMenuItemsKeepOwnerCaptionsWhereAsked) {
    TCountingWindow window;
    window.setObjectName("F_Main");
    auto* menu = Named<QMenu>(&window, "PM_Menu");
    QMenu* file = menu->addMenu("File");
    file->menuAction()->setObjectName("MI_File");
    QAction* open = file->addAction("Open");
    open->setObjectName("MI_FileOpen");
    file->addSeparator();
    QAction* recent = file->addAction("&1. /home/p/a.pz6");
    recent->setObjectName("MI_FileLast0");
    // langKeepCaption makes recaption skip this action, even though the file has an MI_FileLast0
    // entry.
    recent->setProperty("langKeepCaption", true);
    QAction* home = menu->addAction("Product Home");
    // The file has no entry under this action's own name, yet it gets "Startseite" from an entry
    // with a different key, so this action is looked up under that other key.
    home->setObjectName("MI_HelpProductHomePage");

    TLanguage lang;
    // [Main Form] is the section for F_Main. The member LoadLanguage only loads, so recaption is
    // called by hand; the count of 1 below comes from that call alone.
    ASSERT_TRUE(lang.LoadLanguage(WriteLang("[Main Form]\n<MI_File> Datei\n<MI_FileOpen> Offnen\n"
                                            "<MI_HelpParvexHomePage> Startseite\n<MI_FileLast0> no\n")));
    EXPECT_TRUE(RecaptionWindow(window, lang));
    EXPECT_EQ(file->menuAction()->text(), "Datei");
    EXPECT_EQ(open->text(), "Offnen");
    EXPECT_EQ(recent->text(), "&1. /home/p/a.pz6");
    EXPECT_EQ(home->text(), "Startseite");
    EXPECT_EQ(window.Changes, 1);

    QWidget stranger;
    stranger.setObjectName("F_Unknown");
    // A window whose object name maps to no section is left alone and reported as false.
    EXPECT_FALSE(RecaptionWindow(stranger, lang));
}

TEST_F(Recaption, AMissingFileLeavesTheWindowsAsTheyWere) {
    TCountingWindow window;
    window.setObjectName("F_Help");
    auto* close = Named<QPushButton>(&window, "B_Close");
    close->setText("Close");
    TLanguage lang;
    // The free LoadLanguage reports a missing file through one message, and neither touches the
    // captions nor sends a LanguageChange.
    EXPECT_FALSE(LoadLanguage(lang, Path("language/none.lng")));
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(window.Changes, 0);
    ASSERT_EQ(messages_.size(), 1u);
}

}  // namespace
}  // namespace px
