#pragma once
// The sample jigsaws' pictures: each drawn whole by our own code, detailed
// everywhere so that every piece can be placed by looking at it.
#include <cstdint>
#include <span>

#include "tools/art_canvas.h"

namespace px::art {

inline constexpr int32_t kPictureW = 1600;
inline constexpr int32_t kPictureH = 1200;

struct TPictureDesign {
    const char* FileName;  // the jigsaw's file name, which the game shows as its name
    const char* Info;      // the info text shown beside the game
    void (*Draw)(TCanvas& canvas);
};

std::span<const TPictureDesign> PictureDesigns();
TCanvas RenderPicture(const TPictureDesign& design);

// Landscapes (art_landscapes.cpp).
void DrawMountainLake(TCanvas& c);
void DrawHarbourAtDusk(TCanvas& c);
void DrawFlowerMeadow(TCanvas& c);
void DrawStarryHills(TCanvas& c);
// Patterns and objects (art_patterns.cpp, art_stilllife.cpp).
void DrawRoseWindow(TCanvas& c);
void DrawPatchworkQuilt(TCanvas& c);
void DrawFractal(TCanvas& c);
void DrawFruitStillLife(TCanvas& c);

}  // namespace px::art
