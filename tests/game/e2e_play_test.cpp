// End to end: the real main window, offscreen, played only through mouse
// events sent to its field canvas. A sample jigsaw opens at its largest
// piece size with rotation; every piece is turned upright with the player's
// rotate binding (the wheel and the mouse), the first piece is pinned with
// the weight, and every other group is dragged to its place by the pieces'
// home offsets. The puzzle comes out solved, the finish box is shown and
// answered, the solved picture and the game are saved, and the saved game
// opens again as the solved picture.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "engine/piecetable.h"
#include "game/commands.h"
#include "game/fieldcanvas.h"
#include "game/mainwindow.h"
#include "game/toolbar.h"
#include "field/weight.h"
#include "home_fixture.h"
#include "imaging/picture.h"
#include "render_shots.h"
#include "play_window.h"
#include "window_hit.h"
#include "settings/finish.h"

namespace px {
namespace {

namespace fs = std::filesystem;

using testing::HitPoint;
using testing::kSampleDir;
using testing::QtButton;
using testing::QtShift;
using testing::THand;
using testing::TPlayWindow;

// Answers the modal boxes the solve brings up: the finish box with Save.
struct TFinishAnswerer {
    int Shown = 0;
    QTimer Timer;
    TFinishAnswerer() {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<TF_Finish*>(QApplication::activeModalWidget())) {
                ++Shown;
                box->B_Save->click();
            }
        });
        Timer.start();
    }
};

// The weight command by its key W, with the mouse where the player has it:
// it starts the icon at the mouse (out of sight over the toolbar), puts it
// away, pins a group in the hand at once whether pressed or carried, and
// takes the weight off again. The item's caption and the button's hint and
// picture say what the command will do.
TEST(PlayEndToEnd, TheWeightKeyActsOnWhatThePlayerIsDoing) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(w.OpenFile(kSampleDir + "Mountain Lake.pz6")) << (f.Messages.empty() ? "" : f.Messages[0]);
    TGameState& g = *w.Session().Game;
    SetWindowVisible(w.Session().Field, MW_THUMB, false);
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    THand hand{w.FieldCanvas(), {}};
    QAction* item = w.CommandActions().Actions[MI_GameWeight];
    const auto says = [&](const char* caption, bool on) {
        EXPECT_EQ(item->text().toStdString(), caption);
        EXPECT_EQ(item->isChecked(), on);
        EXPECT_TRUE(w.Toolbar()->ButtonHint(BS_Weight).startsWith(QString::fromUtf8(caption)))
            << w.Toolbar()->ButtonHint(BS_Weight).toStdString();
        EXPECT_EQ(w.Toolbar()->ButtonGlyph(BS_Weight), on ? kGlyphWeightOn : kGlyphWeightOff);
    };
    says("Weight", false);

    // Over the field: the icon starts at the mouse; W again puts it away.
    QCursor::setPos(w.FieldCanvas()->mapToGlobal(QPoint(200, 150)));
    QTest::keyClick(&w, Qt::Key_W);
    ASSERT_TRUE(w.Session().Render.Weight.Placing);
    EXPECT_EQ(w.Session().Render.Weight.MouseX, 200);
    EXPECT_EQ(w.Session().Render.Weight.MouseY, 150);
    QTest::qWait(10);
    testing::SaveShot(w.grab().toImage(), "e2e_weight_placing.png");
    QTest::keyClick(&w, Qt::Key_W);
    EXPECT_FALSE(w.Session().Render.Weight.Placing);
    EXPECT_EQ(g.Play.WeightPiece, -1);
    // Over the toolbar the icon waits out of sight.
    QCursor::setPos(w.Toolbar()->mapToGlobal(QPoint(300, 10)));
    QTest::keyClick(&w, Qt::Key_W);
    ASSERT_TRUE(w.Session().Render.Weight.Placing);
    EXPECT_EQ(w.Session().Render.Weight.MouseX, -100);
    EXPECT_EQ(w.Session().Render.Weight.MouseY, -100);
    QTest::keyClick(&w, Qt::Key_W);
    ASSERT_FALSE(w.Session().Render.Weight.Placing);

    // Press-drag and click-to-drag: the group in the hand is pinned at once
    // and put down where the hand lets it go.
    for (bool clickToDrag : {false, true}) {
        SCOPED_TRACE(clickToDrag ? "click-to-drag" : "press-drag");
        w.Session().Settings.PlaySettings.bClickToDrag = clickToDrag ? 1 : 0;
        const int32_t piece = clickToDrag ? 2 : 1;
        QPoint at;
        ASSERT_TRUE(HitPoint(w, piece, at));
        const int32_t x0 = g.Pieces[static_cast<size_t>(piece)].X;
        hand.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, {});
        if (clickToDrag) hand.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
        hand.Move(at + QPoint(6, 0));
        ASSERT_EQ(g.Play.DragState, TDragState::Holding);
        QTest::keyClick(&w, Qt::Key_W);
        EXPECT_EQ(g.Play.WeightPiece, piece);
        EXPECT_EQ(g.Pieces[static_cast<size_t>(piece)].Group, 0);
        EXPECT_EQ(g.Play.DragState, TDragState::Holding) << "still in the hand";
        says("Remove Weight", true);
        hand.Move(at + QPoint(12, 0));
        if (clickToDrag) hand.Send(QEvent::MouseButtonPress, at + QPoint(12, 0), Qt::LeftButton, {});
        hand.Send(QEvent::MouseButtonRelease, at + QPoint(12, 0), Qt::LeftButton, {});
        EXPECT_EQ(g.Play.DragState, TDragState::Idle);
        EXPECT_EQ(g.Pieces[static_cast<size_t>(piece)].X, x0 + 12);
        EXPECT_EQ(g.Play.WeightPiece, piece);
    }

    // With a weight set, W takes it off, wherever the mouse is.
    QTest::keyClick(&w, Qt::Key_W);
    EXPECT_EQ(g.Play.WeightPiece, -1);
    EXPECT_FALSE(w.Session().Render.Weight.Placing);
    says("Weight", false);
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
}

