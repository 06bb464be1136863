#pragma once
// The about box: the product's name, version, makers and release date over
// our background picture. The same window is the start-up splash: then it
// has no border, is not modal, and clicks and keys do nothing; as the about
// box it has a dialog border and any click, Enter or Esc closes it.
#include <QDialog>

#include <memory>

class QFrame;
class QLabel;

namespace px {

class TLanguage;

enum class TAboutStyle { Splash, Dialog };

class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(TAboutStyle style, QWidget* parent = nullptr);

    // The about box from the menu: shown modally, gone when it returns.
    static void ShowAboutBox(const TLanguage& lang, QWidget* parent);

    // The splash: shown and painted at once; the start-up code keeps it
    // while the windows are made and then releases it.
    static std::unique_ptr<TF_About> ShowSplash();

    bool HasDialogBorder() const { return Style == TAboutStyle::Dialog; }

    QLabel* I_Bkg = nullptr;
    QLabel* L_Product = nullptr;
    QLabel* L_Version = nullptr;
    QLabel* L_Author = nullptr;
    QLabel* L_Home = nullptr;
    QLabel* L_Email = nullptr;
    QLabel* L_Date = nullptr;
    QFrame* B_Frame = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void FitClientToPicture();
    void CentreOnScreen();

    const TAboutStyle Style;
};

}  // namespace px
