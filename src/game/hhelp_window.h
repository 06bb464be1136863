#pragma once
// The help viewer: the window that shows a topic of a language's compiled
// help, and the call behind "show this help topic". Pages, style sheets and
// pictures all come out of the one help archive (platform/hhelp.h); links
// between pages are followed inside it, and nothing else is ever read: not
// the disk, not the network. A help file or topic that cannot be read
// shows nothing here; the caller tells the player.
#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/hhelp.h"

class QToolButton;

namespace px {

// A text browser whose every resource is an object of one help archive.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);
    ~THelpBrowser() override;

    // Shows pages of `archive` from now on (`file` is its path, kept to tell
    // whether a later request is for the same help file); forgets the
    // history of the one before.
    void SetArchive(std::unique_ptr<THelpArchive> archive, const std::string& file);
    const std::string& File() const { return file_; }
    const THelpArchive* Archive() const { return archive_.get(); }

    // Shows the page an archive path names, scrolled to `fragment` when
    // given. False, and the page shown stays, when the archive lacks it.
    bool ShowPage(const std::string& archivePath, const QString& fragment = QString());
    // Follows a link of the page shown: pages inside the archive open, any
    // other address (web, mail, local files, other archives) is ignored.
    bool FollowLink(const QUrl& link);
    // The archive path of the page shown, "" before the first.
    std::string CurrentPage() const;

    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::optional<std::string> ArchivePathOf(const QUrl& url) const;

    std::unique_ptr<THelpArchive> archive_;
    std::string file_;
    bool newArchive_ = false;  // no page of archive_ shown yet
};

// The help window: back, forward and contents buttons over the browser.
// One lives at a time; help requests reuse it.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    THelpBrowser& Browser() { return *browser_; }

protected:
    // Esc closes the window, as it closes the game's dialogs.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void UpdateTitle();

    THelpBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* contents_;
};

// Shows `topic` ("cont.htm", "save.htm#autosave") of the help file
// `helpFile` in the help window, over `owner` (or over the dialog in front,
// so the help stays usable while a modal dialog runs), and brings the
// window forward. Does nothing and returns null when the file cannot be
// opened as help or holds no such topic; `unreadable`, when given, then
// tells which: true when the help file itself is missing or damaged.
THelpWindow* HtmlHelpDisplayTopic(QWidget* owner, const std::string& helpFile, const std::string& topic,
                                  bool* unreadable = nullptr);

// The help window when one has been made and is still alive, else null.
THelpWindow* HtmlHelpWindow();

}  // namespace px
