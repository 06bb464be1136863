// The open/save dialog, offscreen: preselection, OK in both modes, deleting,
// thumbnails that stay on their items while the list changes, the seed box.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>


#include "library/dirview_draw.h"
#include "library/dirview_fixture.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// With nothing in the folder there is nothing to preselect, so the name box stays empty and OK is
// disabled before any selection rule runs.
TEST(DirView, EmptyFolderGivesEmptyNameAndDisabledOk) {
    TDialogFixture f;
    f.Dlg.Load(f.Request(kDirOpen));
    EXPECT_TRUE(f.Dlg.ListNames().empty());
    EXPECT_TRUE(f.Dlg.FileNameText().isEmpty());
    EXPECT_FALSE(f.Dlg.OkEnabled());
}

TEST(DirView, PreselectedFileIsFoundIgnoringCase) {
    TDialogFixture f;
    f.Jigsaws(6);
    TDirViewRequest r = f.Request(kDirOpen);
    // SelectedPath carries the disk spelling while FileName differs in case, so the match must
    // ignore case; among f000 to f005 the file f004 sits at row 4.
    r.SelectedPath = f.Folder() + "f004.pz6";
    r.FileName = "F004.PZ6";  // typed in another case than on disk
    f.Dlg.Load(r);
    EXPECT_EQ(f.Dlg.SelectedRow(), 4);
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("f004.pz6"));  // the spelling on disk
    // The name is a jigsaw and the mode is open, so OK leads to the level page first and its
    // caption reads Next.
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Next"));  // the level page comes first
    EXPECT_TRUE(f.Dlg.OkEnabled());
}

TEST(DirView, OkOnAJigsawShowsTheLevelPageThenOpensAtTheDefaultLevel) {
    TDialogFixture f;
    f.Jigsaws(3);
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.SetFileNameText("f001.pz6");
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Next"));
    // The first OK only switches to the level page; Read().Ok stays false because nothing has been
    // accepted yet.
    f.Dlg.OkClick();
    EXPECT_FALSE(f.Dlg.Read().Ok);
    EXPECT_TRUE(f.Dlg.LevelPageActive());
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Open"));
    // The second OK accepts. The level fields asserted below come from the request's defaults,
    // since nothing was changed on the level page.
    f.Dlg.OkClick();
    const TDirViewResult r = f.Dlg.Read();
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Path, f.Folder() + "f001.pz6");
    EXPECT_EQ(r.Folder, f.Folder());
    EXPECT_EQ(r.Level.ImageW, 640);
    EXPECT_EQ(r.Level.Level, 5);
    EXPECT_EQ(r.Level.ShapeStyle, 1);
    EXPECT_GT(r.Level.TotalTileNum, 0);
    EXPECT_EQ(r.DefJigP.Level, 5);
    EXPECT_EQ(r.SideThumb.Dib.Width, 60);  // the chosen side's thumbnail at full size
    // A seed is reported only when the seed box was shown and filled, as the Ctrl-click test does.
    EXPECT_FALSE(r.SeedText.has_value());
    // Messages gathers every message the dialog raised, so an empty list means the open went
    // through without any question.
    EXPECT_TRUE(f.Messages.empty());
}

TEST(DirView, ASavedGameOpensAtOnceWithItsOwnLevel) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.SavedGame();
    f.Dlg.Load(f.Opening("game.sv8"));
    // A saved game skips the level page, so the caption is Open from the start.
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Open"));
    EXPECT_TRUE(f.Dlg.OkEnabled());
    f.Dlg.OkClick();
    const TDirViewResult res = f.Dlg.Read();
    ASSERT_TRUE(res.Ok);
    EXPECT_EQ(res.Path, f.Folder() + "game.sv8");
    // An image width of 200 and the top rung, kLadderRungs - 1, can only come from the saved file,
    // so they prove that the defaults were not used.
    EXPECT_EQ(res.Level.ImageW, 200);  // the saved level, not the default one
    EXPECT_EQ(res.Level.Level, kLadderRungs - 1);
    EXPECT_EQ(res.SideThumb.Dib.Width, 60);
}

TEST(DirView, UnreadableFileDisablesOk) {
    TDialogFixture f;
    f.Touch("broken.pz6");
    f.Dlg.Load(f.Request(kDirOpen));
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("broken.pz6"));
    EXPECT_FALSE(f.Dlg.OkEnabled());
    // OkClick is called directly, past the disabled button; the file is previewed again, found
    // unusable, and the dialog stays open.
    f.Dlg.OkClick();  // previewed again, still unusable: the dialog stays
    EXPECT_FALSE(f.Dlg.Read().Ok);
}

