// The rooms that ship with the game, read by the manager and checked against the content format.
#include "TestPaths.h"
#include "game/ResetWorld.h"
#include "core/Application.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "meta/MetaManager.h"
#include "resources/Resources.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace tn;

namespace metatest {

// Loads the shipped room and spot definitions from the asset folders and checks them as content,
// with nothing drawn and no lobby or UI made. The first test is the strict one: it walks the rooms
// in the order of Util::GetRoomNameArray, and a definition that is absent or doesn't parse fails
// there. The other three take the flat list from AllVariants, which passes over whatever doesn't
// load, and judge the pictures' titles, the pieces' placing and how the pre-placed pieces overlap.
// SetUp has to come first in each test, as it points Resources at the shipped assets; TearDown
// then resets the world for the next test.
class ShippedRoomsTest : public ::testing::Test {
protected:
    // The data path and the preferences both lie in this test's own directory. A failed ASSERT
    // here makes gtest skip the test body and still run TearDown.
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
    }
    // gtest calls this before the fixture's members are destroyed, so the world is reset while the
    // data directory and the log capture still exist.
    void TearDown() override { test::ResetWorld(); }

    // Every variant of every shipped room, read straight from the folders, with its picture's text.
    struct Variant {
        std::string room;
        MetaSO meta;
        std::string svg;
    };
    // A room or variant that fails to load is skipped without a word, since
    // EveryRoomFollowsTheContentFormat reports it. Callers therefore assert that they got
    // something, or a wrong asset root would let their loops pass with nothing checked.
    static std::vector<Variant> AllVariants() {
        std::vector<Variant> out;
        for (const std::string& name : Util::GetRoomNameArray()) {
            const auto json = Resources::LoadJson(MetaManager::ROOM_PATH + name);
            if (!json) continue;
            const std::optional<RoomSO> room = RoomSO::FromJson(*json);
            if (!room) continue;
            for (const std::string& key : room->metaNameList) {
                for (const TextAsset& asset : Resources::LoadAllText(MetaManager::META_PATH + name + "/" + key)) {
                    const auto metaJson = Resources::LoadJson(asset.path);
                    std::optional<MetaSO> meta = metaJson ? MetaSO::FromJson(*metaJson, asset.name) : std::nullopt;
                    if (!meta) continue;
                    // Only .svg is looked for, although the format test also takes a .png: the
                    // title can be read from SVG text alone, so a piece with just a .png ends up
                    // with an empty svg and fails the title check.
                    std::ifstream in(Resources::ResolveFile(meta->piece.sprite, {".svg"}));
                    std::stringstream text;
                    // When the file didn't open, nothing is inserted and text stays empty; the
                    // variant is still listed, so its placing is checked all the same.
                    text << in.rdbuf();
                    out.push_back({name, *meta, text.str()});
                }
            }
        }
        return out;
    }

    // What the picture says it is: the text of its <title>, "" when it has none.
    static std::string PictureTitle(const std::string& svg) {
        const size_t open = svg.find("<title>");
        const size_t close = svg.find("</title>");
        if (open == std::string::npos || close == std::string::npos || close < open) return "";
        // 7 is the length of "<title>". For "<title>old bed</title>" open is 0 and close is 14, so
        // 14 - 0 - 7 = 7 characters are taken from position 7: "old bed". A title tag with
        // attributes isn't found and gives "".
        return svg.substr(open + 7, close - open - 7);
    }

