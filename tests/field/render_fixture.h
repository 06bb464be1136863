#pragma once
// A real cut on a field with windows, for the field-drawing tests and the
// pictures we look at: the game, its field and what the drawing keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/cutter.h"
#include "engine/openjigsaw.h"
#include "engine/piecetable.h"
#include "engine/relief.h"
#include "field/field_extent.h"
#include "field/render.h"
#include "imaging/dib.h"
#include "support/drawing_host.h"
#include "support/levels.h"

namespace px::testing {

// A colourful picture with smooth changes and sharp edges, so a misplaced
// pixel shows.
inline void PaintTestPicture(const TDib& pic) {
    for (int32_t y = 0; y < pic.Height; ++y) {
        uint8_t* p = DibPixelPtr(pic, 0, y);
        for (int32_t x = 0; x < pic.Width; ++x, p += 3) {
            const double r = 128 + 110 * std::sin(x / 37.0) + ((x / 40 + y / 40) % 2 ? 10 : -10);
            const double g = 128 + 110 * std::sin(y / 23.0 + x / 61.0);
            const double b = 128 + 110 * std::cos((x + y) / 47.0);
            p[0] = static_cast<uint8_t>(b);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(r);
        }
    }
}

// A game cut for drawing, on a field of its own.
struct TRenderFixture : TDrawnGame {
    // Cuts a w x h picture into about `pieces` pieces, turned at random when
    // rotate, with the relief of emboss and wood, and spreads them over side
    // 0 of a fieldW x fieldH field. The frame piece sits in the middle.
    bool Cut(int32_t w, int32_t h, int32_t pieces, uint8_t shape, uint8_t border, bool rotate, uint8_t emboss,
             uint8_t wood, uint32_t seed = 7) {
        Game = TGameState{};
        TJigParams& jig = Game.JigP;
        jig.Rotate = rotate ? 1 : 0;
        jig.SideNum = 1;
        jig.SpreadOut = 1;
        if (!testlevels::ApplyLevel(jig, w, h, testlevels::LevelNear(w, h, shape, border, pieces), shape, border))
            return false;
        if (!AllocPieceTable(Game, jig.TotalTileNum + 1)) return false;
        TRandom rng(seed);
        jig.GameSeed = static_cast<int32_t>(rng.Seed());
        if (CutJigsaw(Game, rng, TCutResources{}, SilentHost()).Failed) return false;
        TDib& pic = Game.ImageSlots[IS_PIC];
        DibCreate24(pic, w, h);
        PaintTestPicture(pic);
        PrepareRotatedImages(Game, SilentHost());
        const int32_t n = PieceCount(Game);
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = Game.Pieces[static_cast<size_t>(i)];
            p.Group = i;
            p.Win = MW_SIDE0;
            p.Rot = rotate ? static_cast<uint8_t>(rng.Random(4)) : 0;
            ComputePieceSourceRect(jig, p);
        }
        if (Field.FieldW == 0) SetField(w + 40, h + 40);
        SetSideWindowsExtent(Field, w, h);
        SpreadPieces(Game, Field, rng, MW_SIDE0, true);
        if (HasFramePiece(jig)) {
            TPiece& frame = Game.Pieces[static_cast<size_t>(n - 1)];
            frame.Rot = 0;
            ComputePieceSourceRect(jig, frame);
            frame.X = (Field.SideExtentW - jig.ImageW) / 2;
            frame.Y = (Field.SideExtentH - jig.ImageH) / 2;
        }
        Field.Opts.Relief.EmbossStyle = emboss;
        Field.Opts.Relief.WoodStyle = wood;
        BuildReliefMaps(Game, Field.Opts.Relief, SilentHost());
        SortGroupOrder(Game);
        Scene.JigLoaded = true;
        return true;
    }

    // A fieldW x fieldH field: side 0 fills it, the other windows hidden.
    void SetField(int32_t fieldW, int32_t fieldH) {
        SetupFieldWindows(Field, {});
        Field.FieldW = fieldW;
        Field.FieldH = fieldH;
        TFloatWin& side = Field.Wins[MW_SIDE0];
        BoxSetXYWH(side.Bounds, 0, 0, fieldW, fieldH);
        SetWindowClientSize(side, false, 0, 0);
        CopyWindowGeometry(Field.Wins[MW_SIDE1], side);
        Field.Wins[MW_SIDE1].Visible = 0;
        SetCurrentWindow(Field, MW_SIDE0);
        SizeFieldBuffers(Scene);
        InitStar(Render);
    }

    // Shows a window at (x, y) with a client of w x h.
    void ShowWindow(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h) {
        TFloatWin& win = *Field.Window(index);
        BoxSetXYWH(win.Bounds, x, y, 10, 10);
        SetWindowClientSize(win, true, w, h);
        if (index == MW_GLASS) {
            Field.GlassRX = win.Client.Width / 2.0;
            Field.GlassRY = win.Client.Height / 2.0;
        }
        win.Visible = 1;
        if (index < kFloatWinCount) BringWindowToFront(Field, index);
    }

    TBox Redraw(TDirtyMode mode) {
        Game.Play.DirtyMode = mode;
        return RedrawField(Scene);
    }
    const TDib& Back() const { return Render.BackBuffer.Dib; }
};

inline bool SameDib(const TDib& a, const TDib& b) {
    if (a.Width != b.Width || a.Height != b.Height) return false;
    for (int32_t y = 0; y < a.Height; ++y)
        if (std::memcmp(DibPixelPtr(a, 0, y), DibPixelPtr(b, 0, y), static_cast<size_t>(a.Width) * 3) != 0)
            return false;
    return true;
}

// The first differing pixel, "x,y", or "" when none.
inline std::string FirstDifference(const TDib& a, const TDib& b) {
    for (int32_t y = 0; y < std::min(a.Height, b.Height); ++y)
        for (int32_t x = 0; x < std::min(a.Width, b.Width); ++x)
            if (DibGetPixel(a, x, y) != DibGetPixel(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return a.Width == b.Width && a.Height == b.Height ? "" : "size";
}

}  // namespace px::testing
