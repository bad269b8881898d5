// The build history and the collection: the rebuild of a finished room spot by spot (its first built
// variant, 0.3 s apart, then 2.2 s), the 50-coin room reward after a completion and the close that
// lists the current room again; a replay from a collection card that leaves every build flag as it
// was; and the cards' progress, lock and finished look as the player moves through the rooms.
#include "MetaFixture.h"

#include "common/eRewardType.h"
#include "meta/CollectionUI.h"
#include "meta/MetaBase.h"
#include "meta/RoomUI.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "render/SpriteRenderer.h"
#include "resources/Templates.h"
#include "templates/CollectionTemplate.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/ShowBuildHistoryTemplate.h"
#include "ui/Canvas.h"
#include "uiframework/RewardPopup.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace tn;

namespace metatest {

class HistoryTestUIManager : public MetaTestUIManager {
public:
    void SetCanvas(Transform* canvas) { rootCvs = canvas; }
    void Adopt(const std::string& name, PopupScreen* popup) { popupDict[name] = popup; }
};

// The lobby as the history and the collection reach it, recording what they ask.
class HistoryTestLobby : public MetaTestLobby {
public:
    void FadeCvsShowHistory(bool on) override { fades.push_back(on); }
    void WholeUIInteractableOn(bool on) override { wholeUI.push_back(on); }
    EventToken SubscribeUpdateBuildUIs(std::function<void()> handler) override { return updateBuildUIs += handler; }
    void UnsubscribeUpdateBuildUIs(EventToken token) override { updateBuildUIs -= token; }

    std::vector<bool> fades;
    std::vector<bool> wholeUI;
    Event<> updateBuildUIs;
};

// A piece seen under the room parent: its spot, its variant (the drawing order is the variant's id
// in these rooms) and when it first stood there.
struct HistoryPiece {
    std::string key;
    int variant = 0;
    float at = 0;
};

class ShowBuildHistoryTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        root.Write("Localization/en.json", R"({"public_1_roomName":"Liam's Room","public_2_roomName":"Noah's Room"})");
        // Each variant draws at an order equal to its id, so the tests can tell which one stands.
        for (const auto& [path, id] : std::vector<std::pair<std::string, int>>{
                 {"Meta/Liam's room/Rug/Rug_1.json", 101}, {"Meta/Liam's room/Rug/Rug_2.json", 102},
                 {"Meta/Liam's room/Bed/Bed_1.json", 103}, {"Meta/Liam's room/Bed/Bed_2.json", 104},
                 {"Meta/Liam's room/Bed/Bed_3.json", 105}, {"Meta/Liam's room/Lamp/Lamp_1.json", 106},
                 {"Meta/Noah's room/Desk/Desk_1.json", 201}}) {
            std::string text = *Resources::LoadText(path.substr(0, path.size() - 5));
            const size_t at = text.find("\"order\":5");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 9, fmt::format("\"order\":{}", id));
            root.Write(path, text);
        }
        RewardPopupTemplate::Register();
        CollectionTemplate::Register();
        lobby.room = GameObject::Create("RoomTrm")->transform();
        lobby.preset = GameObject::Create("DefaultSettingRoomTrm")->transform();
        Uplink<IMetaLobby>::Plug(&lobby);
    }

    void TearDown() override {
        Uplink<IMetaLobby>::Plug(nullptr);
        MetaTest::TearDown();
    }

    // Liam's room finished: the second rug, the third bed (over the pre-placed old one) and the lamp.
    static std::string FinishedLiam() { return FileText(true, {"0100", "1100", "0101", "0100", "1100", "1100"}); }

    // The lobby's UI manager with its canvas, the reward popup and the history overlay.
    void MakeLobbyUI(int roomIndex, int built) {
        ui = GameObject::Create("UIManager")->AddComponent<HistoryTestUIManager>();
        ui->gameData.roomIndex = roomIndex;
        ui->gameData.builtCountInRoom = built;
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        ui->SetCanvas(canvas->transform());
        ui->SetPopupDict();
        history = ShowBuildHistoryTemplate::Build(canvas->transform());
        ui->Adopt(ShowBuildHistoryPopup::NAME, history);
        canvasTrm = canvas->transform();
    }

    std::vector<MetaBase*> PiecesUnder(Transform* parent) const {
        std::vector<MetaBase*> pieces;
        for (Transform* child : parent->children())
            if (!child->gameObject()->IsDestroying())
                if (auto* piece = child->GetComponent<MetaBase>()) pieces.push_back(piece);
        return pieces;
    }

    // Runs `seconds` of frames, noting each piece the first time it stands under the room parent.
    void RunNoting(float seconds, std::vector<HistoryPiece>& seen, float& clock) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            for (MetaBase* piece : PiecesUnder(lobby.room.Get())) {
                const std::string key = piece->gameObject()->name;
                if (std::none_of(seen.begin(), seen.end(), [&](const HistoryPiece& p) { return p.key == key; }))
                    seen.push_back({key, piece->GetComponent<SpriteRenderer>()->sortingOrder, clock});
            }
            Engine::Step();
            clock += 1.0f / 60;
        }
    }

    static bool Click(Button* button) {
        if (!button || !button->interactable || !button->gameObject()->activeInHierarchy()) return false;
        button->onClick.Invoke();
        return true;
    }

    // Every build flag of every room, as the manager holds them.
    static std::map<std::string, std::vector<MetaBuildData>> Flags(MetaManager* m) {
        std::map<std::string, std::vector<MetaBuildData>> flags;
        for (const auto& [name, room] : m->roomDict)
            for (const auto& record : room->metaBuildDataList) flags[name].push_back(*record);
        for (const auto& [key, metas] : m->metaListDict)
            for (const MetaSO& meta : metas) flags["listed"].push_back(*meta.buildData);
        return flags;
    }

    HistoryTestLobby lobby;
    HistoryTestUIManager* ui = nullptr;
    ShowBuildHistoryPopup* history = nullptr;
    Transform* canvasTrm = nullptr;
};

