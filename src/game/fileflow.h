#pragma once
// The small decisions of the open, save and autosave flow as plain
// functions: which file the open dialog preselects, which file a save
// really writes, when a saved game opens without the dialog, and what an
// autosave tick does. The main window (mainwindow_files.cpp) acts on them;
// the tests run them as tables.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/openjigsaw.h"

namespace px {

// ---- The autosave timer ----------------------------------------------------------

// The timer ticks every five seconds; the interval itself is tested on the
// tick, so an autosave comes at most five seconds late.
inline constexpr int kAutoSaveTickMs = 5000;

// What one tick sees. Times are milliseconds of a monotonic clock, so a
// change of the wall clock (a time zone, a correction) never delays or
// hurries an autosave.
struct TAutoSaveTick {
    bool JigLoaded = false;
    bool Enabled = false;       // the player's autosave option
    bool AutoModified = false;  // changed since the last autosave
    bool InAction = false;      // a command or a save started from a menu runs
    bool Busy = false;          // long work shows the progress panel
    bool Saving = false;        // a save is writing
    int64_t NowMs = 0;
    int64_t LastSaveMs = 0;     // the last autosave, or the game's start
    int64_t IntervalMs = 0;
};

enum class TAutoSaveStep : uint8_t {
    Idle,  // nothing to save, or now is no time to save
    Wait,  // something to save, the interval not over (or a save writing)
    Save,  // save now; the interval starts again from now
};

TAutoSaveStep DecideAutoSave(const TAutoSaveTick& t);

// The interval in milliseconds from the settings' minutes; at least a
// second, so a damaged setting never saves on every tick.
int64_t AutoSaveIntervalMs(int32_t minutes);

// ---- Saving ------------------------------------------------------------------------

// The file a save through the dialog writes: the chosen path with ".sv8" as
// its extension whatever the player typed (a name ending in ".sv8" in any
// case keeps its spelling). Empty for an empty path or a bare folder.
std::string SaveTargetPath(std::string_view chosen);

// The autosave file is never the target of a save the player asks for:
// the current saved game is forgotten when it is that file.
void ForgetAutoSaveTarget(std::string& sSolve, std::string_view sAutoSave);

// ---- Opening -----------------------------------------------------------------------

// The kinds of file a game starts from.
enum class TOpenKind : uint8_t { None, Jigsaw, SavedGame };
TOpenKind OpenKindOf(std::string_view path);

// The file the open dialog preselects when the caller names none: the
// current saved game, else the current jigsaw, else the first file the
// dialog's folder lists (folder ends with "/").
std::string OpenDialogPreselect(const std::string& sSolve, const std::string& sJig, const std::string& folder,
                                const std::vector<std::string>& listed);

// A saved game picked from the recent files opens at once, without the
// dialog, when it exists and its header reads; jigsaws always pass through
// the dialog, whose level page sets the cut.
bool OpensWithoutDialog(const std::string& path, bool direct,
                        const std::function<bool(const std::string&)>& headerReads);

// What the player is told when a jigsaw does not open.
std::string OpenJigsawErrorText(const std::string& path, const TOpenResult& result);

// A jigsaw opened without the level page (from a recent file, or by name)
// starts at the default level: counts that level's grid into `level` as the
// page would, and tells whether a game can start at it.
bool CountDefaultLevel(TJigParams& level);

}  // namespace px
