#pragma once
// The pictures compiled into the program (the level page's art, the mark on
// saved games' thumbnails), read into 24-bit TDibs: everything that draws
// them reads three bytes a pixel.
#include "imaging/dib.h"

namespace px {

// Replaces dib with the picture of a resource path (":/level/...");
// false, with dib untouched, when it is missing or no PNG.
bool LoadArt(TDib& dib, const char* resource);

}  // namespace px