// A pocket dragged by its caption may be parked partly below the field;
// dragged lower, it comes back up until its caption can be reached.
TEST(PlayEndToEnd, APocketParkedLowKeepsOnlyItsCaptionOnTheField) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(w.OpenFile(kSampleDir + "Mountain Lake.pz6")) << (f.Messages.empty() ? "" : f.Messages[0]);
    SetWindowVisible(w.Session().Field, MW_THUMB, false);
    w.ShowPocket(MW_POCKET, true);
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    THand hand{w.FieldCanvas(), {}};
    TFloatWin& pocket = w.Session().Field.Wins[MW_POCKET];
    const int32_t a = pocket.BorderW + pocket.CaptionH;
    struct TCase {
        const char* Name;
        int32_t Top;     // where the drag puts the top
        int32_t WantTop;
    };
    const TCase cases[] = {
        {"partly below stays", w.Session().FieldH - pocket.Bounds.Height / 2,
         w.Session().FieldH - pocket.Bounds.Height / 2},
        {"caption just on the field stays", w.Session().FieldH - a - 1, w.Session().FieldH - a - 1},
        {"below the field comes up to its caption", w.Session().FieldH + 40, w.Session().FieldH - a},
        {"above the top comes down", -30, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The caption's middle, a little right of the left edge: no button there.
        const QPoint grip(pocket.Bounds.Left + 2 * a, pocket.Bounds.Top + pocket.BorderW + pocket.CaptionH / 2);
        const int32_t left = pocket.Bounds.Left;
        hand.Drag(grip, grip + QPoint(0, c.Top - pocket.Bounds.Top));
        EXPECT_EQ(pocket.Bounds.Top, c.WantTop);
        EXPECT_EQ(pocket.Bounds.Left, left);
        EXPECT_TRUE(pocket.Visible);
    }
    hand.Drag(QPoint(pocket.Bounds.Left + 2 * a, pocket.Bounds.Top + pocket.BorderW + pocket.CaptionH / 2),
              QPoint(pocket.Bounds.Left + 2 * a, w.Session().FieldH - pocket.Bounds.Height / 3));
    EXPECT_GT(pocket.Bounds.Bottom, w.Session().FieldH);
    QTest::qWait(10);
    testing::SaveShot(w.grab().toImage(), "e2e_pocket_parked_low.png");
}

