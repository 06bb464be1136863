#include "game/mainwindow.h"

namespace px {

TF_Main::TF_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_Main"));
    setWindowTitle(QStringLiteral("Parvex"));
    resize(1024, 720);
}

}  // namespace px
