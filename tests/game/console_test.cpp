// The console: what typed text means, the two gathers, and the recut on
// real cuts.
#include "game/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "field/command_fixture.h"
#include "engine/piecepixels.h"
#include "engine/openjigsaw.h"
#include "imaging/dib.h"
#include "support/levels.h"

namespace px {
namespace {

using testing::MakeCommandField;
using testing::MakeLooseGame;
using testing::TFakeCommandHost;

// Parsing trims leading and trailing blanks, tabs, CR and LF, then needs an exact, case-sensitive
// match of the whole text; anything else is Unknown, with a message quoting the trimmed text, so
// blank input gives the prefix alone.
TEST(ConsoleParse, CommandsAreExactAfterTrimmingBlanks) {
    struct TCase {
        const char* typed;
        TConsoleCommand command;
        const char* message;
    };
    const TCase cases[] = {
        {"cmd-gather-jigs", TConsoleCommand::GatherJigs, ""},
        {"cmd-gather-frame", TConsoleCommand::GatherFrame, ""},
        {"  cmd-recut-jigsaw \t\r\n", TConsoleCommand::RecutJigsaw, ""},
        {"CMD-GATHER-JIGS", TConsoleCommand::Unknown, "Unknown command: CMD-GATHER-JIGS"},
        {"Cmd-recut-jigsaw", TConsoleCommand::Unknown, "Unknown command: Cmd-recut-jigsaw"},
        {" cmd-gather-jigs now ", TConsoleCommand::Unknown, "Unknown command: cmd-gather-jigs now"},
        {"cmd-gather", TConsoleCommand::Unknown, "Unknown command: cmd-gather"},
        {"   ", TConsoleCommand::Unknown, "Unknown command: "},
        {"", TConsoleCommand::Unknown, "Unknown command: "},
    };
    // Quotes around the typed text make leading and trailing blanks visible in a failure message.
    for (const TCase& c : cases) {
        const TConsoleInput in = ParseConsoleCommand(c.typed);
        EXPECT_EQ(in.Command, c.command) << '"' << c.typed << '"';
        EXPECT_EQ(in.Message, c.message) << '"' << c.typed << '"';
    }
}

// Shared set-up for the console commands: ctx is built over the fixture's own members, and the
// fake host records redraws, pocket refreshes, progress and drag ends for the tests to check.
class ConsoleTest : public ::testing::Test {
protected:
    TGameState game;
    TPlayField field;
    TFakeCommandHost host{field};
    TRandom rng{1};
    TReliefOptions relief;
    // The commands see this flag through ctx: tests set it true after ctx is built and get Busy,
    // and each finished command leaves it false.
    bool inAction = false;
    TConsoleContext ctx{game, field, host, rng, {}, relief, inAction, true};