    // A spot's key in a title's words: "DeskLamp" -> "desk lamp".
    static std::string KeyWords(const std::string& key) {
        std::string out;
        for (char c : key) {
            // Each capital after the first character starts a new word, so a run of capitals falls
            // apart: "TVStand" gives "t v stand". The cast is needed because isupper and tolower
            // are undefined for negative char values.
            if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    }

    test::TestDirectory data;
    test::LogCapture log;
};

TEST_F(ShippedRoomsTest, EveryRoomFollowsTheContentFormat) {
    const auto& names = Util::GetRoomNameArray();
    int present = 0;
    for (const std::string& name : names) present += Resources::Exists(MetaManager::ROOM_PATH + name) ? 1 : 0;
    // Fatal, since the loop below expects a definition for each name.
    ASSERT_EQ(present, 5) << "every room ships";

    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    // Checked straight after SetDatas, before the test's own loading below could add lines to the
    // log.
    EXPECT_TRUE(log.Problems().empty()) << (log.Problems().empty() ? "" : log.Problems().front());
    std::set<int> ids;
    for (size_t r = 0; r < names.size(); ++r) {
        const std::string& name = names[r];
        SCOPED_TRACE(name);
        const auto json = Resources::LoadJson(MetaManager::ROOM_PATH + name);
        ASSERT_TRUE(json.has_value());
        const std::optional<RoomSO> room = RoomSO::FromJson(*json);
        ASSERT_TRUE(room.has_value());
        EXPECT_EQ(room->name, name);
        // The room's number is its place in the name array counted from 1, so reordering the names
        // means renumbering the rooms and, through the check on id / 100, their variants' ids.
        EXPECT_EQ(room->index, static_cast<int>(r) + 1);
        EXPECT_FALSE(room->isBuildStarted);
        EXPECT_TRUE(room->metaBuildDataList.empty());
        EXPECT_NE(Resources::ResolveFile(room->backdrop, {".svg", ".png"}), "") << room->backdrop;
        EXPECT_NE(Resources::ResolveFile("Sprites/RoomSprites/Collection/" + name, {".svg", ".png"}), "");
        ASSERT_FALSE(room->metaNameList.empty());

        // Read straight from the folders: the manager holds only the rooms in play.
        std::set<std::string> keys(room->metaNameList.begin(), room->metaNameList.end());
        // Filled from the variants of all spots before it is compared, so a child may be listed
        // earlier or later than the spot that opens it.
        std::set<std::string> reachable;  // open from the start, or the child of some spot
        EXPECT_EQ(keys.size(), room->metaNameList.size()) << "a spot is listed twice";
        for (size_t s = 0; s < room->metaNameList.size(); ++s) {
            const std::string& key = room->metaNameList[s];
            SCOPED_TRACE(key);
            const auto assets = Resources::LoadAllText(MetaManager::META_PATH + name + "/" + key);
            EXPECT_GE(assets.size(), 1u);
            EXPECT_LE(assets.size(), 3u);
            // The spot's first variant that loads is the yardstick for minLevel and canBuild; the
            // others must agree with it.
            std::optional<MetaSO> first;
            for (const TextAsset& asset : assets) {
                SCOPED_TRACE(asset.name);
                const auto metaJson = Resources::LoadJson(asset.path);
                ASSERT_TRUE(metaJson.has_value());
                std::string why;
                const std::optional<MetaSO> meta = MetaSO::FromJson(*metaJson, asset.name, &why);
                ASSERT_TRUE(meta.has_value()) << why;
                if (!first) first = meta;
                EXPECT_EQ(meta->key, key);
                // Integer division leaves the room number: ids 200 to 299 belong to the room with
                // r = 1. That leaves each room 100 ids for the variants of all its spots.
                EXPECT_EQ(meta->id / 100, static_cast<int>(r) + 1) << meta->id;
                EXPECT_TRUE(ids.insert(meta->id).second) << "id " << meta->id << " is used twice";
                EXPECT_EQ(meta->metaPrefab, "Objects/MetaPiece");
                EXPECT_NE(Resources::ResolveFile(meta->piece.sprite, {".svg", ".png"}), "") << meta->piece.sprite;
                EXPECT_EQ(meta->piece.sprite, "Sprites/MetaSprites/" + name + "/" + asset.name);
                EXPECT_GT(meta->piece.width, 0);
                EXPECT_GT(meta->piece.height, 0);
                EXPECT_EQ(meta->minLevel, first->minLevel) << "variants of a spot share its level";
                EXPECT_EQ(meta->buildData->canBuild, first->buildData->canBuild) << "a spot opens as a whole";
                EXPECT_FALSE(meta->buildData->isBuilt) << "nothing is built before the player builds it; a pre-placed piece stands there unbuilt";
                if (meta->buildData->canBuild) reachable.insert(key);
                for (const std::string& child : meta->childMetaKeyList) {
                    EXPECT_TRUE(keys.count(child)) << "child '" << child << "' is no spot of the room";
                    EXPECT_NE(child, key) << "a spot cannot unlock itself";
                    reachable.insert(child);
                }
            }
            // The count check above isn't fatal, so a spot with an empty folder gets here with
            // first unset; the test of first keeps it from being dereferenced.
            if (s == 0 && first) {
                // A room opens on its first spot; the house's very first spot after level 1.
                EXPECT_TRUE(first->buildData->canBuild);
                if (r == 0) {
                    EXPECT_EQ(first->minLevel, 1) << "the first spot opens after level 1";
                }
            }
        }
        // Comparing whole sets fails both ways: on a spot that nothing opens, and on a child key
        // that is no spot of the room.
        EXPECT_EQ(reachable, keys) << "every spot is open from the start or unlocked by another";
    }
}

TEST_F(ShippedRoomsTest, EveryPrePlacedPieceIsTheRoomsOldFurnitureAndNoPieceIsABox) {
    const std::vector<Variant> variants = AllVariants();
    ASSERT_FALSE(variants.empty());
    // Words that name junk rather than furniture: a room the player finishes never shows one.
    const std::set<std::string> junk = {"box", "boxes", "crate", "crates", "cardboard", "carton", "placeholder",
                                        "mattress", "sheet"};
    std::map<std::string, int> prePlacedPerSpot;
    std::map<std::string, int> newPerSpot;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.room + " " + v.meta.resourceName);
        const std::string title = PictureTitle(v.svg);
        ASSERT_FALSE(title.empty()) << "every piece's picture says what it is";
        std::istringstream words(title);
        // Words are split at white space and must match exactly, case included, which is why
        // plurals are listed beside their singulars.
        for (std::string word; words >> word;) EXPECT_FALSE(junk.count(word)) << "'" << title << "' is no furniture";
        const std::string spot = v.room + "/" + v.meta.key;
        if (v.meta.buildData->isDefaultSettingObj) {
            ++prePlacedPerSpot[spot];
            // For the key "DeskLamp" the title has to be exactly "old desk lamp", so renaming a
            // spot means retitling its old piece.
            EXPECT_EQ(title, "old " + KeyWords(v.meta.key)) << "the piece a new room stands with is its old furniture";
        } else {
            ++newPerSpot[spot];
            // rfind with position 0 can match only at the very start, so it gives 0 just when the
            // title begins with "old "; "gold lamp" passes.
            EXPECT_NE(title.rfind("old ", 0), 0u) << "'" << title << "': only the pre-placed piece is the old one";
        }
    }
    EXPECT_FALSE(prePlacedPerSpot.empty());
    for (const auto& [spot, count] : prePlacedPerSpot) {
        EXPECT_EQ(count, 1) << spot << ": one old piece per spot";
        // operator[] adds a zero for a spot that has no new piece, so a spot with nothing but its
        // old piece fails here. Spots without a pre-placed piece aren't visited by this loop.
        EXPECT_GE(newPerSpot[spot], 1) << spot << ": building there makes the room nicer";
    }
}

