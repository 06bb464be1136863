#pragma once
// What the start sequence plugs into its hooks: the about box as the
// splash, the help window for help topics, the quick-help box, and the
// main window's open dialog for the first open. Installed by the program's
// entry, removed before the windows go.
#include <string>

#include "settings/lang.h"

namespace px {

class TF_Help;
class TF_Main;

// The splash is made before the main window exists.
void InstallSplash();
// quickHelp lives as long as main; its check box is the player's "show at
// start" setting, and keys pressed in it go on to the main window.
void InstallStartHooks(TF_Main& main, TF_Help& quickHelp);
void RemoveStartHooks();

// What the player is told when a help request finds its help file missing
// or damaged (a topic the file lacks shows nothing).
std::string HelpFileUnreadableText(const TLanguage& lang, const std::string& helpFile);

}  // namespace px
