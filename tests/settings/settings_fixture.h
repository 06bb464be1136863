#pragma once
// A fresh folder per test for settings and language files, and the
// messages the code under test would have shown.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/helpers.h"

namespace px {

class SettingsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "px-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        SetErrorDisplay([this](const std::string& m) { messages_.push_back(m); });
    }
    void TearDown() override {
        SetErrorDisplay(nullptr);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Dir() const { return dir_.string() + "/"; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(Path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
    std::vector<std::string> messages_;
};

// ASCII text as UTF-16LE bytes, with or without the byte-order mark.
inline std::string Utf16Le(std::string_view ascii, bool mark = true) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}
inline std::string Utf16Be(std::string_view ascii) {
    std::string out = "\xFE\xFF";
    for (char c : ascii) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}

}  // namespace px
