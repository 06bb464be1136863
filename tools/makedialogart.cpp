// make-dialog-art: draws the pictures of the small dialogs and writes them
// as PNGs into the folder given:
//   AboutBkg.png      440 x 280  the about box and splash background
//   QuickHelpArt.png   96 x 108  the quick-help guide: toolbar buttons, the
//                                mouse and its wheel, the two sides; the
//                                info box's marks for its facts
// The quick-help box cuts the sheet at the cells of settings/dialog_art.h.
// The toolbar buttons are taken from the toolbar's glyph strip, which
// make-toolbar must have drawn into the folder first.
// Same output every run: no randomness, only the raster engine and the
// DejaVu Sans font.
//
//   make-dialog-art data
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <cstdio>

#include "settings/dialog_art.h"
#include "qt_tool.h"

namespace {

using px::TArtCell;

// ---- Jigsaw pieces ------------------------------------------------------------

// One side of a piece from a to b. outward points away from the piece; knob
// is +1 for a knob, -1 for a hole, 0 for a straight edge. The knob is a
// mushroom three tenths of the side high.
void AddSide(QPainterPath& path, QPointF a, QPointF b, QPointF outward, int knob) {
    const QPointF along = b - a;
    auto at = [&](double t, double h) { return a + along * t + outward * (h * knob); };
    if (knob == 0) {
        path.lineTo(b);
        return;
    }
    path.lineTo(at(0.35, 0));
    path.cubicTo(at(0.42, 0), at(0.44, 0.06), at(0.40, 0.12));
    path.cubicTo(at(0.34, 0.20), at(0.40, 0.30), at(0.50, 0.30));
    path.cubicTo(at(0.60, 0.30), at(0.66, 0.20), at(0.60, 0.12));
    path.cubicTo(at(0.56, 0.06), at(0.58, 0), at(0.65, 0));
    path.lineTo(b);
}

// A square piece of side s at (x, y); knobs in the order top, right,
// bottom, left.
QPainterPath PiecePath(double x, double y, double s, int top, int right, int bottom, int left) {
    QPainterPath p;
    p.moveTo(x, y);
    AddSide(p, {x, y}, {x + s, y}, {0, -s}, top);
    AddSide(p, {x + s, y}, {x + s, y + s}, {s, 0}, right);
    AddSide(p, {x + s, y + s}, {x, y + s}, {0, s}, bottom);
    AddSide(p, {x, y + s}, {x, y}, {-s, 0}, left);
    p.closeSubpath();
    return p;
}

// A lit piece: soft shadow, a gradient face, a bright upper rim and a dark
// outline.
void DrawLitPiece(QPainter& p, const QPainterPath& piece, QColor face) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(piece.translated(3, 4));
    const QRectF r = piece.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face.darker(118));
    p.setBrush(g);
    p.setPen(QPen(face.darker(170), 1.2));
    p.drawPath(piece);
    p.setClipPath(piece);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    p.drawPath(piece.translated(1.2, 1.2));
    p.restore();
}

// ---- About background -----------------------------------------------------------

// The knob of the grid edge between two cells, the same for both cells.
int GridKnob(int i, int j, int salt) { return ((i * 7 + j * 3 + salt) % 3 == 0) ? -1 : 1; }

QImage MakeAboutBkg() {
    const int w = px::AboutBkgW, h = px::AboutBkgH;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, w * 0.35, h);
    sky.setColorAt(0, QColor(0x14, 0x21, 0x3b));
    sky.setColorAt(1, QColor(0x1b, 0x4f, 0x67));
    p.fillRect(img.rect(), sky);
    QRadialGradient glow(w * 0.76, h * 0.46, h * 0.62);
    glow.setColorAt(0, QColor(0x6f, 0xc6, 0xd4, 90));
    glow.setColorAt(1, QColor(0x6f, 0xc6, 0xd4, 0));
    p.fillRect(img.rect(), glow);

    // A faint cut across the whole picture: every inner edge of a grid of
    // pieces drawn once.
    constexpr double kCell = 44;
    p.setPen(QPen(QColor(255, 255, 255, 20), 1.2));
    p.setBrush(Qt::NoBrush);
    const int cols = static_cast<int>(w / kCell) + 1, rows = static_cast<int>(h / kCell) + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const double x = i * kCell - 10, y = j * kCell - 14;
            QPainterPath right(QPointF(x + kCell, y));
            AddSide(right, {x + kCell, y}, {x + kCell, y + kCell}, {kCell, 0}, GridKnob(i, j, 0));
            QPainterPath bottom(QPointF(x + kCell, y + kCell));
            AddSide(bottom, {x + kCell, y + kCell}, {x, y + kCell}, {0, kCell}, GridKnob(i, j, 1));
            p.drawPath(right);
            p.drawPath(bottom);
        }

    // Four bright pieces on the right; the last one is on its way in.
    constexpr double s = 62, x0 = 262, y0 = 62;
    DrawLitPiece(p, PiecePath(x0, y0, s, 0, 1, -1, 0), QColor(0xf2, 0xb3, 0x3d));
    DrawLitPiece(p, PiecePath(x0 + s, y0, s, 0, 0, 1, -1), QColor(0xe8, 0x66, 0x4f));
    DrawLitPiece(p, PiecePath(x0, y0 + s, s, 1, -1, 0, 0), QColor(0x3f, 0xb3, 0xa8));
    p.save();
    QTransform t;
    t.translate(x0 + s * 1.5 + 26, y0 + s * 1.5 + 20);
    t.rotate(14);
    t.translate(-(x0 + s * 1.5), -(y0 + s * 1.5));
    p.setTransform(t);
    DrawLitPiece(p, PiecePath(x0 + s, y0 + s, s, -1, 0, 0, 1), QColor(0x55, 0x93, 0xe0));
    p.restore();

    // A thin rule under the title block.
    QLinearGradient rule(30, 0, 230, 0);
    rule.setColorAt(0, QColor(252, 192, 58, 200));
    rule.setColorAt(1, QColor(252, 192, 58, 0));
    p.fillRect(QRectF(32, 112, 200, 1.5), rule);
    return img;
}

