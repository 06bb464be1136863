#include "engine/cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/cutterlines.h"
#include "engine/cutterpictures.h"
#include "engine/piecegrid.h"
#include "engine/shapedata.h"
#include "imaging/dib.h"
#include "imaging/draw.h"
#include "support/levels.h"

namespace px {
namespace {

struct TLevelSpec {
    int32_t w, h;
    int32_t level;
    uint8_t shape, border;
};

// A game ready to cut: the grid of the chosen rung applied to the picture.
bool MakeGame(TGameState& game, const TLevelSpec& spec) {
    game = TGameState{};
    TJigParams& jig = game.JigP;
    if (!testlevels::ApplyLevel(jig, spec.w, spec.h, spec.level, spec.shape, spec.border)) return false;
    game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum) + 1, TPiece{});
    return true;
}

// Counts the draws a cut made by replaying the generator from its start.
int64_t DrawsBetween(uint32_t from, uint32_t to) {
    TRandom r(from);
    for (int64_t n = 0; n < 50'000'000; ++n) {
        if (r.Seed() == to) return n;
        r.Random(0);
    }
    return -1;
}

uint64_t Fnv(uint64_t h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// One hash over the mask's pixels and the table's saved bytes.
uint64_t CutHash(const TGameState& game) {
    const TDib& m = game.ImageSlots[IS_MASK];
    uint64_t h = 14695981039346656037ull;
    for (int32_t y = 0; y < m.Height; ++y) h = Fnv(h, DibScanLine(m, y), static_cast<size_t>(m.Width) * 3);
    uint8_t rec[kPieceSize];
    for (int32_t i = 0; i < game.JigP.TotalTileNum; ++i) {
        WritePiece(game.Pieces[static_cast<size_t>(i)], rec);
        h = Fnv(h, rec, sizeof rec);
    }
    return h;
}

uint8_t MaskBlue(const TDib& m, int32_t x, int32_t y) { return DibPixelPtr(m, x, y)[0]; }

// Checks what every good cut must give; returns a description of the first
// fault or an empty string.
std::string CheckCut(const TGameState& game) {
    const TJigParams& jig = game.JigP;
    const TDib& m = game.ImageSlots[IS_MASK];
    char buf[200];
    if (m.Width != jig.ImageW + kMaskStrip || m.Height != jig.ImageH + kMaskStrip) return "mask size";
    for (int32_t y = 0; y < m.Height; ++y) {
        for (int32_t x = 0; x < m.Width; ++x) {
            const TColor c = DibGetPixel(m, x, y);
            const bool strip = x >= jig.ImageW || y >= jig.ImageH;
            if (strip ? c != 0 : (c == kWhite || c == kCutColour || (c & 0xFFFF) != 128)) {
                std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %06X", x, y, static_cast<unsigned>(c));
                return buf;
            }
        }
    }
    const int32_t n = jig.TotalTileNum;
    // Every pixel of a piece's colour that is connected to the piece lies in
    // its box, and every piece has pixels: label the mask's 8-connected
    // regions of one colour and give each region to the piece whose box
    // holds it.
    std::vector<int32_t> pixelsOf(static_cast<size_t>(n), 0);
    std::vector<uint8_t> seen(static_cast<size_t>(jig.ImageW) * jig.ImageH, 0);
    std::vector<TPoint> stack;
    for (int32_t y0 = 0; y0 < jig.ImageH; ++y0) {
        for (int32_t x0 = 0; x0 < jig.ImageW; ++x0) {
            if (seen[static_cast<size_t>(y0) * jig.ImageW + x0]) continue;
            const uint8_t id = MaskBlue(m, x0, y0);
            TRect b{x0, y0, x0, y0};
            int32_t count = 0;
            stack.assign(1, {x0, y0});
            seen[static_cast<size_t>(y0) * jig.ImageW + x0] = 1;
            while (!stack.empty()) {
                const TPoint p = stack.back();
                stack.pop_back();
                ++count;
                b = {std::min(b.Left, p.X), std::min(b.Top, p.Y), std::max(b.Right, p.X), std::max(b.Bottom, p.Y)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int32_t x = p.X + dx, y = p.Y + dy;
                        if (x < 0 || y < 0 || x >= jig.ImageW || y >= jig.ImageH) continue;
                        uint8_t& s = seen[static_cast<size_t>(y) * jig.ImageW + x];
                        if (s || MaskBlue(m, x, y) != id) continue;
                        s = 1;
                        stack.push_back({x, y});
                    }
            }
            if (id == kOutsideMaskId && !HasFramePiece(jig)) continue;
            int32_t owner = -1;
            for (int32_t i = 0; i < n && owner < 0; ++i) {
                const TPiece& p = game.Pieces[static_cast<size_t>(i)];
                if (p.MaskId == id && b.Left >= p.SrcX && b.Top >= p.SrcY && b.Right < p.SrcX + p.SrcW &&
                    b.Bottom < p.SrcY + p.SrcH)
                    owner = i;
            }
            if (owner < 0) {
                std::snprintf(buf, sizeof buf, "region of id %d at (%d, %d)-(%d, %d) lies in no piece's box", id,
                              b.Left, b.Top, b.Right, b.Bottom);
                return buf;
            }
            pixelsOf[static_cast<size_t>(owner)] += count;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (pixelsOf[static_cast<size_t>(i)] == 0) {
            std::snprintf(buf, sizeof buf, "piece %d has no pixels", i);
            return buf;
        }
        for (int k = 0; k < 8; ++k) {
            const int32_t j = p.Nb[static_cast<size_t>(k)];
            if (j == kNoNeighbour) continue;
            if (j < 0 || j >= n) return "neighbour out of range";
            const TPiece& q = game.Pieces[static_cast<size_t>(j)];
            if (q.PieceBit == kFramePieceBit) continue;
            const int back = k < 4 ? (k + 2) % 4 : (k - 4 + 2) % 4 + 4;
            if (q.Nb[static_cast<size_t>(back)] != i) {
                std::snprintf(buf, sizeof buf, "piece %d slot %d names %d, which does not point back", i, k, j);
                return buf;
            }
            if (k < 4 && p.PieceBit != kPicturePieceBit &&
                p.KnobDir[static_cast<size_t>(k)] != q.KnobDir[static_cast<size_t>(back)]) {
                std::snprintf(buf, sizeof buf, "pieces %d and %d disagree on their knob", i, j);
                return buf;
            }
        }
    }
    return "";
}

TEST(CutJigsaw, EveryStyleGivesWholePiecesOverManySeeds) {
    const TKnobOutlines outlines = [] {
        TKnobOutlines o;
        BuildKnobOutlines(o);
        return o;
    }();
    const TKnobTemplate tpl = BuildKnobTemplate(outlines);
    TCutResources res;
    res.KnobTemplate = &tpl;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    const TLevelSpec sizes[] = {{240, 180, 8, 0, 0}, {301, 217, 5, 0, 0}, {200, 260, 10, 0, 0}};
    int cuts = 0;
    for (const TLevelSpec& size : sizes) {
        for (uint8_t shape = 0; shape <= 8; ++shape) {
            for (uint8_t border = 0; border <= 3; ++border) {
                for (uint32_t seed : {1u, 77u, 4242u}) {
                    TLevelSpec spec = size;
                    spec.shape = shape;
                    spec.border = border;
                    TGameState game;
                    if (!MakeGame(game, spec)) continue;
                    TRandom rng(seed);
                    const TCutFailure f = CutJigsaw(game, rng, res, SilentHost());
                    ++cuts;
                    const std::string where = "size " + std::to_string(spec.w) + "x" + std::to_string(spec.h) +
                                              " shape " + std::to_string(shape) + " border " +
                                              std::to_string(border) + " seed " + std::to_string(seed);
                    EXPECT_FALSE(f.Failed) << where << ": piece " << f.Piece;
                    const std::string fault = CheckCut(game);
                    EXPECT_EQ(fault, "") << where;
                }
            }
        }
    }
    EXPECT_GT(cuts, 200);
}

TEST(CutJigsaw, SameSeedSameBytesAndRecutDoesNotGrowTheTable) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {320, 240, 6, 2, 3}));
    const int32_t before = game.JigP.TotalTileNum;
    TRandom rng(99);
    CutJigsaw(game, rng, {}, SilentHost());
    EXPECT_EQ(game.JigP.TotalTileNum, before + 1);
    EXPECT_EQ(game.Pieces[static_cast<size_t>(before)].MaskId, kOutsideMaskId);
    EXPECT_EQ(game.Pieces[static_cast<size_t>(before)].PieceBit, kFramePieceBit);
    const uint64_t first = CutHash(game);
    for (int again = 0; again < 3; ++again) {
        rng.SetSeed(99);
        CutJigsaw(game, rng, {}, SilentHost());
        EXPECT_EQ(game.JigP.TotalTileNum, before + 1);
        EXPECT_EQ(CutHash(game), first);
    }
    // SpreadOut is a play choice: it must not change the cut.
    game.JigP.SpreadOut ^= 1;
    rng.SetSeed(99);
    CutJigsaw(game, rng, {}, SilentHost());
    EXPECT_EQ(CutHash(game), first);
}

