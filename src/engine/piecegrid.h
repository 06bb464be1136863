#pragma once
// The level record of one cut jigsaw and the piece-grid arithmetic behind the
// level choice: which piece sizes a picture offers (the 14-rung ladder), how
// many pieces each gives, and applying a chosen rung to a level record.
//
// The level record is also a file format (saved games store it whole), so
// it has a byte image of exactly kJigParamsSize bytes; WriteJigParams and
// ReadJigParams convert field by field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace px {

// Most pieces a level may have before the cut adds the frame piece.
constexpr int32_t kMaxPieces = 4000;
// The rungs of the piece-size ladder: 0 has the smallest pieces.
constexpr int32_t kLadderRungs = 14;
// Width of the frame piece's bar around the cut area (the frame border styles).
constexpr int32_t kFrameWidth = 20;
// Larger sides than this cannot be a picture we can hold (its bitmap would
// not fit a 32-bit size) and would overflow the grid arithmetic.
constexpr int32_t kMaxLevelSide = 1 << 28;

// How the edge of the cut area is cut. The jigsaw record and the settings
// keep it as a byte of its own (TJigParams::BorderStyle); read it through
// ToBorderStyle. CheckJigParams refuses a byte beyond these from a file, and
// one that slipped past would equal none of them, so it cuts a plain edge.
enum class TBorderStyle : uint8_t {
    None,            // a straight edge
    EdgeKnobs,       // the edge pieces have knobs outwards too
    Frame,           // a frame piece around a straight edge
    EdgeKnobsFrame,  // the outward knobs inside a frame piece
};
// The outlines of the pieces, kept as a byte the same way
// (TJigParams::ShapeStyle, read through ToShapeStyle); the cut gives a byte
// beyond these every knob it has.
enum class TShapeStyle : uint8_t {
    Classic,
    VariedKnobs,
    ManyKnobs,
    PicturePieces,  // varied knobs with pieces of the shape data file's outlines among them
    Alternating,
    Irregular,
    Twisted,
    Mixed,
};
constexpr TBorderStyle ToBorderStyle(uint8_t stored) { return static_cast<TBorderStyle>(stored); }
constexpr TShapeStyle ToShapeStyle(uint8_t stored) { return static_cast<TShapeStyle>(stored); }

// Everything that fixes the geometry of one cut jigsaw plus the player's
// level choices. The running game, the level being chosen in the browser and
// the default level kept in the settings are three separate values of it.
struct TJigParams {
    int32_t GameSeed = 0;      // generator seed at the start of the cut
    int32_t MaskS = 0;         // cell size including knobs
    int32_t TileS = 0;         // nominal piece body size
    int32_t Margin = 0;        // knob reach: (MaskS - TileS) / 2
    int32_t StuckDist = 0;     // base of the join tolerance
    int32_t CornerJitter = 0;  // set by the cut
    int32_t KnobJitter = 0;    // set by the cut
    int32_t TilePX = 0;        // grid pieces across
    int32_t TilePY = 0;        // grid pieces down
    int32_t TileNum = 0;       // TilePX * TilePY
    int32_t PicPX = 0;         // picture pieces across (shape style 3)
    int32_t PicPY = 0;         // picture pieces down
    int32_t PicNum = 0;        // PicPX * PicPY
    int32_t TotalTileNum = 0;  // TileNum + PicNum, one more after a cut with a frame piece
    int32_t ImageW = 0;        // picture size
    int32_t ImageH = 0;
    int32_t FitW = 0;          // picture size fitted to the work area
    int32_t FitH = 0;
    int32_t JigsL = 0;         // top-left of the cut area in the picture (set by the cut)
    int32_t JigsT = 0;
    int32_t Level = 0;         // chosen ladder rung, 0..13
    uint8_t Rotate = 0;        // 1: pieces start turned and may be turned
    uint8_t BorderStyle = 0;   // a TBorderStyle (ToBorderStyle)
    uint8_t ShapeStyle = 0;    // a TShapeStyle (ToShapeStyle)
    uint8_t SpreadOut = 0;     // 0 scatter, 1 lay out in a grid
    uint8_t FitToScreen = 0;   // 1: the grid is computed on FitW x FitH
    int32_t SideNum = 0;       // pictures in the jigsaw file, 1 or 2
    int32_t JigSide = 0;       // side played, 0 or 1
    int32_t JigCode = 0;       // last character of the jigsaw header's short string
    std::array<int32_t, 2> ThumbEnd{};  // file offsets where the thumbnail sections end

    friend bool operator==(const TJigParams&, const TJigParams&) = default;
};

constexpr size_t kJigParamsSize = 120;

// Writes the 120-byte little-endian image of the record; reserved bytes are 0.
void WriteJigParams(const TJigParams& jig, uint8_t* out /* kJigParamsSize bytes */);