TEST(DirView, SaveAsksAboutTheFileReallyReplaced) {
    TDialogFixture f;
    f.Touch("game.sv8");
    TDirViewRequest r = f.Request(kDirSave);
    r.RunningJigPath = "/somewhere/Lake.pz6";
    f.Dlg.Load(r);
    // In save mode the name comes from the running jigsaw with its extension replaced: "Lake.pz6"
    // becomes "Lake.sv8".
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("Lake.sv8"));
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Save"));
    // "game.pz6" is saved as "game.sv8", which exists, so the question must name that file and not
    // the text that was typed.
    f.Dlg.SetFileNameText("game.pz6");
    f.Answer = false;  // Cancel keeps the dialog open
    f.Dlg.OkClick();
    ASSERT_EQ(f.Messages.size(), 1u);
    // The quoted name is checked exactly, so a question that quoted "game.pz6" would fail here.
    EXPECT_NE(f.Messages[0].find("\"game.sv8\""), std::string::npos) << f.Messages[0];
    EXPECT_FALSE(f.Dlg.Read().Ok);
    f.Answer = true;
    // A yes on a second OK accepts, and the path is built from the folder and the .sv8 name.
    f.Dlg.OkClick();
    EXPECT_TRUE(f.Dlg.Read().Ok);
    EXPECT_EQ(f.Dlg.Read().Path, f.Folder() + "game.sv8");
}

TEST(DirView, MessagesForBadNames) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.Dlg.Load(f.Request(kDirOpen));
    // The single jigsaw is preselected, so this OK only moves to the level page, where later OKs
    // act on the typed name.
    f.Dlg.OkClick();  // to the level page, where OK opens
    ASSERT_TRUE(f.Dlg.LevelPageActive());
    f.Dlg.SetFileNameText("a?.pz6");
    f.Dlg.OkClick();
    f.Dlg.SetFileNameText("  ");
    f.Dlg.OkClick();
    f.Dlg.SetFileNameText("gone.pz6");
    f.Dlg.OkClick();
    // Each bad name gives exactly one message and none of them accepts: "?" is invalid, blanks ask
    // for a name, and a missing file is named in its message.
    ASSERT_EQ(f.Messages.size(), 3u);
    EXPECT_EQ(f.Messages[0], EnglishLanguage().GetLangText("Load/Save Form", "MS_InvalidFileName"));
    EXPECT_EQ(f.Messages[1], EnglishLanguage().GetLangText("Load/Save Form", "MS_EnterFileName"));
    EXPECT_NE(f.Messages[2].find("gone.pz6"), std::string::npos);
    EXPECT_FALSE(f.Dlg.Read().Ok);
}

// One delete scenario. SelectedAfter of -1 means no selection is left. RunningDeleted expects both
// the result flag and exactly one runningSaveDeleted signal.
struct TDeleteCase {
    const char* Name;
    std::vector<std::string> Files;
    int Delete;                  // row
    std::string Running;         // the running game's saved game ("" none)
    int SelectedAfter;
    std::string NameAfter;
    bool RunningDeleted;
};

// For example, "last" deletes row 2 of 3, which leaves 2 items, so the selection steps back to row
// 1, "b.sv8"; "middle" keeps row 1, which now holds "c.sv8".
TEST(DirView, DeleteTable) {
    const TDeleteCase cases[] = {
        {"last", {"a.sv8", "b.sv8", "c.sv8"}, 2, "", 1, "b.sv8", false},
        {"middle", {"a.sv8", "b.sv8", "c.sv8"}, 1, "", 1, "c.sv8", false},
        {"only", {"a.sv8"}, 0, "", -1, "", false},
        {"running game's file", {"a.sv8", "b.sv8"}, 0, "a.sv8", 0, "b.sv8", true},
        {"another than the running game's", {"a.sv8", "b.sv8"}, 1, "a.sv8", 0, "a.sv8", false},
    };
    for (const TDeleteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh fixture, so files, messages and signals never carry over from one
        // case to the next.
        TDialogFixture f;
        for (const std::string& n : c.Files) f.Touch(n);
        TDirViewRequest r = f.Request(kDirOpen);
        if (!c.Running.empty()) r.RunningSavePath = f.Folder() + c.Running;
        f.Dlg.Load(r);
        // The spy is made after Load, so it counts only signals raised by the deletion.
        QSignalSpy spy(&f.Dlg, &TF_DirView::runningSaveDeleted);
        f.Dlg.SelectItem(c.Delete);
        f.Dlg.DeleteSelected();
        // The file must be gone from the disk, not only from the list.
        EXPECT_FALSE(fs::exists(f.Dir / c.Files[static_cast<size_t>(c.Delete)]));
        EXPECT_EQ(f.Dlg.ListNames().size(), c.Files.size() - 1);
        EXPECT_EQ(f.Dlg.SelectedRow(), c.SelectedAfter);
        EXPECT_EQ(f.Dlg.FileNameText().toStdString(), c.NameAfter);
        EXPECT_EQ(f.Dlg.Read().RunningSaveDeleted, c.RunningDeleted);
        EXPECT_EQ(spy.count(), c.RunningDeleted ? 1 : 0);
    }
}

