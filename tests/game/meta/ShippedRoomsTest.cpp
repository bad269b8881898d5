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

#include <set>

using namespace tn;

namespace metatest {

// Checks the shipped content in two passes: the manager first loads its rooms from the real assets
// folder and must log no problem, then the test parses the room and spot files itself. That second
// pass goes from room to spot to variant, gathering ids across the whole house and spot names per
// room, so that duplicates and spots nothing unlocks show up once a loop ends. The fixture pairs
// the real assets with an empty data directory, so saved progress plays no part in the result.
class ShippedRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Build files live under this path, so it has to be set before the manager loads its
        // rooms.
        Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
    }
    void TearDown() override { test::ResetWorld(); }

    test::TestDirectory data;
    test::LogCapture log;
};

TEST_F(ShippedRoomsTest, EveryRoomFollowsTheContentFormat) {
    const auto& names = Util::GetRoomNameArray();
    int present = 0;
    for (const std::string& name : names) present += Resources::Exists(MetaManager::ROOM_PATH + name) ? 1 : 0;
    ASSERT_EQ(present, 5) << "every room ships";

    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    // Checked before the direct reads below, so a problem logged here comes from the manager's own
    // loading.
    EXPECT_TRUE(log.Problems().empty()) << (log.Problems().empty() ? "" : log.Problems().front());
    // Declared outside the room loop because an id must be unique across all rooms, not just
    // within one.
    std::set<int> ids;
    for (size_t r = 0; r < names.size(); ++r) {
        const std::string& name = names[r];
        SCOPED_TRACE(name);
        const auto json = Resources::LoadJson(MetaManager::ROOM_PATH + name);
        // An ASSERT ends the whole test at the first file that cannot be read, while the EXPECT
        // checks let the remaining rooms report too.
        ASSERT_TRUE(json.has_value());
        const std::optional<RoomSO> room = RoomSO::FromJson(*json);
        ASSERT_TRUE(room.has_value());
        EXPECT_EQ(room->name, name);
        // Room indexes count from 1, so the first name in the array must carry index 1.
        EXPECT_EQ(room->index, static_cast<int>(r) + 1);
        EXPECT_FALSE(room->isBuildStarted);
        EXPECT_TRUE(room->metaBuildDataList.empty());
        // Content paths carry no extension; an empty result means neither an .svg nor a .png was
        // found.
        EXPECT_NE(Resources::ResolveFile(room->backdrop, {".svg", ".png"}), "") << room->backdrop;
        EXPECT_NE(Resources::ResolveFile("Sprites/RoomSprites/Collection/" + name, {".svg", ".png"}), "");
        ASSERT_FALSE(room->metaNameList.empty());

        // Read straight from the folders: the manager holds only the rooms in play.
        std::set<std::string> keys(room->metaNameList.begin(), room->metaNameList.end());
        std::set<std::string> reachable;  // open from the start, or the child of some spot
        EXPECT_EQ(keys.size(), room->metaNameList.size()) << "a spot is listed twice";
        for (size_t s = 0; s < room->metaNameList.size(); ++s) {
            const std::string& key = room->metaNameList[s];
            SCOPED_TRACE(key);
            const auto assets = Resources::LoadAllText(MetaManager::META_PATH + name + "/" + key);
            EXPECT_GE(assets.size(), 1u);
            EXPECT_LE(assets.size(), 3u);
            std::optional<MetaSO> first;
            for (const TextAsset& asset : assets) {
                SCOPED_TRACE(asset.name);
                const auto metaJson = Resources::LoadJson(asset.path);
                ASSERT_TRUE(metaJson.has_value());
                std::string why;
                const std::optional<MetaSO> meta = MetaSO::FromJson(*metaJson, asset.name, &why);
                ASSERT_TRUE(meta.has_value()) << why;
                // The first variant becomes the yardstick for the spot's shared level and open
                // state.
                if (!first) first = meta;
                EXPECT_EQ(meta->key, key);
                // Integer division ties an id to its room: 203 / 100 is 2, so it belongs to the
                // second room.
                EXPECT_EQ(meta->id / 100, static_cast<int>(r) + 1) << meta->id;
                EXPECT_TRUE(ids.insert(meta->id).second) << "id " << meta->id << " is used twice";
                EXPECT_EQ(meta->metaPrefab, "Objects/MetaPiece");
                EXPECT_NE(Resources::ResolveFile(meta->piece.sprite, {".svg", ".png"}), "") << meta->piece.sprite;
                // A variant's picture must have the same name as its file, in the room's own
                // sprite folder.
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
                    // A child name that is no spot lands here as well, so the final set comparison
                    // fails along with the check above.
                    reachable.insert(child);
                }
            }
            if (s == 0 && first) {
                // A room opens on its first spot; the house's very first spot after level 1.
                EXPECT_TRUE(first->buildData->canBuild);
                if (r == 0) {
                    EXPECT_EQ(first->minLevel, 1) << "the first spot opens after level 1";
                }
            }
        }
        // With spots Rug, Bed and Lamp, an open Rug that lists Bed and Lamp as children fills the
        // set; drop Lamp from that list and, unless it starts open, the sets differ.
        EXPECT_EQ(reachable, keys) << "every spot is open from the start or unlocked by another";
    }
}

} // namespace metatest
