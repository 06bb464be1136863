// The help window: every topic the game opens displays from the built help,
// links between topics work, and hostile topics, links and help files read
// nothing outside their archive.
#include "game/hhelp_window.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/helpers_tempdir.h"
#include "support/help_layout.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// The topics are passed bare, as the game passes them; the browser then reports each with a
// leading slash, so "cont.htm" shows as "/cont.htm".
const char* const kTopics[] = {"cont.htm",      "open.htm",    "save.htm",     "download.htm", "options.htm",
                               "sound.htm",     "play-mode.htm", "effects.htm", "language.htm"};

// Writes the picture into the folder PX_SHOTS names, for a person to look at.
void SaveShot(const QImage& image, const char* name) {
    // With PX_SHOTS unset, getenv returns null and nothing is written; otherwise a name such as
    // "help_cont.htm.png" is joined to the folder with a slash.
    if (const char* dir = std::getenv("PX_SHOTS")) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Closes the one help window after each test, so every test starts without it.
class HelpWindow : public TempDirTest {
protected:
    // The window is deleted before the base fixture's own teardown; where HtmlHelpWindow() returns
    // null, as when no window was opened, delete does nothing.
    void TearDown() override {
        delete HtmlHelpWindow();
        TempDirTest::TearDown();
    }
    // Compiles the pages already written into `folder` (under the test's
    // folder) into folder/help.chm, the first page being the default topic.
    std::string CompileHelp(const std::string& folder, const std::vector<std::string>& files) {
        // The files list must not be empty, since front() names the default topic; for ("other",
        // {"cont.htm"}) the project has Default topic=cont.htm and a [FILES] list of that one
        // line.
        std::string project = "[OPTIONS]\nCompiled file=help.chm\nDefault topic=" + files.front() +
                              "\nTitle=Fixture\n\n[FILES]\n";
        for (const std::string& f : files) project += f + "\n";
        Write(folder + "/help.hhp", project);
        // Running the compiler from inside the folder lets the bare names in help.hhp resolve
        // there; the single quotes keep paths with spaces as one shell word, and all output is
        // discarded so only the exit status is checked.
        const std::string cmd =
            "cd '" + Path(folder) + "' && '" PARVEX_CHMCMD "' --no-html-scan help.hhp >/dev/null 2>&1";
        // A failed compile is reported without stopping the test, and the returned path may then
        // name a file that does not exist.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Path(folder + "/help.chm");
    }
    // Clicks the link whose text is `text` on the page shown.
    static void ClickLink(THelpBrowser& b, const QString& text) {
        // find selects the first match of the text in the page, or gives a null cursor when there
        // is none; the fatal assertion then returns from this helper only, so the caller goes on
        // without a click.
        const QTextCursor found = b.document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(b.document());
        // One character past the start of the match puts the cursor inside the link's text, so the
        // centre of its rectangle lies over the link rather than on its left edge.
        at.setPosition(found.selectionStart() + 1);
        // Scrolling before and after moving the cursor keeps the target inside the viewport, whose
        // coordinates cursorRect returns and the click uses.
        b.ensureCursorVisible();
        b.setTextCursor(at);
        b.ensureCursorVisible();
        const QPoint p = b.cursorRect(at).center();
        QTest::mouseClick(b.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
};

TEST_F(HelpWindow, EveryTopicTheGameOpensDisplays) {
    for (const char* topic : kTopics) {
        SCOPED_TRACE(topic);
        THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, topic);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Browser().CurrentPage(), std::string("/") + topic);
        const QString text = w->Browser().toPlainText();
        // More than 100 characters of plain text means a real page came up, not an empty view.
        EXPECT_GT(text.size(), 100);
        EXPECT_FALSE(text.contains(QStringLiteral("<h1>")));  // shown as HTML, not as source
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Parvex Help")));
        SaveShot(w->grab().toImage(), (std::string("help_") + topic + ".png").c_str());
    }
    // One window serves every request.
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "cont.htm"),
              HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "save.htm#autosave"));
}

TEST_F(HelpWindow, EscClosesTheWindowWhereverTheKeyboardIs) {
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "cont.htm");
    ASSERT_NE(w, nullptr);
    // Esc is sent to three places the keyboard may be: the browser, the Contents button found by
    // its object name, and the window itself.
    QWidget* places[] = {&w->Browser(), w->findChild<QToolButton*>(QStringLiteral("HelpContents")), w};
    for (QWidget* at : places) {
        ASSERT_NE(at, nullptr);
        SCOPED_TRACE(at->objectName().toStdString());
        // Each round shows the window again, since the previous Esc hid it, and checks that the
        // same window object comes back.
        ASSERT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "save.htm"), w);
        ASSERT_TRUE(w->isVisible());
        QTest::keyClick(at, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    // Other keys leave it open; the next topic shows it again on its page.
    ASSERT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "open.htm"), w);
    // Down only scrolls the page, so it must neither hide the window nor change the page.
    QTest::keyClick(&w->Browser(), Qt::Key_Down);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Browser().CurrentPage(), "/open.htm");
}

