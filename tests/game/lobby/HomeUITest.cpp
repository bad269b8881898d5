// The home screen's rebuild buttons: one over every built piece of a started room, none for an
// unstarted one, one more after a build (never two over the newest piece), shown and hidden
// together, and a tap that takes the piece away for its rebuild and recycles its button.
#include "game/lobby/LobbyFixture.h"

#include "lobby/HomeUI.h"
#include "lobby/SwipeUI.h"
#include "meta/RoomSO.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"

#include <string>
#include <vector>

using namespace tn;
using lobbytest::LobbyTest;

namespace {

class HomeUITest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        lobby = MakeLobby();
        home = GameObject::CreateUI("HomeUI", lobby->RootCvs())->AddComponent<HomeUI>();
        home->roomTrm = lobby->roomTrm;
        home->btnParentTrm = home->transform();
        home->reBuildBtnPrefab = [this](Transform* parent) {
            ++made;
            GameObject* go = GameObject::CreateUI("reBuildBtn", parent);
            go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {100, 100});
            go->AddComponent<Image>();
            return go->AddComponent<Button>();
        };
        home->openRebuildPopup = [this](const std::string& key) {
            rebuilt.push_back(key);
            return true;
        };
        lobby->initUIs.push_back(home);
    }
    // Liam's room started with its rug built, so one piece stands under the room parent.
    void StartRoomWithRug() {
        MetaManager* m = MakeManager();
        RoomSO* room = m->GetRoom(1);
        room->isBuildStarted = true;
        m->SetMetaListDict(false);
        m->metaListDict.front().second.front().buildData->isBuilt = true;
        for (Transform* child : lobby->roomTrm->children()) Object::Destroy(child->gameObject());
        Engine::Step();
    }
    int Live() const {
        int n = 0;
        for (const auto& b : home->reBuildBtnList) n += b ? 1 : 0;
        return n;
    }

    LobbyUIManager* lobby = nullptr;
    HomeUI* home = nullptr;
    int made = 0;
    std::vector<std::string> rebuilt;
};

TEST_F(HomeUITest, AnUnstartedRoomHasNoRebuildButtons) {
    ASSERT_TRUE(SetUpLobby(lobby));
    EXPECT_EQ(Live(), 0);
    EXPECT_TRUE(static_cast<bool>(MetaManager::Instance()->ActivateRebuildBtns)) << "registered all the same";
}

TEST_F(HomeUITest, ButtonsStandOverTheBuiltPiecesHiddenUntilShownTogether) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    ASSERT_EQ(lobby->roomTrm->childCount(), 1);
    ASSERT_EQ(Live(), 1);
    Button* btn = home->reBuildBtnList.front().Get();
    EXPECT_EQ(home->TargetOf(btn), lobby->roomTrm->GetChild(0));
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 0.0f) << "hidden until the rebuild page shows them";
    EXPECT_FALSE(btn->interactable);

    home->FadeBtns(true);
    Engine::RunFrames(30);
    EXPECT_FALSE(btn->interactable) << "only once grown in";
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(btn->interactable);
    EXPECT_FLOAT_EQ(btn->GetComponent<Image>()->color().a, 1.0f);

    home->FadeBtns(false);
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 0.0f) << "hidden at once";
    EXPECT_FLOAT_EQ(btn->GetComponent<Image>()->color().a, 0.0f);
}

TEST_F(HomeUITest, AfterABuildTheNewestPieceGetsOneButtonOnly) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    ASSERT_EQ(Live(), 1);
    // A build popup closed without a build asks again for the same newest piece.
    home->ActivateRebuildButton();
    home->ActivateRebuildButton();
    EXPECT_EQ(Live(), 1);
    GameObject::Create("Lamp", lobby->roomTrm.Get());
    home->ActivateRebuildButton();
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(home->TargetOf(home->reBuildBtnList.back().Get())->gameObject()->name, "Lamp");
}

TEST_F(HomeUITest, ATapTakesThePieceAwayForItsRebuildAndRecyclesTheButton) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    home->FadeBtns(true);
    Engine::RunFrames(70);
    ASSERT_EQ(Live(), 1);
    Button* btn = home->reBuildBtnList.front().Get();

    lobby->SetIsAnyActing(true, "HomeUITest");
    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    EXPECT_TRUE(rebuilt.empty()) << "nothing while the lobby is busy";
    lobby->SetIsAnyActing(false, "HomeUITest");

    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    EXPECT_EQ(rebuilt, std::vector<std::string>{"Rug"});
    Engine::Step();
    EXPECT_EQ(lobby->roomTrm->childCount(), 0) << "the piece makes way for its new variant";
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(home->reBuiltBtnQueue.size(), 1u);
    EXPECT_FALSE(btn->gameObject()->activeSelf());

    // The next piece reuses it, with no tap of the old one left on it.
    GameObject::Create("Rug", lobby->roomTrm.Get());
    home->ActivateRebuildButton();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(home->reBuildBtnList.front().Get(), btn);
    Engine::RunFrames(70);
    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    EXPECT_EQ(rebuilt.size(), 2u) << "one rebuild per tap";
}

TEST_F(HomeUITest, TheHistoryClearsEveryButton) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    ASSERT_EQ(Live(), 1);
    MetaManager::Instance()->ClearRebuildBtns();
    Engine::Step();
    EXPECT_EQ(Live(), 0);
    EXPECT_TRUE(home->reBuiltBtnQueue.empty());
}

TEST_F(HomeUITest, AfterABuildTheButtonsShowOnlyWhenTheRebuildPageIsCurrent) {
    StartRoomWithRug();
    auto* swipe = GameObject::CreateUI("Swipe", lobby->RootCvs())->AddComponent<SwipeUI>();
    home->swipeUI = swipe;
    ASSERT_TRUE(SetUpLobby(lobby));
    GameObject::Create("Lamp", lobby->roomTrm.Get());
    struct Case {
        int page;
        bool shown;
    };
    for (const Case& c : {Case{SwipeUI::HOME_PAGE, false}, Case{SwipeUI::REBUILD_PAGE, true}, Case{0, false}}) {
        SCOPED_TRACE(c.page);
        home->FadeBtns(false);
        swipe->currentPage = c.page;
        home->ActivateRebuildButton();  // a build's popup has closed
        Engine::RunFrames(70);
        for (const auto& ref : home->reBuildBtnList) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->transform()->localScale().x, c.shown ? 1.0f : 0.0f);
            EXPECT_EQ(ref->interactable, c.shown);
        }
    }
}

} // namespace
