#pragma once
// The pictures of the level page, drawn by tools/makelevelart.cpp into
// data/level/ and compiled into the program. The tool draws them at these
// sizes and the page cuts them at these places, so both read this one table.

namespace px {

// The sample picture the sample piece is cut from.
inline constexpr int kShapeBkgW = 154;
inline constexpr int kShapeBkgH = 190;

// Eight piece masks side by side, white inside the piece, black outside:
// mask i starts at x = kShapeMaskPitch * i + 1.
inline constexpr int kShapeMaskCount = 8;
inline constexpr int kShapeMaskPitch = 155;
inline constexpr int kShapeMasksW = 1241;
inline constexpr int kShapeMasksH = 190;
constexpr int ShapeMaskLeft(int shape) { return kShapeMaskPitch * shape + 1; }

// The border and mix pictures: 50 x 50 each with a one-pixel gap, image i
// at x = kOptionPitch * i, on white (white shows as transparent).
inline constexpr int kOptionSide = 50;
inline constexpr int kOptionPitch = 51;
inline constexpr int kBorderCount = 4;
inline constexpr int kMixCount = 2;
inline constexpr int kBordersW = kOptionPitch * (kBorderCount - 1) + kOptionSide;  // 203
inline constexpr int kMixW = kOptionPitch * (kMixCount - 1) + kOptionSide;         // 101

// The two toggles' pictures, on white.
inline constexpr int kRotationW = 73;
inline constexpr int kRotationH = 56;
inline constexpr int kFitW = 50;
inline constexpr int kFitH = 50;

// The mark laid over a saved game's thumbnail.
inline constexpr int kSaveIconSide = 16;

inline constexpr const char* kShapeBkgResource = ":/level/ShapeBkg.png";
inline constexpr const char* kShapeMasksResource = ":/level/ShapeMasks.png";
inline constexpr const char* kBordersResource = ":/level/Borders.png";
inline constexpr const char* kMixResource = ":/level/Mix.png";
inline constexpr const char* kRotationResource = ":/level/Rotation.png";
inline constexpr const char* kFitResource = ":/level/FitToScreen.png";
inline constexpr const char* kSaveIconResource = ":/level/SaveIcon.png";

}  // namespace px
