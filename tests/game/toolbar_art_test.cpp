// The committed toolbar strip and window skin are what our tools draw, and
// the strip keeps to its cells.
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include "game/toolbar_layout.h"
#include "support/tempdir.h"

namespace px {
namespace {

QImage Committed(const char* name) {
    return QImage(QStringLiteral(PARVEX_SOURCE_DIR "/data/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(ToolbarArt, CommittedPicturesAreWhatTheToolsDraw) {
    TTempDir dir;
    const QString out = QString::fromStdString(dir.Path().string());
    struct Case {
        const char* Tool;
        const char* File;
    };
    for (const Case& c : {Case{PARVEX_MAKE_TOOLBAR, "ToolbarGlyphs.png"}, Case{PARVEX_MAKE_SKINS, "WindowSkin.png"}}) {
        ASSERT_EQ(QProcess::execute(QString::fromLocal8Bit(c.Tool), {out}), 0) << c.Tool;
        const QImage fresh = QImage(out + "/" + c.File).convertToFormat(QImage::Format_ARGB32);
        EXPECT_FALSE(fresh.isNull()) << c.File;
        EXPECT_TRUE(fresh == Committed(c.File)) << c.File << " differs from its tool's drawing: draw it again";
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
