// The help viewer window and the help-topic call.
#include "game/hhelp_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace px {

namespace {

// Pages are addressed as "parvex-help:/page.htm". A scheme of our own keeps
// the browser's own link resolution inside the archive: relative links
// resolve against it, and nothing is ever taken for a local file.
const QString kScheme = QStringLiteral("parvex-help");

QUrl PageUrl(const std::string& archivePath, const QString& fragment) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(QString::fromStdString(archivePath));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    return url;
}

QPointer<THelpWindow>& TheWindow() {
    static QPointer<THelpWindow> window;
    return window;
}

}  // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("HelpBrowser"));
    // We follow links ourselves, so that only pages of the archive open.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
}

THelpBrowser::~THelpBrowser() = default;

void THelpBrowser::SetArchive(std::unique_ptr<THelpArchive> archive, const std::string& file) {
    archive_ = std::move(archive);
    file_ = file;
    newArchive_ = true;
    clear();
    clearHistory();
}

std::optional<std::string> THelpBrowser::ArchivePathOf(const QUrl& url) const {
    // Decoded in full, so that "%2e%2e" is resolved as ".." and "%00"
    // is refused as the NUL it is.
    const std::string path = url.path(QUrl::FullyDecoded).toStdString();
    if (url.scheme() == kScheme && url.host().isEmpty()) return HelpArchivePath("/", path);
    if (url.scheme().isEmpty() && url.host().isEmpty()) return HelpArchivePath(CurrentPage(), path);
    return std::nullopt;  // web, mail, files and anything else
}

bool THelpBrowser::ShowPage(const std::string& archivePath, const QString& fragment) {
    if (!archive_ || !archive_->Contains(archivePath)) return false;
    setSource(PageUrl(archivePath, fragment), QTextDocument::HtmlResource);
    if (newArchive_) {
        // The first page of another help file: the way back would lead
        // into the file no longer open.
        newArchive_ = false;
        clearHistory();
    }
    return true;
}

bool THelpBrowser::FollowLink(const QUrl& link) {
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        if (CurrentPage().empty()) return false;
        scrollToAnchor(link.fragment());  // "#part" on the page shown
        return true;
    }
    const std::optional<std::string> path = ArchivePathOf(link);
    return path && ShowPage(*path, link.fragment());
}

std::string THelpBrowser::CurrentPage() const {
    const QUrl url = source();
    if (url.scheme() != kScheme) return std::string();
    return url.path(QUrl::FullyDecoded).toStdString();
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    // Never hand a request on: the document would read a local file for any
    // resource we leave unanswered. An empty answer is still an answer.
    const QVariant none = QVariant(QByteArray());
    if (!archive_) return none;
    const std::optional<std::string> path = ArchivePathOf(name);
    if (!path) return none;
    const std::optional<std::string> bytes = archive_->Read(*path);
    if (!bytes) return none;
    const QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    switch (type) {
        case QTextDocument::ImageResource: {
            QImage image;
            if (!image.loadFromData(data)) return none;
            return image;
        }
        case QTextDocument::StyleSheetResource:
            return QString::fromUtf8(data);
        case QTextDocument::HtmlResource:
            return data;  // the browser reads the page's own charset
        default:
            return none;
    }
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    auto button = [this, bar](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon, nullptr, this));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    back_ = button("HelpBack", QStyle::SP_ArrowBack, QStringLiteral("Back"));
    forward_ = button("HelpForward", QStyle::SP_ArrowForward, QStringLiteral("Forward"));
    contents_ = button("HelpContents", QStyle::SP_DirHomeIcon, QStringLiteral("Contents"));
    bar->addStretch(1);
    layout->addLayout(bar);
    browser_ = new THelpBrowser(this);
    layout->addWidget(browser_, 1);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(contents_, &QToolButton::clicked, this, [this] {
        if (browser_->Archive()) browser_->ShowPage(browser_->Archive()->DefaultTopic());
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    resize(760, 560);
}

void THelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void THelpWindow::UpdateTitle() {
    QString title = browser_->Archive() ? QString::fromStdString(browser_->Archive()->Title()) : QString();
    if (title.isEmpty()) title = QStringLiteral("Help");
    const QString page = browser_->documentTitle();
    if (!page.isEmpty() && page != title) title += QStringLiteral(" - ") + page;
    setWindowTitle(title);
    contents_->setEnabled(browser_->Archive() && !browser_->Archive()->DefaultTopic().empty());
}

THelpWindow* HtmlHelpDisplayTopic(QWidget* owner, const std::string& helpFile, const std::string& topic,
                                  bool* unreadable) {
    if (unreadable) *unreadable = false;
    // "page.htm#part": the part is a place on the page, not a file name.
    const size_t hash = topic.find('#');
    const std::optional<std::string> path = HelpArchivePath("/", topic.substr(0, hash));
    if (!path) return nullptr;
    const QString fragment =
        hash == std::string::npos ? QString() : QString::fromStdString(topic.substr(hash + 1));

    QPointer<THelpWindow>& window = TheWindow();
    std::unique_ptr<THelpArchive> fresh;
    const bool same = window && window->Browser().Archive() && window->Browser().File() == helpFile;
    if (!same) {
        fresh = THelpArchive::Open(helpFile);
        if (!fresh && unreadable) *unreadable = true;
        if (!fresh || !fresh->Contains(*path)) return nullptr;
    } else if (!window->Browser().Archive()->Contains(*path)) {
        return nullptr;
    }

    // Over the modal dialog in front, if any: a window outside it would be
    // blocked while it runs.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && owner) parent = owner->window();
    const bool made = !window;
    if (made) window = new THelpWindow(parent);
    if (window->parentWidget() != parent) {
        const QRect place = window->geometry();
        window->setParent(parent, Qt::Window);
        window->setGeometry(place);
    }
    if (fresh) window->Browser().SetArchive(std::move(fresh), helpFile);
    window->Browser().ShowPage(*path, fragment);
    if (made) {
        const QRect over = parent ? parent->frameGeometry()
                                  : (window->screen() ? window->screen()->availableGeometry() : QRect());
        if (over.isValid()) window->move(over.center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

THelpWindow* HtmlHelpWindow() { return TheWindow(); }

}  // namespace px