TEST(DirView, DeleteAskedAndRefused) {
    TDialogFixture f;
    f.Touch("a.sv8");
    f.Dlg.Load(f.Request(kDirOpen));
    // Refusing the confirmation must leave both the file and the list untouched.
    f.Answer = false;
    f.Dlg.SelectItem(0);
    f.Dlg.DeleteSelected();
    EXPECT_TRUE(fs::exists(f.Dir / "a.sv8"));
    EXPECT_EQ(f.Dlg.ListNames().size(), 1u);
}

TEST(DirView, DeleteAllGamesKeepsTheJigsaws) {
    TDialogFixture f;
    f.Jigsaws(2);
    f.Touch("a.sv8");
    f.Touch("B.SV8");
    f.Dlg.Load(f.Request(kDirOpen));
    ASSERT_EQ(f.Dlg.ListNames().size(), 4u);
    // Saved games are matched without regard to case, so "B.SV8" goes too. The selection then
    // falls to the first remaining jigsaw.
    f.Dlg.DeleteAllGames();
    EXPECT_EQ(f.Dlg.ListNames(), (std::vector<std::string>{"f000.pz6", "f001.pz6"}));
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("f000.pz6"));
    EXPECT_FALSE(fs::exists(f.Dir / "B.SV8"));
}

// A saved game that cannot be deleted is told, each with its own message,
// and the others are deleted all the same.
TEST(DirView, DeleteAllGamesGoesOnPastTheOnesThatCannotBeDeleted) {
    TDialogFixture f;
    f.Jigsaws(1);
    for (const char* name : {"a.sv8", "b.sv8", "c.sv8", "d.sv8"}) f.Touch(name);
    // These hooks replace the fixture's: every message is recorded and answered yes, and the
    // remove hook fails for b and d.
    TDirViewHooks hooks;
    hooks.Message = [&](const std::string& text, TDirAsk) {
        f.Messages.push_back(text);
        return true;
    };
    hooks.RemoveFile = [](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        // The && short-circuits, so fs::remove never runs for b and d and those files stay on disk
        // as a failed delete would leave them.
        return name != "b.sv8" && name != "d.sv8" && fs::remove(path);
    };
    f.Dlg.SetHooks(std::move(hooks));
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.DeleteAllGames();
    // The expected messages are one confirmation, then one failure message per file in list order,
    // with no early stop.
    EXPECT_EQ(f.Messages, (std::vector<std::string>{"Delete all saved games in this folder?",
                                                    "Can't delete the file \"b.sv8\".",
                                                    "Can't delete the file \"d.sv8\"."}));
    // The saved games that could not be deleted stay listed ahead of the jigsaw, and the first of
    // them becomes the selection.
    EXPECT_EQ(f.Dlg.ListNames(), (std::vector<std::string>{"b.sv8", "d.sv8", "f000.pz6"}));
    for (const char* name : {"a.sv8", "c.sv8"}) EXPECT_FALSE(fs::exists(f.Dir / name)) << name;
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("b.sv8"));
}

// Every listed item shows its own file's thumbnail: the centre pixel is the
// file's colour.
void ExpectOwnThumbnails(const TF_DirView& dlg) {
    // Each fixture file's thumbnail is a flat colour chosen by the index in its name, so the
    // centre pixel shows whose picture a row holds. A row shifted by a deletion would show a
    // neighbour's colour.
    for (size_t row = 0; row < dlg.ListNames().size(); ++row) {
        const QImage img = dlg.ThumbnailOf(static_cast<int>(row));
        // A null image means the row never received a thumbnail.
        ASSERT_FALSE(img.isNull()) << dlg.ListNames()[row];
        int32_t r, g, b;
        SplitColor(FixtureColor(FixtureIndex(dlg.ListNames()[row])), r, g, b);
        EXPECT_EQ(img.pixel(kListThumbW / 2, kListThumbH / 2), qRgb(r, g, b)) << dlg.ListNames()[row];
    }
}

