/*
 * Checks how resource paths turn into files: which extension and which folder win, what a folder
 * listing contains, which paths are refused and how JSON is read. Each test writes small files
 * under a temporary root and two mod folders, adds those as overlays where needed, and compares
 * what the loaders return. Captured log messages are counted too, because whether a failed lookup
 * reports a problem is part of the behaviour being checked.
 */
#include "core/Engine.h"
#include "resources/Resources.h"

#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace {

using tn::Resources;

class ResourcesTest : public testing::Test {
protected:
    // The root and the overlays are static state that outlives a test, so each test starts from
    // its own root with no overlays.
    void SetUp() override {
        Resources::SetRoot(root);
        Resources::ClearOverlays();
    }
    void TearDown() override { tn::Engine::ResetContext(); }

    std::vector<std::string> Paths(const std::vector<tn::TextAsset>& assets) {
        std::vector<std::string> paths;
        for (const tn::TextAsset& asset : assets) paths.push_back(asset.path);
        return paths;
    }

    // Must stay declared before the three paths below: members are initialised in order of
    // declaration, and the paths are built from it.
    tn::test::TestDirectory dir;
    tn::test::LogCapture log;
    const std::string root = dir / "root";
    const std::string modA = dir / "modA";
    const std::string modB = dir / "modB";

private:
};

// Does not use the fixture, whose SetUp would replace the very root being checked.
TEST(ResourcesDefaults, RootIsTheConfiguredAssetFolder) { EXPECT_EQ(Resources::Root(), TN_DEFAULT_ASSETS_DIR); }

TEST_F(ResourcesTest, LoadTextTriesNoExtensionThenTxtJsonCsv) {
    const struct {
        std::vector<const char*> files;
        std::optional<std::string> loaded;
    } cases[] = {
        {{"a"}, "a"},
        {{"a.txt"}, "a.txt"},
        {{"a.json"}, "a.json"},
        {{"a.csv"}, "a.csv"},
        {{"a.csv", "a.json", "a.txt", "a"}, "a"},
        {{"a.csv", "a.json", "a.txt"}, "a.txt"},
        {{"a.csv", "a.json"}, "a.json"},
        {{"a.md", "a.png"}, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string folder = "case" + std::to_string(i);
        // Each file holds its own name, so the loaded text tells which file was chosen, and each
        // case has a folder of its own so that files of earlier cases cannot answer.
        for (const char* file : cases[i].files) dir.Write("root/" + folder + "/" + file, file);
        EXPECT_EQ(Resources::LoadText(folder + "/a"), cases[i].loaded) << folder;
    }
    EXPECT_EQ(log.Problems().size(), 1u); // the missing one
}

// The folder counts before the extension: modB's csv beats modA's txt, although txt comes first
// within one folder. A name the overlays lack still falls through to the root.
TEST_F(ResourcesTest, OverlaysAreSearchedBeforeTheRootLatestFirst) {
    dir.Write("root/cfg.txt", "root");
    dir.Write("root/only_root.json", "root only");
    dir.Write("modA/cfg.txt", "A");
    dir.Write("modB/cfg.csv", "B"); // a weaker extension, but in a folder searched earlier
    Resources::AddOverlay(modA);
    EXPECT_EQ(Resources::LoadText("cfg"), "A");
    Resources::AddOverlay(modB);
    EXPECT_EQ(Resources::LoadText("cfg"), "B");
    EXPECT_EQ(Resources::LoadText("only_root"), "root only");
    Resources::ClearOverlays();
    EXPECT_EQ(Resources::LoadText("cfg"), "root");
}

TEST_F(ResourcesTest, LoadAllTextRecursesMergesOverlaysAndSorts) {
    dir.Write("root/levels/level_2.json", "root 2");
    dir.Write("root/levels/level_10.json", "10");
    dir.Write("root/levels/world1/a.txt", "w1a");
    dir.Write("root/levels/world1/1", "no extension");  // sub-stage files may have none
    dir.Write("root/levels/dup.csv", "dup csv");
    dir.Write("root/levels/dup.txt", "dup txt");
    dir.Write("root/levels/notes.md", "not text");
    dir.Write("root/levels/.hidden.json", "hidden");
    dir.Write("root/levels/.git/x.txt", "hidden folder");
    dir.Write("root/other/x.txt", "elsewhere");
    dir.Write("modA/levels/level_2.csv", "mod 2");
    dir.Write("modA/levels/extra.csv", "extra");
    Resources::AddOverlay(modA);

    const std::vector<tn::TextAsset> all = Resources::LoadAllText("levels");
    // Sorted as text and not as numbers, so level_10 comes before level_2. A path appears once
    // however many files match it: dup takes the txt over the csv, and level_2 comes from the
    // overlay. The md file and everything under a dot name are left out.
    const std::vector<std::string> expected = {"levels/dup", "levels/extra", "levels/level_10", "levels/level_2",
                                               "levels/world1/1", "levels/world1/a"};
    ASSERT_EQ(Paths(all), expected);
    EXPECT_EQ(all[0].text, "dup txt");
    EXPECT_EQ(all[3].text, "mod 2");
    EXPECT_EQ(all[3].name, "level_2");
    EXPECT_EQ(all[4].name, "1");
    EXPECT_EQ(all[4].text, "no extension");
    EXPECT_EQ(all[5].name, "a");
    EXPECT_EQ(all[5].text, "w1a");
    // Each asset is what LoadText returns for its path.
    for (const tn::TextAsset& asset : all) EXPECT_EQ(Resources::LoadText(asset.path), asset.text) << asset.path;

    // A slash at the end changes nothing, and the paths do not get a second one.
    EXPECT_EQ(Paths(Resources::LoadAllText("levels/")), expected);
    EXPECT_EQ(Paths(Resources::LoadAllText("levels/world1")), (std::vector<std::string>{"levels/world1/1", "levels/world1/a"}));
    // An empty name lists from the top of the root, which adds just other/x to the six under
    // levels.
    EXPECT_EQ(Resources::LoadAllText("").size(), expected.size() + 1);
    EXPECT_TRUE(log.Problems().empty());
    // A folder found nowhere gives an empty list and, unlike the calls before it, one logged
    // problem.
    EXPECT_TRUE(Resources::LoadAllText("nowhere").empty());
    EXPECT_EQ(log.Problems().size(), 1u);
}

TEST_F(ResourcesTest, PathsLeavingTheAssetFolderAreRejected) {
    // The target really exists, so an empty result means that the path was refused and not merely
    // that the file was missing.
    dir.Write("secret.txt", "outside");  // reachable as root/../secret
    dir.Write("root/a/b.txt", "inside"); // so "a/.." would name a real folder
    Resources::AddOverlay(modA);
    // Covers climbing out at the start and in the middle, a bare "..", and absolute paths. "a/.."
    // would end at the root itself and is refused all the same.
    for (const std::string& path : std::vector<std::string>{"../secret", "a/../../secret", "..", "a/..", "/etc/passwd", dir / "secret"}) {
        SCOPED_TRACE(path);
        // Emptied for each path, so that the count of five below belongs to this path alone.
        log.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadJson(path), std::nullopt);
        EXPECT_EQ(Resources::ResolveFile(path, {".txt"}), "");
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_TRUE(Resources::LoadAllText(path).empty());
        ASSERT_EQ(log.Problems().size(), 5u); // one per call
        EXPECT_NE(log.Problems()[0].find("rejected"), std::string::npos) << log.Problems()[0];
    }
    // Dots that are not a ".." step are ordinary names.
    dir.Write("root/v1..2/a..b.txt", "dots");
    EXPECT_EQ(Resources::LoadText("v1..2/a..b"), "dots");
}

