#include <QApplication>

#include "game/mainwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parvex"));
    px::TF_Main window;
    window.show();
    return QApplication::exec();
}
