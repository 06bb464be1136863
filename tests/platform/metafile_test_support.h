#pragma once
// Bitmaps, readings and pictures shared by the metafile player's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "imaging/draw.h"
#include "makeshapes_emf.h"
#include "platform/metafile.h"

namespace px::mftest {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

struct TOwnedDib {
    TDib D{};
    TOwnedDib(int32_t w, int32_t h, TColor fill = kWhite, bool alpha = false) {
        if (alpha) DibCreate32(D, w, h);
        else DibCreate24(D, w, h);
        DibFillRect(D, 0, 0, w, h, fill);
    }
    ~TOwnedDib() { DibFree(D); }
    TOwnedDib(const TOwnedDib&) = delete;
    TOwnedDib& operator=(const TOwnedDib&) = delete;
};

inline std::vector<std::string> ToRows(const TDib& d) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < d.Height; ++y) {
        std::string s;
        for (int32_t x = 0; x < d.Width; ++x) {
            const TColor c = DibGetPixel(d, x, y);
            s += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'o' : c == kBlue ? 'b' : '?';
        }
        rows.push_back(s);
    }
    return rows;
}

inline TMetafile Load(const std::vector<uint8_t>& bytes) { return TMetafile::Load(bytes.data(), bytes.size()); }

// A writer with a red pen in slot 1 and a black brush in slot 2 selected.
inline TEmfWriter RedOnBlack(int32_t frame) {
    TEmfWriter w(frame, frame);
    w.CreatePen(1, emr::PenSolid, 1, kRed);
    w.Select(1);
    w.CreateBrush(2, emr::BrushSolid, kBlack);
    w.Select(2);
    return w;
}

inline TRect DrawnBounds(const TDib& d) {
    TRect b{d.Width, d.Height, -1, -1};
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x)
            if (DibGetPixel(d, x, y) != kWhite) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

// Writes placeable Windows metafiles record by record: the placeable
// header with its bounding box, the metafile header, the records (16-bit
// words) and the end record.
class TWmfWriter {
public:
    TWmfWriter(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch = 1440, uint16_t objects = 8)
        : box_{left, top, right, bottom}, inch_(inch), objects_(objects) {}

    // Any record: its function and its parameter words.
    void Record(uint16_t fn, std::initializer_list<int32_t> words) { Words(fn, std::vector<int32_t>(words)); }
    void Words(uint16_t fn, const std::vector<int32_t>& words) {
        Put32(body_, static_cast<uint32_t>(3 + words.size()));
        Put16(body_, fn);
        for (int32_t w : words) Put16(body_, static_cast<uint16_t>(w));
        maxRecord_ = std::max<uint32_t>(maxRecord_, static_cast<uint32_t>(3 + words.size()));
    }
    // A polygon or polyline: the count, then x and y of every point.
    void Poly(uint16_t fn, const std::vector<TPoint>& pts) {
        std::vector<int32_t> w{static_cast<int32_t>(pts.size())};
        for (const TPoint& p : pts) {
            w.push_back(p.X);
            w.push_back(p.Y);
        }
        Words(fn, w);
    }
    // A solid pen or brush of the colour, made in the next free slot.
    void Pen(uint16_t style, TColor c) {
        Record(wmf::CreatePenIndirect, {style, 1, 0, static_cast<int32_t>(c & 0xFFFF), static_cast<int32_t>(c >> 16)});
    }
    void Brush(uint16_t style, TColor c) {
        Record(wmf::CreateBrushIndirect, {style, static_cast<int32_t>(c & 0xFFFF), static_cast<int32_t>(c >> 16), 0});
    }

    std::vector<uint8_t> Finish() const {
        std::vector<uint8_t> out;
        Put32(out, wmf::PlaceableKey);
        Put16(out, 0);
        for (int16_t v : box_) Put16(out, static_cast<uint16_t>(v));
        Put16(out, inch_);
        Put32(out, 0);
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(out[i] | out[i + 1] << 8);
        Put16(out, sum);
        Put16(out, 1);       // in memory
        Put16(out, 9);       // header words
        Put16(out, 0x0300);  // version
        Put32(out, static_cast<uint32_t>(9 + body_.size() / 2 + 3));
        Put16(out, objects_);
        Put32(out, maxRecord_);
        Put16(out, 0);
        out.insert(out.end(), body_.begin(), body_.end());
        Put32(out, 3);
        Put16(out, wmf::Eof);
        return out;
    }

private:
    static void Put16(std::vector<uint8_t>& o, uint16_t v) {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& o, uint32_t v) {
        Put16(o, static_cast<uint16_t>(v));
        Put16(o, static_cast<uint16_t>(v >> 16));
    }

    int16_t box_[4];
    uint16_t inch_, objects_;
    uint32_t maxRecord_ = 3;
    std::vector<uint8_t> body_;
};

// The picture must be refused with a message that holds says.
inline void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& says, const std::string& name) {
    try {
        TMetafile::Load(bytes.data(), bytes.size());
        ADD_FAILURE() << name << " was taken";
    } catch (const MetafileError& e) {
        EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << name << ": " << e.what();
    }
}

inline uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace px::mftest
