// The committed pictures our drawing tools make (toolbar strip, window and
// magnifier skins, dialog, level-page and help pictures, the game's icons)
// are what the tools draw now, and the strip keeps to its cells.
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/toolbar_layout.h"
#include "support/tempdir.h"

namespace px {
namespace {

// A committed picture, by its path below data/ (or below the folder given).
QImage Committed(const std::string& name, const char* folder = "data/") {
    return QImage(QString::fromStdString(std::string(PARVEX_SOURCE_DIR "/") + folder + name))
        .convertToFormat(QImage::Format_ARGB32);
}

std::string Rgba(QRgb c) {
    std::ostringstream s;
    s << "(" << qRed(c) << "," << qGreen(c) << "," << qBlue(c) << "," << qAlpha(c) << ")";
    return s.str();
}

// How two pictures differ as the player sees them: the game draws them
// premultiplied, so the straight colour a PNG stores under a partial alpha
// may differ by a rounding without any pixel on screen changing. Alpha and
// the premultiplied channels must match exactly. Empty when they do.
std::string SeenDifference(const QImage& committed, const QImage& drawn) {
    if (committed.size() != drawn.size()) {
        std::ostringstream s;
        s << "size " << committed.width() << "x" << committed.height() << " committed, " << drawn.width() << "x"
          << drawn.height() << " drawn";
        return s.str();
    }
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    long differing = 0;
    int most = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q) continue;
            if (differing++ == 0) firstX = x, firstY = y;
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
        }
    if (differing == 0) return {};
    std::ostringstream s;
    s << differing << " of " << long(a.width()) * a.height() << " pixels differ, by up to " << most
      << " in a channel; the first at (" << firstX << "," << firstY << "): committed "
      << Rgba(committed.pixel(firstX, firstY)) << ", drawn " << Rgba(drawn.pixel(firstX, firstY))
      << " (straight colour)";
    return s.str();
}

TEST(SeenDifference, IgnoresOnlyWhatPremultiplyingHides) {
    QImage committed(3, 1, QImage::Format_ARGB32), drawn(3, 1, QImage::Format_ARGB32);
    committed.fill(qRgba(71, 83, 95, 238));
    drawn.fill(qRgba(71, 82, 95, 238));  // 77 x 255 / 238 = 82.5: either rounding is the same on screen
    EXPECT_EQ(SeenDifference(committed, drawn), "");
    drawn.setPixel(1, 0, qRgba(71, 80, 95, 238));
    drawn.setPixel(2, 0, qRgba(71, 83, 95, 237));
    EXPECT_EQ(SeenDifference(committed, drawn),
              "2 of 3 pixels differ, by up to 2 in a channel; the first at (1,0): committed (71,83,95,238), drawn "
              "(71,80,95,238) (straight colour)");
    EXPECT_EQ(SeenDifference(committed, QImage(3, 2, QImage::Format_ARGB32)), "size 3x1 committed, 3x2 drawn");
}

TEST(CommittedArt, IsWhatTheToolsDraw) {
    TTempDir dir;
    const std::filesystem::path out = dir.Path();
    struct TRun {
        const char* Tool;
        const char* Sub;  // below the committed folder and below the output folder
        std::vector<const char*> Files;
        const char* Folder = "data/";  // where the pictures are committed
    };
    // The dialog art copies buttons from the strip drawn before it.
    const TRun runs[] = {
        {PARVEX_MAKE_TOOLBAR, "", {"ToolbarGlyphs.png"}},
        {PARVEX_MAKE_SKINS, "", {"WindowSkin.png", "GlassSkin.png"}},
        {PARVEX_MAKE_DIALOG_ART, "", {"AboutBkg.png", "QuickHelpArt.png"}},
        {PARVEX_MAKE_LEVEL_ART,
         "level/",
         {"ShapeBkg.png", "ShapeMasks.png", "Borders.png", "Mix.png", "Rotation.png", "FitToScreen.png",
          "SaveIcon.png"}},
        {PARVEX_MAKE_HELP_PICS, "help/", {"mouse.png"}},
        {PARVEX_MAKE_ICON,
         "",
         {"parvex-16.png", "parvex-24.png", "parvex-32.png", "parvex-48.png", "parvex-64.png", "parvex-128.png",
          "parvex-256.png"},
         "dist/icons/"},
    };
    for (const TRun& r : runs) {
        const std::filesystem::path to = out / r.Sub;
        std::filesystem::create_directories(to);
        ASSERT_EQ(QProcess::execute(QString::fromLocal8Bit(r.Tool), {QString::fromStdString(to.string())}), 0)
            << r.Tool;
        for (const char* f : r.Files) {
            const std::string name = std::string(r.Sub) + f;
            const QImage fresh = QImage(QString::fromStdString((out / name).string())).convertToFormat(QImage::Format_ARGB32);
            const QImage committed = Committed(name, r.Folder);
            ASSERT_FALSE(fresh.isNull()) << name;
            ASSERT_FALSE(committed.isNull()) << r.Folder << name;
            EXPECT_EQ(SeenDifference(committed, fresh), "")
                << r.Folder << name << " differs from its tool's drawing: draw it again";
        }
    }
}

TEST(ToolbarArt, GlyphsKeepToTheirCells) {
    const QImage strip = Committed("ToolbarGlyphs.png");
    ASSERT_EQ(strip.size(), QSize(kGlyphStripW, kGlyphStripH));
    auto clear = [&](int x, int y) { return qAlpha(strip.pixel(x, y)) == 0; };
    // The lines between cells stay clear, so no glyph bleeds into another.
    for (int y = 0; y < kGlyphStripH; ++y)
        for (int x = 0; x < kGlyphStripW; x += 30) ASSERT_TRUE(clear(x, y)) << x << "," << y;
    for (int x = 0; x < kGlyphStripW; ++x)
        for (int y : {0, 30, 60, 90}) ASSERT_TRUE(clear(x, y)) << x << "," << y;
    for (int g = 0; g < kBarGlyphs; ++g) {
        for (TGlyphLook look : {TGlyphLook::Normal, TGlyphLook::Hot, TGlyphLook::Disabled}) {
            int inked = 0, wide = 0;
            for (int y = 0; y < kBarButtonSize; ++y)
                for (int x = 0; x < kBarButtonSize; ++x) {
                    const bool ink = !clear(GlyphCellX(g) + x, GlyphCellY(look) + y);
                    inked += ink;
                    wide += ink && x >= kBarNarrowButtonW;
                }
            EXPECT_GT(inked, 20) << "glyph " << g;
            // Minimise and close show only their left 25 columns.
            if (g == 19 || g == 20) {
                EXPECT_EQ(wide, 0) << "glyph " << g;
            }
        }
    }
}

}  // namespace
}  // namespace px
