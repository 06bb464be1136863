#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "game/mainwindow.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "parvex-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(Startup, MainWindowOpensCaptionedAndCloses) {
    App();
    px::TF_Main window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parvex"));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
