// The road a jigsaw's picture takes when it is opened: packed into a file,
// read back through the section codec into memory and handed to the
// picture decoder, with no file in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/jigsawfile.h"
#include "imaging/dib.h"
#include "imaging/picture.h"
#include "tools/jigsawpack.h"

namespace px {
namespace {

namespace fs = std::filesystem;

TColor Colour(int32_t x, int32_t y, int32_t shade) {
    return ((x * 5 + shade) & 0xFF) | ((y * 7) & 0xFF) << 8 | ((x + y + shade) & 0xFF) << 16;
}

// A picture whose every pixel differs from its neighbours, made by our own
// BMP writer; `shade` tells two pictures apart.
std::vector<uint8_t> TestBmp(int32_t w, int32_t h, int32_t shade) {
    TDib dib;
    DibInit(dib);
    DibCreate24(dib, w, h);
    EXPECT_EQ(dib.Width, w);
    for (int32_t y = 0; y < dib.Height; ++y)
        for (int32_t x = 0; x < dib.Width; ++x)
            DibSetPixel(dib, x, y, Colour(x, y, shade));
    std::vector<uint8_t> bmp = EncodeBmp(dib);
    DibFree(dib);
    return bmp;
}

TEST(JigsawFilePicture, TheChosenSidesPictureDecodesAsPacked) {
    const int32_t w = 170, h = 110;  // a picture of over 50000 bytes: several buffers
    TPackJob job;
    job.ImageW = w;
    job.ImageH = h;
    for (int32_t side = 0; side < 2; ++side)
        job.Sides.push_back({TestBmp(8, 6, side), {}, TestBmp(w, h, 100 * side)});
    ASSERT_GT(job.Sides[1].Picture.size(), 50000u);

    const fs::path p = fs::temp_directory_path() /
                       ("px-jigsawfile-picture-" + std::to_string(::getpid()) + ".glt");
    ASSERT_EQ(PackJigsawFile(p, job), TPackError::None);
    for (int32_t side = 0; side < 2; ++side) {
        TJigsawSide s;
        ASSERT_EQ(ReadJigsawSide(p, side, s), TJigsawError::None);
        const std::unique_ptr<TBitmap> got = DecodeBmp(s.Picture);
        ASSERT_TRUE(got) << "side " << side;
        EXPECT_EQ(got->Width, s.Header.ImageW);
        EXPECT_EQ(got->Height, s.Header.ImageH);
        TDib dib;
        DibInit(dib);
        DibAttach(got.get(), dib);
        ASSERT_EQ(dib.Width, w);
        for (int32_t y = 0; y < h; y += 13)
            for (int32_t x = 0; x < w; x += 11)
                ASSERT_EQ(DibGetPixel(dib, x, y), Colour(x, y, 100 * side))
                    << "side " << side << " at " << x << "," << y;
        EXPECT_TRUE(DecodeBmp(s.Thumbnail)) << "side " << side;
    }
    fs::remove(p);
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The packer's file front end, which the packing tool is a thin shell over:
// it takes the header's size from the decoded pictures and refuses inputs
// the game could not show, naming the input at fault.
TEST(JigsawFilePicture, PackingFromFiles) {
    const fs::path dir = fs::temp_directory_path() /
                         ("px-jigsawfile-pack-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteFile(dir / "a.bmp", TestBmp(60, 40, 0));
    WriteFile(dir / "b.bmp", TestBmp(60, 40, 9));
    WriteFile(dir / "wide.bmp", TestBmp(61, 40, 0));
    WriteFile(dir / "thumb.bmp", TestBmp(6, 4, 0));
    std::vector<uint8_t> broken = TestBmp(60, 40, 0);
    broken.resize(40);  // a BMP cut inside its headers
    WriteFile(dir / "broken.bmp", broken);
    WriteFile(dir / "info.txt", {'h', 'i'});

    const fs::path out = dir / "out.glt";
    fs::path failed;
    ASSERT_EQ(PackJigsawFromFiles(out, "K",
                                  {{dir / "a.bmp", dir / "thumb.bmp", dir / "info.txt"},
                                   {dir / "b.bmp", dir / "thumb.bmp", dir / "info.txt"}},
                                  &failed),
              TPackError::None);
    TJigsawSide s;
    ASSERT_EQ(ReadJigsawSide(out, 1, s), TJigsawError::None);
    EXPECT_EQ(s.Header.ImageW, 60);
    EXPECT_EQ(s.Header.ImageH, 40);
    EXPECT_EQ(s.Header.JigCode, 'K');
    EXPECT_EQ(s.Picture, TestBmp(60, 40, 9));
    fs::remove(out);

    struct Case {
        const char* name;
        std::vector<TPackFiles> sides;
        TPackError expected;
        fs::path failed;
    };
    const Case cases[] = {
        {"sizes differ",
         {{dir / "a.bmp", dir / "thumb.bmp", dir / "info.txt"},
          {dir / "wide.bmp", dir / "thumb.bmp", dir / "info.txt"}},
         TPackError::SizeMismatch, dir / "wide.bmp"},
        {"broken picture", {{dir / "broken.bmp", dir / "thumb.bmp", dir / "info.txt"}},
         TPackError::UnreadablePicture, dir / "broken.bmp"},
        {"text as thumbnail", {{dir / "a.bmp", dir / "info.txt", dir / "info.txt"}},
         TPackError::UnreadablePicture, dir / "info.txt"},
        {"missing info", {{dir / "a.bmp", dir / "thumb.bmp", dir / "none.txt"}},
         TPackError::ReadFailed, dir / "none.txt"},
    };
    for (const Case& c : cases) {
        fs::path at;
        EXPECT_EQ(PackJigsawFromFiles(out, "", c.sides, &at), c.expected) << c.name;
        EXPECT_EQ(at, c.failed) << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace px
