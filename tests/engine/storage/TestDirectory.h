#pragma once
// A fresh directory under testing::TempDir() for one test, removed with everything in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tn::test {

class TestDirectory {
public:
    TestDirectory() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "tn-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
        EXPECT_FALSE(_path.empty()) << "mkdtemp failed under " << testing::TempDir();
    }
    ~TestDirectory() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& relative) const { return _path + "/" + relative; }

    // Writes `text` at `relative`, creating folders on the way; returns the full path.
    std::string Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path full = std::filesystem::path(_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full.string();
    }

private:
    std::string _path;
};

} // namespace tn::test