TEST_F(ShowBuildHistoryTest, ACompletedRoomRebuildsSpotBySpotThenPaysFiftyCoinsAndClosingShowsTheNextRoom) {
    WriteBuildFile(kLiam, FinishedLiam());
    MakeLobbyUI(1, 3);
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    Engine::Step();
    ASSERT_EQ(PiecesUnder(lobby.room.Get()).size(), 3u) << "the finished room stands in the lobby";
    int closed = 0;
    ui->SetIsAnyActing(true, "ShowBuildHistoryTest");  // the completing build holds the lobby busy until the history closes
    m->metaListDict.front().second.front().buildData->isListedUp = true;  // a card left in the spot list

    history->Set(*m->GetCurrentBuildingRoom(), true);
    history->callback = [&closed] { ++closed; };
    history->ScreenOn(true, 0.25f);
    // The completing build advances the room number once the history has opened.
    ui->gameData.roomIndex = 2;
    ui->gameData.builtCountInRoom = 0;
    EXPECT_FALSE(m->metaListDict.front().second.front().buildData->isListedUp) << "the spot list is cleaned";
    EXPECT_EQ(lobby.fades, std::vector<bool>{false});
    EXPECT_FALSE(lobby.preset->gameObject()->activeSelf());
    Button* exit = history->ExitButton();
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->interactable);
    EXPECT_FLOAT_EQ(exit->transform()->localScale().x, 0);
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), FinishedLiam()) << "the finished room is saved as it stands";

    std::vector<HistoryPiece> seen;
    float clock = 0;
    RunNoting(0.95f, seen, clock);
    ASSERT_EQ(seen.size(), 3u);
    const std::vector<std::pair<std::string, int>> expected = {{"Rug", 102}, {"Bed", 105}, {"Lamp", 106}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(seen[i].key, expected[i].first);
        EXPECT_EQ(seen[i].variant, expected[i].second) << "the spot's built variant";
        EXPECT_NEAR(seen[i].at, 0.3f * static_cast<float>(i), 0.05f) << "0.3 s apart";
    }
    EXPECT_TRUE(PiecesUnder(lobby.preset.Get()).empty()) << "no pre-placed piece during the history";

    // 0.3 s after the last spot and 2.2 s more, the reward popup opens with the room reward; the
    // exit stays shut.
    auto* reward = ui->GetUI<RewardPopup>(RewardPopup::NAME);
    ASSERT_NE(reward, nullptr);
    Engine::RunFrames(static_cast<int>(60 * (0.9f + 2.2f - 0.95f)) - 3);
    EXPECT_FALSE(reward->IsShown()) << "not before the 2.2 s wait";
    Engine::RunFrames(30);
    ASSERT_TRUE(reward->IsShown());
    Engine::RunFrames(30);  // its opening fade
    ASSERT_NE(reward->Package(), nullptr);
    EXPECT_EQ(reward->Package()->GetRewardAmount(eRewardType::Coin), 50);
    EXPECT_TRUE(reward->bEffectOn);
    EXPECT_FALSE(reward->bPlayScaleTween);
    EXPECT_FALSE(exit->interactable) << "the history cannot be left before the reward is taken";

    ASSERT_TRUE(Click(reward->rewardBtn.Get()));
    Engine::RunFrames(60);
    EXPECT_EQ(ui->rewardDict[eRewardType::Coin], 50) << "the reward waits for the close callback's grant";
    EXPECT_TRUE(exit->interactable);
    EXPECT_NEAR(exit->transform()->localScale().x, 1, 1e-3);
    EXPECT_EQ(closed, 0);

    ASSERT_TRUE(Click(exit));
    Engine::RunFrames(20);
    EXPECT_EQ(closed, 1) << "the close callback runs once";
    EXPECT_EQ(lobby.fades, (std::vector<bool>{false, true}));
    EXPECT_EQ(lobby.wholeUI, std::vector<bool>{true});
    EXPECT_FALSE(ui->IsAnyActing());
    EXPECT_TRUE(lobby.preset->gameObject()->activeSelf());
    EXPECT_FALSE(history->Room().has_value());
    // Noah's room is unstarted: its preview plays under the room parent, and nothing of Liam's stays.
    Engine::RunFrames(5);
    const std::vector<MetaBase*> now = PiecesUnder(lobby.room.Get());
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.front()->gameObject()->name, "Desk");
    EXPECT_TRUE(m->ShowWholeMetaDissolving != nullptr) << "the next room is shown unstarted";
}

