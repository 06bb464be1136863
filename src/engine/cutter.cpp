/*
 * Cuts the picture into puzzle pieces by drawing every piece's outline into a 24-bit mask and
 * flooding each piece's body with that piece's own colour. TCut holds one cut's working state: the
 * mask, the knob outlines and template, the loaded picture shapes, and the piece table and jig
 * parameters of the game state. Run calls the steps in a fixed order: set up, lay out cells,
 * jitter corners, choose knob directions, place picture pieces, draw edges, mend, draw the
 * straight border, fill, tidy the source boxes, link diagonals, and add the frame piece. Every
 * step draws from the same random generator, so changing the order or the number of draws changes
 * the cut that a given seed yields. At the end the mask moves into the game state's mask slot, and
 * any failure is shown and returned.
 */
#include "engine/cutter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/cutteredges.h"
#include "engine/cutterlines.h"
#include "engine/cutterpictures.h"
#include "engine/knoboutlines.h"
#include "engine/knobtemplate.h"
#include "engine/shapedata.h"
#include "engine/textfmt.h"
#include "imaging/draw.h"

namespace px {

namespace {

// Fills the strip to the right of and below the picture, so that no flood can run past the
// picture.
constexpr TColor kBlack = 0;
// Grid pieces, picture pieces and the outside all take their colour with the same second and third
// arguments, so only the mask id tells them apart.
constexpr uint8_t kPieceRed = 128;

TColor ColourOf(const TPiece& p) { return PieceColour(p.MaskId, 0, kPieceRed); }

TColor OutsideColour() { return PieceColour(kOutsideMaskId, 0, kPieceRed); }

// The outline choices, flags and jitter of a shape style.
void ApplyShapeStyle(TJigParams& jig, TKnobChoice& choice, uint8_t& flags) {
    // Starts from zero, so styles that set nothing here, such as Classic, cut without jitter or
    // flags.
    flags = 0;
    jig.CornerJitter = 0;
    jig.KnobJitter = 0;
    choice.WaveCount = 0;
    // Replaces the outline list from its start and sets KnobCount to the list's length: use({0, 1,
    // 2, 3}) gives KnobCount 4.
    auto use = [&](std::initializer_list<int32_t> ids) {
        choice.KnobCount = 0;
        for (int32_t id : ids) choice.KnobIds[static_cast<size_t>(choice.KnobCount++)] = id;
    };
    switch (ToShapeStyle(jig.ShapeStyle)) {
    case TShapeStyle::Classic: use({0}); break;
    case TShapeStyle::VariedKnobs: use({0, 1, 2, 3}); break;
    case TShapeStyle::ManyKnobs: use({0, 1, 2, 3, 4, 5}); break;
    case TShapeStyle::PicturePieces:
        use({0, 1, 2, 3});
        flags = kShapeRandomDepth | kShapeCornerJitter;
        // Jitter scales with the piece size: TileS 60 and Margin 20 give CornerJitter 6 and
        // KnobJitter 5.
        jig.CornerJitter = jig.TileS / 10;
        jig.KnobJitter = jig.Margin / 4;
        choice.WaveCount = 1;
        break;
    case TShapeStyle::Alternating:
        use({6, 7, 8, 9});
        flags = kShapeCornerJitter | kShapeCheckerboard | kShapeScaledDepth;
        jig.CornerJitter = jig.TileS / 6;
        break;
    case TShapeStyle::Irregular:
        use({10});
        flags = kShapeCornerJitter;
        jig.CornerJitter = jig.TileS / 4;
        break;
    case TShapeStyle::Twisted:
        use({0});
        flags = kShapeCornerJitter | kShapeCheckerboard | kShapeScaledDepth;
        jig.CornerJitter = jig.TileS / 5;
        break;
    case TShapeStyle::Mixed:
        use({13, 14, 11, 1, 12});
        flags = kShapeScaledDepth;
        break;
    // Any other style value takes all fifteen outline ids.
    default: use({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}); break;
    }
}

// How far the cut area is inset from each picture edge: Margin pixels of room for outer knobs, a
// 20-pixel frame, or both. With Margin 15, EdgeKnobsFrame gives 35.
int32_t CutAreaOffset(const TJigParams& jig) {
    switch (ToBorderStyle(jig.BorderStyle)) {
    case TBorderStyle::EdgeKnobs: return jig.Margin;
    case TBorderStyle::Frame: return 20;
    case TBorderStyle::EdgeKnobsFrame: return jig.Margin + 20;
    default: return 0;
    }
}

// Only these two border styles draw knobs on the board's outer edges.
bool HasOuterKnobs(const TJigParams& jig) {
    const TBorderStyle border = ToBorderStyle(jig.BorderStyle);
    return border == TBorderStyle::EdgeKnobs || border == TBorderStyle::EdgeKnobsFrame;
}

// Starts every record afresh for the cut while keeping what play set, so a
// recut gives the same table as the first cut.
void ResetCutFields(std::vector<TPiece>& pieces) {
    // Every field that is not copied below takes the value of a newly made TPiece.
    for (TPiece& p : pieces) {
        TPiece fresh;
        fresh.X = p.X;
        fresh.Y = p.Y;
        fresh.Group = p.Group;
        fresh.Win = p.Win;
        fresh.Rot = p.Rot;
        fresh.Selected = p.Selected;
        fresh.RotX = p.RotX;
        fresh.RotY = p.RotY;
        fresh.RotW = p.RotW;
        fresh.RotH = p.RotH;
        p = fresh;
    }
}

// White marks pixels that no piece colour and no line has taken yet.
bool IsWhite(const TDib& mask, TPoint p) { return DibGetPixel(mask, p.X, p.Y) == kWhite; }

// The box of a grid piece's four (jittered) corners, both edges included.
TRect CornerBox(const TPiece& p) {
    // Seeding the box with the first corner means min and max need no sentinel values.
    TRect r{p.Corners[0].X, p.Corners[0].Y, p.Corners[0].X, p.Corners[0].Y};
    for (const TPoint& c : p.Corners) {
        r.Left = std::min(r.Left, c.X);
        r.Top = std::min(r.Top, c.Y);
        r.Right = std::max(r.Right, c.X);
        r.Bottom = std::max(r.Bottom, c.Y);
    }
    return r;
}

// Widens the box by `by` on every side: {10, 10, 20, 20} grown by 4 gives {6, 6, 24, 24}.
TRect Grown(const TRect& r, int32_t by) { return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }

// Holds one cut; Run is its only entry point, and the steps depend on the state that the earlier
// steps leave behind.
class TCut {
public:
    TCut(TGameState& state, TRandom& rng, const TCutResources& res, TEngineHost& host)
        : s_(state), jig_(state.JigP), rng_(rng), res_(res), host_(host) {}

