// How long the dialog takes to show a folder of 500 jigsaws: the list with
// its placeholders, then every thumbnail. The times are printed, never
// asserted; what is asserted is that every name is listed when Load()
// returns and every thumbnail comes after.
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <iostream>

#include "engine/jigsawfile.h"
#include "library/dirview_fixture.h"
#include "support/hostile_pictures.h"
#include "support/loop_clock.h"
#include "support/tempdir.h"
#include "support/vmpeak.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Packs `files` jigsaws of the given picture size into dir, file i with
// thumbnail thumbs[i % count].
void PackFolder(const TTempDir& dir, int files, const std::vector<std::vector<uint8_t>>& thumbs, int32_t w,
                int32_t h) {
    for (int i = 0; i < files; ++i) {
        TPackJob job{w, h, "s", {{thumbs[static_cast<size_t>(i) % thumbs.size()], {'x'}, FlatBmp(8, 6, 0)}}};
        ASSERT_EQ(PackJigsawFile(dir / FixtureName(i), job), TPackError::None);
    }
}

// The dialog shown, at rest, and the request that lists dir.
TDirViewRequest ShowFor(TF_DirView& dlg, const TTempDir& dir) {
    TDirViewRequest r;
    r.DefaultDir = dir.Path().string();
    r.DefJigP.Level = 5;
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    return r;
}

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
    PackFolder(dir, kFiles, thumbs, 1600, 1200);
    TF_DirView dlg(EnglishLanguage(), THomeFolders{});
    const TDirViewRequest r = ShowFor(dlg, dir);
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

// A folder of 60 jigsaws of about a kilobyte each, every thumbnail a
// progressive JPEG announcing 4096 x 4096: what listing it costs in memory
// over the dialog at rest, in processor time, and in the longest stretch
// the event loop stood still.
TEST(DirViewSpeed, SixtyThumbnailsAnnouncingHugePicturesListWithinTheirMemory) {
    TTempDir dir("px-dirview-hostile");
    constexpr int kFiles = 60;
    PackFolder(dir, kFiles, {hostile::ProgressiveJpegAnnouncing(4096, 4096)}, 64, 48);
    TF_DirView dlg(EnglishLanguage(), THomeFolders{});
    const TDirViewRequest r = ShowFor(dlg, dir);
    QCoreApplication::processEvents();
    const int64_t idle = testmem::ResidentNow();
    testmem::ResetResidentPeak();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    testloop::TLoopClock loop;
    dlg.Load(r);
    ASSERT_TRUE(DrainThumbnails(dlg, 120000));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto cpuMs = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    };
    EXPECT_EQ(dlg.ListNames().size(), static_cast<size_t>(kFiles));
    std::cout << "[ figures  ] 60 jigsaws of " << fs::file_size(dir / FixtureName(0))
              << " bytes announcing 4096 x 4096 thumbnails: peak " << (testmem::ResidentPeak() - idle) / 1048576
              << " MiB over the dialog at rest (" << idle / 1048576 << " MiB), " << cpuMs(after) - cpuMs(before)
              << " ms of processor time, longest event-loop block " << loop.Longest() << " ms, "
              << dlg.ThumbnailsShown() << " thumbnails shown\n";
    dlg.hide();
}

}  // namespace
}  // namespace px
