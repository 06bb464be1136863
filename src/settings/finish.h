#pragma once
// The box shown when the puzzle is solved: it congratulates the player and
// asks whether to save the solved picture as a bitmap. Made, shown modally
// and freed per solve; it takes its texts from the language each time it
// is shown.
#include <QDialog>

class QLabel;
class QPushButton;

namespace px {

class TLanguage;

class TF_Finish : public QDialog {
    Q_OBJECT
public:
    explicit TF_Finish(const TLanguage& lang, QWidget* parent = nullptr);

    // Shows a new box modally; true when the player chose to save.
    static bool AskToSave(const TLanguage& lang, QWidget* parent);

    QWidget* P_Form = nullptr;
    QLabel* L_Congratulations = nullptr;
    QLabel* L_Solved = nullptr;
    QLabel* L_AskForSave = nullptr;
    QPushButton* B_Save = nullptr;
    QPushButton* B_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TLanguage& Lang;
};

}  // namespace px
