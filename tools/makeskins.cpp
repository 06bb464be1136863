// make-skins: draws the two skin sheets the floating windows are painted
// from and writes them as PNGs (with alpha) into the folder given:
//   WindowSkin.png  390 x 170  frames, close buttons, scroll-bar parts,
//                              the toolbar strip and the progress panel
//   GlassSkin.png   290 x 189  the magnifier's corner pieces and buttons
// The window painter cuts the sheets at fixed places, so every piece below
// is drawn exactly into its cell. Same output every run: no randomness,
// only the raster engine and the DejaVu Sans font.
//
//   make-skins data
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include "qt_tool.h"

namespace {

// ---- Window sheet -------------------------------------------------------------

struct TFrameColors {
    QColor CaptionTop, CaptionBottom, Outline, Highlight, Inner;
};

const TFrameColors kInactive{QColor(0x97, 0x9f, 0xa8), QColor(0x80, 0x88, 0x91), QColor(0x5c, 0x63, 0x6b),
                             QColor(0xb4, 0xbb, 0xc3), QColor(0x4d, 0x53, 0x5a)};
const TFrameColors kActive{QColor(0x4f, 0x86, 0xbd), QColor(0x35, 0x68, 0x9c), QColor(0x1f, 0x47, 0x70),
                           QColor(0x7f, 0xaa, 0xd6), QColor(0x1b, 0x3b, 0x5c)};

constexpr int kFrame = 100;    // frame cell
constexpr int kBar = 22;       // caption bar with the top border
constexpr int kBorder = 4;

// A whole 100 x 100 window: caption bar with rounded top corners, 4-pixel
// borders, a transparent client hole.
QImage DrawFrame(const TFrameColors& c) {
    QImage img(kFrame, kFrame, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0.5, 0.5, kFrame - 1, kFrame - 1), 5, 5);
    QLinearGradient g(0, 0, 0, kBar);
    g.setColorAt(0, c.CaptionTop);
    g.setColorAt(1, c.CaptionBottom);
    p.setBrush(QColor(c.CaptionBottom));
    p.setPen(Qt::NoPen);
    p.drawPath(outer);
    // Square the bottom so the 4-pixel border keeps its width to the corner.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, kBar, kFrame, kFrame - kBar - 4), c.CaptionBottom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    p.setClipRect(QRect(0, 0, kFrame, kBar));
    p.setBrush(g);
    p.drawPath(outer);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.Outline, 1));
    p.drawPath(outer);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c.Highlight);
    p.drawLine(5, 1, kFrame - 6, 1);
    // The client hole and the dark line around it.
    p.setPen(c.Inner);
    p.drawRect(QRect(kBorder - 1, kBar - 1, kFrame - 2 * kBorder + 1, kFrame - kBar - kBorder + 1));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(kBorder, kBar, kFrame - 2 * kBorder, kFrame - kBar - kBorder), Qt::transparent);
    return img;
}

void DrawCross(QPainter& p, QRectF box, const QColor& ink) {
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    const double r = 3.5;
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
}

// The close button in five looks (inactive, inactive hot, active, active
// hot, pressed): the top-right 20 x 20 of the frame with a cross on it.
QImage DrawCloseButton(int look) {
    const bool active = look >= 2;
    const QImage frame = DrawFrame(active ? kActive : kInactive);
    QImage img = frame.copy(kFrame - 20, 0, 20, 20);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(1.5, 3.5, 14, 14);
    QColor ink = active ? QColor(Qt::white) : QColor(0xe6, 0xe9, 0xec);
    if (look == 1) p.setBrush(QColor(0xab, 0xb3, 0xbc));
    if (look == 3) p.setBrush(QColor(0xd6, 0x55, 0x4f));
    if (look == 4) {
        p.setBrush(QColor(0xa8, 0x3b, 0x36));
        ink = QColor(0xf3, 0xd6, 0xd4);
    }
    if (look == 1 || look == 3 || look == 4) {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(box, 3, 3);
    }
    DrawCross(p, box, ink);
    return img;
}

const QColor kTrack(0xe8, 0xeb, 0xee);
const QColor kTrackLine(0xcf, 0xd4, 0xda);
constexpr int kPart = 17;

