/*
 * Tests the game's smaller services, each through its own free functions or objects and with no
 * game window shown. They cover the recent-files list and its menu captions, the window
 * backgrounds taken from texture files in a temporary folder, and the placing of empty pockets on
 * an 800 by 600 field. They also cover the mapping of message-box flags to Qt icons and buttons,
 * the clamping of the progress panel, and the nesting of busy scopes. Pocket tests mark each
 * placed window visible before the next call, because placement depends on the windows already
 * open.
 */
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host.h"
#include "field/floatwin.h"
#include "game/msgbox.h"
#include "game/pocket_texts.h"
#include "game/progress.h"
#include "game/recentfiles.h"
#include "field/winbkg.h"
#include "settings/lang.h"
#include "support/tempdir.h"
#include "field/command_fixture.h"

namespace px {
namespace {

// Collects the first count paths; entries past count are not read.
std::vector<std::string> Paths(const TRecentFiles& files, int32_t count) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(files[static_cast<size_t>(i)].sPath);
    return out;
}

// An empty path is not added. The list keeps four at most, dropping the oldest. Adding a path that
// differs only in case moves the entry to the front with the new spelling.
TEST(RecentFiles, NewestFirstFourAtMostCaseIgnored) {
    struct Step {
        std::string add;
        std::vector<std::string> expect;
    } steps[] = {
        {"", {}},
        {"/g/a.pz6", {"/g/a.pz6"}},
        {"/g/b.pz6", {"/g/b.pz6", "/g/a.pz6"}},
        {"/g/c.sv8", {"/g/c.sv8", "/g/b.pz6", "/g/a.pz6"}},
        {"/g/d.pz4", {"/g/d.pz4", "/g/c.sv8", "/g/b.pz6", "/g/a.pz6"}},
        {"/g/e.pz6", {"/g/e.pz6", "/g/d.pz4", "/g/c.sv8", "/g/b.pz6"}},  // the oldest drops out
        {"/g/C.SV8", {"/g/C.SV8", "/g/e.pz6", "/g/d.pz4", "/g/b.pz6"}},  // the third moves up
        {"/g/b.pz6", {"/g/b.pz6", "/g/C.SV8", "/g/e.pz6", "/g/d.pz4"}},  // the last moves up
    };
    // count, not the array, says how many entries are in use.
    TRecentFiles files{};
    int32_t count = 0;
    for (const Step& s : steps) {
        AddRecentFile(files, count, s.add);
        EXPECT_EQ(Paths(files, count), s.expect) << "after adding \"" << s.add << "\"";
    }
    EXPECT_EQ(files[1].sName, "C.SV8");
    // The index is zero-based and the caption one-based with an '&' accelerator: true shows only
    // the file name, false the full path.
    EXPECT_EQ(RecentFileCaption(1, files[1], true), "&2. C.SV8");
    EXPECT_EQ(RecentFileCaption(1, files[1], false), "&2. /g/C.SV8");
}

// Case is ignored even with a single entry, so the entry is replaced and not added twice.
TEST(RecentFiles, AFileAddedToAListOfOneStaysOneEntry) {
    TRecentFiles files{};
    files[0] = {"/g/Lake.pz6", "Lake.pz6"};
    int32_t count = 1;
    AddRecentFile(files, count, "/g/lake.PZ6");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(files[0].sPath, "/g/lake.PZ6");
}

struct TextureDir {
    TTempDir Dir{"px-bkg"};
    // The folder ends in "/" and 64 by 48 is the size textures are resampled to.
    TBkgSource Source() const { return TBkgSource{Dir.Path().string() + "/", 64, 48}; }
    void Add(int32_t code, QColor colour) const {
        QImage img(32, 24, QImage::Format_RGB888);
        img.fill(colour);
        // File names are found by code - 10, so code 11 reads TextureNames[1]; each file is a 32
        // by 24 JPEG ending in "-1600.jpg".
        const std::string name(TextureNames[static_cast<size_t>(code - 10)]);
        ASSERT_TRUE(img.save(QString::fromStdString(Dir.Path().string() + "/" + name + "-1600.jpg"), "JPG"));
    }
};

TEST(WindowBackgrounds, AMissingTextureFallsBackToTheDefaultGrey) {
    TextureDir dir;  // holds no texture file
    TFieldWindows field;
    TBkgBlock bkg;
    TBkgTexture tex;
    // Code 13 has no file here, so both the stored setting and the window fall back to grey
    // 0x989898, and no texture is held, as code 0 shows.
    SetWindowBkg(field, bkg, tex, dir.Source(), 2, 13);
    EXPECT_EQ(bkg.WinBkg[2], 0x989898);
    EXPECT_EQ(field.Wins[2].Bkg, 0x989898);
    EXPECT_EQ(tex.Code, 0);
    SetWindowBkg(field, bkg, tex, dir.Source(), 3, 0x123456);  // a colour is taken as it is
    EXPECT_EQ(field.Wins[3].Bkg, 0x123456);
}

TEST(WindowBackgrounds, OnlyTheFirstTextureIsShown) {
    TextureDir dir;
    dir.Add(11, QColor(200, 100, 50));
    dir.Add(14, QColor(20, 40, 60));
    TFieldWindows field;
    TBkgBlock bkg;
    // Slot 2's code 14 has a file, yet it is expected to turn grey because the held texture is
    // already 11. Slot 3 keeps 11 because it matches the held code.
    bkg.WinBkg = {0x112233, 11, 14, 11, 99, 17};  // 99 is a colour; 17 has no file
    TBkgTexture tex;
    ApplyWindowBkgs(field, bkg, tex, dir.Source());
    const std::array<int32_t, 6> want = {0x112233, 11, 0x989898, 11, 99, 0x989898};
    EXPECT_EQ(bkg.WinBkg, want);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(field.Wins[i].Bkg, want[i]) << i;
    ASSERT_EQ(tex.Code, 11);
    // The 32 by 24 file is scaled up to the field's 64 by 48.
    EXPECT_EQ(tex.Pic.Dib.Width, 64);  // resampled to the field's size
    EXPECT_EQ(tex.Pic.Dib.Height, 48);
    const TColor c = DibGetPixel(tex.Pic.Dib, 10, 10);
    // The low byte of a TColor is red here; JPEG is lossy, so the match allows 8 either way.
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 200, 8);  // red, within what the JPEG keeps
}

