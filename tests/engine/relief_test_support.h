#pragma once
// Hand-made games for the relief tests: pieces painted from rows of text,
// or ragged pieces grown around a jittered grid, and a plain per-pixel walk
// of the shade and border rules to hold the build against.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/pieces.h"
#include "engine/piecepixels.h"
#include "engine/piecetable.h"
#include "engine/relief.h"
#include "imaging/dib.h"

namespace px::testing {

struct TCountingHost : TEngineHost {
    int Steps = 0;
    void StepProgress() override { ++Steps; }
};

inline uint8_t Blue(const TDib& d, int32_t x, int32_t y) { return DibPixelPtr(d, x, y)[0]; }
inline uint8_t Red(const TDib& d, int32_t x, int32_t y) { return DibPixelPtr(d, x, y)[2]; }

// Sets every piece's box to the exact box of its pixels; owner holds the
// piece of every picture pixel, row by row, -1 none.
inline void FitBoxes(TGameState& g, const std::vector<int32_t>& owner) {
    const int32_t w = g.JigP.ImageW, h = g.JigP.ImageH;
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        int32_t x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (owner[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] == i) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) continue;
        p.SrcX = x0, p.SrcY = y0, p.SrcW = x1 - x0 + 1, p.SrcH = y1 - y0 + 1;
    }
}

// The game's mask turned r quarter turns as a bitmap of its own, the way a
// turned picture looks: the reference the rules are walked on.
class TTurnedMask {
public:
    TTurnedMask(const TGameState& g, int r) : r_(r), mask_(&g.ImageSlots[IS_MASK]) {
        for (int k = 0; k < r; ++k) DibRotate90Margin(turned_[static_cast<size_t>(k)], k == 0 ? *mask_ : turned_[static_cast<size_t>(k) - 1], kMaskStrip);
    }
    ~TTurnedMask() {
        for (TDib& d : turned_) DibFree(d);
    }
    TTurnedMask(const TTurnedMask&) = delete;
    TTurnedMask& operator=(const TTurnedMask&) = delete;
    const TDib& Dib() const { return r_ == 0 ? *mask_ : turned_[static_cast<size_t>(r_) - 1]; }

private:
    int r_;
    const TDib* mask_;
    std::array<TDib, 3> turned_{};
};

// A game of one row of pieces painted from text: letter 'a' + i is piece i,
// '.' is no piece (blue 0). Pieces get distinct mask ids, their own groups,
// no neighbours and the exact boxes of their letters. The mask is 5 pixels
// wider and higher than the text, flat (red 128) inside the picture.
inline void PaintGame(TGameState& g, const std::vector<std::string>& rows, int32_t pieces) {
    g = TGameState{};
    TJigParams& j = g.JigP;
    j.ImageW = static_cast<int32_t>(rows[0].size());
    j.ImageH = static_cast<int32_t>(rows.size());
    j.TilePX = pieces;
    j.TilePY = 1;
    j.TileNum = pieces;
    j.TotalTileNum = pieces;
    g.Pieces.assign(static_cast<size_t>(pieces) + 1, TPiece{});
    g.GroupOrder.assign(static_cast<size_t>(pieces) + 1, TGroupOrderItem{});
    for (int32_t i = 0; i < pieces; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        p.MaskId = kGridMaskIds[static_cast<size_t>(i % 9)];
        p.Group = i;
        p.Nb.fill(kNoNeighbour);
    }
    TDib& m = g.ImageSlots[IS_MASK];
    DibCreate24(m, j.ImageW + kMaskStrip, j.ImageH + kMaskStrip);
    std::vector<int32_t> owner;
    for (int32_t y = 0; y < j.ImageH; ++y)
        for (int32_t x = 0; x < j.ImageW; ++x) {
            const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            owner.push_back(ch == '.' ? -1 : ch - 'a');
            const uint8_t id = ch == '.' ? 0 : g.Pieces[static_cast<size_t>(ch - 'a')].MaskId;
            DibSetPixel(m, x, y, (static_cast<TColor>(id) << 16) | kMaskFlatShade);
        }
    FitBoxes(g, owner);
}