TEST_F(HelpWindow, LinksBetweenTopicsAndTheButtonsWork) {
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "cont.htm");
    ASSERT_NE(w, nullptr);
    // The viewport needs real geometry before ClickLink can work out a point to click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    THelpBrowser& b = w->Browser();
    auto* back = w->findChild<QToolButton*>(QStringLiteral("HelpBack"));
    auto* forward = w->findChild<QToolButton*>(QStringLiteral("HelpForward"));
    auto* contents = w->findChild<QToolButton*>(QStringLiteral("HelpContents"));
    ASSERT_TRUE(back && forward && contents);
    // Nothing has been visited yet, so there is no history to go back to.
    EXPECT_FALSE(back->isEnabled());

    ClickLink(b, QStringLiteral("Playing a jigsaw"));
    EXPECT_EQ(b.CurrentPage(), "/play.htm");
    EXPECT_TRUE(b.toPlainText().contains(QStringLiteral("The weight")));
    ClickLink(b, QStringLiteral("Play options"));
    EXPECT_EQ(b.CurrentPage(), "/play-mode.htm");

    // The history now runs cont, play, play-mode; back returns to play and forward to play-mode,
    // while Contents goes to cont.htm.
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(b.CurrentPage(), "/play.htm");
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(b.CurrentPage(), "/play-mode.htm");
    contents->click();
    EXPECT_EQ(b.CurrentPage(), "/cont.htm");

    // Relative, rooted, upward and fragment links all stay in the archive.
    EXPECT_TRUE(b.FollowLink(QUrl(QStringLiteral("save.htm#autosave"))));
    EXPECT_EQ(b.CurrentPage(), "/save.htm");
    // From /save.htm the two upward steps cannot climb above the archive root, so the link lands
    // on /options.htm.
    EXPECT_TRUE(b.FollowLink(QUrl(QStringLiteral("../../options.htm"))));
    EXPECT_EQ(b.CurrentPage(), "/options.htm");
    // A fragment alone counts as followed but keeps the current page.
    EXPECT_TRUE(b.FollowLink(QUrl(QStringLiteral("#download"))));
    EXPECT_EQ(b.CurrentPage(), "/options.htm");
}

TEST_F(HelpWindow, PicturesComeOutOfTheArchive) {
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "play.htm");
    ASSERT_NE(w, nullptr);
    w->resize(760, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The picture is looked up relative to the page shown, and the 440 by 190 size shows the
    // archive's picture was decoded.
    const QImage mouse =
        w->Browser().document()->resource(QTextDocument::ImageResource, QUrl("mouse.png")).value<QImage>();
    EXPECT_EQ(mouse.size(), QSize(440, 190));
    // The stylesheet comes back as text; containing "h1" shows it is the archive's sheet.
    EXPECT_TRUE(w->Browser()
                    .document()
                    ->resource(QTextDocument::StyleSheetResource, QUrl("help.css"))
                    .toString()
                    .contains(QStringLiteral("h1")));
    const QImage shot = w->grab().toImage();
    SaveShot(shot, "help_play.png");
    // The picture's blue left button shows somewhere in the window.
    bool blue = false;
    // Both loop conditions test the flag, so the scan ends at the first pixel of exactly that
    // colour; any blending or scaling of the button's colour would not match.
    for (int y = 0; y < shot.height() && !blue; ++y)
        for (int x = 0; x < shot.width() && !blue; ++x) blue = shot.pixel(x, y) == qRgb(0x7f, 0xb0, 0xe0);
    EXPECT_TRUE(blue);
}

