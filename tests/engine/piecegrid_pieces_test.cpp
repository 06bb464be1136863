/*
 * Checks the piece bookkeeping that cutting and saving build on. It covers the periodic mask ids
 * and class bits of grid pieces, and the order of grid, picture and frame pieces in the table. It
 * covers the fixed-size byte image of one piece and the ownership of bitmaps in the image slots.
 * Piece records are checked both ways: WritePiece against a hand-written byte image, and ReadPiece
 * for what it accepts, what it refuses and what it leaves alone on refusal. The image-slot tests
 * rely on the sanitizer build to catch leaks and double frees.
 */
#include "engine/gamestate.h"
#include "engine/pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace px {
namespace {

// --- Mask ids and class bits --------------------------------------------------

TEST(PieceClasses, MaskIdsCycleEveryThreeRowsAndColumns) {
    // Row 3 repeats row 0 and columns are taken modulo 3, so each of the nine ids of a 3 x 3 block
    // is listed once. For example, (1, 4) must give want[1][1], which is 125.
    const uint8_t want[4][3] = {{25, 150, 75}, {200, 125, 50}, {175, 100, 225}, {25, 150, 75}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(GridMaskId(r, c), want[r][c % 3]) << r << "," << c;
}

TEST(PieceClasses, TouchingGridPiecesNeverShareAMaskId) {
    // Also across a corner: one mask byte must tell all eight neighbours apart.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    // The centre cell and cells at negative coordinates are skipped. No upper
                    // bound is needed because the ids repeat every three cells.
                    if ((dr == 0 && dc == 0) || r + dr < 0 || c + dc < 0) continue;
                    EXPECT_NE(GridMaskId(r, c), GridMaskId(r + dr, c + dc)) << r << "," << c;
                }
    // The ids repeat with period three, so this 3 x 3 block holds every id a grid piece can get.
    // Checking it against the picture and outside ids therefore covers the whole grid.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NE(GridMaskId(r, c), kPictureMaskId);
            EXPECT_NE(GridMaskId(r, c), kOutsideMaskId);
        }
}

// Six single bits cover a 2 x 3 block, so the bit of a piece is shared only with pieces two rows
// or three columns away. For example, (3, 5) gives row1[5], which is 32.
TEST(PieceClasses, PieceBitsRepeatEveryTwoRowsAndThreeColumns) {
    const uint8_t row0[] = {1, 2, 4, 1, 2, 4};
    const uint8_t row1[] = {8, 16, 32, 8, 16, 32};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(GridPieceBit(0, c), row0[c]);
        EXPECT_EQ(GridPieceBit(1, c), row1[c]);
        EXPECT_EQ(GridPieceBit(2, c), row0[c]);
        EXPECT_EQ(GridPieceBit(3, c), row1[c]);
    }
}

TEST(PieceClasses, TableOrderGridThenPicturesThenFrame) {
    TJigParams j;
    j.TilePX = 5;
    j.TilePY = 5;
    j.TileNum = 25;
    j.PicPX = 2;
    j.PicPY = 2;
    j.PicNum = 4;
    // Grid pieces come first in row-major order, so row 2, column 3 of a 5-wide grid is 2 x 5 + 3
    // = 13. Picture pieces follow from TileNum, so (1, 1) of a 2-wide picture grid is 25 + 1 x 2 +
    // 1 = 28.
    EXPECT_EQ(GridPieceIndex(j, 2, 3), 13);
    EXPECT_EQ(PicturePieceIndex(j, 0, 0), 25);
    EXPECT_EQ(PicturePieceIndex(j, 1, 1), 28);
    // Only border styles 2 and 3 report a frame piece; styles 0, 1 and 4 do not.
    for (uint8_t border : {0, 1, 2, 3, 4}) {
        j.BorderStyle = border;
        EXPECT_EQ(HasFramePiece(j), border == 2 || border == 3) << int(border);
    }
}

// --- Piece record bytes ---------------------------------------------------------

TPiece EveryFieldSet() {
    // Every field gets a distinct non-default value, including negatives and values wider than one
    // byte, so a swapped, truncated or misplaced field changes the image.
    TPiece p;
    p.X = -3;  // FD FF FF FF
    p.Y = 0x01020304;
    p.Group = 300;
    p.Win = 5;
    p.Rot = 3;
    p.Selected = 1;
    p.CellX = 10;
    p.CellY = 11;
    p.CellW = 60;
    p.CellH = 61;
    p.SrcX = -4;
    p.SrcY = 2;
    p.SrcW = 90;
    p.SrcH = 91;
    p.RotX = 100;
    p.RotY = 101;
    p.RotW = 91;
    p.RotH = 90;
    p.CellL = 10;
    p.CellT = 11;
    p.CellR = 69;
    p.CellB = 71;
    p.Corners = {TPoint{10, 11}, TPoint{69, 12}, TPoint{9, 71}, TPoint{70, 72}};
    // -1 marks a missing neighbour. 258 needs both bytes of its 16-bit slot, so the read-back also
    // tests the high byte.
    p.Nb = {-1, 7, 2, 258, -1, -1, 3, 4};
    p.KnobDir = {0, 1, 1, 0};
    p.MaskId = 125;
    p.PieceBit = 16;
    return p;
}

