#pragma once
// The five pictures of the download dialog's tree, drawn by our own code:
// a set with jigsaws still to fetch, a complete set, and a jigsaw that is
// absent, present, or present with another size.
#include <QPixmap>

#include <cstdint>

namespace px {

// The picture of a node (npSetIncomplete .. npJigsawOtherSize of
// downloadtree.h) at size x size pixels; a blank picture for another index.
QPixmap DownloadNodePicture(int32_t picture, int size);

}  // namespace px
