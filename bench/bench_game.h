#pragma once
// The 4000-piece game the play benchmarks share: an 80 x 50 grid of square
// pieces laid out in their solved place at (50, 50) of side 0 on a
// 1920 x 1080 field, every piece its own group, with a painted mask and
// wood relief maps; with frame, the frame piece as piece 4000.
#include <cmath>
#include <cstdint>

#include "engine/piecetable.h"
#include "imaging/dib.h"

namespace px::bench {

// A picture with smooth changes on every channel, as the drawing
// benchmarks show it.
inline void PaintPicture(const TDib& pic) {
    for (int32_t y = 0; y < pic.Height; ++y) {
        uint8_t* p = DibPixelPtr(pic, 0, y);
        for (int32_t x = 0; x < pic.Width; ++x, p += 3) {
            p[0] = static_cast<uint8_t>(128 + 110 * std::cos((x + y) / 47.0));
            p[1] = static_cast<uint8_t>(128 + 110 * std::sin(y / 23.0 + x / 61.0));
            p[2] = static_cast<uint8_t>(128 + 110 * std::sin(x / 37.0));
        }
    }
}

inline constexpr int32_t kCols = 80, kRows = 50, kCell = 20;  // 4000 square pieces
inline constexpr int32_t kN = kCols * kRows;

// A 4000-piece game laid out in its solved place at (50, 50), every piece
// its own group, with a painted mask; with frame, the frame piece as piece
// 4000 around the picture.
inline void BuildGame(TGameState& g, TPlayField& f, bool frame) {
    TJigParams& j = g.JigP;
    j = TJigParams{};
    j.TilePX = kCols;
    j.TilePY = kRows;
    j.TileNum = kN;
    j.TotalTileNum = frame ? kN + 1 : kN;
    j.ImageW = kCols * kCell;
    j.ImageH = kRows * kCell;
    j.TileS = kCell;
    j.Margin = 4;
    j.StuckDist = 4;
    j.BorderStyle = frame ? 2 : 0;
    AllocPieceTable(g, kN + 1);
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kCols; ++c) {
            TPiece& p = g.Pieces[static_cast<size_t>(r * kCols + c)];
            p.SrcX = c * kCell;
            p.SrcY = r * kCell;
            p.SrcW = p.SrcH = kCell;
            p.Group = r * kCols + c;
            p.MaskId = GridMaskId(r, c);
            p.EdgeSlot = (r % 3) * 3 + c % 2;
            p.EdgeBits = 1 << p.EdgeSlot;
            p.Nb.fill(kNoNeighbour);
            auto at = [](int32_t rr, int32_t cc) -> int16_t {
                return rr < 0 || rr >= kRows || cc < 0 || cc >= kCols ? kNoNeighbour : static_cast<int16_t>(rr * kCols + cc);
            };
            p.Nb[NB_LEFT] = at(r, c - 1);
            p.Nb[NB_TOP] = at(r - 1, c);
            p.Nb[NB_RIGHT] = at(r, c + 1);
            p.Nb[NB_BOTTOM] = at(r + 1, c);
            p.Nb[NB_TOPLEFT] = at(r - 1, c - 1);
            p.Nb[NB_BOTTOMRIGHT] = at(r + 1, c + 1);
            ComputePieceSourceRect(j, p);
            p.X = 50 + p.RotX;
            p.Y = 50 + p.RotY;
        }
    if (frame) {
        TPiece& fp = g.Pieces[kN];
        fp.SrcW = j.ImageW;
        fp.SrcH = j.ImageH;
        fp.Group = kN;
        fp.MaskId = kOutsideMaskId;
        fp.Nb.fill(kNoNeighbour);
        fp.EdgeSlot = 9;
        fp.EdgeBits = 1 << 9;
        ComputePieceSourceRect(j, fp);
        fp.X = 50;
        fp.Y = 50;
    }
    TDib& mask = g.ImageSlots[IS_MASK];
    DibCreate24(mask, j.ImageW + kMaskStrip, j.ImageH + kMaskStrip);
    for (int32_t i = 0; i < kN; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        for (int32_t y = p.SrcY; y < p.SrcY + p.SrcH; ++y)
            for (int32_t x = p.SrcX; x < p.SrcX + p.SrcW; ++x) DibPixelPtr(mask, x, y)[0] = p.MaskId;
    }
    SortGroupOrder(g);

    f = TPlayField{};
    f.FieldW = 1920;
    f.FieldH = 1080;
    f.SideExtentW = 2000;
    f.SideExtentH = 1200;
    for (auto& w : f.Wins) {
        BoxSetXYWH(w.Client, 0, 0, 1920, 1080);
        w.ContentW = 2000;
        w.ContentH = 1200;
        w.Visible = 1;
    }
    f.CurWin = MW_SIDE0;
    f.Wins[MW_SIDE0].Active = 1;
    f.Opts.ShowJoin = false;
    f.Opts.Relief.WoodStyle = 1;
    BuildReliefMaps(g, f.Opts.Relief, SilentHost());
}

}  // namespace px::bench
