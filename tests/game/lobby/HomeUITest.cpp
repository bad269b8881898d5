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
#include "core/Screen.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "ui/Canvas.h"

#include <cmath>

#include <string>
#include <vector>

using namespace tn;
using lobbytest::LobbyTest;

namespace {

// Puts a HomeUI wired by hand into the fixture's lobby, with lambdas in place of the button prefab
// and the rebuild popup so that tests can count and record their calls. Most tests call
// StartRoomWithRug first and then SetUpLobby, because the buttons are made for the pieces that
// stand when the lobby is set up.
class HomeUITest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        lobby = MakeLobby();
        home = GameObject::CreateUI("HomeUI", lobby->RootCvs())->AddComponent<HomeUI>();
        home->roomTrm = lobby->roomTrm;
        // Buttons hang directly under the home screen's own transform, so their localPosition is
        // measured from it.
        home->btnParentTrm = home->transform();
        // Counts the buttons really created, which lets a test tell a recycled button from a new
        // one.
        home->reBuildBtnPrefab = [this](Transform* parent) {
            ++made;
            GameObject* go = GameObject::CreateUI("reBuildBtn", parent);
            // Centred and 100 by 100; the badge test's 50 pixel half size and 100 pixel spacing
            // depend on this size.
            go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {100, 100});
            go->AddComponent<Image>();
            return go->AddComponent<Button>();
        };
        // Notes the piece's key and returns true, as a popup that did open.
        home->openRebuildPopup = [this](const std::string& key) {
            rebuilt.push_back(key);
            return true;
        };
        // Has to happen before a test calls SetUpLobby, so that the home screen is set up with the
        // lobby.
        lobby->initUIs.push_back(home);
    }
    // Liam's room started with its rug built, so one piece stands under the room parent.
    void StartRoomWithRug() {
        MetaManager* m = MakeManager();
        RoomSO* room = m->GetRoom(1);
        room->isBuildStarted = true;
        m->SetMetaListDict(false);
        // The first entry of the first list is the rug; marking it built is what gives the room
        // its single piece.
        m->metaListDict.front().second.front().buildData->isBuilt = true;
        // Clears out whatever stands under the room parent, so that afterwards only the built rug
        // is there. The step that follows lets the destroys take effect.
        for (Transform* child : lobby->roomTrm->children()) Object::Destroy(child->gameObject());
        Engine::Step();
    }
    // Counts only references that still point to a button, since the list can hold empty ones.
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
    // The callback has to be there even without buttons, so that a later build can ask for its
    // first one.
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
    // After 30 frames the button is still growing and can't be tapped; by 70 in all it is full
    // size, which is why the other tests run 70 frames before a tap.
    Engine::RunFrames(30);
    EXPECT_FALSE(btn->interactable) << "only once grown in";
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(btn->interactable);
    EXPECT_FLOAT_EQ(btn->GetComponent<Image>()->color().a, 1.0f);

    home->FadeBtns(false);
    // No frame runs between the call and these checks, so hiding has no animation to wait for.
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 0.0f) << "hidden at once";
    EXPECT_FLOAT_EQ(btn->GetComponent<Image>()->color().a, 0.0f);
}

TEST_F(HomeUITest, AfterABuildTheNewestPieceGetsOneButtonOnly) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    ASSERT_EQ(Live(), 1);
    // A build popup closed without a build asks again for the same newest piece.
    home->ActivateRebuildButton();
    // Both repeats find the newest piece already covered, so the count stays at 1. The lamp, added
    // as the last child, then becomes the newest piece and gets the second button.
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
    // A hidden button isn't interactable, so it must be shown and fully grown before the taps
    // below mean anything.
    home->FadeBtns(true);
    Engine::RunFrames(70);
    ASSERT_EQ(Live(), 1);
    Button* btn = home->reBuildBtnList.front().Get();

    lobby->SetIsAnyActing(true, "HomeUITest");
    // The click still reaches the button, so it is the home screen's handler that turns it down
    // while something is acting.
    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    EXPECT_TRUE(rebuilt.empty()) << "nothing while the lobby is busy";
    lobby->SetIsAnyActing(false, "HomeUITest");

    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    EXPECT_EQ(rebuilt, std::vector<std::string>{"Rug"});
    // The piece is destroyed with the end of a step, so the child count is read only after one.
    Engine::Step();
    EXPECT_EQ(lobby->roomTrm->childCount(), 0) << "the piece makes way for its new variant";
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(home->reBuiltBtnQueue.size(), 1u);
    // The used button waits in the queue switched off rather than destroyed, which keeps this
    // pointer valid for the reuse below.
    EXPECT_FALSE(btn->gameObject()->activeSelf());

    // The next piece reuses it, with no tap of the old one left on it.
    GameObject::Create("Rug", lobby->roomTrm.Get());
    home->ActivateRebuildButton();
    // Still 1: the button came out of the queue and the prefab was not asked again.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(home->reBuildBtnList.front().Get(), btn);
    Engine::RunFrames(70);
    ASSERT_TRUE(EventSystem::current()->Click(btn->gameObject()));
    // One entry from each tap. Had the old handler stayed on the recycled button, the second tap
    // would have added two and made this 3.
    EXPECT_EQ(rebuilt.size(), 2u) << "one rebuild per tap";
}

