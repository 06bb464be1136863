#include "engine/piecegrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/piecegrid_bytes.h"
#include "engine/mathutil.h"
#include "engine/textfmt.h"

namespace px {

using namespace recordbytes;

namespace {

int32_t Saturate32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The rung-13 search scales the size by these factors in extended precision
// and keeps the running value as a double between steps; both roundings
// matter for which sizes the search visits.
constexpr long double kShrink = 0.99L;
constexpr long double kGrow = 1.01L;
constexpr int32_t kRung13Pieces = 16;

}  // namespace

// --- Level record bytes ------------------------------------------------------

// The last field (ThumbEnd, two Int32 at 112) ends the record.
static_assert(kJigParamsSize == 112 + 2 * 4, "a level record is 120 bytes in saved games");

void WriteJigParams(const TJigParams& j, uint8_t* out) {
    std::fill(out, out + kJigParamsSize, uint8_t{0});
    PutI32LE(out + 0, j.GameSeed);
    PutI32LE(out + 4, j.MaskS);
    PutI32LE(out + 8, j.TileS);
    PutI32LE(out + 12, j.Margin);
    PutI32LE(out + 16, j.StuckDist);
    PutI32LE(out + 20, j.CornerJitter);
    PutI32LE(out + 24, j.KnobJitter);
    PutI32LE(out + 28, j.TilePX);
    PutI32LE(out + 32, j.TilePY);
    PutI32LE(out + 36, j.TileNum);
    PutI32LE(out + 40, j.PicPX);
    PutI32LE(out + 44, j.PicPY);
    PutI32LE(out + 48, j.PicNum);
    PutI32LE(out + 52, j.TotalTileNum);
    PutI32LE(out + 56, j.ImageW);
    PutI32LE(out + 60, j.ImageH);
    PutI32LE(out + 64, j.FitW);
    PutI32LE(out + 68, j.FitH);
    PutI32LE(out + 72, j.JigsL);
    PutI32LE(out + 76, j.JigsT);
    PutI32LE(out + 80, j.Level);
    out[84] = j.Rotate;
    out[85] = j.BorderStyle;
    out[86] = j.ShapeStyle;
    out[87] = j.SpreadOut;
    out[88] = j.FitToScreen;
    // 89..91 reserved
    PutI32LE(out + 92, j.SideNum);
    PutI32LE(out + 96, j.JigSide);
    PutI32LE(out + 100, j.JigCode);
    // 104..111 reserved
    PutI32LE(out + 112, j.ThumbEnd[0]);
    PutI32LE(out + 116, j.ThumbEnd[1]);
}

TRecordRead ReadJigParams(const uint8_t* in, size_t n, TJigParams& j) {
    if (in == nullptr || n < kJigParamsSize) return TRecordRead::TooShort;
    TJigParams r;
    r.GameSeed = GetI32LE(in + 0);
    r.MaskS = GetI32LE(in + 4);
    r.TileS = GetI32LE(in + 8);
    r.Margin = GetI32LE(in + 12);
    r.StuckDist = GetI32LE(in + 16);
    r.CornerJitter = GetI32LE(in + 20);
    r.KnobJitter = GetI32LE(in + 24);
    r.TilePX = GetI32LE(in + 28);
    r.TilePY = GetI32LE(in + 32);
    r.TileNum = GetI32LE(in + 36);
    r.PicPX = GetI32LE(in + 40);
    r.PicPY = GetI32LE(in + 44);
    r.PicNum = GetI32LE(in + 48);
    r.TotalTileNum = GetI32LE(in + 52);
    r.ImageW = GetI32LE(in + 56);
    r.ImageH = GetI32LE(in + 60);
    r.FitW = GetI32LE(in + 64);
    r.FitH = GetI32LE(in + 68);
    r.JigsL = GetI32LE(in + 72);
    r.JigsT = GetI32LE(in + 76);
    r.Level = GetI32LE(in + 80);
    r.Rotate = in[84];
    r.BorderStyle = in[85];
    r.ShapeStyle = in[86];
    r.SpreadOut = in[87];
    r.FitToScreen = in[88];
    r.SideNum = GetI32LE(in + 92);
    r.JigSide = GetI32LE(in + 96);
    r.JigCode = GetI32LE(in + 100);
    r.ThumbEnd[0] = GetI32LE(in + 112);
    r.ThumbEnd[1] = GetI32LE(in + 116);
    j = r;
    return TRecordRead::Ok;
}

TJigCheck CheckJigParams(const TJigParams& j) {
    if (j.ImageW < 1 || j.ImageH < 1 || j.ImageW > kMaxLevelSide || j.ImageH > kMaxLevelSide)
        return TJigCheck::BadPictureSize;
    if (j.Level < 0 || j.Level >= kLadderRungs || j.BorderStyle > static_cast<uint8_t>(TBorderStyle::EdgeKnobsFrame) ||
        j.ShapeStyle > static_cast<uint8_t>(TShapeStyle::Mixed))
        return TJigCheck::BadChoice;
    if (j.TileS < 1) return TJigCheck::BadPieceSize;
    if (j.TilePX < 1 || j.TilePY < 1 || j.PicPX < 0 || j.PicPY < 0) return TJigCheck::BadGrid;
    const int64_t tiles = int64_t{j.TilePX} * j.TilePY;
    const int64_t pics = int64_t{j.PicPX} * j.PicPY;
    if (tiles != j.TileNum || pics != j.PicNum) return TJigCheck::BadGrid;
    const int64_t beforeCut = tiles + pics;
    const bool frame = ToBorderStyle(j.BorderStyle) == TBorderStyle::Frame ||
                       ToBorderStyle(j.BorderStyle) == TBorderStyle::EdgeKnobsFrame;
    const bool countFits = j.TotalTileNum == beforeCut || (frame && j.TotalTileNum == beforeCut + 1);
    if (!countFits || beforeCut > kMaxPieces) return TJigCheck::BadPieceCount;
    return TJigCheck::Ok;
}

// --- Piece grid ---------------------------------------------------------------

int32_t CellOfSize(int32_t size) { return Saturate32((int64_t{size} - 20) / 4 * 6 + 28); }

int32_t MarginOfSize(int32_t size) { return Saturate32((int64_t{CellOfSize(size)} - size) / 2); }

int32_t StuckDistOfMargin(int32_t margin) { return std::max(margin / 2, 4); }

void ComputePieceGrid(TPieceGrid& g, int32_t w, int32_t h, int32_t size, uint8_t shapeStyle,
                      uint8_t borderStyle) {
    g = TPieceGrid{};
    g.Size = size;
    g.Cell = CellOfSize(size);
    g.Margin = MarginOfSize(size);

    int64_t usableW = w;
    int64_t usableH = h;
    const int64_t knobs = 2 * int64_t{g.Margin};
    const int64_t frame = 2 * int64_t{kFrameWidth};
    switch (borderStyle) {
        case 1:
            usableW -= knobs;
            usableH -= knobs;
            break;
        case 2:
            usableW -= frame;
            usableH -= frame;
            break;
        case 3:
            usableW -= knobs + frame;
            usableH -= knobs + frame;
            break;
        default:
            break;
    }
    // A usable area below nothing has no room for a piece; dividing it would
    // give negative columns and rows whose product looks like a real count.
    if (size < 1 || usableW <= 0 || usableH <= 0) return;

    const int64_t cols = usableW / size;
    const int64_t rows = usableH / size;
    g.Cols = Saturate32(cols);
    g.Rows = Saturate32(rows);
    const int64_t count = cols * rows;
    g.Count = Saturate32(count);
    if (shapeStyle == 3) {
        const int64_t extraCols = cols / 2;
        const int64_t extraRows = rows / 2;
        g.ExtraCols = Saturate32(extraCols);
        g.ExtraRows = Saturate32(extraRows);
        g.Extra = Saturate32(extraCols * extraRows);
    }
    g.Total = Saturate32(int64_t{g.Count} + g.Extra);
}

bool BuildPieceSizeLadder(TPieceSizeLadder& ladder, int32_t w, int32_t h, uint8_t shapeStyle,
                          uint8_t borderStyle) {
    if (w < 1 || h < 1 || w > kMaxLevelSide || h > kMaxLevelSide) return false;
    auto grid = [&](int32_t size) {
        TPieceGrid g;
        ComputePieceGrid(g, w, h, size, shapeStyle, borderStyle);
        return g;
    };

    TPieceSizeLadder built{};

    // Rung 0: the smallest size from 20 up that stays below the piece cap.
    // It ends: once a size exceeds the picture no piece fits.
    for (int32_t size = 20;; ++size) {
        built[0] = grid(size);
        if (built[0].Total < kMaxPieces) break;
    }

    // Rung 13: about a quarter of the shorter side, adjusted toward 16 pieces.
    const int32_t s = std::min(w, h) / 4;
    TPieceGrid b = grid(s);
    if (b.Total < kRung13Pieces) {
        double g = s;
        do {
            g = static_cast<double>(g * kShrink);
            const int32_t size = Round(g);
            // Shrinking to nothing without reaching 16 pieces: the picture is
            // too small for this border style.
            if (size < 1) return false;
            b = grid(size);
        } while (b.Total < kRung13Pieces);
    } else if (b.Total > kRung13Pieces) {
        // Stop at the first size whose count drops below the count at s,
        // unless that would leave 16 pieces or fewer. Ends because the count
        // falls to 0 once the size passes the picture.
        double g = s;
        for (;;) {
            g = static_cast<double>(g * kGrow);
            const TPieceGrid c = grid(Round(g));
            if (c.Total <= kRung13Pieces) break;
            if (c.Total >= b.Total) continue;
            b = c;
            break;
        }
    }
    built[kLadderRungs - 1] = b;

    // Rungs 1..12: geometric steps between rung 0 and rung 13. The step is
    // computed as exp(ln(ratio) / 13) in extended precision; the running
    // size is a double.
    const long double ratio = static_cast<long double>(b.Size) / built[0].Size;
    const long double step = std::exp((1.0L / 13.0L) * std::log(ratio));
    double m = built[0].Size;
    for (int i = 1; i < kLadderRungs - 1; ++i) {
        m = static_cast<double>(m * step);
        built[static_cast<size_t>(i)] = grid(Round(m));
    }

    ladder = built;
    return true;
}

TPieceCount CalcPieceGrid(TJigParams& jig, TPieceSizeLadder& ladder, const TLevelChoice& choice,
                          std::string_view labelFormat) {
    TPieceCount result;
    if (choice.IsJigsaw) {
        const int32_t w = choice.FitToScreen ? jig.FitW : jig.ImageW;
        const int32_t h = choice.FitToScreen ? jig.FitH : jig.ImageH;
        if (!BuildPieceSizeLadder(ladder, w, h, choice.ShapeStyle, choice.BorderStyle))
            result.Check = TLevelCheck::PictureUnusable;
        else if (jig.Level < 0 || jig.Level >= kLadderRungs)
            result.Check = TLevelCheck::BadLevel;

        if (result.Check == TLevelCheck::Ok) {
            const TPieceGrid& rung = ladder[static_cast<size_t>(jig.Level)];
            jig.MaskS = rung.Cell;
            jig.TileS = rung.Size;
            jig.Margin = rung.Margin;
            jig.StuckDist = StuckDistOfMargin(rung.Margin);
            // The same rule on the same picture, size and knob reach as the
            // rung itself, so its columns and rows are the grid.
            jig.TilePX = rung.Cols;
            jig.TilePY = rung.Rows;
            jig.TileNum = rung.Count;
            jig.PicPX = rung.ExtraCols;
            jig.PicPY = rung.ExtraRows;
            jig.PicNum = rung.Extra;
            jig.TotalTileNum = rung.Total;
        } else {
            // No grid for this picture: leave none behind rather than the
            // one of an earlier picture.
            jig.MaskS = jig.TileS = jig.Margin = jig.StuckDist = 0;
            jig.TilePX = jig.TilePY = jig.TileNum = 0;
            jig.PicPX = jig.PicPY = jig.PicNum = 0;
            jig.TotalTileNum = 0;
        }
    }

    result.TotalTileNum = jig.TotalTileNum;
    if (result.Check == TLevelCheck::Ok) {
        if (jig.TotalTileNum > kMaxPieces)
            result.Check = TLevelCheck::TooManyPieces;
        else if (jig.TotalTileNum < 1)
            result.Check = TLevelCheck::NoPieces;
    }
    result.Label = FormatText(labelFormat, {result.TotalTileNum});
    return result;
}

}  // namespace px
