#pragma once
// The credits box: the credited people roll up through a strip, 2 pixels
// every 100 ms, and start again from below once the last line has left the
// top. Made, shown modally and freed per request; it takes its texts from
// the language each time it is shown, and rolls only while shown.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace px {

class TLanguage;

class TF_Credits : public QDialog {
    Q_OBJECT
public:
    explicit TF_Credits(const TLanguage& lang, QWidget* parent = nullptr);

    static void ShowCredits(const TLanguage& lang, QWidget* parent);

    // One step of the roll (the timer's tick).
    void T_MoveTimer();

    QWidget* P_Form = nullptr;
    QLabel* L_Thanks = nullptr;
    QWidget* ScrollBox1 = nullptr;
    QLabel* M_Names = nullptr;  // one credited person per line
    QPushButton* B_Ok = nullptr;
    QTimer* T_Move = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const TLanguage& Lang;
};

// The credited people, one per line, as shipped with the program.
QString CreditedNames();

}  // namespace px
