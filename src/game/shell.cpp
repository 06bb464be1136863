// The desktop's "open" for files and addresses; the help window's hook.
#include "game/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace px {

namespace {

THelpTopicHandler& HelpHandler() {
    static THelpTopicHandler handler;
    return handler;
}

std::function<void(const std::string&)>& OpenHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

void SetShellOpenHandler(std::function<void(const std::string& target)> handler) {
    OpenHandler() = std::move(handler);
}

void ShellOpen(const std::string& target) {
    if (target.empty()) return;
    if (OpenHandler()) {
        OpenHandler()(target);
        return;
    }
    const QString text = QString::fromStdString(target);
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

void SetHelpTopicHandler(THelpTopicHandler handler) { HelpHandler() = std::move(handler); }

void ShowHelpTopic(const std::string& helpFile, const std::string& topic) {
    if (helpFile.empty() || !HelpHandler()) return;
    HelpHandler()(helpFile, topic);
}

}  // namespace px