TEST(CutJigsaw, PlainStyleCostsThreeDrawsPerInnerEdge) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {400, 300, 7, 0, 0}));
    const TJigParams& jig = game.JigP;
    TRandom rng(5);
    CutJigsaw(game, rng, {}, SilentHost());
    const int64_t inner = int64_t(jig.TilePX - 1) * jig.TilePY + int64_t(jig.TilePX) * (jig.TilePY - 1);
    EXPECT_EQ(DrawsBetween(5, rng.Seed()), 3 * inner);
}

TEST(CutJigsaw, CheckerboardStylesAlternateFromOneDraw) {
    for (uint8_t shape : {4, 6}) {
        TGameState game;
        ASSERT_TRUE(MakeGame(game, {400, 300, 7, shape, 0}));
        TRandom rng(11);
        CutJigsaw(game, rng, {}, SilentHost());
        const TJigParams& jig = game.JigP;
        for (int32_t r = 0; r < jig.TilePY; ++r)
            for (int32_t c = 0; c < jig.TilePX; ++c) {
                const auto& k = game.Pieces[static_cast<size_t>(r * jig.TilePX + c)].KnobDir;
                EXPECT_EQ(k[EDGE_LEFT] ^ k[EDGE_RIGHT], 1);
                EXPECT_EQ(k[EDGE_TOP] ^ k[EDGE_BOTTOM], 1);
                if (c > 0) {
                    const auto& left = game.Pieces[static_cast<size_t>(r * jig.TilePX + c - 1)].KnobDir;
                    EXPECT_EQ(k[EDGE_LEFT] ^ left[EDGE_LEFT], 1);
                }
            }
    }
}