// Compares the written bytes, so only what WritePiece stores counts and TPiece needs no equality
// operator.
bool SamePiece(const TPiece& a, const TPiece& b) {
    std::array<uint8_t, kPieceSize> x{}, y{};
    WritePiece(a, x.data());
    WritePiece(b, y.data());
    return x == y;
}

TEST(PieceBytes, MatchesHandWrittenImage) {
    // clang-format off
    const uint8_t want[kPieceSize] = {
        0xFD, 0xFF, 0xFF, 0xFF,  0x04, 0x03, 0x02, 0x01,  0x2C, 0x01, 0, 0,  5, 3, 1, 0,  // 0
        10, 0, 0, 0,  11, 0, 0, 0,  60, 0, 0, 0,  61, 0, 0, 0,                         // 16
        0xFC, 0xFF, 0xFF, 0xFF,  2, 0, 0, 0,  90, 0, 0, 0,  91, 0, 0, 0,               // 32
        100, 0, 0, 0,  101, 0, 0, 0,  91, 0, 0, 0,  90, 0, 0, 0,                       // 48
        10, 0, 0, 0,  11, 0, 0, 0,  69, 0, 0, 0,  71, 0, 0, 0,                         // 64
        10, 0, 0, 0,  11, 0, 0, 0,  69, 0, 0, 0,  12, 0, 0, 0,                         // 80
        9, 0, 0, 0,  71, 0, 0, 0,  70, 0, 0, 0,  72, 0, 0, 0,                          // 96
        0xFF, 0xFF,  7, 0,  2, 0,  0x02, 0x01,  0xFF, 0xFF,  0xFF, 0xFF,  3, 0,  4, 0, // 112
        0, 1, 1, 0,  125, 16,  0, 0,                                                   // 128
    };
    // clang-format on
    std::array<uint8_t, kPieceSize> got;
    got.fill(0xCC);  // the reserved bytes must be written, as zeros
    WritePiece(EveryFieldSet(), got.data());
    // Compared byte by byte so that a failure names the offset.
    for (size_t i = 0; i < kPieceSize; ++i) EXPECT_EQ(got[i], want[i]) << "byte " << i;

    TPiece back;
    // A table of 300 pieces makes neighbour 258 a valid index.
    ASSERT_EQ(ReadPiece(want, sizeof want, 300, back), TRecordRead::Ok);
    EXPECT_TRUE(SamePiece(back, EveryFieldSet()));
    EXPECT_EQ(back.Nb[3], 258);
    EXPECT_EQ(back.Corners[CORNER_BR], (TPoint{70, 72}));
}

TEST(PieceBytes, ReliefFieldsShareTheCellEdgeSlots) {
    TPiece p;
    p.CellL = 10;
    p.CellT = 20;
    p.EdgeSlot = 7;
    p.EdgeBits = 0xBEEF;
    std::array<uint8_t, kPieceSize> b{};
    WritePiece(p, b.data());
    // Byte 64 holds EdgeSlot's 7, not CellL's 10, and bytes 68 and 69 hold EdgeBits low byte
    // first: the relief fields take the cell-edge bytes in the written record.
    EXPECT_EQ(b[64], 7);
    EXPECT_EQ(b[68], 0xEF);
    EXPECT_EQ(b[69], 0xBE);
    // A saved game gives the relief fields back from the same bytes.
    TPiece back;
    ASSERT_EQ(ReadPiece(b.data(), b.size(), 1, back), TRecordRead::Ok);
    EXPECT_EQ(back.EdgeSlot, 7);
    EXPECT_EQ(back.EdgeBits, 0xBEEF);
}

TEST(PieceBytes, ReadRefusesWhatLaterCodeWouldIndexWrongly) {
    std::array<uint8_t, kPieceSize + 1> good{};
    WritePiece(EveryFieldSet(), good.data());
    // Nonzero reserved bytes, at 15 and in the tail at 134, must not change the result. The
    // array's extra last byte lies outside every read.
    good[15] = 0xAB;  // reserved bytes are ignored
    good[134] = 0xAB;

    struct Case {
        size_t offset;
        uint8_t value;
        int32_t pieceCount;
        TRecordRead want;
        const char* why;
    };
    // Each case changes one byte of the good image. Byte 12 is Win, byte 13 is Rot, and bytes 112
    // and 113 are the first neighbour: 0xFE under the high byte 0xFF gives -2, and 0x80 as the
    // high byte gives a large negative value. The piece count bounds the neighbours, so 258 passes
    // with 259 pieces and fails with 258.
    const Case cases[] = {
        {15, 0xAB, 300, TRecordRead::Ok, "reserved byte"},
        {12, 6, 300, TRecordRead::Invalid, "window past the last pocket"},
        {13, 4, 300, TRecordRead::Invalid, "more than three quarter turns"},
        {15, 0xAB, 259, TRecordRead::Ok, "largest neighbour is the last piece"},
        {15, 0xAB, 258, TRecordRead::Invalid, "neighbour past the table"},
        {112, 0xFE, 300, TRecordRead::Invalid, "neighbour -2"},
        {113, 0x80, 300, TRecordRead::Invalid, "neighbour far below -1"},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        bytes[c.offset] = c.value;
        TPiece p;
        // A sentinel group shows whether a refused read wrote anything into the piece.
        p.Group = -99;
        EXPECT_EQ(ReadPiece(bytes.data(), kPieceSize, c.pieceCount, p), c.want) << c.why;
        if (c.want != TRecordRead::Ok) {
            EXPECT_EQ(p.Group, -99) << c.why << ": piece left as it was";
        }
    }
    TPiece p;
    // A buffer one byte short, or no buffer at all, is reported as TooShort rather than Invalid.
    EXPECT_EQ(ReadPiece(good.data(), kPieceSize - 1, 300, p), TRecordRead::TooShort);
    EXPECT_EQ(ReadPiece(nullptr, kPieceSize, 300, p), TRecordRead::TooShort);
}

