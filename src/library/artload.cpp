// Reading the compiled-in pictures.
#include "library/artload.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <span>

#include "imaging/picture.h"

namespace px {

// Decodes the resource's bytes as PNG, then either takes a 24-bit result as it stands or copies it
// pixel by pixel into a new 24-bit TDib; dib is freed and replaced only on success.
bool LoadArt(TDib& dib, const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    TDib loaded;
    DibInit(loaded);
    // A decode with no width also counts as failure.
    if (!DibLoadPngMemory(loaded, data) || loaded.Width <= 0) {
        DibFree(loaded);
        return false;
    }
    if (loaded.BytesPerPixel == 3) {
        DibFree(dib);
        // dib takes over loaded's pixels, so loaded is not freed on this path.
        dib = loaded;
        return true;
    }
    TDib wide;
    DibInit(wide);
    const bool ok = DibCreate24(wide, loaded.Width, loaded.Height) && wide.Width == loaded.Width;
    if (ok)
        for (int32_t y = 0; y < loaded.Height; ++y)
            for (int32_t x = 0; x < loaded.Width; ++x) DibSetPixel(wide, x, y, DibGetPixel(loaded, x, y));
    // wide is kept when the copy succeeded, since it becomes dib.
    DibFree(loaded);
    if (!ok) {
        DibFree(wide);
        return false;
    }
    DibFree(dib);
    dib = wide;
    return true;
}

}  // namespace px
