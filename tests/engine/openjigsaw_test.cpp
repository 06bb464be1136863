/*
 * Tests for OpenJigsaw. Each test packs a small one-sided jigsaw file into a temporary directory
 * and builds an open request for one rung of the test level ladder. It then opens the file with a
 * seeded generator and checks the game it yields: picture and mask sizes, where pieces are spread,
 * whether a seed reproduces the cut, one extra draw per piece when turning, fitting to the screen,
 * refusals that leave a running game untouched, and weighing memory before any picture is decoded.
 * The fixture owns the directory, and MaskAndTableHash fingerprints a cut so two opens can be
 * compared.
 */
#include "engine/openjigsaw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/piecegrid.h"
#include "engine/piecepixels.h"
#include "engine/piecetable.h"
#include "imaging/draw.h"
#include "imaging/picture.h"
#include "jigsawpack.h"
#include "support/hostile_pictures.h"
#include "support/levels.h"
#include "support/tempdir.h"
#include "support/vmpeak.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Each pixel's colour tells where it lies: red is (x * 7 + tint) & 255, green is y & 255 and blue
// is tint. For example, x = 3, y = 0 and tint 40 give (61, 0, 40), which the first test reads
// back.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint8_t tint) {
    TDib dib{};
    DibCreate24(dib, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) DibSetPixel(dib, x, y, MakeColor((x * 7 + tint) & 255, y & 255, tint));
    std::vector<uint8_t> bytes = EncodeBmp(dib);
    DibFree(dib);
    return bytes;
}

class OpenJigsawTest : public ::testing::Test {
protected:
    // A one-sided jigsaw of a w x h picture; the header may claim another size.
    // With garbage the picture section holds a BMP signature and noise.
    fs::path Pack(const std::string& name, int32_t w, int32_t h, int32_t headerW = 0, int32_t headerH = 0,
                  bool garbage = false) {
        std::vector<uint8_t> picture = Bmp(w, h, 40);
        // Starting at 2 keeps the first two bytes, so the section still opens like a BMP while the
        // rest becomes i * 131 cut to a byte.
        if (garbage)
            for (size_t i = 2; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 131);
        // A header size of 0 means "use the picture's own size", so a header of 0 x 0 cannot be
        // asked for here.
        return PackPicture(name, headerW ? headerW : w, headerH ? headerH : h, picture);
    }
    fs::path PackPicture(const std::string& name, int32_t headerW, int32_t headerH, std::vector<uint8_t> picture) {
        TPackJob job;
        job.ImageW = headerW;
        job.ImageH = headerH;
        job.Code = "T1";
        job.Sides.push_back({Bmp(8, 6, 1), {'h', 'e', 'l', 'l', 'o'}, std::move(picture)});
        const fs::path p = dir_ / name;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(PackJigsawFile(p, job), TPackError::None);
        return p;
    }

    // The browser's level for the picture: rung `level` of its ladder.
    TOpenRequest Request(const fs::path& path, int32_t w, int32_t h, int32_t level, uint8_t rotate = 0) {
        TOpenRequest r;
        r.Path = path;
        TJigParams& jig = r.Level;
        jig.Rotate = rotate;
        jig.SideNum = 1;
        // ApplyLevel fills the piece grid for a w x h picture at that rung. The 800 x 600 field is
        // what the first test later sees as SideExtentW.
        EXPECT_TRUE(testlevels::ApplyLevel(jig, w, h, level, 0, 0));
        r.FieldW = 800;
        r.FieldH = 600;
        return r;
    }

    // tmp_ must be declared before dir_: members are built in declaration order, and dir_ is a
    // reference into tmp_.
    TTempDir tmp_{"px-open"};
    const fs::path& dir_ = tmp_.Path();
};

// A host that reports a chosen amount of free memory.
struct TMemoryHost : TEngineHost {
    explicit TMemoryHost(int64_t available) : Available(available) {}
    // A negative figure such as -1 stands for "unknown", which the memory test expects to refuse
    // nothing.
    int64_t AvailableMemory() override { return Available; }
    int64_t Available;
};