// On an 800 by 600 field a pocket is 200 by 150, a quarter of each side. The first goes to 800 -
// 200 = 600 at the top, and each next one steps 40 left and 40 down from the one found.
TEST(Pockets, EmptyPocketsOpenTopRightThenStepDownLeftInsideTheField) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    const int32_t fw = 800, fh = 600;
    struct Case {
        int32_t win;
        int32_t x, y;
    } cases[] = {
        {2, 600, 0},    // no other pocket: the top-right quarter
        {3, 560, 40},   // 40 left of and below the one found
        {4, 520, 80},
        {5, 480, 120},
    };
    for (const Case& c : cases) {
        const TBox b = PlaceEmptyPocket(field, c.win, fw, fh);
        EXPECT_EQ(b.Left, c.x) << c.win;
        EXPECT_EQ(b.Top, c.y) << c.win;
        EXPECT_EQ(b.Width, 200);
        EXPECT_EQ(b.Height, 150);
        // Marking the pocket visible with its bounds lets the next call find it.
        field.Wins[static_cast<size_t>(c.win)].Visible = 1;
        field.Wins[static_cast<size_t>(c.win)].Bounds = b;
    }
    // A pocket low in the field: the next one is kept inside it.
    field.Wins[3].Visible = field.Wins[4].Visible = field.Wins[5].Visible = 0;
    BoxSetXYWH(field.Wins[2].Bounds, 20, 500, 200, 150);
    // From (20, 500) the step gives (-20, 540); Left is clamped to 0 and Top to 600 - 150 = 450.
    const TBox b = PlaceEmptyPocket(field, 3, fw, fh);
    EXPECT_EQ(b.Left, 0);   // 20 - 40 is off the field
    EXPECT_EQ(b.Top, 450);  // 540 + 150 would pass the bottom
}

// Shown again, a pocket that holds pieces stays where the player left it;
// only an empty pocket is placed (top right of an 800 x 600 field when no
// other pocket is open).
TEST(Pockets, OnlyAnEmptyPocketIsPlacedWhenShown) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    TGameState game;
    testing::MakeLooseGame(game, 3);
    TLanguage lang;
    // A reference, so every check below sees the window the calls change.
    TFloatWin& pocket = field.Wins[MW_POCKET];
    auto at = [&] { return std::vector<int32_t>{pocket.Bounds.Left, pocket.Bounds.Top}; };
    // The pocket is empty, so showing it places it at the top right.
    ShowPocket(field, &game, MW_POCKET, true, 800, 600, PocketTexts(lang));
    EXPECT_EQ(at(), (std::vector<int32_t>{600, 0}));
    // The player moves it and puts a piece in it; hidden and shown again
    // it keeps its place.
    BoxSetXYWH(pocket.Bounds, 40, 300, 200, 150);
    game.Pieces[1].Win = MW_POCKET;
    // The piece count is recounted from the pieces' windows; a count of one is what keeps the
    // pocket's place when it is shown again.
    UpdatePocketCount(&game, pocket, PocketTexts(lang));
    ASSERT_EQ(pocket.PieceCount, 1);
    ShowPocket(field, &game, MW_POCKET, false, 800, 600, PocketTexts(lang));
    ShowPocket(field, &game, MW_POCKET, true, 800, 600, PocketTexts(lang));
    EXPECT_EQ(pocket.Visible, 1);
    EXPECT_EQ(at(), (std::vector<int32_t>{40, 300}));
    // Emptied, it is placed again.
    game.Pieces[1].Win = MW_SIDE0;
    UpdatePocketCount(&game, pocket, PocketTexts(lang));
    ShowPocket(field, &game, MW_POCKET, false, 800, 600, PocketTexts(lang));
    ShowPocket(field, &game, MW_POCKET, true, 800, 600, PocketTexts(lang));
    EXPECT_EQ(at(), (std::vector<int32_t>{600, 0}));
}

