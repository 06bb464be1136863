// The popup menu built from the command table, and its re-captioning.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "game/commandmenu.h"
#include "settings/about_parvex.h"
#include "settings/lang.h"
#include "settings/lang_recaption.h"
#include "support/tempdir.h"

namespace px {
namespace {

// Writes the picture into the folder PX_SHOTS names, for a person to look at.
void SaveShot(const QImage& image, const char* name) {
    // Without PX_SHOTS set this does nothing, so ordinary runs write no files; with it set, the
    // picture is saved under the folder path, a slash and the given name.
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

std::string WriteLang(const TTempDir& dir, const std::string& body) {
    const std::string path = (dir / "test.lng").string();
    // Binary mode keeps the body's "\r\n" line ends exactly as written, and the three leading
    // bytes are the UTF-8 byte-order mark, so the file begins with a marked UTF-8 text for
    // LoadLanguage to read.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << body;
    return path;
}

// Each of the MI_Count rows of kCommands must have an action whose object name is the row's Name
// and which has a shortcut exactly when the row's Key is nonzero; the menu is a child of the
// window named "PM_Menu", which is how findChild reaches it.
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
        EXPECT_EQ(a->shortcut().isEmpty(), kCommands[static_cast<size_t>(row)].Key == 0) << row;
    }
    // Rows nest by parent: File Open is the first item inside the File sub-menu and is absent from
    // the top level, while Exit sits at the top level.
    EXPECT_EQ(m.Actions[MI_File]->menu()->actions().first(), m.Actions[MI_FileOpen]);
    EXPECT_TRUE(m.Menu->actions().contains(m.Actions[MI_Exit]));
    EXPECT_FALSE(m.Menu->actions().contains(m.Actions[MI_FileOpen]));
    EXPECT_TRUE(m.Actions[MI_FileLastSep]->isSeparator());
    EXPECT_TRUE(m.Actions[MI_GameWeight]->isCheckable());
    EXPECT_FALSE(m.Actions[MI_GameInfo]->isCheckable());
    // Separators at the top level: between File, Game, Pockets, Options,
    // Help, Full Screen and Minimize.
    int separators = 0;
    // Only top-level separators are counted; separators inside sub-menus, such as the recent-files
    // one, are not among Menu->actions().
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
    // Pocket 3 reports tag 2, so pocket tags count from zero, and the recent-file row FileLast1
    // reports tag 101.
    EXPECT_EQ(ran[0], std::make_pair(TCommand::Pocket, 2));
    EXPECT_EQ(ran[1], std::make_pair(TCommand::FileLast, 101));

    // A default TCommandState has no game loaded, so Save is disabled and the Menu row and first
    // recent file are hidden; trigger() on a disabled QAction emits nothing, so the handler count
    // stays at 2.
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
    // RecaptionWindow is given the window named F_Main; the captions below come from the file's
    // [Main Form] section.
    const TCommandActions m = BuildCommandMenu(window, nullptr);
    // Recent-file rows carry a file name set at run time; the language file's own entry for
    // MI_FileLast0 must not replace it.
    m.Actions[MI_FileLast0]->setText("&1. a.pz6");
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(WriteLang(dir, "[Main Form]\r\n<MI_File> Datei\r\n<MI_FileSave> Sichern\r\n"
                                                 "<MI_FileSaveAs> Sichern unter\r\n<MI_FileSaveImage> Bild sichern\r\n"
                                                 "<MI_HelpParvexHomePage> Startseite\r\n<MI_FileLast0> no\r\n")));
    ASSERT_TRUE(RecaptionWindow(window, lang));
    EXPECT_EQ(m.Actions[MI_File]->text(), "Datei");
    EXPECT_EQ(m.Actions[MI_FileSave]->text(), "Sichern");
    // The home-page row is found under the language key MI_HelpParvexHomePage, not under its own
    // row name.
    EXPECT_EQ(m.Actions[MI_HelpProductHomePage]->text(), "Startseite");
    EXPECT_EQ(m.Actions[MI_FileLast0]->text(), "&1. a.pz6");
    // Recaptioning changes only text: the shortcuts still come from the table, S for Save, Shift+S
    // for Save As and none for Save Image.
    EXPECT_EQ(m.Actions[MI_FileSave]->shortcut(), QKeySequence(Qt::Key_S));
    EXPECT_EQ(m.Actions[MI_FileSaveAs]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_TRUE(m.Actions[MI_FileSaveImage]->shortcut().isEmpty());
    EXPECT_EQ(ActionCaption(*m.Actions[MI_FileSave]), "Sichern");
}

// A window that counts the keys it is told about.
class TKeyWindow : public QWidget {
public:
    // Counts of key presses and releases delivered to the window, compared after each simulated
    // click.
    int Presses = 0, Releases = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++Presses; }
    void keyReleaseEvent(QKeyEvent*) override { ++Releases; }
};

