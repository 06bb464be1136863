// The content the game ships: the committed files in data/ must be what our
// content tool draws, and the game must be able to use every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/jigsawfile.h"
#include "engine/openjigsaw.h"
#include "engine/piecegrid.h"
#include "imaging/picture.h"
#include "support/levels.h"
#include "tools/art_content.h"
#include "tools/art_sounds.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using namespace px::art;

const fs::path kData = PARVEX_DATA_DIR;

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A readable message instead of a dump of two byte vectors.
void ExpectCommitted(const TContentFile& fresh) {
    const std::vector<uint8_t> committed = ReadAll(kData / fresh.Path);
    ASSERT_FALSE(committed.empty()) << "missing data/" << fresh.Path;
    EXPECT_TRUE(committed == fresh.Bytes)
        << "data/" << fresh.Path << " differs from what make-art draws now (" << committed.size() << " vs "
        << fresh.Bytes.size() << " bytes): run make-art and commit its output";
}

std::unique_ptr<TBitmap> DecodeJpegFile(const fs::path& p) { return DecodeJpeg(ReadAll(p)); }

// ---- Sample jigsaws ---------------------------------------------------------

std::string PictureName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = PictureDesigns()[info.param].FileName;
    std::string out;
    for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out;
}

class ShippedJigsaw : public ::testing::TestWithParam<size_t> {
protected:
    const TPictureDesign& Design() const { return PictureDesigns()[GetParam()]; }
    fs::path Path() const { return kData / "jigsaws" / Design().FileName; }
};

TEST_P(ShippedJigsaw, HoldsALargeDetailedPictureWithThumbnailAndInfo) {
    TJigsawSide side;
    ASSERT_EQ(ReadJigsawSide(Path(), 0, side), TJigsawError::None) << Path();
    EXPECT_EQ(side.Header.Type, TJigsawType::Pz);
    EXPECT_EQ(side.Header.SideCount, 1);
    EXPECT_GE(side.Header.ImageW, 1600);
    EXPECT_GE(side.Header.ImageH, 1200);
    // The thumbnail fills the browser's preview exactly.
    const auto thumb = DecodeJpeg(side.Thumbnail);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width, kThumbW);
    EXPECT_EQ(thumb->Height, kThumbH);
    const auto picture = DecodeJpeg(side.Picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width, side.Header.ImageW);
    EXPECT_EQ(picture->Height, side.Header.ImageH);
    EXPECT_EQ(std::string(side.InfoText.begin(), side.InfoText.end()), Design().Info);
    // Small enough to ship, large enough to hold the detail.
    const auto size = fs::file_size(Path());
    EXPECT_GT(size, 150u * 1024);
    EXPECT_LT(size, 900u * 1024);

    // No flat stretches: every 100 x 100 block of the picture varies. A
    // plain area would leave its pieces with nothing to place them by.
    TDib dib{};
    DibAttach(picture.get(), dib);  // answers whether there is alpha, not success
    ASSERT_EQ(dib.Width, picture->Width);
    for (int32_t by = 0; by + 100 <= dib.Height; by += 100)
        for (int32_t bx = 0; bx + 100 <= dib.Width; bx += 100) {
            double sum = 0, sum2 = 0;
            for (int32_t y = by; y < by + 100; y += 2)
                for (int32_t x = bx; x < bx + 100; x += 2) {
                    const TColor c = DibGetPixel(dib, x, y);
                    const double l = (c & 255) * 0.3 + ((c >> 8) & 255) * 0.59 + ((c >> 16) & 255) * 0.11;
                    sum += l;
                    sum2 += l * l;
                }
            const double n = 2500, mean = sum / n;
            EXPECT_GT(std::sqrt(sum2 / n - mean * mean), 3.0) << "flat block at " << bx << "," << by;
        }
}

