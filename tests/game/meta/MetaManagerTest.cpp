// The room catalogue and its build state: shared flags, the spot choice and its level gate, child
// unlocking, room completion, and the pieces placed for started and unstarted rooms.
#include "game/meta/MetaFixture.h"

#include "common/PrefKeys.h"
#include "levelend/LevelClearPopup.h"
#include "player/GameData.h"
#include "render/SpriteRenderer.h"

#include <filesystem>

using namespace tn;

namespace metatest {

using MetaManagerTest = MetaTest;

MetaManager* MetaManagerTestStarted(MetaManager* m) {
    m->GetCurrentBuildingRoom()->isBuildStarted = true;
    m->SetMetaListDict(false);
    return m;
}

TEST_F(MetaManagerTest, CatalogueHasTheRoomsInPlayWithTheirSpotsInVariantOrder) {
    MakeUI();
    MetaManager* m = MakeManager();
    EXPECT_EQ(m->GetRoomCount(), 2);
    EXPECT_EQ(m->roomDict.size(), 2u);
    EXPECT_EQ(m->GetRoomName(), kLiam);
    EXPECT_EQ(m->GetNeedBuildCountPerRoom(), 3);
    EXPECT_EQ(m->GetNeedBuildCountPerRoom(2), 1);
    EXPECT_EQ(m->GetRoom(9)->name, kNoah);  // clamped into the rooms in play
    EXPECT_EQ(m->GetRoom(0)->name, kLiam);
    const auto& spots = m->DefinitionsOf(kLiam);
    ASSERT_EQ(spots.size(), 3u);
    ASSERT_EQ(spots[1].second.size(), 3u);
    EXPECT_EQ(spots[1].second[0].resourceName, "Bed_1");
    EXPECT_EQ(spots[1].second[2].resourceName, "Bed_3");
    EXPECT_EQ(spots[1].second[0].piece.height, 200);
    // The pre-placed old bed stands in for the spot; it is not a build.
    EXPECT_TRUE(spots[1].second[0].buildData->isDefaultSettingObj);
    EXPECT_FALSE(spots[1].second[0].buildData->isBuilt);
    // SetDatas loads once per run.
    m->roomDict.begin()->second->isBuildStarted = true;
    m->SetDatas();
    EXPECT_TRUE(m->roomDict.begin()->second->isBuildStarted);
}

TEST_F(MetaManagerTest, FlagSetThroughAVariantCopyIsSeenByTheRoomAndEveryLaterListing) {
    // A room saved before: copies share the records of the room's list.
    WriteBuildFile(kLiam, FileText(true, {"0100", "0100", "0001", "0000", "0000", "0000"}));
    MakeUI();
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    std::optional<MetaManager::MetaArray> offered = m->GetBuildableMetas();
    ASSERT_TRUE(offered.has_value());
    offered->at(1).buildData->isBuilt = true;
    EXPECT_TRUE(m->GetCurrentBuildingRoom()->metaBuildDataList[1]->isBuilt);
    m->SetMetaListDict(false);
    EXPECT_TRUE(m->FindMetas("Rug")->at(1).buildData->isBuilt);

    // A room never saved (no file, no backup): copies share the definitions' own records.
    std::filesystem::remove_all(data / "RoomBuildData");
    m->ResetDatasAfterLoadDatasFromCloud();
    MetaManagerTestStarted(m);
    m->FindMetas("Lamp")->at(0).buildData->canBuild = true;
    EXPECT_TRUE(m->DefinitionsOf(kLiam)[2].second[0].buildData->canBuild);
    m->SetMetaListDict(false);
    EXPECT_TRUE(m->FindMetas("Lamp")->at(0).buildData->canBuild);
}

TEST_F(MetaManagerTest, SpotListWalksUnlockedSpotsByLevelAndOffersNoPartlyLockedSpot) {
    MakeUI();
    MetaManager* m = MetaManagerTestStarted(MakeManager());
    auto first = m->GetBuildableMetas();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->front().key, "Rug");
    for (MetaSO& v : *first) v.buildData->isListedUp = true;
    EXPECT_FALSE(m->GetBuildableMetas().has_value());  // Bed and Lamp locked

