// The dialog rendered in both modes over the shipped jigsaws. The pictures
// are written when PX_SHOTS names a folder, to be looked at; the test itself
// checks that the grid shows real thumbnails where the cells are.
#include <QLabel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/jigsawfile.h"
#include "imaging/picture.h"
#include "library/dirview_draw.h"
#include "library/dirview_thumbs.h"
#include "library/dirview_fixture.h"
#include "library/levelpage.h"
#include "support/tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

void SaveShot(const QImage& shot, const char* name) {
    const QByteArray dir = qgetenv("PX_SHOTS");
    if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(name));
}

struct TShotFolder {
    TTempDir Dir{"px-dirview-shots"};
    TShotFolder() {
        for (const auto& e : fs::directory_iterator(fs::path(PARVEX_DATA_DIR) / "jigsaws"))
            fs::copy_file(e.path(), Dir / e.path().filename().string());
        fs::create_directory(Dir / "Downloads");
        fs::create_directory(Dir / "Saved games");
        // A game of the rose window saved with that jigsaw's thumbnail.
        TJigsawPreview rose;
        EXPECT_EQ(ReadJigsawHeader(Dir / "Rose Window.pz6", rose), TJigsawError::None);
        const std::unique_ptr<TBitmap> thumb = DecodePicture(rose.Thumbnails[0]);
        TDib view;
        if (thumb) DibAttach(thumb.get(), view);
        EXPECT_TRUE(WriteFixtureSavedGame(Dir / "Rose Window.sv8", 0, thumb ? &view : nullptr));
        std::ofstream(Dir / "Unreadable.pz6") << "not a jigsaw";
    }
};

TEST(DirViewShots, OpenModeOverTheShippedJigsaws) {
    TShotFolder folder;
    THomeFolders homes;
    homes.Names = {"Parvex New Home", "Parvex Old Home"};
    homes.Folders = {folder.Dir.Path().string() + "/", "/opt/parvex/"};
    TF_DirView dlg(EnglishLanguage(), homes);
    // With downloads and help wired, as the game has them.
    dlg.SetHooks({{}, [] { return std::string(); }, [](const std::string&) {}});
    TDirViewRequest r;
    r.DefaultDir = folder.Dir.Path().string();
    r.SelectedPath = (folder.Dir / "Mountain Lake.pz6").string();
    r.DefJigP.Level = 5;
    dlg.Load(r);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(DrainThumbnails(dlg));
    EXPECT_EQ(dlg.ThumbnailsShown(), 9);  // the file that is no jigsaw keeps its placeholder
    EXPECT_EQ(dlg.FileNameText(), QStringLiteral("Mountain Lake.pz6"));
    EXPECT_TRUE(dlg.OkEnabled());
    QTest::qWait(200);  // the grid lays its cells out again at its shown width
    const QImage shot = dlg.grab().toImage();
    SaveShot(shot, "dirview_open.png");
    // The preselected cell's picture is drawn, not left blank (the grid is
    // scrolled to it).
    auto* grid = dlg.findChild<QListView*>("LV_Thumbs");
    const QRect cell = grid->visualRect(grid->currentIndex());
    ASSERT_TRUE(grid->viewport()->rect().contains(cell.center()));
    const QPoint centre = grid->viewport()->mapTo(&dlg, cell.center() - QPoint(0, 8));
    EXPECT_NE(shot.pixel(centre), qRgb(255, 255, 255));
    dlg.hide();
}

// Back from a game of the mountain lake the level page comes first; then a
// saved game and a file that is no jigsaw on the same page.
TEST(DirViewShots, LevelPageOverTheShippedJigsaws) {
    TShotFolder folder;
    TF_DirView dlg(EnglishLanguage(), THomeFolders{});
    dlg.SetHooks({{}, [] { return std::string(); }, [](const std::string&) {}});
    TDirViewRequest r;
    r.DefaultDir = folder.Dir.Path().string();
    r.SelectedPath = (folder.Dir / "Mountain Lake.pz6").string();
    r.GameInPlay = true;
    r.DefJigP.Level = 5;
    r.DefJigP.ShapeStyle = 1;
    r.DefJigP.BorderStyle = 1;
    dlg.Load(r);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.LevelPageActive());
    EXPECT_EQ(dlg.OkCaption(), QStringLiteral("Open"));
    EXPECT_TRUE(dlg.OkEnabled());
    const TS_LevelPage& page = dlg.LevelPage();
    EXPECT_EQ(page.L_Thumb->text(), QStringLiteral("Mountain Lake"));
    QTest::qWait(100);
    const QImage shot = dlg.grab().toImage();
    SaveShot(shot, "dirview_level.png");
    // The thumbnail shows the picture, not the empty group.
    const QPoint thumb = page.I_Thumb->mapTo(&dlg, page.I_Thumb->rect().center());
    EXPECT_NE(shot.pixel(thumb), QColor(0xe3, 0xe8, 0xee).rgb());

    dlg.SetFileNameText("Rose Window.sv8");
    dlg.PreviewSelected(true);
    SaveShot(dlg.grab().toImage(), "dirview_level_saved.png");
    dlg.SetFileNameText("Unreadable.pz6");
    dlg.PreviewSelected(true);
    SaveShot(dlg.grab().toImage(), "dirview_level_invalid.png");
    dlg.hide();
}

TEST(DirViewShots, SaveModeListsOnlySavedGames) {
    TShotFolder folder;
    TF_DirView dlg(EnglishLanguage(), THomeFolders{});
    TDirViewRequest r;
    r.Mode = kDirSave;
    r.DefaultDir = folder.Dir.Path().string();
    r.RunningJigPath = (folder.Dir / "Harbour at Dusk.pz6").string();
    r.RunningPieces = 96;
    dlg.Load(r);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(DrainThumbnails(dlg));
    EXPECT_EQ(dlg.ListNames(), std::vector<std::string>{"Rose Window.sv8"});
    EXPECT_EQ(dlg.FileNameText(), QStringLiteral("Harbour at Dusk.sv8"));
    QTest::qWait(200);
    SaveShot(dlg.grab().toImage(), "dirview_save.png");
    dlg.hide();
}

}  // namespace
}  // namespace px