    TCutFailure Run();

private:
    // The table holds the grid pieces first, in row-major order, then the picture pieces, then one
    // spare slot for a frame piece.
    TPiece& P(int32_t i) { return s_.Pieces[static_cast<size_t>(i)]; }
    // Row-major index: with TilePX 8, row 2 and column 3 give piece 19.
    TPiece& Grid(int32_t r, int32_t c) { return P(r * jig_.TilePX + c); }
    // The offset is the draw minus j, so with j 6 a draw of 0 gives -6.
    int32_t Jit() {
        const int32_t j = jig_.CornerJitter;
        return static_cast<int32_t>(rng_.Random(static_cast<uint32_t>(2 * j))) - j;
    }
    // One draw per knob direction or wave choice; each call advances the generator.
    uint8_t Draw2() { return static_cast<uint8_t>(rng_.Random(2)); }
    // Each step advances the host's progress once.
    void Step() { host_.StepProgress(); }

    void SetUp();
    void LayOutCells();
    void JitterCorners();
    void ChooseKnobDirections();
    void PlacePicturePieces();
    void DrawVerticalEdges();
    void DrawHorizontalEdges();
    void MendPictureOutlines();
    void DrawStraightBorder();
    void FillPieces();
    void FillOutside();
    void TidyBoxes();
    void LinkDiagonals();
    void AddFramePiece();
    // A later failure overwrites an earlier one, so only the last failing piece is reported.
    void Fail(int32_t piece, TPoint at) { failure_ = {true, piece, at}; }
    // A new drawer is made for each edge pass, so it refers to template_ as SetUp left it.
    TEdgeDrawer Edges() { return TEdgeDrawer{mask_, rng_, jig_, outlines_, choice_, *template_}; }
    // The picture piece at one of a grid piece's corners (there is at most
    // one), or nothing.
    const TPictureShape* PictureAtCorner(const TPiece& p) const;

    TGameState& s_;
    TJigParams& jig_;
    TRandom& rng_;
    const TCutResources& res_;
    TEngineHost& host_;

