#pragma once
// The relief of the pieces, computed once so that drawing only looks values
// up: the emboss shade of every piece pixel, kept in the red byte of the
// piece-colour mask (kMaskFlatShade is flat), and the join-edge maps that
// describe the wood or shadow border below and right of every piece, one
// map per rotation.
//
// A join-edge map is a memory-only TDib of kReliefBytesPerPixel bytes per
// pixel, the size of the mask of its rotation, addressed like any TDib.
// Each pixel holds
//   bytes 0-1: the edge word; bit s is set when the piece in slot s covers
//              the pixel at some diagonal shift from 0 to WoodWidth;
//   bytes 2-5: the step word, ten 3-bit fields; field s is the smallest
//              shift (1 .. WoodWidth) at which the slot-s piece covers the
//              pixel, 0 when it covers it unshifted or not at all.
// Pieces get slots so that neighbours, also across a corner, never share
// one; the slot and its bit are kept in TPiece::EdgeSlot and EdgeBits.
#include <cstdint>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// The player's relief settings.
struct TReliefOptions {
    uint8_t EmbossStyle = 0;  // 0 none, 1 paper, 2 cardboard, 3 fat card
    uint8_t WoodStyle = 0;    // 0 none, 1 wood, 2 shadows
    // Steps of the wood or shadow border; BuildReliefMaps sets it from
    // WoodStyle (0, 3, 5), and drawing and joining read it from here.
    int32_t WoodWidth = 0;
};

constexpr int32_t kReliefBytesPerPixel = 6;
constexpr int32_t kReliefSlotCount = 10;
constexpr int32_t kFrameEdgeSlot = 9;
constexpr int32_t kPictureEdgeSlot = 8;

// 0, 3 or 5 by wood style; a style we do not know draws no border.
constexpr int32_t WoodWidthFor(uint8_t woodStyle) { return woodStyle == 1 ? 3 : woodStyle == 2 ? 5 : 0; }

// The join-edge slot of piece index in the table: the frame piece 9,
// picture pieces 8, a grid piece in row r, column c (r mod 3) * 3 + c mod 2.
int32_t EdgeSlotFor(const TJigParams& jig, int32_t index);

// Reading a join-edge map pixel.
uint16_t ReliefEdgeWord(const TDib& map, int32_t x, int32_t y);
uint32_t ReliefStepWord(const TDib& map, int32_t x, int32_t y);
inline uint32_t ReliefStepField(uint32_t stepWord, int32_t slot) { return (stepWord >> (3 * slot)) & 7u; }

// Builds the relief of the game's pieces for the options: frees the old
// maps, sets opts.WoodWidth, sorts the draw order, then shades the mask and
// builds the map of rotation 0 and, with rotation on, of the three turned
// masks; one progress step per rotation built. With neither emboss nor
// border nothing is built. The masks' red bytes must be flat (cut or
// ResetMaskRelief) where the build does not reach: outside the pieces.
void BuildReliefMaps(TGameState& game, TReliefOptions& opts, TEngineHost& host);

// One rotation: the border map (freed when there is no border) and the
// emboss shade of mask, the game's mask turned by rotation quarter turns.
// The map always starts zero-filled, the size of the mask.
void BuildRelief(TGameState& game, const TReliefOptions& opts, const TDib& mask, TDib& map, int rotation);

// Every mask pixel's red byte to flat and its green byte to 0; blue (the
// piece's mask id) stays.
void ResetMaskRelief(const TDib& mask);

// Frees a map's pixel memory when it has any and clears the record.
void FreeReliefMap(TDib& map);
// FreeReliefMap on the maps of all four rotations.
void FreeReliefMaps(TImageSlots& slots);

uint8_t ClampShade(int32_t value);

// The options dialog's preview: target, mask and picture are the same size
// (only the part all three share is drawn; runs see the whole mask). The
// mask marks the piece with blue 0, its surroundings with any other value.
// The border goes onto the surroundings as they stand in target; piece
// pixels get the picture's pixel lit by the emboss shade.
void DrawEmbossPreview(const TDib& target, const TDib& mask, const TDib& picture, TColor woodColour,
                       uint8_t woodStyle, uint8_t embossStyle);

}  // namespace px
