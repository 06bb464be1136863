// The options dialog's own pictures, drawn in code so nothing comes from a file.
#include "settings/options_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace px {

// A jigsaw piece: a body with knobs out at the top and bottom and holes at
// the left and right, centred in the preview.
QPainterPath PreviewPiecePath() {
    const QRectF body(56, 46, 128, 108);
    QPainterPath piece;
    piece.addRect(body);
    const double r = 15, neck = 8;
    // A knob is its round head joined to its neck as one area: the two are
    // united, not put in one path, whose odd-even fill would leave their
    // overlap empty (a notch in the neck, a bridge across a hole).
    auto round = [&](QPointF centre, QRectF stem) {
        QPainterPath head;
        head.addEllipse(centre, r, r);
        QPainterPath neckPath;
        neckPath.addRect(stem);
        return head.united(neckPath);
    };
    const double cx = body.center().x(), cy = body.center().y();
    // Knobs stand out of the body on a short neck; holes are the same shape
    // taken out of it.
    piece = piece.united(round({cx - 4, body.top() - 12}, QRectF(cx - 4 - neck, body.top() - 6, 2 * neck, 8)));
    piece = piece.united(round({cx + 6, body.bottom() + 12}, QRectF(cx + 6 - neck, body.bottom() - 2, 2 * neck, 8)));
    piece = piece.subtracted(round({body.left() + 19, cy - 4}, QRectF(body.left() - 1, cy - 4 - neck, 9, 2 * neck)));
    piece = piece.subtracted(round({body.right() - 19, cy + 6}, QRectF(body.right() - 8, cy + 6 - neck, 9, 2 * neck)));
    return piece.simplified();
}

QImage PreviewPieceMask() {
    QImage mask(kPreviewW, kPreviewH, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);  // a mask is either piece or not
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(PreviewPiecePath());
    return mask;
}

QImage PreviewPiecePicture() {
    QImage pic(kPreviewW, kPreviewH, QImage::Format_RGB32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPreviewScene(p);
    return pic;
}

void DrawPreviewScene(QPainter& p) {
    p.save();
    p.scale(kPreviewW / 200.0, kPreviewH / 170.0);  // the scene is drawn on a 200 x 170 plan
    QLinearGradient sky(0, 0, 0, 102);
    sky.setColorAt(0, QColor(74, 132, 201));
    sky.setColorAt(1, QColor(196, 222, 240));
    p.fillRect(QRectF(0, 0, 200, 170), sky);
    QRadialGradient sun(QPointF(128, 60), 22);
    sun.setColorAt(0, QColor(255, 246, 196));
    sun.setColorAt(0.7, QColor(255, 214, 110));
    sun.setColorAt(1, QColor(255, 214, 110, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(128, 60), 22, 22);
    QPainterPath far;
    far.moveTo(0, 110);
    far.cubicTo(40, 78, 80, 96, 110, 88);
    far.cubicTo(140, 80, 170, 92, 200, 84);
    far.lineTo(200, 170);
    far.lineTo(0, 170);
    p.setBrush(QColor(96, 146, 104));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 130);
    near.cubicTo(50, 112, 110, 140, 200, 118);
    near.lineTo(200, 170);
    near.lineTo(0, 170);
    QLinearGradient grass(0, 112, 0, 170);
    grass.setColorAt(0, QColor(120, 176, 84));
    grass.setColorAt(1, QColor(70, 122, 52));
    p.setBrush(grass);
    p.drawPath(near);
    // A small tree on the near hill.
    p.setBrush(QColor(104, 72, 46));
    p.drawRect(QRectF(70, 108, 5, 18));
    p.setBrush(QColor(52, 104, 60));
    p.drawEllipse(QPointF(72.5, 100), 13, 15);
    p.restore();
}

QImage DefaultFlagPicture() {
    QImage flag(kFlagW, kFlagH, QImage::Format_ARGB32);
    flag.fill(Qt::transparent);
    QPainter p(&flag);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, kFlagH);
    field.setColorAt(0, QColor(86, 132, 188));
    field.setColorAt(1, QColor(52, 92, 150));
    p.setPen(QPen(QColor(40, 64, 100), 1));
    p.setBrush(field);
    p.drawRect(QRectF(0.5, 0.5, kFlagW - 1, kFlagH - 1));
    const QPointF c(kFlagW / 2.0, kFlagH / 2.0);
    const double r = 13;
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x() - r * 0.86, c.y() - r * 0.5), QPointF(c.x() + r * 0.86, c.y() - r * 0.5));
    p.drawLine(QPointF(c.x() - r * 0.86, c.y() + r * 0.5), QPointF(c.x() + r * 0.86, c.y() + r * 0.5));
    return flag;
}

QImage HelpGlyph(int size) {
    QImage glyph(size, size, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient disc(0, 0, 0, size);
    disc.setColorAt(0, QColor(92, 150, 220));
    disc.setColorAt(1, QColor(40, 96, 170));
    p.setPen(QPen(QColor(30, 70, 130), 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return glyph;
}

}  // namespace px