    // The mask is the picture's size plus kMaskStrip on the right and bottom; piece colours are
    // flooded into it, and Run hands it to the game state.
    TDib mask_{};
    TKnobOutlines outlines_{};
    // Points at the shared template from the resources, or else at ownTemplate_, which lives as
    // long as the cut does.
    const TKnobTemplate* template_ = nullptr;
    TKnobTemplate ownTemplate_;
    TKnobChoice choice_{};
    TShapeData shapes_;
    // Each picture piece's outline and inside as first drawn, in piece order.
    std::vector<TPictureShape> pictures_;
    uint8_t flags_ = 0;
    bool outer_ = false;
    // The inclusive bounds of the cut area, set in SetUp and used to clamp jittered corners.
    int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    TCutFailure failure_;
};

void TCut::SetUp() {
    ApplyShapeStyle(jig_, choice_, flags_);
    // The shape style must be applied first: the picture counts below depend on whether any shapes
    // loaded.
    if (ToShapeStyle(jig_.ShapeStyle) == TShapeStyle::PicturePieces) LoadShapeData(res_.ShapeDataPath, shapes_, host_);
    // Picture pieces need outlines to draw; without any usable one the cut
    // goes on with grid pieces only, and the counts say so.
    if (ToShapeStyle(jig_.ShapeStyle) != TShapeStyle::PicturePieces || shapes_.Count() == 0) {
        jig_.PicPX = 0;
        jig_.PicPY = 0;
    }
    // Example: TilePX 8, TilePY 6, PicPX 3 and PicPY 2 give TileNum 48, PicNum 6 and TotalTileNum
    // 54, and the table gets 55 entries, the last one kept for a frame.
    jig_.TileNum = jig_.TilePX * jig_.TilePY;
    jig_.PicNum = jig_.PicPX * jig_.PicPY;
    jig_.TotalTileNum = jig_.TileNum + jig_.PicNum;
    // resize keeps the existing records, so ResetCutFields can carry over what play set in them.
    s_.Pieces.resize(static_cast<size_t>(jig_.TotalTileNum) + 1);
    ResetCutFields(s_.Pieces);

    DibCreate24(mask_, jig_.ImageW + kMaskStrip, jig_.ImageH + kMaskStrip);
    DibFillRect(mask_, 0, 0, jig_.ImageW, jig_.ImageH, kWhite);
    // The black strip bounds the floods; FillOutside paints it black again, since edges drawn near
    // the picture's edge may mark it.
    DibFillRect(mask_, jig_.ImageW, 0, kMaskStrip, jig_.ImageH, kBlack);
    DibFillRect(mask_, 0, jig_.ImageH, mask_.Width, kMaskStrip, kBlack);
    Step();
    BuildKnobOutlines(outlines_);
    template_ = res_.KnobTemplate;
    // A template built here is made from the outlines just built, so BuildKnobOutlines has to come
    // first.
    if (!template_) {
        ownTemplate_ = BuildKnobTemplate(outlines_);
        template_ = &ownTemplate_;
    }
    Step();

    outer_ = HasOuterKnobs(jig_);
    // Example: ImageW 800 and an offset of 20 give minX_ 20 and maxX_ 779.
    jig_.JigsL = jig_.JigsT = CutAreaOffset(jig_);
    minX_ = jig_.JigsL;
    minY_ = jig_.JigsT;
    maxX_ = jig_.ImageW - jig_.JigsL - 1;
    maxY_ = jig_.ImageH - jig_.JigsT - 1;
}

void TCut::LayOutCells() {
    // lx holds the pixels left over after whole tiles. A cut area 760 wide with TilePX 7 and TileS
    // 100 gives lx 60: every column gets 8 more, and the first 60 % 7 = 4 columns get one more
    // again, 4 × 109 + 3 × 108 = 760.
    const int32_t lx = (maxX_ - minX_ + 1) - jig_.TilePX * jig_.TileS;
    const int32_t ly = (maxY_ - minY_ + 1) - jig_.TilePY * jig_.TileS;
    const int32_t m = jig_.Margin;
    for (int32_t r = 0; r < jig_.TilePY; ++r) {
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            const int32_t i = r * jig_.TilePX + c;
            TPiece& p = P(i);
            // The leftover pixels go to the first columns and rows.
            p.CellW = jig_.TileS + lx / jig_.TilePX + (c < lx % jig_.TilePX ? 1 : 0);
            p.CellH = jig_.TileS + ly / jig_.TilePY + (r < ly % jig_.TilePY ? 1 : 0);
            // Each cell starts right after the previous one, so the cells cover the cut area
            // without gaps.
            p.CellX = c == 0 ? minX_ : P(i - 1).CellX + P(i - 1).CellW;
            p.CellY = r == 0 ? minY_ : P(i - jig_.TilePX).CellY + P(i - jig_.TilePX).CellH;
            // The source box is the cell grown by the margin, where knobs may reach. With outer
            // knobs it grows on all sides; otherwise it grows only toward neighbouring cells, so
            // boxes on the border stay inside the picture.
            if (outer_) {
                p.SrcX = p.CellX - m;
                p.SrcY = p.CellY - m;
                p.SrcW = p.CellW + 2 * m;
                p.SrcH = p.CellH + 2 * m;
            } else {
                const int32_t l = c > 0 ? m : 0, t = r > 0 ? m : 0;
                const int32_t rr = c < jig_.TilePX - 1 ? m : 0, b = r < jig_.TilePY - 1 ? m : 0;
                p.SrcX = p.CellX - l;
                p.SrcY = p.CellY - t;
                p.SrcW = p.CellW + l + rr;
                p.SrcH = p.CellH + t + b;
            }
            // CellR and CellB are inclusive, X + W - 1.
            p.CellL = p.CellX;
            p.CellT = p.CellY;
            p.CellR = p.CellX + p.CellW - 1;
            p.CellB = p.CellY + p.CellH - 1;
            p.Corners[CORNER_TL] = {p.CellL, p.CellT};
            p.Corners[CORNER_TR] = {p.CellR, p.CellT};
            p.Corners[CORNER_BL] = {p.CellL, p.CellB};
            p.Corners[CORNER_BR] = {p.CellR, p.CellB};
            p.MaskId = GridMaskId(r, c);
            p.PieceBit = GridPieceBit(r, c);
            // Neighbours are indices into the piece table, stored as int16_t; slots without a
            // neighbour hold kNoNeighbour.
            p.Nb.fill(kNoNeighbour);
            if (c > 0) p.Nb[NB_LEFT] = static_cast<int16_t>(i - 1);
            if (r > 0) p.Nb[NB_TOP] = static_cast<int16_t>(i - jig_.TilePX);
            if (c < jig_.TilePX - 1) p.Nb[NB_RIGHT] = static_cast<int16_t>(i + 1);
            if (r < jig_.TilePY - 1) p.Nb[NB_BOTTOM] = static_cast<int16_t>(i + jig_.TilePX);
        }
    }
}

// A shared grid corner moves once; the pieces around it take it over one
// pixel to the right or below, so neighbouring cells never overlap.
void TCut::JitterCorners() {
    // Each piece moves its bottom-right corner, plus its top-right corner in the top row and its
    // bottom-left corner in the first column, then copies them into the pieces to the right, below
    // and diagonally, which the loop visits later. Example: br moved to (130, 95) gives the right
    // piece BL (131, 95), the piece below TR (130, 96), and the diagonal piece TL (131, 96).
    for (int32_t r = 0; r < jig_.TilePY; ++r) {
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            TPiece& p = Grid(r, c);
            TPoint& tl = p.Corners[CORNER_TL];
            TPoint& tr = p.Corners[CORNER_TR];
            TPoint& bl = p.Corners[CORNER_BL];
            TPoint& br = p.Corners[CORNER_BR];
            const bool right = c < jig_.TilePX - 1, below = r < jig_.TilePY - 1;
            // The board's own top-left corner moves only when the outer edges carry knobs;
            // otherwise the outer corners keep the straight border.
            if (r == 0 && c == 0 && outer_) {
                tl.X = std::max(tl.X + Jit(), minX_);
                tl.Y = std::max(tl.Y + Jit(), minY_);
            }
            if (r == 0) {
                if (outer_ || right) tr.X = std::min(tr.X + Jit(), maxX_);
                if (outer_) tr.Y = std::max(tr.Y + Jit(), minY_);
                if (right) Grid(r, c + 1).Corners[CORNER_TL] = {tr.X + 1, tr.Y};
            }
            if (c == 0) {
                if (outer_) bl.X = std::max(bl.X + Jit(), minX_);
                if (outer_ || below) bl.Y = std::min(bl.Y + Jit(), maxY_);
                if (below) Grid(r + 1, c).Corners[CORNER_TL] = {bl.X, bl.Y + 1};
            }
            if (outer_ || right) br.X = std::min(br.X + Jit(), maxX_);
            if (outer_ || below) br.Y = std::min(br.Y + Jit(), maxY_);
            if (right) Grid(r, c + 1).Corners[CORNER_BL] = {br.X + 1, br.Y};
            if (below) Grid(r + 1, c).Corners[CORNER_TR] = {br.X, br.Y + 1};
            if (right && below) Grid(r + 1, c + 1).Corners[CORNER_TL] = {br.X + 1, br.Y + 1};
        }
    }
}