    // Each test starts from the same field built by MakeCommandField.
    void SetUp() override { MakeCommandField(field, 1000, 700, 800, 600); }
};

// Gathering puts piece i at (30*i, 7*i) in the current window, so piece 4 lands at (120, 28); the
// selection is dropped but groups and turns stay. The host's pocket refreshes must read 2, 3, 4,
// 5, with one redraw.
TEST_F(ConsoleTest, GatherJigsPutsEveryPieceHomeInTheCurrentWindow) {
    MakeLooseGame(game, 6);
    game.Pieces[0].Group = game.Pieces[1].Group = 0;
    game.Pieces[3].Rot = 2;
    game.Pieces[2].Win = MW_POCKET;
    game.Pieces[4].Selected = 1;
    // A pocket window is current, so every piece moves there, the one from MW_POCKET included.
    field.CurWin = MW_POCKET + 2;
    EXPECT_EQ(RunConsoleCommand(ParseConsoleCommand(" cmd-gather-jigs "), ctx), TConsoleResult::Done);
    for (int32_t i = 0; i < 6; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        EXPECT_EQ(p.X, 30 * i) << i;
        EXPECT_EQ(p.Y, 7 * i) << i;
        EXPECT_EQ(p.Win, MW_POCKET + 2) << i;
        EXPECT_EQ(p.Selected, 0) << i;
    }
    EXPECT_EQ(game.Pieces[1].Group, 0);  // groups and turns stay
    EXPECT_EQ(game.Pieces[3].Rot, 2);
    EXPECT_EQ(host.PocketRefreshes, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(host.Redraws, 1);
    EXPECT_FALSE(inAction);
}

// The thumbnail window is neither a side nor a pocket, so the gather falls back to side 0.
TEST_F(ConsoleTest, WithNoSideOrPocketCurrentTheGathersUseSideZero) {
    MakeLooseGame(game, 2);
    for (TPiece& p : game.Pieces) p.Win = MW_POCKET + 1;
    field.CurWin = MW_THUMB;
    EXPECT_EQ(GatherJigs(ctx), TConsoleResult::Done);
    EXPECT_EQ(game.Pieces[1].Win, MW_SIDE0);
}

// Pieces are numbered row by row, px to a row; a piece is on the frame when it lies in the first
// or last row or column. In 3 x 3 only piece 4 is inside, in 4 x 3 pieces 5 and 6 are, and a
// single row or column is all frame. Frame pieces get the same (30*i, 7*i) spots as GatherJigs, by
// index.
TEST_F(ConsoleTest, GatherFrameMovesOnlyTheOuterRowsAndColumns) {
    struct TCase {
        int32_t px, py;
        std::vector<int32_t> inner;  // pieces that stay where they are
    };
    const TCase cases[] = {
        {3, 3, {4}},
        {4, 3, {5, 6}},
        {5, 1, {}},  // one row: every piece is on the border
        {1, 4, {}},
    };
    for (const TCase& c : cases) {
        MakeLooseGame(game, c.px * c.py);
        game.JigP.TilePX = c.px;
        game.JigP.TilePY = c.py;
        // Inside the content, where dropping the selection leaves them.
        for (int32_t i = 0; i < c.px * c.py; ++i) {
            // Distinct positions per piece show whether each one was moved or left alone.
            game.Pieces[static_cast<size_t>(i)].X = 100 + 10 * i;
            game.Pieces[static_cast<size_t>(i)].Y = 200 + 10 * i;
        }
        EXPECT_EQ(GatherFrame(ctx), TConsoleResult::Done);
        for (int32_t i = 0; i < c.px * c.py; ++i) {
            const TPiece& p = game.Pieces[static_cast<size_t>(i)];
            const bool inner = std::find(c.inner.begin(), c.inner.end(), i) != c.inner.end();
            EXPECT_EQ(p.X, inner ? 100 + 10 * i : 30 * i) << c.px << " x " << c.py << " piece " << i;
            EXPECT_EQ(p.Y, inner ? 200 + 10 * i : 7 * i) << c.px << " x " << c.py << " piece " << i;
        }
    }
}

// With no game ready the commands answer NotReady; while another command runs they answer Busy and
// change nothing: piece 0 keeps the X that MakeLooseGame gave it and nothing is redrawn.
TEST_F(ConsoleTest, CommandsWaitForAGameAndForTheCommandRunning) {
    MakeLooseGame(game, 2);
    ctx.Ready = false;
    EXPECT_EQ(GatherJigs(ctx), TConsoleResult::NotReady);
    EXPECT_EQ(RecutJigsaw(ctx), TConsoleResult::NotReady);
    ctx.Ready = true;
    inAction = true;
    EXPECT_EQ(GatherFrame(ctx), TConsoleResult::Busy);
    EXPECT_EQ(game.Pieces[0].X, 1000);
    EXPECT_EQ(host.Redraws, 0);
    // Text that is not a command runs nothing and reports UnknownCommand.
    EXPECT_EQ(RunConsoleCommand(ParseConsoleCommand("help"), ctx), TConsoleResult::UnknownCommand);
}

// --- Recut -----------------------------------------------------------------------

struct TRecutCase {
    // Picture size and level, then the shape, border and rotation choices and the two relief
    // styles.
    int32_t w, h, level;
    uint8_t shape, border, rotate;
    uint8_t emboss, wood;
};

class RecutTest : public ConsoleTest {
protected:
    // Opens a game as the open does: cut from the seed, turned masks,
    // pieces turned at random and spread, relief built.
    void Open(const TRecutCase& c, int32_t seed, const std::string& shapeData) {
        game = TGameState{};
        TJigParams& jig = game.JigP;
        jig.Rotate = c.rotate;
        ASSERT_TRUE(testlevels::ApplyLevel(jig, c.w, c.h, c.level, c.shape, c.border));
        ASSERT_TRUE(AllocPieceTable(game, jig.TotalTileNum + 1));
        DibCreate24(game.ImageSlots[IS_PIC], c.w, c.h);
        ASSERT_EQ(game.ImageSlots[IS_PIC].Width, c.w);
        jig.GameSeed = seed;
        TRandom open(static_cast<uint32_t>(seed));
        ctx.Cut.ShapeDataPath = shapeData;
        CutJigsaw(game, open, ctx.Cut, SilentHost());
        PrepareRotatedImages(game, SilentHost());
        const int32_t n = PieceCount(game);
        for (int32_t i = 0; i < n; ++i) {
            TPiece& p = game.Pieces[static_cast<size_t>(i)];
            p.Group = i;
            p.Rot = jig.Rotate ? static_cast<uint8_t>(open.Random(4)) : 0;
            p.X = static_cast<int32_t>(open.Random(700));
            p.Y = static_cast<int32_t>(open.Random(500));
            p.Win = static_cast<uint8_t>(i % 3 == 0 ? MW_POCKET + 1 : MW_SIDE0);
            ComputePieceSourceRect(jig, p);
        }
        relief.EmbossStyle = c.emboss;
        relief.WoodStyle = c.wood;
        BuildReliefMaps(game, relief, SilentHost());
    }

    // Copies a picture's pixel bytes for comparison; an unallocated picture gives an empty vector.
    static std::vector<uint8_t> Bytes(const TDib& dib) {
        if (dib.Bits == nullptr) return {};
        return std::vector<uint8_t>(dib.Bits, dib.Bits + dib.ImageSize);
    }

    // What every piece draws in every turn, border and shade included: the
    // relief as the field sees it, whatever its layout.
    std::vector<uint8_t> Drawn() const {
        std::vector<uint8_t> out;
        TPieceRow row;
        const int32_t ww = relief.WoodWidth;
        for (int r = 0; r < (game.JigP.Rotate ? 4 : 1); ++r)
            for (int32_t i = 0; i < PieceCount(game); ++i) {
                const TPiecePixels pixels(game, i, r);
                const TPieceRect& box = pixels.Box();
                for (int32_t y = box.Y; y < box.Y + box.H + ww; ++y) {
                    pixels.ReadRow(box.X, y, box.W + ww, row);
                    out.insert(out.end(), row.Kind.begin(), row.Kind.end());
                    for (size_t k = 0; k < row.Kind.size(); ++k)
                        if (row.Kind[k] == kRowPiece) out.push_back(row.Shade[k]);
                }
            }
        return out;
    }
};

// After the recut the pieces keep count, place, window, turn and source rectangle, the selection
// is gone, and each piece forms its own group numbered 0 to n-1, the weighted one keeping 0. Mask
// bytes and drawn pixels must match the first cut exactly, and the open's progress is shown with
// its key and step count, then hidden.
TEST_F(RecutTest, RecutGivesTheSameCutKeepsPlacesAndFreesEveryGroup) {
    const TRecutCase cases[] = {
        {240, 180, 8, 3, 2, 1, 1, 1},  // picture pieces, frame, turns, emboss and wood
        {301, 217, 5, 0, 3, 0, 2, 2},  // outer knobs and frame, no turns
        {200, 260, 10, 1, 1, 1, 0, 0}, // no relief
    };
    for (const TRecutCase& c : cases) {
        Open(c, 4242, PARVEX_SHAPE_DATA_FILE);
        const int32_t n = PieceCount(game);
        ASSERT_GT(n, 4);
        // Play: a few joins, a selection, a weighted piece.
        game.Pieces[1].Group = game.Pieces[2].Group = game.Pieces[3].Group = 1;
        game.Pieces[2].Selected = 1;
        game.Play.WeightPiece = 2;
        // MakeWeightGroupFirst gives the weighted piece's group the first place, which the recut
        // must keep as group 0.
        MakeWeightGroupFirst(game);
        const std::vector<TPiece> before = game.Pieces;
        const std::vector<uint8_t> mask = Bytes(game.ImageSlots[IS_MASK]);
        const std::vector<uint8_t> drawn = Drawn();

        EXPECT_EQ(RunConsoleCommand(ParseConsoleCommand("\tcmd-recut-jigsaw  "), ctx), TConsoleResult::Done);
        ASSERT_EQ(PieceCount(game), n);
        for (int32_t i = 0; i < n; ++i) {
            const TPiece& p = game.Pieces[static_cast<size_t>(i)];
            const TPiece& b = before[static_cast<size_t>(i)];
            EXPECT_EQ(p.X, b.X) << i;
            EXPECT_EQ(p.Y, b.Y) << i;
            EXPECT_EQ(p.Win, b.Win) << i;
            EXPECT_EQ(p.Rot, b.Rot) << i;
            EXPECT_EQ(p.Selected, 0) << i;  // every command drops the selection first
            EXPECT_EQ(p.SrcX, b.SrcX) << i;
            EXPECT_EQ(p.RotW, b.RotW) << i;
        }
        // Every piece its own group; the weighted one is still group 0.
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; ++i) ids.push_back(game.Pieces[static_cast<size_t>(i)].Group);
        std::sort(ids.begin(), ids.end());
        // The sorted groups being 0 to n-1 means each number is used exactly once.
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], i);
        EXPECT_EQ(game.Pieces[2].Group, 0);
        EXPECT_NE(game.Pieces[1].Group, game.Pieces[3].Group);
        // GroupOrder must list groups in ascending number afterwards.
        for (size_t j = 1; j < static_cast<size_t>(n); ++j)
            EXPECT_LT(game.GroupOrder[j - 1].Group, game.GroupOrder[j].Group);
        // The same cut, the same relief.
        EXPECT_EQ(Bytes(game.ImageSlots[IS_MASK]), mask);
        EXPECT_EQ(Drawn(), drawn);
        EXPECT_EQ(host.ProgressKey, "Prog_OpenJig");
        // The step count depends on whether any relief style is on and on rotation, as when
        // opening.
        EXPECT_EQ(host.ProgressMax, OpenProgressSteps(c.emboss || c.wood, c.rotate));
        EXPECT_FALSE(host.ProgressShown);
        EXPECT_FALSE(inAction);
        EXPECT_EQ(game.Play.DirtyMode, TDirtyMode::All);
    }
}