TEST(DirView, ThumbnailsStayOnTheirItemsWhileItemsAreDeleted) {
    TDialogFixture f;
    f.Jigsaws(40);
    for (int i = 40; i < 44; ++i) {
        const std::string name = FixtureName(i);
        // The saved games take the first four characters of fixture names 40 to 43 with the
        // colours of those indices, so FixtureIndex still maps each one back to its colour.
        ASSERT_TRUE(WriteFixtureSavedGame(f.Dir / (name.substr(0, 4) + ".sv8"), FixtureColor(i)));
    }
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.SelectItem(2);
    // The deletes are spread over thumbnail delivery: one while files are read, one with results
    // waiting untaken, one after taking them, then the last row and a middle row.
    f.Dlg.DeleteSelected();  // most thumbnails are still being read
    QTest::qWait(30);        // the rest arrive, not yet taken
    f.Dlg.SelectItem(0);
    f.Dlg.DeleteSelected();
    f.Dlg.TakeThumbnails();
    f.Dlg.SelectItem(static_cast<int>(f.Dlg.ListNames().size()) - 1);
    f.Dlg.DeleteSelected();
    f.Dlg.SelectItem(10);
    f.Dlg.DeleteSelected();
    ASSERT_TRUE(DrainThumbnails(f.Dlg));
    // Four of the 44 items are deleted, which leaves 40, and each of them must end up with a
    // thumbnail of its own.
    ASSERT_EQ(f.Dlg.ListNames().size(), 40u);
    EXPECT_EQ(f.Dlg.ThumbnailsShown(), 40);
    ExpectOwnThumbnails(f.Dlg);
}

TEST(DirView, ARefilledListDropsThePicturesOfTheOldOne) {
    TDialogFixture f;
    f.Jigsaws(30);
    fs::create_directory(f.Dir / "sub");
    for (int i = 100; i < 104; ++i) ASSERT_TRUE(WriteFixtureJigsaw(f.Dir / "sub" / FixtureName(i), FixtureColor(i)));
    f.Dlg.Load(f.Request(kDirOpen));
    // The folder changes before the first folder's thumbnails finish; late results from the old
    // list must not land on rows of the new one.
    f.Dlg.GoToFolder(f.Folder() + "sub");  // while the first folder's thumbnails load
    ASSERT_TRUE(DrainThumbnails(f.Dlg));
    ASSERT_EQ(f.Dlg.ListNames().size(), 4u);
    ExpectOwnThumbnails(f.Dlg);
}

TEST(DirView, CtrlClickTogglesTheSeedBox) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Dlg));
    QWidget* bar = f.Dlg.findChild<QWidget*>("P_ButBar");
    ASSERT_NE(bar, nullptr);
    // A plain click inside the button bar leaves the seed box hidden; only the Ctrl-click that
    // follows shows it.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(80, 300));
    EXPECT_FALSE(f.Dlg.SeedVisible());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, QPoint(80, 300));
    EXPECT_TRUE(f.Dlg.SeedVisible());
    f.Dlg.findChild<QLineEdit*>("E_Seed")->setText(" 1234 ");
    // Two OKs are needed: Next to the level page, then Open. The seed comes back with its
    // surrounding blanks trimmed.
    f.Dlg.OkClick();
    f.Dlg.OkClick();
    ASSERT_TRUE(f.Dlg.Read().Ok);
    EXPECT_EQ(f.Dlg.Read().SeedText, std::optional<std::string>("1234"));
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.show();
    // After a fresh Load, a Ctrl-click at the dialog's corner, outside the button bar, leaves the
    // seed box hidden.
    QTest::mouseClick(&f.Dlg, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_FALSE(f.Dlg.SeedVisible());
    f.Dlg.hide();
}