TEST_F(ShippedRoomsTest, EveryPieceStandsInsideTheRoomsFramingClearOfTheScreenEdge) {
    // The room picture is the 1080 x 1920 backdrop, origin at its centre; the lobby shows it whole at 9:16.
    constexpr float kHalfW = 540, kHalfH = 960;
    constexpr float kMargin = 16;  // 8 px at 540 x 960: nothing touches the edge
    const std::vector<Variant> variants = AllVariants();
    ASSERT_FALSE(variants.empty());
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.room + " " + v.meta.resourceName);
        const MetaPiece& p = v.meta.piece;
        EXPECT_GE(p.x - p.width / 2, -kHalfW + kMargin) << "left edge";
        // x and y are the piece's centre, so half its size is added or taken off. The limit is 540
        // - 16 = 524: a piece 200 wide may have its centre at x = 424 at most.
        EXPECT_LE(p.x + p.width / 2, kHalfW - kMargin) << "right edge";
        EXPECT_GE(p.y - p.height / 2, -kHalfH + kMargin) << "bottom edge";
        EXPECT_LE(p.y + p.height / 2, kHalfH - kMargin) << "top edge";
    }
}

TEST_F(ShippedRoomsTest, ThePrePlacedPiecesOfARoomLeaveEachOtherInSight) {
    // A new room shows only its pre-placed pieces; each must show at least half of its box past the
    // pieces drawn over it, or the player cannot tell it is there (an armchair in front of a low shelf).
    struct Box {
        std::string name;
        float x0, y0, x1, y1;
        int order;
    };
    // Grouped by room, since pieces of different rooms are never on screen together here and must
    // not count as covering each other.
    std::map<std::string, std::vector<Box>> perRoom;
    for (const Variant& v : AllVariants()) {
        if (!v.meta.buildData->isDefaultSettingObj) continue;
        const MetaPiece& p = v.meta.piece;
        perRoom[v.room].push_back({v.meta.resourceName, p.x - p.width / 2, p.y - p.height / 2, p.x + p.width / 2,
                                   p.y + p.height / 2, p.order});
    }
    ASSERT_FALSE(perRoom.empty());
    for (const auto& [room, boxes] : perRoom) {
        for (const Box& under : boxes) {
            SCOPED_TRACE(room + " " + under.name);
            // Count the box's covered area on a 4-unit grid, so overlaps of several pieces are not counted twice.
            int cells = 0, covered = 0;
            // Samples sit at the middle of each 4-unit cell, hence the start at 2. A box of 100 x
            // 40 gives 25 x 10 = 250 cells, of which at most 125 may be covered.
            for (float x = under.x0 + 2; x < under.x1; x += 4) {
                for (float y = under.y0 + 2; y < under.y1; y += 4) {
                    ++cells;
                    covered += std::any_of(boxes.begin(), boxes.end(), [&](const Box& over) {
                        // The strict comparison keeps a box from covering itself, and pieces of
                        // equal order don't count as covering one another. Whole rectangles are
                        // compared, so see-through corners of a picture count as covering too.
                        return over.order > under.order && x >= over.x0 && x <= over.x1 && y >= over.y0 && y <= over.y1;
                    });
                }
            }
            // A box no more than 2 units wide or high gets no sample at all, and 0 covered of 0
            // would pass the check below.
            ASSERT_GT(cells, 0);
            EXPECT_LE(covered * 2, cells) << covered * 100 / cells << "% of it is under another pre-placed piece";
        }
    }
}

} // namespace metatest