TEST_F(HelpWindow, MissingHelpFileOrTopicDoesNothing) {
    // A file that does not exist yields no window, and none is left behind.
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, (dir_ / "none.chm").string(), "cont.htm"), nullptr);
    EXPECT_EQ(HtmlHelpWindow(), nullptr);
    // Text that is not an archive is refused in the same way.
    Write("bad.chm", "not a help file");
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, (dir_ / "bad.chm").string(), "cont.htm"), nullptr);
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "nosuch.htm"), nullptr);
    EXPECT_EQ(HtmlHelpWindow(), nullptr);

    // Damaged copies of our help: one whose unpacking would divide by zero,
    // one whose file listing would never end.
    const std::string good = ReadAll(PARVEX_HELP_FILE);
    // The layout gives the offsets of the archive's parts, so each damaged copy can differ from
    // the good bytes in just one 4-byte little-endian field.
    const testing::THelpLayout l = testing::ReadHelpLayout(good);
    std::string zero = good;
    testing::PutLe(zero, l.Object(testing::kHelpControlData) + 0x14, 0, 4);
    std::string loop = good;
    const uint64_t head = testing::GetLe(good, l.Itsp + 0x20, 4);
    // The first listing block gets its own number stored into it, the change the comment above
    // says makes the listing endless.
    testing::PutLe(loop, l.Block(head) + 0x10, head, 4);
    for (const std::string* bad : {&zero, &loop}) {
        // Write returns the written file's path; both copies use the same name, so the second
        // overwrites the first.
        EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, Write("damaged.chm", *bad), "cont.htm"), nullptr);
        EXPECT_EQ(HtmlHelpWindow(), nullptr);
    }

    // With a page shown, a failed request leaves it alone.
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "sound.htm");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "nosuch.htm"), nullptr);
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, (dir_ / "none.chm").string(), "cont.htm"), nullptr);
    // The damaged file on disk is now the looping copy, the last one written.
    EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, Path("damaged.chm"), "cont.htm"), nullptr);
    // None of the failed requests replaced the page or the file shown.
    EXPECT_EQ(w->Browser().CurrentPage(), "/sound.htm");
    EXPECT_EQ(w->Browser().File(), PARVEX_HELP_FILE);
}

TEST_F(HelpWindow, AnotherHelpFileReplacesTheOneShown) {
    // A language's help with a page of the same name as ours.
    fs::create_directories(dir_ / "other");
    // This archive's start page shares the name cont.htm, so only its text tells the two apart.
    Write("other/cont.htm", "<html><head><title>Andere</title></head><body><h1>OTHER-HELP</h1></body></html>");
    const std::string other = CompileHelp("other", {"cont.htm"});

    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "cont.htm");
    ASSERT_NE(w, nullptr);
    // Two links build history, so before the switch there is somewhere to go back to.
    ASSERT_TRUE(w->Browser().FollowLink(QUrl(QStringLiteral("play.htm"))));
    ASSERT_TRUE(w->Browser().FollowLink(QUrl(QStringLiteral("cont.htm"))));
    ASSERT_EQ(HtmlHelpDisplayTopic(nullptr, other, "cont.htm"), w);
    EXPECT_TRUE(w->Browser().toPlainText().contains(QStringLiteral("OTHER-HELP")));
    EXPECT_EQ(w->Browser().File(), other);
    // Switching archives clears the history, even though two pages were visited before.
    EXPECT_FALSE(w->Browser().isBackwardAvailable());  // no way back into the other file
    ASSERT_EQ(HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "cont.htm"), w);
    EXPECT_TRUE(w->Browser().toPlainText().contains(QStringLiteral("Welcome to Parvex")));
}

TEST_F(HelpWindow, StaysUsableOverAModalDialog) {
    QDialog dialog;
    // open() makes the dialog modal but returns at once, unlike exec().
    dialog.open();  // modal, without blocking the test
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, PARVEX_HELP_FILE, "options.htm");
    ASSERT_NE(w, nullptr);
    // Although no parent is passed, the window is parented to the active modal dialog, and
    // isWindow confirms it stays a top-level window rather than being embedded in it.
    EXPECT_EQ(w->parentWidget(), &dialog);
    EXPECT_TRUE(w->isWindow());
    dialog.close();
}

// A help file whose pages reach for things outside it: files on disk beside
// and above it, absolute paths, file and web addresses, another archive.
class HostileHelp : public HelpWindow {
protected:
    void SetUp() override {
        HelpWindow::SetUp();
        // Bait on disk: were any of it read, the marker would show.
        fs::create_directories(dir_ / "help");
        // Bait lies both beside the help folder and inside it; the copy in help/ is never
        // compiled, so even a file on disk in the same folder must not be read.
        Write("secret.htm", "<html><body>SECRET-MARKER</body></html>");
        Write("help/secret.htm", "<html><body>SECRET-MARKER</body></html>");
        Write("secret.css", "body { color: red; } /* SECRET-MARKER */");
        QImage bait(8, 8, QImage::Format_RGB32);
        bait.fill(Qt::red);
        bait.save(QString::fromStdString((dir_ / "secret.png").string()));
        const std::string secretHtm = (dir_ / "secret.htm").string();
        const std::string secretPng = (dir_ / "secret.png").string();
        // The page reaches outside through each kind of address in turn: an upward path, a rooted
        // one, an absolute path, a file URL, a web address and another archive, with pictures by
        // the same routes plus ok.png as the one reference inside.
        Write("help/index.htm",
              "<html><head><title>Bait</title><link rel=\"stylesheet\" href=\"../secret.css\"></head><body>"
              "<p>INDEX-PAGE</p>"
              "<p><a href=\"../secret.htm\">up</a> <a href=\"/../secret.htm\">rooted</a> "
              "<a href=\"" + secretHtm + "\">absolute</a> <a href=\"file://" + secretHtm + "\">file</a> "
              "<a href=\"http://127.0.0.1:9/x.htm\">web</a> <a href=\"ms-its:other.chm::/a.htm\">other</a></p>"
              "<img src=\"../secret.png\"><img src=\"" + secretPng + "\"><img src=\"file://" + secretPng + "\">"
              "<img src=\"/etc/passwd\"><img src=\"ok.png\"></body></html>");
        // A 6 by 4 green picture is packed into the archive and is the one resource that must
        // still load.
        QImage ok(6, 4, QImage::Format_RGB32);
        ok.fill(Qt::green);
        ok.save(QString::fromStdString((dir_ / "help" / "ok.png").string()));
        // index.htm comes first, so it becomes the default topic.
        chm_ = CompileHelp("help", {"index.htm", "ok.png"});
        fs::remove(dir_ / "help" / "index.htm");  // only the archive's copy remains
    }
    std::string chm_;
};