// This is the 64-bit FNV-1a hash, using its well-known offset basis and prime. It covers the mask
// rows and then every piece record, so two cuts that differ anywhere in either give different
// values.
uint64_t MaskAndTableHash(const TGameState& game) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const TDib& m = game.ImageSlots[IS_MASK];
    // Only Width * 3 bytes of each row are mixed, so the padding at the end of a row never affects
    // the hash.
    for (int32_t y = 0; y < m.Height; ++y) mix(DibScanLine(m, y), static_cast<size_t>(m.Width) * 3);
    uint8_t rec[kPieceSize];
    for (int32_t i = 0; i < game.JigP.TotalTileNum; ++i) {
        WritePiece(game.Pieces[static_cast<size_t>(i)], rec);
        mix(rec, sizeof rec);
    }
    return h;
}

TEST_F(OpenJigsawTest, OpensACutSpreadPuzzle) {
    const fs::path file = Pack("Sunset.PZ6", 300, 200);
    TOpenRequest req = Request(file, 300, 200, 9);
    req.Relief.EmbossStyle = 2;
    TRandom rng(7);
    TOpenedJigsaw opened;
    ASSERT_TRUE(OpenJigsaw(req, rng, SilentHost(), opened).Ok());
    const TGameState& game = opened.Game;
    EXPECT_EQ(opened.JigName, "Sunset");
    // With no seed text, the game seed is the generator's own state.
    EXPECT_EQ(game.JigP.GameSeed, 7);
    EXPECT_EQ(game.ImageSlots[IS_PIC].Width, 300);
    // The mask is 5 pixels wider than the picture; the fit test below sees the same margin on its
    // height (150 to 155).
    EXPECT_EQ(game.ImageSlots[IS_MASK].Width, 305);
    EXPECT_EQ(game.ImageSlots[WorkDib].Width, 0);
    EXPECT_EQ(opened.SideExtentW, 800);
    EXPECT_EQ(opened.InfoText, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(opened.CutFailure.Failed);
    // The picture's own pixels, not the thumbnail's.
    EXPECT_EQ(DibGetPixel(game.ImageSlots[IS_PIC], 3, 0), MakeColor(61, 0, 40));
    for (int32_t i = 0; i < game.JigP.TotalTileNum; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        // Straight after opening, every piece is its own group, lies on side 0, is unturned and
        // sits inside the side's extent.
        EXPECT_EQ(p.Group, i);
        EXPECT_EQ(p.Win, MW_SIDE0);
        EXPECT_EQ(p.Rot, 0);
        EXPECT_GE(p.X, 0);
        EXPECT_LT(p.X, opened.SideExtentW);
        EXPECT_GE(p.Y, 0);
        EXPECT_LT(p.Y, opened.SideExtentH);
    }
}

TEST_F(OpenJigsawTest, TheSeedBoxReproducesTheCut) {
    const fs::path file = Pack("a.pz4", 320, 240);
    TOpenRequest req = Request(file, 320, 240, 8);
    req.SeedText = "424242";
    TRandom rng(1);
    TOpenedJigsaw first, second;
    ASSERT_TRUE(OpenJigsaw(req, rng, SilentHost(), first).Ok());
    EXPECT_EQ(first.Game.JigP.GameSeed, 424242);
    // The seed text wins over the generator, so both opens give the same mask and piece table.
    rng.SetSeed(999);  // whatever the generator holds, the box decides
    ASSERT_TRUE(OpenJigsaw(req, rng, SilentHost(), second).Ok());
    EXPECT_EQ(MaskAndTableHash(first.Game), MaskAndTableHash(second.Game));

    // Not a number: the cut starts from the generator's own state.
    req.SeedText = "12ab";
    rng.SetSeed(555);
    TOpenedJigsaw third;
    ASSERT_TRUE(OpenJigsaw(req, rng, SilentHost(), third).Ok());
    // "12ab" does not parse, so the game seed is whatever state the generator held, here 555.
    EXPECT_EQ(third.Game.JigP.GameSeed, 555);
}

TEST_F(OpenJigsawTest, RotationDrawsOneQuarterTurnPerPiece) {
    const fs::path file = Pack("r.pz4", 320, 240);
    TOpenedJigsaw flat, turned;
    TRandom rng(3);
    ASSERT_TRUE(OpenJigsaw(Request(file, 320, 240, 8, 0), rng, SilentHost(), flat).Ok());
    const uint32_t afterFlat = rng.Seed();
    rng.SetSeed(3);
    ASSERT_TRUE(OpenJigsaw(Request(file, 320, 240, 8, 1), rng, SilentHost(), turned).Ok());
    // The turns come before the spread, so compare counts of draws.
    int64_t flatDraws = 0, turnedDraws = 0;
    // Count the draws by stepping a fresh generator from seed 3 until it reaches the state left
    // after the open. Random(0) advances it one draw.
    for (TRandom r(3); r.Seed() != afterFlat; r.Random(0)) ++flatDraws;
    for (TRandom r(3); r.Seed() != rng.Seed(); r.Random(0)) ++turnedDraws;
    // Turning adds exactly one draw per piece.
    EXPECT_EQ(turnedDraws - flatDraws, turned.Game.JigP.TotalTileNum);
    int turns = 0;
    for (int32_t i = 0; i < turned.Game.JigP.TotalTileNum; ++i) turns += turned.Game.Pieces[static_cast<size_t>(i)].Rot != 0;
    EXPECT_GT(turns, 0);
    // No turned copies are kept: a turned piece shows the picture's own
    // pixels, read through its turn.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(turned.Game.ImageSlots[IS_PICROT + k].Width, 0);
        EXPECT_EQ(turned.Game.ImageSlots[IS_MASKROT + k].Width, 0);
    }
    const TGameState& g = turned.Game;
    const TDib& pic = g.ImageSlots[IS_PIC];
    TPieceRow row;
    int64_t seen = 0;
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        // The piece's pixels are read through its turn, and its box must be the turned rectangle
        // stored in the piece.
        const TPiecePixels pixels(g, i, p.Rot);
        ASSERT_EQ(pixels.Box(), (TPieceRect{p.RotX, p.RotY, p.RotW, p.RotH}));
        for (int32_t y = p.RotY; y < p.RotY + p.RotH; ++y) {
            pixels.ReadRow(p.RotX, y, p.RotW, row);
            for (int32_t x = 0; x < p.RotW; ++x) {
                // Only pixels that belong to the piece are compared; the rest of the box is
                // skipped.
                if (row.Kind[static_cast<size_t>(x)] != kRowPiece) continue;
                // Where this pixel lies in the unturned picture.
                int32_t px = p.RotX + x, py = y;
                // Undo the turns from the last to the first. Each step maps (x, y) to (y, h - 1 -
                // x), where h is the height of the picture turned t times. For example, with Rot 1
                // the point (5, 7) maps back to (7, 234), since h is 240.
                for (int t = p.Rot - 1; t >= 0; --t) {
                    const int32_t h = t % 2 == 0 ? 240 : 320;  // height of the picture turned t times
                    const int32_t ux = py, uy = h - 1 - px;
                    px = ux, py = uy;
                }
                const uint8_t* c = &row.Colour[3 * static_cast<size_t>(x)];
                // Colour holds three bytes per pixel in the opposite order to MakeColor's
                // arguments, so they are passed in reverse.
                ASSERT_EQ(DibGetPixel(pic, px, py), MakeColor(c[2], c[1], c[0])) << i;
                ++seen;
            }
        }
    }
    // Across all pieces, more than half of the picture's pixels must have been reached and
    // checked.
    EXPECT_GT(seen, 320 * 240 / 2);
}