// Whatever changes the field's size (full screen on and off, the window
// made larger or smaller, or only taller or shorter) the room for pieces follows: the sides' extent is
// the picture's size at least the field's, the pockets may hold as much,
// nothing lies beyond it, and a piece dropped in the new space stays there.
TEST(PlayEndToEnd, TheRoomForPiecesFollowsEveryChangeOfTheFieldsSize) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    w.resize(600, 520);
    QTRY_COMPARE(w.width(), 600);
    ASSERT_TRUE(w.OpenFile(kSampleDir + "Mountain Lake.pz6")) << (f.Messages.empty() ? "" : f.Messages[0]);
    TGameState& g = *w.Session().Game;
    SetWindowVisible(w.Session().Field, MW_THUMB, false);
    THand hand{w.FieldCanvas(), {}};
    const int32_t picW = g.ImageSlots[IS_PIC].Width, picH = g.ImageSlots[IS_PIC].Height;

    struct TStep {
        const char* Name;
        std::function<void()> Act;
    };
    const TStep steps[] = {
        {"full screen on", [&] { QTest::keyClick(&w, Qt::Key_U); }},
        {"full screen off", [&] { QTest::keyClick(&w, Qt::Key_U); }},
        {"window larger", [&] { w.resize(1100, 860); }},
        {"window smaller", [&] { w.resize(560, 470); }},
        {"window taller only", [&] { w.resize(560, 1000); }},
        {"window shorter only", [&] { w.resize(560, 470); }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        const QSize before = w.FieldArea()->size();
        step.Act();
        QTRY_VERIFY(w.FieldArea()->size() != before);
        QTRY_COMPARE(QSize(w.Session().FieldW, w.Session().FieldH), w.FieldArea()->size());
        ASSERT_EQ(w.Session().Field.FieldW, w.Session().FieldW);
        EXPECT_EQ(w.Session().Field.SideExtentW, std::max(w.Session().FieldW, picW));
        EXPECT_EQ(w.Session().Field.SideExtentH, std::max(w.Session().FieldH, picH));
        for (int32_t s : {MW_SIDE0, MW_SIDE1}) {
            EXPECT_EQ(w.Session().Field.Wins[static_cast<size_t>(s)].ContentW, w.Session().Field.SideExtentW);
            EXPECT_EQ(w.Session().Field.Wins[static_cast<size_t>(s)].ContentH, w.Session().Field.SideExtentH);
        }
        EXPECT_EQ(w.Session().Field.Wins[MW_POCKET].MaxW, w.Session().Field.SideExtentW);
        EXPECT_EQ(w.Session().Field.Wins[MW_POCKET + 3].MaxH, w.Session().Field.SideExtentH);
        // The middle of every piece lies inside the room.
        for (int32_t i = 0; i < PieceCount(g); ++i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            EXPECT_LE(p.X + p.RotW / 2, w.Session().Field.SideExtentW) << "piece " << i;
            EXPECT_LE(p.Y + p.RotH / 2, w.Session().Field.SideExtentH) << "piece " << i;
        }
        // A piece carried to the bottom right of the field stays there.
        const TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
        int32_t piece = -1;
        QPoint at;
        for (int32_t i = 0; i < PieceCount(g) && piece < 0; ++i)
            if (g.Pieces[static_cast<size_t>(i)].Win == MW_SIDE0 && HitPoint(w, i, at)) piece = i;
        ASSERT_GE(piece, 0);
        const TPiece& p = g.Pieces[static_cast<size_t>(piece)];
        const QPoint corner(side.Client.Right - p.RotW - 4, side.Client.Bottom - p.RotH - 4);
        const QPoint topLeft(side.Client.Left + p.X - side.ScrollX, side.Client.Top + p.Y - side.ScrollY);
        const int32_t wantX = p.X + (corner - topLeft).x(), wantY = p.Y + (corner - topLeft).y();
        hand.Drag(at, at + (corner - topLeft));
        if (p.Group == piece) {  // it joined nothing on the way
            EXPECT_EQ(p.X, wantX);
            EXPECT_EQ(p.Y, wantY);
        }
        EXPECT_GT(p.X + p.RotW, w.Session().FieldW - 3 * p.RotW);
    }
    QTest::qWait(10);
    testing::SaveShot(w.grab().toImage(), "e2e_field_resized.png");
}

