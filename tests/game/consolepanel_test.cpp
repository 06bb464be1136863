// The console panel offscreen: centred, Esc closes, Enter hands the text on.
#include "game/consolepanel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#include "game/console.h"

namespace px {
namespace {

TEST(ConsolePanel, EnterHandsTheTextOnAndEscClosesIt) {
    QWidget main;
    main.resize(800, 600);
    TConsolePanel panel(&main);
    main.show();
    std::vector<QString> got;
    QObject::connect(&panel, &TConsolePanel::CommandEntered, [&](const QString& t) { got.push_back(t); });

    panel.ShowConsole(true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.geometry(), QRect((800 - 361) / 2, (600 - 97) / 2, 361, 97));
    auto* edit = panel.findChild<QLineEdit*>("E_Console");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "  cmd-recut-jigsaw ");
    if (const char* dir = std::getenv("PX_SHOTS")) panel.grab().save(QString(dir) + "/console_panel.png");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(panel.isVisible());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(ParseConsoleCommand(got[0].toStdString()).Command, TConsoleCommand::RecutJigsaw);

    // Shown again it is empty; Esc closes it without a command.
    panel.ShowConsole(true);
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
}  // namespace px
