// Message boxes with the flags the game passes around.
#include "game/msgbox.h"

#include <QApplication>
#include <QPushButton>

#include "engine/host.h"
#include "game/paths.h"

namespace px {

namespace {

// A function-local static, made on first use and shared by every box; while it is empty, real
// boxes are shown.
TMsgBoxAnswerer& Answerer() {
    static TMsgBoxAnswerer answerer;
    return answerer;
}

}  // namespace

TMsgBoxStyle MsgBoxStyle(int32_t flags) {
    TMsgBoxStyle s;
    // Icon and buttons are separate bit fields of flags, masked apart; for example kMsgOkCancel |
    // kMsgIconQuestion gives the question icon with OK and Cancel.
    switch (flags & kMsgIconMask) {
        case kMsgIconError: s.Icon = QMessageBox::Critical; break;
        case kMsgIconQuestion: s.Icon = QMessageBox::Question; break;
        case kMsgIconWarning: s.Icon = QMessageBox::Warning; break;
        case kMsgIconInformation: s.Icon = QMessageBox::Information; break;
        default: s.Icon = QMessageBox::NoIcon; break;
    }
    switch (flags & kMsgButtonsMask) {
        case kMsgOkCancel:
            s.Buttons = QMessageBox::Ok | QMessageBox::Cancel;
            s.Escape = QMessageBox::Cancel;
            break;
        case kMsgYesNoCancel:
            s.Buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            s.Escape = QMessageBox::Cancel;
            break;
        case kMsgYesNo:
            // No Cancel to escape to: closing the box is the cautious answer.
            s.Buttons = QMessageBox::Yes | QMessageBox::No;
            s.Escape = QMessageBox::No;
            break;
        // Any other button value gives a single OK.
        default:
            s.Buttons = QMessageBox::Ok;
            s.Escape = QMessageBox::Ok;
            break;
    }
    return s;
}

int32_t MsgBoxResult(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok: return kIdOk;
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::No: return kIdNo;
        // Cancel, NoButton and any unlisted button all come back as kIdCancel.
        default: return kIdCancel;
    }
}

int32_t MsgBoxOwner(QWidget* owner, const std::string& text, int32_t flags) {
    // A set answerer answers straight away, and no box is built.
    if (Answerer()) return Answerer()(text, flags);
    const TMsgBoxStyle style = MsgBoxStyle(flags);
    QMessageBox box(style.Icon, QString::fromUtf8(ProductFolderName.data(), ProductFolderName.size()),
                    QString::fromStdString(text), style.Buttons, owner);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setEscapeButton(style.Escape);
    // Yes is the default wherever it is offered, otherwise OK.
    box.setDefaultButton(style.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Closing the box without a button, or pressing a non-standard one, counts as the escape
    // answer; closing a Yes/No box therefore gives kIdNo.
    const QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : style.Escape;
    return MsgBoxResult(pressed == QMessageBox::NoButton ? style.Escape : pressed);
}

int32_t MsgBox(const std::string& text, int32_t flags) {
    // The owner is whichever window is active, and may be none.
    return MsgBoxOwner(QApplication::activeWindow(), text, flags);
}

void SetMsgBoxAnswerer(TMsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace px
