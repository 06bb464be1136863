#pragma once
// The main window as the bulk commands' host: the engine's calls go to the
// window's own engine host, and showing pockets and sides and refreshing the
// drag layer go to the window.
#include "game/commandhost.h"

namespace px {

class TF_Main;

class TMainCommandHost final : public TCommandHost {
public:
    explicit TMainCommandHost(TF_Main& main) : W(main) {}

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
    void ShowPocket(int win, bool show) override;
    void ShowSide(int side) override;
    void RefreshDragLayer() override;

private:
    TF_Main& W;
};

}  // namespace px
