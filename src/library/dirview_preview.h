#pragma once
// What the open/save dialog shows of the selected file and whether a game
// can start from it: the jigsaw's or saved game's level, its thumbnails
// (the fitted drawing for the preview and the full-size copy an opened game
// keeps), and the piece count. No widget: the dialog shows the result.
#include <array>
#include <cstdint>
#include <string>

#include "engine/floatwin_record.h"
#include "engine/piecegrid.h"
#include "imaging/types.h"

namespace px {

enum class TPreviewKind : uint8_t { None = 0, Jigsaw = 1, SavedGame = 2 };

struct TPreviewInput {
    std::string Path;
    TJigParams DefJigP;       // the default level a jigsaw is shown with
    bool SecondSide = false;  // the player chose a two-sided jigsaw's second side
    int32_t FitAreaW = 0;     // the area a fitted picture must fit
    int32_t FitAreaH = 0;
    std::string PieceLabelFormat = "%d";
    TColor Background = 0xF0F0F0;
};

struct TPreview {
    TPreviewKind Kind = TPreviewKind::None;
    bool Exists = false;    // the file is there
    bool Readable = false;  // its header and thumbnails read (else "Invalid Jigsaw")
    bool CanStart = false;  // a game can start from it at this level
    TJigParams Level;       // the level the game would start at
    int32_t SideNum = 0;
    std::array<TOwnedDib, 2> SideThumbs;  // each side's thumbnail at full size
    std::array<TOwnedDib, 2> Shown;       // the same fitted into the preview
    TPieceCount Count;
    std::string Caption;  // the file name without its extension
};

TPreview PreviewFile(const TPreviewInput& in);

}  // namespace px
