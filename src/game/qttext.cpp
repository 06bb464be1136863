// Text measured and drawn with Qt into TDibs.
#include "game/qttext.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>

namespace px {

namespace {

QFont MakeFont(const TTextFont& f) {
    QFont font(QString::fromStdString(f.Family));
    // A size below 1 is raised to 1, so a zero or negative size still builds a font.
    font.setPixelSize(std::max(f.PixelSize, 1));
    font.setBold(f.Bold);
    // Hinting differs between font setups; without it the ink stays the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Under DT_SINGLELINE each CR and each LF becomes a space, so a CRLF pair gives two spaces.
// Otherwise the text is unchanged.
QString Prepare(const std::string& text, uint32_t flags) {
    QString s = QString::fromStdString(text);
    if (flags & DT_SINGLELINE) {
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return s;
}

}  // namespace

void MeasureText(const std::string& text, const TTextFont& font, uint32_t flags, TPoint& size, int32_t wrapWidth) {
    const QFontMetrics fm(MakeFont(font));
    const QString s = Prepare(text, flags);
    int qtFlags = (flags & DT_SINGLELINE) ? Qt::TextSingleLine : 0;
    int width = 0;
    // Wrapping needs DT_WORDBREAK, no DT_SINGLELINE and a positive wrapWidth. Otherwise the width
    // stays 0.
    if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE) && wrapWidth > 0) {
        qtFlags |= Qt::TextWordWrap;
        width = wrapWidth;
    }
    // With width 0, boundingRect gives the text's natural extent. With word wrap, lines break at
    // wrapWidth and the height grows.
    const QRect r = fm.boundingRect(QRect(0, 0, width, 0), qtFlags, s);
    size = TPoint{r.width(), r.height()};
}

int32_t TextAdvance(const std::string& text, const TTextFont& font) {
    // The text is always measured as one line, with line breaks turned into spaces.
    return QFontMetrics(MakeFont(font)).horizontalAdvance(Prepare(text, DT_SINGLELINE));
}

TBox RenderTextInk(const TDib& dib, const std::string& text, const TTextFont& font, int32_t maxWidth,
                   uint32_t flags) {
    TBox ink;
    // Only 4-byte pixels with bits are drawn into. Otherwise the bitmap is left untouched and the
    // box is returned empty.
    if (dib.Width <= 0 || dib.BytesPerPixel != 4 || !dib.Bits) return ink;
    // The clear comes before the width and text checks, so empty text still leaves a blank bitmap.
    std::memset(dib.Bits, 0, static_cast<size_t>(dib.ImageSize));
    const int32_t width = std::min(maxWidth, dib.Width);
    if (width <= 0 || text.empty()) return ink;

    const QFont qfont = MakeFont(font);
    QString s = Prepare(text, flags);
    // The text is shortened to fit the clipped width, not maxWidth, when maxWidth is wider than
    // the bitmap.
    if (flags & DT_END_ELLIPSIS) s = QFontMetrics(qfont).elidedText(s, Qt::ElideRight, width);
    QImage img(dib.Width, dib.Height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(qfont);
        p.setPen(Qt::white);
        p.setClipRect(0, 0, width, dib.Height);
        const int qtFlags = Qt::AlignLeft | Qt::AlignTop | ((flags & DT_SINGLELINE) ? Qt::TextSingleLine : 0);
        p.drawText(QRect(0, 0, width, dib.Height), qtFlags, s);
    }
    // Our rows run bottom-up; the toolkit's top-down.
    for (int32_t y = 0; y < dib.Height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uint8_t* dst = DibPixelPtr(dib, 0, y);
        for (int32_t x = 0; x < dib.Width; ++x, dst += 4) {
            // Because the pen is white, only the alpha carries the antialiased coverage, and the
            // colour channels are ignored.
            const int a = qAlpha(src[x]);
            if (a == 0) continue;
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = static_cast<uint8_t>(a);
            // The ink box grows by each pixel with nonzero alpha, using the same x and y the loop
            // walks.
            BoxInclude(ink, x, y, x, y);
        }
    }
    return ink;
}

}  // namespace px