TEST_F(HomeUITest, TheHistoryClearsEveryButton) {
    StartRoomWithRug();
    ASSERT_TRUE(SetUpLobby(lobby));
    ASSERT_EQ(Live(), 1);
    // Goes through the manager's call rather than the home screen's own, so it also checks that
    // the two are connected.
    MetaManager::Instance()->ClearRebuildBtns();
    Engine::Step();
    EXPECT_EQ(Live(), 0);
    // Unlike a tap, clearing puts nothing aside for reuse.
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
        // Hides everything first, so that a row can't pass on what the row before it left, as page
        // 0 would after the rebuild page.
        home->FadeBtns(false);
        swipe->currentPage = c.page;
        home->ActivateRebuildButton();  // a build's popup has closed
        Engine::RunFrames(70);
        // The rug's and the lamp's buttons are both checked, because the page decides for the
        // whole list and not only for the newest.
        for (const auto& ref : home->reBuildBtnList) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->transform()->localScale().x, c.shown ? 1.0f : 0.0f);
            EXPECT_EQ(ref->interactable, c.shown);
        }
    }
}

} // namespace

namespace {

// A badge stands on its piece's upper right corner (the picture's bounds), and however close the
// pieces stand, two badges never cover each other and none leaves the screen.
TEST_F(HomeUITest, RebuildBadgesSitAtTheirPiecesCornersAndNeverCoverEachOther) {
    Screen::SetSize(1080, 1920);
    GameObject* camGo = GameObject::Create("RoomCam");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // Half the view's height is 9.6 units, so 1920 pixels cover 19.2 units. The first piece at
    // (-3, -4), 2 by 2, has its upper right corner at (-2, -2), which is (-200, -200) pixels from
    // the centre.
    cam->orthographicSize = 9.6f;  // 100 pixels a unit on the 1080 x 1920 screen
    home->roomCam = cam;
    home->cvs = lobby->RootCvs()->gameObject()->GetComponent<Canvas>();
    // Pieces as (centre x, bottom y, width, height) in world units.
    struct Piece { float x, y, w, h; };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
    };
    // Side by side, the corners are at (100, 200), (130, 220) and (160, 190), too close for 100
    // pixel badges, so some must move. At the edge the first corner is at (570, 980), beyond the
    // screen's 540 and 960.
    const Case cases[] = {
        {"apart", {{-3, -4, 2, 2}, {3, 1, 1, 1}}},
        {"one corner shared", {{0, 0, 2, 2}, {0, 0, 2, 2}}},
        {"side by side", {{0, 0, 2, 2}, {0.3f, 0.2f, 2, 2}, {0.6f, -0.1f, 2, 2}}},
        {"at the screen's edge", {{5.2f, 8.8f, 1, 1}, {5.0f, 8.6f, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Button*> badges;
        std::vector<Vector2> corners;
        for (const Piece& p : c.pieces) {
            GameObject* go = GameObject::Create("Piece", lobby->roomTrm.Get());
            go->transform()->SetPosition({p.x, p.y, 0});
            auto* sr = go->AddComponent<SpriteRenderer>();
            const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            sr->sprite = Sprite::FromPixels("piece", white, 2, 2);
            sr->size = {p.w, p.h};
            const Rect b = sr->bounds();
            const Vector3 s = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
            // Screen points count from the corner of the screen and badge positions from its
            // middle, so half of 1080 and 1920 is taken off.
            corners.push_back({s.x - 540, s.y - 960});
            badges.push_back(home->AddBtn(go->transform()));
            ASSERT_NE(badges.back(), nullptr);
        }
        const Vector3 first = badges[0]->transform()->localPosition();
        // The first badge has no other to avoid, so it must sit exactly on its corner unless the
        // screen's edge pushes it in. The limits stay 60 pixels inside the edges, more than the
        // badge's half size of 50.
        if (std::abs(corners[0].x) < 480 && std::abs(corners[0].y) < 900) {
            EXPECT_NEAR(first.x, corners[0].x, 1.0f) << "on the first piece's corner";
            EXPECT_NEAR(first.y, corners[0].y, 1.0f);
        }
        for (size_t i = 0; i < badges.size(); ++i) {
            const Vector3 a = badges[i]->transform()->localPosition();
            EXPECT_LE(std::abs(a.x) + 50, 540.0f) << "badge " << i << " inside the screen";
            EXPECT_LE(std::abs(a.y) + 50, 960.0f) << "badge " << i;
            for (size_t j = i + 1; j < badges.size(); ++j) {
                const Vector3 b = badges[j]->transform()->localPosition();
                // Two 100 pixel squares are clear of each other once their centres are 100 apart
                // on either axis; touching edges are allowed.
                EXPECT_TRUE(std::abs(a.x - b.x) >= 100 || std::abs(a.y - b.y) >= 100)
                    << "badges " << i << " and " << j << " overlap at (" << a.x << ", " << a.y << ") and (" << b.x
                    << ", " << b.y << ")";
            }
        }
        // Badges and pieces both go before the next row, or its badges would have to avoid the old
        // ones. The pieces are destroyed immediately because no frame runs between rows.
        home->ClearBtns();
        for (Transform* child : lobby->roomTrm->children()) Object::DestroyImmediate(child->gameObject());
    }
}

} // namespace
