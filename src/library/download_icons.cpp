// The download tree's node pictures: a folder for a set, a jigsaw piece for
// a jigsaw, each with a small mark that tells its state. Drawn on a 32-unit
// grid and scaled, so every size has the same proportions.
#include "library/download_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "download/downloadtree.h"

namespace px {

namespace {

const QColor kOutline(70, 62, 52);
const QColor kFolder(232, 184, 86);
const QColor kFolderBack(204, 150, 58);
const QColor kBlue(44, 110, 200);
const QColor kGreen(52, 150, 72);
const QColor kAmber(226, 146, 28);
const QColor kAbsentFill(236, 238, 242);
const QColor kAbsentLine(132, 140, 154);

void Folder(QPainter& p) {
    QPainterPath back;
    back.moveTo(3, 9);
    back.lineTo(3, 26);
    back.lineTo(27, 26);
    back.lineTo(27, 9);
    back.lineTo(14, 9);
    back.lineTo(12, 6);
    back.lineTo(5, 6);
    back.closeSubpath();
    p.setPen(QPen(kOutline, 1.4));
    p.setBrush(kFolderBack);
    p.drawPath(back);
    p.setBrush(kFolder);
    p.drawRoundedRect(QRectF(3, 12, 24, 14), 1.5, 1.5);
}

// A piece with a knob on top and on the right, and a hole on the left.
QPainterPath Piece() {
    QPainterPath path;
    path.moveTo(4, 10);
    path.lineTo(11, 10);
    path.arcTo(QRectF(11, 3, 8, 8), 210, -240);
    path.lineTo(25, 10);
    path.lineTo(25, 15);
    path.arcTo(QRectF(24, 14, 7, 7), 120, -240);
    path.lineTo(25, 28);
    path.lineTo(4, 28);
    path.lineTo(4, 22);
    path.arcTo(QRectF(5, 15, 6, 6), 240, 240);
    path.closeSubpath();
    return path;
}

void Badge(QPainter& p, const QColor& fill) {
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(fill);
    p.drawEllipse(QRectF(17, 17, 14, 14));
}

void Check(QPainter& p) {
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(20.5, 24.2), QPointF(23.3, 27), QPointF(27.6, 21.2)}));
}

void DownArrow(QPainter& p) {
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
    p.drawPolyline(QPolygonF({QPointF(20.8, 24.6), QPointF(24, 27.8), QPointF(27.2, 24.6)}));
}

void Exclamation(QPainter& p) {
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 20.6), QPointF(24, 24.8));
    p.drawPoint(QPointF(24, 28));
}

// Each picture: a folder or a piece (outline, its style and fill) and the
// badge's colour and mark.
struct TNodeStyle {
    bool IsSet;
    QColor Line;
    Qt::PenStyle LineStyle;
    QColor Fill;
    QColor BadgeColor;
    void (*Mark)(QPainter&);
};

const TNodeStyle kStyles[] = {
    {true, {}, Qt::SolidLine, {}, kBlue, DownArrow},                                       // set, incomplete
    {true, {}, Qt::SolidLine, {}, kGreen, Check},                                          // set, complete
    {false, kAbsentLine, Qt::DashLine, kAbsentFill, kBlue, DownArrow},                     // jigsaw absent
    {false, kGreen.darker(140), Qt::SolidLine, QColor(120, 196, 110), kGreen, Check},      // present
    {false, kAmber.darker(150), Qt::SolidLine, QColor(246, 204, 120), kAmber, Exclamation},  // other size
};

}  // namespace

QPixmap DownloadNodePicture(int32_t picture, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    if (picture < npSetIncomplete || picture > npJigsawOtherSize || size <= 0) return pm;
    const TNodeStyle& style = kStyles[picture];
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    if (style.IsSet) {
        Folder(p);
    } else {
        p.setPen(QPen(style.Line, style.LineStyle == Qt::DashLine ? 1.5 : 1.4, style.LineStyle));
        p.setBrush(style.Fill);
        p.drawPath(Piece());
    }
    Badge(p, style.BadgeColor);
    style.Mark(p);
    return pm;
}

}  // namespace px
