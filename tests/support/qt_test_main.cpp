// Entry point of the UI test programs: one QApplication for the whole run,
// made before any test and destroyed after the last one.
#include <QApplication>

#include <gtest/gtest.h>

#include "game/floatwin_caption.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows the tests caption draw their text as the game does.
    px::InstallCaptionInk();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
