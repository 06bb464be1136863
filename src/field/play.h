#pragma once
// Mouse play: the field's press, move, release and wheel turned into piece
// and window actions. Picking up and dragging groups (across windows), the
// drop with its snap, rubber-band selection, moving, resizing and scrolling
// the floating windows, panning, the magnifier, hover highlights and the
// configured bindings (rotate either way, send to the other side).
//
// Everything here is plain functions over our records: the canvas widget
// only translates its toolkit events (game/play_qt.h) and calls them, and a
// test plays a whole drag in three calls. Button codes: 0 left, 1 right,
// 2 middle. Shift bits: 1 Shift, 2 Alt, 4 Ctrl, the codes TPlaySettings
// stores; a move also carries which buttons are held (kHeldLeft ...).
//
// Points are field pixels (the canvas's client coordinates).
#include <cstdint>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/piecetable.h"
#include "engine/savegame.h"
#include "field/commandhost.h"
#include "field/floatwin.h"
#include "imaging/box.h"

namespace px {

struct TWeightState;

// Buttons and shift bits.
enum : uint8_t { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2, kNoButton = 0xFF };
enum : uint8_t {
    kShiftShift = 1,
    kShiftAlt = 2,
    kShiftCtrl = 4,
    kShiftKeys = 7,  // what a binding compares
    kHeldLeft = 8,   // buttons held during a move or after a release
    kHeldRight = 16,
    kHeldMiddle = 32,
    kHeldButtons = kHeldLeft | kHeldRight | kHeldMiddle,
};

// The cursor the field shows.
enum class TFieldCursor : uint8_t { Arrow, SizeWE, SizeNS, SizeNWSE, SizeNESW, Pan };

// The window action under way: what a press on chrome started. Cleared at
// every press and release.
struct TWinAction {
    int32_t Win = -1;       // window number (MW_GLASS the magnifier), -1 none
    int32_t Part = -1;      // slot of the chrome part pressed, -1 none
    uint8_t Code = WP_NONE; // WP_MOVE, a resize, scroll, close, zoom or pan code
    int32_t AnchorX = 0;    // where the mouse holds the window or thumb
    int32_t AnchorY = 0;
};

// What mouse play keeps between events, besides the game's play state.
struct TMouseState {
    TWinAction Action;
    // Click-to-drag: the press that picked the group up, so that its own
    // release does not put it down again.
    uint8_t bPressPending = 0;
    int32_t PressX = 0;
    int32_t PressY = 0;
    // The press matched the other-side binding: only then may its release
    // send a group across.
    uint8_t bOtherSidePress = 0;
    // Hover: the window and part under the mouse, and the part's box.
    int32_t HoverWin = -1;
    uint8_t HoverCode = WP_NONE;
    TBox HoverBox;
    TFieldCursor Cursor = TFieldCursor::Arrow;
};

// What mouse play needs of the game window beyond what the engine needs.
// The window's host implements it; tests fake it. Every call has a default
// that does nothing, so a fake overrides only what it looks at.
class TPlayHost : public TCommandHost {
public:
    // Shows a part of the field again after a hover change (the magnifier
    // comes along when it is shown).
    virtual void RedrawFieldBox(const TBox& /*box*/) {}
    // Whether (x, y) lies in the shown magnifier's lens; with map, (x, y)
    // becomes the field point the lens shows there. The field drawing owns
    // the lens; without it nothing is magnified.
    virtual bool GlassMapPoint(int32_t& /*x*/, int32_t& /*y*/, bool /*map*/) { return false; }
    // The magnifier was moved or resized: its lens mask follows its size.
    virtual void GlassChanged() {}
    // Pulls moved windows back so their caption bars stay on the field.
    virtual void KeepWindowsInField() {}
    // The thumbnail's size changed: redraw its picture at the new size.
    virtual void DrawThumbnailPicture() {}
    virtual void SetFieldCursor(TFieldCursor /*cursor*/) {}
    // The toolbar forgets the button under the mouse.
    virtual void ResetToolbarHover() {}
    // The current window changed: the menus that name it follow.
    virtual void CurrentWindowChanged() {}
    // The thumbnail or the magnifier was closed: menus and toolbar follow.
    virtual void WindowClosed(int32_t /*win*/) {}
    // The main window's size: a side's resize corner resizes it.
    virtual void MainWindowSize(int32_t& w, int32_t& h) { w = h = 0; }
    virtual void ResizeMainWindow(int32_t /*w*/, int32_t /*h*/) {}
    // The weight is on or off: menu check and caption, toolbar glyph, hint.
    virtual void ShowWeightControls(bool /*on*/) {}
    // The weight icon starts or stops following the mouse.
    virtual void WeightPlacing(bool /*placing*/) {}
};

// Everything a mouse event reads and writes.
struct TPlayContext {
    TGameState& Game;
    TPlayField& Field;
    TPlayHost& Host;
    const TPlaySettings& Bindings;
    TMouseState& Mouse;
    TWeightState& Weight;
    const TWinSkins* Skins = nullptr;  // the magnifier's chrome is found on its skin
    bool Ready = true;       // the main window is built
    bool JigLoaded = false;  // a jigsaw is loaded
    bool Busy = false;       // the progress panel is shown: input is ignored
    bool* InAction = nullptr;  // set while an event is handled (the autosave waits)
};

// ---- The handlers --------------------------------------------------------------

// A press. fromWheel marks the press the wheel makes: it only turns groups.
void PlayMouseDown(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y, bool fromWheel);
// A move; shift carries the held buttons (kHeld...).
void PlayMouseMove(TPlayContext& c, uint8_t shift, int32_t x, int32_t y);
// A release; shift as the release event has it (the buttons still held).
void PlayMouseUp(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y);

// The canvas's entry points: nothing while busy; otherwise the handler runs
// with InAction set and the field is redrawn.
void FieldMouseDown(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y);
void FieldMouseMove(TPlayContext& c, uint8_t shift, int32_t x, int32_t y);
void FieldMouseUp(TPlayContext& c, uint8_t button, uint8_t shift, int32_t x, int32_t y);
// One wheel step at field point (x, y): a press of the binding's button and
// shift (the counter-clockwise pair for a step up, the clockwise pair for a
// step down), so the wheel turns the group under the mouse.
void WheelRotate(TPlayContext& c, bool up, int32_t x, int32_t y);

// The window a held group would be dropped into at (x, y): a side or pocket
// other than the current window, never one side from the other (groups
// change sides only through the binding or the menu); -1 none.
int32_t FindDropWindow(const TPlayField& field, int32_t x, int32_t y);

// ---- Field layout ----------------------------------------------------------------

// The screen's work area and the metrics of a sizeable window's frame.
struct TWorkArea {
    TBox Area;  // the work area on the screen
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t CaptionH = 0;  // caption bar height
    int32_t FrameW = 0;    // frame thickness across and down
    int32_t FrameH = 0;
};
TWorkArea ReadWorkArea(int32_t left, int32_t top, int32_t width, int32_t height, int32_t captionH, int32_t frameW,
                       int32_t frameH);

// How the main window stands when the field is laid out.
struct TMainWindowState {
    bool FullScreen = false;
    bool Maximised = false;
    int32_t Width = 0;   // client size (full screen: the screen)
    int32_t Height = 0;
    int32_t ToolbarH = 0;
};
// What the main window applies: its size limits (0: none).
struct TFieldLayout {
    int32_t FieldW = 0;
    int32_t FieldH = 0;
    int32_t MaxWindowW = 0;
    int32_t MaxWindowH = 0;
};
// The field's size from the work area; sets FieldW, FieldH of field.
TFieldLayout LayoutField(TPlayField& field, const TWorkArea& work, const TMainWindowState& main);

}  // namespace px