// ---- Quick-help sheet -------------------------------------------------------------

QRectF CellRect(const TArtCell& c) { return QRectF(c.X, c.Y, c.W, c.H); }

// A raised toolbar button face filling the cell.
void DrawButtonFace(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
    g.setColorAt(1, QColor(0xd6, 0xdd, 0xe5));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x7d, 0x8a, 0x98), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A toolbar glyph from the toolbar's own strip (ToolbarGlyphs.png, drawn by
// make-toolbar into the same folder) on a button face, so the guide shows
// exactly the buttons the player sees. The strip's 29-pixel cells keep
// their glyphs inside the 28 pixels taken here.
bool DrawStripButton(QPainter& p, const QRectF& r, const QImage& strip, int glyph) {
    if (strip.width() != 661 || strip.height() != 91) return false;
    DrawButtonFace(p, r);
    p.drawImage(r.topLeft(), strip, QRectF(glyph * 30 + 1, 1, r.width(), r.height()));
    return true;
}

enum class TMousePart { LeftButton, RightButton, WheelUp, WheelDown };

// A mouse seen from above with the part in use lit in orange; the wheel
// pictures carry an arrow for the direction of the turn.
void DrawMouse(QPainter& p, const QRectF& cell, TMousePart part) {
    const QColor lit(0xf2, 0x8c, 0x28), body(0xf4, 0xf6, 0xf8), line(0x55, 0x60, 0x6c);
    const QRectF r(cell.x() + 3.5, cell.y() + 1.5, 17, 30);
    QPainterPath shell;
    shell.addRoundedRect(r, 8.5, 10);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, body);
    g.setColorAt(1, QColor(0xcf, 0xd6, 0xde));
    p.setBrush(g);
    p.setPen(QPen(line, 1));
    p.drawPath(shell);
    const double splitY = r.y() + 12, midX = r.center().x();
    if (part == TMousePart::LeftButton || part == TMousePart::RightButton) {
        QPainterPath half;
        const double left = part == TMousePart::LeftButton ? r.x() : midX;
        half.addRect(QRectF(left, r.y(), r.width() / 2, splitY - r.y()));
        p.save();
        p.setClipPath(shell);
        p.fillPath(half, lit);
        p.restore();
    }
    p.setPen(QPen(line, 1));
    p.drawLine(QPointF(r.x(), splitY), QPointF(r.right(), splitY));
    p.drawLine(QPointF(midX, r.y()), QPointF(midX, splitY));
    const bool wheel = part == TMousePart::WheelUp || part == TMousePart::WheelDown;
    p.setBrush(wheel ? lit : QColor(0x9a, 0xa4, 0xaf));
    p.drawRoundedRect(QRectF(midX - 2, r.y() + 3.5, 4, 7), 2, 2);
    if (wheel) {
        const double ay = r.y() + 21, d = part == TMousePart::WheelUp ? -1 : 1;
        QPolygonF arrow;
        arrow << QPointF(midX, ay + 5 * d) << QPointF(midX - 4, ay - 1 * d) << QPointF(midX - 1.5, ay - 1 * d)
              << QPointF(midX - 1.5, ay - 5 * d) << QPointF(midX + 1.5, ay - 5 * d) << QPointF(midX + 1.5, ay - 1 * d)
              << QPointF(midX + 4, ay - 1 * d);
        p.setBrush(lit);
        p.setPen(QPen(lit.darker(150), 0.8));
        p.drawPolygon(arrow);
    }
}