TEST_P(ShippedJigsaw, OpensAtTheFinestMiddleAndCoarsestLevels) {
    TJigsawPreview preview;
    ASSERT_EQ(ReadJigsawHeader(Path(), preview), TJigsawError::None);
    struct TCase {
        int32_t Level;
        uint8_t Shape;  // 3: the picture pieces of the shape data file
        uint8_t Rotate;
    };
    // Rung 0 has the most pieces (near 4000 here), the last the fewest.
    for (const TCase& k : {TCase{0, 0, 0}, TCase{kLadderRungs / 2, 3, 1}, TCase{kLadderRungs - 1, 0, 1}}) {
        SCOPED_TRACE("level " + std::to_string(k.Level));
        TOpenRequest req;
        req.Path = Path();
        req.Level.Rotate = k.Rotate;
        ApplyJigsawHeader(preview, false, req.Level);
        ASSERT_TRUE(testlevels::ApplyLevel(req.Level, preview.Header.ImageW, preview.Header.ImageH, k.Level, k.Shape, 0));
        req.FieldW = 1920;
        req.FieldH = 1080;
        req.Cut.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
        TRandom rng(19);
        TOpenedJigsaw opened;
        const TOpenResult r = OpenJigsaw(req, rng, SilentHost(), opened);
        ASSERT_TRUE(r.Ok()) << static_cast<int>(r.Error) << " " << JigsawErrorText(r.FileError);
        EXPECT_FALSE(opened.CutFailure.Failed);
        EXPECT_EQ(opened.Game.ImageSlots[IS_PIC].Width, preview.Header.ImageW);
        EXPECT_GT(opened.Game.JigP.TotalTileNum, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShippedJigsaw, ::testing::Range<size_t>(0, PictureDesigns().size()), PictureName);

TEST(ShippedJigsawList, NamesEveryShippedJigsawOnce) {
    ExpectCommitted(BuildDistJigList());
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(kData / "jigsaws")) files.insert(e.path().filename().string());
    std::set<std::string> listed;
    std::ifstream in(kData / "distjiglist.txt");
    for (std::string line; std::getline(in, line);) {
        // Plain names: the game copies each from its own folder into the
        // player's jigsaw folder under the same name.
        EXPECT_EQ(line.find_first_of("/\\\r"), std::string::npos) << line;
        EXPECT_TRUE(listed.insert(line).second) << "listed twice: " << line;
    }
    EXPECT_EQ(listed, files);
    EXPECT_EQ(listed.size(), 8u);
}

// The one picture cheap enough to draw again here: the packed file must be
// what the tool makes of it, byte for byte.
TEST(ShippedJigsawList, StillLifeIsWhatTheToolDraws) {
    for (const TPictureDesign& d : PictureDesigns())
        if (std::string(d.FileName) == "Fruit Still Life.pz6") ExpectCommitted(BuildJigsawFile(d));
}

// ---- Textures -----------------------------------------------------------------

std::string TextureName(const ::testing::TestParamInfo<size_t>& info) { return TextureDesigns()[info.param].Name; }

class ShippedTexture : public ::testing::TestWithParam<size_t> {};

// The mean colour step between two columns (or rows) of the canvas.
double Step(const TCanvas& c, bool columns, int32_t a, int32_t b) {
    double sum = 0;
    const int32_t n = columns ? c.H() : c.W();
    for (int32_t i = 0; i < n; ++i) {
        const TRgb& p = columns ? c.At(a, i) : c.At(i, a);
        const TRgb& q = columns ? c.At(b, i) : c.At(i, b);
        sum += std::fabs(p.R - q.R) + std::fabs(p.G - q.G) + std::fabs(p.B - q.B);
    }
    return sum / n;
}

TEST_P(ShippedTexture, IsWhatTheToolDrawsAndTilesWithoutASeam) {
    const TTextureDesign& d = TextureDesigns()[GetParam()];
    for (const TContentFile& f : BuildTextureFiles(d)) ExpectCommitted(f);

    const auto big = DecodeJpegFile(kData / "bkg-pics" / (std::string(d.Name) + "-1600.jpg"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Width, kTextureW);
    EXPECT_EQ(big->Height, kTextureH);
    const auto button = DecodeJpegFile(kData / "bkg-pics" / (std::string(d.Name) + "-but.jpg"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Width, 63);
    EXPECT_EQ(button->Height, 50);

    // Where one tile meets the next, the colour steps no more than it does
    // anywhere inside (board gaps and joints included): the edge looks like
    // any other line of the texture.
    const TCanvas t = RenderTexture(d);
    for (const bool columns : {true, false}) {
        const int32_t last = (columns ? t.W() : t.H()) - 1;
        double inside = 0;
        for (int32_t k = 0; k < last; ++k) inside = std::max(inside, Step(t, columns, k, k + 1));
        EXPECT_LE(Step(t, columns, last, 0), inside * 1.05) << (columns ? "left/right" : "top/bottom");
    }
}

INSTANTIATE_TEST_SUITE_P(Textures, ShippedTexture, ::testing::Range<size_t>(0, TextureDesigns().size()), TextureName);

// The textures tile because their noise wraps at whole lattice periods.
TEST(DrawingKit, NoiseWithAPeriodRepeatsExactly) {
    for (const float y : {0.0f, 0.25f, 3.75f})
        for (const float x : {0.0f, 0.5f, 6.125f, 11.875f}) {
            EXPECT_EQ(Noise(x, y, 9, 12, 5), Noise(x + 12, y, 9, 12, 5));
            EXPECT_EQ(Noise(x, y, 9, 12, 5), Noise(x, y + 5, 9, 12, 5));
            EXPECT_EQ(Fbm(x, y, 4, 9, 12, 5), Fbm(x + 12, y + 5, 4, 9, 12, 5));
        }
}

// ---- Sounds -------------------------------------------------------------------

int32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(v);
}

TEST(ShippedSounds, AreShortCleanMonoPcm) {
    for (const TContentFile& f : BuildSoundFiles()) {
        SCOPED_TRACE(f.Path);
        ExpectCommitted(f);
        const std::vector<uint8_t>& b = f.Bytes;
        ASSERT_GE(b.size(), 46u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(Le(b, 4, 4), static_cast<int32_t>(b.size() - 8));
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1);      // PCM
        EXPECT_EQ(Le(b, 22, 2), 1);      // mono
        EXPECT_EQ(Le(b, 24, 4), 44100);  // rate
        EXPECT_EQ(Le(b, 34, 2), 16);     // bits
        const int32_t data = Le(b, 40, 4);
        ASSERT_EQ(static_cast<size_t>(data) + 44, b.size());
        const size_t n = static_cast<size_t>(data) / 2;
        EXPECT_LT(n, static_cast<size_t>(kSoundRate) * 2) << "longer than two seconds";
        int32_t peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int16_t>(Le(b, 44 + i * 2, 2))));
        // Loud enough to hear, with headroom so no mixer clips it.
        EXPECT_GT(peak, 32767 / 4);
        EXPECT_LT(peak, 32767 * 9 / 10);
        // It starts and ends at rest: no click at either end.
        EXPECT_LT(std::abs(static_cast<int16_t>(Le(b, 44, 2))), 500);
        EXPECT_LT(std::abs(static_cast<int16_t>(Le(b, 44 + (n - 1) * 2, 2))), 500);
    }
}

}  // namespace
}  // namespace px