// A shared edge gets one direction: a piece's left edge copies its left neighbour's right edge,
// and its top edge copies the bottom edge of the piece above.
void TCut::ChooseKnobDirections() {
    const bool jitter = flags_ & kShapeCornerJitter;
    if (flags_ & kShapeCheckerboard) {
        // One draw fixes the whole board: neighbouring edges alternate.
        const uint8_t d = Draw2();
        auto& k0 = P(0).KnobDir;
        k0[EDGE_TOP] = d;
        k0[EDGE_BOTTOM] = d ^ 1;
        k0[EDGE_LEFT] = d;
        k0[EDGE_RIGHT] = d ^ 1;
    }
    for (int32_t r = 0; r < jig_.TilePY; ++r) {
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            TPiece& p = Grid(r, c);
            auto& k = p.KnobDir;
            if (flags_ & kShapeCheckerboard) {
                if (r == 0 && c == 0) continue;
                // The first column takes the opposite of the left edge of the piece above; the
                // first row takes the opposite of the top edge of the piece to the left.
                k[EDGE_LEFT] = c == 0 ? Grid(r - 1, c).KnobDir[EDGE_LEFT] ^ 1 : Grid(r, c - 1).KnobDir[EDGE_RIGHT];
                k[EDGE_RIGHT] = k[EDGE_LEFT] ^ 1;
                k[EDGE_TOP] = r == 0 ? Grid(r, c - 1).KnobDir[EDGE_TOP] ^ 1 : Grid(r - 1, c).KnobDir[EDGE_BOTTOM];
                k[EDGE_BOTTOM] = k[EDGE_TOP] ^ 1;
                continue;
            }
            const TPoint tl = p.Corners[CORNER_TL], tr = p.Corners[CORNER_TR];
            const TPoint bl = p.Corners[CORNER_BL], br = p.Corners[CORNER_BR];
            const int32_t m = jig_.Margin;
            // With jitter an outer knob points inward when its corner came
            // too close to the picture's edge for the knob to fit outside.
            if (outer_ && c == 0) {
                // The draw is made even when jitter decides the direction, so each outer edge uses
                // one draw either way.
                const uint8_t d = Draw2();
                // Example: with Margin 20, a left corner at X 17 (below 19) gives 1.
                k[EDGE_LEFT] = jitter ? (tl.X < m - 1 || bl.X < m - 1) : d;
            }
            if (c > 0) k[EDGE_LEFT] = Grid(r, c - 1).KnobDir[EDGE_RIGHT];
            if (c < jig_.TilePX - 1 || outer_) {
                const uint8_t d = Draw2();
                // Example: with Margin 20 and ImageW 800, right corners at X 775 and 790 give 0,
                // because 790 is not below 780.
                k[EDGE_RIGHT] = jitter && c == jig_.TilePX - 1
                                    ? (tr.X < jig_.ImageW - m && br.X < jig_.ImageW - m)
                                    : d;
            }
            if (outer_ && r == 0) {
                const uint8_t d = Draw2();
                k[EDGE_TOP] = jitter ? (tl.Y < m - 1 || tr.Y < m - 1) : d;
            }
            if (r > 0) k[EDGE_TOP] = Grid(r - 1, c).KnobDir[EDGE_BOTTOM];
            if (r < jig_.TilePY - 1 || outer_) {
                const uint8_t d = Draw2();
                k[EDGE_BOTTOM] = jitter && r == jig_.TilePY - 1
                                     ? (bl.Y < jig_.ImageH - m && br.Y < jig_.ImageH - m)
                                     : d;
            }
        }
    }
    Step();
}

