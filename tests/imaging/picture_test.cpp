#include "imaging/picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "imaging/dib.h"
#include "imaging/draw.h"
#include "helpers_tempdir.h"
#include "imaging/helpers.h"
#include "support/jpeg_writer.h"
#include "support/vmpeak.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// ---- Fixture makers ------------------------------------------------------

// The colour of a test picture at (x, y): four quadrants, so a flipped,
// mirrored or channel-swapped decode shows.
TColor Quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom) return 0x0000FF;  // red
    if (right && !bottom) return 0x00FF00;   // green
    if (!right && bottom) return 0xFF0000;   // blue
    return 0xFFFFFF;
}

struct JpegSpec {
    int w = 61, h = 47;
    J_COLOR_SPACE space = JCS_RGB;
    bool progressive = false;
    int quality = 100;
    // Each channel a ramp across the picture at its own rate, in place of
    // the quadrants, so the channels' products cover many values.
    bool ramps = false;
    bool adobeMarker = true;  // written for CMYK by default
};

// Encodes a quadrant picture, every component at full resolution.
Bytes MakeJpeg(const JpegSpec& s) {
    const int comps = s.space == JCS_GRAYSCALE ? 1 : (s.space == JCS_CMYK ? 4 : 3);
    const testjpeg::TJpegOptions o{s.space, s.quality, s.progressive, true, s.adobeMarker};
    return testjpeg::EncodeJpeg(s.w, s.h, o, [&](int y, unsigned char* row) {
        for (int x = 0; x < s.w; ++x) {
            const TColor q = Quadrant(x, y, s.w, s.h);
            const int r = q & 0xFF, g = (q >> 8) & 0xFF, b = (q >> 16) & 0xFF;
            unsigned char* p = row + static_cast<size_t>(x) * comps;
            if (s.ramps) {
                for (int k = 0; k < comps; ++k) p[k] = static_cast<unsigned char>((x * (3 + k) + y * (7 - k)) & 0xFF);
            } else if (s.space == JCS_GRAYSCALE) {
                p[0] = static_cast<unsigned char>((r + g + b) / 3);
            } else if (s.space == JCS_CMYK) {
                // Adobe's inverted inks: 255 means no ink.
                p[0] = static_cast<unsigned char>(r);
                p[1] = static_cast<unsigned char>(g);
                p[2] = static_cast<unsigned char>(b);
                p[3] = 255;
            } else {
                p[0] = static_cast<unsigned char>(r);
                p[1] = static_cast<unsigned char>(g);
                p[2] = static_cast<unsigned char>(b);
            }
        }
    });
}

// Offset of the first frame header (SOF0 or SOF2) of a JPEG.
size_t FindSof(const Bytes& j) {
    for (size_t i = 2; i + 9 < j.size(); ++i)
        if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) return i;
    return 0;
}

// A picture's channel values: distinct per pixel, with alpha running
// across so every alpha byte is checked.
uint8_t Chan(int x, int y, int c) { return static_cast<uint8_t>((x * 7 + y * 13 + c * 71) & 0xFF); }

// A PNG in the given simplified-API format. 8-bit direct colour pictures
// take their channel values from Chan() (alpha in channel 3); the others
// (grey, palette, 16-bit) only need to exist.
Bytes MakePng(int w, int h, png_uint_32 format) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = format;
    const bool mapped = format & PNG_FORMAT_FLAG_COLORMAP;
    const size_t n = mapped ? 1 : PNG_IMAGE_SAMPLE_CHANNELS(format) * PNG_IMAGE_SAMPLE_COMPONENT_SIZE(format);
    std::vector<uint8_t> colormap(256 * 3);
    if (mapped) {
        img.colormap_entries = 256;
        for (size_t i = 0; i < colormap.size(); ++i) colormap[i] = static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (size_t c = 0; c < n; ++c) pixels[(static_cast<size_t>(y) * w + x) * n + c] = Chan(x, y, static_cast<int>(c));
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, colormap.data()));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, colormap.data()));
    out.resize(size);
    return out;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    const auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    be32(static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Deterministic byte flips for the no-crash runs.
Bytes Mutate(const Bytes& in, uint32_t seed, size_t keepPrefix) {
    Bytes out = in;
    uint32_t s = seed;
    for (int k = 0; k < 4; ++k) {
        s = s * 134775813u + 1;
        const size_t at = keepPrefix + (s >> 8) % (out.size() - keepPrefix);
        s = s * 134775813u + 1;
        out[at] = static_cast<uint8_t>(s >> 24);
    }
    return out;
}

TColor PixelOf(const TBitmap& bmp, int x, int y) {
    TDib view;
    DibAttach(const_cast<TBitmap*>(&bmp), view);
    return DibGetPixel(view, x, y);
}

bool Near(TColor a, TColor b, int tol) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) > tol) return false;
    return true;
}

// ---- JPEG ----------------------------------------------------------------