    // Lamp (level 1) comes before Bed (level 2) though Bed is listed first; a Bed with one variant
    // still locked is never offered.
    for (const char* key : {"Bed", "Lamp"})
        for (const MetaSO& v : *m->FindMetas(key)) v.buildData->canBuild = true;
    m->FindMetas("Bed")->at(2).buildData->canBuild = false;
    auto next = m->GetBuildableMetas();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->front().key, "Lamp");
    next->front().buildData->isListedUp = true;
    EXPECT_FALSE(m->GetBuildableMetas().has_value());
    m->FindMetas("Bed")->at(2).buildData->canBuild = true;
    ASSERT_TRUE(m->GetBuildableMetas().has_value());
    EXPECT_EQ(m->GetBuildableMetas()->front().key, "Bed");

    // A new listing clears every card.
    m->SetMetaListDict(false);
    EXPECT_EQ(m->GetBuildableMetas()->front().key, "Rug");
}

TEST_F(MetaManagerTest, SomethingToBuildOnlyOnceTheSpotsLevelIsBelowTheNextLevelToPlay) {
    struct Case {
        int stageIndex;  // -1: never written
        bool expected;
    };
    const Case cases[] = {{-1, false}, {1, false}, {2, true}, {40, true}};
    MakeUI();
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 5);
    EXPECT_FALSE(m->IsBuildableMetaExist());  // an unstarted room has nothing listed
    MetaManagerTestStarted(m);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageIndex);
        if (c.stageIndex < 0) PlayerPrefs::DeleteKey(PrefKeys::StageIndex);
        else PlayerPrefs::SetInt(PrefKeys::StageIndex, c.stageIndex);
        EXPECT_EQ(m->IsBuildableMetaExist(), c.expected);
        EXPECT_EQ(LevelClearPopup::IsBuildableMetaExist(), c.expected) << "the clear screen's mark asks the catalogue";
    }
    // Built spots and locked ones do not count; a listed card does not hide the spot.
    for (const MetaSO& v : *m->FindMetas("Rug")) v.buildData->isListedUp = true;
    EXPECT_TRUE(m->IsBuildableMetaExist());
    m->FindMetas("Rug")->at(0).buildData->isBuilt = true;
    EXPECT_FALSE(m->IsBuildableMetaExist());
}

TEST_F(MetaManagerTest, BuildUnlocksEveryVariantOfEachChildSpotButARebuildDoesNot) {
    MakeUI();
    MetaManager* m = MetaManagerTestStarted(MakeManager());
    const MetaSO rug2 = m->FindMetas("Rug")->at(1);
    m->FindMetas("Rug")->at(0).buildData->isBuilt = true;
    m->BuildMeta(rug2, true);
    EXPECT_FALSE(m->FindMetas("Rug")->at(0).buildData->isBuilt);
    EXPECT_TRUE(m->FindMetas("Rug")->at(1).buildData->isBuilt);
    for (const char* key : {"Bed", "Lamp"})
        for (const MetaSO& v : *m->FindMetas(key)) EXPECT_FALSE(v.buildData->canBuild) << key;

    m->BuildMeta(m->FindMetas("Rug")->at(0), false);
    EXPECT_TRUE(m->FindMetas("Rug")->at(0).buildData->isBuilt);
    EXPECT_EQ(m->GetChildMetas({"Bed", "Lamp"}).size(), 4u);
    for (const MetaSO& child : m->GetChildMetas({"Bed", "Lamp"})) EXPECT_TRUE(child.buildData->canBuild) << child.resourceName;
}

TEST_F(MetaManagerTest, CompletedRoomGivesWayToTheNextButTheLastRoomStays) {
    struct Case {
        int roomIndex, built;
        bool advances;
        int roomAfter, builtAfter;
    };
    const Case cases[] = {
        {1, 2, false, 1, 2},  // one spot to go
        {1, 3, true, 2, 0},
        {2, 1, false, 2, 1},  // the last room in play (two rooms with 50 stages)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomIndex * 10 + c.built);
        MetaTestUIManager* ui = MakeUI(c.roomIndex, c.built);
        MetaManager* m = MakeManager();
        EXPECT_EQ(m->AdvanceRoomIfCompleted(ui->gameData), c.advances);
        EXPECT_EQ(ui->gameData.roomIndex, c.roomAfter);
        EXPECT_EQ(ui->gameData.builtCountInRoom, c.builtAfter);
        Object::DestroyImmediate(ui->gameObject());
    }
}