enum class TRecordRead : uint8_t {
    Ok,
    TooShort,  // fewer bytes than the record needs
    Invalid,   // the bytes are there but describe something we cannot use
};

// Reads the record from its byte image (reserved bytes ignored). Only the
// size is checked here; CheckJigParams tells whether a read level can be
// played safely.
TRecordRead ReadJigParams(const uint8_t* in, size_t n, TJigParams& jig);

// Why a level record read from a file cannot be used, or Ok.
enum class TJigCheck : uint8_t {
    Ok,
    BadPictureSize,   // ImageW or ImageH outside 1..kMaxLevelSide
    BadChoice,        // Level, BorderStyle or ShapeStyle outside its range
    BadPieceSize,     // TileS below 1
    BadGrid,          // TilePX/TilePY below 1, or TileNum, PicNum not their products
    BadPieceCount,    // TotalTileNum does not follow from the grid, or too many pieces
};

// Checks the fields that later code allocates or indexes with: picture size,
// the level choices, the grid and the piece counts. A record as the cut
// leaves it (with the frame piece counted) and one as the level choice
// leaves it (without) both pass.
TJigCheck CheckJigParams(const TJigParams& jig);

// What one candidate piece size gives for one picture.
struct TPieceGrid {
    int32_t Cell = 0;       // (Size - 20) / 4 * 6 + 28
    int32_t Size = 0;       // the candidate piece size
    int32_t Margin = 0;     // (Cell - Size) / 2
    int32_t Cols = 0;       // pieces across
    int32_t Rows = 0;       // pieces down
    int32_t Count = 0;      // Cols * Rows
    int32_t ExtraCols = 0;  // Cols / 2 for shape style 3, else 0
    int32_t ExtraRows = 0;  // Rows / 2 for shape style 3, else 0
    int32_t Extra = 0;      // ExtraCols * ExtraRows
    int32_t Total = 0;      // Count + Extra

    friend bool operator==(const TPieceGrid&, const TPieceGrid&) = default;
};

using TPieceSizeLadder = std::array<TPieceGrid, kLadderRungs>;

// Cell size and knob reach of a piece size (division truncates toward zero,
// also for sizes below 20).
int32_t CellOfSize(int32_t size);
int32_t MarginOfSize(int32_t size);
// Base of the join tolerance for a knob reach: never below 4.
int32_t StuckDistOfMargin(int32_t margin);

// Fills one grid record. A usable area smaller than nothing gives no pieces
// (not a negative count), and a size below 1 gives no pieces.
void ComputePieceGrid(TPieceGrid& grid, int32_t w, int32_t h, int32_t size, uint8_t shapeStyle,
                      uint8_t borderStyle);

// Rebuilds the 14 rungs for a picture. Returns false and leaves the ladder as
// it was when a side is below 1 or above kMaxLevelSide, or when no piece
// size gives the largest rung its pieces (the picture is too small for this
// border style).
bool BuildPieceSizeLadder(TPieceSizeLadder& ladder, int32_t w, int32_t h, uint8_t shapeStyle,
                          uint8_t borderStyle);

// Outcome of applying a level to a jigsaw.
enum class TLevelCheck : uint8_t {
    Ok,
    TooManyPieces,    // more than kMaxPieces
    NoPieces,         // the chosen rung gives no piece at all
    PictureUnusable,  // no piece size fits the picture: it is too small for the
                      // border style, has no size, or is too large to hold
    BadLevel,         // Level is not a rung of the ladder
};

struct TPieceCount {
    TLevelCheck Check = TLevelCheck::Ok;
    int32_t TotalTileNum = 0;  // the count the label shows
    std::string Label;         // the label text with the count filled in

    bool Ok() const { return Check == TLevelCheck::Ok; }
};

// The browser's level choice as the piece count needs it.
struct TLevelChoice {
    bool IsJigsaw = true;  // false for a saved game: its grid is already in the record
    bool FitToScreen = false;
    uint8_t ShapeStyle = 0;
    uint8_t BorderStyle = 0;
};

// Applies rung jig.Level of the picture's ladder to jig (cell, size, knob
// reach, join tolerance, grid and piece counts) and tells whether the level
// can be played. For a saved game only the count is checked. The label is
// labelFormat (the language's piece-count text, one %d) filled with the
// count; it is set also when the level is refused, so the player sees why.
// The ladder is rebuilt for a jigsaw and left alone for a saved game. When
// the picture cannot be used or Level is not a rung, jig's grid fields are
// cleared rather than left from an earlier picture, and the count is 0.
TPieceCount CalcPieceGrid(TJigParams& jig, TPieceSizeLadder& ladder, const TLevelChoice& choice,
                          std::string_view labelFormat);

}  // namespace px
