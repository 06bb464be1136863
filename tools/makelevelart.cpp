// make-level-art: draws the pictures of the level page and writes them as
// PNGs into the folder given (sizes and places in library/levelart.h):
//   ShapeBkg.png      154 x 190  the sample picture the sample piece is cut from
//   ShapeMasks.png   1241 x 190  a piece of each of the eight shape styles, white
//                                on black, drawn with the cut's own knob outlines
//   Borders.png       203 x  50  the four border styles as the corner of a jigsaw
//   Mix.png           101 x  50  pieces scattered, and pieces laid out in a grid
//   Rotation.png       73 x  56  an upright and a turned piece with a turn arrow
//   FitToScreen.png    50 x  50  a picture stretched to a screen
//   SaveIcon.png       16 x  16  the mark on a saved game's thumbnail
// Same output every run: no randomness, only the raster engine.
//
//   make-level-art data/level
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/knoboutlines.h"
#include "library/levelart.h"
#include "qt_tool.h"

namespace {

using namespace px;

const TKnobOutlines& Outlines() {
    static const TKnobOutlines outlines = [] {
        TKnobOutlines o;
        BuildKnobOutlines(o);
        return o;
    }();
    return outlines;
}

// One side of a piece: a knob outline, or straight (Outline -1). Sign +1
// puts the knob outside the piece, -1 makes it a hole.
struct TSide {
    int Outline = -1;
    int Sign = 1;
    double Depth = 0;
};

// Adds the side from a to b to the path (which stands at a). The outline's
// design box maps onto the side as the cut maps it: x along the side, the
// height above the baseline out of the piece (corners go round clockwise,
// so the outward normal of a side is its direction turned left).
void AddSide(QPainterPath& path, QPointF a, QPointF b, const TSide& side) {
    if (side.Outline < 0) {
        path.lineTo(b);
        return;
    }
    const TKnobOutline& o = Outlines()[static_cast<size_t>(side.Outline)];
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF normal(d.y() / len, -d.x() / len);
    auto map = [&](const TFloatPoint& p) {
        const double v = p.X / o.Length;
        const double u = side.Depth / o.BaseY * (o.BaseY - p.Y) * side.Sign;
        return a + d * v + normal * u;
    };
    for (int k = 0; k + 3 < o.Count; k += 3)
        path.cubicTo(map(o.Points[k + 1]), map(o.Points[k + 2]), map(o.Points[k + 3]));
}

// A piece through four corners (top-left, top-right, bottom-right,
// bottom-left) with its sides in the order top, right, bottom, left.
QPainterPath PiecePath(const std::array<QPointF, 4>& c, const std::array<TSide, 4>& s) {
    QPainterPath p;
    p.moveTo(c[0]);
    for (int i = 0; i < 4; ++i) AddSide(p, c[i], c[(i + 1) % 4], s[i]);
    p.closeSubpath();
    return p;
}

std::array<QPointF, 4> Square(double x, double y, double w, double h) {
    return {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
}

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(Qt::white);
    return img;
}

// ---- The sample picture -----------------------------------------------------------

// A hot-air balloon over green hills with a farmhouse. The horizon runs
// through the 57 x 71 middle that the small shape pictures show, so each of
// them holds sky, balloon, roof and meadow: a piece's outline stands out
// against the panel in every direction.
void DrawScene(QPainter& p, const QRectF& r, bool balloon = true) {
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / kShapeBkgW, r.height() / kShapeBkgH);
    QLinearGradient sky(0, 0, 0, 105);
    sky.setColorAt(0, QColor(62, 132, 214));
    sky.setColorAt(1, QColor(190, 226, 248));
    p.fillRect(QRectF(0, 0, kShapeBkgW, kShapeBkgH), sky);
    QRadialGradient sun(QPointF(128, 26), 30);
    sun.setColorAt(0, QColor(255, 250, 205));
    sun.setColorAt(0.45, QColor(255, 226, 120));
    sun.setColorAt(1, QColor(255, 226, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(128, 26), 30, 30);
    p.setBrush(QColor(255, 255, 255, 210));
    for (const QRectF& c : {QRectF(86, 52, 34, 10), QRectF(98, 46, 22, 12), QRectF(4, 78, 30, 9),
                            QRectF(14, 73, 18, 10)})
        p.drawEllipse(c);
    // Hills, far to near.
    const struct {
        double y0, y1, y2;
        QColor top, bottom;
    } hills[] = {{104, 90, 108, QColor(120, 170, 110), QColor(96, 146, 92)},
                 {124, 104, 120, QColor(104, 178, 74), QColor(70, 140, 52)},
                 {150, 134, 146, QColor(134, 196, 72), QColor(92, 160, 48)}};
    for (const auto& h : hills) {
        QPainterPath path;
        path.moveTo(0, h.y0);
        path.cubicTo(40, h.y1 - 8, 90, h.y2 + 6, kShapeBkgW, h.y1);
        path.lineTo(kShapeBkgW, kShapeBkgH);
        path.lineTo(0, kShapeBkgH);
        path.closeSubpath();
        QLinearGradient g(0, h.y1 - 10, 0, kShapeBkgH);
        g.setColorAt(0, h.top);
        g.setColorAt(1, h.bottom);
        p.setBrush(g);
        p.drawPath(path);
    }
    // Flowers in the front meadow.
    const QColor petals[] = {QColor(250, 240, 90), QColor(240, 96, 120), QColor(255, 255, 255)};
    for (int i = 0; i < 14; ++i) {
        const double x = 7 + i * 10.6 + (i % 3) * 2.5;
        const double y = 172 + (i * 7 % 13);
        p.setBrush(petals[i % 3]);
        p.drawEllipse(QPointF(x, y), 2.2, 2.2);
    }
    // A farmhouse and trees on the middle hill.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(110, 90, 70), 0.8));
    p.setBrush(QColor(246, 236, 214));
    p.drawRect(QRectF(84, 108, 15, 11));
    p.setBrush(QColor(196, 58, 44));
    p.drawPolygon(QPolygonF{QPointF(81.5, 109), QPointF(91.5, 100), QPointF(101.5, 109)});
    p.setBrush(QColor(90, 70, 52));
    p.drawRect(QRectF(89.5, 112, 4, 7));
    for (const QPointF& t : {QPointF(64, 112), QPointF(72, 116), QPointF(110, 113)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(96, 70, 44));
        p.drawRect(QRectF(t.x() - 1, t.y(), 2, 6));
        p.setBrush(QColor(46, 112, 52));
        p.drawEllipse(t + QPointF(0, -3), 5, 6);
    }
    if (!balloon) {
        p.restore();
        return;
    }
    // The balloon: striped envelope, ropes, basket; drawn about its middle
    // at (77, 78) and placed up and to the left.
    p.translate(52, 45);
    p.scale(0.62, 0.62);
    p.translate(-77, -78);
    const QPointF centre(77, 78);
    QPainterPath envelope;
    envelope.moveTo(centre.x(), centre.y() + 40);
    envelope.cubicTo(centre.x() - 14, centre.y() + 28, centre.x() - 34, centre.y() + 8, centre.x() - 34,
                     centre.y() - 10);
    envelope.cubicTo(centre.x() - 34, centre.y() - 34, centre.x() - 18, centre.y() - 44, centre.x(),
                     centre.y() - 44);
    envelope.cubicTo(centre.x() + 18, centre.y() - 44, centre.x() + 34, centre.y() - 34, centre.x() + 34,
                     centre.y() - 10);
    envelope.cubicTo(centre.x() + 34, centre.y() + 8, centre.x() + 14, centre.y() + 28, centre.x(),
                     centre.y() + 40);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    p.setClipPath(envelope);
    const QColor stripes[] = {QColor(226, 52, 46), QColor(252, 200, 48), QColor(40, 112, 200),
                              QColor(252, 200, 48)};
    for (int i = -4; i < 4; ++i) {
        QPainterPath band;
        const double x0 = centre.x() + i * 9.0;
        band.moveTo(centre.x(), centre.y() - 50);
        band.cubicTo(x0 * 1.0 + (x0 - centre.x()) * 1.6, centre.y() - 30, x0 + (x0 - centre.x()) * 1.6,
                     centre.y() + 10, centre.x(), centre.y() + 44);
        const double x1 = x0 + 9.0;
        band.cubicTo(x1 + (x1 - centre.x()) * 1.6, centre.y() + 10, x1 + (x1 - centre.x()) * 1.6, centre.y() - 30,
                     centre.x(), centre.y() - 50);
        p.setBrush(stripes[(i + 4) % 4]);
        p.drawPath(band);
    }
    QRadialGradient shade(centre + QPointF(-12, -18), 52);
    shade.setColorAt(0, QColor(255, 255, 255, 90));
    shade.setColorAt(0.5, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 40, 90));
    p.setBrush(shade);
    p.drawPath(envelope);
    p.restore();
    p.setPen(QPen(QColor(90, 60, 40), 1.0));
    p.drawLine(QPointF(centre.x() - 7, centre.y() + 35), QPointF(centre.x() - 5, centre.y() + 50));
    p.drawLine(QPointF(centre.x() + 7, centre.y() + 35), QPointF(centre.x() + 5, centre.y() + 50));
    p.setPen(QPen(QColor(92, 56, 30), 1.0));
    p.setBrush(QColor(160, 104, 56));
    p.drawRoundedRect(QRectF(centre.x() - 6.5, centre.y() + 50, 13, 10), 2, 2);
    p.restore();
}

