// The content generators rebuild the committed stage files and sounds byte for byte.
#include "game/content/ContentTest.h"

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tools are built into <build>/tools/<name>, next to <build>/tests/<test program>.
fs::path ToolPath(const std::string& name) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path tool = self.parent_path().parent_path() / "tools" / name;
    return fs::exists(tool, ec) ? tool : fs::path();
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Relative paths of every file below `root`, with their contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = ReadAll(e.path());
    return out;
}

} // namespace

class ContentGeneratorTest : public ContentTest {
protected:
    void SetUp() override {
        temp = fs::temp_directory_path() / fmt::format("content_generator_test_{}", ::getpid());
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(temp, ec);
        ContentTest::TearDown();
    }

    // Runs a built tool with `args` and its output folder temp/<dir>; empty when the tool
    // is not built next to the tests.
    fs::path Run(const std::string& name, const std::string& dir, const std::string& args) {
        const fs::path tool = ToolPath(name);
        if (tool.empty()) return {};
        fs::path out = temp / dir;
        const std::string cmd = fmt::format("\"{}\" --out \"{}\" {} > /dev/null", tool.string(), out.string(), args);
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }

    fs::path temp;
};

TEST_F(ContentGeneratorTest, StageGeneratorRebuildsTheCommittedStagesByteForByte) {
    const fs::path first = Run("stagegen", "a", "--last 6");
    if (first.empty()) GTEST_SKIP() << "stagegen is not built next to the tests";
    const auto a = Tree(first);
    const auto b = Tree(Run("stagegen", "b", "--last 6"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << "two runs with the same seed differ";
    const fs::path committed = Assets() / "StageData";
    int compared = 0;
    for (const auto& [path, text] : a) {
        EXPECT_EQ(ReadAll(committed / path), text) << path << " differs from the committed file";
        ++compared;
    }
    // Stages 1..6 (one sub-stage each) and fourteen daily levels of one or two sub-stages.
    EXPECT_GE(compared, 6 + 14);
}

TEST_F(ContentGeneratorTest, SoundGeneratorRebuildsTheCommittedSoundsByteForByte) {
    const fs::path out = Run("soundgen", "sounds", "");
    if (out.empty()) GTEST_SKIP() << "soundgen is not built next to the tests";
    const auto made = Tree(out);
    int compared = 0;
    for (const auto& [path, bytes] : made) {
        EXPECT_EQ(ReadAll(Assets() / path), bytes) << path << " differs from the committed file";
        ++compared;
    }
    EXPECT_EQ(compared, 2 * 14);  // a clip and a definition per sound
}