void TCut::PlacePicturePieces() {
    // Each picture piece sits on the inner corner shared by grid pieces g, g+1, g+TilePX and
    // g+TilePX+1, on every second row and column. Example: TilePX 8, row 1 and column 2 give g =
    // 20 and the pieces 20, 21, 28 and 29, each linked back to it through the facing diagonal
    // slot.
    for (int32_t row = 0; row < jig_.PicPY; ++row) {
        for (int32_t col = 0; col < jig_.PicPX; ++col) {
            const int32_t pi = PicturePieceIndex(jig_, row, col);
            TPiece& p = P(pi);
            const int32_t g = 2 * row * jig_.TilePX + 2 * col;  // the grid piece up-left of it
            // When no shapes are loaded, SetUp set PicPX and PicPY to 0, so this loop does not
            // run.
            const int32_t k = static_cast<int32_t>(rng_.Random(static_cast<uint32_t>(shapes_.Count())));

            p.MaskId = kPictureMaskId;
            p.PieceBit = kPicturePieceBit;
            p.Nb.fill(kNoNeighbour);
            p.Nb[NB_TOPLEFT] = static_cast<int16_t>(g);
            p.Nb[NB_TOPRIGHT] = static_cast<int16_t>(g + 1);
            p.Nb[NB_BOTTOMLEFT] = static_cast<int16_t>(g + jig_.TilePX);
            p.Nb[NB_BOTTOMRIGHT] = static_cast<int16_t>(g + jig_.TilePX + 1);
            P(g).Nb[NB_BOTTOMRIGHT] = static_cast<int16_t>(pi);
            P(g + 1).Nb[NB_BOTTOMLEFT] = static_cast<int16_t>(pi);
            P(g + jig_.TilePX).Nb[NB_TOPRIGHT] = static_cast<int16_t>(pi);
            P(g + jig_.TilePX + 1).Nb[NB_TOPLEFT] = static_cast<int16_t>(pi);

            const TRect r = PicturePieceBox(jig_, s_.Pieces, g, shapes_.Width(k), shapes_.Height(k));
            p.SrcX = r.Left;
            p.SrcY = r.Top;
            p.SrcW = r.Right - r.Left;
            p.SrcH = r.Bottom - r.Top;
            const bool flipH = rng_.Random(2) == 1;
            const bool flipV = rng_.Random(2) == 1;
            // The shape is drawn flipped at random, its specks are cleaned within the box, and its
            // outline and inside are captured. pictures_ follows piece order, which
            // PictureAtCorner relies on.
            shapes_.Draw(k, mask_, r, flipH, flipV);
            CleanSpecks(mask_, r);
            pictures_.push_back(TPictureShape::Capture(mask_, jig_.ImageW, jig_.ImageH, r));
        }
    }
    Step();
}

void TCut::DrawVerticalEdges() {
    // Draws each grid piece's right edge, and its left edge in the first column when the outer
    // edges carry knobs, column by column. The last column's right edge is drawn only with outer
    // knobs.
    TEdgeDrawer edges = Edges();
    const bool pictures = ToShapeStyle(jig_.ShapeStyle) == TShapeStyle::PicturePieces;
    for (int32_t c = 0; c < jig_.TilePX; ++c) {
        for (int32_t r = 0; r < jig_.TilePY; ++r) {
            const TPiece& p = Grid(r, c);
            const TColor col = ColourOf(p);
            const TPoint tl = p.Corners[CORNER_TL], tr = p.Corners[CORNER_TR];
            const TPoint bl = p.Corners[CORNER_BL], br = p.Corners[CORNER_BR];
            if (outer_ && c == 0) DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_LEFT], tl, bl, col);
            if (!(c < jig_.TilePX - 1 || outer_)) continue;
            if (!pictures) {
                DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_RIGHT], tr, br, col);
                continue;
            }
            int32_t x = 0, y = 0;
            // d is drawn before the branch, so each edge takes one draw whichever branch runs.
            const uint8_t d = Draw2();
            // At this point the diagonal slots hold only picture pieces. The wave starts at the
            // corner away from the picture piece; if its end corner is still white and no cut is
            // found along the neighbouring edge, a straight line is drawn from there back toward
            // the wave.
            if (p.Nb[NB_BOTTOMRIGHT] != kNoNeighbour) {
                DrawPictureEdge(edges, flags_, d, tr, br, col);
                if (IsWhite(mask_, br) && !WalkLineToColour(mask_, bl, br, false, kCutColour, x, y))
                    DrawLineToCut(mask_, br, tr, col);
            } else if (p.Nb[NB_TOPRIGHT] != kNoNeighbour) {
                DrawPictureEdge(edges, flags_, d, br, tr, col);
                if (IsWhite(mask_, tr) && !WalkLineToColour(mask_, tl, tr, false, kCutColour, x, y))
                    DrawLineToCut(mask_, tr, br, col);
            } else {
                DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_RIGHT], tr, br, col);
            }
        }
    }
    Step();
}