TEST(CutJigsaw, LeftoverPixelsWidenTheFirstColumns) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {400, 300, 7, 0, 0}));
    TJigParams& jig = game.JigP;
    // Three pixels more than the columns need go to the first three columns.
    jig.ImageW = jig.TilePX * jig.TileS + 3;
    TRandom rng(1);
    CutJigsaw(game, rng, {}, SilentHost());
    for (int32_t c = 0; c < jig.TilePX; ++c)
        EXPECT_EQ(game.Pieces[static_cast<size_t>(c)].CellW, jig.TileS + (c < 3 ? 1 : 0)) << c;
}

TEST(CutJigsaw, PicturePiecesSitOnEverySecondCorner) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {300, 300, 10, 3, 0}));
    TJigParams& jig = game.JigP;
    ASSERT_EQ(jig.TilePX, 5);
    ASSERT_EQ(jig.TilePY, 5);
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    TRandom rng(3);
    EXPECT_FALSE(CutJigsaw(game, rng, res, SilentHost()).Failed);
    ASSERT_EQ(jig.PicNum, 4);
    ASSERT_EQ(jig.TotalTileNum, 29);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t col = 0; col < 2; ++col) {
            const TPiece& p = game.Pieces[static_cast<size_t>(PicturePieceIndex(jig, row, col))];
            EXPECT_EQ(p.MaskId, kPictureMaskId);
            EXPECT_EQ(p.PieceBit, kPicturePieceBit);
            // The corner between grid rows/columns 2k and 2k + 1.
            const int32_t g = 2 * row * jig.TilePX + 2 * col;
            EXPECT_EQ(p.Nb[NB_TOPLEFT], g);
            EXPECT_EQ(p.Nb[NB_TOPRIGHT], g + 1);
            EXPECT_EQ(p.Nb[NB_BOTTOMLEFT], g + jig.TilePX);
            EXPECT_EQ(p.Nb[NB_BOTTOMRIGHT], g + jig.TilePX + 1);
            for (int k = NB_LEFT; k <= NB_BOTTOM; ++k) EXPECT_EQ(p.Nb[static_cast<size_t>(k)], kNoNeighbour);
        }
    EXPECT_EQ(CheckCut(game), "");
}

