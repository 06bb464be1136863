#pragma once
// The frame our Qt drawing tools share: an offscreen application, one
// argument (the output folder) and the pictures written as PNG files, each
// through a temporary file renamed over its target.
//
// The tools draw premultiplied and leave the last step, back to the straight
// colour a PNG holds, to StraightAlpha below: the toolkit's own conversion
// divides by alpha through an approximate reciprocal whose last bits differ
// between processor makers, so the same drawing came out with channels one
// apart on different machines.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tool_files.h"

namespace px {

struct TToolPicture {
    const char* File;                          // name in the output folder
    std::function<QImage(const QString& dir)> Draw;  // dir: the output folder, for pictures drawn from others
};

// Straight colour from premultiplied, each channel rounded to nearest
// (halves up) in integers: the same bytes on every processor.
inline QImage StraightAlpha(const QImage& image) {
    const QImage pm = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(pm.size(), QImage::Format_ARGB32);
    if (pm.isNull() || out.isNull()) return {};
    for (int y = 0; y < pm.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pm.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < pm.width(); ++x) {
            const QRgb c = in[x];
            const int a = qAlpha(c);
            if (a == 0 || a == 255) {
                row[x] = a == 0 ? 0 : c;
                continue;
            }
            auto straight = [a](int v) { return v >= a ? 255 : (v * 255 + a / 2) / a; };
            row[x] = qRgba(straight(qRed(c)), straight(qGreen(c)), straight(qBlue(c)), a);
        }
    }
    return out;
}

inline bool SavePngReplacing(const QImage& drawn, const QString& path) {
    const QImage image = drawn.hasAlphaChannel() ? StraightAlpha(drawn) : drawn;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    return SaveReplacing(path.toStdString(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The whole main() of a tool: usage 2, a picture that cannot be written 1.
inline int RunPictureTool(int argc, char** argv, const char* tool, const std::vector<TToolPicture>& pictures) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", tool);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (const TToolPicture& p : pictures)
        if (!SavePngReplacing(p.Draw(dir), dir + QStringLiteral("/") + QString::fromLatin1(p.File))) {
            std::fprintf(stderr, "%s: cannot write %s into %s\n", tool, p.File, argv[1]);
            return 1;
        }
    return 0;
}

}  // namespace px