// A held group is dropped where it stands: the drag ends once on the host, the held piece becomes
// -1, positions stay, and the joined pieces are split again.
TEST_F(RecutTest, AHeldGroupIsLetGoWhereItIsAndARunningCommandRefusesTheRecut) {
    Open({200, 150, 6, 0, 0, 0, 0, 0}, 9, "");
    game.Pieces[0].Group = game.Pieces[1].Group = 0;
    game.Play.DragState = TDragState::Holding;
    game.Play.HeldPiece = 0;
    const int32_t x0 = game.Pieces[0].X, y1 = game.Pieces[1].Y;
    EXPECT_EQ(RecutJigsaw(ctx), TConsoleResult::Done);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(game.Play.HeldPiece, -1);
    EXPECT_EQ(host.DragLayerEnds, 1);
    EXPECT_EQ(game.Pieces[0].X, x0);
    EXPECT_EQ(game.Pieces[1].Y, y1);
    EXPECT_EQ(game.Pieces[1].Group, 1);  // loose again
    EXPECT_FALSE(inAction);

    game.Pieces[0].Group = game.Pieces[1].Group = 0;
    host.ProgressKey.clear();
    // With a command already running, the recut changes no group and starts no progress.
    inAction = true;
    EXPECT_EQ(RecutJigsaw(ctx), TConsoleResult::Busy);
    EXPECT_EQ(game.Pieces[1].Group, 0);
    EXPECT_EQ(host.ProgressKey, "");
}

