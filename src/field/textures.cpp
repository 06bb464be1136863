// Loading the texture buttons for the colour picker.
#include "field/textures.h"

#include "imaging/picture.h"

namespace px {

namespace {

std::string TextureFile(const std::string& dir, int32_t code, std::string_view suffix) {
    if (!IsTextureIndex(code)) return {};
    return dir + std::string(TextureNames[static_cast<size_t>(code - kFirstTextureCode)]) + std::string(suffix);
}

}  // namespace

std::string TextureButtonPath(const std::string& bkgPicsDir, int32_t code) {
    return TextureFile(bkgPicsDir, code, "-but.jpg");
}

std::string TextureBackgroundPath(const std::string& bkgPicsDir, int32_t code) {
    return TextureFile(bkgPicsDir, code, "-1600.jpg");
}

void LoadTextureButtons(TTextureButtons& buttons, const std::string& bkgPicsDir) {
    for (int32_t k = 0; k < kTextureCount; ++k) {
        TDib& button = buttons[static_cast<size_t>(k)];
        DibFree(button);
        TImage loader;
        // No error box: a texture without its button is still offered, as
        // an empty cell, and the background itself may yet load.
        if (!ImageLoadJpegFile(loader, TextureButtonPath(bkgPicsDir, kFirstTextureCode + k), false)) continue;
        if (loader.Bitmap) DibCreateFromBitmap(button, *loader.Bitmap);
        ImageReleaseBitmap(loader);
    }
}

void FreeTextureButtons(TTextureButtons& buttons) {
    for (TDib& button : buttons) DibFree(button);
}

}  // namespace px