// One scroll part: 0 left, 1 right, 2 horizontal thumb, 3 up, 4 down,
// 5 vertical thumb; looks 0 normal, 1 hot, 2 pressed.
QImage DrawScrollPart(int part, int look) {
    QImage img(kPart, kPart, QImage::Format_ARGB32_Premultiplied);
    img.fill(kTrack);
    QPainter p(&img);
    const bool vertical = part >= 3;
    p.setPen(kTrackLine);
    if (vertical)
        p.drawLine(0, 0, 0, kPart - 1);
    else
        p.drawLine(0, 0, kPart - 1, 0);
    p.setRenderHint(QPainter::Antialiasing, true);
    static const QColor arrowBg[3] = {kTrack, QColor(0xd9, 0xde, 0xe4), QColor(0xbb, 0xc3, 0xcc)};
    static const QColor arrowInk[3] = {QColor(0x6e, 0x78, 0x83), QColor(0x3c, 0x46, 0x51), QColor(0x25, 0x2c, 0x34)};
    static const QColor thumb[3] = {QColor(0xb2, 0xba, 0xc4), QColor(0x93, 0x9e, 0xaa), QColor(0x6f, 0x7c, 0x8a)};
    if (part == 2 || part == 5) {
        p.setPen(Qt::NoPen);
        p.setBrush(thumb[look]);
        const QRectF pill = vertical ? QRectF(4.5, 1.5, 9, 14) : QRectF(1.5, 4.5, 14, 9);
        p.drawRoundedRect(pill, 4, 4);
        return img;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(arrowBg[look]);
    p.drawRoundedRect(vertical ? QRectF(2, 1, 14, 15) : QRectF(1, 2, 15, 14), 3, 3);
    // A chevron pointing the way the part scrolls.
    QPointF a, b, c;
    const double m = 8.5, s = 3.0;
    switch (part) {
    case 0: a = {m + 1.5, m - s}; b = {m - 1.5, m}; c = {m + 1.5, m + s}; break;
    case 1: a = {m - 1.5, m - s}; b = {m + 1.5, m}; c = {m - 1.5, m + s}; break;
    case 3: a = {m - s, m + 1.5}; b = {m, m - 1.5}; c = {m + s, m + 1.5}; break;
    default: a = {m - s, m - 1.5}; b = {m, m + 1.5}; c = {m + s, m - 1.5}; break;
    }
    p.setPen(QPen(arrowInk[look], 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QList<QPointF>{a, b, c});
    return img;
}

QImage DrawScrollCorner() {
    QImage img(kPart, kPart, QImage::Format_ARGB32_Premultiplied);
    img.fill(kTrack);
    QPainter p(&img);
    p.setPen(kTrackLine);
    p.drawLine(0, 0, kPart - 1, 0);
    p.drawLine(0, 0, 0, kPart - 1);
    // Grip dots: the corner doubles as the resize grip of a pocket.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9c, 0xa6, 0xb1));
    for (int row = 0; row < 3; ++row)
        for (int col = 2 - row; col < 3; ++col) p.drawRect(5 + col * 3 + 1, 5 + row * 3 + 1, 2, 2);
    return img;
}

// ---- Toolbar and progress panel -------------------------------------------------
// Each is cut into a left cap, a middle tile and a right cap that lie side by
// side on the sheet, so one drawing, wider than its rounded corners, gives
// all three.

// The toolbar strip: 70 x 35 at (308, 115), caps 10 wide, the tile 50.
QImage DrawToolbarStrip() {
    QImage img(70, 35, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 35);
    g.setColorAt(0, QColor(0xf8, 0xfa, 0xfc));
    g.setColorAt(1, QColor(0xdf, 0xe5, 0xec));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawLine(0, 0, 69, 0);
    p.setPen(QColor(0xa9, 0xb4, 0xc0));
    p.drawLine(0, 34, 69, 34);
    p.setPen(QColor(0xc9, 0xd1, 0xda));
    p.drawLine(0, 1, 0, 33);
    p.drawLine(69, 1, 69, 33);
    return img;
}

// The progress panel: 30 x 100 at (308, 1), caps and tile 10 wide.
QImage DrawProgressPanel() {
    QImage img(30, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    g.setColorAt(1, QColor(0xe6, 0xeb, 0xf1));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x6f, 0x7d, 0x8c), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 99), 6, 6);
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1));
    p.drawLine(QPointF(6, 1.5), QPointF(24, 1.5));
    return img;
}

// A progress bar, 30 x 20: the empty track, or the filled bar.
QImage DrawProgressBar(bool filled) {
    QImage img(30, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, 20);
    if (filled) {
        g.setColorAt(0, QColor(0x6c, 0xad, 0xeb));
        g.setColorAt(1, QColor(0x2c, 0x74, 0xc0));
        p.setPen(QPen(QColor(0x1d, 0x55, 0x90), 1));
    } else {
        g.setColorAt(0, QColor(0xd5, 0xdc, 0xe4));
        g.setColorAt(1, QColor(0xee, 0xf1, 0xf5));
        p.setPen(QPen(QColor(0xa3, 0xae, 0xba), 1));
    }
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 19), 4, 4);
    return img;
}

