// make-toolbar: draws the toolbar's glyph strip and writes it as a PNG (with
// alpha) into the folder given:
//   ToolbarGlyphs.png  661 x 91  22 glyphs in three looks
// Glyph g's 29 x 29 cell is at x = g * 30 + 1, y = 1 (normal), 31 (lit: the
// mouse is over it, or it is latched down) and 61 (disabled). The minimise
// and close glyphs (19, 20) keep to the left 25 columns: their buttons are
// narrower. Same output every run: no randomness, only the raster engine
// and the DejaVu Sans font.
//
//   make-toolbar data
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

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include "qt_tool.h"

namespace {

// The strip spaces cells 30 apart, leaving one transparent pixel between neighbours.
constexpr int kCell = 29;
// Must equal the number of entries in kDraw; it also fixes the strip width, since 22 * 30 + 1 =
// 661.
constexpr int kGlyphs = 22;

const QColor kInk(0x36, 0x42, 0x4f);
const QColor kInkSoft(0x5b, 0x68, 0x76);
const QColor kBlue(0x2f, 0x7b, 0xc9);
const QColor kBlueDark(0x1d, 0x55, 0x90);
const QColor kOrange(0xec, 0x93, 0x2b);
const QColor kOrangeDark(0xa8, 0x62, 0x14);
const QColor kGreen(0x38, 0xa0, 0x4a);
const QColor kGreenDark(0x1f, 0x69, 0x2b);
const QColor kPaper(0xfb, 0xfc, 0xfd);

// Round caps and joins soften line ends and corners at these small sizes.
QPen Line(const QColor& c, double w = 1.0) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A closed outline through the points.
QPainterPath Closed(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the outline open unless the last point repeats the first, so closeSubpath
    // supplies the final edge.
    path.closeSubpath();
    return path;
}

// A jigsaw piece `s` wide at (x, y): knobs on its top and right sides, a
// hollow on its left.
QPainterPath PiecePath(double x, double y, double s) {
    // A fifth of the side: s = 8 gives k = 1.6.
    const double k = s * 0.2;  // knob radius
    QPainterPath body;
    body.addRect(QRectF(x, y, s, s));
    QPainterPath knobs;
    // Knob centres sit 0.55 k outside the top and right edges, so 1.55 k of each circle's 2 k
    // width sticks out.
    knobs.addEllipse(QPointF(x + s / 2, y - k * 0.55), k, k);
    knobs.addEllipse(QPointF(x + s + k * 0.55, y + s / 2), k, k);
    QPainterPath hollow;
    // The hollow's centre is 0.45 k inside the left edge with radius 0.9 k, so it bites 1.35 k
    // into the square.
    hollow.addEllipse(QPointF(x + k * 0.45, y + s / 2), k * 0.9, k * 0.9);
    // Knobs are united with the body before the hollow is cut, so the hollow removes from the
    // whole shape.
    return body.united(knobs).subtracted(hollow).simplified();
}

void DrawPiece(QPainter& p, double x, double y, double s, const QColor& fill, const QColor& edge) {
    p.setPen(Line(edge, 1));
    p.setBrush(fill);
    p.drawPath(PiecePath(x, y, s));
}

// A small window: caption bar and client, the client filled with `client`.
void DrawWindow(QPainter& p, const QRectF& r, const QColor& client) {
    p.setPen(Line(kBlueDark, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(client);
    // The insets leave the blue border showing on the sides and bottom, with a 4.5-unit band at
    // the top as the caption bar.
    p.drawRect(r.adjusted(1.5, 4.5, -1.5, -1.5));
}

void DrawDigit(QPainter& p, const QRectF& r, const QString& digit, const QColor& ink) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, digit);
}

void GlyphOpen(QPainter& p) {
    // The folder back with its tab at the upper left; it is drawn first so the front flap covers
    // its lower part.
    const QPainterPath back = Closed({{5.5, 8.5}, {11.5, 8.5}, {13.5, 10.5}, {22.5, 10.5}, {22.5, 21.5}, {5.5, 21.5}});
    p.setPen(Line(kOrangeDark));
    p.setBrush(QColor(0xd9, 0x9a, 0x2b));
    p.drawPath(back);
    // The flap leans right: its top runs from 8.5 to 25 while its bottom runs from 5.5 to 22.5.
    const QPainterPath front = Closed({{8.5, 13.5}, {25.0, 13.5}, {22.5, 21.5}, {5.5, 21.5}});
    QLinearGradient g(0, 13, 0, 22);
    g.setColorAt(0, QColor(0xff, 0xd9, 0x72));
    g.setColorAt(1, QColor(0xf2, 0xb0, 0x3c));
    p.setBrush(g);
    p.drawPath(front);
}

void GlyphSave(QPainter& p) {
    const QRectF body(6.5, 6.5, 16, 16);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(0x4a, 0x8c, 0xd4));
    g.setColorAt(1, QColor(0x2a, 0x67, 0xad));
    p.setPen(Line(kBlueDark));
    p.setBrush(g);
    p.drawRoundedRect(body, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // A light plate at the top with a dark slot at x 16 to 18, and a pale label over the lower
    // half.
    p.drawRect(QRectF(9, 7, 11, 6));
    p.setBrush(QColor(0xc9, 0xd6, 0xe4));
    p.drawRect(QRectF(10, 16, 9, 6));
    p.setBrush(kBlueDark);
    p.drawRect(QRectF(16, 8, 2, 4));
}

void GlyphDownload(QPainter& p) {
    p.setPen(Line(kInkSoft, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(6, 17), QPointF(6, 22), QPointF(23, 22), QPointF(23, 17)});
    // The shaft runs 12 to 17 wide down to y 12, then a head from 8.5 to 20.5 ends at (14.5, 19),
    // inside the tray drawn above.
    QPolygonF arrow{QPointF(12, 5),  QPointF(17, 5),  QPointF(17, 12), QPointF(20.5, 12),
                    QPointF(14.5, 19), QPointF(8.5, 12), QPointF(12, 12)};
    p.setPen(Line(kGreenDark));
    p.setBrush(kGreen);
    p.drawPolygon(arrow);
}

void GlyphBkgAll(QPainter& p) {
    DrawWindow(p, QRectF(4.5, 5.5, 14, 12), QColor(0x5f, 0xb8, 0xa8));
    DrawWindow(p, QRectF(10.5, 11.5, 14, 12), QColor(0xf0, 0xa6, 0x4a));
}

void GlyphBkgCur(QPainter& p) {
    DrawWindow(p, QRectF(4.5, 6.5, 17, 15), QColor(0xf0, 0xa6, 0x4a));
    // A drop of paint falling on it.
    QPainterPath drop;
    // A pointed tip at (22, 13), with flanks curving out to y 18.5. The arc is the lower half of
    // an 8 x 6 ellipse, from angle 180 through 270. arcTo adds a short straight join from (18,
    // 20.5) to the arc's start at (18, 21.5).
    drop.moveTo(22, 13);
    drop.cubicTo(22, 13, 18, 18.5, 18, 20.5);
    drop.arcTo(QRectF(18, 18.5, 8, 6), 180, 180);
    drop.cubicTo(26, 18.5, 22, 13, 22, 13);
    p.setPen(Line(QColor(0x8a, 0x2e, 0x6b)));
    p.setBrush(QColor(0xc8, 0x4f, 0x9e));
    p.drawPath(drop);
}

void GlyphSide(QPainter& p, const QString& digit) {
    DrawWindow(p, QRectF(4.5, 5.5, 20, 18), kPaper);
    // The digit's box starts below the caption band, so the digit centres in the client area.
    DrawDigit(p, QRectF(5, 10, 20, 13), digit, kBlueDark);
}

void GlyphThumb(QPainter& p) {
    const QRectF frame(4.5, 6.5, 20, 16);
    p.setPen(Line(kInkSoft));
    p.setBrush(QColor(0xcf, 0xe6, 0xf7));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc2, 0x3d));
    p.drawEllipse(QPointF(19.5, 11), 2.2, 2.2);
    p.setBrush(QColor(0x4c, 0x9a, 0x55));
    p.drawPolygon(QPolygonF{QPointF(5, 22), QPointF(11.5, 13), QPointF(16, 18.5), QPointF(18.5, 16),
                            QPointF(24, 22)});
}

