// Window backgrounds and the one texture held for them.
#include "field/winbkg.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "imaging/dib.h"
#include "imaging/picture.h"

namespace px {

namespace {

// A texture picture is ours, but a broken or huge file must not take the
// game down: anything beyond this is refused.
constexpr std::streamoff kMaxTextureFileSize = 64 << 20;

// Reads the whole file into memory and decodes it. Returns null when the file cannot be opened, is
// empty, is over the size cap or cannot be read in full. Opening at the end lets tellg give the
// size before seeking back to the start.
std::unique_ptr<TBitmap> ReadJpegFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxTextureFileSize) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    return DecodeJpeg(bytes);
}

}  // namespace

bool LoadBkgTexture(TBkgTexture& tex, int32_t code, const TBkgSource& source) {
    if (!IsTextureIndex(code) || source.Width <= 0 || source.Height <= 0) return false;
    // Reuse needs both the code and the size to match, so a new source size reloads even the same
    // texture at the new size.
    if (tex.Code == code && tex.Pic.Dib.Width == source.Width && tex.Pic.Dib.Height == source.Height) return true;
    // Cleared before loading, so any failure below leaves tex holding no texture.
    tex.Code = 0;
    DibFree(tex.Pic.Dib);
    const std::string name(TextureNames[static_cast<size_t>(code - kFirstTextureCode)]);
    std::unique_ptr<TBitmap> bmp = ReadJpegFile(source.BkgPicsDir + name + "-1600.jpg");
    if (!bmp) return false;
    TDib decoded;
    DibCreateFromBitmap(decoded, *bmp);
    bmp.reset();
    if (decoded.Width <= 0) return false;
    // A picture already at the target size is taken over as it is. Any other size is resampled
    // into a fresh 24-bit dib, and the decoded one is freed.
    if (decoded.Width == source.Width && decoded.Height == source.Height) {
        tex.Pic.Dib = decoded;
    } else {
        DibCreate24(tex.Pic.Dib, source.Width, source.Height);
        if (tex.Pic.Dib.Width > 0) DibResize(tex.Pic.Dib, decoded);
        DibFree(decoded);
        if (tex.Pic.Dib.Width <= 0) return false;
    }
    tex.Code = code;
    return true;
}

void SetWindowBkg(TFieldWindows& field, TBkgBlock& bkg, TBkgTexture& tex, const TBkgSource& source, int32_t i,
                  int32_t value) {
    if (i < 0 || i >= static_cast<int32_t>(bkg.WinBkg.size())) return;
    // A texture that fails to load is stored as the default grey in both places rather than as its
    // code.
    if (IsTextureIndex(value) && !LoadBkgTexture(tex, value, source)) value = kDefaultWinBkg;
    bkg.WinBkg[static_cast<size_t>(i)] = value;
    field.Wins[static_cast<size_t>(i)].Bkg = value;
}

void ApplyWindowBkgs(TFieldWindows& field, TBkgBlock& bkg, TBkgTexture& tex, const TBkgSource& source) {
    // The first pass keeps only the first texture code met. For example, WinBkg {0x989898, 12, 15,
    // 12} keeps 12 in windows 1 and 3 and turns window 2 grey.
    int32_t texture = 0;
    for (int32_t& v : bkg.WinBkg) {
        if (!IsTextureIndex(v)) continue;
        if (texture == 0) texture = v;
        else if (v != texture) v = kDefaultWinBkg;
    }
    // If that texture will not load, every window holding it falls back to grey as well.
    if (texture != 0 && !LoadBkgTexture(tex, texture, source))
        for (int32_t& v : bkg.WinBkg)
            if (v == texture) v = kDefaultWinBkg;
    // Writes each value into both the block and its window. A texture code left here was just
    // loaded at this size, so the reuse check in LoadBkgTexture returns at once.
    for (int32_t i = 0; i < static_cast<int32_t>(bkg.WinBkg.size()); ++i)
        SetWindowBkg(field, bkg, tex, source, i, bkg.WinBkg[static_cast<size_t>(i)]);
}

}  // namespace px