TEST(Jpeg, DecodesEveryKindTheRightWayUp) {
    const struct {
        const char* name;
        JpegSpec spec;
        bool grey;
    } cases[] = {
        {"baseline", {}, false},
        {"progressive", {61, 47, JCS_RGB, true}, false},
        {"greyscale", {61, 47, JCS_GRAYSCALE}, true},
        {"cmyk", {61, 47, JCS_CMYK}, false},
        {"one-pixel", {1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto bmp = DecodeJpeg(MakeJpeg(c.spec), &error);
        ASSERT_NE(bmp, nullptr) << error;
        EXPECT_EQ(bmp->Width, c.spec.w);
        EXPECT_EQ(bmp->Height, c.spec.h);
        EXPECT_EQ(bmp->BitsPerPixel, 24);
        // The middle of each quadrant, away from the blocks along the edges.
        const int w = c.spec.w, h = c.spec.h;
        const int xs[] = {w / 4, w * 3 / 4}, ys[] = {h / 4, h * 3 / 4};
        for (int y : ys)
            for (int x : xs) {
                TColor want = Quadrant(x, y, w, h);
                if (c.grey) {
                    const int v = ((want & 0xFF) + ((want >> 8) & 0xFF) + ((want >> 16) & 0xFF)) / 3;
                    want = v | (v << 8) | (v << 16);
                }
                EXPECT_TRUE(Near(PixelOf(*bmp, x, y), want, 4))
                    << x << "," << y << " got " << std::hex << PixelOf(*bmp, x, y) << " want " << want;
            }
    }
}

// The inks as libjpeg decodes them, four bytes a pixel, rows top-down.
Bytes DecodeCmykSamples(const Bytes& jpeg, bool& sawAdobe) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&d);
    Bytes out(static_cast<size_t>(d.output_width) * d.output_height * 4);
    while (d.output_scanline < d.output_height) {
        JSAMPROW rp = out.data() + static_cast<size_t>(d.output_scanline) * d.output_width * 4;
        jpeg_read_scanlines(&d, &rp, 1);
    }
    sawAdobe = d.saw_Adobe_marker;
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

// CMYK becomes RGB as libjpeg-turbo's own tools make it: each colour is ink
// times black over 255, rounded to the nearest. Adobe's files store the
// inks inverted (255 is no ink); files without the marker store them plain.
TEST(Jpeg, CmykRoundsLikeLibjpegTurbo) {
    const int w = 64, h = 48;
    for (const bool adobe : {true, false}) {
        SCOPED_TRACE(adobe ? "Adobe marker" : "no marker");
        const Bytes jpeg = MakeJpeg({w, h, JCS_CMYK, false, 90, true, adobe});
        bool sawAdobe = !adobe;
        const Bytes inks = DecodeCmykSamples(jpeg, sawAdobe);
        ASSERT_EQ(sawAdobe, adobe);
        std::string error;
        const auto bmp = DecodeJpeg(jpeg, &error);
        ASSERT_NE(bmp, nullptr) << error;
        int truncatedDiffers = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = inks.data() + (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
                int v[4];
                for (int k = 0; k < 4; ++k) v[k] = adobe ? p[k] : 255 - p[k];
                const auto rounded = [&](int ink) { return static_cast<int>(static_cast<double>(ink) * v[3] / 255.0 + 0.5); };
                const TColor want = MakeColor(rounded(v[0]), rounded(v[1]), rounded(v[2]));
                ASSERT_EQ(PixelOf(*bmp, x, y), want) << x << "," << y;
                truncatedDiffers += rounded(v[0]) != v[0] * v[3] / 255;
            }
        // The picture tells rounding from truncation.
        EXPECT_GT(truncatedDiffers, w * h / 4);
    }
}

TEST(Jpeg, TruncatedDataFails) {
    // Any cut, down to the missing end-of-image marker alone.
    for (const bool progressive : {false, true}) {
        const Bytes full = MakeJpeg({61, 47, JCS_RGB, progressive});
        for (size_t len = 0; len < full.size(); ++len)
            EXPECT_EQ(DecodeJpeg(std::span(full.data(), len)), nullptr) << progressive << " " << len;
        EXPECT_NE(DecodeJpeg(full), nullptr);
    }
}

TEST(Jpeg, HugeHeaderRefusedBeforeAllocating) {
    const Bytes ok = MakeJpeg({});
    const size_t sof = FindSof(ok);
    ASSERT_GT(sof, 0u);
    const struct {
        int w, h;
    } sizes[] = {{65500, 65500}, {8193, 8193}, {65535, 1025}};
    for (const auto& s : sizes) {
        Bytes j = ok;
        j[sof + 5] = static_cast<uint8_t>(s.h >> 8);
        j[sof + 6] = static_cast<uint8_t>(s.h);
        j[sof + 7] = static_cast<uint8_t>(s.w >> 8);
        j[sof + 8] = static_cast<uint8_t>(s.w);
        std::string error;
        EXPECT_EQ(DecodeJpeg(j, &error), nullptr) << s.w << "x" << s.h;
        // Past 65500 libjpeg refuses the side itself.
        if (s.w <= 65500) {
            EXPECT_EQ(error, "picture too large");
        }
    }
}

TEST(Jpeg, EndlessProgressiveScansRefused) {
    // The last scan repeated until the file holds hundreds of scans: each
    // one costs a pass over the whole picture, so such a file is refused.
    const Bytes prog = MakeJpeg({61, 47, JCS_RGB, true});
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < prog.size(); ++i)
        if (prog[i] == 0xFF && prog[i + 1] == 0xDA) lastScan = i;
    ASSERT_GT(lastScan, 0u);
    const Bytes scan(prog.begin() + static_cast<ptrdiff_t>(lastScan), prog.end() - 2);
    Bytes many(prog.begin(), prog.end() - 2);
    for (int k = 0; k < 600; ++k) many.insert(many.end(), scan.begin(), scan.end());
    many.insert(many.end(), {0xFF, 0xD9});
    std::string error;
    EXPECT_EQ(DecodeJpeg(many, &error), nullptr);
    EXPECT_EQ(error, "too many scans");
}