void TCut::DrawHorizontalEdges() {
    // The same as the vertical pass, row by row, for bottom edges, and for top edges in the first
    // row when the outer edges carry knobs.
    TEdgeDrawer edges = Edges();
    const bool pictures = ToShapeStyle(jig_.ShapeStyle) == TShapeStyle::PicturePieces;
    for (int32_t r = 0; r < jig_.TilePY; ++r) {
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            const TPiece& p = Grid(r, c);
            const TColor col = ColourOf(p);
            const TPoint tl = p.Corners[CORNER_TL], tr = p.Corners[CORNER_TR];
            const TPoint bl = p.Corners[CORNER_BL], br = p.Corners[CORNER_BR];
            if (outer_ && r == 0) DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_TOP], tl, tr, col);
            if (!(r < jig_.TilePY - 1 || outer_)) continue;
            if (!pictures) {
                DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_BOTTOM], bl, br, col);
                continue;
            }
            int32_t x = 0, y = 0;
            const uint8_t d = Draw2();
            if (p.Nb[NB_BOTTOMRIGHT] != kNoNeighbour) {
                DrawPictureEdge(edges, flags_, d, bl, br, col);
                if (IsWhite(mask_, br) && !WalkLineToColour(mask_, bl, br, false, kCutColour, x, y))
                    DrawLineToCut(mask_, br, bl, col);
            } else if (p.Nb[NB_BOTTOMLEFT] != kNoNeighbour) {
                DrawPictureEdge(edges, flags_, d, br, bl, col);
                if (IsWhite(mask_, bl) && !WalkLineToColour(mask_, tl, bl, false, kCutColour, x, y))
                    DrawLineToCut(mask_, bl, br, col);
            } else {
                DrawKnobEdge(edges, flags_, p.KnobDir[EDGE_BOTTOM], bl, br, col);
            }
        }
    }
    Step();
}

// A wave that runs into a picture piece ends just before its outline, but
// its curve may still swing across the outline on the way. A piece's colour
// left on the outline or inside, next to the inside's white, would let that
// piece's tidy-up flood the picture piece. Only such spots are put back;
// where no line reached the inside, the cut stays as drawn.
void TCut::MendPictureOutlines() {
    // Runs after both edge passes and before any fill, which is where colour left inside a picture
    // piece would spread.
    for (const TPictureShape& p : pictures_) p.Mend(mask_);
}

const TPictureShape* TCut::PictureAtCorner(const TPiece& p) const {
    // Picture pieces follow the grid pieces in the table, so a neighbour index minus TileNum is an
    // index into pictures_. Values that fall outside pictures_ are skipped.
    for (int slot : {NB_TOPLEFT, NB_TOPRIGHT, NB_BOTTOMLEFT, NB_BOTTOMRIGHT}) {
        const int32_t j = p.Nb[static_cast<size_t>(slot)] - jig_.TileNum;
        if (j >= 0 && j < static_cast<int32_t>(pictures_.size())) return &pictures_[static_cast<size_t>(j)];
    }
    return nullptr;
}

void TCut::DrawStraightBorder() {
    // Only the Frame style draws straight outer edges, in each border piece's colour, between it
    // and the frame; the knob border styles already drew their outer knobs in the edge passes.
    if (ToBorderStyle(jig_.BorderStyle) == TBorderStyle::Frame) {
        auto line = [&](const TPiece& p, int a, int b) {
            const TPoint pa = p.Corners[static_cast<size_t>(a)], pb = p.Corners[static_cast<size_t>(b)];
            PenLineWithEnd(mask_, pa.X, pa.Y, pb.X, pb.Y, ColourOf(p));
        };
        for (int32_t r = 0; r < jig_.TilePY; ++r) {
            line(Grid(r, 0), CORNER_TL, CORNER_BL);
            line(Grid(r, jig_.TilePX - 1), CORNER_TR, CORNER_BR);
        }
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            line(Grid(0, c), CORNER_TL, CORNER_TR);
            line(Grid(jig_.TilePY - 1, c), CORNER_BL, CORNER_BR);
        }
    }
    Step();
}