// Flags add an icon value, 16, 32, 48 or 64, to a button set, 0 to 4: 33 is 32 + 1 and 36 is 32 +
// 4. Escape gives Cancel when there is one, else No, else Ok.
TEST(MsgBox, FlagsGiveTheirIconButtonsAndEscape) {
    struct Case {
        int32_t flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int32_t escapeResult;
    } cases[] = {
        {48, QMessageBox::Warning, QMessageBox::Ok, kIdOk},
        {64, QMessageBox::Information, QMessageBox::Ok, kIdOk},
        {33, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, kIdCancel},
        {35, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kIdCancel},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, kIdNo},
        {16, QMessageBox::Critical, QMessageBox::Ok, kIdOk},
        {0, QMessageBox::NoIcon, QMessageBox::Ok, kIdOk},
    };
    for (const Case& c : cases) {
        const TMsgBoxStyle s = MsgBoxStyle(c.flags);
        EXPECT_EQ(s.Icon, c.icon) << c.flags;
        EXPECT_EQ(s.Buttons, c.buttons) << c.flags;
        EXPECT_EQ(MsgBoxResult(s.Escape), c.escapeResult) << c.flags;
    }
    // Yes and No map to the return numbers 6 and 7.
    EXPECT_EQ(MsgBoxResult(QMessageBox::Yes), 6);
    EXPECT_EQ(MsgBoxResult(QMessageBox::No), 7);
}

TEST(ProgressPanel, ThePositionStaysWithinTheBar) {
    TProgressPanel panel;
    panel.Start(QStringLiteral("Opening"), 4, QRect(0, 0, 800, 600));
    // Centring over 800 by 600 at (250, 250) means a 300 by 100 panel.
    EXPECT_EQ(panel.pos(), QPoint(250, 250));  // centred over the field
    struct Case {
        int32_t step, pos, filled;
    } cases[] = {
        {0, 0, 0},
        {2, 2, panel.BarWidth() / 2},
        {4, 4, panel.BarWidth()},
        {9, 4, panel.BarWidth()},  // more steps than announced
        {-3, 0, 0},
    };
    // The position is clamped to 0 to 4. The filled width is that share of the bar, so step 2
    // fills half, while 9 and -3 stay at the ends.
    for (const Case& c : cases) {
        panel.Step(c.step);
        EXPECT_EQ(panel.Position(), c.pos) << c.step;
        EXPECT_EQ(panel.FilledWidth(), c.filled) << c.step;
    }
    // With zero steps announced, any step fills the whole bar instead of dividing by zero.
    panel.Start(QStringLiteral("Saving"), 0, QRect(0, 0, 800, 600));  // no steps at all
    panel.Step(1);
    EXPECT_EQ(panel.FilledWidth(), panel.BarWidth());
}

TEST(BusyScope, ASecondScopeOwnsNothingAndTheFirstUndoesEverything) {
    TBusyState state;
    std::vector<bool> ui;
    // Records each UI switch, so the test can show only the owning scope calls it.
    state.SetUiEnabled = [&](bool e) { ui.push_back(e); };
    {
        TBusyScope outer(state);
        EXPECT_TRUE(outer.Owns());
        EXPECT_TRUE(state.bBusy);
        {
            TBusyScope inner(state);
            EXPECT_FALSE(inner.Owns());
        }
        EXPECT_TRUE(state.bBusy);  // the inner scope's end does not end the work
    }
    EXPECT_FALSE(state.bBusy);
    // Exactly one disable and one enable means the inner scope touched neither the flag nor the
    // UI.
    EXPECT_EQ(ui, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace px
