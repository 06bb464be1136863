#pragma once
// Where the pictures of the small dialogs sit in the art sheet drawn by
// tools/makedialogart.cpp ("QuickHelpArt.png"), and the resource names of
// the committed pictures. The tool draws each picture into its cell and the
// dialogs cut the sheet at the same cells, so both read this one table.

namespace px {

struct TArtCell {
    int X, Y, W, H;
};

// Toolbar buttons of the quick-help guide.
inline constexpr TArtCell ArtOpen{0, 0, 28, 28};
inline constexpr TArtCell ArtDownload{28, 0, 28, 28};
inline constexpr TArtCell ArtMenu{56, 0, 28, 28};
// The mouse: a left click, a right click, the wheel turned away from the
// player and towards the player.
inline constexpr TArtCell ArtMouseLeft{0, 28, 24, 34};
inline constexpr TArtCell ArtMouseRight{24, 28, 24, 34};
inline constexpr TArtCell ArtWheelUp{48, 28, 24, 34};
inline constexpr TArtCell ArtWheelDown{72, 28, 24, 34};
// The two sides of a jigsaw, each in its play window.
inline constexpr TArtCell ArtSide1{0, 62, 40, 30};
inline constexpr TArtCell ArtSide2{40, 62, 40, 30};

// Small marks before the info box's facts: the piece shapes, the border and
// the rotation.
inline constexpr TArtCell ArtFactShapes{0, 92, 16, 16};
inline constexpr TArtCell ArtFactBorders{16, 92, 16, 16};
inline constexpr TArtCell ArtFactRotation{32, 92, 16, 16};

inline constexpr int ArtSheetW = 96;
inline constexpr int ArtSheetH = 108;

inline constexpr int AboutBkgW = 440;
inline constexpr int AboutBkgH = 280;

inline constexpr const char* ArtSheetResource = ":/dialogs/QuickHelpArt.png";
inline constexpr const char* AboutBkgResource = ":/dialogs/AboutBkg.png";
inline constexpr const char* CreditsResource = ":/dialogs/credits.txt";

}  // namespace px
