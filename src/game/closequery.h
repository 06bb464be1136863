#pragma once
// Whether the game may go on past unsaved changes (before closing the window
// or opening another game), and the close query built on it. Plain
// functions: the main window passes in its message box, its save and its
// settings save, so tests answer each question themselves.
#include <cstdint>
#include <functional>
#include <string>

namespace px {

// Guards the commands that change the game (and every open and save): while
// one runs, another does not start, autosave waits and the window stays
// open. `TActionScope act(bInAction); if (!act.Owns()) return;`
class TActionScope {
public:
    explicit TActionScope(bool& inAction) : Flag_(inAction), Owner_(!inAction) { Flag_ = true; }
    ~TActionScope() {
        if (Owner_ && !Keep_) Flag_ = false;
    }
    TActionScope(const TActionScope&) = delete;
    TActionScope& operator=(const TActionScope&) = delete;
    bool Owns() const { return Owner_; }
    // Leaves the flag set when the scope ends (the window is closing).
    void Keep() { Keep_ = true; }

private:
    bool& Flag_;
    const bool Owner_;
    bool Keep_ = false;
};

struct TSaveQuestion {
    bool bModified = false;
    std::string* sSolve = nullptr;  // the current saved game; emptied when it is the autosave file
    std::string sAutoSave;
    std::string Question;  // "Q_SaveChanges"
    // The message box (kMsg... flags, kId... result).
    std::function<int32_t(const std::string& text, int32_t flags)> Ask;
    // Saves to the path; false when the save failed (and said so).
    std::function<bool(const std::string& path)> Save;
    // Asks for a new file and saves there; false when cancelled or failed.
    std::function<bool()> SaveAs;
};

// True when the caller may go on: nothing to save, saved, or discarded.
// A save that fails keeps the caller where it is, so the changes are not
// lost.
bool AskSaveChanges(const TSaveQuestion& q);

// The window's close request: refused while long work runs or a command
// is in progress (a close then would cut a save short or start a second
// one); else asks about unsaved changes. On closing the settings are saved
// and bInAction stays set, so no autosave starts during shut-down.
bool FormCloseQuery(bool& bInAction, bool bBusy, const std::function<bool()>& askSaveChanges,
                    const std::function<void()>& saveSettings);

}  // namespace px
