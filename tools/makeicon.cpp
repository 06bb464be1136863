// make-icon: draws the game's icon, the options dialog's sample piece with
// its landscape, at the sizes desktops look for, as PNGs into the folder
// given (dist/icons): parvex-16.png ... parvex-256.png. Same output every
// run: no randomness, only the raster engine.
//
//   make-icon dist/icons
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <string>
#include <vector>

#include "qt_tool.h"
#include "settings/options_art.h"

namespace {

// The sizes of the hicolor theme's "apps" folders the icon is installed in.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QImage Icon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // The piece fills the square but for a margin its outline needs.
    const QPainterPath piece = px::PreviewPiecePath();
    const QRectF bounds = piece.boundingRect();
    const double outline = std::max(1.0, size / 40.0);
    const double scale = (size - 2 * outline) / std::max(bounds.width(), bounds.height());
    QTransform toIcon;
    toIcon.translate(size / 2.0, size / 2.0);
    toIcon.scale(scale, scale);
    toIcon.translate(-bounds.center().x(), -bounds.center().y());
    p.setTransform(toIcon);
    p.setClipPath(piece);
    px::DrawPreviewScene(p);
    p.setClipping(false);
    QPen pen(QColor(0x4a, 0x36, 0x22));
    pen.setWidthF(outline / scale);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(piece);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    static std::vector<std::string> names;
    std::vector<px::TToolPicture> pictures;
    for (int size : kIconSizes) names.push_back("parvex-" + std::to_string(size) + ".png");
    for (size_t i = 0; i < names.size(); ++i) {
        const int size = kIconSizes[i];
        pictures.push_back({names[i].c_str(), [size](const QString&) { return Icon(size); }});
    }
    return px::RunPictureTool(argc, argv, "make-icon", pictures);
}
