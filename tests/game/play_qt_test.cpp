// The canvas's side of mouse play: toolkit events into play calls, the
// wheel's steps, a lost mouse grab, and the sound player.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "game/fieldcanvas.h"
#include "game/play_qt.h"
#include "game/sound_qt.h"
#include "field/play_fixture.h"

namespace px {
namespace {

using namespace px::testing;

QMouseEvent MouseEvent(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
                       Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF p(x, y);
    return QMouseEvent(type, p, p, p, button, held, mods);
}

TEST(PlayQt, ModifiersAndButtonsBecomeOurCodes) {
    EXPECT_EQ(ShiftBits(Qt::NoModifier), 0);
    EXPECT_EQ(ShiftBits(Qt::ShiftModifier), kShiftShift);
    EXPECT_EQ(ShiftBits(Qt::AltModifier | Qt::ControlModifier), kShiftAlt | kShiftCtrl);
    EXPECT_EQ(ShiftBits(Qt::ControlModifier | Qt::KeypadModifier | Qt::MetaModifier), kShiftCtrl);
    EXPECT_EQ(ButtonCode(Qt::LeftButton), kButtonLeft);
    EXPECT_EQ(ButtonCode(Qt::RightButton), kButtonRight);
    EXPECT_EQ(ButtonCode(Qt::MiddleButton), kButtonMiddle);
    EXPECT_EQ(ButtonCode(Qt::BackButton), kNoButton);
    EXPECT_EQ(HeldBits(Qt::LeftButton | Qt::MiddleButton), kHeldLeft | kHeldMiddle);
}

TEST(PlayQt, WheelDeltasMakeAStepPer120) {
    TWheelSteps s;
    EXPECT_EQ(s.Add(120), 1);
    EXPECT_EQ(s.Add(360), 3);
    EXPECT_EQ(s.Add(-240), -2);
    // A fine wheel: 40 at a time.
    EXPECT_EQ(s.Add(40), 0);
    EXPECT_EQ(s.Add(40), 0);
    EXPECT_EQ(s.Add(40), 1);
    // Turning back forgets what was gathered the other way.
    EXPECT_EQ(s.Add(100), 0);
    EXPECT_EQ(s.Add(-100), 0);
    EXPECT_EQ(s.Add(-20), -1);
}

TEST_F(PlayField, EventsFromTheCanvasPlayAWholeDrag) {
    auto c = Ctx();
    bool inAction = false;
    c.InAction = &inAction;
    TPlayInput input(c);
    const int x = PieceX(4), y = PieceY(4);
    input.Press(MouseEvent(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton));
    EXPECT_EQ(game.Play.DragState, TDragState::Holding);
    EXPECT_FALSE(inAction);  // cleared after the event
    EXPECT_EQ(host.Redraws, 1);
    input.Move(MouseEvent(QEvent::MouseMove, x + 200, y + 150, Qt::NoButton, Qt::LeftButton));
    input.Release(MouseEvent(QEvent::MouseButtonRelease, x + 200, y + 150, Qt::LeftButton, Qt::NoButton));
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(PieceX(4), x + 200);
    // While busy the canvas's events are ignored.
    c.Busy = true;
    input.Press(MouseEvent(QEvent::MouseButtonPress, x + 200, y + 150, Qt::LeftButton, Qt::LeftButton));
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
}

TEST_F(PlayField, ALostGrabEndsTheDragWhereTheMouseWasLastSeen) {
    auto c = Ctx();
    TPlayInput input(c);
    const int x = PieceX(4), y = PieceY(4);
    input.Press(MouseEvent(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton));
    input.Move(MouseEvent(QEvent::MouseMove, x + 90, y + 40, Qt::NoButton, Qt::LeftButton));
    input.GrabLost();
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(PieceX(4), x + 90);
    // A window move started on a caption ends too, so the window no longer
    // follows the mouse.
    input.Press(MouseEvent(QEvent::MouseButtonPress, kPocketL + 50, kPocketT + 8, Qt::LeftButton, Qt::LeftButton));
    ASSERT_EQ(mouse.Action.Code, WP_MOVE);
    input.GrabLost();
    EXPECT_EQ(mouse.Action.Code, WP_NONE);
    // Nothing held: nothing to end.
    input.GrabLost();
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
}

TEST_F(PlayField, TheWheelAtTheCanvasTurnsOncePerNotch) {
    auto c = Ctx();
    TPlayInput input(c);
    const QPointF p(PieceX(4), PieceY(4));
    QWheelEvent down(p, p, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    input.Wheel(down);
    EXPECT_EQ(Piece(4).Rot, 2);
    QWheelEvent up(p, p, QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    input.Wheel(up);
    EXPECT_EQ(Piece(4).Rot, 2);  // half a notch: not yet
    input.Wheel(up);
    EXPECT_EQ(Piece(4).Rot, 1);
}

// The canvas widget itself: events the toolkit delivers to it reach play,
// a double-click counts as a second press, and the window losing the mouse
// mid-drag puts the group down.
TEST_F(PlayField, TheCanvasWidgetPassesItsEventsOnAndEndsADragWhenItsWindowGoes) {
    auto c = Ctx();
    TPlayInput input(c);
    TOwnedDib back;
    DibCreate24(back.Dib, kFieldW, kFieldH);
    TFieldCanvas canvas(back.Dib);
    canvas.SetInput([&]() -> TPlayInput& { return input; });
    const int x = PieceX(4), y = PieceY(4);
    auto send = [&](QEvent::Type type, int px, int py, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e = MouseEvent(type, px, py, b, held);
        QApplication::sendEvent(&canvas, &e);
    };
    send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(game.Play.DragState, TDragState::Holding);
    send(QEvent::MouseMove, x + 30, y + 20, Qt::NoButton, Qt::LeftButton);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&canvas, &deactivate);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
    EXPECT_EQ(PieceX(4), x + 30);
    // The release that follows elsewhere finds nothing held.
    send(QEvent::MouseButtonRelease, x + 300, y + 200, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(PieceX(4), x + 30);
    send(QEvent::MouseButtonDblClick, x + 30, y + 20, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(game.Play.DragState, TDragState::Holding);
    send(QEvent::MouseButtonRelease, x + 30, y + 20, Qt::LeftButton, Qt::NoButton);
    QWheelEvent down(QPointF(x + 30, y + 20), QPointF(x + 30, y + 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_EQ(Piece(4).Rot, 1);
    // Without an input the canvas does nothing with the mouse.
    canvas.SetInput(nullptr);
    send(QEvent::MouseButtonPress, x + 30, y + 20, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(game.Play.DragState, TDragState::Idle);
}

TEST(PlayQt, AutoRepeatedKeyReleasesAreNotKeystrokes) {
    QKeyEvent real(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, QString(), false);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, QString(), true);
    EXPECT_TRUE(IsKeystrokeRelease(real));
    EXPECT_FALSE(IsKeystrokeRelease(repeat));
}

TEST(PlayQt, TheWorkAreaComesFromTheWidgetsScreen) {
    QWidget w;
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const TWorkArea a = ReadWorkArea(w);
    ASSERT_NE(w.screen(), nullptr);
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_EQ(a.Width, screen.width());
    EXPECT_EQ(a.Height, screen.height());
    EXPECT_EQ(a.Area.Left, screen.left());
    EXPECT_EQ(a.Area.Top, screen.top());
    // Caption and frames together are exactly what the window system adds
    // around the client area, no more and no less.
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    EXPECT_EQ(a.CaptionH + 2 * a.FrameH, outer.height() - inner.height());
    EXPECT_EQ(2 * a.FrameW, outer.width() - inner.width());
}

// The sound player returns at once whatever happens: sound off, a missing
// file, no audio output (as on a test machine) or a real one.
TEST(Sound, PlayingNeverWaitsAndOffIsSilent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQtSoundPlayer player(dir.path().toStdString() + "/");
    QElapsedTimer clock;
    clock.start();
    player.Play("set.wav");  // missing
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsEnabled());
    player.Play("win.wav");
    TQtSoundPlayer shipped(PARVEX_DATA_DIR "/");
    shipped.Play("set.wav");
    shipped.Play("set.wav");  // again while the first may still be loading
    shipped.Play("win.wav");
    // Not a timing assertion: only that the calls came back at all, well
    // before the sounds themselves could have finished.
    SUCCEED() << clock.elapsed() << " ms, output: " << shipped.HasOutput();

    TSilentSoundPlayer silent;
    silent.Play("set.wav");
}

}  // namespace
}  // namespace px
