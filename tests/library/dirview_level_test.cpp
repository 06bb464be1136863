// The open dialog with its level page, offscreen: what OK does on each page,
// choices that reach the result and the default level, the piece cap on the
// OK button, saved games that keep their level, the chosen side, and one
// control for each language key.
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

#include "library/dirview_fixture.h"
#include "library/levelpage.h"

namespace px {
namespace {

void ShowLevelPage(TF_DirView& dlg) { dlg.findChild<QTabWidget*>("PC_Pages")->setCurrentIndex(1); }

struct TFlowCase {
    const char* Name;   // what the name box holds when OK is pressed
    bool OnLevelPage;   // OK pressed on the level page (else the list page)
    bool LevelAfter;    // the level page is shown afterwards
    bool Opened;
    const char* Caption;  // of OK afterwards ("" when the dialog closed)
    size_t Messages;
};

TEST(DirViewLevel, OkFlowTable) {
    const TFlowCase cases[] = {
        // A jigsaw goes to the level page first, then opens from there.
        {"f000.pz6", false, true, false, "Open", 0},
        {"f000.pz6", true, true, true, "", 0},
        // A saved game skips the level page; from the level page it opens too.
        {"game.sv8", false, false, true, "", 0},
        {"game.sv8", true, true, true, "", 0},
        // An empty name box also turns to the level page; there OK does nothing.
        {"", false, true, false, "Open", 0},
        {"", true, true, false, "Open", 0},
        // A missing jigsaw is reported only where OK opens.
        {"gone.pz6", false, true, false, "Open", 0},
        {"gone.pz6", true, true, false, "Open", 1},
        {"gone.sv8", false, false, false, "Open", 1},
        // A file that is no jigsaw: the level page, then OK stays disabled.
        {"broken.pz6", true, true, false, "Open", 0},
    };
    for (const TFlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.OnLevelPage ? " on the level page" : " on the list page"));
        TDialogFixture f;
        f.Jigsaws(1);
        f.SavedGame();
        f.Touch("broken.pz6");
        f.Dlg.Load(f.Request(kDirOpen));
        if (c.OnLevelPage) ShowLevelPage(f.Dlg);
        f.Dlg.SetFileNameText(QString::fromLatin1(c.Name));
        f.Dlg.OkClick();
        const TDirViewResult r = f.Dlg.Read();
        EXPECT_EQ(r.Ok, c.Opened);
        if (c.Opened) {
            EXPECT_EQ(r.Path, f.Folder() + c.Name);
        }
        EXPECT_EQ(f.Dlg.LevelPageActive(), c.LevelAfter);
        if (!c.Opened) {
            EXPECT_EQ(f.Dlg.OkCaption(), QString::fromLatin1(c.Caption));
        }
        EXPECT_EQ(f.Messages.size(), c.Messages);
    }
}

TEST(DirViewLevel, ChoicesOnTheLevelPageReachTheResult) {
    TDialogFixture f;
    f.Jigsaws(2);
    f.Dlg.Load(f.Opening("f001.pz6"));
    f.Dlg.OkClick();
    ASSERT_TRUE(f.Dlg.LevelPageActive());
    TS_LevelPage& page = f.Dlg.LevelPage();
    QTest::mouseClick(page.OptionImages[3], Qt::LeftButton);                               // picture pieces
    QTest::mouseClick(page.OptionImages[kShapeStyles + 2], Qt::LeftButton);                // border 2
    QTest::mouseClick(page.OptionImages[kShapeStyles + kBorderStyles + 1], Qt::LeftButton);  // laid out
    QTest::mouseClick(page.L_Rotation, Qt::LeftButton);
    page.SB_PieceSize->setValue(8);
    const int32_t shownCount = page.Ladder()[8].Total;
    f.Dlg.OkClick();  // the file is read again before it opens: the choices stay
    const TDirViewResult r = f.Dlg.Read();
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Path, f.Folder() + "f001.pz6");
    for (const TJigParams* level : {&r.Level, &r.DefJigP}) {
        EXPECT_EQ(level->ShapeStyle, 3);
        EXPECT_EQ(level->BorderStyle, 2);
        EXPECT_EQ(level->SpreadOut, 1);
        EXPECT_EQ(level->Rotate, 1);
        EXPECT_EQ(level->Level, 8);
    }
    // The grid of the chosen rung, for the jigsaw's picture.
    EXPECT_EQ(r.Level.ImageW, 640);
    EXPECT_EQ(r.Level.TotalTileNum, shownCount);
    EXPECT_EQ(r.Level.TileS, page.Ladder()[8].Size);
    EXPECT_GT(r.Level.PicNum, 0);
}

TEST(DirViewLevel, ChoicesStayTheDefaultAfterCancel) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.OkClick();
    f.Dlg.LevelPage().SB_PieceSize->setValue(2);
    f.Dlg.CancelClick();
    const TDirViewResult r = f.Dlg.Read();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.DefJigP.Level, 2);  // the caller keeps it in the settings
    EXPECT_EQ(r.DefJigP.ShapeStyle, 1);

    // The next showing starts from the default level the caller hands in.
    TDirViewRequest next = f.Request(kDirOpen);
    next.DefJigP = r.DefJigP;
    f.Dlg.Load(next);
    EXPECT_EQ(f.Dlg.LevelPage().SB_PieceSize->value(), 2);
}

