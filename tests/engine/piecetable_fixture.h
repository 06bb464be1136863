#pragma once
// A small game built by hand for the piece-table tests: a 3 x 3 grid of
// rectangular pieces of unequal sizes (so every quarter turn is told apart),
// a painted piece-colour mask and its three turned copies. No cut needed.
#include <array>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/piecetable.h"
#include "imaging/dib.h"

namespace px::testing {

// Column widths and row heights of the 3 x 3 picture (30 x 30).
constexpr std::array<int32_t, 3> kColW = {7, 10, 13};
constexpr std::array<int32_t, 3> kRowH = {5, 9, 16};
constexpr int32_t kPicW = 30;
constexpr int32_t kPicH = 30;

inline int32_t ColX(int32_t c) { return c == 0 ? 0 : c == 1 ? kColW[0] : kColW[0] + kColW[1]; }
inline int32_t RowY(int32_t r) { return r == 0 ? 0 : r == 1 ? kRowH[0] : kRowH[0] + kRowH[1]; }

// Fills game with the 3 x 3 table: piece i = row * 3 + col, its own group,
// window 0, unturned, laid out in its solved place shifted by (ox, oy).
// With a mask, paints IS_MASK.
inline void Build3x3(TGameState& game, bool withMask = true, int32_t ox = 100, int32_t oy = 100) {
    TJigParams& j = game.JigP;
    j = TJigParams{};
    j.TilePX = 3;
    j.TilePY = 3;
    j.TileNum = 9;
    j.TotalTileNum = 9;
    j.ImageW = kPicW;
    j.ImageH = kPicH;
    j.TileS = 10;
    j.MaskS = 10;
    j.StuckDist = 4;
    j.Rotate = 1;
    game.Pieces.assign(10, TPiece{});
    game.GroupOrder.assign(10, TGroupOrderItem{});
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            TPiece& p = game.Pieces[static_cast<size_t>(r * 3 + c)];
            p.SrcX = p.CellX = ColX(c);
            p.SrcY = p.CellY = RowY(r);
            p.SrcW = p.CellW = kColW[static_cast<size_t>(c)];
            p.SrcH = p.CellH = kRowH[static_cast<size_t>(r)];
            p.Group = r * 3 + c;
            p.MaskId = GridMaskId(r, c);
            p.PieceBit = GridPieceBit(r, c);
            p.Nb.fill(kNoNeighbour);
            auto at = [](int32_t rr, int32_t cc) -> int16_t {
                if (rr < 0 || rr > 2 || cc < 0 || cc > 2) return kNoNeighbour;
                return static_cast<int16_t>(rr * 3 + cc);
            };
            p.Nb[NB_LEFT] = at(r, c - 1);
            p.Nb[NB_TOP] = at(r - 1, c);
            p.Nb[NB_RIGHT] = at(r, c + 1);
            p.Nb[NB_BOTTOM] = at(r + 1, c);
            p.Nb[NB_TOPLEFT] = at(r - 1, c - 1);
            p.Nb[NB_BOTTOMRIGHT] = at(r + 1, c + 1);
            ComputePieceSourceRect(j, p);
            p.X = ox + p.SrcX;
            p.Y = oy + p.SrcY;
        }
    }
    if (!withMask) return;
    TDib& mask = game.ImageSlots[IS_MASK];
    DibCreate24(mask, kPicW + kMaskStrip, kPicH + kMaskStrip);
    for (int32_t i = 0; i < 9; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        for (int32_t y = p.SrcY; y < p.SrcY + p.SrcH; ++y)
            for (int32_t x = p.SrcX; x < p.SrcX + p.SrcW; ++x)
                DibSetPixel(mask, x, y, (static_cast<TColor>(p.MaskId) << 16) | kMaskFlatShade);
    }
}

// Puts a piece (and with rot its turn) where it lies in the solved picture
// turned by its Rot, shifted by (ox, oy): pieces so placed fit exactly.
inline void PlaceSolved(TGameState& game, int32_t i, uint8_t rot, int32_t ox = 100, int32_t oy = 100) {
    TPiece& p = game.Pieces[static_cast<size_t>(i)];
    p.Rot = rot;
    ComputePieceSourceRect(game.JigP, p);
    p.X = ox + p.RotX;
    p.Y = oy + p.RotY;
}

// Adds the frame piece as the cut would (index 9, around the picture, in
// the outward slots of the outer pieces).
inline void AddFrame(TGameState& game) {
    TJigParams& j = game.JigP;
    j.BorderStyle = 2;
    j.TotalTileNum = 10;
    TPiece& f = game.Pieces[9];
    f = TPiece{};
    f.SrcW = kPicW;
    f.SrcH = kPicH;
    f.Group = 9;
    f.MaskId = kOutsideMaskId;
    f.PieceBit = kFramePieceBit;
    f.Nb.fill(kNoNeighbour);
    ComputePieceSourceRect(j, f);
    f.X = 100 + f.RotX;
    f.Y = 100 + f.RotY;
    for (int32_t i = 0; i < 9; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        const int32_t r = i / 3, c = i % 3;
        if (c == 0) p.Nb[NB_LEFT] = 9;
        if (r == 0) p.Nb[NB_TOP] = 9;
        if (c == 2) p.Nb[NB_RIGHT] = 9;
        if (r == 2) p.Nb[NB_BOTTOM] = 9;
    }
    game.GroupOrder.resize(10);
}

// Side 0 current, its content at field (10, 20), scrolled by (3, 4); the
// field 800 x 600.
inline void SetupField(TPlayField& field) {
    field.FieldW = 800;
    field.FieldH = 600;
    field.SideExtentW = 800;
    field.SideExtentH = 600;
    for (auto& w : field.Wins) {
        BoxSetXYWH(w.Client, 10, 20, 700, 500);
        w.ScrollX = 3;
        w.ScrollY = 4;
        w.ContentW = 800;
        w.ContentH = 600;
        w.Visible = 1;
    }
    field.CurWin = MW_SIDE0;
    field.Wins[MW_SIDE0].Active = 1;
}
// Field point of a content point of window w.
inline int32_t FieldX(const TPlayField& f, int32_t cx, int w = 0) {
    return cx + f.Wins[static_cast<size_t>(w)].Client.Left - f.Wins[static_cast<size_t>(w)].ScrollX;
}
inline int32_t FieldY(const TPlayField& f, int32_t cy, int w = 0) {
    return cy + f.Wins[static_cast<size_t>(w)].Client.Top - f.Wins[static_cast<size_t>(w)].ScrollY;
}

// Records what the engine asks of the game window.
struct TRecordingHost : TEngineHost {
    std::vector<std::string> Sounds;
    int Redraws = 0;
    int Sleeps = 0;
    int Finish = 0;
    int Modified = 0;
    std::vector<int> Pockets;
    std::vector<int> Current;
    std::vector<uint32_t> SoundFlags;
    std::vector<int> Front;
    void RedrawField() override { ++Redraws; }
    void Sleep(int) override { ++Sleeps; }
    void PlaySound(const std::string& name, uint32_t flags) override {
        Sounds.push_back(name);
        SoundFlags.push_back(flags);
    }
    void ShowFinishDialog() override { ++Finish; }
    void SetModified() override { ++Modified; }
    void PocketContentChanged(int w) override { Pockets.push_back(w); }
    void SetCurrentWindow(int w) override { Current.push_back(w); }
    void BringWindowToFront(int w) override { Front.push_back(w); }
};

}  // namespace px::testing