// The outline and inside of one picture piece as the shape file draws it.
struct TDrawnPicture {
    TRect Area;                  // the box grown by a pixel, clamped to the picture
    std::vector<uint8_t> Kinds;  // per pixel of Area: 0 outside, 1 outline, 2 inside
    uint8_t At(int32_t x, int32_t y) const {
        return Kinds[static_cast<size_t>(y - Area.Top) * (Area.Right - Area.Left + 1) + (x - Area.Left)];
    }
};

// Draws shape k into box r of a white scratch mask as the cut does (shape,
// then its specks cleaned) and sorts the pixels around it: the inside is the
// white no 4-connected walk from the area's edge reaches. The scratch is
// white again afterwards.
TDrawnPicture DrawPicture(const TShapeData& shapes, int32_t k, bool flipH, bool flipV, const TRect& r,
                          const TDib& scratch, int32_t imageW, int32_t imageH) {
    shapes.Draw(k, scratch, r, flipH, flipV);
    CleanSpecks(scratch, r);
    TDrawnPicture d;
    d.Area = {std::max(r.Left - 1, 0), std::max(r.Top - 1, 0), std::min(r.Right + 1, imageW - 1),
              std::min(r.Bottom + 1, imageH - 1)};
    const int32_t w = d.Area.Right - d.Area.Left + 1, h = d.Area.Bottom - d.Area.Top + 1;
    d.Kinds.assign(static_cast<size_t>(w) * h, 2);
    std::vector<TPoint> todo;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const TColor c = DibGetPixel(scratch, d.Area.Left + x, d.Area.Top + y);
            uint8_t& kind = d.Kinds[static_cast<size_t>(y) * w + x];
            if (c == kCutColour) kind = 1;
            else if (c != kWhite) kind = 0;
            else if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                kind = 0;
                todo.push_back({x, y});
            }
        }
    while (!todo.empty()) {
        const TPoint p = todo.back();
        todo.pop_back();
        for (const TPoint n : {TPoint{p.X - 1, p.Y}, TPoint{p.X + 1, p.Y}, TPoint{p.X, p.Y - 1}, TPoint{p.X, p.Y + 1}}) {
            if (n.X < 0 || n.Y < 0 || n.X >= w || n.Y >= h) continue;
            uint8_t& kind = d.Kinds[static_cast<size_t>(n.Y) * w + n.X];
            if (kind != 2) continue;
            kind = 0;
            todo.push_back(n);
        }
    }
    DibFillRect(scratch, r.Left - 2, r.Top - 2, r.Right - r.Left + 5, r.Bottom - r.Top + 5, kWhite);
    return d;
}

