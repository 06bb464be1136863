// Thumbnail pictures drawn into TDibs: the list cell, the fitted preview
// with its mark and full-size copy, the thumbnail window's picture.
#include <gtest/gtest.h>

#include "engine/floatwin_record.h"
#include "imaging/draw.h"
#include "library/dirview_draw.h"
#include "library/dirview_thumbs.h"
#include "library/dirview_fixture.h"
#include "support/tempdir.h"

namespace px {
namespace {

TOwnedDib Flat(int32_t w, int32_t h, TColor color) {
    TOwnedDib d;
    DibCreate24(d.Dib, w, h);
    DibFillRect(d.Dib, 0, 0, w, h, color);
    return d;
}

// Each row is source width and height, box width and height, then the expected drawn size; for
// example 360 x 135 in 180 x 135 halves to 180 x 67.5, and the half row is dropped, giving 67.
TEST(DirViewDraw, FitPictureBoxTable) {
    // (source, box) -> drawn size
    const int32_t cases[][6] = {
        {100, 50, 180, 135, 100, 50},   // fits: its own size
        {360, 135, 180, 135, 180, 67},  // too wide: the width decides
        {180, 270, 180, 135, 90, 135},  // too high: the height decides
        {800, 600, 180, 135, 180, 135},
        {5000, 1, 180, 135, 180, 1},    // never below one pixel
    };
    // The source size is printed with a failure, so the failing row can be told apart.
    for (const auto& c : cases) {
        int32_t w, h;
        FitPictureBox(c[0], c[1], c[2], c[3], w, h);
        EXPECT_EQ(w, c[4]) << c[0] << "x" << c[1];
        EXPECT_EQ(h, c[5]) << c[0] << "x" << c[1];
    }
}

// The checked pixels put the frame's outer edge from (2,2) to (177,132) on a 180 x 135 cell;
// (1,1), (178,133) and the centre stay white.
TEST(DirViewDraw, PlaceholderIsWhiteWithANavyFrameTwoPixelsIn) {
    TOwnedDib p;
    ASSERT_TRUE(DrawListPlaceholder(p.Dib));
    EXPECT_EQ(p.Dib.Width, kListThumbW);
    EXPECT_EQ(DibGetPixel(p.Dib, 1, 1), kWhite);
    EXPECT_EQ(DibGetPixel(p.Dib, 2, 2), kNavy);
    EXPECT_EQ(DibGetPixel(p.Dib, 177, 132), kNavy);
    EXPECT_EQ(DibGetPixel(p.Dib, 178, 133), kWhite);
    EXPECT_EQ(DibGetPixel(p.Dib, 90, 67), kWhite);
}

TEST(DirViewDraw, ListThumbCentresTheSmallPictureAndMarksSavedGames) {
    const TOwnedDib pic = Flat(60, 45, 0x0000FF);
    TOwnedDib icon;
    ASSERT_TRUE(MakeSaveIcon(icon.Dib));
    TOwnedDib cell;
    ASSERT_TRUE(DrawListThumb(cell.Dib, pic.Dib, &icon.Dib));
    // Left (180 - 60) / 2 = 60, top (135 - 45) / 2 = 45; the mark one pixel up and left.
    EXPECT_EQ(DibGetPixel(cell.Dib, 59, 45), DibGetPixel(icon.Dib, 0, 1));
    // The picture's last pixel is 60 + 60 - 1 = 119 across and 45 + 45 - 1 = 89 down, so column
    // 120 and row 90 must be white.
    EXPECT_EQ(DibGetPixel(cell.Dib, 119, 89), 0x0000FF);
    EXPECT_EQ(DibGetPixel(cell.Dib, 120, 89), kWhite);
    EXPECT_EQ(DibGetPixel(cell.Dib, 90, 90), kWhite);
    // A large picture is shrunk to the cell's width, centred down.
    const TOwnedDib wide = Flat(720, 270, 0x00FF00);
    // The same cell is drawn again, with no icon, so white at (90,33) shows that the earlier
    // picture and mark did not show through.
    ASSERT_TRUE(DrawListThumb(cell.Dib, wide.Dib, nullptr));
    // Row 67 lies inside the band that runs from row 34 to row 100.
    EXPECT_EQ(DibGetPixel(cell.Dib, 0, 67), 0x00FF00);
    EXPECT_EQ(DibGetPixel(cell.Dib, 90, 33), kWhite);   // above the 67-row band at 34
    EXPECT_EQ(DibGetPixel(cell.Dib, 90, 34), 0x00FF00);
}

TEST(DirViewDraw, ImageFitKeepsAFullSizeCopy) {
    const TOwnedDib pic = Flat(480, 360, 0x336699);
    TOwnedDib shown, copy;
    // The 480 x 360 picture is shrunk into the preview, while the copy keeps the source's own
    // size.
    DrawImageFit(shown.Dib, kPreviewW, kPreviewH, nullptr, &copy.Dib, 0xF0F0F0, true, pic.Dib);
    EXPECT_EQ(shown.Dib.Width, kPreviewW);
    EXPECT_EQ(DibGetPixel(shown.Dib, 120, 90), 0x336699);
    EXPECT_EQ(copy.Dib.Width, 480);
    EXPECT_EQ(copy.Dib.Height, 360);
    const TOwnedDib tall = Flat(50, 100, 0x112233);
    // With no copy asked for, only the preview is drawn; the 50 x 100 picture is fitted by its
    // height and centred.
    DrawImageFit(shown.Dib, kPreviewW, kPreviewH, nullptr, nullptr, 0xF0F0F0, true, tall.Dib);
    EXPECT_EQ(DibGetPixel(shown.Dib, 10, 90), 0xF0F0F0);  // background beside it
    EXPECT_EQ(DibGetPixel(shown.Dib, 120, 90), 0x112233);
}

TEST(DirViewDraw, ThumbnailPictureFillsTheClientOnly) {
    const TOwnedDib pic = Flat(400, 300, 0x445566);
    TOwnedDib buffer = Flat(200, 150, 0);
    // Only the 100 x 75 client at the buffer's top-left is painted; the rest keeps the buffer's
    // black.
    DrawThumbnailPicture(pic.Dib, buffer.Dib, 100, 75);
    EXPECT_EQ(DibGetPixel(buffer.Dib, 99, 74), 0x445566);
    EXPECT_EQ(DibGetPixel(buffer.Dib, 100, 75), 0);
    TOwnedDib none;
    DrawThumbnailPicture(none.Dib, buffer.Dib, 200, 150);  // no picture: nothing drawn
    EXPECT_EQ(DibGetPixel(buffer.Dib, 150, 120), 0);
    // A client larger than the 200 x 150 buffer is cut to the buffer's edge.
    DrawThumbnailPicture(pic.Dib, buffer.Dib, 500, 500);   // clipped to the buffer
    EXPECT_EQ(DibGetPixel(buffer.Dib, 199, 149), 0x445566);
}

TEST(ThumbLoader, ARestartDropsTheEarlierRunsPictures) {
    TTempDir dir("px-thumbloader");
    std::vector<TThumbJob> first, second;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(WriteFixtureJigsaw(dir / FixtureName(i), FixtureColor(i)));
        (i < 20 ? first : second).push_back({static_cast<uint64_t>(i + 1), (dir / FixtureName(i)).string()});
    }
    // Id 99 names no file, so its result must come back with Ok false.
    second.push_back({99, (dir / "missing.pz6").string()});
    TThumbLoader loader(3);
    loader.Start(first);
    // The second Start comes before the first run can finish, so results with ids 1 to 20 must not
    // appear.
    loader.Start(second);
    std::vector<TThumbResult> got;
    // The loop polls until the loader is idle, for at most 20000 turns of 200 microseconds each.
    for (int spin = 0; spin < 20000 && !loader.Idle(); ++spin) {
        auto part = loader.Take(100);
        for (auto& r : part) got.push_back(std::move(r));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A last Take picks up any results that finished between the final poll and the loader turning
    // idle.
    for (auto& r : loader.Take(100)) got.push_back(std::move(r));
    // One result for each job of the second run: 10 fixture files plus the missing one.
    ASSERT_EQ(got.size(), second.size());
    for (const TThumbResult& r : got) {
        EXPECT_GT(r.Id, 20u);
        EXPECT_EQ(r.Ok, r.Id != 99);
    }
}

}  // namespace
}  // namespace px