// A round badge lit from the upper left, filling the cell.
void DrawDisc(QPainter& p, const QColor& light, const QColor& base, const QColor& edge) {
    // The gradient centre (12.5, 11) lies up and left of the disc centre (14.5, 14.5), so the
    // light colour falls there.
    QRadialGradient g(12.5, 11, 11);
    g.setColorAt(0, light);
    g.setColorAt(1, base);
    p.setPen(Line(edge));
    p.setBrush(g);
    p.drawEllipse(QPointF(14.5, 14.5), 9.5, 9.5);
}

void GlyphInfo(QPainter& p) {
    DrawDisc(p, QColor(0x5c, 0x9f, 0xe3), kBlue, kBlueDark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14.5, 9.5), 1.6, 1.6);
    p.drawRoundedRect(QRectF(13.2, 12.5, 2.6, 8), 1, 1);
}

// A patch pocket as on a pair of jeans: straight top, pointed bottom.
QPainterPath PocketPath(double inset) {
    // inset shrinks the outline for the stitching. The point rises 1.4 per unit of inset: inset 2
    // puts it at (14.5, 21.7).
    const QPainterPath pocket = Closed({{6.5 + inset, 11.5 + inset},
                                        {22.5 - inset, 11.5 + inset},
                                        {22.5 - inset, 20 - inset * 0.5},
                                        {14.5, 24.5 - inset * 1.4},
                                        {6.5 + inset, 20 - inset * 0.5}});
    return pocket;
}

