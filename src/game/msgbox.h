#pragma once
// Message boxes of the game: a text, the product name as title, and the
// icon and buttons its flags name (kMsg... in engine/host.h); the result is
// the button pressed (kId...).
#include <cstdint>
#include <functional>
#include <string>

#include <QMessageBox>

#include "engine/host.h"

class QWidget;

namespace px {

struct TMsgBoxStyle {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::StandardButton Escape = QMessageBox::Ok;  // what Esc and the close button answer
};
TMsgBoxStyle MsgBoxStyle(int32_t flags);
// The kId... value of a pressed button (kIdCancel for anything unknown).
int32_t MsgBoxResult(QMessageBox::StandardButton button);

// Owned by the active window (or none).
int32_t MsgBox(const std::string& text, int32_t flags);
int32_t MsgBoxOwner(QWidget* owner, const std::string& text, int32_t flags);

// A dialog's question or warning as a message box over owner; kind is one
// of the dialogs' ask enums (Warning, OkCancel, YesNo). True when the
// player accepted (OK or Yes); a warning is always true.
template <class TAskKind>
bool AskOver(QWidget* owner, const std::string& text, TAskKind kind) {
    switch (kind) {
        case TAskKind::Warning: MsgBoxOwner(owner, text, kMsgIconWarning); return true;
        case TAskKind::OkCancel: return MsgBoxOwner(owner, text, kMsgOkCancel | kMsgIconQuestion) == kIdOk;
        case TAskKind::YesNo: return MsgBoxOwner(owner, text, kMsgYesNo | kMsgIconQuestion) == kIdYes;
    }
    return false;
}

// Lets tests answer every message box without showing one; nullptr shows
// them again. The answerer sees the text and flags and gives the result.
using TMsgBoxAnswerer = std::function<int32_t(const std::string& text, int32_t flags)>;
void SetMsgBoxAnswerer(TMsgBoxAnswerer answerer);

}  // namespace px
