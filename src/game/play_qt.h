#pragma once
// The canvas's side of mouse play: toolkit events become the button codes
// and shift bits of game/play.h, and a few toolkit habits are smoothed out:
// a double-click is a second press, wheel deltas are summed into steps of
// 120, auto-repeated key releases are not keystrokes, and a drag whose mouse
// grab is lost (a popup, a window switch) is ended as if its button came up.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdint>

#include "field/play.h"

class QScreen;
class QWidget;

namespace px {

// Shift, Alt and Ctrl as bits 1, 2 and 4.
uint8_t ShiftBits(Qt::KeyboardModifiers m);
// The held buttons as kHeldLeft, kHeldRight, kHeldMiddle.
uint8_t HeldBits(Qt::MouseButtons b);
// 0 left, 1 right, 2 middle; kNoButton for any other.
uint8_t ButtonCode(Qt::MouseButton b);

// Sums wheel deltas: a step is 120 units (one notch); a fine-grained wheel
// or touchpad adds up until it makes one.
class TWheelSteps {
public:
    // The whole steps the delta completes: positive up (away from the
    // player), negative down.
    int Add(int delta);
    void Reset() { Rest = 0; }

private:
    int Rest = 0;
};

// Forwards one canvas's events to the play handlers.
class TPlayInput {
public:
    explicit TPlayInput(TPlayContext& context) : C(context) {}
    void Press(const QMouseEvent& e);  // a double-click comes here too
    void Move(const QMouseEvent& e);
    void Release(const QMouseEvent& e);
    // The wheel, at its position on the canvas.
    void Wheel(const QWheelEvent& e);
    // The canvas lost the mouse grab: every button still down comes up
    // where the mouse was last seen, so no drag is left hanging.
    void GrabLost();

private:
    TPlayContext& C;
    TWheelSteps Steps;
    uint8_t Down = 0;  // buttons pressed on the canvas and not yet released (kHeld bits)
    int32_t LastX = 0;
    int32_t LastY = 0;
};

// A key release that counts as a keystroke (not one of auto-repeat).
bool IsKeystrokeRelease(const QKeyEvent& e);

// The work area of the screen a widget is on, with its window's frame and
// caption sizes (zero until the window has a frame).
TWorkArea ReadWorkArea(const QWidget& window);

}  // namespace px
