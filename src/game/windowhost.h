#pragma once
// The engine's host inside the game window: progress steps go to the
// progress panel (inside a busy scope), messages to message boxes over the
// main window, sounds to the sound player, redraws to the field. The
// window's ShowProgress opens the busy scope and HideProgress closes it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/host.h"
#include "platform/sound.h"

namespace px {

class TF_Main;

// The sound layer installs its player here (it plays files of the program
// folder by name); until then, and in tests, the game is silent. The host
// does not own it.
void SetSoundPlayer(TSoundPlayer* player);

class TWindowHost final : public TEngineHost {
public:
    explicit TWindowHost(TF_Main& main) : W(main) {}

    void ShowProgress(const std::string& textKey, int32_t max) override;
    void StepProgress() override;
    void HideProgress() override;
    int32_t ShowMessage(const std::string& text, int32_t flags) override;
    void PlaySound(const std::string& name, uint32_t flags) override;
    void SetModified() override;
    void RedrawField() override;
    void RedrawDragLayer(int mode) override;
    void MoveDragLayer(int32_t dx, int32_t dy, bool windowChanged) override;
    void UpdateWindowExtent(int win) override;
    void PocketContentChanged(int win) override;

private:
    TF_Main& W;
    int32_t Step_ = 0;
};

}  // namespace px