void GlyphPocket(QPainter& p, bool full) {
    // Drawn before the pocket, whose top edge is at 11.5, so the piece's lower part (down to 14.5)
    // is hidden and it seems to stick out.
    if (full) DrawPiece(p, 10.5, 6.5, 8, QColor(0xf2, 0xa1, 0x3f), kOrangeDark);
    QLinearGradient g(0, 11, 0, 25);
    g.setColorAt(0, QColor(0x5b, 0x82, 0xb8));
    g.setColorAt(1, QColor(0x3a, 0x5d, 0x8f));
    p.setPen(Line(QColor(0x26, 0x3f, 0x63)));
    p.setBrush(g);
    p.drawPath(PocketPath(0));
    // The stitching.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf0, 0xc0, 0x6a), 0.9, Qt::DashLine));
    // The same outline inset by 2 and dashed, so the stitches run inside the pocket's edge.
    p.drawPath(PocketPath(2));
}

void GlyphSelectAll(QPainter& p) {
    DrawPiece(p, 8, 11, 6.5, QColor(0xf2, 0xa1, 0x3f), kOrangeDark);
    DrawPiece(p, 15, 15, 6.5, QColor(0x6d, 0xb5, 0x5c), kGreenDark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.2, Qt::DashLine));
    p.drawRect(QRectF(4.5, 5.5, 20, 18));
}

void GlyphArrange(QPainter& p) {
    const QColor fills[4] = {QColor(0xf2, 0xa1, 0x3f), QColor(0x6d, 0xb5, 0x5c), QColor(0x5c, 0x9f, 0xe3),
                             QColor(0xd9, 0x6b, 0x5f)};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row: i = 3 gives (15.5, 16.5).
        const double x = 5.5 + (i % 2) * 10, y = 6.5 + (i / 2) * 10;
        p.setPen(Line(kInkSoft));
        p.setBrush(fills[i]);
        p.drawRoundedRect(QRectF(x, y, 8, 6.5), 1.2, 1.2);
    }
}

void GlyphGlass(QPainter& p) {
    p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 18.5), QPointF(23.5, 23.5));
    QRadialGradient g(10.5, 10, 8);
    g.setColorAt(0, QColor(0xf2, 0xf8, 0xfe));
    g.setColorAt(1, QColor(0xb9, 0xd7, 0xf2));
    p.setPen(Line(kInk, 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(12.5, 12.5), 6.5, 6.5);
}

