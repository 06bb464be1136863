#pragma once
// The relief of the pieces, computed once so that drawing only looks values
// up: the emboss shade of every piece pixel in every turn, and the join
// edges that describe the wood or shadow border below and right of every
// piece in every turn (reliefmaps.h tells how both are kept).
//
// The join edges of a pixel in a turn are, for every piece that reaches it
// at some diagonal shift from 0 to WoodWidth, the piece's step field: the
// smallest shift (1 .. WoodWidth) at which the piece covers the pixel, 0
// when it covers it unshifted. A join clears fields where two joined
// borders meet. Pieces get slots 0..9 so that neighbours, also across a
// corner, never share one; the slot and its bit are kept in TPiece::EdgeSlot
// and EdgeBits (saved games carry them), and ReliefEdgeWord/ReliefStepWord
// give a pixel's edges as one bit and one 3-bit field per slot.
#include <cstdint>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px {

// How the pieces' pictures are lit. The settings file and the options
// dialog keep it as a byte, and so do the structs copied from them; read it
// through ToEmbossStyle. A byte beyond these equals none of them and draws
// no relief.
enum class TEmbossStyle : uint8_t { None, Paper, Cardboard, FatCard };
// What the pieces' edges get, kept and read the same way (ToWoodStyle).
enum class TWoodStyle : uint8_t { None, Wood, Shadows };
constexpr TEmbossStyle ToEmbossStyle(uint8_t stored) { return static_cast<TEmbossStyle>(stored); }
constexpr TWoodStyle ToWoodStyle(uint8_t stored) { return static_cast<TWoodStyle>(stored); }

// The player's relief settings.
struct TReliefOptions {
    uint8_t EmbossStyle = 0;  // a TEmbossStyle
    uint8_t WoodStyle = 0;    // a TWoodStyle
    // Steps of the wood or shadow border; BuildReliefMaps sets it from
    // WoodStyle (0, 3, 5), and drawing and joining read it from here.
    int32_t WoodWidth = 0;
};

constexpr int32_t kReliefSlotCount = 10;
constexpr int32_t kFrameEdgeSlot = 9;
constexpr int32_t kPictureEdgeSlot = 8;

// Whether these styles give the pieces any relief at all: an emboss, a wood
// or shadow border, or both.
constexpr bool HasReliefStyle(uint8_t embossStyle, uint8_t woodStyle) {
    return ToEmbossStyle(embossStyle) != TEmbossStyle::None || ToWoodStyle(woodStyle) != TWoodStyle::None;
}

// 0, 3 or 5 by wood style; a style we do not know draws no border.
constexpr int32_t WoodWidthFor(uint8_t woodStyle) {
    switch (ToWoodStyle(woodStyle)) {
        case TWoodStyle::Wood: return 3;
        case TWoodStyle::Shadows: return 5;
        default: return 0;
    }
}

// The join-edge slot of piece index in the table: the frame piece 9,
// picture pieces 8, a grid piece in row r, column c (r mod 3) * 3 + c mod 2.
int32_t EdgeSlotFor(const TJigParams& jig, int32_t index);

// A pixel's join edges in turn rot, put together from every piece that
// reaches it: bit 1 << slot per piece, and its field at 3 * slot. Walks the
// whole table; for tests and tools, not for drawing.
uint16_t ReliefEdgeWord(TGameState& game, int rot, int32_t x, int32_t y);
uint32_t ReliefStepWord(TGameState& game, int rot, int32_t x, int32_t y);
inline uint32_t ReliefStepField(uint32_t stepWord, int32_t slot) { return (stepWord >> (3 * slot)) & 7u; }

// Builds the relief of the game's pieces for the options: forgets the old
// relief, sets opts.WoodWidth, sorts the draw order, then shades the mask's
// pieces (turn 0 in its red bytes, with rotation on the three other turns
// beside it) and builds the border of every turn in play, clearing it
// between joined neighbours; one progress step per turn. With neither
// emboss nor border nothing is built.
void BuildReliefMaps(TGameState& game, TReliefOptions& opts, TEngineHost& host);

// Every mask pixel's red byte to flat and its green byte to 0; blue (the
// piece's mask id) stays.
void ResetMaskRelief(const TDib& mask);

// The blue byte (mask id) of pixel (x, y) of the mask turned rot quarter
// turns, read through the turn; 0 in the turned strips, -1 outside the
// turned mask or for a turn that is not in play (rotation off).
int TurnedMaskBlue(const TGameState& game, int rot, int32_t x, int32_t y);

// Whether a piece reaches turned pixel (x, y) with its border in turn rot,
// and its field there: Band is the byte holding it, null where the piece
// lies itself (field 0 for good).
struct TEdgeReach {
    bool Reached = false;
    uint8_t* Band = nullptr;
    uint32_t Field() const { return Band != nullptr ? (*Band & 7u) : 0u; }
};
TEdgeReach ReliefReach(TGameState& game, int rot, int32_t piece, int32_t x, int32_t y);

// The seam rule between piece and its joined neighbours nbs[0 .. count) in
// turn rot, in this order: at every pixel that the piece and a neighbour
// both reach, with a the piece's field (read once per pixel) and b the
// neighbour's: a != 0 and (b == 0 or b < a) clears the piece's field;
// a != 0 and a < b, or a == 0 and b > 0, clears the neighbour's; equal
// fields both stay. So only one border survives where two joined pieces
// meet.
void ApplyJoinRule(TGameState& game, int rot, int32_t piece, const int32_t* nbs, int count);

// What building the relief of a level at its played size holds at its
// peak, in bytes, for a memory check before anything is made: the turned
// shades, the borders (they grow with the pieces' outlines: about
// 16 * WoodWidth bytes a pixel of picture over TileS per turn, above what
// real cuts need) and the build's own scratch.
int64_t ReliefMemoryNeed(const TJigParams& jig, const TReliefOptions& relief);

// Forgets the relief of every turn.
void FreeReliefMaps(TGameState& game);
uint8_t ClampShade(int32_t value);

// The options dialog's preview: target, mask and picture are the same size
// (only the part all three share is drawn; runs see the whole mask). The
// mask marks the piece with blue 0, its surroundings with any other value.
// The border goes onto the surroundings as they stand in target; piece
// pixels get the picture's pixel lit by the emboss shade.
void DrawEmbossPreview(const TDib& target, const TDib& mask, const TDib& picture, TColor woodColour,
                       uint8_t woodStyle, uint8_t embossStyle);

}  // namespace px