// An empty sheet: every pixel not drawn stays transparent.
QImage NewSheet(int w, int h) {
    QImage sheet(w, h, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    return sheet;
}

QImage MakeWindowSheet() {
    QImage sheet = NewSheet(390, 170);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(1, 1, DrawFrame(kInactive));
    p.drawImage(103, 1, DrawFrame(kActive));
    for (int k = 0; k < 5; ++k) p.drawImage(2 + k * 23, 110, DrawCloseButton(k));
    for (int part = 0; part < 6; ++part)
        for (int look = 0; look < 3; ++look) p.drawImage(211 + look * 20, 1 + part * 20, DrawScrollPart(part, look));
    p.drawImage(276, 1, DrawScrollCorner());
    // Track strips: the painter repeats their first row (vertical) or first
    // column (horizontal) along the bar.
    QImage vtrack(kPart, 3, QImage::Format_ARGB32_Premultiplied);
    vtrack.fill(kTrack);
    for (int y = 0; y < 3; ++y) vtrack.setPixelColor(0, y, kTrackLine);
    p.drawImage(276, 21, vtrack);
    QImage htrack(3, kPart, QImage::Format_ARGB32_Premultiplied);
    htrack.fill(kTrack);
    for (int x = 0; x < 3; ++x) htrack.setPixelColor(x, 0, kTrackLine);
    p.drawImage(296, 1, htrack);
    p.drawImage(308, 115, DrawToolbarStrip());
    p.drawImage(308, 1, DrawProgressPanel());
    p.drawImage(340, 1, DrawProgressBar(true));
    p.drawImage(340, 22, DrawProgressBar(false));
    return sheet;
}

// ---- Glass sheet --------------------------------------------------------------

constexpr int kQuad = 93;
constexpr double kLensCentre = 120.0;  // from the window's corner, at the smallest glass
constexpr double kBezelInner = 111.5;  // the bezel starts here; inside it the lens shows
constexpr double kCornerRadius = 14.0;  // small enough that the grip lies on the bezel

// The top-left corner piece; the others are its mirror images. An opaque
// bezel between the rounded window corner and the lens circle, with a
// bright rim along the lens.
QImage DrawGlassCorner() {
    QImage img(kQuad, kQuad, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0.5, 0.5, 2 * kLensCentre - 1, 2 * kLensCentre - 1), kCornerRadius, kCornerRadius);
    QPainterPath lens;
    lens.addEllipse(QPointF(kLensCentre, kLensCentre), kBezelInner, kBezelInner);
    const QPainterPath bezel = outer.subtracted(lens);
    QLinearGradient g(0, 0, kQuad, kQuad);
    g.setColorAt(0, QColor(0x5a, 0x63, 0x6e));
    g.setColorAt(1, QColor(0x2c, 0x32, 0x3a));
    p.setPen(QPen(QColor(0x1d, 0x22, 0x28), 1));
    p.setBrush(g);
    p.drawPath(bezel);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc8, 0xd2, 0xdc), 2.5));
    p.drawEllipse(QPointF(kLensCentre, kLensCentre), kBezelInner + 1.5, kBezelInner + 1.5);
    p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 1));
    p.drawEllipse(QPointF(kLensCentre, kLensCentre), kBezelInner + 4, kBezelInner + 4);
    return img;
}

// The bottom-right piece also carries the resize grip: ridges in the
// lower-right triangle of its 21 x 21 square (67..87 across, 68..88 down).
void DrawGlassGrip(QImage& quad) {
    QPainter p(&quad);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xb9, 0xc3, 0xce), 1.4, Qt::SolidLine, Qt::RoundCap));
    const double x1 = 85.5, y1 = 86.5;
    for (int k = 1; k <= 3; ++k) {
        const double d = 4.5 * k;
        p.drawLine(QPointF(x1 - d, y1), QPointF(x1, y1 - d));
    }
}

// Round glass buttons; looks 0 normal, 1 hot, 2 pressed.
QImage DrawGlassButton(int size, int look, const QString& label) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    static const QColor face[3] = {QColor(0x46, 0x4f, 0x5a), QColor(0x3d, 0x6f, 0xa3), QColor(0x27, 0x4d, 0x75)};
    static const QColor ink[3] = {QColor(0xdd, 0xe3, 0xe9), QColor(Qt::white), QColor(0xc4, 0xd4, 0xe4)};
    QRadialGradient g(size * 0.4, size * 0.35, size * 0.7);
    g.setColorAt(0, face[look].lighter(135));
    g.setColorAt(1, face[look]);
    p.setBrush(g);
    p.setPen(QPen(QColor(0xb9, 0xc3, 0xce), 1));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    if (label.isEmpty()) {
        DrawCross(p, QRectF(0, 0, size, size), ink[look]);
        return img;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink[look]);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, label);
    return img;
}

QImage MakeGlassSheet() {
    QImage sheet = NewSheet(290, 189);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage tl = DrawGlassCorner();
    QImage br = tl.mirrored(true, true);
    DrawGlassGrip(br);
    p.drawImage(0, 0, tl);
    p.drawImage(96, 0, tl.mirrored(true, false));
    p.drawImage(0, 96, tl.mirrored(false, true));
    p.drawImage(96, 96, br);
    for (int look = 0; look < 3; ++look) {
        p.drawImage(196 + look * 17, 2, DrawGlassButton(14, look, QString()));
        p.drawImage(196 + look * 30, 25, DrawGlassButton(27, look, QStringLiteral("\u00d72")));
        p.drawImage(196 + look * 30, 55, DrawGlassButton(27, look, QStringLiteral("\u00d73")));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    return px::RunPictureTool(argc, argv, "make-skins",
                              {{"WindowSkin.png", [](const QString&) { return MakeWindowSheet(); }},
                               {"GlassSkin.png", [](const QString&) { return MakeGlassSheet(); }}});
}
