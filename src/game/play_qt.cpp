// The canvas's side of mouse play: toolkit events into play calls.
#include "game/play_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace px {

// Each modifier is tested on its own, so any mix of them becomes the OR of their bits, for example
// Shift with Ctrl gives kShiftShift | kShiftCtrl; all other modifiers are dropped.
uint8_t ShiftBits(Qt::KeyboardModifiers m) {
    return static_cast<uint8_t>((m & Qt::ShiftModifier ? kShiftShift : 0) | (m & Qt::AltModifier ? kShiftAlt : 0) |
                                (m & Qt::ControlModifier ? kShiftCtrl : 0));
}

// This reads the whole set of buttons that are down, so several held buttons give several bits;
// extra buttons add nothing.
uint8_t HeldBits(Qt::MouseButtons b) {
    return static_cast<uint8_t>((b & Qt::LeftButton ? kHeldLeft : 0) | (b & Qt::RightButton ? kHeldRight : 0) |
                                (b & Qt::MiddleButton ? kHeldMiddle : 0));
}

// This maps the single button that changed in a press or release. Extra buttons give kNoButton,
// and Press and Release then return without doing anything.
uint8_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return kButtonLeft;
    case Qt::RightButton:
        return kButtonRight;
    case Qt::MiddleButton:
        return kButtonMiddle;
    default:
        return kNoButton;
    }
}

// Rest carries the part below one notch from one call to the next. For example, deltas 60 then 60
// give 0 and then 1 step, leaving Rest at 0. A delta of -300 gives -2 steps and leaves Rest at
// -60, because integer division truncates toward zero.
int TWheelSteps::Add(int delta) {
    // A turn back cancels what was gathered the other way.
    if ((delta > 0 && Rest < 0) || (delta < 0 && Rest > 0)) Rest = 0;
    Rest += delta;
    const int steps = Rest / 120;
    Rest -= steps * 120;
    return steps;
}

namespace {

// Any code other than left or right maps to the middle bit. Callers pass only the three button
// codes, because kNoButton has already been filtered out.
uint8_t HeldBitOf(uint8_t button) {
    return button == kButtonLeft ? kHeldLeft : button == kButtonRight ? kHeldRight : kHeldMiddle;
}

}  // namespace

void TPlayInput::Press(const QMouseEvent& e) {
    const uint8_t button = ButtonCode(e.button());
    if (button == kNoButton) return;
    const QPoint p = e.position().toPoint();
    // The position is kept so that GrabLost can release the buttons where the mouse was last seen.
    LastX = p.x();
    LastY = p.y();
    Down |= HeldBitOf(button);
    // A press sends only the modifier bits. Move and Release also add the bits of the buttons
    // held.
    FieldMouseDown(C, button, ShiftBits(e.modifiers()), LastX, LastY);
}

void TPlayInput::Move(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    LastX = p.x();
    LastY = p.y();
    // Every move is forwarded, with modifiers and held buttons in one byte, so the handler can
    // tell a drag from a hover.
    FieldMouseMove(C, static_cast<uint8_t>(ShiftBits(e.modifiers()) | HeldBits(e.buttons())), LastX, LastY);
}

void TPlayInput::Release(const QMouseEvent& e) {
    const uint8_t button = ButtonCode(e.button());
    if (button == kNoButton) return;
    const QPoint p = e.position().toPoint();
    LastX = p.x();
    LastY = p.y();
    // A release whose press the canvas never saw (it began elsewhere) is
    // passed on all the same: in click-to-drag it is what drops.
    Down &= static_cast<uint8_t>(~HeldBitOf(button));
    // During a release, e.buttons() no longer includes the released button, so the held bits show
    // only what stays down.
    FieldMouseUp(C, button, static_cast<uint8_t>(ShiftBits(e.modifiers()) | HeldBits(e.buttons())), LastX, LastY);
}

void TPlayInput::Wheel(const QWheelEvent& e) {
    // Only vertical wheel motion counts. Units short of a notch wait in Steps for the next event.
    const int steps = Steps.Add(e.angleDelta().y());
    const QPoint p = e.position().toPoint();
    // WheelRotate is called once per whole step, with the direction as a flag. For example, -2
    // steps give two calls with false.
    for (int i = 0; i < std::abs(steps); ++i) WheelRotate(C, steps > 0, p.x(), p.y());
}

void TPlayInput::GrabLost() {
    const uint8_t order[] = {kButtonLeft, kButtonRight, kButtonMiddle};
    for (uint8_t button : order) {
        if (!(Down & HeldBitOf(button))) continue;
        Down &= static_cast<uint8_t>(~HeldBitOf(button));
        // Buttons come up in the order left, right, middle. Each call gets Down after its own bit
        // is cleared, meaning the buttons still down, with no modifier bits.
        FieldMouseUp(C, button, Down, LastX, LastY);
    }
}

// Auto-repeat sends release and press pairs while a key is held. Only a release with isAutoRepeat
// false ends a real keystroke.
bool IsKeystrokeRelease(const QKeyEvent& e) { return !e.isAutoRepeat(); }

TWorkArea ReadWorkArea(const QWidget& window) {
    // The code falls back to the primary screen, and then to a fixed 1024 by 768 area when there
    // is no screen.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    // The left gap gives the frame width and the bottom gap the frame height. The caption is the
    // top gap minus the bottom frame, and each value is floored at 0. For example, a top gap of 30
    // with a bottom gap of 4 gives a caption of 26.
    const int frameW = std::max(inner.left() - outer.left(), 0);
    const int frameH = std::max(outer.bottom() - inner.bottom(), 0);
    const int captionH = std::max(inner.top() - outer.top() - frameH, 0);
    return ReadWorkArea(area.left(), area.top(), area.width(), area.height(), captionH, frameW, frameH);
}

}  // namespace px
