// The about box and start-up splash.
#include "settings/about_parvex.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "settings/dialog_art.h"
#include "settings/dialog_util.h"
#include "settings/lang.h"
#include "settings/version.h"

namespace px {

namespace {

// Colour of the product name; showEvent writes it back into L_Product's palette before every show.
const QColor kProductColour(252, 192, 58);
// Colour of every other line of text on the picture.
const QColor kTextColour(0xe3, 0xea, 0xf2);
// Colour of the shadow copy drawn under each text.
const QColor kShadowColour(0x08, 0x10, 0x1c);

// A text with its shadow one pixel right of and below it; the shadow is made
// first so it lies underneath. Returns the text label.
QLabel* ShadowedText(QWidget* parent, const char* name, const char* shadowName, const QString& text, int x, int y,
                     const QFont& font, const QColor& colour) {
    // Both passes share the same text, font and position, so the shadow differs from the text only
    // by the offset dx, applied to x and to y alike.
    auto make = [&](const char* objectName, int dx, const QColor& c) {
        // The 10 x 10 size is only a start: adjustSize below fits the label to its text, so the
        // font has to be set before it.
        QLabel* label = PlainLabel(parent, objectName, text, QRect(x + dx, y + dx, 10, 10));
        label->setFont(font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, c);
        label->setPalette(pal);
        label->adjustSize();
        label->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click is the window's
        return label;
    };
    // The shadow's pointer is not kept; only the text label is returned to the caller.
    make(shadowName, 1, kShadowColour);
    return make(name, 0, colour);
}

// Pixel sizes rather than point sizes, so the text keeps the same size against the fixed pixel
// positions on the picture.
QFont SizedFont(const QFont& base, int pixels, bool bold) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Converts with an explicit length, so the view does not need a terminating null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The splash gets no frame and stays on top; the dialog form gets a title bar and close button.
// Style is fixed here and later read through HasDialogBorder.
TF_About::TF_About(TAboutStyle style, QWidget* parent)
    : QDialog(parent, style == TAboutStyle::Splash
                          ? Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          : Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Style(style) {
    setObjectName(QStringLiteral("F_About"));
    setWindowTitle(Q(ProductName));

    I_Bkg = new QLabel(this);
    I_Bkg->setObjectName(QStringLiteral("I_Bkg"));
    // A null pixmap here means the resource could not be loaded.
    QPixmap picture(QString::fromLatin1(AboutBkgResource));
    if (picture.isNull()) {  // a build without the picture still shows a readable box
        // The fallback has the picture's stated size, so every label below still lands at the same
        // place.
        picture = QPixmap(AboutBkgW, AboutBkgH);
        picture.fill(QColor(0x17, 0x33, 0x4f));
    }
    I_Bkg->setPixmap(picture);
    // The window takes its size from this label: FitClientToPicture reads it back.
    I_Bkg->setGeometry(0, 0, picture.width(), picture.height());
    // Clicks pass through the picture to the dialog's own mouse handlers, which close the about
    // box.
    I_Bkg->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QFont base = font();
    L_Product = ShadowedText(this, "L_Product", "L_ProductShadow", Q(ProductName), 30, 28, SizedFont(base, 44, true),
                             kProductColour);
    L_Version = ShadowedText(this, "L_Version", "L_VersionShadow", QString::fromStdString(VersionText()), 34, 86,
                             SizedFont(base, 15, false), kTextColour);
    const QFont small = SizedFont(base, 12, false);
    L_Author = ShadowedText(this, "L_Author", "L_AuthorShadow", Q(ProductAuthor), 34, 192, small, kTextColour);
    L_Home = ShadowedText(this, "L_Home", "L_HomeShadow", Q(ProductHomePage), 34, 210, small, kTextColour);
    L_Email = ShadowedText(this, "L_Email", "L_EmailShadow", Q(ProductEmail), 34, 228, small, kTextColour);
    L_Date = ShadowedText(this, "L_Date", "L_DateShadow", QString::fromStdString(ReleaseDateText()), 34, 246, small,
                          kTextColour);

    // The splash has no window border of its own: this frame is its edge.
    B_Frame = new QFrame(this);
    B_Frame->setObjectName(QStringLiteral("B_Frame"));
    // The id selector limits the style to this frame; the transparent background lets the picture
    // show through it.
    B_Frame->setStyleSheet(QStringLiteral("#B_Frame { border: 1px solid #0a1424; background: transparent; }"));
    B_Frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs I_Bkg already sized, since both the window's fixed size and the frame's rectangle are
    // taken from it.
    FitClientToPicture();
}

// The box lives on the stack: exec runs it modally and it is destroyed when this returns.
void TF_About::ShowAboutBox(const TLanguage& lang, QWidget* parent) {
    TF_About box(TAboutStyle::Dialog, parent);
    // As a dialog it has the system's border, so the drawn edge would be a second one.
    box.B_Frame->hide();
    box.setWindowTitle(LangQ(lang, "About", "FormCaption"));
    // The size is already fixed by the constructor, so centring before exec places it correctly.
    box.CentreOnScreen();
    box.exec();
}

// The caller owns the splash through the returned pointer and closes it by releasing it.
std::unique_ptr<TF_About> TF_About::ShowSplash() {
    auto splash = std::make_unique<TF_About>(TAboutStyle::Splash);
    splash->CentreOnScreen();
    splash->show();
    // Paints at once, without waiting for the event loop, which may not be running yet during
    // start-up.
    splash->repaint();
    return splash;
}

void TF_About::FitClientToPicture() {
    const QSize size = I_Bkg->size();
    setFixedSize(size);
    B_Frame->setGeometry(QRect(QPoint(0, 0), size));
}

// Centres on the primary screen's area left free by task bars; with no screen the window stays
// where it is.
void TF_About::CentreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

// Refits and recolours on each show, before the base class handles the event.
void TF_About::showEvent(QShowEvent* e) {
    FitClientToPicture();
    QPalette pal = L_Product->palette();
    pal.setColor(QPalette::WindowText, kProductColour);
    L_Product->setPalette(pal);
    QDialog::showEvent(e);
}

void TF_About::keyPressEvent(QKeyEvent* e) {
    if (!HasDialogBorder()) return;  // the splash is closed by the start-up code only
    // Both Return and the keypad's Enter accept; Esc rejects; any other key goes to the default
    // handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) done(QDialog::Accepted);
    else if (e->key() == Qt::Key_Escape) done(QDialog::Rejected);
    else QDialog::keyPressEvent(e);
}

// Accepting the press keeps it from going on to the parent; closing waits for the release.
void TF_About::mousePressEvent(QMouseEvent* e) { e->accept(); }

// Closes only on a left-button release inside the window, so pressing and dragging off the box
// before letting go leaves it open; the splash ignores clicks.
void TF_About::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (HasDialogBorder() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        done(QDialog::Accepted);
}

}  // namespace px
