#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "game/mainwindow.h"
#include "home_fixture.h"

namespace px {
namespace {

TEST(Startup, MainWindowOpensCaptionedAndCloses) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    window.RemoveStaleSaves();
    window.bFormReady = true;
    window.show();
    window.LoadSettingsAndLanguage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parvex"));
    EXPECT_EQ(window.FieldW, window.P_Field->width());
    EXPECT_GT(window.FieldW, 0);
    EXPECT_EQ(window.Field.Wins[MW_SIDE0].Bounds.Width, window.FieldW);
    EXPECT_EQ(window.Field.Wins[MW_POCKET].Caption, "Pocket 1 (0)");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(Startup, LeftoversOfAnInterruptedSaveGo) {
    testing::TTempHome home;
    TF_Main window(home.Env());
    testing::WriteFile(window.Paths.sSaveTemp, "half");
    testing::WriteFile(window.Paths.sSavesPath + "parvex-1234-abcd.svt", "half");
    testing::WriteFile(window.Paths.sSavesPath + "keep.sv8", "a game");
    window.RemoveStaleSaves();
    EXPECT_FALSE(std::filesystem::exists(window.Paths.sSaveTemp));
    EXPECT_FALSE(std::filesystem::exists(window.Paths.sSavesPath + "parvex-1234-abcd.svt"));
    EXPECT_TRUE(std::filesystem::exists(window.Paths.sSavesPath + "keep.sv8"));
}

}  // namespace
}  // namespace px
