// Cutting the toolbar and progress backgrounds from the window skin.
#include "game/toolbar_skin.h"

#include <QPainter>

#include <algorithm>

namespace px {

namespace {

// A strip: left cap, tiles, right cap, each `capW` / `tileW` wide, all
// `height` high, cut from the sheet row at y. The sheet's transparency is
// kept, so rounded corners show what lies below them.
QImage Strip(const QImage& skin, int width, int height, int y, int leftX, int tileX, int tileW, int rightX,
             int capW) {
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int x = capW; x < width - capW; x += tileW)
        p.drawImage(x, 0, skin, tileX, y, std::min(tileW, width - capW - x), height);
    p.drawImage(0, 0, skin, leftX, y, capW, height);
    p.drawImage(width - capW, 0, skin, rightX, y, capW, height);
    return out;
}

bool IsWindowSheet(const QImage& skin) { return skin.width() == 390 && skin.height() == 170; }

}  // namespace

QImage LoadWindowSkinSheet() {
    QImage skin(QStringLiteral(":/skins/WindowSkin.png"));
    return skin.convertToFormat(QImage::Format_ARGB32);
}

QImage BuildToolbarBackground(const QImage& skin, int width, int height) {
    if (!IsWindowSheet(skin) || width < 20 || height <= 0) return {};
    return Strip(skin, width, std::min(height, 35), 115, 308, 318, 50, 368, 10);
}

TSkinBackgrounds BuildSkinBackgrounds(const QImage& skin, int toolbarWidth, int toolbarHeight, int progressWidth) {
    TSkinBackgrounds b;
    if (!IsWindowSheet(skin)) return b;
    b.Toolbar = BuildToolbarBackground(skin, toolbarWidth, toolbarHeight);
    const int w = std::max(progressWidth, 90);
    b.ProgressBkg = Strip(skin, w, 100, 1, 308, 318, 10, 328, 10);
    const int g = w - 70;
    b.ProgressBarEmpty = Strip(skin, g, 20, 22, 340, 350, 10, 360, 10);
    b.ProgressBar = Strip(skin, g, 20, 1, 340, 350, 10, 360, 10);
    return b;
}

}  // namespace px
