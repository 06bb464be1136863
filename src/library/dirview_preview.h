#pragma once
// What the open/save dialog reads of the selected file for its preview: the
// level the file would open at (the default level with a jigsaw's header,
// or a saved game's own), its thumbnails (the fitted drawing for the
// preview and the full-size copy an opened game keeps) and its caption. No
// widget: the level page shows the result and counts its pieces.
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
    const TDib* SaveIcon = nullptr;  // the mark over a saved game's thumbnail
    TColor Background = 0xF0F0F0;
};

struct TPreview {
    TPreviewKind Kind = TPreviewKind::None;
    bool Exists = false;    // the file is there
    bool Readable = false;  // its header and thumbnails read (else "Invalid Jigsaw")
    // The level the game would start at: for a jigsaw the default level with
    // the header's picture fields and the fitted size, its grid not yet
    // counted; for a saved game the saved level.
    TJigParams Level;
    int32_t SideNum = 0;
    std::array<TOwnedDib, 2> SideThumbs;  // each side's thumbnail at full size
    std::array<TOwnedDib, 2> Shown;       // the same fitted into the preview
    std::string Caption;  // the file name without its extension
};

TPreview PreviewFile(const TPreviewInput& in);

}  // namespace px