// For every picture piece of a cut: which pixels inside its outline, as the
// shape file draws it, carry another piece's colour. The shape, its size and
// mirroring are not in the table: every shape is drawn at the piece's corner,
// sized as the cut sizes it, both ways mirrored, and the drawing that best
// matches the piece's pixels is taken. Returns a description of the first
// fault, or an empty string.
std::string PictureInsidesAreTheirOwn(const TGameState& game, const TShapeData& shapes) {
    const TJigParams& jig = game.JigP;
    const TDib& m = game.ImageSlots[IS_MASK];
    TDib scratch{};
    DibCreate24(scratch, m.Width, m.Height);
    DibFillRect(scratch, 0, 0, m.Width, m.Height, kWhite);
    std::string fault;
    for (int32_t row = 0; row < jig.PicPY && fault.empty(); ++row) {
        for (int32_t col = 0; col < jig.PicPX && fault.empty(); ++col) {
            const int32_t g = 2 * row * jig.TilePX + 2 * col;
            const TPiece& pp = game.Pieces[static_cast<size_t>(PicturePieceIndex(jig, row, col))];
            int32_t bestScore = -1, bestLeaks = 0, bestSize = 0;
            for (int32_t k = 0; k < shapes.Count(); ++k) {
                const TRect r = PicturePieceBox(jig, game.Pieces, g, shapes.Width(k), shapes.Height(k));
                // The piece's exact box lies in the drawing's and is not much
                // smaller: a shape of another size cannot match.
                const int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
                if (pp.SrcX < r.Left - 1 || pp.SrcY < r.Top - 1 || pp.SrcX + pp.SrcW > r.Right + 2 ||
                    pp.SrcY + pp.SrcH > r.Bottom + 2 || 4 * pp.SrcW < 3 * w || 4 * pp.SrcH < 3 * h)
                    continue;
                for (int flips = 0; flips < 4; ++flips) {
                    const TDrawnPicture d = DrawPicture(shapes, k, flips & 1, flips & 2, r, scratch, jig.ImageW, jig.ImageH);
                    int32_t score = 0, leaks = 0, size = 0;
                    for (int32_t y = d.Area.Top; y <= d.Area.Bottom; ++y)
                        for (int32_t x = d.Area.Left; x <= d.Area.Right; ++x) {
                            const bool own = MaskBlue(m, x, y) == kPictureMaskId;
                            const uint8_t kind = d.At(x, y);
                            score += (kind != 0) != own;
                            leaks += kind == 2 && !own;
                            size += kind != 0;
                        }
                    if (bestScore < 0 || score < bestScore) {
                        bestScore = score;
                        bestLeaks = leaks;
                        bestSize = size;
                    }
                }
            }
            char buf[200];
            if (bestScore * 10 > bestSize) {
                std::snprintf(buf, sizeof buf, "picture piece %d, %d: no shape matches (%d of %d pixels differ)", row,
                              col, bestScore, bestSize);
                fault = buf;
            } else if (bestLeaks > 0) {
                std::snprintf(buf, sizeof buf, "picture piece %d, %d: %d pixels inside carry another colour", row,
                              col, bestLeaks);
                fault = buf;
            }
        }
    }
    DibFree(scratch);
    return fault;
}

const TShapeData& Shapes() {
    static const TShapeData table = [] {
        TShapeData t;
        LoadShapeData(PARVEX_SHAPE_DATA_FILE, t);
        return t;
    }();
    return table;
}

// A jittered cell's middle can fall inside the picture piece at its corner:
// here grid piece 18's seed (129, 74) lies inside picture piece 40, at the
// piece's bottom-right corner. The
// grid piece must fill its own body from beside the picture piece, and the
// picture piece stay whole.
TEST(CutJigsaw, ASeedInsideAPicturePieceFillsTheGridPiece) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {200, 150, 5, 3, 0}));
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    TRandom rng(42);
    EXPECT_FALSE(CutJigsaw(game, rng, res, SilentHost()).Failed);
    const TJigParams& jig = game.JigP;
    ASSERT_EQ(jig.TileNum, 35);
    ASSERT_EQ(jig.TotalTileNum, 41);
    const TPiece& p = game.Pieces[18];
    TPoint seed;
    LineCrossing(p.Corners[CORNER_TL], p.Corners[CORNER_BR], p.Corners[CORNER_TR], p.Corners[CORNER_BL], seed.X,
                 seed.Y);
    ASSERT_EQ(seed, (TPoint{129, 74}));
    ASSERT_EQ(p.Nb[NB_BOTTOMRIGHT], 40);
    const TDib& m = game.ImageSlots[IS_MASK];
    EXPECT_EQ(MaskBlue(m, seed.X, seed.Y), kPictureMaskId);
    // The grid piece owns the middle of its cell's far quarter.
    EXPECT_EQ(MaskBlue(m, (seed.X + p.Corners[CORNER_TL].X) / 2, (seed.Y + p.Corners[CORNER_TL].Y) / 2), p.MaskId);
    EXPECT_EQ(CheckCut(game), "");
    EXPECT_EQ(PictureInsidesAreTheirOwn(game, Shapes()), "");
}

