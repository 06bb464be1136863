#pragma once
// The two readers of the metafile player. Internal to it.
#include <cstddef>
#include <cstdint>

#include "platform/metafile.h"

namespace px {

void ReadEnhancedMetafile(const uint8_t* data, size_t size, TMetafile& out);
// A Windows metafile behind its placeable header.
void ReadPlaceableMetafile(const uint8_t* data, size_t size, TMetafile& out);

}  // namespace px
