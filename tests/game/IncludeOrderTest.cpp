// The house's include rules, checked over the source tree: engine/ knows nothing of game/ or app/,
// game/ nothing of app/, and game/'s subsystem folders include only folders below them in the
// order written at the top of game/CMakeLists.txt.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The parent of the test data folder. parent_path only drops the last component, so the macro must
// hold a path without a trailing slash, or this would give the data folder itself.
fs::path SourceRoot() { return fs::path(TN_TEST_DATA_DIR).parent_path(); }

// Takes the first line that starts with the tag and splits the rest at whitespace, so the whole
// order must stand on that one line, without commas. A tag that is indented does not count.
std::vector<std::string> SubsystemOrder() {
    std::ifstream in(SourceRoot() / "game" / "CMakeLists.txt");
    std::string line;
    const std::string tag = "# Subsystem order:";
    while (std::getline(in, line)) {
        if (line.rfind(tag, 0) != 0) continue;
        std::istringstream words(line.substr(tag.size()));
        std::vector<std::string> order;
        for (std::string w; words >> w;) order.push_back(w);
        return order;
    }
    // Reached when no line has the tag, and also when the file did not open; the caller asserts on
    // the empty result.
    return {};
}

struct Include {
    fs::path file;
    std::string target;  // as written: "board/TileBase.h"
};

// A scan of the text, line by line: includes in inactive #if branches count too, angle-bracket
// ones do not. A missing folder makes the iterator throw, so the test fails instead of passing on
// nothing.
std::vector<Include> IncludesUnder(const fs::path& dir) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::smatch m;
        // The match points into the line, so its group is copied into the result before the next
        // line is read.
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, quoted)) out.push_back({e.path(), m[1]});
    }
    return out;
}

// Without a slash, find gives npos and the whole string comes back: "board/TileBase.h" gives
// "board", "Foo.h" stays "Foo.h".
std::string FirstFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// The folder of `file` directly under `root` ("board" for game/board/TileBase.cpp).
std::string FolderUnder(const fs::path& root, const fs::path& file) {
    // generic_string puts forward slashes on every platform, which the split relies on.
    return FirstFolder(fs::relative(file, root).generic_string());
}

} // namespace

TEST(IncludeOrder, EveryGameFolderIsInTheOrderAndIncludesOnlyFoldersBelowIt) {
    const std::vector<std::string> order = SubsystemOrder();
    ASSERT_FALSE(order.empty()) << "game/CMakeLists.txt has no '# Subsystem order:' line";
    const fs::path game = SourceRoot() / "game";
    // The position in the order; a name that is not in it gets order.size(), above every listed
    // folder.
    auto rank = [&](const std::string& folder) {
        return static_cast<int>(std::find(order.begin(), order.end(), folder) - order.begin());
    };
    std::vector<std::string> faults;
    for (const auto& e : fs::directory_iterator(game))
        if (e.is_directory() && rank(e.path().filename().string()) == static_cast<int>(order.size()))
            faults.push_back("folder game/" + e.path().filename().string() + " is not in the order");
    for (const Include& inc : IncludesUnder(game)) {
        const std::string from = FolderUnder(game, inc.file);
        const std::string to = FirstFolder(inc.target);
        // Headers from outside game/ drop out here, as long as game/ has no folder with the same
        // first name.
        if (from == to || !fs::is_directory(game / to) || inc.target.find('/') == std::string::npos) continue;
        // With the order "a b", a file in b may include a (0 > 1 is false), but one in a may not
        // include b (1 > 0).
        if (rank(to) > rank(from))
            faults.push_back(fs::relative(inc.file, SourceRoot()).generic_string() + " includes \"" + inc.target +
                             "\": " + to + " comes after " + from);
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        return all;
    }();
}

TEST(IncludeOrder, LayersPointDownOnly) {
    const fs::path root = SourceRoot();
    struct Rule {
        const char* layer;
        std::vector<std::string> forbidden;  // top folders of the tree that it must not include
    };
    // Only the first folder of the written path is compared, so game/'s subfolders are named one
    // by one; a folder left out of a list is not caught.
    const Rule rules[] = {
        {"engine", {"game", "app", "board", "ingame", "player", "uiframework", "levelend", "meta", "lobby",
                    "economy", "services", "support", "common", "cli", "driver", "scenes", "templates"}},
        {"game", {"app", "cli", "driver", "scenes", "templates", "autoplay", "gallery"}},
    };
    std::vector<std::string> faults;
    for (const Rule& rule : rules) {
        for (const Include& inc : IncludesUnder(root / rule.layer)) {
            const std::string to = FirstFolder(inc.target);
            if (std::find(rule.forbidden.begin(), rule.forbidden.end(), to) != rule.forbidden.end())
                faults.push_back(fs::relative(inc.file, root).generic_string() + " includes \"" + inc.target + "\"");
        }
    }
    // The lambda runs only on failure and lists all the faults at once.
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        return all;
    }();
}