QImage MakeShapeBkg() {
    QImage img = White(kShapeBkgW, kShapeBkgH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawScene(p, QRectF(0, 0, kShapeBkgW, kShapeBkgH));
    return img;
}

// ---- The eight piece masks ----------------------------------------------------------

// A piece of a shape style as its cut tends to make them: the style's
// outlines, knobs out at top and bottom and holes at the sides (so the
// piece fits the 154 x 190 box), corners moved for the styles that jitter.
QPainterPath StylePiece(int style) {
    struct TStyleLook {
        std::array<int, 4> Outline;  // top, right, bottom, left
        std::array<double, 4> Depth;
        std::array<QPointF, 4> Jitter;  // per corner
    };
    const QPointF o(0, 0);
    const TStyleLook looks[kShapeMaskCount] = {
        {{0, 0, 0, 0}, {27, 24, 27, 24}, {{o, o, o, o}}},                                   // classic
        {{1, 2, 3, 0}, {27, 24, 26, 24}, {{o, o, o, o}}},                                   // varied knobs
        {{4, 5, 2, 1}, {27, 24, 27, 22}, {{o, o, o, o}}},                                   // many knobs
        {{0, 11, 3, 1}, {22, 14, 24, 20}, {{QPointF(3, -2), QPointF(-4, 2), QPointF(2, 3), QPointF(-3, -3)}}},          // picture pieces
        {{6, 7, 8, 9}, {27, 24, 26, 24}, {{QPointF(-5, 3), QPointF(5, -3), QPointF(-4, -4), QPointF(6, 3)}}},           // alternating
        {{10, 10, 10, 10}, {25, 22, 25, 22}, {{QPointF(6, -3), QPointF(-7, 4), QPointF(4, 2), QPointF(-5, -4)}}},       // irregular
        {{0, 0, 0, 0}, {30, 27, 23, 20}, {{QPointF(-6, 4), QPointF(3, -4), QPointF(7, 3), QPointF(-4, -3)}}},           // twisted
        {{13, 14, 12, 11}, {27, 24, 26, 16}, {{o, o, o, o}}},                               // mixed
    };
    const TStyleLook& look = looks[style];
    std::array<QPointF, 4> corners = Square(13, 31, 128, 128);
    for (int i = 0; i < 4; ++i) corners[i] += look.Jitter[i];
    const std::array<TSide, 4> sides = {TSide{look.Outline[0], 1, look.Depth[0]},
                                        TSide{look.Outline[1], -1, look.Depth[1]},
                                        TSide{look.Outline[2], 1, look.Depth[2]},
                                        TSide{look.Outline[3], -1, look.Depth[3]}};
    QPainterPath piece = PiecePath(corners, sides);
    // Some outlines swing to the other side of their edge: shrink the piece
    // about its middle until it keeps a pixel clear of the box.
    const QRectF box(1, 1, kShapeBkgW - 2, kShapeBkgH - 2);
    const QRectF bounds = piece.boundingRect();
    const double scale = std::min({1.0, (box.width() / 2) / std::max(77.0 - bounds.left(), bounds.right() - 77.0),
                                   (box.height() / 2) / std::max(95.0 - bounds.top(), bounds.bottom() - 95.0)});
    QTransform t;
    t.translate(77, 95);
    t.scale(scale, scale);
    t.translate(-77, -95);
    return t.map(piece);
}

QImage MakeShapeMasks() {
    QImage img(kShapeMasksW, kShapeMasksH, QImage::Format_RGB888);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);  // a mask is white or not
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < kShapeMaskCount; ++i) p.drawPath(StylePiece(i).translated(ShapeMaskLeft(i), 0));
    return img;
}

