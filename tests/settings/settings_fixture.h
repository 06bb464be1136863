#pragma once
// A fresh folder per test with an empty "language" folder in it, and the
// messages the code under test would have shown.
#include <filesystem>
#include <string>
#include <string_view>

#include "imaging/helpers_tempdir.h"

namespace px {

class SettingsDirTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directory(dir_ / "language");
    }
    std::string Dir() const { return dir_.string() + "/"; }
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

}  // namespace px
