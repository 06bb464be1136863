// The solved picture: the pieces as the field draws them, the caption strip
// and its texts, and the file (refused before the solve, never losing an
// older file).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/solvedimage.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"
#include "render_shots.h"
#include "support/tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TRenderFixture;

constexpr TColor kWhite = 0xFFFFFF;

// A real cut put together: every piece at home, turned home, all joined
// into one group as the drops would join them (the seams' borders taken
// away), and the game marked solved.
struct TSolvedGame : TRenderFixture {
    // On the field the picture lies one pixel in from side 0's content
    // corner, as in the solved picture; the side's background is black.
    bool Solve(int32_t w, int32_t h, int32_t pieces, uint8_t border, uint8_t emboss, uint8_t wood) {
        if (!Cut(w, h, pieces, 0, border, false, emboss, wood)) return false;
        TGameState& g = Game;
        Field.Wins[MW_SIDE0].Bkg = 0;
        const int32_t n = PieceCount(g);
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = g.Pieces[static_cast<size_t>(i)];
            p.X = p.RotX + 1;
            p.Y = p.RotY + 1;
            p.Win = MW_SIDE0;
        }
        // The frame piece first, as a player starts: each piece then joins
        // the group through its own neighbours.
        const int32_t first = HasFramePiece(g.JigP) ? n - 1 : 0;
        const int32_t group = g.Pieces[static_cast<size_t>(first)].Group;
        for (int32_t i = 0; i < n; ++i) {
            if (i == first) continue;
            if (wood != 0) UpdateJoinEdges(g, Field.Opts.Relief, i, group);
            g.Pieces[static_cast<size_t>(i)].Group = group;
        }
        SortGroupOrder(g);
        g.Play.bSolved = 1;
        return true;
    }

    TOwnedDib Draw(const TSolvedCaption& caption = {{"A test picture"}, "12/12/2026"}) {
        TOwnedDib out;
        EXPECT_EQ(DrawSolvedImage(Game, SceneStyle(Scene), caption, out), TSolvedImageResult::Written);
        return out;
    }
};

// Pixels of a box that are not white: the ink of a caption band.
int32_t InkIn(const TDib& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) n += DibGetPixel(d, x, y) != kWhite;
    return n;
}

// ---- The pieces ---------------------------------------------------------------

// The picture part, its edge included, is what the field shows of the same
// pieces at their homes on black, byte for byte: the frame piece (drawn by
// bars on the field, whole here), emboss, wood, shadows and a selected
// piece inverted.
TEST(SolvedImage, PiecesLookAsOnTheField) {
    struct TCase {
        const char* What;
        uint8_t Border, Emboss, Wood;
    };
    const TCase cases[] = {
        {"plain", 0, 0, 0},
        {"emboss and wood", 0, 1, 1},
        {"shadows and a frame", 2, 1, 2},
        {"wood and a wide frame", 3, 0, 1},
    };
    for (const TCase& c : cases) {
        TSolvedGame f;
        f.SetField(300, 240);
        ASSERT_TRUE(f.Solve(240, 180, 24, c.Border, c.Emboss, c.Wood)) << c.What;
        f.Game.Pieces[3].Selected = 1;
        const TOwnedDib img = f.Draw();
        const int32_t W = f.Game.JigP.ImageW, H = f.Game.JigP.ImageH;
        ASSERT_EQ(img.Dib.Width, W + 2) << c.What;
        ASSERT_EQ(img.Dib.Height, H + 52) << c.What;

        f.Redraw(TDirtyMode::All);
        const TFloatWin& side = f.Field.Wins[MW_SIDE0];
        const int32_t ox = side.Client.Left - side.ScrollX, oy = side.Client.Top - side.ScrollY;
        ASSERT_GE(ox, 0);
        ASSERT_LE(ox + W + 2, f.Field.FieldW);
        ASSERT_LE(oy + H + 2, f.Field.FieldH);
        int32_t border = 0;
        for (int32_t y = 0; y < H + 2; ++y)
            for (int32_t x = 0; x < W + 2; ++x) {
                const TColor c0 = DibGetPixel(img.Dib, x, y);
                ASSERT_EQ(c0, DibGetPixel(f.Back(), ox + x, oy + y)) << c.What << " at " << x << "," << y;
                border += (x == W + 1 || y == H + 1) && c0 != 0;
            }
        // Wood shows on the edge past the picture; shadows darken black.
        EXPECT_EQ(border > 0, c.Wood == 1) << c.What;
        for (int32_t y = 0; y < H + 2; ++y) ASSERT_EQ(DibGetPixel(img.Dib, 0, y), 0) << c.What;
        for (int32_t x = 0; x < W + 2; ++x) ASSERT_EQ(DibGetPixel(img.Dib, x, 0), 0) << c.What;
    }
}

