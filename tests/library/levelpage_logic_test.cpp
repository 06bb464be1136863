// The level page's rules without widgets: where its pictures sit, what a
// click writes into the two level records, and which records it can show.
#include <gtest/gtest.h>

#include "library/levelpage_logic.h"
#include "support/levels.h"

namespace px {
namespace {

// A box given by its left, top, width and height, compared against TBox.
struct TXYWH {
    int32_t X, Y, W, H;
};

void ExpectBox(const TBox& b, TXYWH want, const std::string& why) {
    EXPECT_EQ(b.Left, want.X) << why;
    EXPECT_EQ(b.Top, want.Y) << why;
    EXPECT_EQ(b.Width, want.W) << why;
    EXPECT_EQ(b.Height, want.H) << why;
    // Right is inclusive, so a box 57 wide starting at 28 ends at 84.
    EXPECT_EQ(b.Right, want.X + want.W - 1) << why;
}

TEST(LevelPlacement, OptionImagesAndTheirMarks) {
    // Shapes sit in two columns of four, 76 apart across and 79 apart down.
    const TXYWH shapes[] = {{28, 16, 57, 71},  {28, 95, 57, 71},  {28, 174, 57, 71},  {28, 253, 57, 71},
                            {104, 16, 57, 71}, {104, 95, 57, 71}, {104, 174, 57, 71}, {104, 253, 57, 71}};
    for (int32_t i = 0; i < kShapeStyles; ++i) ExpectBox(ShapeImageBox(i), shapes[i], "shape " + std::to_string(i));
    // Borders form a 2x2 grid, 62 apart across and 60 apart down.
    const TXYWH borders[] = {{14, 16, 50, 50}, {76, 16, 50, 50}, {14, 76, 50, 50}, {76, 76, 50, 50}};
    for (int32_t i = 0; i < kBorderStyles; ++i)
        ExpectBox(BorderImageBox(i), borders[i], "border " + std::to_string(i));
    ExpectBox(MixImageBox(0), {14, 16, 50, 50}, "mix 0");
    ExpectBox(MixImageBox(1), {76, 16, 50, 50}, "mix 1");
    // The selection mark grows its image by 4 on every side: (104, 95, 57, 71) becomes (100, 91,
    // 65, 79).
    ExpectBox(SelFrameBox(ShapeImageBox(5)), {100, 91, 65, 79}, "mark of shape 5");
    ExpectBox(SelFrameBox(BorderImageBox(3)), {72, 72, 58, 58}, "mark of border 3");
}

// The sample shows at its true size up to pieces of 128; larger pieces
// enlarge the whole 154 x 190 sample about the same middle (offsets of
// negative halves truncate toward zero).
TEST(LevelPlacement, SamplePieceByPieceSize) {
    // The base centres 154 x 190 in the area: (199 - 154) / 2 truncates to 22 and (298 - 190) / 2
    // is 54.
    const int32_t areaW = 199, areaH = 298;  // base (22, 54)
    const struct {
        int32_t Size;
        TXYWH Want;
    } cases[] = {
        {20, {22, 54, 154, 190}},   {48, {22, 54, 154, 190}},  {128, {22, 54, 154, 190}},
        {129, {22, 54, 155, 191}},  {131, {21, 52, 157, 194}}, {200, {-21, 1, 240, 296}},
        {300, {-81, -73, 360, 445}},
    };
    // Worked case for size 131: 154 * 131 / 128 truncates to 157 and 190 * 131 / 128 to 194, and
    // the offsets (154 - 157) / 2 = -1 and (190 - 194) / 2 = -2 move the base to (21, 52).
    for (const auto& c : cases)
        ExpectBox(PiecePreviewBox(c.Size, areaW, areaH), c.Want, "size " + std::to_string(c.Size));
}

TEST(LevelPlacement, PanelsFitTheCentrePanelInTwoRows) {
    // The first two arguments match the rotation picture's size checked below, 73 x 56.
    const TLevelLayout l = LevelPageLayout(73, 56, 50, 50, 26, 24, 26);
    ExpectBox(l.Thumb, {16, 8, 256, 395}, "preview");
    EXPECT_EQ(l.PieceSize.Left, l.Thumb.Right + 1 + 24);
    EXPECT_EQ(l.Shapes.Left, l.PieceSize.Right + 1 + 16);
    EXPECT_EQ(l.PieceSize.Height, l.Shapes.Height);
    // The group's bottom is 51 + 340 - 1 = 390, so the shapes panel is 390 + 1 + 4 = 395 high, the
    // same height as the preview.
    ExpectBox(l.ShapesGroup, {0, 51, 189, 340}, "shapes group");
    EXPECT_EQ(l.Shapes.Height, l.ShapesGroup.Bottom + 1 + 4);
    EXPECT_EQ(l.PieceSizeGroup.Height, l.ShapesGroup.Height);
    // Slider 16 above the group's bottom; the sample area from (3, 3) to 6 above it.
    EXPECT_EQ(l.Slider.Bottom + 1, l.PieceSizeGroup.Height - 16);
    ExpectBox(l.PieceSizeImage, {3, 3, l.PieceSizeGroup.Width - 6, l.Slider.Top - 6 - 3}, "sample area");
    // Second row 16 below the first, each panel 32 right of the one before.
    for (const TBox* b : {&l.Borders, &l.Mix, &l.Rotation, &l.Fit}) EXPECT_EQ(b->Top, l.Shapes.Bottom + 1 + 16);
    EXPECT_EQ(l.Borders.Left, l.Thumb.Left);
    EXPECT_EQ(l.Mix.Left, l.Borders.Right + 1 + 32);
    EXPECT_EQ(l.Rotation.Left, l.Mix.Right + 1 + 32);
    EXPECT_EQ(l.Fit.Left, l.Rotation.Right + 1 + 32);
    ExpectBox(l.RotationFrame, {0, 51, 150, 82}, "rotation mark");
    // Centring 73 x 56 in the 150 x 82 mark gives (150 - 73) / 2 = 38 across and (82 - 56) / 2 =
    // 13 down.
    ExpectBox(l.RotationImage, {38, 51 + 13, 73, 56}, "rotation picture, centred in its mark");
    // The mark's bottom is 51 + 82 - 1 = 132, so the panel is 134 high.
    EXPECT_EQ(l.Rotation.Height, l.RotationFrame.Bottom + 2) << "one pixel below the mark";
    // Side buttons in the preview group's bottom-right corner.
    EXPECT_EQ(l.Side2.Right, l.ThumbGroup.Width - 1 - 8);
    EXPECT_EQ(l.Side2.Bottom, l.ThumbGroup.Height - 1 - 8);
    EXPECT_EQ(l.Side1.Right, l.Side2.Left - 1 - 8);
    // Every panel must lie within the centre panel's width and height.
    for (const TBox* b : {&l.Thumb, &l.PieceSize, &l.Shapes, &l.Borders, &l.Mix, &l.Rotation, &l.Fit}) {
        EXPECT_GE(b->Left, 0);
        EXPECT_LT(b->Right, kLevelCenterW);
        EXPECT_LT(b->Bottom, kLevelCenterH);
    }
}

// ---- Choices ---------------------------------------------------------------------

struct TClick {
    TLevelOption Option;
    int32_t Value;
    const char* What;
};
// One in-range value for each option, each different from the default level's choice, so a write
// shows in every record.
const TClick kClicks[] = {
    {TLevelOption::Shape, 4, "shape"},      {TLevelOption::Border, 3, "border"},
    {TLevelOption::Mix, 1, "mix"},          {TLevelOption::Rotation, 0, "rotation"},
    {TLevelOption::FitToScreen, 0, "fit"},  {TLevelOption::PieceSize, 9, "piece size"},
};

// The default level: shape 1, border 1, rung 6, the rest off.
TJigParams DefaultLevel() {
    // Fields not set here keep TJigParams' own defaults, which the checks below expect to be 0 for
    // mix, rotation and fit.
    TJigParams d;
    d.ShapeStyle = 1;
    d.BorderStyle = 1;
    d.Level = 6;
    return d;
}

TJigParams SavedLevel() {
    TJigParams j;
    // The seed is a field outside the choices, so a click that wrote more than its own option
    // would change it.
    EXPECT_TRUE(testlevels::ApplyLevel(j, 1600, 1200, 6, 1, 1));
    j.GameSeed = 1234;
    return j;
}

TEST(LevelChoice, JigsawChoiceGoesIntoBothRecords) {
    for (const TClick& c : kClicks) {
        TJigParams cur = SavedLevel(), def = DefaultLevel();
        TLevelSel sel = LevelSelOf(def);
        // For a jigsaw, one click must update the current record, the default record and the
        // selection together.
        const TChoiceEffect e = ApplyLevelChoice(c.Option, c.Value, sel, TSelKind::Jigsaw, cur, def);
        EXPECT_TRUE(e.Written) << c.What;
        // The mix does not change the piece count; everything else can.
        EXPECT_EQ(e.Recount, c.Option != TLevelOption::Mix && c.Option != TLevelOption::Rotation) << c.What;
        const struct {
            int32_t Cur, Def, Sel, Want;
        } fields[] = {
            {cur.ShapeStyle, def.ShapeStyle, sel.ShapeSel, c.Option == TLevelOption::Shape ? 4 : 1},
            {cur.BorderStyle, def.BorderStyle, sel.BorderSel, c.Option == TLevelOption::Border ? 3 : 1},
            {cur.SpreadOut, def.SpreadOut, sel.MixSel, c.Option == TLevelOption::Mix ? 1 : 0},
            {cur.Rotate, def.Rotate, sel.RotateSel, c.Option == TLevelOption::Rotation ? 1 : 0},
            {cur.FitToScreen, def.FitToScreen, sel.FitSel, c.Option == TLevelOption::FitToScreen ? 1 : 0},
        };
        for (const auto& f : fields) {
            EXPECT_EQ(f.Cur, f.Want) << c.What;
            EXPECT_EQ(f.Def, f.Want) << c.What;
            EXPECT_EQ(f.Sel, f.Want) << c.What;
        }
        // A piece-size click writes its rung into Level.
        EXPECT_EQ(cur.Level, c.Option == TLevelOption::PieceSize ? 9 : 6) << c.What;
        EXPECT_EQ(def.Level, c.Option == TLevelOption::PieceSize ? 9 : 6) << c.What;
        EXPECT_EQ(cur.GameSeed, 1234) << "only the choice is written";
    }
}

TEST(LevelChoice, SavedGameChangesNeitherRecord) {
    for (const TClick& c : kClicks) {
        TJigParams cur = SavedLevel(), def = DefaultLevel();
        const TJigParams curBefore = cur, defBefore = def;
        // For a saved game, the selection is built from the current record, not from the default.
        TLevelSel sel = LevelSelOf(cur);
        const TChoiceEffect e = ApplyLevelChoice(c.Option, c.Value, sel, TSelKind::SavedGame, cur, def);
        EXPECT_FALSE(e.Written) << c.What;
        EXPECT_FALSE(e.Recount) << c.What;
        // Both records stay equal to their copies, field by field, so no part of a saved game
        // changes.
        EXPECT_EQ(cur, curBefore) << c.What;
        EXPECT_EQ(def, defBefore) << c.What;
    }
}

TEST(LevelChoice, ValuesBeyondAnOptionChangeNothing) {
    // Each value is just past either end of its option's range, for example 8 when the shapes are
    // 0 to 7.
    const TClick bad[] = {{TLevelOption::Shape, 8, "shape 8"},       {TLevelOption::Shape, -1, "shape -1"},
                          {TLevelOption::Border, 4, "border 4"},     {TLevelOption::Mix, 2, "mix 2"},
                          {TLevelOption::PieceSize, 14, "rung 14"},  {TLevelOption::PieceSize, -1, "rung -1"}};
    for (const TClick& c : bad) {
        TJigParams cur = SavedLevel(), def = DefaultLevel();
        const TJigParams curBefore = cur, defBefore = def;
        TLevelSel sel = LevelSelOf(def);
        const TLevelSel selBefore = sel;
        EXPECT_FALSE(ApplyLevelChoice(c.Option, c.Value, sel, TSelKind::Jigsaw, cur, def).Written) << c.What;
        EXPECT_EQ(cur, curBefore) << c.What;
        EXPECT_EQ(def, defBefore) << c.What;
        // A refused value also leaves the selection as it was.
        EXPECT_EQ(sel, selBefore) << c.What;
    }
}

// Level records from files: the page shows only choices it offers.
TEST(LevelChoice, RecordsOutsideTheOffersAreRefusedOrBroughtIntoRange) {
    const struct {
        void (*Spoil)(TJigParams&);
        const char* Why;
        // Clamped lists the expected selection as shape, border, mix, rotation and fit.
        TLevelSel Clamped;
    } cases[] = {
        {[](TJigParams& j) { j.Level = 14; }, "rung 14", {1, 1, 0, 0, 0}},
        {[](TJigParams& j) { j.Level = -3; }, "negative rung", {1, 1, 0, 0, 0}},
        {[](TJigParams& j) { j.ShapeStyle = 8; }, "shape style 8", {7, 1, 0, 0, 0}},
        {[](TJigParams& j) { j.BorderStyle = 200; }, "border style 200", {1, 3, 0, 0, 0}},
        {[](TJigParams& j) { j.SpreadOut = 2; }, "mix 2", {1, 1, 1, 0, 0}},
        {[](TJigParams& j) { j.Rotate = 5; }, "rotation flag 5", {1, 1, 0, 1, 0}},
        {[](TJigParams& j) { j.FitToScreen = 255; }, "fit flag 255", {1, 1, 0, 0, 1}},
    };
    EXPECT_TRUE(LevelChoicesInRange(SavedLevel()));
    for (const auto& c : cases) {
        TJigParams j = SavedLevel();
        c.Spoil(j);
        EXPECT_FALSE(LevelChoicesInRange(j)) << c.Why;
        EXPECT_EQ(LevelSelOf(j), c.Clamped) << c.Why;
        // Clamping changes the record in place, after which it must pass the range check.
        ClampLevelChoices(j);
        EXPECT_TRUE(LevelChoicesInRange(j)) << c.Why;
    }
}

}  // namespace
}  // namespace px
