// The level page as a widget, offscreen: previews, the OK signal around the
// piece cap, dimmed saved games, sides, re-captioning, and pictures to look at.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "library/levelart.h"
#include "library/levelpage.h"
#include "settings/lang.h"
#include "settings/lang_recaption.h"
#include "support/levels.h"

namespace px {
namespace {

// The shipped English texts: from the build's language folder when it names
// one, else beside this source tree.
std::string EnglishFile() {
#ifdef PARVEX_LANGUAGE_DIR
    // The folder macro is joined to the file name with no separator added, so it has to end in one
    // for the path to be right.
    return std::string(PARVEX_LANGUAGE_DIR) + "english.lng";
#else
    // Three parent_path steps climb from tests/library/levelpage_test.cpp to the tree's root, so
    // the file is looked for at data/language/english.lng there.
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "language" /
            "english.lng")
        .string();
#endif
}

// Saves a picture of the widget as name.png in the folder PX_SHOTS names;
// returns the picture.
QImage SaveShot(QWidget& w, const QString& name) {
    // grab renders the widget into a pixmap even though nothing is on a real screen, so the
    // picture can still be compared when no folder is named.
    const QImage shot = w.grab().toImage();
    const QString dir = qEnvironmentVariable("PX_SHOTS");
    // Without PX_SHOTS nothing is written, but callers still get the picture; PicturesToLookAt
    // compares those pictures either way.
    if (dir.isEmpty()) return shot;
    // mkpath makes every missing folder on the way, and a failed save is not checked, so a bad
    // folder never fails a test.
    QDir().mkpath(dir);
    shot.save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    return shot;
}

// A thumbnail as the dialog would draw it: the picture fitted into 240 x 180.
QImage Thumb(QColor top, QColor bottom) {
    QImage img(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < 180; ++y) {
        // t runs from 0 on the top row to 1 on row 179, so row 0 is exactly top, row 179 exactly
        // bottom, and row 90 is about halfway (t ≈ 0.503).
        const double t = y / 179.0;
        const QColor c = QColor::fromRgbF(top.redF() * (1 - t) + bottom.redF() * t,
                                          top.greenF() * (1 - t) + bottom.greenF() * t,
                                          top.blueF() * (1 - t) + bottom.blueF() * t);
        // Each row is one colour, so the picture is a vertical blend with no horizontal change.
        for (int x = 0; x < 240; ++x) img.setPixel(x, y, c.rgb());
    }
    return img;
}

// Each test gets a fresh page, records and window. The tests read Cur and Def back after each
// action to see what the page wrote into them.
class LevelPageTest : public ::testing::Test {
protected:
    // The defaults here are what JigsawShowsTheDefaultLevelAndItsCount expects to see: rung 5,
    // shape 1 ("Varied knobs") and border 1 ("Knobs on the edge").
    void SetUp() override {
        ASSERT_TRUE(Lang.LoadLanguage(EnglishFile()));
        Def.ShapeStyle = 1;
        Def.BorderStyle = 1;
        Def.Level = 5;
        Window.setObjectName(QStringLiteral("F_DirView"));
        Page = new TS_LevelPage(Lang, Cur, Def, &Window);
        // Window and page get the same size; PicturesToLookAt checks each shot against
        // Page->size() scaled by the device pixel ratio.
        Window.resize(760, 660);
        Page->resize(760, 660);
        Window.show();
    }
    // What the dialog does before a jigsaw preview: the default level, then
    // the header's picture fields.
    bool OpenJigsaw(int32_t w, int32_t h, int32_t sides = 1) {
        // Copying Def first means every level choice starts from the defaults, and only the
        // picture fields below come from the header.
        Cur = Def;
        Cur.ImageW = w;
        Cur.ImageH = h;
        // The fitted size, 1440 x 1080, is what OkFollowsThePieceCapAcrossChoices relies on to
        // bring the long strip under the piece cap.
        Cur.FitW = 1440;
        Cur.FitH = 1080;
        Cur.SideNum = sides;
        // The two thumbnails have different blends, so a two-sided jigsaw shows a visibly
        // different picture for each side.
        return Page->PreviewJigsaw(Thumb(QColor(70, 130, 210), QColor(240, 200, 120)),
                                   Thumb(QColor(200, 80, 60), QColor(250, 240, 200)), QStringLiteral("Balloons"));
    }
    void OpenSavedGame() {
        // Cur is emptied before ApplyLevel fills it, so nothing from an earlier preview leaks into
        // the saved game; the saved-game test expects rung 9 on the slider from it.
        Cur = {};
        ASSERT_TRUE(testlevels::ApplyLevel(Cur, 1600, 1200, 9, 4, 3));
        // Rotate = 1 is why the saved-game test expects the "Pieces start rotated" caption.
        Cur.Rotate = 1;
        Cur.SpreadOut = 1;
        Cur.SideNum = 1;
        ASSERT_TRUE(Page->PreviewSavedGame(Thumb(QColor(40, 90, 60), QColor(200, 220, 160)),
                                           QStringLiteral("A game in progress")));
    }
    QImage Shot() { return Page->grab().toImage(); }

