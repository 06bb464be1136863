#pragma once
// The rules of the level page, free of any widget: which choice the page
// shows for a level record, what a click on an option writes into the level
// being chosen and the default level, where every control of the page sits,
// and where the sample piece is shown for a piece size.
#include <array>
#include <cstdint>

#include "engine/piecegrid.h"
#include "imaging/box.h"

namespace px {

// One option picture for each named style.
inline constexpr int32_t kShapeStyles = static_cast<int32_t>(TShapeStyle::Mixed) + 1;
inline constexpr int32_t kBorderStyles = static_cast<int32_t>(TBorderStyle::EdgeKnobsFrame) + 1;
inline constexpr int32_t kMixStyles = 2;

// What the browser shows beside the list: nothing, a jigsaw (whose level
// the player chooses) or a saved game (whose level is fixed).
enum class TSelKind : uint8_t { None = 0, Jigsaw = 1, SavedGame = 2 };

// The page's own copy of the choices it shows.
struct TLevelSel {
    int32_t ShapeSel = 0;   // 0..7
    int32_t BorderSel = 0;  // 0..3
    int32_t MixSel = 0;     // 0..1, written to SpreadOut
    uint8_t RotateSel = 0;
    uint8_t FitSel = 0;
    friend bool operator==(const TLevelSel&, const TLevelSel&) = default;
};

// True when every level choice of the record is one the page offers:
// Level a rung, the styles in range, the flags 0 or 1. The page indexes its
// option tables with them, so a record from a file that fails this must be
// refused (saved games) or brought into range (the settings).
bool LevelChoicesInRange(const TJigParams& jig);
// Brings each level choice into its range, the flags to 0 or 1.
void ClampLevelChoices(TJigParams& jig);

// The choices a record shows, each brought into range.
TLevelSel LevelSelOf(const TJigParams& jig);

// What the piece count needs of the page's choices.
TLevelChoice LevelChoiceOf(const TLevelSel& sel, TSelKind kind);

enum class TLevelOption : uint8_t { Shape, Border, Mix, Rotation, FitToScreen, PieceSize };

// What a choice asks of the page afterwards.
struct TChoiceEffect {
    bool Written = false;  // the choice went into both records
    bool Recount = false;  // the piece count (and OK) must be evaluated again
};

// A click on an option (value: the option's number; the slider's position
// for PieceSize; ignored by the two toggles). The page's choice changes in
// every case but the slider's; the records only while a jigsaw (or nothing)
// is shown: a saved game keeps its level, and the default level with it.
// A value out of the option's range changes nothing.
TChoiceEffect ApplyLevelChoice(TLevelOption option, int32_t value, TLevelSel& sel, TSelKind kind, TJigParams& cur,
                               TJigParams& def);

// ---- Placement ------------------------------------------------------------------------

inline constexpr int32_t kLevelCenterW = 726;
inline constexpr int32_t kLevelCenterH = 660;

// Every placed control of the page, in the coordinates of its parent (the
// panels in the centre panel, the rest in their panel or group).
struct TLevelLayout {
    TBox Thumb, ThumbCaption, ThumbGroup, ThumbImage, Side1, Side2;
    TBox PieceSize, PieceSizeCaption, PieceSizeGroup, PieceSizeImage, Slider;
    TBox Shapes, ShapesCaption, ShapesGroup;
    TBox Borders, BordersCaption, BordersGroup;
    TBox Mix, MixCaption, MixGroup;
    TBox Rotation, RotationCaption, RotationFrame, RotationImage;
    TBox Fit, FitCaption, FitFrame, FitImage;
};

// The layout for the two toggle pictures' sizes and the side buttons' and
// slider's heights, as the toolkit gives them.
TLevelLayout LevelPageLayout(int32_t rotationW, int32_t rotationH, int32_t fitW, int32_t fitH, int32_t sideButtonW,
                             int32_t sideButtonH, int32_t sliderH);

// Option image i in its group: shapes 57 x 71 in two columns of four,
// borders 50 x 50 two by two, mix 50 x 50 side by side.
TBox ShapeImageBox(int32_t i);
TBox BorderImageBox(int32_t i);
TBox MixImageBox(int32_t i);
// The selection mark around an option image: 4 pixels out on every side.
TBox SelFrameBox(const TBox& image);

// Where the sample piece shows inside an area of areaW x areaH for a piece
// size: the 154 x 190 sample centred in the area, or, for pieces larger
// than 128, the sample stretched to the piece's true size and centred on
// the same middle (so it may reach past the area, which clips it).
TBox PiecePreviewBox(int32_t size, int32_t areaW, int32_t areaH);

}  // namespace px
