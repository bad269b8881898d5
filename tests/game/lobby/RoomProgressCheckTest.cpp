// The record and the rooms agree: the current room's build file is saved with every record save,
// and at lobby entry the record's room and built count are taken from the rooms.
#include "game/meta/MetaFixture.h"

#include "lobby/RoomProgressCheck.h"
#include "meta/RoomBuildFile.h"
#include "player/GameDataFile.h"

#include <optional>

using namespace metatest;

namespace {

using RoomProgressFixture = MetaTest;

// Flags per variant of Liam's room: Rug_1, Rug_2, Bed_1 (pre-placed), Bed_2, Bed_3, Lamp_1.
struct RoomProgressCase {
    const char* name;
    // What the record claims before the check; wantRoom and wantBuilt are what it must say
    // afterwards.
    int roomIndex;
    int built;
    std::optional<std::string> liamFile;  // none: the room was never saved
    int wantRoom;
    int wantBuilt;
};

TEST_F(RoomProgressFixture, TheRecordsPlaceIsTakenFromTheRooms) {
    const std::string none = "0100";
    const std::string built = "1100";
    const std::string preset = "0101";
    // Worked through for "count behind the room": Rug_2, Bed_3 and Lamp_1 are built, one in each
    // of the three spots, so the count is 3. The preset Bed_1 adds nothing, which is why the case
    // with only that piece gives 0.
    const RoomProgressCase cases[] = {
        {"no room 0", 0, 0, std::nullopt, 1, 0},
        {"beyond the last room", 9, 0, std::nullopt, 2, 0},
        {"agrees", 1, 1, FileText(true, {built, none, preset, none, none, none}), 1, 1},
        {"count behind the room", 1, 0, FileText(true, {none, built, preset, none, built, built}), 1, 3},
        {"count ahead of the room", 1, 3, FileText(true, {built, none, preset, none, none, none}), 1, 1},
        {"a pre-placed piece is not a build", 1, 1, FileText(true, {none, none, preset, none, none, none}), 1, 0},
        {"unstarted room", 1, 2, FileText(false, {}), 1, 0},
        {"never saved, count left over", 1, 2, std::nullopt, 1, 0},
    };
    for (const RoomProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's build files; otherwise a case without a file would find the
        // one written before it.
        tn::Files::DeleteRecursive(data / "RoomBuildData");
        if (c.liamFile) WriteBuildFile(kLiam, *c.liamFile);
        MetaManager* m = MakeManager();
        m->ResetDatasAfterLoadDatasFromCloud();  // read this case's files
        GameData record;
        record.roomIndex = c.roomIndex;
        record.builtCountInRoom = c.built;
        // An unrelated field, which must come through untouched.
        record.coin = 4321;
        const bool changed = RoomProgressCheck::Apply(record, *m);
        EXPECT_EQ(record.roomIndex, c.wantRoom);
        EXPECT_EQ(record.builtCountInRoom, c.wantBuilt);
        // The return value reports a real change: false for "agrees", where room and count already
        // match, and true for a corrected room or count.
        EXPECT_EQ(changed, c.roomIndex != c.wantRoom || c.built != c.wantBuilt);
        EXPECT_EQ(record.coin, 4321);
    }
}

TEST_F(RoomProgressFixture, ALobbyWithoutAManagerHasTheRecordFileMended) {
    WriteBuildFile(kLiam, FileText(true, {"1100", "0100", "0101", "0100", "0100", "0100"}));
    GameData record;
    record.roomIndex = 1;
    // Deliberately too high: the file above has only Rug_1 built, so the count must come back as
    // 1.
    record.builtCountInRoom = 5;
    record.coin = 777;
    ASSERT_TRUE(GameDataFile::Save(data / "GameData.txt", record));
    MakeManager();
    // Without a manager there is no record in memory to correct, so the result is read back from
    // the saved file.
    RoomProgressCheck::AtLobbyEntry(nullptr);
    GameDataFile::LoadResult back = GameDataFile::Load(data / "GameData.txt");
    EXPECT_EQ(back.data.builtCountInRoom, 1);
    EXPECT_EQ(back.data.coin, 777);
}

TEST_F(RoomProgressFixture, SavingTheRecordSavesTheCurrentRoomsBuildFile) {
    WriteBuildFile(kLiam, FileText(true, {"0100", "0100", "0101", "0000", "0000", "0000"}));
    MetaManager* m = MakeManager();
    HookLobby();
    MetaTestUIManager* ui = MakeUI(1, 0);
    // Fills the list that FindMetas searches in the next line.
    m->SetMetaListDict(false);
    const MetaManager::MetaArray* rug = m->FindMetas("Rug");
    ASSERT_NE(rug, nullptr);
    // The second rug variant, Rug_2, which is entry 1 in the build file's order.
    m->BuildMeta(rug->at(1), false);
    ui->gameData.builtCountInRoom = 1;
    ui->SaveData();

    RoomBuildFile::LoadResult file = RoomBuildFile::Load(BuildFile(kLiam));
    // Stops the test here on a short list, before entries 1 and 5 are indexed.
    ASSERT_EQ(file.data.metaBuildDataList.target.size(), static_cast<size_t>(kLiamVariants));
    EXPECT_TRUE(file.data.metaBuildDataList.target[1].isBuilt) << "the build saved with the record";
    // Entry 5 is Lamp_1, whose flags were all 0 in the file written above, so this one was set by
    // building the rug.
    EXPECT_TRUE(file.data.metaBuildDataList.target[5].canBuild) << "and the spot it unlocked";
    GameDataFile::LoadResult record = GameDataFile::Load(data / "GameData.txt");
    // The saved count must equal the one worked out from the rooms, which is the agreement the
    // entry check relies on.
    EXPECT_EQ(record.data.builtCountInRoom, RoomProgressCheck::BuiltSpots(*m, *m->GetCurrentBuildingRoom()));
}

}  // namespace
