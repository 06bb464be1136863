/*
 * Tests how ReadUserFolders works out the documents, pictures and data folders from an environment
 * lookup and a user-dirs.dirs file. It also tests how TSystemRegistryStore and
 * TMemoryRegistryStore answer registry reads. The UserFolders fixture makes a fresh temporary
 * folder for each test and removes it afterwards. Its tests point XDG_CONFIG_HOME at that folder
 * and give the reader a lambda over the fixture's own map instead of the process environment, so
 * each test controls every variable the reader sees. The registry tests build their stores
 * directly from folder strings and an in-memory store.
 */
#include "platform/xdg_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/registry_store.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// A made-up environment and a config folder for user-dirs.dirs.
class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a writable buffer ending in XXXXXX and fills in the Xs in place, so tmpl
        // holds the created folder's name afterwards; a fatal failure here skips the test body.
        std::string tmpl = (fs::temp_directory_path() / "px-xdg-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        config_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, so tearing down never
        // throws.
        fs::remove_all(config_, ec);
    }
    TEnvLookup Env() const {
        // The lambda captures this and reads env_ on each call, so it must not outlive the
        // fixture; a missing name gives nullopt, which differs from a variable set to an empty
        // string.
        return [this](const char* name) -> std::optional<std::string> {
            auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        };
    }
    void WriteUserDirs(const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before ReadUserFolders reads it; each call replaces the whole file.
        std::ofstream(config_ / "user-dirs.dirs") << text;
    }

    fs::path config_;
    std::map<std::string, std::string> env_;
};

TEST_F(UserFolders, DefaultsUnderHome) {
    // HOME ends in a slash, yet the expected folders have a single separator; the config folder
    // holds no user-dirs.dirs, so every folder is a default under HOME.
    env_ = {{"HOME", "/home/ann/"}, {"XDG_CONFIG_HOME", config_.string()}};
    const TUserFolders f = ReadUserFolders(Env());
    EXPECT_EQ(f.Documents, "/home/ann/Documents");
    EXPECT_EQ(f.Pictures, "/home/ann/Pictures");
    EXPECT_EQ(f.DataHome, "/home/ann/.local/share");
}

TEST_F(UserFolders, UserDirsFileAndEnvironment) {
    // The file uses $HOME, escaped quotes and a trailing slash: the expected Pictures value shows
    // the \" escapes undone and the final slash dropped.
    WriteUserDirs(
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_PICTURES_DIR=\"/data/Bilder \\\"alt\\\"/\"\n");
    env_ = {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config_.string()}, {"XDG_DATA_HOME", "/srv/data"}};
    TUserFolders f = ReadUserFolders(Env());
    EXPECT_EQ(f.Documents, "/home/ann/Dokumente");
    EXPECT_EQ(f.Pictures, "/data/Bilder \"alt\"");
    EXPECT_EQ(f.DataHome, "/srv/data");

    // The environment wins over the file; relative paths are ignored.
    env_["XDG_DOCUMENTS_DIR"] = "/tmp/docs";
    // A relative value in the environment is ignored rather than used: Pictures keeps the file's
    // value.
    env_["XDG_PICTURES_DIR"] = "relative/pics";
    // The relative XDG_DATA_HOME is dropped too, and DataHome falls back to HOME/.local/share, not
    // to the earlier /srv/data.
    env_["XDG_DATA_HOME"] = "relative/data";
    f = ReadUserFolders(Env());
    EXPECT_EQ(f.Documents, "/tmp/docs");
    EXPECT_EQ(f.Pictures, "/data/Bilder \"alt\"");
    EXPECT_EQ(f.DataHome, "/home/ann/.local/share");
}

TEST_F(UserFolders, UnusableEntriesFallBack) {
    WriteUserDirs(
        "XDG_DOCUMENTS_DIR=Documents\n"           // not quoted
        "XDG_PICTURES_DIR=\"$HOMEPAGE/pics\"\n"); // not $HOME
    // An unquoted value and a $HOMEPAGE prefix are both rejected, so both folders fall back to
    // their defaults under HOME.
    env_ = {{"HOME", "/home/bo"}, {"XDG_CONFIG_HOME", config_.string()}};
    const TUserFolders f = ReadUserFolders(Env());
    EXPECT_EQ(f.Documents, "/home/bo/Documents");
    EXPECT_EQ(f.Pictures, "/home/bo/Pictures");
}

