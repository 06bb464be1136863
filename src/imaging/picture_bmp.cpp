// Our own BMP reader and writer. The reader takes every layout Windows
// bitmaps come in (core and info headers up to version 5; 1, 4, 8, 16, 24
// and 32 bits; bit fields; RLE4 and RLE8; rows bottom-up or top-down) and
// always produces a 24-bit bitmap. Every size and offset is checked against
// the bytes present before it is used.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "imaging/picture.h"

namespace px {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
static_assert(kFileHeaderSize + kInfoHeaderSize == 54);

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A bit-field mask we can read: one run of at most 8 bits (or none, for a
// channel the picture leaves out). Gaps or wider channels would need a
// conversion we do not do, and read as they stand they give wrong colours.
bool MaskUsable(uint32_t mask) {
    if (mask == 0) return true;
    const uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0 && std::popcount(mask) <= 8;
}

// One colour channel packed in a 16- or 32-bit pixel.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit Channel(uint32_t mask) : Mask(mask) {
        if (mask) {
            Shift = std::countr_zero(mask);
            Bits = std::popcount(mask);
        }
    }
    // Scaled to 0..255 by repeating the high bits into the low ones.
    uint8_t Get(uint32_t pixel) const {
        if (!Bits) return 0;
        uint32_t v = (pixel & Mask) >> Shift;
        if (Bits == 8) return static_cast<uint8_t>(v);
        uint32_t out = 0;
        for (int have = 0; have < 8; have += Bits) {
            const int shift = 8 - have - Bits;
            out |= shift >= 0 ? (v << shift) : (v >> -shift);
        }
        return static_cast<uint8_t>(out);
    }
};