// Ragged pieces: every pixel goes to the nearest of a jittered grid of
// centres, with a random push per pixel so edges fray into specks and
// one-pixel strands. A few boxes are then cut short by a pixel, so some
// runs end at a box edge rather than at another piece.
inline void RaggedGame(TGameState& g, uint32_t seed, int32_t cols, int32_t rows, int32_t cell, bool rotate) {
    std::mt19937 rng(seed);
    g = TGameState{};
    TJigParams& j = g.JigP;
    j.ImageW = cols * cell;
    j.ImageH = rows * cell;
    j.TilePX = cols;
    j.TilePY = rows;
    j.TileNum = j.TotalTileNum = cols * rows;
    j.Rotate = rotate ? 1 : 0;
    const int32_t n = cols * rows;
    g.Pieces.assign(static_cast<size_t>(n) + 1, TPiece{});
    g.GroupOrder.assign(static_cast<size_t>(n) + 1, TGroupOrderItem{});
    std::vector<int32_t> cx(static_cast<size_t>(n)), cy(static_cast<size_t>(n));
    std::uniform_int_distribution<int32_t> jitter(-cell / 5, cell / 5);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const size_t i = static_cast<size_t>(r * cols + c);
            cx[i] = c * cell + cell / 2 + jitter(rng);
            cy[i] = r * cell + cell / 2 + jitter(rng);
            TPiece& p = g.Pieces[i];
            p.MaskId = GridMaskId(r, c);
            p.Group = static_cast<int32_t>(i);
            p.Nb.fill(kNoNeighbour);
        }
    TDib& m = g.ImageSlots[IS_MASK];
    DibCreate24(m, j.ImageW + kMaskStrip, j.ImageH + kMaskStrip);
    std::uniform_int_distribution<int32_t> push(0, cell * cell / 3);
    std::vector<int32_t> owner;
    for (int32_t y = 0; y < j.ImageH; ++y)
        for (int32_t x = 0; x < j.ImageW; ++x) {
            int32_t best = 0;
            int64_t bestD = INT64_MAX;
            const int32_t r0 = y / cell, c0 = x / cell;
            for (int32_t r = std::max(0, r0 - 1); r <= std::min(rows - 1, r0 + 1); ++r)
                for (int32_t c = std::max(0, c0 - 1); c <= std::min(cols - 1, c0 + 1); ++c) {
                    const size_t i = static_cast<size_t>(r * cols + c);
                    const int64_t dx = x - cx[i], dy = y - cy[i];
                    const int64_t d = dx * dx + dy * dy + push(rng);
                    if (d < bestD) bestD = d, best = static_cast<int32_t>(i);
                }
            owner.push_back(best);
            DibSetPixel(m, x, y, (static_cast<TColor>(g.Pieces[static_cast<size_t>(best)].MaskId) << 16) | kMaskFlatShade);
        }
    FitBoxes(g, owner);
    std::uniform_int_distribution<int32_t> pick(0, 4);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = g.Pieces[static_cast<size_t>(i)];
        switch (pick(rng)) {
            case 0: ++p.SrcX, --p.SrcW; break;
            case 1: --p.SrcH; break;
            default: break;
        }
    }
}

// The red bytes of a mask, row by row.
inline std::vector<uint8_t> RedPlane(const TDib& m) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x) out.push_back(Red(m, x, y));
    return out;
}

// --- The rules walked pixel by pixel ---------------------------------------------

constexpr int kWeights[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                {20, 20, -20, -20, 40, 10, -40, -10},
                                {10, 10, -10, -10, 20, 5, -20, -5},
                                {8, 8, -8, -8, 12, 5, -12, -5}};
constexpr int kDx[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
constexpr int kDy[8] = {0, -1, 0, 1, -1, -1, 1, 1};

inline bool InBox(const TPieceRect& r, int32_t x, int32_t y) {
    return x >= r.X && y >= r.Y && x < r.X + r.W && y < r.Y + r.H;
}

// The shade of one piece pixel: a run per direction to the first pixel
// that is not the piece's or leaves its box, at most R + 1 steps.
inline int WalkShade(const TDib& m, const TPieceRect& box, uint8_t id, int style, int32_t x, int32_t y) {
    const int R = style + 1;
    int e = 0;
    for (int k = 0; k < 8; ++k) {
        int len = 1;
        while (len <= R) {
            const int32_t sx = x + len * kDx[k], sy = y + len * kDy[k];
            if (!InBox(box, sx, sy) || sx < 0 || sy < 0 || sx >= m.Width || sy >= m.Height || Blue(m, sx, sy) != id)
                break;
            ++len;
        }
        const int q = len * (k < 4 ? 128 : 181);
        if (R * 128 >= q) e += (R * 128 - q) * kWeights[style][k];
    }
    e /= 128;
    return std::clamp(e, -127, 127);
}

// The red bytes a build of rotation r should leave, from the bytes before.
inline std::vector<uint8_t> WalkEmboss(const TGameState& g, int r, int style, std::vector<uint8_t> red) {
    const TTurnedMask turned(g, r);
    const TDib& m = turned.Dib();
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        const TPieceRect box = GetPieceRectForRotation(g.JigP, p, r);
        for (int32_t y = std::max(box.Y, 0); y < std::min(box.Y + box.H, m.Height); ++y)
            for (int32_t x = std::max(box.X, 0); x < std::min(box.X + box.W, m.Width); ++x)
                if (Blue(m, x, y) == p.MaskId)
                    red[static_cast<size_t>(y) * static_cast<size_t>(m.Width) + static_cast<size_t>(x)] =
                        static_cast<uint8_t>(128 + WalkShade(m, box, p.MaskId, style, x, y));
    }
    return red;
}

