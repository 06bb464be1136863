// The registry readers over a store filled in memory: what each outcome
// leaves as the last status.
#include "platform/registry_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace px {
namespace {

class RegistryReaders : public ::testing::Test {
protected:
    // Fills one key with a string and an integer, adds a sibling key with no values, and adds a
    // key with false, which the tests below find present but reported as not opened.
    void SetUp() override {
        store_.SetString(TRegRoot::CurrentUser, "Software\\OrvaneGames\\Velra Jigsaw 2", "InstPath", "/opt/velra");
        store_.SetInteger(TRegRoot::CurrentUser, "Software\\OrvaneGames\\Velra Jigsaw 2", "Build", 42);
        store_.AddKey(TRegRoot::CurrentUser, "Software\\OrvaneGames\\Glintory");
        store_.AddKey(TRegRoot::CurrentUser, "Software\\Locked", false);
    }
    TMemoryRegistryStore store_;
};

TEST_F(RegistryReaders, StatusOfEachOutcome) {
    const auto cu = TRegRoot::CurrentUser;
    const std::string velra = "Software\\OrvaneGames\\Velra Jigsaw 2";

    // Each read replaces the last status, so every status check follows the read it belongs to.
    EXPECT_EQ(RegReadWideString(store_, cu, velra, "InstPath"), "/opt/velra");
    EXPECT_EQ(RegLastStatus(), RegStatusRead);
    // Key and value names ignore case; a trailing backslash is harmless.
    EXPECT_EQ(RegReadWideString(store_, cu, "software\\orvanegames\\VELRA JIGSAW 2\\", "instpath"), "/opt/velra");
    EXPECT_EQ(RegReadInteger(store_, cu, velra, "Build"), 42);
    EXPECT_EQ(RegLastStatus(), RegStatusRead);

    // A missing value gives the type's empty result, 0 or an empty string.
    EXPECT_EQ(RegReadInteger(store_, cu, velra, "Missing"), 0);
    EXPECT_EQ(RegLastStatus(), RegStatusValueMissing);
    EXPECT_EQ(RegReadWideString(store_, cu, "Software\\Nobody", "InstPath"), "");
    EXPECT_EQ(RegLastStatus(), RegStatusKeyMissing);
    // Roots are kept apart: the same path under another root is missing.
    EXPECT_EQ(RegReadWideString(store_, TRegRoot::LocalMachine, velra, "InstPath"), "");
    EXPECT_EQ(RegLastStatus(), RegStatusKeyMissing);
    // The key exists but cannot be opened, a status distinct from a missing key.
    EXPECT_EQ(RegReadInteger(store_, cu, "Software\\Locked", "x"), 0);
    EXPECT_EQ(RegLastStatus(), RegStatusNotOpened);

    // A value of the other type reads as missing instead of failing.
    EXPECT_EQ(RegReadInteger(store_, cu, velra, "InstPath"), 0);
    EXPECT_EQ(RegLastStatus(), RegStatusValueMissing);
    EXPECT_EQ(RegReadWideString(store_, cu, velra, "Build"), "");
    EXPECT_EQ(RegLastStatus(), RegStatusValueMissing);
}

TEST_F(RegistryReaders, SubKeyNames) {
    const auto cu = TRegRoot::CurrentUser;
    // The expected names follow the order the keys were added, not alphabetical order.
    auto names = RegGetSubKeyNames(store_, cu, "Software\\OrvaneGames");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"Velra Jigsaw 2", "Glintory"}));
    EXPECT_EQ(RegLastStatus(), RegStatusRead);

    // A key with no subkeys yields an empty list, not an empty optional.
    names = RegGetSubKeyNames(store_, cu, "Software\\OrvaneGames\\Glintory");
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(names->empty());

    EXPECT_FALSE(RegGetSubKeyNames(store_, cu, "Software\\Nobody").has_value());
    EXPECT_EQ(RegLastStatus(), RegStatusKeyMissing);
    EXPECT_FALSE(RegGetSubKeyNames(store_, cu, "Software\\Locked").has_value());
    EXPECT_EQ(RegLastStatus(), RegStatusNotOpened);

    // A store that holds nothing yields no list for any key.
    const TEmptyRegistryStore empty;
    EXPECT_FALSE(RegGetSubKeyNames(empty, cu, "Software\\OrvaneGames").has_value());
}

}  // namespace
}  // namespace px