TEST(Jpeg, GarbageNeverCrashes) {
    const Bytes base = MakeJpeg({});
    const Bytes prog = MakeJpeg({61, 47, JCS_RGB, true});
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        (void)DecodeJpeg(Mutate(base, seed, 2));
        (void)DecodeJpeg(Mutate(prog, seed, 2));
    }
    const Bytes junk = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02, 0x03};
    EXPECT_EQ(DecodeJpeg(junk), nullptr);
    EXPECT_EQ(DecodeJpeg({}), nullptr);
}

// ---- BMP -----------------------------------------------------------------

constexpr int kBw = 5, kBh = 3;  // odd width: every format pads its rows

// The palette: the eight corners of the colour cube; entry i has red if
// bit 0, green if bit 1, blue if bit 2.
TColor Cube(int i) { return ((i & 1) ? 0xFF : 0) | ((i & 2) ? 0xFF00 : 0) | ((i & 4) ? 0xFF0000 : 0); }

struct BmpSpec {
    const char* name;
    int bpp;
    uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t header = 40;      // 12, 40 or 124
    bool topDown = false;
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    uint32_t clrUsed = 0;
};

int Colours(const BmpSpec& s) { return s.bpp == 1 ? 2 : 8; }
int IndexAt(const BmpSpec& s, int x, int y) { return (x * 3 + y * 5) % Colours(s); }

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Writes the test picture in the given layout, header by hand.
Bytes MakeBmp(const BmpSpec& s) {
    const bool palette = s.bpp <= 8;
    const uint32_t entries = palette ? (s.clrUsed ? s.clrUsed : (1u << s.bpp)) : 0;
    const uint32_t entrySize = s.header == 12 ? 3 : 4;
    const bool masksAfter = s.compression == 3 && s.header == 40;

    // Pixel data, file row by file row.
    Bytes px;
    for (int r = 0; r < kBh; ++r) {
        const int y = s.topDown ? r : kBh - 1 - r;
        Bytes row;
        auto idx = [&](int x) { return static_cast<uint8_t>(IndexAt(s, x, y)); };
        if (s.compression == 1) {  // RLE8: one run, then a literal block of four
            row = {1, idx(0), 0, 4, idx(1), idx(2), idx(3), idx(4), 0, 0};
        } else if (s.compression == 2) {  // RLE4: a run of two alternating nibbles, then three literals
            row = {2, static_cast<uint8_t>(idx(0) << 4 | idx(1)), 0, 3, static_cast<uint8_t>(idx(2) << 4 | idx(3)),
                   static_cast<uint8_t>(idx(4) << 4), 0, 0};
        } else {
            uint32_t acc = 0;
            int bits = 0;
            for (int x = 0; x < kBw; ++x) {
                const TColor c = Cube(idx(x));
                const bool R = c & 0xFF, G = c & 0xFF00, B = c & 0xFF0000;
                if (palette) {
                    acc = (acc << s.bpp) | idx(x);
                    bits += s.bpp;
                    if (bits == 8) {
                        row.push_back(static_cast<uint8_t>(acc));
                        acc = 0;
                        bits = 0;
                    }
                } else if (s.bpp == 24) {
                    row.insert(row.end(), {static_cast<uint8_t>(B ? 255 : 0), static_cast<uint8_t>(G ? 255 : 0),
                                           static_cast<uint8_t>(R ? 255 : 0)});
                } else {
                    uint32_t m[3] = {s.masks[0], s.masks[1], s.masks[2]};
                    if (s.compression != 3)
                        m[0] = s.bpp == 16 ? 0x7C00 : 0xFF0000, m[1] = s.bpp == 16 ? 0x03E0 : 0xFF00,
                        m[2] = s.bpp == 16 ? 0x1F : 0xFF;
                    uint32_t v = (R ? m[0] : 0) | (G ? m[1] : 0) | (B ? m[2] : 0);
                    if (s.bpp == 32 && s.compression != 3) v |= 0x7F000000;  // unused byte, not alpha
                    if (s.bpp == 16) Put16(row, v); else Put32(row, v);
                }
            }
            if (bits) row.push_back(static_cast<uint8_t>(acc << (8 - bits)));
            while (row.size() % 4) row.push_back(0);
        }
        px.insert(px.end(), row.begin(), row.end());
    }
    if (s.compression == 1 || s.compression == 2) px.insert(px.end(), {0, 1});

    const uint32_t off = 14 + s.header + (masksAfter ? 12 : 0) + entries * entrySize;
    Bytes b = {'B', 'M'};
    Put32(b, off + static_cast<uint32_t>(px.size()));
    Put32(b, 0);
    Put32(b, off);
    Put32(b, s.header);
    if (s.header == 12) {
        Put16(b, kBw);
        Put16(b, kBh);
        Put16(b, 1);
        Put16(b, static_cast<uint32_t>(s.bpp));
    } else {
        Put32(b, kBw);
        Put32(b, static_cast<uint32_t>(s.topDown ? -kBh : kBh));
        Put16(b, 1);
        Put16(b, static_cast<uint32_t>(s.bpp));
        Put32(b, s.compression);
        Put32(b, static_cast<uint32_t>(px.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, s.clrUsed);
        Put32(b, 0);
        if (s.header == 124) {
            for (uint32_t m : s.masks) Put32(b, m);
            while (b.size() < 14 + 124) b.push_back(0);
        }
    }
    if (masksAfter)
        for (uint32_t m : s.masks) Put32(b, m);
    for (uint32_t i = 0; i < entries; ++i) {
        const TColor c = Cube(static_cast<int>(i % 8));
        b.insert(b.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
        if (entrySize == 4) b.push_back(0);
    }
    b.insert(b.end(), px.begin(), px.end());
    return b;
}

const BmpSpec kBmpCases[] = {
    {"1-bit", 1},
    {"4-bit", 4},
    {"8-bit", 8, 0, 40, false, {}, 8},
    {"8-bit-top-down", 8, 0, 40, true, {}, 8},
    {"8-bit-core-header", 8, 0, 12},
    {"16-bit-555", 16},
    {"16-bit-565-fields", 16, 3, 40, false, {0xF800, 0x07E0, 0x001F}},
    {"24-bit", 24},
    {"24-bit-top-down", 24, 0, 40, true},
    {"24-bit-core-header", 24, 0, 12},
    {"32-bit", 32},
    {"32-bit-fields-rgba", 32, 3, 40, false, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    {"32-bit-v5-fields", 32, 3, 124, true, {0xFF000000, 0x00FF0000, 0x0000FF00}},
    {"rle8", 8, 1, 40, false, {}, 8},
    {"rle4", 4, 2},
};

TEST(Bmp, DecodesEveryLayout) {
    for (const BmpSpec& s : kBmpCases) {
        SCOPED_TRACE(s.name);
        std::string error;
        auto bmp = DecodeBmp(MakeBmp(s), &error);
        ASSERT_NE(bmp, nullptr) << error;
        EXPECT_EQ(bmp->Width, kBw);
        EXPECT_EQ(bmp->Height, kBh);
        EXPECT_EQ(bmp->BitsPerPixel, 24);
        for (int y = 0; y < kBh; ++y)
            for (int x = 0; x < kBw; ++x)
                EXPECT_EQ(PixelOf(*bmp, x, y), Cube(IndexAt(s, x, y))) << x << "," << y;
    }
}

TEST(Bmp, TruncatedFilesFail) {
    for (const BmpSpec& s : kBmpCases) {
        const Bytes full = MakeBmp(s);
        // RLE pictures may lack their closing end-of-picture code.
        for (size_t len = 0; len + 2 < full.size(); ++len)
            EXPECT_EQ(DecodeBmp(std::span(full.data(), len)), nullptr) << s.name << " " << len;
    }
}

TEST(Bmp, SixteenBitChannelsWidenByRepeatingHighBits) {
    BmpSpec s{"one", 16, 3, 40, false, {0xF800, 0x07E0, 0x001F}};
    Bytes b = MakeBmp(s);
    // The first pixel in the file (bottom left) becomes 5-6-5 red 16,
    // green 32, blue 16: 0x84, 0x82, 0x84 after widening.
    const uint32_t off = b[10] | (b[11] << 8);
    b[off] = 0x10;
    b[off + 1] = 0x84;
    auto bmp = DecodeBmp(b);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(PixelOf(*bmp, 0, kBh - 1), 0x848284);
}

// Bit fields are read as one run of up to 8 bits per channel; a mask with
// a gap or a wider channel would decode to wrong colours and is refused.
TEST(Bmp, BitFieldMasksMustBeRunsOfAtMostEightBits) {
    const struct {
        const char* name;
        int bpp;
        uint32_t masks[3];
        bool ok;
    } cases[] = {
        {"8-8-8", 32, {0x00FF0000, 0x0000FF00, 0x000000FF}, true},
        {"5-6-5", 16, {0xF800, 0x07E0, 0x001F}, true},
        {"no red", 32, {0, 0x0000FF00, 0x000000FF}, true},
        {"one-bit channels", 16, {0x4, 0x2, 0x1}, true},
        {"gap in red", 32, {0x00F00F00, 0x000000F0, 0x0000000F}, false},
        {"gap in blue", 16, {0xF800, 0x07E0, 0x0015}, false},
        {"10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, false},
        {"9-bit green", 16, {0x0007, 0xFF80, 0x0070}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpSpec spec{c.name, c.bpp, 3, 40, false, {c.masks[0], c.masks[1], c.masks[2]}};
        std::string error;
        const auto bmp = DecodeBmp(MakeBmp(spec), &error);
        ASSERT_EQ(bmp != nullptr, c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(error, "unsupported BMP bit fields");
            continue;
        }
        const TColor keep = (c.masks[0] ? 0x0000FF : 0) | (c.masks[1] ? 0x00FF00 : 0) | (c.masks[2] ? 0xFF0000 : 0);
        for (int y = 0; y < kBh; ++y)
            for (int x = 0; x < kBw; ++x) ASSERT_EQ(PixelOf(*bmp, x, y), Cube(IndexAt(spec, x, y)) & keep) << x << "," << y;
    }
}

TEST(Bmp, RleSkipsLeavePaletteZeroAndClipAtTheEdges) {
    // 4 x 3, 8 bits: palette 0 blue, 1 red, 2 green.
    Bytes b = {'B', 'M'};
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 14 + 40 + 12);
    Put32(b, 40);
    Put32(b, 4);
    Put32(b, 3);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 1);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 3);
    Put32(b, 0);
    b.insert(b.end(), {255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    // Bottom row: move 2 right and 1 up; two red; a run of 9 green that
    // runs off the right edge; then end of line and a move past the top.
    b.insert(b.end(), {0, 2, 2, 1, 2, 1, 9, 2, 0, 0, 0, 2, 0, 9, 5, 2, 0, 1});
    auto bmp = DecodeBmp(b);
    ASSERT_NE(bmp, nullptr);
    const TColor blue = 0xFF0000, red = 0x0000FF;
    const TColor want[3][4] = {{blue, blue, blue, blue},   // top row: never reached
                               {blue, blue, red, red},     // row 1 from the bottom
                               {blue, blue, blue, blue}};  // bottom row: skipped
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(*bmp, x, y), want[y][x]) << x << "," << y;
}

TEST(Bmp, HostileHeadersRefused) {
    const Bytes good = MakeBmp({"8-bit", 8, 0, 40, false, {}, 8});
    auto patched = [](Bytes b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
        const char* error;  // checked when given
    } cases[] = {
        {"huge", patched(patched(good, 18, 65535), 22, 65535), false, "bad BMP size"},
        {"over-limit", patched(patched(good, 18, 8193), 22, 8193), false, "bad BMP size"},
        {"side-too-long", patched(patched(good, 18, 65536), 22, 1), false, "bad BMP size"},
        {"zero-width", patched(good, 18, 0), false, "bad BMP size"},
        {"negative-width", patched(good, 18, static_cast<uint32_t>(-5)), false, "bad BMP size"},
        {"min-height", patched(good, 22, 0x80000000u), false, "bad BMP size"},
        {"header-beyond-file", patched(good, 14, 0x7FFFFFF0u), false, nullptr},
        {"odd-header-size", patched(good, 14, 44), false, nullptr},
        {"bad-compression", patched(good, 30, 4), false, nullptr},
        {"bits-2", patched(good, 28, 2), false, nullptr},
        // A palette count past the file's end.
        {"palette-count", patched(good, 46, 0xFFFFFFFFu), false, nullptr},
        // A pixel offset beyond the file or into the headers: the pixels
        // are taken after the palette.
        {"offset-beyond", patched(good, 10, 0xFFFFFF00u), true, nullptr},
        {"offset-inside-header", patched(good, 10, 20), true, nullptr},
        {"fine", good, true, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DecodeBmp(c.bytes, &error) != nullptr, c.ok) << c.name;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
}

TEST(Bmp, GarbageNeverCrashes) {
    for (const BmpSpec& s : kBmpCases) {
        const Bytes base = MakeBmp(s);
        for (uint32_t seed = 1; seed <= 100; ++seed) (void)DecodeBmp(Mutate(base, seed, 2));
    }
}

TEST(Bmp, EncodeWritesTheFileLayoutAndReadsBack) {
    for (const bool alpha : {false, true}) {
        TDib dib;
        DibInit(dib);
        alpha ? DibCreate32(dib, 7, 3) : DibCreate24(dib, 7, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) DibSetPixel(dib, x, y, Cube(x + y) ^ (x * 16 + y));
        if (alpha) *DibPixelPtr(dib, 0, 0) = 0;
        const Bytes file = EncodeBmp(dib);
        const size_t row = alpha ? 28 : 24;  // 7 pixels, padded to 4 bytes
        ASSERT_EQ(file.size(), 54 + row * 3);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(file[2] | (file[3] << 8), static_cast<int>(file.size()));
        EXPECT_EQ(file[10], 54);
        EXPECT_EQ(file[14], 40);
        EXPECT_EQ(file[28], alpha ? 32 : 24);
        EXPECT_EQ(file[34] | (file[35] << 8), static_cast<int>(row * 3));
        if (!alpha) {
            for (size_t r = 0; r < 3; ++r)
                for (size_t pad = 21; pad < 24; ++pad) EXPECT_EQ(file[54 + r * row + pad], 0);
        }
        auto back = DecodeBmp(file);
        ASSERT_NE(back, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(*back, x, y), DibGetPixel(dib, x, y));
        DibFree(dib);
    }
    TDib empty;
    DibInit(empty);
    EXPECT_TRUE(EncodeBmp(empty).empty());
}

// ---- Announced sizes -----------------------------------------------------

TEST(PictureSize, ReadFromTheHeaderAlone) {
    for (const BmpSpec& spec : kBmpCases) {
        int64_t w = 0, h = 0;
        ASSERT_TRUE(ReadPictureSize(MakeBmp(spec), w, h)) << spec.name;
        EXPECT_EQ(w, kBw) << spec.name;
        EXPECT_EQ(h, kBh) << spec.name;  // top-down pictures count their height positive
    }
    for (const JpegSpec& spec : {JpegSpec{}, JpegSpec{33, 517, JCS_RGB, true}, JpegSpec{9, 4, JCS_CMYK}}) {
        const Bytes jpeg = MakeJpeg(spec);
        int64_t w = 0, h = 0;
        ASSERT_TRUE(ReadPictureSize(jpeg, w, h));
        EXPECT_EQ(w, spec.w);
        EXPECT_EQ(h, spec.h);
        // The frame header is what tells; cut before it, nothing does.
        EXPECT_FALSE(ReadPictureSize(std::span(jpeg.data(), FindSof(jpeg)), w, h));
    }
    // Only the announcement is read: pixel data that is not there does not
    // matter, and the figures are the header's, unchecked.
    Bytes bmp = MakeBmp(kBmpCases[0]);
    bmp.resize(14 + 40);
    for (int i = 0; i < 4; ++i) bmp[18 + static_cast<size_t>(i)] = static_cast<uint8_t>(-7 >> (8 * i));
    int64_t w = 0, h = 0;
    ASSERT_TRUE(ReadPictureSize(bmp, w, h));
    EXPECT_EQ(w, -7);
    bmp.resize(25);  // shorter than the smallest header
    EXPECT_FALSE(ReadPictureSize(bmp, w, h));
    EXPECT_FALSE(ReadPictureSize(MakePng(4, 4, PNG_FORMAT_RGB), w, h));
    EXPECT_FALSE(ReadPictureSize({}, w, h));
}

// The memory a decode needs, told from the header: the 24-bit result, and
// for a progressive picture also the coefficients of every block of every
// component, which the decoder holds until its last scan.
TEST(PictureSize, DecodeMemoryNeedFromTheHeader) {
    constexpr int64_t kResult = int64_t{184} * 47;  // 61 x 3 bytes, rows padded to 4
    const int64_t coefficients = 3 * int64_t{8} * 6 * 64 * 2;  // 8 x 6 blocks of 64 16-bit values
    EXPECT_EQ(DecodeMemoryNeed(MakeJpeg({})), kResult);
    EXPECT_EQ(DecodeMemoryNeed(MakeJpeg({.progressive = true})), kResult + coefficients);
    EXPECT_EQ(DecodeMemoryNeed(MakeBmp(kBmpCases[0])), ((int64_t{kBw} * 3 + 3) & ~int64_t{3}) * kBh);
    const Bytes jpeg = MakeJpeg({});
    EXPECT_EQ(DecodeMemoryNeed(std::span(jpeg.data(), FindSof(jpeg))), 0);
    EXPECT_EQ(DecodeMemoryNeed(MakePng(4, 4, PNG_FORMAT_RGB)), 0);
    EXPECT_EQ(DecodeMemoryNeed({}), 0);
}

// A picture shown within a box is decoded at the smallest reduced scale
// that still covers the box (or at its own size when smaller), shows the
// same picture, and the memory need told beforehand is that of the result.
TEST(Jpeg, DecodedToFitABoxAtTheSmallestScaleThatCoversIt) {
    struct TCase {
        int W, H, FitW, FitH, OutW, OutH;
    } cases[] = {
        {1024, 768, 180, 135, 256, 192},   // 1/8 would be narrower than the box
        {1440, 1080, 180, 135, 180, 135},  // 1/8 exactly
        {100, 80, 180, 135, 100, 80},      // smaller than the box: as it is
        {1600, 100, 180, 135, 1600, 100},  // the short side already fills the box
        {1000, 700, 0, 0, 1000, 700},      // no box
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        const Bytes jpeg = MakeJpeg({.w = c.W, .h = c.H, .quality = 90});
        const std::unique_ptr<TBitmap> bmp = DecodeJpegToFit(jpeg, c.FitW, c.FitH);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->Width, c.OutW);
        EXPECT_EQ(bmp->Height, c.OutH);
        EXPECT_EQ(DecodeMemoryNeedToFit(jpeg, c.FitW, c.FitH), int64_t{bmp->WidthBytes} * bmp->Height);
        TDib dib;
        DibAttach(bmp.get(), dib);
        // The four quadrants, sampled in their middles, within JPEG's error.
        for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
            const int x = c.OutW * fx / 4, y = c.OutH * fy / 4;
            const TColor want = Quadrant(x * c.W / c.OutW, y * c.H / c.OutH, c.W, c.H);
            const TColor got = DibGetPixel(dib, x, y);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR((got >> shift) & 0xFF, (want >> shift) & 0xFF, 12) << x << "," << y;
        }
    }
}

// ---- PNG -----------------------------------------------------------------

TEST(Png, TruecolourKeepsAlphaAndOrientation) {
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "rgba" : "rgb");
        TDib dib;
        DibInit(dib);
        ASSERT_TRUE(DibLoadPngMemory(dib, MakePng(29, 37, alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB)));
        EXPECT_EQ(dib.Width, 29);
        EXPECT_EQ(dib.Height, 37);
        EXPECT_EQ(dib.HasAlpha, alpha);
        EXPECT_EQ(dib.BytesPerPixel, alpha ? 4 : 3);
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 29; ++x) {
                const TColor want = Chan(x, y, 0) | (Chan(x, y, 1) << 8) | (Chan(x, y, 2) << 16);
                ASSERT_EQ(DibGetPixel(dib, x, y), want) << x << "," << y;
                ASSERT_EQ(DibGetAlpha(dib, x, y), alpha ? Chan(x, y, 3) : 255) << x << "," << y;
            }
        DibFree(dib);
    }
}

