#include <QTest>

#include <gtest/gtest.h>

#include "game/mainwindow.h"

namespace {

TEST(Startup, MainWindowOpensCaptionedAndCloses) {
    px::TF_Main window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parvex"));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
