#pragma once
// The engine's host for a game session shown in a window: what concerns
// only the session's records (the floating windows, the magnifier, the
// thumbnail, the weight) it does on the session itself; progress, messages,
// redraws, the cursor and the menus go to the window that shows the session
// (TSessionView); sounds go to the sound player. Mouse play's requests reach
// the session through the same host (windowhost_play.cpp).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/host.h"
#include "field/play.h"
#include "imaging/box.h"
#include "platform/sound.h"

namespace px {

class TGameSession;

// What the host asks of the window that shows the session.
class TSessionView {
public:
    virtual ~TSessionView() = default;
    // The progress panel over the field: opening it starts a busy scope,
    // hiding it ends the scope.
    virtual void ShowProgress(const std::string& caption, int32_t max) = 0;
    virtual void StepProgress(int32_t pos) = 0;
    virtual void HideProgress() = 0;
    // A message box over the window; gives the button pressed.
    virtual int32_t ShowMessage(const std::string& text, int32_t flags) = 0;
    virtual void SetModified() = 0;
    // Redraws that show: the whole field as the dirty modes say, one box.
    virtual void RedrawField() = 0;
    virtual void RedrawFieldBox(const TBox& box) = 0;
    // A pocket's content changed: its count and its toolbar button.
    virtual void PocketContentChanged(int32_t win) = 0;
    virtual void ShowPocket(int32_t win, bool show) = 0;
    // The menus and the toolbar follow the records.
    virtual void UpdateCurWinMenuCaptions() = 0;
    virtual void RefreshGameCommands() = 0;
    virtual void ResetToolbarHover() = 0;
    virtual void SetFieldCursor(TFieldCursor cursor) = 0;
    virtual void ShowFinishDialog() = 0;
    virtual void MainWindowSize(int32_t& w, int32_t& h) = 0;
    virtual void ResizeMainWindow(int32_t w, int32_t h) = 0;
};

// The sound layer installs its player here (it plays files of the program
// folder by name); until then, and in tests, the game is silent. The host
// does not own it.
void SetSoundPlayer(TSoundPlayer* player);

class TWindowHost final : public TPlayHost {
public:
    TWindowHost(TGameSession& session, TSessionView& view) : S(session), V(view) {}

    void ShowProgress(const std::string& textKey, int32_t max) override;
    void StepProgress() override;
    void HideProgress() override;
    int32_t ShowMessage(const std::string& text, int32_t flags) override;
    void PlaySound(const std::string& name, uint32_t flags) override;
    void SetModified() override;
    void RedrawField() override;
    void RedrawDragLayer(TDragLayerMode mode) override;
    void MoveDragLayer(int32_t dx, int32_t dy, bool windowChanged) override;
    void UpdateWindowExtent(int win) override;
    void PocketContentChanged(int win) override;
    void Sleep(int milliseconds) override;
    void SetCurrentWindow(int win) override;
    void BringWindowToFront(int win) override;
    void SetArrangeEnabled(bool enabled) override;
    void SetSaveImageEnabled(bool enabled) override;
    void ShowFinishDialog() override;

    // ---- Mouse play (windowhost_play.cpp) ----
    void RedrawFieldBox(const TBox& box) override;
    void EndDragLayer() override;
    bool GlassMapPoint(int32_t& x, int32_t& y, bool map) override;
    void KeepWindowsInField() override;
    void DrawThumbnailPicture() override;
    void SetFieldCursor(TFieldCursor cursor) override;
    void ResetToolbarHover() override;
    void CurrentWindowChanged() override;
    void ShowPocket(int32_t win, bool show) override;
    void ShowSide(int side) override;
    void RefreshDragLayer() override;
    void WindowClosed(int32_t win) override;
    void MainWindowSize(int32_t& w, int32_t& h) override;
    void ResizeMainWindow(int32_t w, int32_t h) override;
    void ShowWeightControls(bool on) override;
    void WeightPlacing(bool placing) override;

private:
    TGameSession& S;
    TSessionView& V;
    int32_t Step_ = 0;
};

}  // namespace px