// --- Game state and picture slots -------------------------------------------------

TEST(GameState, NewTableIsZeroedAndHasRoomForTheFrame) {
    TGameState game;
    game.JigP.TotalTileNum = 12;
    // One slot past TotalTileNum leaves room for a frame piece. A default piece must write as all
    // zeros over the 0xCC fill.
    game.Pieces.resize(static_cast<size_t>(game.JigP.TotalTileNum) + 1);
    std::array<uint8_t, kPieceSize> bytes;
    bytes.fill(0xCC);
    WritePiece(game.Pieces.back(), bytes.data());
    for (size_t i = 0; i < kPieceSize; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(game.ImageSlots[IS_PIC].Width, 0);
}

TEST(ImageSlots, MoveHandsOverBitmapsAndNeverFreesTwice) {
    TImageSlots a;
    DibCreate24(a[IS_PIC], 8, 6);
    DibCreate24(a[IS_MASK], 13, 11);
    ASSERT_EQ(a[IS_PIC].Width, 8);
    ASSERT_EQ(a[IS_MASK].Width, 13);
    // The mask's pixel pointer is kept to show that the move hands over the same buffer instead of
    // copying it.
    const uint8_t* pixels = a[IS_MASK].Bits;

    TImageSlots b(std::move(a));
    EXPECT_EQ(b[IS_MASK].Bits, pixels);
    EXPECT_EQ(a[IS_MASK].Width, 0);  // NOLINT(bugprone-use-after-move): moved-from is empty

    TImageSlots c;
    DibCreate24(c[WorkDib], 4, 4);
    c = std::move(b);  // c's own work copy is freed, not leaked
    EXPECT_EQ(c[IS_MASK].Bits, pixels);
    // b had no work bitmap, so after the assignment c has none either.
    EXPECT_EQ(c[WorkDib].Width, 0);
    EXPECT_EQ(c[IS_PIC].Width, 8);

    // FreeAll empties the slots before the destructor runs.
    c.FreeAll();
    EXPECT_EQ(c[IS_MASK].Width, 0);
}

TEST(ImageSlots, ReliefMapsAreOwnedZeroFilledAndSizeChecked) {
    TImageSlots slots;
    DibCreate24(slots[IS_EDGES + 1], 5, 5);  // a bitmap where a map goes is freed, not leaked
    // The stride is the width times the 6 per pixel, 10 x 6 = 60 bytes, and the size is 60 x 7
    // rows = 420.
    ASSERT_TRUE(CreateMemoryMap(slots[IS_EDGES + 1], 10, 7, 6));
    const TDib& map = slots[IS_EDGES + 1];
    // A memory map carries only Bits and no Bitmap handle.
    EXPECT_EQ(map.Bitmap, nullptr);
    EXPECT_EQ(map.Stride, 60);
    EXPECT_EQ(map.ImageSize, 420);
    for (int32_t i = 0; i < map.ImageSize; ++i) ASSERT_EQ(map.Bits[i], 0) << i;

    struct Size {
        int32_t w, h, bpp;
    };
    // Zero or negative sides, zero depth, and sizes whose byte count passes 32 bits (65536 x 65536
    // x 6, INT32_MAX x 2 x 6) are refused, and the dib is left empty.
    for (const Size& bad : {Size{0, 7, 6}, Size{10, -1, 6}, Size{10, 7, 0}, Size{65536, 65536, 6},
                            Size{INT32_MAX, 2, 6}}) {
        TDib dib;
        EXPECT_FALSE(CreateMemoryMap(dib, bad.w, bad.h, bad.bpp)) << bad.w << "x" << bad.h;
        EXPECT_EQ(dib.Width, 0);
        EXPECT_EQ(dib.Bits, nullptr);
    }
    // The slots free the map and the picture when they go (the leak checker
    // of the sanitizer build watches this).
    DibCreate24(slots[IS_PIC], 3, 3);
}

}  // namespace
}  // namespace px
