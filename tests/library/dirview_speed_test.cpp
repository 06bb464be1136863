// How long the dialog takes to show a folder of 500 jigsaws: the list with
// its placeholders, then every thumbnail. The times are printed, never
// asserted; what is asserted is that every name is listed when Load()
// returns and every thumbnail comes after.
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "engine/jigsawfile.h"
#include "library/dirview_fixture.h"
#include "support/tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

TEST(DirViewSpeed, FiveHundredJigsawsShowAtOnceAndFillTheirThumbnails) {
    // The thumbnails of the shipped jigsaws, packed again into 500 files.
    std::vector<std::vector<uint8_t>> thumbs;
    for (const auto& e : fs::directory_iterator(fs::path(PARVEX_DATA_DIR) / "jigsaws")) {
        TJigsawPreview p;
        if (ReadJigsawHeader(e.path(), p) == TJigsawError::None) thumbs.push_back(p.Thumbnails[0]);
    }
    ASSERT_FALSE(thumbs.empty());
    TTempDir dir("px-dirview-500");
    constexpr int kFiles = 500;
    for (int i = 0; i < kFiles; ++i) {
        TPackJob job;
        job.ImageW = 1600;
        job.ImageH = 1200;
        job.Code = "s";
        job.Sides.push_back({thumbs[static_cast<size_t>(i) % thumbs.size()], {'x'}, FlatBmp(8, 6, 0)});
        ASSERT_EQ(PackJigsawFile(dir / FixtureName(i), job), TPackError::None);
    }
    TF_DirView dlg(EnglishLanguage(), THomeFolders{});
    TDirViewRequest r;
    r.DefaultDir = dir.Path().string();
    r.DefJigP.Level = 5;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QElapsedTimer clock;
    clock.start();
    dlg.Load(r);
    const qint64 listed = clock.elapsed();
    EXPECT_EQ(dlg.ListNames().size(), static_cast<size_t>(kFiles));
    QCoreApplication::processEvents();  // the grid paints its placeholders
    const qint64 painted = clock.elapsed();
    ASSERT_TRUE(DrainThumbnails(dlg, 60000));
    const qint64 filled = clock.elapsed();
    EXPECT_EQ(dlg.ThumbnailsShown(), kFiles);
    std::cout << "[ figures  ] 500 jigsaws: listed with placeholders in " << listed << " ms, painted by "
              << painted << " ms, every thumbnail in " << filled << " ms\n";
    RecordProperty("listed_ms", static_cast<int>(listed));
    RecordProperty("filled_ms", static_cast<int>(filled));
    dlg.hide();
}

}  // namespace
}  // namespace px
