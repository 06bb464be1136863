#pragma once
// Sounds played by file name ("set.wav" when pieces join, "win.wav" when the
// puzzle is solved) from the program folder, without waiting for them. The
// game plays through this interface; the toolkit's player is in
// game/sound_qt.h, and tests use the silent one.
#include <string>

namespace px {

class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // The player's choice (the options' sound box): off plays nothing.
    void SetEnabled(bool on) { Enabled = on; }
    bool IsEnabled() const { return Enabled; }
    // Starts the sound and returns at once; nothing when sound is off, the
    // file is missing or there is nothing to play it on. A sound asked for
    // with dropIfBusy is left out while another still plays (the click of a
    // join never cuts the chime short); any other stops what plays.
    void Play(const std::string& name, bool dropIfBusy = false) {
        if (Enabled) Start(name, dropIfBusy);
    }

protected:
    virtual void Start(const std::string& name, bool dropIfBusy) = 0;

private:
    bool Enabled = true;
};

// Plays nothing: for tests and machines without sound.
class TSilentSoundPlayer : public TSoundPlayer {
protected:
    void Start(const std::string&, bool) override {}
};

}  // namespace px