TEST_F(UserFolders, NoHomeLeavesFoldersEmpty) {
    // With no HOME there is nothing to build defaults on, so every folder stays an empty string.
    env_ = {{"XDG_CONFIG_HOME", config_.string()}};
    const TUserFolders f = ReadUserFolders(Env());
    EXPECT_EQ(f.Documents, "");
    EXPECT_EQ(f.Pictures, "");
    EXPECT_EQ(f.DataHome, "");
}

TEST(SystemRegistryStore, ShellFoldersFromXdgAndTheRestConfigured) {
    const auto cu = TRegRoot::CurrentUser;
    const std::string shell(TSystemRegistryStore::ShellFoldersKey);
    TMemoryRegistryStore configured;
    configured.SetString(cu, "Software\\OrvaneGames\\Glintory", "InstPath", "/opt/glintory");

    // The folders are given in the order documents, pictures, data home; the empty pictures string
    // makes My Pictures a missing value, and keys other than the shell folders go to the
    // configured store.
    const TSystemRegistryStore store({"/home/ann/Documents", "", "/home/ann/.local/share"}, &configured);
    EXPECT_EQ(store.KeyState(cu, shell), TRegKeyState::Readable);
    EXPECT_EQ(store.ReadValue(cu, shell, "Personal"), TRegValue(std::string("/home/ann/Documents")));
    EXPECT_EQ(store.ReadValue(cu, shell, "local appdata"), TRegValue(std::string("/home/ann/.local/share")));
    // A folder that could not be worked out reads as a missing value.
    EXPECT_FALSE(store.ReadValue(cu, shell, "My Pictures").has_value());
    EXPECT_FALSE(store.ReadValue(cu, shell, "Desktop").has_value());
    EXPECT_EQ(store.KeyState(TRegRoot::LocalMachine, shell), TRegKeyState::Missing);

    EXPECT_EQ(store.ReadValue(cu, "Software\\OrvaneGames\\Glintory", "InstPath"),
              TRegValue(std::string("/opt/glintory")));
    EXPECT_EQ(store.SubKeyNames(cu, "Software\\OrvaneGames"), std::vector<std::string>{"Glintory"});

    // Without a configured store, only the shell folders key exists: other keys read as Missing
    // with no subkeys.
    const TSystemRegistryStore bare({"/d", "/p", "/a"});
    EXPECT_EQ(bare.KeyState(cu, "Software\\OrvaneGames"), TRegKeyState::Missing);
    EXPECT_TRUE(bare.SubKeyNames(cu, "Software\\OrvaneGames").empty());
    EXPECT_EQ(bare.ReadValue(cu, shell, "My Pictures"), TRegValue(std::string("/p")));
}

// Key paths compare case-insensitively, so "a\b\D" lands under "A\B" and B is listed once, in its
// first spelling; value names match case-insensitively too ("X" finds "x"); a key added as not
// readable reports Unreadable, and each root is separate.
TEST(MemoryRegistryStore, ParentsListChildrenOnce) {
    const auto lm = TRegRoot::LocalMachine;
    TMemoryRegistryStore s;
    s.SetInteger(lm, "A\\B\\C", "x", 1);
    s.SetInteger(lm, "a\\b\\D", "y", 2);
    s.AddKey(lm, "A\\Hidden", false);
    EXPECT_EQ(s.SubKeyNames(lm, "A"), (std::vector<std::string>{"B", "Hidden"}));
    EXPECT_EQ(s.SubKeyNames(lm, "A\\B"), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(s.KeyState(lm, "A\\Hidden"), TRegKeyState::Unreadable);
    EXPECT_EQ(s.KeyState(TRegRoot::CurrentUser, "A"), TRegKeyState::Missing);
    EXPECT_EQ(s.ReadValue(lm, "A\\B\\C", "X"), TRegValue(int32_t{1}));
}

}  // namespace
}  // namespace px