// The piece drawing itself: the renderer's function, drawn by hand with the
// piece's home box, agrees at a few pixels of a selected and a plain piece.
TEST(SolvedImage, PixelsFollowTheRendererRule) {
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(200, 150, 12, 0, 1, 1));
    f.Game.Pieces[5].Selected = 1;
    const TPieceStyle style = SceneStyle(f.Scene);
    const TOwnedDib img = f.Draw();
    for (int32_t i : {2, 5}) {
        const TPiece& p = f.Game.Pieces[static_cast<size_t>(i)];
        TOwnedDib alone;
        DibCreate24(alone.Dib, p.RotW, p.RotH);
        TBox all;
        BoxSetXYWH(all, 0, 0, p.RotW, p.RotH);
        DrawPiecePixels(TPiecePixels(f.Game, i, 0), p.Selected != 0, alone.Dib, all, p.RotX, p.RotY, p.RotW, p.RotH,
                        0, 0, style);
        const int32_t cx = p.CellX - p.RotX + p.CellW / 2, cy = p.CellY - p.RotY + p.CellH / 2;
        for (auto [x, y] : {std::pair{cx, cy}, std::pair{cx - 3, cy + 2}, std::pair{cx + 4, cy - 4}})
            EXPECT_EQ(DibGetPixel(img.Dib, p.RotX + x + 1, p.RotY + y + 1), DibGetPixel(alone.Dib, x, y))
                << "piece " << i << " at " << x << "," << y;
    }
    // A selected piece comes out inverted: the inversion follows the
    // shade, so it is exactly the plain drawing inverted.
    const TPiece& sel = f.Game.Pieces[5];
    const int32_t x = sel.CellX + sel.CellW / 2, y = sel.CellY + sel.CellH / 2;
    f.Game.Pieces[5].Selected = 0;
    const TOwnedDib plain = f.Draw();
    EXPECT_EQ(DibGetPixel(img.Dib, x + 1, y + 1), DibGetPixel(plain.Dib, x + 1, y + 1) ^ 0xFFFFFF);
}

// ---- The caption strip ----------------------------------------------------------

// Two white bands of 24 rows framed in black, each with its line where the
// layout puts it; the notes in their colours; the date ending 10 pixels
// from the right edge.
TEST(SolvedImage, CaptionStrip) {
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(480, 160, 20, 2, 0, 0));
    f.Game.JigP.Rotate = 1;
    const TOwnedDib img = f.Draw({{"Harbour at dawn"}, "12/12/2026"});
    const TDib& d = img.Dib;
    const int32_t W = 480, H = 160;
    ASSERT_EQ(d.Width, W + 2);
    ASSERT_EQ(d.Height, H + 52);
    for (int32_t y = H + 2; y < H + 52; ++y) {
        ASSERT_EQ(DibGetPixel(d, 0, y), 0) << y;
        ASSERT_EQ(DibGetPixel(d, W + 1, y), 0) << y;
    }
    for (int32_t x = 0; x < W + 2; ++x) {
        ASSERT_EQ(DibGetPixel(d, x, H + 26), 0) << x;
        ASSERT_EQ(DibGetPixel(d, x, H + 51), 0) << x;
    }
    for (int32_t band : {H + 2, H + 27}) {
        // Above and left of the text, the band is white.
        for (int32_t x = 1; x <= W; ++x) ASSERT_EQ(DibGetPixel(d, x, band), kWhite) << band;
        for (int32_t y = band; y < band + 24; ++y)
            for (int32_t x = 1; x < 10; ++x) ASSERT_EQ(DibGetPixel(d, x, y), kWhite) << x << "," << y;
        EXPECT_GT(InkIn(d, 10, band + 4, W, band + 23), 50) << band;
    }
    // Notes: teal for the border, blue for rotation; the text is black.
    int32_t teal = 0, blue = 0;
    for (int32_t y = H + 27; y < H + 51; ++y)
        for (int32_t x = 1; x <= W; ++x) {
            const TColor c = DibGetPixel(d, x, y);
            const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            if (r == 0 && g == 0x80 && b == 0x80) ++teal;
            if (r == 0 && g == 0 && b == 0xFF) ++blue;
        }
    EXPECT_GT(teal, 5);
    EXPECT_GT(blue, 5);
    // The date's ink ends by x = W + 2 - 10 (glyphs keep a pixel or two of
    // room on their right).
    int32_t right = 0;
    for (int32_t y = H + 27; y < H + 51; ++y)
        for (int32_t x = 1; x <= W; ++x)
            if (DibGetPixel(d, x, y) != kWhite) right = std::max(right, x);
    EXPECT_LE(right, W + 2 - 10);
    EXPECT_GE(right, W + 2 - 14);

    // Without the notes there is no colour but black and grey.
    f.Game.JigP.BorderStyle = 0;
    f.Game.JigP.Rotate = 0;
    const TOwnedDib bare = f.Draw();
    for (int32_t y = H + 27; y < H + 51; ++y)
        for (int32_t x = 1; x <= W; ++x) {
            const TColor c = DibGetPixel(bare.Dib, x, y);
            ASSERT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF)) << x << "," << y;
        }
}