void TCut::FillPieces() {
    // Each grid piece is seeded at the crossing of its cell's two diagonals and flooded with its
    // colour.
    for (int32_t i = 0; i < jig_.TileNum; ++i) {
        TPiece& p = P(i);
        const TColor col = ColourOf(p);
        TPoint s;
        LineCrossing(p.Corners[CORNER_TL], p.Corners[CORNER_BR], p.Corners[CORNER_TR], p.Corners[CORNER_BL], s.X,
                     s.Y);
        const TColor at = DibGetPixel(mask_, s.X, s.Y);
        // A jittered cell's middle may also fall inside the picture piece at
        // its corner: filling there would colour the picture piece's inside
        // and leave the grid piece's own body white. It is a seed to step
        // away from, as one on the outline is.
        const TPictureShape* picture = PictureAtCorner(p);
        auto inPicture = [picture](TPoint q) { return picture && picture->Inside(q.X, q.Y); };
        // The body's fill, whose bounds the source box must hold.
        auto fillBody = [&](TPoint from) {
            TRect b;
            DibFloodFill(mask_, from.X, from.Y, col, true, b);
            // The source box only grows to hold the flood: SrcX 100 with SrcW 120 and a flood
            // reaching x 225 give SrcW 126.
            p.SrcX = std::min(p.SrcX, b.Left);
            if (p.SrcX + p.SrcW - 1 < b.Right) p.SrcW = b.Right - p.SrcX + 1;
            p.SrcY = std::min(p.SrcY, b.Top);
            if (p.SrcY + p.SrcH - 1 < b.Bottom) p.SrcH = b.Bottom - p.SrcY + 1;
        };
        if (at == kWhite && !inPicture(s)) {
            fillBody(s);
        } else if (at == kCutColour || at == kWhite) {
            // The middle of the cell lies on or in a picture piece: step
            // toward the corner away from that picture piece to find the body.
            int corner = -1;
            // The step goes toward the corner opposite the picture piece: a picture piece at the
            // top left sends it toward the bottom right. LinkDiagonals has not run yet, so a set
            // diagonal slot means a picture piece.
            if (p.Nb[NB_TOPLEFT] != kNoNeighbour) corner = CORNER_BR;
            else if (p.Nb[NB_TOPRIGHT] != kNoNeighbour) corner = CORNER_BL;
            else if (p.Nb[NB_BOTTOMLEFT] != kNoNeighbour) corner = CORNER_TR;
            else if (p.Nb[NB_BOTTOMRIGHT] != kNoNeighbour) corner = CORNER_TL;
            // Without a picture piece at any corner, this piece is left unfilled and no failure is
            // recorded.
            if (corner < 0) continue;
            const TPoint target = p.Corners[static_cast<size_t>(corner)];
            const TPoint step{Sign(target.X - s.X), Sign(target.Y - s.Y)};
            bool found = false;
            // Each step moves one pixel on each axis toward the target, for at most TileS steps.
            for (int32_t n = 0; n < jig_.TileS && !found; ++n) {
                s.X += step.X;
                s.Y += step.Y;
                found = IsWhite(mask_, s) && !inPicture(s);
            }
            TRect unused;
            // This flood does not widen the source box; TidyBoxes sets the box later from the
            // mask.
            if (found) DibFloodFill(mask_, s.X, s.Y, col, false, unused);
            else Fail(i, s);
        } else {
            // The middle lies on a knob's outline: with small cells the
            // knob holes coming in from two sides can meet there. The body
            // is the white beside it that stays within the piece's reach.
            TPoint body;
            // The body is searched for within the box of the corners, and may reach up to twice
            // the margin beyond it.
            if (FindBodySeed(mask_, CornerBox(p), Grown(CornerBox(p), 2 * jig_.Margin), body)) fillBody(body);
            else Fail(i, s);
        }
    }
    Step();
}

void TCut::FillOutside() {
    // Edge drawing may have marked the strip, so it is made black again before the outside floods,
    // which must stop there.
    DibFillRect(mask_, jig_.ImageW, 0, kMaskStrip, jig_.ImageH, kBlack);
    DibFillRect(mask_, 0, jig_.ImageH, mask_.Width, kMaskStrip, kBlack);
    const TColor outside = OutsideColour();
    TRect unused;
    auto fill = [&](int32_t x, int32_t y) {
        if (DibGetPixel(mask_, x, y) == kWhite) DibFloodFill(mask_, x, y, outside, false, unused);
    };
    // The outer knobs can cut the white around the board into separate regions that touch the
    // picture's edge, so a flood starts from every edge pixel still white. The frame is one
    // connected ring, so a single flood from (0, 0) fills it; other border styles leave no
    // outside.
    if (outer_) {
        for (int32_t x = 0; x < jig_.ImageW; ++x) {
            fill(x, 0);
            fill(x, jig_.ImageH - 1);
        }
        for (int32_t y = 0; y < jig_.ImageH; ++y) {
            fill(0, y);
            fill(jig_.ImageW - 1, y);
        }
    } else if (ToBorderStyle(jig_.BorderStyle) == TBorderStyle::Frame) {
        fill(0, 0);
    }
    Step();
}