struct Bgr {
    uint8_t B = 0, G = 0, R = 0;
};

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// RLE8 or RLE4 data straight into the bitmap, which holds palette colour 0
// wherever the data skips pixels. Rows count from the bottom, as the file
// stores them and as memory holds them.
bool DecodeRle(const uint8_t* p, size_t size, bool rle4, const Bgr* palette, TBitmap& bmp, std::string* error) {
    const int32_t width = bmp.Width, height = bmp.Height;
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* out = bmp.Pixels.get() + static_cast<size_t>(r) * static_cast<size_t>(bmp.WidthBytes);
        for (int32_t x = 0; x < width; ++x, out += 3) {
            out[0] = palette[0].B;
            out[1] = palette[0].G;
            out[2] = palette[0].R;
        }
    }
    int64_t x = 0;
    int64_t y = 0;
    size_t i = 0;
    auto put = [&](uint8_t v) {
        if (x < width && y < height) {
            uint8_t* out = bmp.Pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(bmp.WidthBytes) +
                           static_cast<size_t>(x) * 3;
            out[0] = palette[v].B;
            out[1] = palette[v].G;
            out[2] = palette[v].R;
        }
        ++x;
    };
    while (y < height) {
        if (size - i < 2) return Fail(error, "BMP data ends too early");
        const uint8_t n = p[i];
        const uint8_t v = p[i + 1];
        i += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k) put(rle4 ? ((k & 1) ? (v & 0x0F) : (v >> 4)) : v);
        } else if (v == 0) {  // end of line
            x = 0;
            ++y;
        } else if (v == 1) {  // end of picture
            return true;
        } else if (v == 2) {  // move right and up
            if (size - i < 2) return Fail(error, "BMP data ends too early");
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {  // v literal pixels, padded to a 16-bit boundary
            const size_t bytes = rle4 ? (v + 1u) / 2u : v;
            const size_t padded = (bytes + 1u) & ~size_t{1};
            if (size - i < bytes) return Fail(error, "BMP data ends too early");
            for (int k = 0; k < v; ++k) put(rle4 ? ((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
            i += std::min(padded, size - i);
        }
    }
    return true;
}

}  // namespace

bool ReadBmpSize(std::span<const uint8_t> d, int64_t& width, int64_t& height) {
    if (d.size() < kFileHeaderSize + 12 || d[0] != 'B' || d[1] != 'M') return false;
    const uint8_t* h = d.data() + kFileHeaderSize;
    if (U32(h) == 12) {  // the old core header: 16-bit sizes
        width = U16(h + 4);
        height = U16(h + 6);
    } else {
        width = I32(h + 4);
        height = std::abs(int64_t{I32(h + 8)});
    }
    return true;
}

std::unique_ptr<TBitmap> DecodeBmp(std::span<const uint8_t> data, std::string* error) {
    const uint8_t* d = data.data();
    const size_t size = data.size();
    if (size < kFileHeaderSize + 12 || d[0] != 'B' || d[1] != 'M') {
        Fail(error, "not a BMP file");
        return nullptr;
    }
    const uint32_t offBits = U32(d + 10);
    const uint32_t hdrSize = U32(d + 14);
    if (hdrSize < 12 || hdrSize > size - kFileHeaderSize) {
        Fail(error, "bad BMP header");
        return nullptr;
    }
    const uint8_t* h = d + kFileHeaderSize;

    int64_t width = 0;
    int64_t height = 0;
    int bpp = 0;
    uint32_t compression = kBiRgb;
    uint32_t clrUsed = 0;
    size_t paletteEntry = 4;
    uint32_t masks[3] = {0, 0, 0};
    bool haveMasks = false;
    size_t afterHeader = kFileHeaderSize + hdrSize;

    if (hdrSize == 12) {  // the old core header
        width = U16(h + 4);
        height = U16(h + 6);
        bpp = U16(h + 10);
        paletteEntry = 3;
    } else if (hdrSize == 40 || hdrSize == 52 || hdrSize == 56 || hdrSize == 108 || hdrSize == 124) {
        width = I32(h + 4);
        height = I32(h + 8);
        bpp = U16(h + 14);
        compression = U32(h + 16);
        clrUsed = U32(h + 32);
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            const uint8_t* m = h + 40;
            if (hdrSize == 40) {
                // The masks follow the header.
                const size_t maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
                if (size - afterHeader < maskBytes) {
                    Fail(error, "BMP data ends too early");
                    return nullptr;
                }
                m = d + afterHeader;
                afterHeader += maskBytes;
            }
            masks[0] = U32(m);
            masks[1] = U32(m + 4);
            masks[2] = U32(m + 8);
            haveMasks = true;
            if (!MaskUsable(masks[0]) || !MaskUsable(masks[1]) || !MaskUsable(masks[2])) {
                Fail(error, "unsupported BMP bit fields");
                return nullptr;
            }
        }
    } else {
        Fail(error, "unsupported BMP header");
        return nullptr;
    }

    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels) {
        Fail(error, "bad BMP size");
        return nullptr;
    }
    const bool okFormat = (compression == kBiRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 ||
                                                     bpp == 24 || bpp == 32)) ||
                          (compression == kBiRle8 && bpp == 8 && !topDown) ||
                          (compression == kBiRle4 && bpp == 4 && !topDown) ||
                          ((compression == kBiBitfields || compression == kBiAlphaBitfields) &&
                           (bpp == 16 || bpp == 32));
    if (!okFormat) {
        Fail(error, "unsupported BMP format");
        return nullptr;
    }

    // Palette: 2^bpp entries unless the header says fewer; indices past the
    // end of the palette show black.
    Bgr palette[256];
    if (bpp <= 8) {
        const uint32_t maxEntries = 1u << bpp;
        const uint32_t entries = (clrUsed == 0 || clrUsed > maxEntries) ? maxEntries : clrUsed;
        const size_t bytes = static_cast<size_t>(entries) * paletteEntry;
        if (size - afterHeader < bytes) {
            Fail(error, "BMP data ends too early");
            return nullptr;
        }
        for (uint32_t k = 0; k < entries; ++k) {
            const uint8_t* e = d + afterHeader + k * paletteEntry;
            palette[k] = Bgr{e[0], e[1], e[2]};
        }
        afterHeader += bytes;
    }
    // The pixels start where the file header says when that lies between
    // the palette and the end of the file; some writers leave it 0 or point
    // it elsewhere, and then the pixels follow the palette.
    const size_t pixelsAt = (offBits >= afterHeader && offBits < size) ? offBits : afterHeader;
    if (pixelsAt >= size) {
        Fail(error, "BMP data ends too early");
        return nullptr;
    }
    const uint8_t* px = d + pixelsAt;
    const size_t pxSize = size - pixelsAt;

    const int32_t w = static_cast<int32_t>(width);
    const int32_t hgt = static_cast<int32_t>(height);
    std::unique_ptr<TBitmap> bmp;
    auto makeBitmap = [&]() {
        bmp = TBitmap::Create(w, hgt, 24);
        if (!bmp) Fail(error, "out of memory");
        return bmp != nullptr;
    };
    // File row r (in file order) lands in bitmap memory row: the same for
    // bottom-up files, mirrored for top-down ones (memory is bottom-up).
    auto dstRow = [&](int32_t r) {
        const int32_t memRow = topDown ? hgt - 1 - r : r;
        return bmp->Pixels.get() + static_cast<size_t>(memRow) * bmp->WidthBytes;
    };

    if (compression == kBiRle8 || compression == kBiRle4) {
        if (!makeBitmap()) return nullptr;
        if (!DecodeRle(px, pxSize, compression == kBiRle4, palette, *bmp, error)) return nullptr;
        return bmp;
    }

    const int64_t rowBytes = ((width * bpp + 31) / 32) * 4;
    if (static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height) > pxSize) {
        Fail(error, "BMP data ends too early");
        return nullptr;
    }
    if (!makeBitmap()) return nullptr;

    if (!haveMasks) {
        if (bpp == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (bpp == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    for (int32_t r = 0; r < hgt; ++r) {
        const uint8_t* in = px + static_cast<size_t>(r) * static_cast<size_t>(rowBytes);
        uint8_t* out = dstRow(r);
        switch (bpp) {
            case 24:
                std::memcpy(out, in, static_cast<size_t>(w) * 3);
                break;
            case 32:
            case 16:
                if (bpp == 32 && !haveMasks) {
                    for (int32_t x = 0; x < w; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
                    break;
                }
                for (int32_t x = 0; x < w; ++x, out += 3) {
                    const uint32_t v = bpp == 32 ? U32(in + 4 * x) : U16(in + 2 * x);
                    out[0] = blue.Get(v);
                    out[1] = green.Get(v);
                    out[2] = red.Get(v);
                }
                break;
            default: {  // 1, 4 or 8 bits: palette indices, high bits first
                const int perByte = 8 / bpp;
                const uint8_t mask = static_cast<uint8_t>((1u << bpp) - 1);
                for (int32_t x = 0; x < w; ++x, out += 3) {
                    const uint8_t byte = in[x / perByte];
                    const int shift = 8 - bpp * (x % perByte + 1);
                    const Bgr c = palette[(byte >> shift) & mask];
                    out[0] = c.B;
                    out[1] = c.G;
                    out[2] = c.R;
                }
                break;
            }
        }
    }
    return bmp;
}

std::vector<uint8_t> EncodeBmp(const TDib& dib) {
    if (dib.Width <= 0 || dib.Height <= 0 || !dib.Bits || (dib.BytesPerPixel != 3 && dib.BytesPerPixel != 4))
        return {};
    const size_t pixelBytes = static_cast<size_t>(dib.Width) * dib.BytesPerPixel;
    const size_t rowBytes = (pixelBytes + 3) & ~size_t{3};
    if (static_cast<size_t>(dib.Stride) < pixelBytes) return {};
    const uint64_t imageBytes = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(dib.Height);
    const uint64_t fileBytes = kFileHeaderSize + kInfoHeaderSize + imageBytes;
    if (fileBytes > std::numeric_limits<uint32_t>::max()) return {};

    std::vector<uint8_t> out;
    try {
        out.assign(static_cast<size_t>(fileBytes), 0);
    } catch (...) {
        return {};
    }
    uint8_t* p = out.data();
    // File header: "BM", file size, two reserved words, offset of the pixels.
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<uint32_t>(fileBytes));
    PutU32(p + 10, kFileHeaderSize + kInfoHeaderSize);
    // Info header: size, width, height (positive: rows bottom-up), one plane,
    // bits per pixel, no compression, image size; resolution and palette
    // counts stay zero.
    uint8_t* h = p + kFileHeaderSize;
    PutU32(h, kInfoHeaderSize);
    PutU32(h + 4, static_cast<uint32_t>(dib.Width));
    PutU32(h + 8, static_cast<uint32_t>(dib.Height));
    PutU16(h + 12, 1);
    PutU16(h + 14, static_cast<uint32_t>(dib.BytesPerPixel * 8));
    PutU32(h + 16, kBiRgb);
    PutU32(h + 20, static_cast<uint32_t>(imageBytes));
    // Memory rows are bottom-up, as the file wants them; padding is written
    // as zero whatever the record holds there.
    uint8_t* dst = h + kInfoHeaderSize;
    for (int32_t r = 0; r < dib.Height; ++r, dst += rowBytes)
        std::memcpy(dst, dib.Bits + static_cast<size_t>(r) * dib.Stride, pixelBytes);
    return out;
}

}  // namespace px
