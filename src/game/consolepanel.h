#pragma once
// The console's panel: a small box in the middle of the main window where a
// command is typed. Esc closes it; Enter closes it and hands the text on.
// What the text means is ParseConsoleCommand's (game/console.h).
#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

namespace px {

class TConsolePanel : public QFrame {
    Q_OBJECT
public:
    explicit TConsolePanel(QWidget* parent);

    // Shows the panel emptied, centred in its parent and with the focus in
    // its edit, or hides it.
    void ShowConsole(bool show);
    bool IsShown() const { return shown_; }

signals:
    // Enter was pressed: the panel is hidden already.
    void CommandEntered(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    QLineEdit* edit_ = nullptr;
    bool shown_ = false;
};

}  // namespace px
