#pragma once
// Thumbnail pictures of the open/save dialog and of an opened jigsaw, drawn
// into TDibs with our own code: the list cell's picture (a placeholder until
// the file's thumbnail is read), a picture fitted into a box with the
// saved-game mark, and the thumbnail window's picture of the whole jigsaw.
#include <cstdint>

#include "imaging/dib.h"
#include "imaging/types.h"
#include "library/levelart.h"

namespace px {

inline constexpr int32_t kListThumbW = 180;  // the picture of one list cell
inline constexpr int32_t kListThumbH = 135;
inline constexpr int32_t kListCellW = 196;   // one cell of the grid
inline constexpr int32_t kListCellH = 151;
inline constexpr int32_t kPreviewW = 240;    // the preview on the level page
inline constexpr int32_t kPreviewH = 180;

inline constexpr TColor kNavy = 0x800000;      // 0x00BBGGRR
inline constexpr TColor kWhite = 0xFFFFFF;

// The size a sw x sh picture is drawn at in a w x h box: itself when it
// fits, else shrunk keeping its proportions (integer division).
void FitPictureBox(int32_t sw, int32_t sh, int32_t w, int32_t h, int32_t& dw, int32_t& dh);

// A new 180 x 135 white picture with a navy frame two pixels inside: what a
// cell shows until its thumbnail is read.
bool DrawListPlaceholder(TDib& out);

// A new 180 x 135 cell picture: white, the thumbnail centred (shrunk when
// larger), and for a saved game the mark at its top-left corner.
bool DrawListThumb(TDib& out, const TDib& picture, const TDib* saveIcon);

// The 16 x 16 mark drawn over a saved game's thumbnail (in the list and in
// the preview): the level page's compiled-in picture. False when it is
// missing.
bool MakeSaveIcon(TDib& out);

// Draws src fitted and centred into dst (w x h) on the background colour;
// with clear, dst first becomes a new 24-bit w x h bitmap. The overlay, when
// given, is copied at the picture's top-left corner, one pixel up and left
// where there is room; copyTarget, when given, becomes a 24-bit copy of the
// whole source at full size.
void DrawImageFit(TDib& dst, int32_t w, int32_t h, const TDib* overlay, TDib* copyTarget, TColor background,
                  bool clear, const TDib& src);

// The thumbnail window's picture: the whole picture resampled into the top
// left clientW x clientH of the window's buffer (clipped to the buffer).
// Nothing when no picture is loaded.
void DrawThumbnailPicture(const TDib& picture, TDib& buffer, int32_t clientW, int32_t clientH);

}  // namespace px