// A picture put together with every piece turned the same quarter is not
// solved: no finish box, no solved picture to save; turned upright by the
// player's binding it is.
TEST(PlayEndToEnd, APictureTogetherButTurnedIsSolvedOnlyWhenTurnedUpright) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.OpenSample());
    TGameState& g = *w.Session().Game;
    const int32_t n = PieceCount(g);
    THand hand{w.FieldCanvas(), {}};
    const TPlaySettings& bind = w.Session().Settings.PlaySettings;
    QPoint at;
    // Every piece a quarter turn clockwise from upright, by the player's clicks.
    for (int32_t i = 0; i < n; ++i)
        for (int turn = 0; g.Pieces[static_cast<size_t>(i)].Rot != 1; ++turn) {
            ASSERT_LT(turn, 4) << "piece " << i;
            ASSERT_TRUE(HitPoint(w, i, at)) << "piece " << i;
            hand.Click(at, QtButton(bind.RotCW_Button), QtShift(bind.RotCW_Shift));
        }
    // The picture put together as it lies: one group, each piece turned.
    for (TPiece& p : g.Pieces) p.Group = 0;
    SortGroupOrder(g);
    TFinishAnswerer answer;
    int savesAsked = 0;
    w.Hooks.RunSolvedImageDialog = [&](const std::string&) {
        ++savesAsked;
        return std::string();
    };
    // Picked up and dropped: the solved test runs, and says no.
    ASSERT_TRUE(HitPoint(w, 0, at));
    hand.Click(at, Qt::LeftButton);
    EXPECT_EQ(g.Play.bSolved, 0);
    EXPECT_FALSE(w.CommandActions().Actions[MI_FileSaveImage]->isEnabled());
    QTest::qWait(20);
    EXPECT_EQ(answer.Shown, 0);
    // A quarter turn back: upright, solved, the finish box shown once.
    ASSERT_TRUE(HitPoint(w, 0, at));
    hand.Click(at, QtButton(bind.RotCCW_Button), QtShift(bind.RotCCW_Shift));
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Rot, 0) << i;
    EXPECT_EQ(g.Play.bSolved, 1);
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_EQ(savesAsked, 1);
}