// No picture piece's inside ends up in a grid piece's colour: not from a
// grid piece's seed, and not from a wave that swung across its outline.
TEST(CutJigsaw, PicturePiecesKeepTheirInsidesOverManySeeds) {
    ASSERT_GT(Shapes().Count(), 0);
    // Levels whose jitter often puts a cell's middle inside a picture piece,
    // with and without a border.
    const TLevelSpec levels[] = {{300, 200, 5, 3, 0}, {200, 150, 7, 3, 0}, {301, 217, 5, 3, 2}, {400, 300, 3, 3, 3}};
    for (const TLevelSpec& level : levels) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            TGameState game;
            ASSERT_TRUE(MakeGame(game, level));
            TCutResources res;
            res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
            TRandom rng(seed);
            CutJigsaw(game, rng, res, SilentHost());
            ASSERT_GT(game.JigP.PicNum, 0);
            EXPECT_EQ(PictureInsidesAreTheirOwn(game, Shapes()), "")
                << level.w << "x" << level.h << " level " << level.level << " border " << int(level.border)
                << " seed " << seed;
        }
    }
}

// Recording what the cut tells the player.
class TRecordingHost : public TEngineHost {
public:
    void StepProgress() override { ++steps; }
    int32_t ShowMessage(const std::string& text, int32_t) override {
        messages.push_back(text);
        return kIdOk;
    }
    int steps = 0;
    std::vector<std::string> messages;
};

TEST(CutJigsaw, PicturePiecesWithoutAShapeFileLeaveAPlainGrid) {
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {400, 400, 13, 3, 2}));
    TCutResources res;
    res.ShapeDataPath = "/nonexistent/pic_parvex.dat";
    TRecordingHost host;
    TRandom rng(3);
    EXPECT_FALSE(CutJigsaw(game, rng, res, host).Failed);
    const TJigParams& jig = game.JigP;
    EXPECT_EQ(jig.PicNum, 0);
    EXPECT_EQ(jig.TotalTileNum, jig.TileNum + 1);  // the frame piece only
    EXPECT_EQ(CheckCut(game), "");
    EXPECT_EQ(host.steps, 12);
    EXPECT_FALSE(host.messages.empty());  // the loader said why
}

TEST(CutJigsaw, AFailedFillIsToldTwice) {
    // Cells far narrower than their knobs leave some cell middles on another
    // piece's colour.
    TGameState game;
    ASSERT_TRUE(MakeGame(game, {400, 300, 7, 0, 0}));
    game.JigP.TileS = 3;
    game.JigP.TilePX = 100;
    TRecordingHost host;
    TRandom rng(1);
    const TCutFailure f = CutJigsaw(game, rng, {}, host);
    ASSERT_TRUE(f.Failed);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].rfind("PaintError: Ind = ", 0), 0u);
    EXPECT_EQ(host.messages[1], "Jigsaw has not been cut properly! Please reopen the puzzle.");
}

// The pixels of a piece's colour inside its box.
int32_t OwnPixels(const TGameState& game, int32_t piece) {
    const TDib& m = game.ImageSlots[IS_MASK];
    const TPiece& p = game.Pieces[static_cast<size_t>(piece)];
    int32_t n = 0;
    for (int32_t y = std::max(p.SrcY, 0); y < std::min(p.SrcY + p.SrcH, game.JigP.ImageH); ++y)
        for (int32_t x = std::max(p.SrcX, 0); x < std::min(p.SrcX + p.SrcW, game.JigP.ImageW); ++x)
            n += MaskBlue(m, x, y) == p.MaskId;
    return n;
}

