#pragma once
// Window backgrounds: each of the six piece windows shows a colour or one of
// eight textures. Only one texture is held at a time, resampled to the size
// of the field's content, so windows holding two different textures cannot
// both show theirs: the first window keeps it, the others fall back to the
// default grey.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/floatwin_record.h"
#include "engine/savegame.h"
#include "field/textures.h"

namespace px {

inline constexpr int32_t kDefaultWinBkg = kPlainBkgColor;

// The texture held for the window painter: Code 0 means none.
struct TBkgTexture {
    int32_t Code = 0;
    TOwnedDib Pic;
};

// Where textures come from and the size they are shown at: the larger of the
// field's largest size and the sides' content, each way.
struct TBkgSource {
    std::string BkgPicsDir;  // ends with "/"
    int32_t Width = 0;
    int32_t Height = 0;
};

// Makes tex hold texture `code` at the source's size (reusing it when it
// already does). False for a value that is no texture code, and for a
// texture whose file is missing or unreadable (tex then holds none).
bool LoadBkgTexture(TBkgTexture& tex, int32_t code, const TBkgSource& source);

// Sets window i's background (0..5) in both the block and the window; a
// texture that cannot be loaded becomes the default grey. The caller redraws
// the whole field.
void SetWindowBkg(TFieldWindows& field, TBkgBlock& bkg, TBkgTexture& tex, const TBkgSource& source, int32_t i,
                  int32_t value);

// Applies all six backgrounds of the block (after an open or the options):
// the first texture met is the one shown; other textures, and one that
// cannot be loaded, become the default grey.
void ApplyWindowBkgs(TFieldWindows& field, TBkgBlock& bkg, TBkgTexture& tex, const TBkgSource& source);

}  // namespace px