// ---- Small jigsaws for the option pictures ----------------------------------------------

// cols x rows pieces in r, knobs on every inner edge; outer edges straight
// or with knobs out of the picture. The picture is the sample scene.
void DrawMiniJigsaw(QPainter& p, const QRectF& r, int cols, int rows, bool outerKnobs) {
    const double w = r.width() / cols, h = r.height() / rows;
    const double depth = std::min(w, h) * 0.28;
    QPainterPath all;
    std::vector<QPainterPath> pieces;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // The knob of an inner edge belongs to one of its pieces by a
            // checker rule; the other piece has the hole.
            auto inner = [&](int c, int rr, bool horizontal) { return ((c + rr + (horizontal ? 1 : 0)) % 2) ? 1 : -1; };
            const int outer = outerKnobs ? 1 : 0;
            auto side = [&](bool border, int sign) {
                if (border) return outer ? TSide{0, 1, depth} : TSide{};
                return TSide{0, sign, depth};
            };
            const std::array<TSide, 4> s = {side(row == 0, -inner(col, row, true)),
                                            side(col == cols - 1, inner(col + 1, row, false)),
                                            side(row == rows - 1, inner(col, row + 1, true)),
                                            side(col == 0, -inner(col, row, false))};
            pieces.push_back(PiecePath(Square(r.left() + col * w, r.top() + row * h, w, h), s));
            all = all.united(pieces.back());
        }
    const QRectF sceneRect = all.boundingRect();
    p.save();
    p.setClipPath(all);
    DrawScene(p, sceneRect.adjusted(-2, -sceneRect.height() * 0.1, 2, 2), false);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    for (const QPainterPath& piece : pieces) p.drawPath(piece.translated(0.5, 0.5));
    p.setPen(QPen(QColor(40, 40, 40, 200), 1.0));
    for (const QPainterPath& piece : pieces) p.drawPath(piece);
}