// With cells of 20 pixels, the knob holes of style 6 coming in from left and
// right can meet at a cell's middle, so the crossing of its diagonals lies on
// their outline. Left so, the piece kept only its outline and its body went
// to the piece above. Each case names such a piece and its crossing; every
// piece must fill its own body.
TEST(CutJigsaw, AMiddleOnAKnobOutlineFillsTheBodyBesideIt) {
    struct Case {
        int32_t w, h;
        uint8_t border;
        uint32_t seed;
        int32_t piece;
        TPoint middle;
    };
    const Case cases[] = {
        {400, 300, 0, 20, 287, {150, 288}}, {400, 300, 1, 2, 196, {140, 223}},  {400, 300, 2, 23, 115, {170, 147}},
        {400, 300, 3, 23, 100, {346, 137}}, {480, 360, 0, 36, 252, {249, 209}}, {480, 360, 1, 33, 314, {324, 285}},
        {480, 360, 2, 4, 273, {209, 271}},  {640, 480, 0, 6, 426, {209, 269}},  {640, 480, 1, 6, 378, {138, 266}},
        {640, 480, 2, 48, 155, {130, 129}}, {640, 480, 3, 74, 335, {367, 265}}, {800, 600, 0, 39, 473, {669, 229}},
        {800, 600, 1, 1, 580, {705, 304}},  {800, 600, 2, 19, 809, {249, 450}}, {800, 600, 3, 9, 537, {425, 325}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " border " + std::to_string(c.border) +
                     " seed " + std::to_string(c.seed));
        TGameState game;
        ASSERT_TRUE(MakeGame(game, {c.w, c.h, 0, 6, c.border}));
        ASSERT_EQ(game.JigP.TileS, 20);
        TRecordingHost host;
        TRandom rng(c.seed);
        EXPECT_FALSE(CutJigsaw(game, rng, {}, host).Failed);
        EXPECT_EQ(host.messages, std::vector<std::string>{});
        const TPiece& p = game.Pieces[static_cast<size_t>(c.piece)];
        TPoint middle;
        LineCrossing(p.Corners[CORNER_TL], p.Corners[CORNER_BR], p.Corners[CORNER_TR], p.Corners[CORNER_BL],
                     middle.X, middle.Y);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(CheckCut(game), "");
        // No piece is left as little more than its outline: the smallest
        // body in thousands of these cuts holds over two fifths of a cell.
        const int32_t quarterCell = game.JigP.TileS * game.JigP.TileS / 4;
        for (int32_t i = 0; i < game.JigP.TileNum; ++i) EXPECT_GE(OwnPixels(game, i), quarterCell) << "piece " << i;
    }
}

TEST(CutJigsaw, GoldenCutsStayTheSame) {
    struct Golden {
        TLevelSpec spec;
        uint32_t seed;
        uint64_t hash;
    };
    // Produced by this cutter; a change here means every saved cut changes.
    const Golden goldens[] = {
        {{640, 480, 4, 0, 0}, 1, 0x9BD89EC0D867F028ull},
        {{640, 480, 9, 1, 1}, 2, 0x9864894682C780BDull},
        {{500, 400, 6, 2, 2}, 3, 0xDE0B4C47707F20BEull},
        {{500, 400, 6, 4, 3}, 4, 0xE4E6A65626BF6C87ull},
        {{480, 640, 3, 5, 0}, 5, 0x01F1598067760873ull},
        {{480, 640, 8, 6, 1}, 6, 0x7CE8E478CDDC889Cull},
        {{800, 600, 2, 7, 2}, 7, 0x29BE3FFC993B1676ull},
        {{800, 600, 12, 8, 3}, 8, 0x30FDC287B1B8E9FBull},
        {{333, 222, 10, 1, 0}, 123456789, 0x88053158C5174E7Aull},
        {{1024, 768, 0, 2, 1}, 0xDEADBEEF, 0xFDECF7085E477DA5ull},
        {{640, 480, 8, 3, 0}, 31, 0x1202AFBC0E74605Eull},
        {{640, 480, 5, 3, 3}, 32, 0xF62F20DE21C4D943ull},
        // Style 6 at its smallest cells, beside the seeds whose middles fell
        // on a knob's outline: filling from beside such a middle changes no
        // cut whose middles were all white.
        {{400, 300, 0, 6, 0}, 21, 0xB720CE9AE0AE3D5Full},
        {{480, 360, 0, 6, 1}, 3, 0xC4BF84AAA08F189Cull},
        {{640, 480, 0, 6, 2}, 50, 0x738DBEA2ECDCCA8Dull},
        {{800, 600, 0, 6, 3}, 200, 0x11384A8DFB6AE84Eull},
        {{800, 600, 0, 6, 0}, 1, 0x1122D023F0F3EA47ull},
    };
    for (const Golden& g : goldens) {
        TGameState game;
        ASSERT_TRUE(MakeGame(game, g.spec));
        TRandom rng(g.seed);
        TCutResources res;
        res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
        CutJigsaw(game, rng, res, SilentHost());
        EXPECT_EQ(CutHash(game), g.hash) << "seed " << g.seed;
    }
}

}  // namespace
}  // namespace px