    TLanguage Lang;
    TJigParams Cur, Def;
    QWidget Window;
    TS_LevelPage* Page = nullptr;
};

TEST_F(LevelPageTest, ControlsCarryTheirLanguageKeys) {
    // TS_Level is the page's own name rather than a child's, hence the second test in the
    // condition.
    for (const char* name : {"TS_Level", "P_LevelCenter", "P_Thumb", "L_Thumb", "I_Thumb", "I_Thumb1", "L_Comment",
                             "I_SaveIcon", "B_Side1", "B_Side2", "P_PieceSize", "L_PieceSize", "I_PieceSize",
                             "SB_PieceSize", "P_Shapes", "L_Shapes", "B_SelShape", "P_Borders", "L_Borders",
                             "B_SelBorder", "P_Mix", "L_Mix", "B_SelMix", "P_Rotation", "B_SelRotation", "I_Rotation",
                             "L_Rotation", "P_FitToScreen", "B_SelFitToScreen", "I_FitToScreen", "L_FitToScreen"})
        EXPECT_TRUE(Window.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr ||
                    Page->objectName() == QLatin1String(name))
            << name;
    // The slider's range 0..13 gives fourteen rungs, and the tests index Ladder() with the same
    // numbers.
    EXPECT_EQ(Page->SB_PieceSize->minimum(), 0);
    EXPECT_EQ(Page->SB_PieceSize->maximum(), 13);
    // The option pictures came from the compiled-in art.
    EXPECT_EQ(Page->SaveIcon().Width, kSaveIconSide);
    for (const auto* image : Page->OptionImages) EXPECT_FALSE(image->pixmap().isNull());
}

TEST_F(LevelPageTest, JigsawShowsTheDefaultLevelAndItsCount) {
    // The spy is made before the preview so that the OK signal sent during PreviewJigsaw is
    // caught.
    QSignalSpy ok(Page, &TS_LevelPage::OkEnabledChanged);
    EXPECT_TRUE(OpenJigsaw(1600, 1200));
    ASSERT_GE(ok.count(), 1);
    EXPECT_TRUE(ok.last().at(0).toBool());
    EXPECT_EQ(Page->SelKind(), TSelKind::Jigsaw);
    EXPECT_EQ(Page->SB_PieceSize->value(), 5);
    EXPECT_EQ(Page->L_Shapes->text(), QStringLiteral("Varied knobs"));
    EXPECT_EQ(Page->L_Borders->text(), QStringLiteral("Knobs on the edge"));
    EXPECT_EQ(Page->L_Mix->text(), QStringLiteral("Scatter at random"));
    EXPECT_EQ(Page->L_Rotation->text(), QStringLiteral("No rotation"));
    EXPECT_EQ(Page->L_PieceSize->text(), QStringLiteral("%1 pieces").arg(Cur.TotalTileNum));
    EXPECT_EQ(Cur.TileS, Page->Ladder()[5].Size);
    EXPECT_EQ(Page->L_Thumb->text(), QStringLiteral("Balloons"));
    EXPECT_TRUE(Page->B_SelShape->isVisibleTo(Page));
    // The selection frame is expected at a fixed place around the picture of shape 1, the default
    // shape style.
    EXPECT_EQ(Page->B_SelShape->geometry(), QRect(24, 91, 65, 79)) << "around shape 1";
    EXPECT_FALSE(Page->B_Side1->isVisibleTo(Page)) << "one side: no side buttons";
}

TEST_F(LevelPageTest, DefaultLevelBeyondTheOffersIsBroughtIntoRange) {
    // Each default is beyond what is offered: level 40 is expected to become 13 (the top rung),
    // shape 12 to become 7, and spread 9 to become 1, in both Def and Cur.
    Def.Level = 40;
    Def.ShapeStyle = 12;
    Def.SpreadOut = 9;
    EXPECT_TRUE(OpenJigsaw(1600, 1200));
    EXPECT_EQ(Def.Level, 13);
    EXPECT_EQ(Cur.Level, 13);
    EXPECT_EQ(Def.ShapeStyle, 7);
    EXPECT_EQ(Cur.ShapeStyle, 7);
    EXPECT_EQ(Cur.SpreadOut, 1);
    EXPECT_EQ(Page->SB_PieceSize->value(), 13);
    EXPECT_EQ(Page->L_Shapes->text(), QStringLiteral("Mixed"));
    EXPECT_EQ(Cur.TileS, Page->Ladder()[13].Size);
}

TEST_F(LevelPageTest, ChoicesGoIntoBothRecordsAndMixKeepsTheCount) {
    OpenJigsaw(1600, 1200);
    const int32_t before = Cur.TotalTileNum;
    // The option pictures are laid out shapes first, then borders, then mix choices, so this index
    // is mix choice 1 (grid).
    QTest::mouseClick(Page->OptionImages[kShapeStyles + kBorderStyles + 1], Qt::LeftButton);
    EXPECT_EQ(Cur.SpreadOut, 1);
    EXPECT_EQ(Def.SpreadOut, 1);
    EXPECT_EQ(Cur.TotalTileNum, before);
    EXPECT_EQ(Page->L_Mix->text(), QStringLiteral("Lay out in a grid"));

    // Index 3 falls among the shapes, so this picks shape style 3; the piece count is then
    // rechecked because PicNum changes the total.
    QTest::mouseClick(Page->OptionImages[3], Qt::LeftButton);  // picture pieces add pieces
    EXPECT_EQ(Cur.ShapeStyle, 3);
    EXPECT_EQ(Def.ShapeStyle, 3);
    EXPECT_EQ(Cur.PicNum, Cur.PicPX * Cur.PicPY);
    EXPECT_GT(Cur.PicNum, 0);
    EXPECT_EQ(Page->L_PieceSize->text(), QStringLiteral("%1 pieces").arg(Cur.TotalTileNum));

    QTest::mouseClick(Page->L_Rotation, Qt::LeftButton);  // the caption is part of the toggle
    EXPECT_EQ(Cur.Rotate, 1);
    EXPECT_EQ(Def.Rotate, 1);
    EXPECT_TRUE(Page->B_SelRotation->isVisibleTo(Page));
    EXPECT_EQ(Page->L_Rotation->text(), QStringLiteral("Pieces start rotated"));

    // setValue from code still sends the slider's change, so the page updates both records as if
    // the player had dragged it.
    Page->SB_PieceSize->setValue(12);
    EXPECT_EQ(Cur.Level, 12);
    EXPECT_EQ(Def.Level, 12);
    EXPECT_EQ(Cur.TileS, Page->Ladder()[12].Size);
}

// A long strip of a picture has a ladder whose large rungs hold more than
// 4000 pieces (its coarsest rung is smaller than its finest); the fitted
// picture does not.
TEST_F(LevelPageTest, OkFollowsThePieceCapAcrossChoices) {
    QSignalSpy ok(Page, &TS_LevelPage::OkEnabledChanged);
    Def.Level = 0;
    Def.ShapeStyle = 0;
    Def.BorderStyle = 0;
    // A 100000 x 120 strip at rung 0 stays within 4000 pieces; only the larger rungs go over.
    EXPECT_TRUE(OpenJigsaw(100000, 120));
    EXPECT_LE(Cur.TotalTileNum, 4000);

    // Over the cap, OK goes false both in the last signal and in OkEnabled(), yet the piece count
    // is still shown.
    Page->SB_PieceSize->setValue(13);
    EXPECT_GT(Cur.TotalTileNum, 4000);
    EXPECT_FALSE(ok.last().at(0).toBool());
    EXPECT_FALSE(Page->OkEnabled());
    EXPECT_EQ(Page->L_PieceSize->text(), QStringLiteral("%1 pieces").arg(Cur.TotalTileNum)) << "the count still shows";

    QTest::mouseClick(Page->I_FitToScreen, Qt::LeftButton);  // 1440 x 1080
    EXPECT_EQ(Cur.FitToScreen, 1);
    EXPECT_LE(Cur.TotalTileNum, 4000);
    EXPECT_TRUE(ok.last().at(0).toBool());

    // The second click turns fitting off again, bringing back the uncapped count and a false OK;
    // dropping to rung 0 then brings it back under the cap.
    QTest::mouseClick(Page->I_FitToScreen, Qt::LeftButton);
    EXPECT_FALSE(ok.last().at(0).toBool());
    Page->SB_PieceSize->setValue(0);
    EXPECT_TRUE(ok.last().at(0).toBool());
    EXPECT_TRUE(Page->OkEnabled());
}

TEST_F(LevelPageTest, SavedGameIsShownDimmedAndClicksChangeNothing) {
    OpenSavedGame();
    // These copies let the test prove that no click below changed either record.
    const TJigParams cur = Cur, def = Def;
    EXPECT_EQ(Page->SelKind(), TSelKind::SavedGame);
    EXPECT_FALSE(Page->LevelControlsEnabled());
    EXPECT_FALSE(Page->SB_PieceSize->isEnabled());
    EXPECT_TRUE(Page->OkEnabled());
    EXPECT_EQ(Page->SB_PieceSize->value(), 9);
    EXPECT_EQ(Page->L_Shapes->text(), QStringLiteral("Alternating"));
    EXPECT_EQ(Page->L_Borders->text(), QStringLiteral("Knobs and frame"));
    EXPECT_EQ(Page->L_Rotation->text(), QStringLiteral("Pieces start rotated"));
    const TLevelSel shown = Page->Selection();
    const QString shapeCaption = Page->L_Shapes->text();

    // Every kind of input is tried: option pictures, icons, captions, the click methods called
    // directly, and the slider set from code.
    for (auto* image : Page->OptionImages) QTest::mouseClick(image, Qt::LeftButton);
    QTest::mouseClick(Page->I_Rotation, Qt::LeftButton);
    QTest::mouseClick(Page->L_FitToScreen, Qt::LeftButton);
    Page->ShapeClick(0);
    Page->BorderClick(0);
    Page->MixClick(0);
    Page->RotationClick();
    Page->FitToScreenClick();
    Page->SB_PieceSize->setValue(2);  // programmatic: the slider itself is disabled
    // The whole records must compare equal, so even a field the captions do not show counts.
    EXPECT_EQ(Cur, cur);
    EXPECT_EQ(Def, def);
    EXPECT_EQ(Page->Selection(), shown);
    EXPECT_EQ(Page->L_Shapes->text(), shapeCaption);
    SaveShot(*Page, QStringLiteral("level_saved_game"));
}

TEST_F(LevelPageTest, DimmedOptionsShowTheirDimmedPictures) {
    OpenJigsaw(1600, 1200);
    // Index kShapeStyles is the first picture after the shapes, that is, the first border picture.
    const QImage bright = Page->OptionImages[kShapeStyles]->pixmap().toImage();
    Page->EnableLevelControls(false);
    const QImage dim = Page->OptionImages[kShapeStyles]->pixmap().toImage();
    // The pixel loop below reads both pictures at the same coordinates, so their sizes must match.
    ASSERT_EQ(bright.size(), dim.size());
    // Somewhere in the border picture a pixel moved toward the face colour.
    bool changed = false;
    for (int y = 0; y < dim.height() && !changed; ++y)
        for (int x = 0; x < dim.width() && !changed; ++x) changed = bright.pixel(x, y) != dim.pixel(x, y);
    EXPECT_TRUE(changed);
    Page->EnableLevelControls(true);
    // Enabling again must give back exactly the bright picture, not a re-dimmed or otherwise
    // altered copy.
    EXPECT_EQ(Page->OptionImages[kShapeStyles]->pixmap().toImage(), bright);
}

TEST_F(LevelPageTest, SavedGameWithChoicesBeyondTheOffersIsRefused) {
    Cur = {};
    ASSERT_TRUE(testlevels::ApplyLevel(Cur, 1600, 1200, 9, 4, 3));
    // Shape 9 is beyond the offers, like the shape 12 that
    // DefaultLevelBeyondTheOffersIsBroughtIntoRange sees brought down to 7.
    Cur.ShapeStyle = 9;
    QSignalSpy ok(Page, &TS_LevelPage::OkEnabledChanged);
    // Unlike a default, a saved game is not brought into range: the preview is refused and OK is
    // sent as false.
    EXPECT_FALSE(Page->PreviewSavedGame(Thumb(Qt::black, Qt::white), QStringLiteral("Broken")));
    EXPECT_FALSE(ok.last().at(0).toBool());
    EXPECT_TRUE(Page->L_Comment->isVisibleTo(Page));
    EXPECT_EQ(Page->L_Comment->text(), QStringLiteral("Invalid Jigsaw"));
    EXPECT_FALSE(Page->P_PieceSize->isVisibleTo(Page));
    EXPECT_FALSE(Page->LevelControlsEnabled());
    EXPECT_TRUE(Page->L_Thumb->text().isEmpty());
}

TEST_F(LevelPageTest, TwoSidedJigsawChoosesItsSide) {
    OpenJigsaw(1600, 1200, 2);
    // The spy is made after the preview, so only the clicks below count, and exactly one change is
    // expected after clicking B_Side2.
    QSignalSpy side(Page, &TS_LevelPage::SideChanged);
    ASSERT_TRUE(Page->B_Side1->isVisibleTo(Page));
    EXPECT_TRUE(Page->B_Side1->isChecked());
    EXPECT_TRUE(Page->I_Thumb->isVisibleTo(Page));
    QTest::mouseClick(Page->B_Side2, Qt::LeftButton);
    // Sides are counted from 0, so the second button gives JigSide 1.
    EXPECT_EQ(Cur.JigSide, 1);
    EXPECT_TRUE(Page->I_Thumb1->isVisibleTo(Page));
    EXPECT_FALSE(Page->I_Thumb->isVisibleTo(Page));
    ASSERT_EQ(side.count(), 1);
    EXPECT_EQ(side.at(0).at(0).toInt(), 1);
    SaveShot(*Page, QStringLiteral("level_side2"));
    QTest::mouseClick(Page->B_Side1, Qt::LeftButton);
    EXPECT_EQ(Cur.JigSide, 0);
    EXPECT_TRUE(Page->I_Thumb->isVisibleTo(Page));
}

TEST_F(LevelPageTest, SampleIsPlacedForTheRungsPieceSize) {
    OpenJigsaw(1600, 1200);
    const QSize area = Page->P_PieceSizeImage->size();
    for (int rung : {0, 5, 13}) {
        Page->SB_PieceSize->setValue(rung);
        // The expected place comes from the same PiecePreviewBox the page uses, with the rung's
        // piece size and the sample area's size.
        const TBox want = PiecePreviewBox(Page->Ladder()[size_t(rung)].Size, area.width(), area.height());
        EXPECT_EQ(Page->I_PieceSize->geometry(), QRect(want.Left, want.Top, want.Width, want.Height)) << rung;
    }
    EXPECT_GT(Page->Ladder()[13].Size, 128) << "the coarsest rung shows the enlarged sample";
}

TEST_F(LevelPageTest, RecaptioningKeepsTheChoicesNames) {
    OpenJigsaw(1600, 1200);
    // After choosing the grid, recaptioning must keep the chosen caption rather than resetting
    // each caption to its key's plain text.
    Page->MixClick(1);
    RecaptionWindow(Window, Lang);
    EXPECT_EQ(Page->L_Mix->text(), QStringLiteral("Lay out in a grid"));
    EXPECT_EQ(Page->L_Shapes->text(), QStringLiteral("Varied knobs"));
    EXPECT_EQ(Page->OptionImages[0]->toolTip(), QStringLiteral("Classic"));
    EXPECT_EQ(Page->L_PieceSize->text(), QStringLiteral("%1 pieces").arg(Cur.TotalTileNum));
}

// The pictures saved for a person to look at, each a change the player sees:
// another piece size, other choices, no preview at all.
TEST_F(LevelPageTest, PicturesToLookAt) {
    OpenJigsaw(1600, 1200);
    std::vector<std::pair<QString, QImage>> shots;
    // Rungs 0, 5, 9 and 13 are spread over the slider so that neighbouring shots show clearly
    // different piece sizes.
    for (int rung : {0, 5, 9, 13}) {
        Page->SB_PieceSize->setValue(rung);
        const QString name = QStringLiteral("level_1600x1200_rung%1").arg(rung);
        shots.emplace_back(name, SaveShot(*Page, name));
    }
    // Four choices are changed before one shot, so that shot differs from the last rung's.
    Page->FitToScreenClick();
    Page->RotationClick();
    Page->ShapeClick(6);
    Page->BorderClick(2);
    shots.emplace_back("level_1600x1200_choices", SaveShot(*Page, QStringLiteral("level_1600x1200_choices")));
    Page->PreviewInvalid();
    shots.emplace_back("level_invalid", SaveShot(*Page, QStringLiteral("level_invalid")));
    for (size_t i = 0; i < shots.size(); ++i) {
        // grab works in device pixels, so a 760 x 660 page at ratio 2 gives 1520 x 1320.
        EXPECT_EQ(shots[i].second.size(), Page->size() * Page->devicePixelRatio()) << shots[i].first.toStdString();
        if (i > 0) {
            // Only neighbouring shots are compared; each must differ from the one before it.
            EXPECT_NE(shots[i].second, shots[i - 1].second)
                << shots[i].first.toStdString() << " looks the same as " << shots[i - 1].first.toStdString();
        }
    }
}

}  // namespace
}  // namespace px
