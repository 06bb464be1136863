#pragma once
// The background textures: a background value is either a colour 0x00BBGGRR
// or one of eight texture codes, 10 to 17. Each texture has a full-size
// picture "<name>-1600.jpg" and a 63 x 50 button "<name>-but.jpg" in the
// background-pictures folder; the buttons are loaded once at start-up for
// the colour picker's texture row.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "imaging/dib.h"

namespace px {

inline constexpr int32_t kFirstTextureCode = 10;
inline constexpr int32_t kPlainBkgColor = 0x989898;  // the default background, and what a lost texture becomes
inline constexpr int32_t kTextureButtonW = 63;
inline constexpr int32_t kTextureButtonH = 50;

// In code order: code 10 + k is TextureNames[k].
inline constexpr std::array<std::string_view, 8> TextureNames = {"parquet", "stucco1", "stucco4", "wood1",
                                                                 "wood2",   "wood3",   "wood4",   "wood5"};
inline constexpr int32_t kTextureCount = static_cast<int32_t>(TextureNames.size());

// True exactly for the texture codes 10..17. Any code must be tested with
// this before it is read as a colour: 10..17 are also near-black colours.
inline constexpr bool IsTextureIndex(int32_t value) { return value >= 10 && value <= 17; }

// The files of a texture code in bkgPicsDir (which ends with "/"); "" for a
// value that is not a texture code.
std::string TextureButtonPath(const std::string& bkgPicsDir, int32_t code);
std::string TextureBackgroundPath(const std::string& bkgPicsDir, int32_t code);

// The eight texture buttons, k = code - 10; an entry whose file was missing
// or broken stays empty (Width 0).
using TTextureButtons = std::array<TDib, kTextureCount>;

// Fills every button from bkgPicsDir, silently: a missing or broken file
// leaves its entry empty. Frees what the entries held before.
void LoadTextureButtons(TTextureButtons& buttons, const std::string& bkgPicsDir);
void FreeTextureButtons(TTextureButtons& buttons);

}  // namespace px