TEST(SolvedImage, InfoLine) {
    struct TCase {
        std::vector<std::string> Lines;
        std::string Want;
    };
    const TCase cases[] = {
        {{}, "Unknown image"},
        {{"", "   ", "\t"}, "Unknown image"},
        {{"Harbour"}, "Harbour   "},
        {{" Harbour ", "", "at dawn", "  "}, " Harbour    at dawn   "},
    };
    for (const TCase& c : cases) EXPECT_EQ(SolvedInfoLine(c.Lines), c.Want);
}

// Information text in scripts a single-byte code page cannot hold is drawn
// as itself, not as question marks.
TEST(SolvedImage, NonLatinInfoTextIsDrawn) {
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(240, 160, 12, 0, 0, 0));
    const int32_t H = 160;
    const TOwnedDib cyrillic = f.Draw({{"Жёлтый дом у моря"}, ""});
    const TOwnedDib greek = f.Draw({{"Λευκός φάρος"}, ""});
    const TOwnedDib lost = f.Draw({{"?????? ??? ? ????"}, ""});
    for (const TOwnedDib* img : {&cyrillic, &greek}) {
        // Ink where the glyphs are: from x 10, within the first line's rows.
        EXPECT_GT(InkIn(img->Dib, 10, H + 6, 120, H + 22), 100);
        EXPECT_EQ(InkIn(img->Dib, 1, H + 2, 9, H + 25), 0);
    }
    EXPECT_FALSE(testing::SameDib(cyrillic.Dib, lost.Dib));
    EXPECT_FALSE(testing::SameDib(greek.Dib, lost.Dib));
}

// ---- The file -----------------------------------------------------------------------

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TMessages {
    std::vector<std::string> Shown;
    TMessages() {
        SetErrorDisplay([this](const std::string& m) { Shown.push_back(m); });
    }
    ~TMessages() { SetErrorDisplay(nullptr); }
};

TEST(SolvedImageFile, WritesTheBitmapOverAnOlderFile) {
    TTempDir dir;
    TMessages messages;
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(160, 120, 12, 0, 1, 2));
    const TSolvedCaption caption{{"Harbour"}, "12/12/2026"};
    const fs::path target = dir / "solved.bmp";
    std::ofstream(target) << "an older picture";
    ASSERT_EQ(SaveSolvedImage(target.string(), f.Game, SceneStyle(f.Scene), caption), TSolvedImageResult::Written);
    TOwnedDib want;
    ASSERT_EQ(DrawSolvedImage(f.Game, SceneStyle(f.Scene), caption, want), TSolvedImageResult::Written);
    const std::vector<uint8_t> bytes = EncodeBmp(want.Dib);
    EXPECT_EQ(ReadAll(target), std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(fs::exists(dir / "solved.bmp.tmp"));
    EXPECT_TRUE(messages.Shown.empty());
}

// Before the solve nothing is made: no file, an older one untouched.
TEST(SolvedImageFile, RefusedBeforeTheSolve) {
    TTempDir dir;
    TMessages messages;
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(160, 120, 12, 0, 0, 0));
    f.Game.Play.bSolved = 0;
    const fs::path fresh = dir / "fresh.bmp", old = dir / "old.bmp";
    std::ofstream(old) << "kept";
    for (const fs::path& p : {fresh, old})
        EXPECT_EQ(SaveSolvedImage(p.string(), f.Game, SceneStyle(f.Scene), {}), TSolvedImageResult::NotSolved);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadAll(old), "kept");
    TOwnedDib out;
    EXPECT_EQ(DrawSolvedImage(f.Game, SceneStyle(f.Scene), {}, out), TSolvedImageResult::NotSolved);
    EXPECT_EQ(out.Dib.Width, 0);

    // A solved flag with no picture (a damaged game) makes nothing either.
    f.Game.Play.bSolved = 1;
    DibFree(f.Game.ImageSlots[IS_PIC]);
    EXPECT_EQ(SaveSolvedImage(fresh.string(), f.Game, SceneStyle(f.Scene), {}), TSolvedImageResult::NoPicture);
    EXPECT_FALSE(fs::exists(fresh));
}