TEST_F(ResourcesTest, LoadJsonParsesInOrderAndNamesABadFile) {
    dir.Write("root/defs/good.json", R"({"z":1,"a":[true]})");
    const std::string bad = dir.Write("root/defs/bad.json", R"({"z":1,)");
    const std::optional<tn::Json> good = Resources::LoadJson("defs/good");
    // The lines below read through the optional, so the test must stop here if it is empty.
    ASSERT_TRUE(good);
    // The keys keep the order of the file: "z" was written first, whereas a sorted map would begin
    // with "a".
    EXPECT_EQ(good->begin().key(), "z");
    EXPECT_EQ((*good)["a"][0], true);
    EXPECT_TRUE(log.Problems().empty());

    EXPECT_EQ(Resources::LoadJson("defs/bad"), std::nullopt);
    ASSERT_EQ(log.Problems().size(), 1u);
    // The message must hold the full path of the broken file, so that whoever wrote it can find
    // it.
    EXPECT_NE(log.Problems()[0].find(bad), std::string::npos) << log.Problems()[0];
    EXPECT_EQ(Resources::LoadJson("defs/missing"), std::nullopt);
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(ResourcesTest, ResolveFileAndExistsForBinaryAssets) {
    // The contents are not real images or sounds; these calls only look for files and never decode
    // them.
    const std::string png = dir.Write("root/sprites/tile.png", "png");
    const std::string svg = dir.Write("modA/sprites/tile.svg", "svg");
    dir.Write("root/sounds/pop.wav", "wav");
    Resources::AddOverlay(modA);

    EXPECT_EQ(Resources::ResolveFile("sprites/tile", {".svg", ".png"}), svg);
    EXPECT_EQ(Resources::ResolveFile("sprites/tile", {".png", ".svg"}), svg); // overlay folder first
    // An extension may be given without its dot. The overlay has no png here, so the root's file
    // is found.
    EXPECT_EQ(Resources::ResolveFile("sprites/tile", {"png"}), png);
    EXPECT_EQ(Resources::ResolveFile("sounds/pop", {".ogg", ".wav"}), dir / "root/sounds/pop.wav");
    // A name that already carries its extension is found as it stands, even though .wav is not
    // among those asked for.
    EXPECT_EQ(Resources::ResolveFile("sounds/pop.wav", {".ogg"}), dir / "root/sounds/pop.wav");
    EXPECT_EQ(Resources::ResolveFile("sprites/none", {".svg", ".png"}), "");
    // Looking for a file that is not there logs nothing here, while LoadText reports a missing
    // one.
    EXPECT_TRUE(log.Problems().empty());

    EXPECT_TRUE(Resources::Exists("sprites/tile"));
    EXPECT_TRUE(Resources::Exists("sounds/pop"));
    EXPECT_TRUE(Resources::Exists("sounds/pop.wav"));
    // The start of a file's name is not enough; the whole name has to match.
    EXPECT_FALSE(Resources::Exists("sprites/til"));
    EXPECT_FALSE(Resources::Exists("sprites")); // a folder is not an asset
    EXPECT_FALSE(Resources::Exists("nowhere/tile"));
}

} // namespace