TEST_F(OpenJigsawTest, FitToScreenShrinksThePicture) {
    const fs::path file = Pack("big.pz4", 400, 300);
    TOpenRequest req = Request(file, 400, 300, 12);
    // Both sides are scaled by the same factor, 200 / 400, so the result is 200 x 150.
    FitPictureSize(400, 300, 200, 200, req.Level.FitW, req.Level.FitH);
    EXPECT_EQ(req.Level.FitW, 200);
    EXPECT_EQ(req.Level.FitH, 150);
    req.Level.FitToScreen = 1;
    TPieceSizeLadder ladder{};
    TLevelChoice choice;
    choice.FitToScreen = true;
    // The grid is worked out again for the fitted size before opening.
    ASSERT_TRUE(CalcPieceGrid(req.Level, ladder, choice, "%d").Ok());
    TRandom rng(1);
    TOpenedJigsaw opened;
    ASSERT_TRUE(OpenJigsaw(req, rng, SilentHost(), opened).Ok());
    EXPECT_EQ(opened.Game.JigP.ImageW, 200);
    EXPECT_EQ(opened.Game.ImageSlots[IS_MASK].Height, 155);
}

TEST_F(OpenJigsawTest, RefusalsLeaveNothingBehind) {
    struct Case {
        const char* name;
        int32_t w, h, headerW, headerH;
        bool garbage;
        TOpenError error;
    };
    // Two headers that disagree with the picture and one picture that cannot be decoded. Each of
    // these opens fails with its own error.
    const Case cases[] = {
        {"header claims a wider picture", 100, 80, 120, 80, false, TOpenError::PictureSize},
        {"header claims a lower picture", 100, 80, 100, 60, false, TOpenError::PictureSize},
        {"picture does not decode", 100, 80, 100, 80, true, TOpenError::BadPicture},
    };
    // A running game passed in as the target survives every failure.
    const fs::path good = Pack("good.pz4", 100, 80);
    TRandom rng(1);
    TOpenedJigsaw running;
    ASSERT_TRUE(OpenJigsaw(Request(good, 100, 80, 10), rng, SilentHost(), running).Ok());
    const int32_t pieces = running.Game.JigP.TotalTileNum;
    for (const Case& c : cases) {
        const fs::path file = Pack("x.pz4", c.w, c.h, c.headerW, c.headerH, c.garbage);
        // The request is sized from the header, so the level matches what the header claims.
        const TOpenResult r = OpenJigsaw(Request(file, c.headerW, c.headerH, 10), rng, SilentHost(), running);
        EXPECT_EQ(r.Error, c.error) << c.name;
        EXPECT_EQ(running.JigName, "good") << c.name;
        EXPECT_EQ(running.Game.ImageSlots[IS_PIC].Width, 100) << c.name;
        EXPECT_EQ(running.Game.JigP.TotalTileNum, pieces) << c.name;
    }
    TOpenedJigsaw opened;
    EXPECT_EQ(OpenJigsaw(Request(dir_ / "missing.pz4", 100, 80, 10), rng, SilentHost(), opened).Error,
              TOpenError::File);
    // No note.txt was ever written, yet FileError reports it as no jigsaw.
    EXPECT_EQ(OpenJigsaw(Request(dir_ / "note.txt", 100, 80, 10), rng, SilentHost(), opened).FileError,
              TJigsawError::NotAJigsaw);

    // A level with more pieces than a game may hold.
    const fs::path file = Pack("y.pz4", 100, 80);
    TOpenRequest req = Request(file, 100, 80, 10);
    // One piece more than a game may hold makes the level itself invalid.
    req.Level.TotalTileNum = kMaxPieces + 1;
    EXPECT_EQ(OpenJigsaw(req, rng, SilentHost(), opened).Error, TOpenError::BadLevel);
}