// A long strip: its coarsest rung cuts more than 4000 pieces, its finest
// fewer (the finest rung is the smallest size under the cap).
TEST(DirViewLevel, OkFollowsThePieceCap) {
    TDialogFixture f;
    ASSERT_TRUE(WriteFixtureJigsaw(f.Dir / "strip.pz6", 0x336699, 60, 45, 32000, 80));
    TDirViewRequest req = f.Request(kDirOpen);
    req.DefJigP.Level = 0;
    req.DefJigP.ShapeStyle = 0;
    f.Dlg.Load(req);
    EXPECT_TRUE(f.Dlg.OkEnabled());
    f.Dlg.OkClick();
    ASSERT_TRUE(f.Dlg.LevelPageActive());
    TS_LevelPage& page = f.Dlg.LevelPage();

    page.SB_PieceSize->setValue(13);
    ASSERT_GT(page.Ladder()[13].Total, 4000);
    EXPECT_FALSE(f.Dlg.OkEnabled());
    f.Dlg.OkClick();  // what Enter in the name box would do: the file is read again, still too many
    EXPECT_FALSE(f.Dlg.Read().Ok);
    EXPECT_FALSE(f.Dlg.OkEnabled());

    page.SB_PieceSize->setValue(0);
    EXPECT_TRUE(f.Dlg.OkEnabled());
    f.Dlg.OkClick();
    ASSERT_TRUE(f.Dlg.Read().Ok);
    EXPECT_LE(f.Dlg.Read().Level.TotalTileNum, 4000);
}

TEST(DirViewLevel, ASavedGameChangesNeitherRecord) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.SavedGame();
    f.Dlg.Load(f.Opening("game.sv8"));
    ShowLevelPage(f.Dlg);
    TS_LevelPage& page = f.Dlg.LevelPage();
    EXPECT_EQ(page.SelKind(), TSelKind::SavedGame);
    EXPECT_FALSE(page.LevelControlsEnabled());
    EXPECT_FALSE(page.SB_PieceSize->isEnabled());
    for (QLabel* image : page.OptionImages) QTest::mouseClick(image, Qt::LeftButton);
    QTest::mouseClick(page.L_Rotation, Qt::LeftButton);
    QTest::mouseClick(page.L_FitToScreen, Qt::LeftButton);
    EXPECT_TRUE(f.Dlg.OkEnabled());
    f.Dlg.OkClick();
    const TDirViewResult r = f.Dlg.Read();
    ASSERT_TRUE(r.Ok);
    // The saved level (a 200 x 150 picture at the coarsest rung, classic shapes).
    EXPECT_EQ(r.Level.ImageW, 200);
    EXPECT_EQ(r.Level.Level, kLadderRungs - 1);
    EXPECT_EQ(r.Level.ShapeStyle, 0);
    EXPECT_EQ(r.Level.Rotate, 0);
    EXPECT_EQ(r.Level.SpreadOut, 0);
    EXPECT_EQ(r.DefJigP, f.Request(kDirOpen).DefJigP);
}

TEST(DirViewLevel, ThePageShowsAJigsawAndDimsASavedGame) {
    TDialogFixture f;
    f.Jigsaws(1);
    f.SavedGame();
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Dlg));
    auto* tabs = f.Dlg.findChild<QTabWidget*>("PC_Pages");
    EXPECT_TRUE(tabs->isTabVisible(1));
    ShowLevelPage(f.Dlg);
    TS_LevelPage& page = f.Dlg.LevelPage();

    f.Dlg.SetFileNameText("f000.pz6");
    EXPECT_TRUE(f.Dlg.PreviewSelected(true));
    EXPECT_EQ(page.SelKind(), TSelKind::Jigsaw);
    EXPECT_TRUE(page.LevelControlsEnabled());
    EXPECT_TRUE(page.I_Thumb->isVisible());
    EXPECT_TRUE(page.P_PieceSize->isVisible());
    EXPECT_FALSE(page.L_Comment->isVisible());
    EXPECT_EQ(page.L_Thumb->text(), QStringLiteral("f000"));
    // The thumbnail is the jigsaw's own picture, centred in the preview.
    int32_t red, green, blue;
    SplitColor(FixtureColor(0), red, green, blue);
    EXPECT_EQ(page.I_Thumb->pixmap().toImage().pixel(120, 90), qRgb(red, green, blue));

    f.Dlg.SetFileNameText("game.sv8");
    EXPECT_TRUE(f.Dlg.PreviewSelected(true));
    EXPECT_EQ(page.SelKind(), TSelKind::SavedGame);
    EXPECT_FALSE(page.LevelControlsEnabled());
    EXPECT_TRUE(page.I_Thumb->isVisible());
    EXPECT_EQ(page.L_Thumb->text(), QStringLiteral("game"));

    f.Dlg.SetFileNameText("nothing.pz6");
    EXPECT_FALSE(f.Dlg.PreviewSelected(true));
    EXPECT_FALSE(page.I_Thumb->isVisible());
    EXPECT_FALSE(page.P_PieceSize->isVisible());
    EXPECT_FALSE(f.Dlg.OkEnabled());
    f.Dlg.hide();

    // Save mode has no level to choose: the tab is hidden.
    TDirViewRequest save = f.Request(kDirSave);
    save.RunningJigPath = f.Folder() + "f000.pz6";
    f.Dlg.Load(save);
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(f.Dlg.LevelPageActive());
    EXPECT_FALSE(page.LevelControlsEnabled());
}

