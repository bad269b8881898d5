/*
 * Run writes a test's commands to a script file, starts the game through the shell and turns its
 * standard output, line by line, into JSON replies, so reply i answers command i as long as the
 * game prints one line for each. SetUp makes a root directory for the test, which holds the data,
 * the overlay, the script and the captured standard error. Run does not clear the data directory,
 * so a second Run in one test starts from what the first wrote.
 */
#pragma once
// Runs the real game headless with a driver script, a fresh data directory and optional assets
// overlay, and hands back every JSON reply.
#include <gtest/gtest.h>
#include "TestPaths.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace scenario {

struct Result {
    // Stays -1 when the pipe cannot be opened or the shell did not exit normally.
    int exitCode = -1;
    std::vector<nlohmann::json> replies;
    std::string log;  // standard error
    // Needs at least one reply, since back() of an empty vector is undefined.
    const nlohmann::json& Last() const { return replies.back(); }
};

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(::testing::TempDir()) /
               ("scenario-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        dataDir = root / "data";
        overlay = root / "overlay";
        std::filesystem::create_directories(dataDir);
        std::filesystem::create_directories(overlay);
    }
    void TearDown() override {
        // A failed test keeps its directory, with the script and the log, to look into.
        if (!HasFailure()) std::filesystem::remove_all(root);
    }

    void WriteFile(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // One command a line; extra options after the defaults.
    Result Run(const std::string& script, const std::string& extraArgs = "") {
        std::filesystem::path scriptFile = root / "script.txt";
        WriteFile(scriptFile, script);
        std::filesystem::path errFile = root / "stderr.txt";
        std::string cmd = std::string(TN_TRIPLENEST_EXE) + " --headless --data-dir '" + dataDir.string() +
                          "' --assets-overlay '" + overlay.string() + "' --script '" + scriptFile.string() + "' " +
                          extraArgs + " 2>'" + errFile.string() + "'";
        Result r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // Comes after reading to the end of the output: a game still writing to a full pipe would
        // block.
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = ReadFile(errFile);
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            // With exceptions off, a bad line becomes a discarded value: it fails the test and is
            // left out, so the later replies move up one index.
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON on stdout: " << line;
            if (!j.is_discarded()) r.replies.push_back(std::move(j));
        }
        return r;
    }

    std::filesystem::path root, dataDir, overlay;
};

// The build file of the first room (Liam's) with its first `builtSpots` spots built (the first
// variant of each) and every spot unlocked.
inline std::string FirstRoomBuildFile(int builtSpots) {
    // One flat list, spot after spot: with 3 built spots, entries 0, 2 and 5 of the 27 are built.
    nlohmann::json target = nlohmann::json::array();
    const int variants[] = {2, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int spot = 0; spot < 12; ++spot)
        for (int v = 0; v < variants[spot]; ++v)
            target.push_back({{"isBuilt", spot < builtSpots && v == 0}, {"canBuild", true}, {"isListedUp", false},
                              {"isDefaultSettingObj", false}});
    return nlohmann::json{{"isCleaned", true}, {"metaBuildDataList", {{"target", target}}}}.dump();
}

} // namespace scenario