void DrawFrameBar(QPainter& p, const QRectF& outer, double width) {
    QPainterPath ring;
    ring.addRect(outer);
    ring.addRect(outer.adjusted(width, width, -width, -width));
    ring.setFillRule(Qt::OddEvenFill);
    QLinearGradient wood(outer.topLeft(), outer.bottomRight());
    wood.setColorAt(0, QColor(196, 146, 88));
    wood.setColorAt(1, QColor(128, 84, 44));
    p.setPen(QPen(QColor(82, 52, 26), 1.0));
    p.setBrush(wood);
    p.drawPath(ring);
}

QImage MakeBorders() {
    QImage img = White(kBordersW, kOptionSide);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = kOptionSide;
    for (int i = 0; i < kBorderCount; ++i) {
        p.save();
        p.translate(kOptionPitch * i, 0);
        p.setClipRect(QRectF(0, 0, s, s));
        switch (i) {
            case 0: DrawMiniJigsaw(p, QRectF(5.5, 5.5, 39, 39), 2, 2, false); break;
            case 1: DrawMiniJigsaw(p, QRectF(8.5, 8.5, 33, 33), 2, 2, true); break;
            case 2:
                DrawFrameBar(p, QRectF(2.5, 2.5, 45, 45), 7);
                DrawMiniJigsaw(p, QRectF(9.5, 9.5, 31, 31), 2, 2, false);
                break;
            default:
                DrawFrameBar(p, QRectF(2.5, 2.5, 45, 45), 7);
                DrawMiniJigsaw(p, QRectF(12.5, 12.5, 25, 25), 2, 2, true);
                break;
        }
        p.restore();
    }
    return img;
}

// One loose piece of side a at c, turned by deg degrees, in one of a few
// colours with a soft light from the top left.
void DrawLoosePiece(QPainter& p, QPointF c, double a, double deg, int variant) {
    const int k = variant % 2 ? 1 : -1;
    const std::array<TSide, 4> s = {TSide{0, k, a * 0.28}, TSide{0, -k, a * 0.28}, TSide{0, k, a * 0.28},
                                    TSide{0, -k, a * 0.28}};
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(deg);
    const QPainterPath piece = t.map(PiecePath(Square(-a / 2, -a / 2, a, a), s));
    const QColor colours[] = {QColor(64, 140, 222), QColor(104, 182, 72), QColor(246, 190, 52), QColor(226, 84, 66),
                              QColor(150, 104, 200)};
    const QColor face = colours[variant % 5];
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    p.drawPath(piece.translated(0.8, 1.2));
    const QRectF b = piece.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, face.lighter(135));
    g.setColorAt(1, face.darker(115));
    p.setBrush(g);
    p.setPen(QPen(face.darker(165), 0.9));
    p.drawPath(piece);
    p.restore();
}