TEST(PlayEndToEnd, EveryPieceCarriedToItsPlaceSolvesSavesAndResumes) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.OpenSample());
    TGameState& g = *w.Session().Game;
    const int32_t n = PieceCount(g);
    ASSERT_LE(n, 60) << "the largest piece size gives few pieces";
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    THand hand{w.FieldCanvas(), {}};
    const TPlaySettings& bind = w.Session().Settings.PlaySettings;
    QPoint at;

    // Every piece upright: the first turn of each by the wheel (a notch
    // down turns clockwise), the others by the clockwise binding's click.
    int turnedByWheel = 0, turnedByClick = 0;
    for (int32_t i = 0; i < n; ++i) {
        for (int turn = 0; g.Pieces[static_cast<size_t>(i)].Rot != 0; ++turn) {
            ASSERT_LT(turn, 4) << "piece " << i << " does not come upright";
            ASSERT_TRUE(HitPoint(w, i, at)) << "piece " << i;
            const uint8_t before = g.Pieces[static_cast<size_t>(i)].Rot;
            if (turn == 0) {
                hand.Wheel(at, true);
                ++turnedByWheel;
            } else {
                hand.Click(at, QtButton(bind.RotCW_Button), QtShift(bind.RotCW_Shift));
                ++turnedByClick;
            }
            ASSERT_NE(g.Pieces[static_cast<size_t>(i)].Rot, before) << "piece " << i << " did not turn";
        }
    }
    EXPECT_GT(turnedByWheel + turnedByClick, 0) << "a rotating level starts with turned pieces";
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(g.Pieces[static_cast<size_t>(i)].Rot, 0);

    // Piece 0 goes where the whole picture will lie in view, and the weight
    // pins it so the pieces still loose stay above the growing picture.
    const TFloatWin& side = w.Session().Field.Wins[MW_SIDE0];
    ASSERT_LE(g.JigP.ImageW, side.Client.Width);
    ASSERT_LE(g.JigP.ImageH, side.Client.Height);
    const int32_t originX = side.ScrollX + (side.Client.Width - g.JigP.ImageW) / 2;
    const int32_t originY = side.ScrollY + (side.Client.Height - g.JigP.ImageH) / 2;
    const TPiece& first = g.Pieces[0];
    ASSERT_TRUE(HitPoint(w, 0, at));
    hand.Drag(at, at + QPoint(originX + first.SrcX - first.X, originY + first.SrcY - first.Y));
    ASSERT_TRUE(HitPoint(w, 0, at));
    StartWeightPlacing(w.PlayContext(), at.x() + 30, at.y() + 30);
    hand.Move(at);
    EXPECT_EQ(w.Session().Render.Weight.MouseX, at.x());
    hand.Click(at, Qt::LeftButton);
    ASSERT_EQ(g.Play.WeightPiece, 0);
    EXPECT_FALSE(w.Session().Render.WeightFollowsMouse);

    // Every other group to its place: pieces next to the picture first, so
    // each drop fits one that is already there.
    TFinishAnswerer answer;
    std::string solvedPicture;
    const std::string picturePath = (f.Home.Dir / "solved.bmp").string();
    fs::create_directories(f.Home.Pics);  // the dialog opens in the pictures folder when there is one
    w.Hooks.RunSolvedImageDialog = [&](const std::string& suggested) {
        solvedPicture = suggested;
        return picturePath;
    };
    int drags = 0;
    while (!g.Play.bSolved) {
        const int32_t ref = g.Play.WeightPiece;
        const int32_t refGroup = g.Pieces[static_cast<size_t>(ref)].Group;
        int32_t next = -1;
        for (int32_t i = 0; i < n && next < 0; ++i) {
            const TPiece& p = g.Pieces[static_cast<size_t>(i)];
            if (p.Group == refGroup || !HitPoint(w, i, at)) continue;
            for (int16_t nb : p.Nb)
                if (nb >= 0 && nb < n && g.Pieces[static_cast<size_t>(nb)].Group == refGroup) next = i;
        }
        ASSERT_GE(next, 0) << "no loose piece next to the picture can be reached";
        ASSERT_LT(++drags, 4 * n) << "the drops do not join";
        ASSERT_TRUE(HitPoint(w, next, at));
        const TPiece& p = g.Pieces[static_cast<size_t>(next)];
        const TPiece& r = g.Pieces[static_cast<size_t>(ref)];
        const QPoint by(r.X + (p.SrcX - r.SrcX) - p.X, r.Y + (p.SrcY - r.SrcY) - p.Y);
        hand.Drag(at, at + by);
        EXPECT_EQ(g.Pieces[static_cast<size_t>(next)].Group, g.Pieces[static_cast<size_t>(g.Play.WeightPiece)].Group)
            << "piece " << next << " did not join";
    }

    // Solved: one group, upright, the finish box answered with Save and the
    // solved picture written where the dialog said.
    for (int32_t i = 1; i < n; ++i) EXPECT_EQ(g.Pieces[static_cast<size_t>(i)].Group, g.Pieces[0].Group);
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_EQ(solvedPicture, w.Session().Paths.sPicturesDir +
                                 (w.Session().Paths.sPicturesDir.back() == '/' ? "" : "/") + "Mountain Lake.bmp");
    const std::string bmp = testing::ReadFile(picturePath);
    int64_t bw = 0, bh = 0;
    ASSERT_TRUE(ReadBmpSize(std::span(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size()), bw, bh));
    EXPECT_EQ(bw, g.ImageSlots[IS_PIC].Width + 2);
    EXPECT_EQ(bh, g.ImageSlots[IS_PIC].Height + 52);
    EXPECT_NE(w.Session().Settings.AutoSave.bModified, 0);
    QTest::qWait(10);
    testing::SaveShot(w.grab().toImage(), "e2e_solved.png");

    // Saved through the flow's save, then opened again: the solved picture
    // comes back piece for piece.
    std::vector<std::array<int32_t, 3>> solved;
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        solved.push_back({p.X, p.Y, p.Rot});
    }
    const std::string saved = w.Session().Paths.sSavesPath + "solved.sv8";
    w.Hooks.RunDirView = [&](const TDirViewRequest&) {
        TDirViewResult r;
        r.Ok = true;
        r.Path = saved;
        return r;
    };
    w.MI_FileSaveAsClick();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(w.Session().Settings.AutoSave.bModified, 0);
    // Another game opened while the weight is being placed: the icon does
    // not come along.
    StartWeightPlacing(w.PlayContext(), 40, 40);
    ASSERT_TRUE(w.OpenFile(kSampleDir + "Rose Window.pz6"));
    EXPECT_FALSE(w.Session().Render.Weight.Placing);
    ASSERT_TRUE(w.OpenFile(saved));
    TGameState& back = *w.Session().Game;
    ASSERT_EQ(PieceCount(back), n);
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = back.Pieces[static_cast<size_t>(i)];
        EXPECT_EQ(p.Group, back.Pieces[0].Group) << i;
        EXPECT_EQ((std::array<int32_t, 3>{p.X, p.Y, p.Rot}), solved[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(back.Play.WeightPiece, 0);
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
}

}  // namespace
}  // namespace px