// A write that fails is reported and shown, and the file that was there
// stays as it was.
TEST(SolvedImageFile, FailedWriteKeepsTheOldFile) {
    TTempDir dir;
    TSolvedGame f;
    ASSERT_TRUE(f.Solve(160, 120, 12, 0, 0, 1));
    struct TCase {
        const char* What;
        void (*Break)(const fs::path& target);
    };
    const TCase cases[] = {
        {"read-only target",
         [](const fs::path& t) { fs::permissions(t, fs::perms::owner_read | fs::perms::group_read); }},
        {"no room for the temporary file", [](const fs::path& t) { fs::create_directory(t.string() + ".tmp"); }},
    };
    int32_t k = 0;
    for (const TCase& c : cases) {
        TMessages messages;
        const fs::path target = dir / ("old" + std::to_string(k++) + ".bmp");
        std::ofstream(target) << "the picture saved last week";
        c.Break(target);
        EXPECT_EQ(SaveSolvedImage(target.string(), f.Game, SceneStyle(f.Scene), {}), TSolvedImageResult::WriteFailed)
            << c.What;
        EXPECT_EQ(ReadAll(target), "the picture saved last week") << c.What;
        EXPECT_EQ(messages.Shown.size(), 1u) << c.What;
    }
}

TEST(SolvedImageFile, SuggestedName) {
    const std::pair<std::string, std::string> cases[] = {
        {"Harbour at dawn", "Harbour at dawn.bmp"},
        {"Жёлтый дом", "Жёлтый дом.bmp"},
        {"../../etc/x", ".._.._etc_x.bmp"},
        {"a\\b\nc", "a_b_c.bmp"},
        {"..", "__.bmp"},
        {"", ""},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(SuggestedSolvedImageName(name), want) << name;
}

// A solved real cut to look at: PX_SHOTS=<folder> writes it as a PNG.
TEST(SolvedImage, Shot) {
    TSolvedGame f;
    f.SetField(560, 440);
    ASSERT_TRUE(f.Solve(480, 360, 48, 2, 1, 1));
    f.Game.JigP.Rotate = 1;
    const TOwnedDib img =
        f.Draw({{"Harbour at dawn, painted by our own tools", "", "Гавань на рассвете"}, ShortDateText(0)});
    testing::SaveShot(testing::ToImage(img.Dib), "solvedimage.png");
}

TEST(SolvedImageFile, TheDialogOpensInThePicturesFolderOrTheFallbacks) {
    const fs::path root = fs::path(::testing::TempDir()) / "solved-folder";
    fs::remove_all(root);
    const std::string pics = (root / "Pictures").string(), prog = (root / "prog").string(),
                      docs = (root / "Documents").string(), locked = (root / "locked").string();
    for (const std::string& d : {pics, prog, docs, locked}) fs::create_directories(d);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes into a folder of any mode: for it, a folder no
    // one may create files in (a process's folder of /proc) stands in.
    std::string unwritable = locked;
    if (::access(locked.c_str(), W_OK) == 0) unwritable = "/proc/self";
    if (!fs::is_directory(unwritable) || ::access(unwritable.c_str(), W_OK) == 0) {
        fs::permissions(locked, fs::perms::owner_all);
        fs::remove_all(root);
        GTEST_SKIP() << "no folder here refuses this user's writes";
    }
    struct TCase {
        const char* What;
        std::string Pictures, Prog;
        std::string Want;
    };
    const TCase cases[] = {
        {"the pictures folder", pics, prog, pics + "/"},
        {"with its slash", pics + "/", prog, pics + "/"},
        {"no pictures folder: the program folder", (root / "gone").string(), prog, prog + "/"},
        {"none named: the program folder", "", prog + "/", prog + "/"},
        {"no program folder either: the documents", (root / "gone").string(), (root / "nor").string(), docs + "/"},
        {"a program folder that cannot be written: the documents", "", unwritable, docs + "/"},
    };
    for (const TCase& c : cases) EXPECT_EQ(SolvedImageFolder(c.Pictures, c.Prog, docs), c.Want) << c.What;
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(root);
}

}  // namespace
}  // namespace px