void GlyphWeight(QPainter& p, bool on) {
    // on switches every colour from grey ink to orange, so the same shape reads as latched down.
    p.setPen(Line(on ? kOrangeDark : kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14.5, 8.5), 3.2, 2.8);
    const QPainterPath body = Closed({{9.5, 11.5}, {19.5, 11.5}, {23.5, 23.5}, {5.5, 23.5}});
    QLinearGradient g(0, 11, 0, 24);
    g.setColorAt(0, on ? QColor(0xf6, 0xb4, 0x5a) : QColor(0x7c, 0x88, 0x95));
    g.setColorAt(1, on ? kOrange : QColor(0x4d, 0x58, 0x64));
    p.setPen(Line(on ? kOrangeDark : kInk));
    p.setBrush(g);
    p.drawPath(body);
    p.setPen(on ? QColor(0x7a, 0x44, 0x0a) : QColor(0xe6, 0xea, 0xee));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(5, 14, 19, 9), Qt::AlignCenter, QStringLiteral("kg"));
}

void GlyphOptions(QPainter& p) {
    QPainterPath gear;
    const QPointF c(14.5, 14.5);
    const int teeth = 8;
    // 32 points, four per tooth. Steps 1 and 2 of each four lie on the 9.5 outer radius and steps
    // 0 and 3 on the 7.0 root, so each tooth has a flat top and a flat gap of one step each.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i / double(teeth * 4)) * 2 * M_PI;
        const double r = (i % 4 == 1 || i % 4 == 2) ? 9.5 : 7.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3, 3);
    QLinearGradient g(5, 5, 24, 24);
    g.setColorAt(0, QColor(0x9a, 0xa6, 0xb3));
    g.setColorAt(1, QColor(0x5b, 0x68, 0x76));
    p.setPen(Line(kInk));
    p.setBrush(g);
    // Subtracting the hole leaves a real gap, so the background shows through the middle.
    p.drawPath(gear.subtracted(hole));
}

void GlyphHelp(QPainter& p) {
    DrawDisc(p, QColor(0x5f, 0xc0, 0x6e), kGreen, kGreenDark);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(5, 5, 19.5, 19.5), Qt::AlignCenter, QStringLiteral("?"));
}

void GlyphApp(QPainter& p) {
    DrawPiece(p, 4.5, 9.5, 12, QColor(0xf2, 0xa1, 0x3f), kOrangeDark);
    // The little arrow says a menu drops from here.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF{QPointF(21, 21), QPointF(27, 21), QPointF(24, 25)});
}

void GlyphMin(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The bar sits low, from y 18 to 20.6, and ends at x 18.5, inside the 25 columns the narrower
    // buttons use.
    p.drawRoundedRect(QRectF(6.5, 18, 12, 2.6), 1.2, 1.2);
}

void GlyphClose(QPainter& p) {
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The cross keeps within x 7.5 to 17.5, inside the close button's 25 columns.
    p.drawLine(QPointF(7.5, 9.5), QPointF(17.5, 19.5));
    p.drawLine(QPointF(7.5, 19.5), QPointF(17.5, 9.5));
}

void GlyphFullScreen(QPainter& p) {
    p.setPen(Line(kInk, 2));
    p.setBrush(Qt::NoBrush);
    // Four L-shaped corners with 5-unit arms on a square from 6.5 to 22.5.
    const double lo = 6.5, hi = 22.5, arm = 5;
    p.drawPolyline(QPolygonF{QPointF(lo, lo + arm), QPointF(lo, lo), QPointF(lo + arm, lo)});
    p.drawPolyline(QPolygonF{QPointF(hi - arm, lo), QPointF(hi, lo), QPointF(hi, lo + arm)});
    p.drawPolyline(QPolygonF{QPointF(hi, hi - arm), QPointF(hi, hi), QPointF(hi - arm, hi)});
    p.drawPolyline(QPolygonF{QPointF(lo + arm, hi), QPointF(lo, hi), QPointF(lo, hi - arm)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xe6, 0xf7));
    p.drawRect(QRectF(10, 10, 9, 9));
}

using TGlyphFn = std::function<void(QPainter&)>;