// A play window with a caption bar showing one side's picture, numbered.
void DrawSide(QPainter& p, const QRectF& cell, int side) {
    const QRectF r = cell.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(QColor(0x1f, 0x47, 0x70), 1));
    p.setBrush(QColor(0x35, 0x68, 0x9c));
    p.drawRoundedRect(r, 2, 2);
    const QRectF client(r.x() + 2, r.y() + 6, r.width() - 4, r.height() - 8);
    p.save();
    p.setClipRect(client);
    p.setPen(Qt::NoPen);
    if (side == 1) {  // a day: sky, sun and a green hill
        p.fillRect(client, QColor(0x8c, 0xc8, 0xf0));
        p.setBrush(QColor(0xff, 0xd5, 0x4a));
        p.drawEllipse(QPointF(client.right() - 8, client.y() + 5), 3.5, 3.5);
        p.setBrush(QColor(0x4c, 0xa8, 0x4c));
        p.drawEllipse(QPointF(client.x() + 10, client.bottom() + 10), 22, 16);
    } else {  // an evening: warm sky and a violet hill
        QLinearGradient g(client.topLeft(), client.bottomLeft());
        g.setColorAt(0, QColor(0xf5, 0x8a, 0x4b));
        g.setColorAt(1, QColor(0xfb, 0xcf, 0x7a));
        p.fillRect(client, g);
        p.setBrush(QColor(0x6a, 0x4c, 0x93));
        p.drawEllipse(QPointF(client.right() - 8, client.bottom() + 9), 24, 15);
    }
    p.restore();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    const QRectF badge(r.x() + 3, r.bottom() - 12, 11, 11);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0x1f, 0x47, 0x70), 1));
    p.drawEllipse(badge);
    p.setPen(QColor(0x1f, 0x47, 0x70));
    p.drawText(badge, Qt::AlignCenter, QString::number(side));
}

// The info box's marks: a piece, a framed picture, a turning arrow.
void DrawFactMarks(QPainter& p) {
    const QRectF shapes = CellRect(px::ArtFactShapes);
    DrawLitPiece(p, PiecePath(shapes.x() + 3.5, shapes.y() + 4.5, 9, 0, 1, -1, 0), QColor(0xf2, 0xb3, 0x3d));

    const QRectF border = CellRect(px::ArtFactBorders).adjusted(1.5, 2.5, -1.5, -1.5);
    p.setPen(QPen(QColor(0x6e, 0x48, 0x22), 1));
    p.setBrush(QColor(0xb0, 0x7a, 0x41));
    p.drawRect(border);
    p.setBrush(QColor(0x8c, 0xc8, 0xf0));
    p.drawRect(border.adjusted(3, 3, -3, -3));

    const QRectF turn = CellRect(px::ArtFactRotation).adjusted(2.5, 2.5, -2.5, -2.5);
    const QColor blue(0x35, 0x74, 0xc4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(turn, 0, -270 * 16);  // clockwise from the right round to the top
    QPolygonF head;
    head << QPointF(turn.center().x() - 1, turn.y() - 3) << QPointF(turn.center().x() + 4, turn.y())
         << QPointF(turn.center().x() - 1, turn.y() + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(head);
}

QImage MakeQuickHelpSheet(const QImage& strip) {
    QImage sheet(px::ArtSheetW, px::ArtSheetH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!DrawStripButton(p, CellRect(px::ArtOpen), strip, 0) ||
        !DrawStripButton(p, CellRect(px::ArtDownload), strip, 2) ||
        !DrawStripButton(p, CellRect(px::ArtMenu), strip, 18))
        return {};
    DrawMouse(p, CellRect(px::ArtMouseLeft), TMousePart::LeftButton);
    DrawMouse(p, CellRect(px::ArtMouseRight), TMousePart::RightButton);
    DrawMouse(p, CellRect(px::ArtWheelUp), TMousePart::WheelUp);
    DrawMouse(p, CellRect(px::ArtWheelDown), TMousePart::WheelDown);
    DrawSide(p, CellRect(px::ArtSide1), 1);
    DrawSide(p, CellRect(px::ArtSide2), 2);
    DrawFactMarks(p);
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    return px::RunPictureTool(
        argc, argv, "make-dialog-art",
        {{"AboutBkg.png", [](const QString&) { return MakeAboutBkg(); }},
         {"QuickHelpArt.png",
          [](const QString& dir) { return MakeQuickHelpSheet(QImage(dir + QStringLiteral("/ToolbarGlyphs.png"))); }}});
}
