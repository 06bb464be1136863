// make-helppics: draws the pictures of our help pages and writes them as
// PNGs into the folder given (data/help):
//   mouse.png  440 x 190  the mouse with what its buttons and wheel do
// Same output every run: no randomness, only the raster engine and the
// DejaVu Sans font.
//
//   make-helppics data/help
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include "qt_tool.h"

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kDrag(0x7f, 0xb0, 0xe0);   // the left button: picking up
const QColor kTurn(0xf0, 0xb0, 0x70);   // the right button: the other window

void Label(QPainter& p, int x, int y, bool alignRight, const QString& head, const QString& text) {
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont plain(bold);
    plain.setBold(false);
    const int flags = (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const QRect box(alignRight ? x - 150 : x, y, 150, 20);
    p.setPen(kInk);
    p.setFont(bold);
    p.drawText(box, flags, head);
    p.setFont(plain);
    p.drawText(box.translated(0, 17), flags, text);
}

void Pointer(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(from, to);
    p.setBrush(kInk);
    p.drawEllipse(to, 2.5, 2.5);
}

QImage MakeMouse() {
    QImage img(440, 190, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF body(160, 10, 120, 170);
    QPainterPath shell;
    shell.addRoundedRect(body, 56, 60);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(0xf4, 0xf4, 0xf4));
    shade.setColorAt(1, QColor(0xc8, 0xc8, 0xc8));
    p.fillPath(shell, shade);

    // The two buttons fill the top of the shell, split in the middle.
    p.save();
    p.setClipPath(shell);
    p.fillRect(QRectF(body.left(), body.top(), 60, 72), kDrag);
    p.fillRect(QRectF(body.left() + 60, body.top(), 60, 72), kTurn);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.drawLine(QPointF(body.left(), body.top() + 72), QPointF(body.right(), body.top() + 72));
    p.drawLine(QPointF(body.left() + 60, body.top()), QPointF(body.left() + 60, body.top() + 72));
    p.restore();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);

    // The wheel with its ridges.
    const QRectF wheel(211, 24, 18, 38);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(QColor(0x58, 0x58, 0x58));
    p.drawRoundedRect(wheel, 8, 8);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(wheel.left() + 4, wheel.top() + i * 6.3), QPointF(wheel.right() - 4, wheel.top() + i * 6.3));

    Label(p, 140, 22, true, QStringLiteral("Left button"), QStringLiteral("pick up and drag"));
    Pointer(p, QPointF(142, 34), QPointF(188, 46));
    Label(p, 300, 14, false, QStringLiteral("Right button"), QStringLiteral("to the other window"));
    Pointer(p, QPointF(298, 26), QPointF(254, 46));
    Label(p, 300, 104, false, QStringLiteral("Wheel"), QStringLiteral("turn the piece"));
    Pointer(p, QPointF(298, 116), QPointF(222, 58));
    Label(p, 140, 118, true, QStringLiteral("With Ctrl"), QStringLiteral("both buttons turn"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    small.setItalic(true);
    p.setFont(small);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRect(300, 160, 140, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Standard play mode"));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    return px::RunPictureTool(argc, argv, "make-helppics", {{"mouse.png", [](const QString&) { return MakeMouse(); }}});
}
