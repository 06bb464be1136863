#pragma once
// What the engine needs from the window that hosts it: progress steps during
// long work, message boxes, sounds and redraws. The game window implements
// it; tests use the silent default or a recording fake.
#include <string>

namespace px {

class TEngineHost {
public:
    virtual ~TEngineHost() = default;

    // One step of the progress panel shown during cutting, loading and saving.
    virtual void StepProgress() {}
    // A message box over the active window; text is already formatted.
    virtual void ShowMessage(const std::string& /*text*/) {}
};

// A host that ignores everything: for tests and for work with no window.
inline TEngineHost& SilentHost() {
    static TEngineHost host;
    return host;
}

}  // namespace px
