#pragma once
// Our 24-bit bitmaps shown by the dialogs' picture labels and made from
// pictures the dialogs draw with the toolkit.
#include <QImage>

#include "imaging/dib.h"

namespace px {

// A copy of the bitmap (24 or 32 bits) as a QImage, top row first; a null
// image for an empty record.
QImage DibToImage(const TDib& dib);
// The picture as a new 24-bit record (alpha dropped); false when it could
// not be made.
bool ImageToDib(const QImage& image, TDib& dib);

}  // namespace px