TEST_F(ShowBuildHistoryTest, AReplayFromTheCollectionChangesNoBuildFlagAndEndsWithoutAReward) {
    WriteBuildFile(kLiam, FinishedLiam());
    // Noah's room half-way: current and started.
    WriteBuildFile(kNoah, FileText(true, {"0100"}));
    MakeLobbyUI(2, 0);
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
    collection->Init();
    Engine::Step();
    ASSERT_EQ(collection->roomList.size(), 2u);
    const auto before = Flags(m);
    const std::string liamFile = *Files::ReadAll(BuildFile(kLiam));

    RoomUI* liam = collection->roomList[0].Get();
    ASSERT_TRUE(liam->IsComplete());
    EXPECT_FALSE(Click(collection->roomList[1]->showBuildProgressBtn.Get())) << "an unfinished room has no history";
    ASSERT_TRUE(Click(liam->showBuildProgressBtn.Get()));
    ASSERT_TRUE(history->IsShown());
    std::vector<HistoryPiece> seen;
    float clock = 0;
    RunNoting(0.9f + 2.2f + 0.4f, seen, clock);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].variant, 105);
    EXPECT_FALSE(ui->GetUI<RewardPopup>(RewardPopup::NAME)->IsShown()) << "a replay pays nothing";
    EXPECT_TRUE(history->ExitButton()->interactable);
    ASSERT_TRUE(Click(history->ExitButton()));
    Engine::RunFrames(30);

    EXPECT_EQ(Flags(m), before) << "no build flag moved";
    EXPECT_EQ(*Files::ReadAll(BuildFile(kLiam)), liamFile);
    EXPECT_EQ(ui->gameData.roomIndex, 2);
    // The current room stands again as it was.
    const std::vector<MetaBase*> now = PiecesUnder(lobby.room.Get());
    EXPECT_TRUE(now.empty()) << "Noah's desk is not built";
    EXPECT_EQ(ui->rewardDict[eRewardType::Coin], 0);
}

// Which card shows what, for the player's place in the rooms.
struct CollectionCase {
    int roomIndex;
    int built;
    struct Card {
        const char* progress;
        float fill;
        bool locked;
        bool complete;
    } liam, noah;
};

