// The game session with no window: a game started from a jigsaw, played a
// little and saved, then started again from its file in a second session,
// holds what the first one showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/piecetable.h"
#include "field/pockets.h"
#include "game/fileflow.h"
#include "game/session.h"
#include "home_fixture.h"
#include "library/dirview_preview.h"

namespace px {
namespace {

using namespace px::testing;

const std::string kSample = std::string(PARVEX_SOURCE_DIR) + "/data/jigsaws/Mountain Lake.pz6";

// The engine's calls back, with nobody to show them: messages are kept.
struct TQuietHost : TPlayHost {
    std::vector<std::string> Messages;
    int32_t ShowMessage(const std::string& text, int32_t) override {
        Messages.push_back(text);
        return kIdCancel;
    }
};

// A session in a home of its own, its field laid out at 1000 x 700, its
// jigsaws cut into pieces that turn.
struct TSessionAt {
    std::unique_ptr<TGameSession> S;
    TQuietHost Host;

    explicit TSessionAt(const TTempHome& home) : S(std::make_unique<TGameSession>(*home.Registry)) {
        InitPaths(S->Paths, home.Prog, *home.Registry);
        S->Rng.SetSeed(11);
        S->Settings.DefJigP.Rotate = 1;  // pieces that turn
        SetupFieldWindows(S->Field, TFieldWindowTexts{});
        S->ResizeField(1000, 700, false, Host);
    }
    TBkgSource Bkg() const { return TBkgSource{S->Paths.sBkgPicsDir, 1000, 700}; }

    // The sample at the default level, as a recent file would open it.
    TOpenResult OpenSample(const std::string& path = kSample) {
        TPreviewInput in;
        in.Path = path;
        in.DefJigP = S->Settings.DefJigP;
        in.FitAreaW = S->FieldW;
        in.FitAreaH = S->FieldH;
        TPreview preview = PreviewFile(in);
        TOpenRequest request;
        request.Path = path;
        if (preview.Readable && CountDefaultLevel(preview.Level)) request.Level = preview.Level;
        return S->OpenJigsaw(request, preview.SideThumbs[0].Dib, Bkg(), Host);
    }
};

struct TPieceAt {
    int32_t X, Y, Group;
    uint8_t Win, Rot;
    bool operator==(const TPieceAt&) const = default;
};

std::vector<TPieceAt> PiecesOf(const TGameState& game) {
    std::vector<TPieceAt> out;
    for (int32_t i = 0; i < PieceCount(game); ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        out.push_back({p.X, p.Y, p.Group, p.Win, p.Rot});
    }
    return out;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(PARVEX_SOURCE_DIR) + "/data/pic_parvex.dat",
                                   Home.Prog + "/pic_parvex.dat");
    }
    TTempHome Home;
};

TEST_F(Session, AGameSavedByOneSessionIsWhatTheNextOneStartsFrom) {
    TSessionAt first(Home);
    ASSERT_TRUE(first.OpenSample().Ok()) << (first.Host.Messages.empty() ? "" : first.Host.Messages[0]);
    TGameSession& a = *first.S;
    ASSERT_TRUE(a.Loaded());
    ASSERT_GT(PieceCount(*a.Game), 1);
    EXPECT_EQ(a.Paths.sJig, kSample);
    EXPECT_EQ(a.Game->Play.DragState, TDragState::Idle);

    // Played a little: a piece turned about a point of it, a pocket opened
    // where the player put it.
    const TPiece& turned = a.Game->Pieces[1];
    const uint8_t rot = turned.Rot;
    ASSERT_GE(RotateGroup(*a.Game, a.Field, first.Host, turned.X + turned.RotW / 3, turned.Y + turned.RotH / 3, true),
              0);
    ASSERT_NE(turned.Rot, rot);
    ShowPocket(a.Field, a.Game.get(), MW_POCKET + 1, true, a.FieldW, a.FieldH, TPocketTexts{"P%d (%d)", "T"});
    BoxSetXYWH(a.Field.Wins[MW_POCKET + 1].Bounds, 120, 80, 300, 200);
    a.SetModified();

    const std::string path = Home.UserDir() + "played.sv8";
    std::filesystem::create_directories(Home.UserDir());
    ASSERT_TRUE(a.SaveGame(path, false, first.Host));
    EXPECT_EQ(a.Settings.AutoSave.bModified, 0);  // saved: nothing left to ask about

    TSessionAt second(Home);
    ASSERT_EQ(second.S->LoadGame(path, second.Bkg(), second.Host), TLoadError::None);
    const TGameSession& b = *second.S;
    ASSERT_TRUE(b.Loaded());
    EXPECT_EQ(PiecesOf(*b.Game), PiecesOf(*a.Game));
    EXPECT_EQ(b.Paths.sSolve, path);
    EXPECT_EQ(b.Paths.sJigName, a.Paths.sJigName);
    const TFloatWin& pocket = b.Field.Wins[MW_POCKET + 1];
    EXPECT_TRUE(pocket.Visible);
    EXPECT_EQ(pocket.Bounds.Left, 120);
    EXPECT_EQ(pocket.Bounds.Top, 80);
    EXPECT_EQ(b.Field.SideExtentW, a.Field.SideExtentW);
    EXPECT_EQ(b.Field.SideExtentH, a.Field.SideExtentH);
    EXPECT_EQ(b.Settings.AutoSave.bModified, 0);  // a game just started is unchanged
}

TEST_F(Session, AJigsawThatDoesNotOpenLeavesTheRunningGameAsItWas) {
    TSessionAt s(Home);
    ASSERT_TRUE(s.OpenSample().Ok());
    const TGameState* running = s.S->Game.get();
    const std::vector<TPieceAt> before = PiecesOf(*running);

    const std::string broken = Home.UserDir() + "broken.pz6";
    WriteFile(broken, "not a jigsaw at all");
    EXPECT_FALSE(s.OpenSample(broken).Ok());
    EXPECT_EQ(s.S->Game.get(), running);
    EXPECT_EQ(PiecesOf(*s.S->Game), before);
    EXPECT_EQ(s.S->Paths.sJig, kSample);
}

TEST_F(Session, NothingIsSavedWithoutAGame) {
    TSessionAt s(Home);
    const std::string path = Home.UserDir() + "none.sv8";
    EXPECT_FALSE(s.S->SaveGame(path, false, s.Host));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace px