TEST_F(HostileHelp, TopicsOutsideTheArchiveReadNothing) {
    const std::string topics[] = {"../secret.htm",
                                  "../../secret.htm",
                                  "/../secret.htm",
                                  "secret.htm",
                                  (dir_ / "secret.htm").string(),
                                  "file://" + (dir_ / "secret.htm").string(),
                                  std::string("index.htm\0../secret.htm", 23),
                                  "..\\secret.htm",
                                  "help.chm::/index.htm"};
    for (const std::string& topic : topics) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(HtmlHelpDisplayTopic(nullptr, chm_, topic), nullptr);
    }
    // Since no topic was accepted, no window exists afterwards.
    EXPECT_EQ(HtmlHelpWindow(), nullptr);
}

TEST_F(HostileHelp, LinksAndPicturesOutsideTheArchiveReadNothing) {
    THelpWindow* w = HtmlHelpDisplayTopic(nullptr, chm_, "index.htm");
    ASSERT_NE(w, nullptr);
    THelpBrowser& b = w->Browser();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The page itself must show, or the refusals below would pass for the wrong reason.
    EXPECT_TRUE(b.toPlainText().contains(QStringLiteral("INDEX-PAGE")));

    const QString secretHtm = QString::fromStdString((dir_ / "secret.htm").string());
    const QString secretPng = QString::fromStdString((dir_ / "secret.png").string());
    // Besides the page's own addresses, percent-encoded dots and an encoded NUL before an image
    // extension are tried.
    for (const QString& link : {QStringLiteral("../secret.htm"), QStringLiteral("/../secret.htm"), secretHtm,
                                QUrl::fromLocalFile(secretHtm).toString(), QStringLiteral("http://127.0.0.1:9/x.htm"),
                                QStringLiteral("ms-its:other.chm::/a.htm"), QStringLiteral("%2e%2e/secret.htm"),
                                QStringLiteral("index.htm%00.png")}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_FALSE(b.FollowLink(QUrl(link)));
        // A refused link leaves the page where it was.
        EXPECT_EQ(b.CurrentPage(), "/index.htm");
    }
    // Real clicks on the page's "up" and "file" links must be refused just as the FollowLink calls
    // are.
    ClickLink(b, QStringLiteral("up"));
    ClickLink(b, QStringLiteral("file"));
    EXPECT_EQ(b.CurrentPage(), "/index.htm");
    EXPECT_FALSE(b.toPlainText().contains(QStringLiteral("SECRET-MARKER")));

    // Every resource the document asks for, through the whole chain the
    // document itself would use (it reads a local file for a request left
    // unanswered), comes back empty unless it is in the archive.
    QTextDocument* doc = b.document();
    for (const QString& src : {QStringLiteral("../secret.png"), secretPng, QUrl::fromLocalFile(secretPng).toString(),
                               QStringLiteral("/etc/passwd")}) {
        SCOPED_TRACE(src.toStdString());
        // Each answer is checked both as a decoded picture and as raw bytes, so file content in
        // either form would be caught.
        const QVariant got = doc->resource(QTextDocument::ImageResource, QUrl(src));
        EXPECT_TRUE(got.value<QImage>().isNull());
        EXPECT_TRUE(got.toByteArray().isEmpty());
    }
    EXPECT_TRUE(doc->resource(QTextDocument::StyleSheetResource, QUrl("../secret.css")).toString().isEmpty());
    EXPECT_TRUE(doc->resource(QTextDocument::HtmlResource, QUrl(secretHtm)).toByteArray().isEmpty());
    // The archive's own picture still loads at 6 by 4, so the empty answers above are refusals,
    // not a lookup that fails for everything.
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, QUrl("ok.png")).value<QImage>().size(), QSize(6, 4));
}

}  // namespace
}  // namespace px