TEST(DirView, ExtraJigsawsSelectsTheFirstDownloadedOne) {
    TDialogFixture f;
    f.Jigsaws(2);
    fs::create_directory(f.Dir / "New set");
    // The three hooks are the message answer, the download run, which writes files and returns a
    // path, and an empty third one.
    f.Dlg.SetHooks({[](const std::string&, TDirAsk) { return true; },
                    [&f] {
                        // The download stored "Sea" as a ".pz4"; the run names it by its archive.
                        EXPECT_TRUE(WriteFixtureJigsaw(f.Dir / "New set" / "Sea.pz4", 0x00AA00));
                        EXPECT_TRUE(WriteFixtureJigsaw(f.Dir / "New set" / "Bay.pz6", 0x0000AA));
                        // The returned path names the archive, so finding the jigsaw depends on
                        // replacing the extension and trying each jigsaw extension in turn until
                        // Sea.pz4 is found.
                        return (f.Dir / "New set" / "Sea.rar").string();
                    },
                    {}});
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.ExtraClick();
    // The dialog moves into the download's folder and selects the match rather than the first file
    // listed.
    EXPECT_EQ(f.Dlg.CurrentFolder(), (f.Dir / "New set").string() + "/");
    EXPECT_EQ(f.Dlg.FileNameText(), QStringLiteral("Sea.pz4"));
    EXPECT_EQ(f.Dlg.SelectedRow(), 1);  // "Bay.pz6", "Sea.pz4"
}

TEST(DirView, DeleteKeyInTheListDeletesTheSelectedFile) {
    TDialogFixture f;
    f.Touch("a.sv8");
    f.Touch("b.sv8");
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.SelectItem(0);
    // The Delete key on the grid takes the same confirmed path as DeleteSelected, so exactly one
    // question naming the file is expected.
    QTest::keyClick(f.Dlg.findChild<QListView*>("LV_Thumbs"), Qt::Key_Delete);
    EXPECT_EQ(f.Dlg.ListNames(), std::vector<std::string>{"b.sv8"});
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find("\"a.sv8\""), std::string::npos);
}

TEST(DirView, EnterInTheNameBoxIsOk) {
    TDialogFixture f;
    f.Jigsaws(2);
    f.Dlg.Load(f.Request(kDirOpen));
    auto* name = f.Dlg.findChild<QLineEdit*>("E_FileName");
    name->setText("f001.pz6");
    // Return in the name box acts as OK on the typed text: the first press opens the level page, a
    // missing name raises a message and stays, and the last press accepts.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(f.Dlg.LevelPageActive());
    name->setText("nothing.pz6");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_NE(f.Messages[0].find("nothing.pz6"), std::string::npos);
    name->setText("f001.pz6");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(f.Dlg.Read().Ok);
    EXPECT_EQ(f.Dlg.Read().Path, f.Folder() + "f001.pz6");
}

// The first Return after the dialog opens, wherever the focus stands, is
// Next: a jigsaw goes to the level page (same window title, the button now
// reads Open); the second Return opens it.
TEST(DirView, ReturnAsTheDialogOpensIsNextThenOpen) {
    TDialogFixture f;
    f.Jigsaws(2);
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.show();
    f.Dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Dlg));
    const auto pressReturn = [&] {
        // Nothing may have focus yet, in which case the key goes to the dialog itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &f.Dlg, Qt::Key_Return);
    };
    ASSERT_EQ(f.Dlg.OkCaption(), QStringLiteral("Next"));
    pressReturn();
    EXPECT_TRUE(f.Dlg.LevelPageActive());
    EXPECT_EQ(f.Dlg.OkCaption(), QStringLiteral("Open"));
    EXPECT_FALSE(f.Dlg.Read().Ok);
    pressReturn();
    EXPECT_TRUE(f.Dlg.Read().Ok);
}

TEST(DirView, NavigatorListsTheWayDownAndTheSubFolders) {
    TDialogFixture f;
    fs::create_directories(f.Dir / "b");
    fs::create_directories(f.Dir / "A");
    fs::create_directories(f.Dir / ".hidden");
    f.Dlg.Load(f.Request(kDirOpen));
    auto* dirs = f.Dlg.findChild<QListWidget*>("DLB_Dirs");
    ASSERT_NE(dirs, nullptr);
    ASSERT_GE(dirs->count(), 3);
    // The last two entries are the subfolders "A" and "b" in that order; the current entry carries
    // the folder's own name, with the way down listed above it.
    EXPECT_EQ(dirs->item(dirs->count() - 2)->text(), QStringLiteral("A"));
    EXPECT_EQ(dirs->item(dirs->count() - 1)->text(), QStringLiteral("b"));
    EXPECT_EQ(dirs->currentItem()->text().toStdString(), f.Dir.Path().filename().string());
}

}  // namespace
}  // namespace px