void TCut::TidyBoxes() {
    // A box whose Left is -1 means no pixel of the piece's colour was found, and the old box is
    // kept. Bounds are inclusive: a box from 40 to 139 gives SrcW 100.
    auto apply = [](TPiece& p, const TRect& box) {
        if (box.Left == -1) return;
        p.SrcX = box.Left;
        p.SrcY = box.Top;
        p.SrcW = box.Right - box.Left + 1;
        p.SrcH = box.Bottom - box.Top + 1;
    };
    // Grid pieces are searched within their source box grown by twice the margin, and picture
    // pieces within theirs grown by half the margin.
    const int32_t m2 = 2 * jig_.Margin;
    for (int32_t i = 0; i < jig_.TileNum; ++i) {
        TPiece& p = P(i);
        const TRect rect{p.SrcX - m2, p.SrcY - m2, p.SrcX + p.SrcW + m2, p.SrcY + p.SrcH + m2};
        TRect box;
        TidyPieceBox(mask_, jig_.ImageW, jig_.ImageH, rect, ColourOf(p), box);
        apply(p, box);
    }
    const int32_t mh = jig_.Margin / 2;
    for (int32_t i = jig_.TileNum; i < jig_.TotalTileNum; ++i) {
        TPiece& p = P(i);
        const TRect rect{p.SrcX - mh, p.SrcY - mh, p.SrcX + p.SrcW + mh, p.SrcY + p.SrcH + mh};
        TRect box;
        TidyPictureBox(mask_, jig_.ImageW, jig_.ImageH, rect, ColourOf(p), box);
        apply(p, box);
    }
    Step();
}

void TCut::LinkDiagonals() {
    // Runs after FillPieces, which reads the diagonal slots as picture-piece markers. Only the
    // bottom-right and top-left slots get grid neighbours here, and only where no picture piece
    // holds them.
    for (int32_t r = 0; r < jig_.TilePY; ++r) {
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            const int32_t i = r * jig_.TilePX + c;
            auto& nb = P(i).Nb;
            if (nb[NB_BOTTOMRIGHT] == kNoNeighbour && c < jig_.TilePX - 1 && r < jig_.TilePY - 1)
                nb[NB_BOTTOMRIGHT] = static_cast<int16_t>(i + jig_.TilePX + 1);
            if (nb[NB_TOPLEFT] == kNoNeighbour && c > 0 && r > 0)
                nb[NB_TOPLEFT] = static_cast<int16_t>(i - jig_.TilePX - 1);
        }
    }
}

void TCut::AddFramePiece() {
    // The frame piece takes the spare last slot, covers the whole picture with the outside's mask
    // id, and becomes the outer neighbour of every border piece. It runs after TidyBoxes, so the
    // frame is not tidied as a picture piece; TotalTileNum then counts it.
    if (HasFramePiece(jig_)) {
        const int32_t f = jig_.TotalTileNum;
        TPiece& frame = P(f);
        frame.SrcX = 0;
        frame.SrcY = 0;
        frame.SrcW = jig_.ImageW;
        frame.SrcH = jig_.ImageH;
        frame.MaskId = kOutsideMaskId;
        frame.PieceBit = kFramePieceBit;
        frame.Nb.fill(kNoNeighbour);
        const auto fi = static_cast<int16_t>(f);
        for (int32_t c = 0; c < jig_.TilePX; ++c) {
            Grid(0, c).Nb[NB_TOP] = fi;
            Grid(jig_.TilePY - 1, c).Nb[NB_BOTTOM] = fi;
        }
        for (int32_t r = 0; r < jig_.TilePY; ++r) {
            Grid(r, 0).Nb[NB_LEFT] = fi;
            Grid(r, jig_.TilePX - 1).Nb[NB_RIGHT] = fi;
        }
        jig_.TotalTileNum += 1;
    }
    Step();
}

TCutFailure TCut::Run() {
    SetUp();
    LayOutCells();
    // Corners are jittered only for styles that set the flag; the knob choice below reads the
    // jittered corners.
    if (flags_ & kShapeCornerJitter) JitterCorners();
    ChooseKnobDirections();
    PlacePicturePieces();
    DrawVerticalEdges();
    DrawHorizontalEdges();
    MendPictureOutlines();
    DrawStraightBorder();
    FillPieces();
    FillOutside();
    TidyBoxes();
    LinkDiagonals();
    AddFramePiece();

    TDib& slot = s_.ImageSlots[IS_MASK];
    DibFree(slot);
    slot = mask_;  // the slot takes over the mask's pixels
    // mask_ is reset, so the cut no longer refers to the pixels the slot now holds.
    DibInit(mask_);
    Step();
    shapes_.Clear();

    // The mask and the table are kept even after a failure; the messages show the last recorded
    // piece and point.
    if (failure_.Failed) {
        host_.ShowMessage(FormatText("PaintError: Ind = %d, CellX = %d, CellY = %d",
                                     {failure_.Piece, failure_.Point.X, failure_.Point.Y}), kMsgOk);
        host_.ShowMessage("Jigsaw has not been cut properly! Please reopen the puzzle.", kMsgOk);
    }
    return failure_;
}

}  // namespace

// Makes one TCut for this call and returns its failure record.
TCutFailure CutJigsaw(TGameState& state, TRandom& rng, const TCutResources& resources, TEngineHost& host) {
    TCut cut(state, rng, resources, host);
    return cut.Run();
}

}  // namespace px
