#pragma once
// The eight window-background textures, in the order of their codes 10..17:
// each a 1600 x 1200 picture that tiles seamlessly, and a 63 x 50 button
// showing a reduced sample of it.
#include <cstdint>
#include <span>

#include "tools/art_canvas.h"

namespace px::art {

inline constexpr int32_t kTextureW = 1600;
inline constexpr int32_t kTextureH = 1200;
inline constexpr int32_t kTextureButtonW = 63;
inline constexpr int32_t kTextureButtonH = 50;

struct TTextureDesign {
    const char* Name;  // "parquet", "stucco1", ...: the file names' stem
    void (*Draw)(TCanvas& canvas);
};

std::span<const TTextureDesign> TextureDesigns();
TCanvas RenderTexture(const TTextureDesign& design);
TCanvas TextureButton(const TCanvas& texture);

}  // namespace px::art
