#pragma once
// Message boxes of the game: a text, the product name as title, and the
// icon and buttons its flags name (kMsg... in engine/host.h); the result is
// the button pressed (kId...).
#include <cstdint>
#include <functional>
#include <string>

#include <QMessageBox>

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

// Lets tests answer every message box without showing one; nullptr shows
// them again. The answerer sees the text and flags and gives the result.
using TMsgBoxAnswerer = std::function<int32_t(const std::string& text, int32_t flags)>;
void SetMsgBoxAnswerer(TMsgBoxAnswerer answerer);

}  // namespace px