struct TWalkedMap {
    int32_t W = 0, H = 0;
    std::vector<uint16_t> Edge;
    std::vector<uint32_t> Steps;
};

// The border of every piece laid down shift by shift, largest first: bit
// set, field cleared, the shift written when above 0.
inline TWalkedMap WalkBorder(const TGameState& g, int r, int32_t woodWidth) {
    const TTurnedMask turned(g, r);
    const TDib& m = turned.Dib();
    TWalkedMap out{m.Width, m.Height, std::vector<uint16_t>(static_cast<size_t>(m.Width) * static_cast<size_t>(m.Height)),
                   std::vector<uint32_t>(static_cast<size_t>(m.Width) * static_cast<size_t>(m.Height))};
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        const int32_t slot = EdgeSlotFor(g.JigP, i);
        const TPieceRect box = GetPieceRectForRotation(g.JigP, p, r);
        for (int32_t a = woodWidth; a >= 0; --a)
            for (int32_t y = box.Y; y < box.Y + box.H; ++y)
                for (int32_t x = box.X; x < box.X + box.W; ++x) {
                    if (x < 0 || y < 0 || x >= m.Width || y >= m.Height || Blue(m, x, y) != p.MaskId) continue;
                    if (x + a >= m.Width || y + a >= m.Height) continue;
                    const size_t at = static_cast<size_t>(y + a) * static_cast<size_t>(m.Width) + static_cast<size_t>(x + a);
                    out.Edge[at] = static_cast<uint16_t>(out.Edge[at] | (1u << slot));
                    out.Steps[at] &= ~(7u << (3 * slot));
                    if (a > 0) out.Steps[at] |= static_cast<uint32_t>(a) << (3 * slot);
                }
    }
    return out;
}

// Pixels where the built join edges of turn r differ from the walked ones.
inline int64_t MapMismatches(TGameState& g, int r, const TWalkedMap& want) {
    int64_t bad = 0;
    for (int32_t y = 0; y < want.H; ++y)
        for (int32_t x = 0; x < want.W; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(want.W) + static_cast<size_t>(x);
            bad += ReliefEdgeWord(g, r, x, y) != want.Edge[at] || ReliefStepWord(g, r, x, y) != want.Steps[at];
        }
    return bad;
}

// The shades of turn r as drawing reads them, laid over red (a plane the
// size of the turned mask): every piece in index order writes the shade of
// its own pixels in its box.
inline std::vector<uint8_t> BuiltShades(const TGameState& g, int r, std::vector<uint8_t> red) {
    const TTurnedMask turned(g, r);
    const int32_t w = turned.Dib().Width;
    TPieceRow row;
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i) {
        const TPiecePixels pixels(g, i, r);
        const TPieceRect& box = pixels.Box();
        for (int32_t y = std::max(box.Y, 0); y < std::min(box.Y + box.H, turned.Dib().Height); ++y) {
            pixels.ReadRow(box.X, y, box.W, row);
            for (int32_t k = 0; k < box.W; ++k)
                if (row.Kind[static_cast<size_t>(k)] == kRowPiece)
                    red[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(box.X + k)] =
                        row.Shade[static_cast<size_t>(k)];
        }
    }
    return red;
}

// The red bytes of the game's mask turned r, row by row.
inline std::vector<uint8_t> TurnedRedPlane(const TGameState& g, int r) {
    const TTurnedMask turned(g, r);
    return RedPlane(turned.Dib());
}

}  // namespace px::testing
