#pragma once
// What the engine needs from the window that hosts it: progress steps during
// long work, message boxes, sounds and redraws. The game window implements
// it; tests use the silent default or a recording fake.
#include <cstdint>
#include <string>

namespace px {

// What moves over the field while a drag layer is current. The field keeps
// everything that stays still in a layer of its own, so a move redraws only
// the moving part over it; what is still differs with what moves.
enum class TDragLayerMode : uint8_t {
    None,        // no layer: every redraw composes the field
    Weight,      // the weight icon follows the mouse over the whole field
    Held,        // a picked-up group or the selection moves with the mouse
    Window,      // the current window is being moved
    RubberBand,  // the rubber band grows over the current window's pieces
};

// Message-box flags: one icon and one set of buttons, added together.
enum : int32_t {
    kMsgOk = 0,              // an OK button, no icon
    kMsgOkCancel = 1,
    kMsgYesNoCancel = 3,
    kMsgYesNo = 4,
    kMsgIconError = 16,      // a failure the player cannot fix here
    kMsgIconQuestion = 32,
    kMsgIconWarning = 48,    // the exclamation mark
    kMsgIconInformation = 64,
    kMsgButtonsMask = 0x0F,
    kMsgIconMask = 0xF0,
};
// The button a message box was closed with.
enum : int32_t { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Sound flags: played asynchronously (the call returns at once); with
// kSoundNoWait a sound is dropped when another one still plays, rather than
// waiting for it to end.
enum : uint32_t {
    kSoundAsync = 0x0001,
    kSoundNoWait = 0x2000,
    kSoundFileName = 0x20000,
};

class TEngineHost {
public:
    virtual ~TEngineHost() = default;

    // One step of the progress panel shown during cutting, loading and saving.
    virtual void StepProgress() {}
    // Shows the progress panel with the language text of textKey (section
    // "Main Form") and `max` steps; showing it again restarts it.
    virtual void ShowProgress(const std::string& /*textKey*/, int32_t /*max*/) {}
    virtual void HideProgress() {}
    // A message box over the active window with the given flags (icon and
    // buttons, kMsg...); text is already formatted. Gives the button
    // pressed (kId...).
    virtual int32_t ShowMessage(const std::string& /*text*/, int32_t /*flags*/) { return kIdOk; }
    // The bytes the system can give without swapping, -1 when unknown. Read
    // before a game is built (engine/memcheck.h); tests give their own.
    virtual int64_t AvailableMemory();

    // --- Play: what piece moves need of the game window ---------------------
    // Redraw the field as the game state's DirtyMode says.
    virtual void RedrawField() {}
    // Prepare the drag layer for what is about to move.
    virtual void RedrawDragLayer(TDragLayerMode /*mode*/) {}
    // The held pieces moved by (dx, dy): move the drag layer's box, then
    // rebuild the layer when they changed windows, else recompose the area.
    virtual void MoveDragLayer(int32_t /*dx*/, int32_t /*dy*/, bool /*windowChanged*/) {}
    // The game has changed since it was last saved.
    virtual void SetModified() {}
    // Play a sound by file name ("set.wav", "win.wav") with kSound... flags,
    // when the player has sound on.
    virtual void PlaySound(const std::string& /*name*/, uint32_t /*flags*/) {}
    // Block the one thread for a frame of an animation.
    virtual void Sleep(int /*milliseconds*/) {}
    // A pocket's pieces changed: recount its groups, refresh its caption and
    // its content size.
    virtual void PocketContentChanged(int /*win*/) {}
    // Set a window's content size from the pieces it holds.
    virtual void UpdateWindowExtent(int /*win*/) {}
    // The engine made win the current window (TFieldWindows::CurWin is set
    // already): show it active.
    virtual void SetCurrentWindow(int /*win*/) {}
    virtual void BringWindowToFront(int /*win*/) {}
    // Menu and toolbar states: Arrange works on a selection; the solved
    // picture can be saved once the puzzle is solved.
    virtual void SetArrangeEnabled(bool /*enabled*/) {}
    virtual void SetSaveImageEnabled(bool /*enabled*/) {}
    // The puzzle is solved: show the finish dialog and save the solved
    // picture when the player asks for it.
    virtual void ShowFinishDialog() {}
};

// A host that ignores everything: for tests and for work with no window.
inline TEngineHost& SilentHost() {
    static TEngineHost host;
    return host;
}

}  // namespace px
