// The house's include rules, checked over the source tree: engine/ knows nothing of game/ or app/,
// game/ nothing of app/, and game/'s subsystem folders include only folders below them in the
// order written at the top of game/CMakeLists.txt.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// Every header and source file under `dir`.
std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    return out;
}

std::string TextOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The faults one a line, for a failure's message.
std::string Listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += "  " + f + "\n";
    return all;
}

std::vector<Include> IncludesUnder(const fs::path& dir) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const fs::path& file : SourcesUnder(dir)) {
        std::ifstream in(file);
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, quoted)) out.push_back({file, m[1]});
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

namespace {

// The process-wide std::function variables declared in `text` ("name" for each): a `static`,
// `inline` or `extern` std::function that any file can fill is a hook outside the one way up.
// Functions returning a std::function and members of an instance are not hooks.
std::vector<std::string> FunctionHooksIn(const std::string& source) {
    // Comments out first: their brackets and words are not code.
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    const std::string text = std::regex_replace(source, comments, " ");
    static const std::string kType = "std::function<";
    std::vector<std::string> hooks;
    for (size_t at = text.find(kType); at != std::string::npos; at = text.find(kType, at + 1)) {
        // The statement so far: back to the previous ';', '{' or '}'.
        const size_t open = text.find_last_of(";{}", at == 0 ? 0 : at - 1);
        const std::string before = text.substr(open == std::string::npos ? 0 : open + 1,
                                               at - (open == std::string::npos ? 0 : open + 1));
        static const std::regex keyword(R"(\b(static|inline|extern)\b)");
        if (!std::regex_search(before, keyword) || before.find('(') != std::string::npos) continue;
        size_t i = at + kType.size();
        for (int depth = 1; i < text.size() && depth > 0; ++i) {
            if (text[i] == '<') ++depth;
            else if (text[i] == '>') --depth;
        }
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '&')) ++i;
        const size_t nameStart = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        const std::string name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (!name.empty() && i < text.size() && (text[i] == ';' || text[i] == '=' || text[i] == '{'))
            hooks.push_back(name);
    }
    return hooks;
}

} // namespace

TEST(OneWayUp, TheHookScannerFindsProcessWideFunctionsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"class A { static inline std::function<void()> hook; };", {"hook"}},
        {"class A { static std::function<bool(int)> hook; };", {"hook"}},
        {"class A {\n    static inline std::function<void(bool on, std::function<void()> cb)>\n        loadScene;\n};",
         {"loadScene"}},
        {"inline std::function<void()>& Player() { static std::function<void()> player; return player; }",
         {"player"}},
        {"extern std::function<void()> g_hook;", {"g_hook"}},
        {"class A {\n    // asked at the clear (see Show(a, b))\n    static inline std::function<void()> hook;\n};", {"hook"}},
        {"inline std::function<int()> counter = [] { return 1; };", {"counter"}},
        {"class A { std::function<void()> callback; };", {}},
        {"class A { static std::function<bool()> IconArrived(int answer); };", {}},
        {"void Set(std::function<void()> cb); static void Go(std::function<void()> onArrival);", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionHooksIn(c.text), c.hooks) << c.text;
}

// A lower subsystem reaches a higher one only through an interface plugged into Uplink<I>: no
// process-wide std::function in game/ that any file could fill.
TEST(OneWayUp, GameKeepsNoStaticFunctionHooks) {
    const fs::path game = SourceRoot() / "game";
    std::vector<std::string> faults;
    for (const fs::path& file : SourcesUnder(game))
        for (const std::string& hook : FunctionHooksIn(TextOf(file)))
            faults.push_back(fs::relative(file, SourceRoot()).generic_string() + ": " + hook);
    EXPECT_TRUE(faults.empty()) << "hooks outside the one way up (make each an interface plugged into Uplink<I>, "
                                   "or a plain call where no layer is crossed):\n"
                                << Listed(faults);
}

// Every interface reached through Uplink<I> is one of the game's own, in a small header of its own
// named after it (game/<folder>/I<Name>.h), so a newcomer finds each way up by its name.
TEST(OneWayUp, EveryUplinkNamesAnInterfaceInItsOwnHeader) {
    const fs::path root = SourceRoot();
    static const std::regex uplink(R"(Uplink<\s*(\w+)\s*>)");
    std::vector<std::string> faults;
    for (const char* layer : {"game", "app"}) {
        for (const fs::path& file : SourcesUnder(root / layer)) {
            if (file.stem() == "Uplink") continue;  // the slot itself
            const std::string all = TextOf(file);
            for (std::sregex_iterator m(all.begin(), all.end(), uplink), end; m != end; ++m) {
                const std::string name = (*m)[1];
                bool found = false;
                for (const auto& folder : fs::directory_iterator(root / "game"))
                    found = found || fs::exists(folder.path() / (name + ".h"));
                if (name.size() < 2 || name[0] != 'I' || !found)
                    faults.push_back(fs::relative(file, root).generic_string() + ": Uplink<" + name + ">");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

// The look has one source: a palette colour is written only in app/templates/Theme.h, and every
// builder (and every game component, through fields its builder sets) reads it from there.
TEST(OneTheme, PaletteColoursAreWrittenOnlyInTheTheme) {
    const fs::path root = SourceRoot();
    static const std::regex literal(R"(FromRGB\s*\(\s*0x[0-9A-Fa-f]+)");
    std::vector<std::string> faults;
    for (const char* layer : {"game", "app"}) {
        for (const fs::path& file : SourcesUnder(root / layer)) {
            if (fs::relative(file, root).generic_string() == "app/templates/Theme.h") continue;
            std::ifstream in(file);
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                if (std::regex_search(line, literal))
                    faults.push_back(fs::relative(file, root).generic_string() + ":" + std::to_string(lineNo));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << "colours written outside the theme (read them from Theme.h):\n" << Listed(faults);
}
