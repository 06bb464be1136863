#pragma once
// The field tests' real cut, with the field's pictures saved to look at.
#include <QImage>

#include <cstring>

#include "field/render_fixture.h"

namespace px::testing {

inline QImage ToImage(const TDib& d) {
    QImage img(d.Width, d.Height, QImage::Format_BGR888);
    for (int32_t y = 0; y < d.Height; ++y)
        std::memcpy(img.scanLine(y), DibPixelPtr(d, 0, y), static_cast<size_t>(d.Width) * 3);
    return img;
}

// Writes the picture when PX_SHOTS names a folder.
inline void SaveShot(const QImage& img, const std::string& name) {
    const char* dir = std::getenv("PX_SHOTS");
    if (dir && *dir) img.save(QString::fromStdString(std::string(dir) + "/" + name));
}

}  // namespace px::testing
