// The console's panel.
#include "game/consolepanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace px {

namespace {

// kPanelW and kPanelH are the panel's fixed outer size. The caption and the edit share kEditW, and
// kSide = (361 - 321) / 2 = 20, so both sit 20 pixels in from each side.
constexpr int kPanelW = 361;
constexpr int kPanelH = 97;
constexpr int kEditW = 321;
constexpr int kEditH = 29;
constexpr int kSide = (kPanelW - kEditW) / 2;

}  // namespace

TConsolePanel::TConsolePanel(QWidget* parent) : QFrame(parent) {
    setObjectName("P_Console");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setFixedSize(kPanelW, kPanelH);

    caption_ = new QLabel("Enter command:", this);
    caption_->setObjectName("L_ConsoleCap");
    QFont captionFont("DejaVu Sans");
    captionFont.setPixelSize(15);
    caption_->setFont(captionFont);
    caption_->setGeometry(kSide, 12, kEditW, 22);

    edit_ = new QLineEdit(this);
    edit_->setObjectName("E_Console");
    QFont editFont("DejaVu Sans Mono");
    editFont.setPixelSize(19);
    edit_->setFont(editFont);
    // The edit's top is 97 - 29 - 16 = 52, which leaves 16 pixels below it. The caption spans rows
    // 12 to 33.
    edit_->setGeometry(kSide, kPanelH - kEditH - 16, kEditW, kEditH);
    // The filter lets Esc and Enter reach eventFilter before the line edit handles them.
    edit_->installEventFilter(this);
    // The panel starts hidden; only ShowConsole(true) brings it up.
    hide();
}

void TConsolePanel::ShowConsole(bool show) {
    shown_ = show;
    if (show) edit_->clear();
    setVisible(show);
    if (!show) return;
    // The panel is centred on the parent's size at each showing. A parent of 800 x 600 moves it to
    // (219, 251).
    if (const QWidget* p = parentWidget()) move((p->width() - width()) / 2, (p->height() - height()) / 2);
    raise();
    edit_->setFocus();
}

bool TConsolePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            ShowConsole(false);
            // Returning true keeps the key from the line edit.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The text is read and the panel hidden before the signal, so a handler that reopens
            // the console gets an emptied edit.
            const QString text = edit_->text();
            ShowConsole(false);
            emit CommandEntered(text);
            return true;
        }
    }
    // Other keys and events take the default path, so typing still reaches the edit.
    return QFrame::eventFilter(watched, event);
}

}  // namespace px
