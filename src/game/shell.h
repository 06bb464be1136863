#pragma once
// Opening documents and web addresses with the desktop's handler, and help
// topics in the help window.
#include <functional>
#include <string>

namespace px {

// A local file path or an address with a scheme ("https://..."). False when
// nothing could open it (no handler on this desktop, an empty target); the
// caller decides whether the player must hear of it.
bool ShellOpen(const std::string& target);
// Replaces the desktop's handler (tests see what would open, and answer
// whether it opened); null restores it.
void SetShellOpenHandler(std::function<bool(const std::string& target)> handler);

// The help window's entry: shows `topic` of the help file. The help window
// installs itself here; until it does, help topics show nothing.
using THelpTopicHandler = std::function<void(const std::string& helpFile, const std::string& topic)>;
void SetHelpTopicHandler(THelpTopicHandler handler);
// Shows a topic of the current language's help file (empty file: nothing).
void ShowHelpTopic(const std::string& helpFile, const std::string& topic);

}  // namespace px