// A jigsaw of some 300 bytes whose picture announces 8192 x 8192: opened turned
// and with a wood border it would hold the picture and mask (some 384 MB)
// and their relief. It is weighed before its picture is decoded.
TEST_F(OpenJigsawTest, AGameLargerThanTheFreeMemoryIsRefusedBeforeItIsMade) {
    const fs::path file = PackPicture("huge.pz4", 8192, 8192, hostile::EndOfPictureBmp(8192, 8192));
    // The file is under 400 bytes while its picture claims 8192 x 8192.
    ASSERT_LT(fs::file_size(file), 400u);
    TOpenRequest req = Request(file, 8192, 8192, 13, 1);
    req.Relief.WoodStyle = 1;
    TJigParams level = req.Level;
    const int64_t need = GameMemoryNeed(level, req.Relief);

    TRandom rng(1);
    TOpenedJigsaw running;
    ASSERT_TRUE(OpenJigsaw(Request(Pack("good.pz4", 100, 80), 100, 80, 10), rng, SilentHost(), running).Ok());
    // 8192 x 8192 x 3 bytes of picture and 8197 rows of 24592 bytes of mask.
    EXPECT_GT(need, int64_t{201326592} + int64_t{201580624});
    TMemoryHost host(int64_t{256} << 20);
    const int64_t before = testmem::VirtualMemoryPeak();
    const TOpenResult r = OpenJigsaw(req, rng, host, running);
    // The peak grows by less than 64 MB, so the refusal comes before the picture or mask is
    // allocated.
    EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{64} << 20);
    EXPECT_EQ(r.Error, TOpenError::NotEnoughMemory);
    EXPECT_EQ(r.Memory.Needed, need);
    EXPECT_EQ(r.Memory.Available, int64_t{256} << 20);
    EXPECT_EQ(MemoryShortageText(r.Memory),
              "The game needs about " + MemorySizeText(need) + " of memory, but only 256 MB is free.");
    EXPECT_EQ(running.JigName, "good");

    // Just enough is enough; a system that cannot tell refuses nothing.
    // (Checked on a small picture: the need is what decides.)
    const fs::path small = Pack("small.pz4", 100, 80);
    TOpenRequest smallReq = Request(small, 100, 80, 10, 1);
    const int64_t smallNeed = GameMemoryNeed(smallReq.Level, smallReq.Relief);
    // Available memory exactly equal to the need is accepted, and so is -1 (unknown).
    for (const int64_t available : {smallNeed, int64_t{-1}}) {
        TMemoryHost enough(available);
        const TOpenResult ok = OpenJigsaw(smallReq, rng, enough, running);
        EXPECT_TRUE(ok.Ok()) << available;
        EXPECT_EQ(ok.Memory.Needed, smallNeed);
    }
    TMemoryHost shortBy1(smallNeed - 1);
    // One byte short is enough to refuse.
    EXPECT_EQ(OpenJigsaw(smallReq, rng, shortBy1, running).Error, TOpenError::NotEnoughMemory);

    // A fitted picture is decoded at its own size first.
    TOpenRequest fitReq = Request(small, 100, 80, 10);
    FitPictureSize(100, 80, 50, 50, fitReq.Level.FitW, fitReq.Level.FitH);
    fitReq.Level.FitToScreen = 1;
    TPieceSizeLadder ladder{};
    TLevelChoice choice;
    choice.FitToScreen = true;
    ASSERT_TRUE(CalcPieceGrid(fitReq.Level, ladder, choice, "%d").Ok());
    TJigParams fitted = fitReq.Level;
    fitted.ImageW = fitted.FitW;
    fitted.ImageH = fitted.FitH;
    TMemoryHost plenty(int64_t{1} << 40);
    const TOpenResult fit = OpenJigsaw(fitReq, rng, plenty, running);
    ASSERT_TRUE(fit.Ok());
    // A fitted game is weighed at its fitted size, plus a 24-bit copy of the picture at its own
    // 100 x 80 size, which is decoded first.
    EXPECT_EQ(fit.Memory.Needed, GameMemoryNeed(fitted, fitReq.Relief) + Bitmap24Bytes(100, 80));
}