TEST(Png, OtherColourTypesAndDepthsRefused) {
    const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB_COLORMAP,
                                   PNG_FORMAT_LINEAR_RGB, PNG_FORMAT_LINEAR_RGB_ALPHA};
    for (png_uint_32 f : formats) {
        TDib dib;
        DibInit(dib);
        DibCreate24(dib, 2, 2);
        const uint8_t* before = dib.Bits;
        EXPECT_FALSE(DibLoadPngMemory(dib, MakePng(8, 8, f))) << f;
        EXPECT_EQ(dib.Bits, before);  // left as it was
        EXPECT_EQ(dib.Width, 2);
        DibFree(dib);
    }
}

TEST(Png, TruncatedGarbageAndHugeFail) {
    const Bytes full = MakePng(29, 37, PNG_FORMAT_RGBA);
    TDib dib;
    DibInit(dib);
    for (size_t len = 0; len < full.size(); ++len)
        EXPECT_FALSE(DibLoadPngMemory(dib, std::span(full.data(), len))) << len;
    EXPECT_EQ(dib.Width, 0);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        if (DibLoadPngMemory(dib, Mutate(full, seed, 8))) DibFree(dib);
    }

    // A header that promises 60000 x 60000 RGBA pixels, and nothing more.
    Bytes huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(huge, "IHDR", {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0});
    PutChunk(huge, "IEND", {});
    EXPECT_FALSE(DibLoadPngMemory(dib, huge));
    EXPECT_EQ(dib.Width, 0);
}

