#pragma once
// The pieces of the start sequence that other windows plug into (the
// splash, the first open dialog, the quick-help box), and the small rules
// of start-up: which file the first open dialog preselects and where the
// quick-help box stands.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QRect>

#include "game/recentfiles.h"

class QWidget;

namespace px {

class TF_Main;

// ---- Plug-ins -------------------------------------------------------------------

// Makes the splash shown while the game starts (the about box without its
// frame). Until the about box installs its own, a plain stand-in is shown.
using TSplashFactory = std::function<std::unique_ptr<QWidget>()>;
void SetSplashFactory(TSplashFactory factory);
std::unique_ptr<QWidget> MakeSplash();

// The first open dialog, with startFile preselected (empty: the dialog's
// first file). Until the open dialog installs itself this does nothing: the
// game starts with an empty field and the player opens a file later.
using TOpenDialogHook = std::function<void(TF_Main& main, const std::string& startFile)>;
void SetOpenDialogHook(TOpenDialogHook hook);
void ShowOpenDialog(TF_Main& main, const std::string& startFile);

// The quick-help box: placed at `topLeft` and shown, non-modal, when the
// player wants it at start. Nothing until the box installs itself.
using TQuickHelpHook = std::function<void(const QRect& mainFrame, bool show)>;
void SetQuickHelpHook(TQuickHelpHook hook);
void ShowQuickHelp(const QRect& mainFrame, bool show);

// ---- Rules ----------------------------------------------------------------------

// The file the first open dialog preselects: the first command-line
// argument when it names an existing file (with the file's name as stored on
// disk), else the newest recent file, else nothing.
std::string ResolveStartFile(const std::vector<std::string>& args, const TRecentFiles& recent, int32_t lastFileNum);

// The quick-help box's top-left: 10 pixels in from the main window's right
// edge, centred down it.
QPoint QuickHelpPlace(const QRect& mainFrame, const QSize& box);

// Waits until `ms` milliseconds have passed since `since`, letting the
// splash paint but taking no input meanwhile.
void WaitSplash(const QElapsedTimer& since, int64_t ms);
inline constexpr int64_t kSplashMs = 2000;

}  // namespace px