// The picture's own header must announce the jigsaw header's size before a
// pixel is decoded: a small header and a huge picture cost nothing.
TEST_F(OpenJigsawTest, APictureOfAnotherSizeIsRefusedBeforeDecoding) {
    const fs::path file = PackPicture("lie.pz4", 100, 80, hostile::EndOfPictureBmp(8192, 8192));
    TRandom rng(1);
    TOpenedJigsaw opened;
    const int64_t before = testmem::VirtualMemoryPeak();
    EXPECT_EQ(OpenJigsaw(Request(file, 100, 80, 10), rng, SilentHost(), opened).Error, TOpenError::PictureSize);
    EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{64} << 20);
}

TEST(OpenJigsawHelpers, SeedTextAndFit) {
    const struct {
        const char* text;
        std::optional<int32_t> seed;
    } seeds[] = {{"0", 0},          {"-17", -17},           {"+5", 5},           {"2147483647", 2147483647},
                 {"2147483648", {}}, {"", {}},               {" 5", {}},          {"5x", {}},
                 {"-", {}},          {"-2147483648", INT32_MIN}};
    // A seed is an optional sign and decimal digits that fit in int32. Overflow, an empty string,
    // a leading space, trailing characters and a lone sign all give no seed.
    for (const auto& s : seeds) EXPECT_EQ(ParseSeed(s.text), s.seed) << s.text;

    int32_t w = 0, h = 0;
    // The scale is 800 / 1000 = 0.8, so 500 becomes 400.
    FitPictureSize(1000, 500, 800, 600, w, h);  // wider than the area: fit the width
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 400);
    // The height limits here: 600 / 1000 = 0.6, so 500 becomes 300.
    FitPictureSize(500, 1000, 800, 600, w, h);  // higher: fit the height
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 600);
    FitPictureSize(300, 200, 800, 600, w, h);  // fits already
    EXPECT_EQ(w, 300);
    // With an area of 0 x 0, the size is left as it is.
    FitPictureSize(300, 200, 0, 0, w, h);  // no room at all: no division by zero
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
}

}  // namespace
}  // namespace px
