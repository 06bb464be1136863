// The desktop's "open" for files and addresses; the help window's hook.
#include "game/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace px {

namespace {

THelpTopicHandler& HelpHandler() {
    // A function-local static, created on first use and shared by every call.
    static THelpTopicHandler handler;
    return handler;
}

std::function<bool(const std::string&)>& OpenHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

}  // namespace

void SetShellOpenHandler(std::function<bool(const std::string& target)> handler) {
    OpenHandler() = std::move(handler);
}

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    // An installed handler takes over entirely; the desktop is not consulted.
    if (OpenHandler()) return OpenHandler()(target);
    const QString text = QString::fromStdString(target);
    // Text containing "://" is parsed as an address; anything else is taken as a local file path.
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void SetHelpTopicHandler(THelpTopicHandler handler) { HelpHandler() = std::move(handler); }

void ShowHelpTopic(const std::string& helpFile, const std::string& topic) {
    // An empty helpFile, or no handler installed, shows nothing.
    if (helpFile.empty() || !HelpHandler()) return;
    HelpHandler()(helpFile, topic);
}

}  // namespace px
