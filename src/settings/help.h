#pragma once
// The quick-help box: a small always-on-top card that shows, in pictures,
// the toolbar buttons and mouse actions a new player needs. It lives for the
// whole run; closing only hides it. Its check box is the "show at start"
// setting.
//
// While the box has the keyboard, every key goes on to the main window
// through OnKeyDown / OnKeyUp (set by the main window), so F1, Space and the
// other shortcuts keep working; Esc hides the box.
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace px {

class TF_Help : public QWidget {
    Q_OBJECT
public:
    explicit TF_Help(QWidget* parent = nullptr);

    // Lays the box out again after its texts changed: the wheel pictures
    // follow the "+Ctrl or" labels, and the close button moves under the
    // check box when the check box's text leaves no room beside it. The
    // box's height follows.
    void ArrangeQuickHelp();

    bool ShowAtStart() const;
    void SetShowAtStart(bool on);

    std::function<void(QKeyEvent&)> OnKeyDown;
    std::function<void(QKeyEvent&)> OnKeyUp;

    QWidget* P_Form = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* L_Ctrl = nullptr;
    QLabel* L_Ctrl1 = nullptr;
    QLabel* I_Wheel = nullptr;
    QLabel* I_Wheel1 = nullptr;
    QLabel* L_RotateCW = nullptr;
    QLabel* L_RotateCCW = nullptr;
    QCheckBox* CB_Show = nullptr;
    QPushButton* B_Close = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void FitClientToForm();
};

}  // namespace px
