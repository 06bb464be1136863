// Play on real cuts: every piece is found under its own pixels, and
// dropping pieces near their places assembles the whole picture, picture
// pieces and frame included, in every turn.
#include <gtest/gtest.h>

#include <set>

#include "engine/cutter.h"
#include "engine/piecetable.h"
#include "imaging/dib.h"
#include "piecetable_fixture.h"
#include "support/levels.h"

namespace px {
namespace {

using testing::SetupField;

struct TCutCase {
    int32_t w, h, level;
    uint8_t shape, border;
    uint32_t seed;
};

bool CutGame(TGameState& game, const TCutCase& c) {
    game = TGameState{};
    TJigParams& jig = game.JigP;
    jig.Rotate = 1;
    if (!testlevels::ApplyLevel(jig, c.w, c.h, c.level, c.shape, c.border)) return false;
    if (!AllocPieceTable(game, jig.TotalTileNum + 1)) return false;
    TRandom rng(c.seed);
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    if (CutJigsaw(game, rng, res, SilentHost()).Failed) return false;
    // Turned copies of the mask, kept as the reference the hit test (which
    // reads through the turn) is checked against.
    TDib* masks[4] = {&game.ImageSlots[IS_MASK], &game.ImageSlots[IS_MASKROT], &game.ImageSlots[IS_MASKROT + 1],
                      &game.ImageSlots[IS_MASKROT + 2]};
    for (int r = 1; r < 4; ++r) DibRotate90Margin(*masks[r], *masks[r - 1], kMaskStrip);
    for (int32_t i = 0; i < jig.TotalTileNum; ++i) game.Pieces[static_cast<size_t>(i)].Group = i;
    return true;
}

const TCutCase kCases[] = {
    {240, 180, 8, 3, 2, 77},   // picture pieces and the frame
    {301, 217, 5, 0, 3, 4242}, // outer knobs and the frame
    {200, 260, 10, 1, 1, 1},
};

// With every piece in its place (turned r), a pixel of each piece's own
// colour hits that piece.
TEST(PlayOnCut, EveryPieceIsHitOnItsOwnPixels) {
    for (const TCutCase& c : kCases) {
        TGameState g;
        ASSERT_TRUE(CutGame(g, c));
        TPlayField f;
        SetupField(f);
        const int32_t n = PieceCount(g);
        const int32_t frame = HasFramePiece(g.JigP) ? n - 1 : -1;
        for (uint8_t rot = 0; rot < 4; ++rot) {
            for (int32_t i = 0; i < n; ++i) testing::PlaceSolved(g, i, rot, 50, 50);
            const TDib& mask = g.ImageSlots[rot == 0 ? IS_MASK : IS_MASKROT + rot - 1];
            for (int32_t i = 0; i < n; ++i) {
                if (i == frame) continue;  // drawn below all, it owns no pixel inside the cut
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                // The first pixel of the piece's own colour in its box.
                int32_t hx = -1, hy = -1;
                for (int32_t y = 0; y < p.RotH && hx < 0; ++y)
                    for (int32_t x = 0; x < p.RotW; ++x)
                        if (DibPixelPtr(mask, p.RotX + x, p.RotY + y)[0] == p.MaskId) {
                            hx = x;
                            hy = y;
                            break;
                        }
                ASSERT_GE(hx, 0) << "piece " << i;
                EXPECT_EQ(HitTestPiece(g, f, testing::FieldX(f, p.X + hx), testing::FieldY(f, p.Y + hy)), i)
                    << "piece " << i << " rot " << int(rot);
            }
        }
    }
}

TEST(PlayOnCut, DropsNearTheirPlacesAssembleTheWholePicture) {
    for (const TCutCase& c : kCases) {
        for (uint8_t rot = 0; rot < 4; ++rot) {
            SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " shape " << int(c.shape) << " border "
                                              << int(c.border) << " rot " << int(rot));
            TGameState g;
            ASSERT_TRUE(CutGame(g, c));
            TPlayField f;
            SetupField(f);
            f.Opts.ShowJoin = false;
            TEngineHost host;
            const int32_t n = PieceCount(g);
            TRandom jitter(c.seed);
            for (int32_t i = 0; i < n; ++i) {
                testing::PlaceSolved(g, i, rot, 50, 50);
                g.Pieces[static_cast<size_t>(i)].X += static_cast<int32_t>(jitter.Random(3)) - 1;
                g.Pieces[static_cast<size_t>(i)].Y += static_cast<int32_t>(jitter.Random(3)) - 1;
            }
            std::set<int32_t> groups;
            for (int round = 0; round < 20; ++round) {
                for (int32_t i = 0; i < n; ++i) {
                    g.Play.HeldPiece = i;
                    g.Play.DragState = TDragState::Holding;
                    SnapDroppedGroup(g, f, host);
                }
                groups.clear();
                for (int32_t i = 0; i < n; ++i) groups.insert(g.Pieces[static_cast<size_t>(i)].Group);
                if (groups.size() == 1) break;
            }
            EXPECT_EQ(groups.size(), 1u);
            EXPECT_EQ(g.Play.bSolved, rot == 0 ? 1 : 0);
            // Every piece lies exactly in its place relative to piece 0.
            for (int32_t i = 1; i < n; ++i) {
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                EXPECT_EQ(p.X - p.RotX, g.Pieces[0].X - g.Pieces[0].RotX) << i;
                EXPECT_EQ(p.Y - p.RotY, g.Pieces[0].Y - g.Pieces[0].RotY) << i;
            }
        }
    }
}

}  // namespace
}  // namespace px
