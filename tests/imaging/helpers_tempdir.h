/*
 * Gives each test its own folder under the system temporary directory and sends error messages
 * into messages_ instead of showing them. SetUp creates the folder and installs the hook. TearDown
 * removes the hook before it deletes the folder. Path builds names under dir_, Write creates or
 * truncates a file with raw bytes and returns its path, and ReadAll reads a whole file back.
 */
#pragma once
// A fresh folder per test, removed afterwards, and the messages the code
// under test would have shown the user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/helpers.h"

namespace px {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "px-test-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX inside tmpl's buffer, so tmpl then holds the name of the
        // folder it created.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        SetErrorDisplay([this](const std::string& m) { messages_.push_back(m); });
    }
    void TearDown() override {
        SetErrorDisplay(nullptr);
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing inside TearDown.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(Path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
    std::vector<std::string> messages_;
};

}  // namespace px
