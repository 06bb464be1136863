#pragma once
// The main window of the game: the play field with its floating windows,
// menus and toolbar grow here.
#include <QMainWindow>

namespace px {

class TF_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Main(QWidget* parent = nullptr);
};

}  // namespace px