// Shortcuts appear in the menu, but a key press must not reach the handler through the toolkit's
// own shortcut matching; here commands come only from the key dispatcher.
TEST(CommandMenu, ShortcutsAreShownButTheToolkitNeverRunsThem) {
    TKeyWindow window;
    int ran = 0;
    const TCommandActions m = BuildCommandMenu(window, [&](TCommand, int32_t, int32_t) { ++ran; });
    window.show();
    // Key clicks go to the focused widget, so the window must be exposed, active and focused
    // before any click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(window.Presses, 1) << "the window sees the press and release to match itself";
    EXPECT_EQ(window.Releases, 1);
    // Even with the items added to the window, where the toolkit would
    // otherwise match their shortcuts on the press.
    for (QAction* a : m.Actions)
        if (a && !a->isSeparator() && !a->menu()) window.addAction(a);
    QTest::keyClick(&window, Qt::Key_S);
    QTest::keyClick(&window, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(ran, 0);
}

// FeedKeyEvent turns a QKeyEvent into the dispatcher's key, modifier bits and press and repeat
// flags; commands come on the release, so a press returns None.
TEST(CommandMenu, KeyEventsReachTheDispatcherWithTheirModifiers) {
    TKeyDispatcher d;
    const TCommandFlags flags = ComputeCommandFlags(TCommandState{.Loaded = true});
    TKeyContext c;
    c.Enabled = flags.Enabled;
    auto feed = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool repeat = false) {
        return FeedKeyEvent(d, QKeyEvent(type, key, mods, QString(), repeat), c);
    };
    // The keypad modifier is dropped, so keypad 2 acts like 2 and picks the second pocket.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    EXPECT_EQ(feed(QEvent::KeyPress, Qt::Key_2, keypad).Action, TKeyAction::None);
    const TKeyOutcome two = feed(QEvent::KeyRelease, Qt::Key_2, keypad);
    EXPECT_EQ(two.Row, MI_PocketsPocket2) << "the keypad's digits are digits";
    feed(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // An auto-repeat release does not end the held key; only the next real release toggles the
    // console.
    feed(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true);
    EXPECT_EQ(feed(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier).Action,
              TKeyAction::ToggleConsole);
    // Holding Meta does not stop plain S from matching Save.
    feed(QEvent::KeyPress, Qt::Key_S, Qt::MetaModifier);
    EXPECT_EQ(feed(QEvent::KeyRelease, Qt::Key_S, Qt::MetaModifier).Row, MI_FileSave);
}

// A click runs the command but does not flip the tick: the tick keeps what ApplyCommandFlags last
// set from the state, until the state changes and the flags are applied again.
TEST(CommandMenu, TicksShowTheStateNotTheClick) {
    QWidget window;
    std::vector<TCommand> ran;
    const TCommandActions m = BuildCommandMenu(window, [&](TCommand c, int32_t, int32_t) { ran.push_back(c); });
    TCommandState s;
    s.Loaded = true;
    s.GlassVisible = true;
    ApplyCommandFlags(m, ComputeCommandFlags(s));
    m.Actions[MI_GameGlass]->trigger();
    ASSERT_EQ(ran, std::vector<TCommand>{TCommand::GameGlass});
    EXPECT_TRUE(m.Actions[MI_GameGlass]->isChecked()) << "until the command changes the state";
    s.GlassVisible = false;
    ApplyCommandFlags(m, ComputeCommandFlags(s));
    EXPECT_FALSE(m.Actions[MI_GameGlass]->isChecked());
}

// The Game menu must be wider than its longest caption plus the widest shortcut text, so the
// shortcut column is not squeezed against the captions.
TEST(CommandMenu, TheShortcutColumnHasRoom) {
    QWidget window;
    const TCommandActions m = BuildCommandMenu(window, nullptr);
    TCommandState s;
    s.Loaded = true;
    ApplyCommandFlags(m, ComputeCommandFlags(s));
    QMenu* game = m.Actions[MI_Game]->menu();
    game->popup(QPoint(0, 0));
    // The popup's width is read only after it is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    const QFontMetrics fm(game->font());
    EXPECT_GT(game->width(), fm.horizontalAdvance("Bkg for Cur Win") + fm.horizontalAdvance("Shift+B"));
    SaveShot(game->grab().toImage(), "menu_game.png");
    game->close();
}

// The caption mixes two- and three-byte UTF-8 sequences; the About box title must show them
// decoded, not as separate bytes.
TEST(CommandMenu, TheAboutBoxKeepsItsUnicodeCaption) {
    TTempDir dir;
    TLanguage lang;
    const std::string caption = "\xC3\x9C" "ber Parvex \xE2\x80\x94 \xE6\x8B\xBC\xE5\x9B\xBE";  // Über Parvex — 拼图
    ASSERT_TRUE(lang.LoadLanguage(WriteLang(dir, "[About]\r\n<FormCaption> " + caption + "\r\n")));
    QString shown;
    // ShowAboutBox blocks in a modal loop; this zero-delay timer fires inside that loop, reads the
    // title of the active modal widget and closes it so the call can return.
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
