#pragma once
// The engine's host inside the game window: progress steps go to the
// progress panel (inside a busy scope), messages to message boxes over the
// main window, sounds to the sound player, redraws to the field. The
// window's ShowProgress opens the busy scope and HideProgress closes it.
// Mouse play's requests (cursor, windows, the weight, the finish) reach the
// window through the same host (windowhost_play.cpp).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/host.h"
#include "field/play.h"
#include "platform/sound.h"

namespace px {

class TF_Main;

// The sound layer installs its player here (it plays files of the program
// folder by name); until then, and in tests, the game is silent. The host
// does not own it.
void SetSoundPlayer(TSoundPlayer* player);

class TWindowHost final : public TPlayHost {
public:
    explicit TWindowHost(TF_Main& main) : W(main) {}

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
    TF_Main& W;
    int32_t Step_ = 0;
};

}  // namespace px
