#pragma once
// Our picture-piece outlines and the writer of the shape data file made
// from them. Everything here is integer data, so the file comes out the same
// bytes on every machine.
#include <cstdint>
#include <vector>

namespace px {

struct TShapeDesign {
    const char* Name;
    int32_t Width, Height;  // nominal size in mask pixels
    bool Polygon;           // Outline is a list of corners, else a path (M, L, C, Z)
    const char* Outline;    // in a 1000 x 1000 frame
};

const std::vector<TShapeDesign>& ShapeDesigns();
// The metafile of one design: a closed outline in the cut colour on a white
// inside.
std::vector<uint8_t> ShapePicture(const TShapeDesign& design);
// The whole shape data file.
std::vector<uint8_t> BuildShapeDataFile();

}  // namespace px
