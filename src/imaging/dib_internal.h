#pragma once
// Internal to the image library.
#include <cstdint>

#include "imaging/dib.h"

namespace px {

// DibCreate24 without zero-filling the pixel memory: for callers that write
// every byte of it (pixels and row padding) straight away.
bool DibCreate24Uncleared(TDib& dib, int32_t width, int32_t height);

}  // namespace px
