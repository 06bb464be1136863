#pragma once
// The per-pixel rule of piece drawing, one pixel at a time: shared by the
// plain loops and by the AVX2 drawer for the pixels it leaves to them, so
// the two cannot drift apart.
#include <cstdint>

#include "field/render.h"

namespace px::render {

inline uint8_t Lit(uint8_t c, int32_t d) {
    const int32_t v = c + d;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A piece's own pixel: picture colour c lit by d, inverted where flip is
// 0xFF (255 - v is v ^ 255 for a byte).
inline void PutPiecePixel(uint8_t* dst, const uint8_t* c, int32_t d, uint8_t flip) {
    if (d == 0) {
        dst[0] = c[0] ^ flip;
        dst[1] = c[1] ^ flip;
        dst[2] = c[2] ^ flip;
    } else {
        dst[0] = Lit(c[0], d) ^ flip;
        dst[1] = Lit(c[1], d) ^ flip;
        dst[2] = Lit(c[2], d) ^ flip;
    }
}

// Border step k (1 .. kMaxBorderStep) in wood or shadows (wood is the
// TWoodStyle byte, kept a byte so the drawers can index their tables by it).
inline void PutBorderPixel(uint8_t* dst, uint8_t k, uint8_t wood, const TPieceStyle& style) {
    if (ToWoodStyle(wood) == TWoodStyle::Wood) {
        const auto& w = style.WoodShade[k];
        dst[0] = w[0];
        dst[1] = w[1];
        dst[2] = w[2];
    } else {
        const uint32_t keep = style.ShadowKeep[k];
        dst[0] = static_cast<uint8_t>((keep * dst[0]) >> 8);
        dst[1] = static_cast<uint8_t>((keep * dst[1]) >> 8);
        dst[2] = static_cast<uint8_t>((keep * dst[2]) >> 8);
    }
}

}  // namespace px::render