// The index is the glyph number, and the order fixes each glyph's place on the strip. Entries 19
// and 20 must stay minimise and close, since DrawPlate narrows and tints those two by number.
const TGlyphFn kDraw[kGlyphs] = {
    GlyphOpen,
    GlyphSave,
    GlyphDownload,
    GlyphBkgAll,
    GlyphBkgCur,
    [](QPainter& p) { GlyphSide(p, QStringLiteral("1")); },
    [](QPainter& p) { GlyphSide(p, QStringLiteral("2")); },
    GlyphThumb,
    GlyphInfo,
    [](QPainter& p) { GlyphPocket(p, false); },
    [](QPainter& p) { GlyphPocket(p, true); },
    GlyphSelectAll,
    GlyphArrange,
    GlyphGlass,
    [](QPainter& p) { GlyphWeight(p, false); },
    [](QPainter& p) { GlyphWeight(p, true); },
    GlyphOptions,
    GlyphHelp,
    GlyphApp,
    GlyphMin,
    GlyphClose,
    GlyphFullScreen,
};

QImage DrawGlyph(int g) {
    // Each glyph gets a fresh transparent cell and its own painter, so no pen, brush or font
    // carries over from another glyph.
    QImage img(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // g must lie in 0 to kGlyphs - 1; nothing here checks it.
    kDraw[g](p);
    return img;
}

// The lit look: a soft rounded plate behind the glyph; the close button's
// plate is red, as a window's close button is.
QImage DrawPlate(int g) {
    // Plates for minimise and close stop at 25 columns to match their narrower buttons; the rest
    // of the cell stays transparent.
    const int w = (g == 19 || g == 20) ? 25 : kCell;
    QImage img(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, which keeps it sharp.
    const QRectF r(0.5, 0.5, w - 1, kCell - 1);
    QLinearGradient grad(r.topLeft(), r.bottomLeft());
    if (g == 20) {
        grad.setColorAt(0, QColor(0xf3, 0xc4, 0xc1));
        grad.setColorAt(1, QColor(0xe4, 0x8f, 0x8a));
        p.setPen(Line(QColor(0xb5, 0x4a, 0x44)));
    } else {
        grad.setColorAt(0, QColor(0xf4, 0xf9, 0xff));
        grad.setColorAt(1, QColor(0xcc, 0xe0, 0xf6));
        p.setPen(Line(QColor(0x6f, 0x9f, 0xd4)));
    }
    p.setBrush(grad);
    p.drawRoundedRect(r, 4, 4);
    return img;
}

// The disabled look: the glyph in pale grey, keeping its shape.
QImage Greyed(const QImage& glyph) {
    // The loop reads straight colours, so qGray sees the true colour of partly covered edge
    // pixels; the QRgb cast needs a 32-bit-per-pixel image.
    QImage out = px::StraightAlpha(glyph);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c);
            // Fully transparent pixels are left alone, so the background stays clear.
            if (a == 0) continue;
            const int grey = qGray(c);
            // Maps grey 0 to 255 onto 150 to 220: black becomes 150, white 220, and grey 128 gives
            // 150 + 35 = 185.
            const int v = 150 + grey * 70 / 255;  // light, with a little of the shading left
            // Blue gets 4 more, capped at 255, for a cool tint; alpha drops to three quarters, so
            // 255 becomes 191.
            row[x] = qRgba(v, v, v + 4 > 255 ? 255 : v + 4, a * 3 / 4);
        }
    }
    return out;
}

QImage MakeStrip() {
    QImage strip(661, 91, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // SourceOver lets the lit glyph blend onto its plate instead of replacing it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int g = 0; g < kGlyphs; ++g) {
        const int x = g * 30 + 1;
        const QImage glyph = DrawGlyph(g);
        p.drawImage(x, 1, glyph);
        // The plate goes down first, then the same glyph image on top at the same place.
        p.drawImage(x, 31, DrawPlate(g));
        p.drawImage(x, 31, glyph);
        // The disabled row is derived from the glyph already drawn, so all three rows share one
        // shape.
        p.drawImage(x, 61, Greyed(glyph));
    }
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    // The single output image ignores the QString passed to its lambda.
    return px::RunPictureTool(argc, argv, "make-toolbar",
                              {{"ToolbarGlyphs.png", [](const QString&) { return MakeStrip(); }}});
}
