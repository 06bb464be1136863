#include "engine/piecepixels.h"

#include <cstring>

#include "engine/relief.h"
#include "imaging/dib.h"

namespace px {

TPiecePixels::TPiecePixels(const TGameState& game, int32_t piece, int rot)
    : game_(&game), piece_(&game.Pieces[static_cast<size_t>(piece)]), rot_(rot),
      box_(GetPieceRectForRotation(game.JigP, *piece_, rot)) {}

void TPiecePixels::ReadRow(int32_t x, int32_t y, int32_t n, TPieceRow& row) const {
    const size_t count = static_cast<size_t>(n > 0 ? n : 0);
    row.Kind.assign(count, kRowClear);
    row.Colour.resize(3 * count);
    row.Shade.resize(count);
    const TDib& picture = game_->ImageSlots[IS_PIC + rot_];
    const TDib& mask = game_->ImageSlots[IS_MASK + rot_];
    const TDib& map = game_->ImageSlots[IS_EDGES + rot_];
    if (mask.Bits == nullptr || y < 0 || y >= mask.Height) return;
    const bool hasMap = map.Bits != nullptr && map.BytesPerPixel == kReliefBytesPerPixel && y < map.Height;
    const uint16_t bits = static_cast<uint16_t>(piece_->EdgeBits);
    for (size_t i = 0; i < count; ++i) {
        const int64_t px = int64_t{x} + static_cast<int64_t>(i);
        if (px < 0 || px >= mask.Width) continue;
        const uint8_t* m = DibPixelPtr(mask, static_cast<int32_t>(px), y);
        if (m[0] == piece_->MaskId && px < picture.Width && y < picture.Height) {
            row.Kind[i] = kRowPiece;
            std::memcpy(&row.Colour[3 * i], DibPixelPtr(picture, static_cast<int32_t>(px), y), 3);
            row.Shade[i] = m[2];
            continue;
        }
        if (!hasMap || px >= map.Width || bits == 0) continue;
        const int32_t mx = static_cast<int32_t>(px);
        if ((ReliefEdgeWord(map, mx, y) & bits) != bits) continue;
        row.Kind[i] = static_cast<uint8_t>(ReliefStepField(ReliefStepWord(map, mx, y), piece_->EdgeSlot));
    }
}

}  // namespace px