TEST_F(ShowBuildHistoryTest, CardsShowProgressLockAndTheFinishedLookForThePlayersPlace) {
    const std::vector<CollectionCase> cases = {
        {1, 0, {"0/3", 0, false, false}, {"0/1", 0, true, false}},
        {1, 2, {"2/3", 2.0f / 3, false, false}, {"0/1", 0, true, false}},
        {2, 0, {"3/3", 1, false, true}, {"0/1", 0, false, false}},
        {2, 1, {"3/3", 1, false, true}, {"1/1", 1, false, true}},
    };
    for (const CollectionCase& c : cases) {
        SCOPED_TRACE(fmt::format("room {} built {}", c.roomIndex, c.built));
        MakeLobbyUI(c.roomIndex, c.built);
        MakeManager();
        CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
        collection->Init();
        Engine::Step();
        ASSERT_EQ(collection->roomList.size(), 2u);
        const std::pair<RoomUI*, const CollectionCase::Card*> cards[] = {{collection->roomList[0].Get(), &c.liam},
                                                                          {collection->roomList[1].Get(), &c.noah}};
        for (const auto& [card, want] : cards) {
            EXPECT_EQ(card->buildProgressText->text(), want->progress);
            EXPECT_NEAR(card->slider->value(), want->fill, 1e-4);
            EXPECT_EQ(card->IsLocked(), want->locked);
            EXPECT_EQ(card->buildCompleteUI->activeSelf(), want->complete);
            EXPECT_EQ(card->buildingUI->activeSelf(), !want->complete);
        }
        EXPECT_EQ(collection->roomList[0]->roomNameText->text(), "Liam's Room");
        EXPECT_EQ(collection->roomList[1]->roomNameText->text(), "Noah's Room");
        Uplink<IMetaLobby>::Plug(nullptr);
        test::ResetWorld();
        MetaTest::TearDown();
        SetUp();
    }
}

TEST_F(ShowBuildHistoryTest, TheBuildCountUpdatesTheCurrentCardAndARoomAdvanceUnlocksTheNext) {
    MakeLobbyUI(1, 2);
    MakeManager();
    CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
    collection->Init();
    RoomUI* liam = collection->roomList[0].Get();
    RoomUI* noah = collection->roomList[1].Get();

    ui->gameData.builtCountInRoom = 3;
    lobby.updateBuildUIs.Invoke();
    EXPECT_EQ(liam->buildProgressText->text(), "3/3");
    EXPECT_TRUE(liam->IsComplete());
    EXPECT_TRUE(noah->IsLocked());

    ui->gameData.roomIndex = 2;
    ui->gameData.builtCountInRoom = 0;
    lobby.updateBuildUIs.Invoke();
    EXPECT_FALSE(noah->IsLocked()) << "the room just reached loses its lock";
    EXPECT_EQ(noah->buildProgressText->text(), "0/1");
    EXPECT_TRUE(liam->buildCompleteUI->activeSelf());

    // A card gone with its page takes its subscription with it.
    Object::Destroy(collection->gameObject());
    Engine::Step();
    lobby.updateBuildUIs.Invoke();
}

TEST_F(ShowBuildHistoryTest, TheListScrollsSoTheCurrentRoomSitsALittleBelowTheTop) {
    struct Focus {
        int cards, roomIndex;
        float value;
    };
    for (const Focus& f : std::vector<Focus>{{5, 2, 0.8f}, {5, 1, 1.0f}, {5, 5, 0.05f}, {2, 2, 0.2f}, {1, 1, 1.0f}}) {
        SCOPED_TRACE(fmt::format("{} cards, room {}", f.cards, f.roomIndex));
        EXPECT_NEAR(CollectionUI::FocusValue(f.cards, f.roomIndex), f.value, 1e-5);
    }
    MakeLobbyUI(2, 0);
    MakeManager();
    CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
    collection->Init();
    EXPECT_NEAR(collection->distValue, 1.0f, 1e-6);
    EXPECT_NEAR(collection->vScrollBar->value(), 0.2f, 1e-5);

    // Set up a second time: still one card per room and one placeholder in the list.
    collection->Init();
    Engine::Step();
    int shown = 0;
    for (Transform* child : collection->roomContent->children()) shown += child->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(collection->roomList.size(), 2u);
}

} // namespace metatest