TEST_F(MetaManagerTest, StartedRoomStandsItsBuiltVariantsAndThePrePlacedPiecesOfOpenSpots) {
    HookLobby();
    WriteBuildFile(kLiam, FileText(true, {"0100", "1100", "0101", "0100", "0100", "0100"}));
    MakeUI();
    MetaManager* m = MakeManager();
    int rebuildButtons = 0;
    m->ActivateRebuildBtns = [&] { ++rebuildButtons; };
    m->SetMetaListDict(false);
    EXPECT_EQ(rebuildButtons, 1);
    ASSERT_EQ(lobby.room->children().size(), 1u);
    EXPECT_EQ(lobby.room->children()[0]->gameObject()->name, "Rug");
    ASSERT_EQ(lobby.preset->children().size(), 1u);
    ASSERT_TRUE(m->metaObjDict.count("Bed"));
    MetaBase* oldBed = m->metaObjDict["Bed"].Get();
    ASSERT_NE(oldBed, nullptr);
    EXPECT_FLOAT_EQ(oldBed->transform()->localPosition().y, -1.0f);  // -100 canvas units
    EXPECT_EQ(oldBed->GetComponent<SpriteRenderer>()->sortingOrder, 5);

    // The build popup hides the old bed, and shows it again when closed without a build.
    m->SetReplaceTargetMeta("Bed");
    EXPECT_FALSE(oldBed->gameObject()->activeSelf());
    m->ActivateReplacingObj(true);
    EXPECT_TRUE(oldBed->gameObject()->activeSelf());
    m->RemoveDefaultSettingObj("Bed");
    EXPECT_FALSE(m->replacingMeta);
    Engine::Step();
    EXPECT_TRUE(lobby.preset->children().empty());
}

TEST_F(MetaManagerTest, UnstartedRoomShowsItsPreviewThenStartingItMeltsThePreviewAndOpensTheRoom) {
    HookLobby();
    MakeUI();
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    // The old bed stands; the rug and the lamp wait for the preview.
    EXPECT_EQ(m->defaultSettingMetaList.size(), 1u);
    EXPECT_TRUE(lobby.room->children().empty());
    ASSERT_TRUE(static_cast<bool>(m->ShowWholeMetaDissolving));
    m->ShowWholeMetaDissolving();
    Engine::RunFrames(2);
    EXPECT_EQ(lobby.blocks, std::vector<float>{2.7f});
    Engine::RunFrames(60 * 3);
    EXPECT_EQ(lobby.room->children().size(), 2u);
    EXPECT_EQ(m->tempMetaList.size(), 3u);
    EXPECT_EQ(lobby.swipes, std::vector<int>{3});
    // Only the first preview ever turns the lobby to the daily bonus page. (Callers clear the room first.)
    for (Transform* parent : {lobby.room.Get(), lobby.preset.Get()})
        for (Transform* child : parent->children()) Object::Destroy(child->gameObject());
    Engine::Step();
    m->SetMetaListDict(true);
    Engine::RunFrames(60 * 3);
    EXPECT_EQ(lobby.swipes, std::vector<int>{3});

    m->MeltWholeMetasExcludePrebuildObjs();
    Engine::RunFrames(2);
    EXPECT_TRUE(m->GetCurrentBuildingRoom()->isBuildStarted);
    // Blocked past the listing and the spot list's opening: a press in between found no spots.
    EXPECT_GT(lobby.blocks.back(), MetaManager::START_WAIT_SECONDS + 0.2f);
    Engine::RunFrames(60 * 3);
    EXPECT_TRUE(lobby.room->children().empty());  // the preview melted away
    EXPECT_FALSE(m->ShowWholeMetaDissolving);
    EXPECT_EQ(m->metaListDict.size(), 3u);
    ASSERT_EQ(lobby.preset->children().size(), 1u);  // the old bed, now the started room's
    EXPECT_TRUE(m->metaObjDict.count("Bed"));
    m->SaveMetaBuildDatas();
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""),
              FileText(true, {"0100", "0100", "0001", "0000", "0000", "0000"}));
}

} // namespace metatest
