#pragma once
// The floating windows' parts that need the toolkit: the caption font and
// the skin sheets compiled into the program.
#include "field/floatwin.h"

namespace px {

// Hands the toolkit's text engine to the field's captions (bold 11-pixel
// DejaVu Sans, one line, elided). Called before any window is captioned.
void InstallCaptionInk();

// Decodes the sheets compiled into the program; false when either is bad.
bool LoadWinSkins(TWinSkins& skins);

}  // namespace px