// Every refusal or failure has a message of more than 20 characters, and collecting them into a
// set shows no two are the same; Done has no message.
TEST(ConsoleMessages, EveryRefusalAndFailureSaysWhy) {
    const TConsoleResult said[] = {TConsoleResult::NotReady, TConsoleResult::Busy, TConsoleResult::RecutFailed,
                                   TConsoleResult::RecutOtherPieces};
    std::set<std::string> texts;
    for (TConsoleResult r : said) {
        const std::string text = ConsoleResultMessage(r);
        EXPECT_GT(text.size(), 20u) << static_cast<int>(r);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(said));  // each says its own reason
    EXPECT_EQ(ConsoleResultMessage(TConsoleResult::Done), "");
}

// When a recut would give the game different pieces, RecutOtherPieces is returned and the game is
// left untouched: the same parameters, byte-identical pieces, and the very same mask and relief
// buffers. No progress is left shown and nothing is redrawn.
TEST_F(RecutTest, ACutThatNoLongerGivesTheGamesPiecesKeepsTheOldCut) {
    // Opened with the shape data (picture pieces); since then the file went
    // missing, and a cut without it has no picture pieces.
    Open({240, 180, 8, 3, 0, 1, 1, 1}, 77, PARVEX_SHAPE_DATA_FILE);
    ASSERT_GT(game.JigP.PicNum, 0);
    game.Pieces[0].Group = game.Pieces[1].Group = 0;
    const std::vector<TPiece> before = game.Pieces;
    const TJigParams jig = game.JigP;
    const uint8_t* maskBits = game.ImageSlots[IS_MASK].Bits;
    const TReliefBand* bands = game.ReliefMaps.Bands[0].data();
    ASSERT_NE(bands, nullptr);
    ctx.Cut.ShapeDataPath = "/nonexistent/shapes.dat";
    EXPECT_EQ(RecutJigsaw(ctx), TConsoleResult::RecutOtherPieces);
    EXPECT_EQ(game.JigP, jig);
    ASSERT_EQ(game.Pieces.size(), before.size());
    EXPECT_EQ(std::memcmp(game.Pieces.data(), before.data(), before.size() * sizeof(TPiece)), 0);
    // Comparing pointers shows the old buffers were kept rather than rebuilt.
    EXPECT_EQ(game.ImageSlots[IS_MASK].Bits, maskBits);
    EXPECT_EQ(game.ReliefMaps.Bands[0].data(), bands);
    EXPECT_FALSE(host.ProgressShown);
    EXPECT_FALSE(inAction);
    EXPECT_EQ(host.Redraws, 0);
}

}  // namespace
}  // namespace px