QImage MakeMix() {
    QImage img = White(kMixW, kOptionSide);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Scattered at random.
    const struct {
        double x, y, deg;
    } loose[] = {{12, 12, 20}, {34, 10, -35}, {25, 27, 65}, {10, 37, -15}, {38, 38, 40}};
    for (int i = 0; i < 5; ++i) DrawLoosePiece(p, QPointF(loose[i].x, loose[i].y), 11, loose[i].deg, i);
    // Laid out in a grid.
    p.translate(kOptionPitch, 0);
    for (int i = 0; i < 9; ++i) DrawLoosePiece(p, QPointF(10 + (i % 3) * 15, 10 + (i / 3) * 15), 9, 0, i);
    return img;
}

void DrawArrowHead(QPainter& p, QPointF tip, double angleDeg, double size, const QColor& colour) {
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angleDeg);
    QPolygonF head;
    head << QPointF(0, 0) << QPointF(-size, -size * 0.6) << QPointF(-size, size * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(t.map(head));
}

QImage MakeRotation() {
    QImage img = White(kRotationW, kRotationH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawLoosePiece(p, QPointF(19, 34), 18, 0, 1);
    DrawLoosePiece(p, QPointF(53, 34), 18, 40, 2);
    const QColor arrow(44, 110, 196);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(arrow, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(20, 4, 33, 20), 160 * 16, -140 * 16);
    DrawArrowHead(p, QPointF(52.5, 15.5), 70, 5.5, arrow);
    return img;
}

QImage MakeFit() {
    QImage img = White(kFitW, kFitH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A screen on its stand, the picture filling it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 74, 84));
    p.drawRect(QRectF(21, 40, 8, 4));
    p.drawRoundedRect(QRectF(14, 43.5, 22, 3.5), 1.5, 1.5);
    p.setBrush(QColor(46, 50, 58));
    p.drawRoundedRect(QRectF(2.5, 5.5, 45, 35), 3, 3);
    const QRectF screen(5.5, 8.5, 39, 29);
    p.save();
    p.setClipRect(screen);
    DrawScene(p, QRectF(screen.left(), screen.top() - 12, screen.width(), screen.height() * 1.7));
    p.restore();
    // Arrows from the middle to the corners.
    const QColor arrow(255, 255, 255);
    const QPointF mid = screen.center();
    p.setPen(QPen(QColor(30, 30, 30, 140), 3.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF tips[] = {QPointF(10, 13), QPointF(40, 13), QPointF(40, 33), QPointF(10, 33)};
    for (const QPointF& tip : tips) p.drawLine(mid + (tip - mid) * 0.35, tip);
    p.setPen(QPen(arrow, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& tip : tips) {
        p.drawLine(mid + (tip - mid) * 0.35, tip);
        const QPointF d = tip - mid;
        DrawArrowHead(p, tip + d / std::hypot(d.x(), d.y()) * 1.5, std::atan2(d.y(), d.x()) * 180 / M_PI, 4.5, arrow);
    }
    return img;
}

// A small bookmark-ribbon disk: the game is kept, not a fresh jigsaw.
QImage MakeSaveIcon() {
    QImage img = White(kSaveIconSide, kSaveIconSide);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(20, 40, 90), 1.0));
    p.setBrush(QColor(52, 102, 190));
    QPainterPath disk;
    disk.moveTo(0.5, 0.5);
    disk.lineTo(12.5, 0.5);
    disk.lineTo(15.5, 3.5);
    disk.lineTo(15.5, 15.5);
    disk.lineTo(0.5, 15.5);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(228, 232, 240));
    p.drawRect(QRectF(3.5, 1, 8, 5));
    p.setBrush(QColor(52, 102, 190));
    p.drawRect(QRectF(8.5, 1.8, 2, 3.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 9, 10, 6), 1, 1);
    p.setPen(QPen(QColor(150, 160, 180), 0.8));
    p.drawLine(QPointF(4.5, 11), QPointF(11.5, 11));
    p.drawLine(QPointF(4.5, 13), QPointF(11.5, 13));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    return px::RunPictureTool(argc, argv, "make-level-art",
                              {{"ShapeBkg.png", [](const QString&) { return MakeShapeBkg(); }},
                               {"ShapeMasks.png", [](const QString&) { return MakeShapeMasks(); }},
                               {"Borders.png", [](const QString&) { return MakeBorders(); }},
                               {"Mix.png", [](const QString&) { return MakeMix(); }},
                               {"Rotation.png", [](const QString&) { return MakeRotation(); }},
                               {"FitToScreen.png", [](const QString&) { return MakeFit(); }},
                               {"SaveIcon.png", [](const QString&) { return MakeSaveIcon(); }}});
}