// Ancillary chunks claim their length before their data: a few hundred
// bytes can claim gigabytes. Such a chunk must cost no more than its bytes.
TEST(Png, ChunksClaimingGigabytesCostNothing) {
    const Bytes good = MakePng(4, 4, PNG_FORMAT_RGB);
    const size_t afterHeader = 8 + 25;  // signature and IHDR
    auto withChunk = [&](const char* type, const Bytes& data, uint32_t claim) {
        Bytes chunk;
        PutChunk(chunk, type, data);
        for (int i = 0; i < 4; ++i) chunk[static_cast<size_t>(i)] = static_cast<uint8_t>(claim >> (24 - 8 * i));
        Bytes b(good.begin(), good.begin() + afterHeader);
        b.insert(b.end(), chunk.begin(), chunk.end());
        b.insert(b.end(), good.begin() + afterHeader, good.end());
        return b;
    };
    Bytes text = {'k', 0, 0};
    for (int i = 0; i < 700; ++i) text.push_back(static_cast<uint8_t>(i * 37));
    for (const char* type : {"zTXt", "tEXt", "iTXt", "iCCP", "sPLT", "eXIf", "prVt"}) {
        SCOPED_TRACE(type);
        const Bytes hostile = withChunk(type, text, 0x7FFFFFFF);
        ASSERT_LT(hostile.size(), 1000u);
        TDib dib;
        DibInit(dib);
        const int64_t before = testmem::VirtualMemoryPeak();
        EXPECT_FALSE(DibLoadPngMemory(dib, hostile));  // the data runs out inside the chunk
        EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{64} << 20);
    }
    // Whole chunks we do not use are stepped over: a long text, and one
    // that would inflate to 64 MB.
    Bytes bomb = {'k', 0, 0};
    {
        const std::vector<uint8_t> zeros(64u << 20, 0);
        uLongf n = compressBound(static_cast<uLong>(zeros.size()));
        Bytes packed(n);
        ASSERT_EQ(compress2(packed.data(), &n, zeros.data(), static_cast<uLong>(zeros.size()), 9), Z_OK);
        bomb.insert(bomb.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n));
    }
    const Bytes longText = withChunk("tEXt", Bytes(300000, 'x'), 300000);
    const Bytes zbomb = withChunk("zTXt", bomb, static_cast<uint32_t>(bomb.size()));
    for (const Bytes* b : {&longText, &zbomb}) {
        TDib dib;
        DibInit(dib);
        const int64_t before = testmem::VirtualMemoryPeak();
        ASSERT_TRUE(DibLoadPngMemory(dib, *b));
        EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{32} << 20);
        EXPECT_EQ(DibGetPixel(dib, 3, 2), static_cast<TColor>(Chan(3, 2, 0) | (Chan(3, 2, 1) << 8) | (Chan(3, 2, 2) << 16)));
        DibFree(dib);
    }
}