TEST(DirViewLevel, TheChosenSideStaysForTheNextTwoSidedJigsaw) {
    TDialogFixture f;
    // Only the sibling format holds two sides.
    ASSERT_TRUE(WriteFixtureJigsaw(f.Dir / "two.glt", 0x0000C0, 60, 45, 640, 480, 2));
    ASSERT_TRUE(WriteFixtureJigsaw(f.Dir / "zone.glt", 0x00C000, 60, 45, 640, 480, 2));
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.OkClick();
    TS_LevelPage& page = f.Dlg.LevelPage();
    ASSERT_FALSE(page.B_Side2->isHidden());
    QTest::mouseClick(page.B_Side2, Qt::LeftButton);
    f.Dlg.OkClick();  // read again before it opens: side 2 stays chosen
    const TDirViewResult r = f.Dlg.Read();
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Level.JigSide, 1);
    EXPECT_EQ(r.Level.SideNum, 2);
    ASSERT_EQ(r.SideThumb.Dib.Width, 60);
    EXPECT_EQ(DibGetPixel(r.SideThumb.Dib, 30, 20), 0xFFFF3F) << "the second side's picture";

    // The button stays down, hidden or not: the next two-sided jigsaw, at
    // the next showing and after a one-sided jigsaw and a saved game, shows
    // and opens its second side; "1" brings the first back.
    ASSERT_TRUE(WriteFixtureJigsaw(f.Dir / "one.pz6", 0x808080));
    f.SavedGame();
    struct Step {
        const char* file;
        bool clickFirst;  // click "1" after the preview
        int32_t side;     // the side shown and opened; -1 for no sides
        TColor picture;   // at the middle of the opened side's thumbnail
    };
    const Step steps[] = {
        {"one.pz6", false, -1, 0x808080}, {"game.sv8", false, -1, 0},      {"zone.glt", false, 1, 0xFF3FFF},
        {"zone.glt", true, 0, 0x00C000},  {"two.glt", false, 0, 0x0000C0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        f.Dlg.Load(f.Opening(step.file));
        f.Dlg.OkClick();
        if (step.clickFirst) QTest::mouseClick(page.B_Side1, Qt::LeftButton);
        EXPECT_EQ(page.B_Side2->isVisibleTo(&page), step.side >= 0);
        if (step.side >= 0) {
            EXPECT_EQ(page.B_Side2->isChecked(), step.side == 1);
            EXPECT_EQ(page.I_Thumb1->isVisibleTo(&page), step.side == 1);
        }
        f.Dlg.OkClick();
        const TDirViewResult opened = f.Dlg.Read();
        ASSERT_TRUE(opened.Ok);
        EXPECT_EQ(opened.Level.JigSide, std::max(step.side, 0));
        if (step.picture) {
            EXPECT_EQ(DibGetPixel(opened.SideThumb.Dib, 30, 20), step.picture);
        }
    }
}

TEST(DirViewLevel, EveryLanguageKeyNamesOneControl) {
    TDialogFixture f;
    std::map<QString, int> seen;
    for (const QObject* o : f.Dlg.findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) ++seen[name];
    }
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name.toStdString();
    for (const char* name : {"L_Thumb", "I_Thumb", "L_Comment", "B_Side1", "B_Side2", "L_PieceSize",
                             "P_LevelCenter", "TS_Level", "I_SaveIcon"})
        EXPECT_EQ(seen[QString::fromLatin1(name)], 1) << name;
}

TEST(DirViewLevel, TheLevelPageFitsTheDialog) {
    TDialogFixture f;
    f.Dlg.Load(f.Request(kDirOpen));
    f.Dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Dlg));
    EXPECT_GE(f.Dlg.width(), 905);
    EXPECT_GE(f.Dlg.height(), 692);
    ShowLevelPage(f.Dlg);
    const TS_LevelPage& page = f.Dlg.LevelPage();
    const QRect centre = page.P_LevelCenter->geometry();
    EXPECT_GE(centre.left(), 0);
    EXPECT_LE(centre.right(), page.width() - 1);
    EXPECT_LE(centre.bottom(), page.height() - 1);
    f.Dlg.hide();
}

}  // namespace
}  // namespace px
