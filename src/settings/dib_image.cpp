// Copies between our bitmaps and the toolkit's images.
#include "settings/dib_image.h"

#include <cstring>

namespace px {

// Bytes are copied in their stored order with no channel swap. A 3-byte row is copied in one
// memcpy; for any other pixel size, the first three bytes of each pixel are kept and the rest
// dropped.
QImage DibToImage(const TDib& dib) {
    if (dib.Width <= 0 || dib.Height <= 0 || !dib.Bits) return {};
    QImage image(dib.Width, dib.Height, QImage::Format_BGR888);
    if (image.isNull()) return {};  // no memory for it
    for (int32_t y = 0; y < dib.Height; ++y) {
        const uint8_t* src = DibPixelPtr(dib, 0, y);
        uint8_t* dst = image.scanLine(y);
        if (dib.BytesPerPixel == 3) {
            std::memcpy(dst, src, static_cast<size_t>(dib.Width) * 3);
            continue;
        }
        for (int32_t x = 0; x < dib.Width; ++x, src += dib.BytesPerPixel, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return image;
}

// A width mismatch after DibCreate24 is taken as failure to create the record. Converting to
// BGR888 makes each scanline exactly width × 3 bytes, ready for a straight memcpy.
bool ImageToDib(const QImage& image, TDib& dib) {
    if (image.isNull()) return false;
    DibCreate24(dib, image.width(), image.height());  // its result is only the alpha flag
    if (dib.Width != image.width()) return false;
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    for (int32_t y = 0; y < dib.Height; ++y)
        std::memcpy(DibPixelPtr(dib, 0, y), bgr.constScanLine(y), static_cast<size_t>(dib.Width) * 3);
    return true;
}

}  // namespace px