TEST(Png, StreamFromCurrentPositionAndResources) {
    const Bytes png = MakePng(29, 37, PNG_FORMAT_RGBA);
    std::string data = "junk";
    data.append(png.begin(), png.end());
    std::istringstream in(data);
    in.seekg(4);
    TDib dib;
    DibInit(dib);
    ASSERT_TRUE(DibLoadPng(dib, in));
    EXPECT_EQ(dib.Width, 29);
    DibFree(dib);

    const TPngResource table[] = {{"2", png}};
    SetPngResources(table);
    ASSERT_TRUE(DibLoadPngResource(dib, "2"));
    EXPECT_TRUE(dib.HasAlpha);
    EXPECT_EQ(dib.Height, 37);
    // Loading into a full record again frees the first picture (the leak
    // checker of the sanitizer build would see it otherwise).
    ASSERT_TRUE(DibLoadPngResource(dib, "2"));
    DibFree(dib);
    EXPECT_FALSE(DibLoadPngResource(dib, "5"));
    EXPECT_EQ(dib.Width, 0);
    SetPngResources({});
    EXPECT_FALSE(DibLoadPngResource(dib, "2"));
}

// ---- Images and files ----------------------------------------------------

using PictureFiles = TempDirTest;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(PictureFiles, LoadersLeaveTheImageAloneOnFailure) {
    TImage image;
    ImageNewBitmapFilled(image, 3, 2, true, 0x123456);
    const TBitmap* before = image.Bitmap.get();

    std::istringstream empty("");
    std::istringstream junk("not a picture at all");
    EXPECT_FALSE(ImageLoadJpegStream(image, nullptr));
    EXPECT_FALSE(ImageLoadJpegStream(image, &empty));
    EXPECT_FALSE(ImageLoadBmpStream(image, &junk));
    EXPECT_FALSE(ImageLoadJpegMemory(image, {}));
    for (bool report : {false, true}) {
        EXPECT_FALSE(ImageLoadJpegFile(image, Path("missing.jpg"), report));
        EXPECT_FALSE(ImageLoadBmpFile(image, Path("missing.bmp"), report));
    }
    EXPECT_TRUE(messages_.empty());  // a missing file is no error worth showing

    const std::string bad = Write("bad.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    EXPECT_FALSE(ImageLoadJpegFile(image, bad, false));
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(ImageLoadJpegFile(image, bad, true));
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(image.Bitmap.get(), before);
    EXPECT_EQ(PixelOf(*image.Bitmap, 2, 1), 0x123456);
}

TEST_F(PictureFiles, LoadersFromEveryKindOfSource) {
    const Bytes jpeg = MakeJpeg({});
    const Bytes bmp = MakeBmp(kBmpCases[7]);
    TImage image;
    EXPECT_TRUE(ImageLoadJpegFile(image, Write("a.jpg", jpeg), true));
    EXPECT_EQ(image.Bitmap->Width, 61);
    EXPECT_TRUE(ImageLoadBmpFile(image, Write("a.bmp", bmp), true));
    EXPECT_EQ(image.Bitmap->Width, kBw);

    // Streams are read from position 0 whatever their position.
    std::istringstream js(std::string(jpeg.begin(), jpeg.end()));
    js.seekg(10);
    EXPECT_TRUE(ImageLoadJpegStream(image, &js));
    EXPECT_EQ(image.Bitmap->Height, 47);
    std::istringstream bs(std::string(bmp.begin(), bmp.end()));
    bs.seekg(0, std::ios::end);
    EXPECT_TRUE(ImageLoadBmpStream(image, &bs));
    EXPECT_EQ(image.Bitmap->Height, kBh);
    EXPECT_TRUE(messages_.empty());
}

TEST(Image, NewBitmapsAndConversion) {
    TImage image;
    ImageNewBitmapFilled(image, 4, 3, true, 0x0A0B0C);
    ASSERT_NE(image.Bitmap, nullptr);
    EXPECT_EQ(image.Bitmap->BitsPerPixel, 24);
    EXPECT_EQ(PixelOf(*image.Bitmap, 0, 0), 0x0A0B0C);
    EXPECT_EQ(PixelOf(*image.Bitmap, 3, 2), 0x0A0B0C);
    ImageNewBitmap(image, 2, 2);
    EXPECT_EQ(PixelOf(*image.Bitmap, 1, 1), 0);
    ImageNewBitmap(image, 0, 5);
    EXPECT_EQ(image.Bitmap, nullptr);

    // A 32-bit picture turned 24-bit in place keeps its colours.
    image.Bitmap = TBitmap::Create(3, 2, 32);
    TDib view;
    DibAttach(image.Bitmap.get(), view);
    DibSetPixel(view, 2, 1, 0x445566);
    *(DibPixelPtr(view, 2, 1) + 3) = 0x80;
    ImageConvertTo24(image, image, 3, 2);
    ASSERT_NE(image.Bitmap, nullptr);
    EXPECT_EQ(image.Bitmap->BitsPerPixel, 24);
    EXPECT_EQ(PixelOf(*image.Bitmap, 2, 1), 0x445566);

    ImageReleaseBitmap(image);
    EXPECT_EQ(image.Bitmap, nullptr);
}

TEST_F(PictureFiles, SaveReplacesThroughATemporaryFile) {
    TDib dib;
    DibInit(dib);
    DibCreate24(dib, 5, 4);
    DibSetPixel(dib, 4, 0, 0x00FF00);
    const std::string target = Write("solved.bmp", "old");

    ASSERT_TRUE(GraphicSaveToFile(dib, target));
    EXPECT_EQ(AsBytes(ReadAll(target)), EncodeBmp(dib));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_TRUE(messages_.empty());
    TImage back;
    ASSERT_TRUE(ImageLoadBmpFile(back, target, true));
    EXPECT_EQ(PixelOf(*back.Bitmap, 4, 0), 0x00FF00);

    // A read-only file is not replaced, and the failure is shown.
    const std::string locked = Write("locked.bmp", "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(GraphicSaveToFile(dib, locked));
    EXPECT_EQ(ReadAll(locked), "old");
    EXPECT_EQ(messages_.size(), 1u);

    // No folder to write in: false, shown, nothing left behind.
    EXPECT_FALSE(GraphicSaveToFile(dib, Path("no/such/x.bmp")));
    EXPECT_EQ(messages_.size(), 2u);

    TDib empty;
    DibInit(empty);
    EXPECT_FALSE(GraphicSaveToFile(empty, target));
    EXPECT_EQ(AsBytes(ReadAll(target)), EncodeBmp(dib));
    DibFree(dib);
}

}  // namespace
}  // namespace px
