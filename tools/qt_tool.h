#pragma once
// The frame our Qt drawing tools share: an offscreen application, one
// argument (the output folder) and the pictures written as PNG files, each
// through a temporary file renamed over its target.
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

inline bool SavePngReplacing(const QImage& image, const QString& path) {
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
