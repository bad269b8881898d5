// The lobby manager's set-up (room parents fitted to the screen, a finished room giving way, the
// room listed, the popups built), its opening popups and what follows them, and its busy switches.
#include "game/lobby/LobbyFixture.h"

#include "core/Time.h"
#include "storage/PlayerPrefs.h"

#include <cmath>
#include <vector>

using namespace tn;
using lobbytest::LobbyTest;

namespace {

// Drives a real lobby manager frame by frame and checks what its set-up leaves behind. Tests of
// the whole opening go through SetUpLobby, which runs the manager's initialisation and its popup
// chain; tests of a single step call SetPopupDict or the switch itself, so the rest of the chain
// stays out of the way. Popup results come back through a continuation counter, the popups' shown
// state and PlayerPrefs. Timed effects are measured in frames, sixty to the second. Where a test
// makes several lobbies, it destroys one before making the next.
class LobbyUIManagerTest : public LobbyTest {};

// The expected scale is the screen's width over height divided by 9 / 16: 900 / 1950 is 0.4615,
// and over 0.5625 that gives 0.8205; 1200 / 1600 gives 0.75 and so 1.3333.
TEST_F(LobbyUIManagerTest, TheRoomParentsScaleWithTheScreenShape) {
    struct Case {
        int width, height;
        float scale;
    };
    // 9 : 19.5 narrower than the room as drawn, 9 : 16 as drawn, 3 : 4 wider.
    for (const Case& c : {Case{900, 1950, 0.8205f}, Case{1080, 1920, 1.0f}, Case{1200, 1600, 1.3333f}}) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        LobbyUIManager* ui = MakeLobby();
        ASSERT_TRUE(SetUpLobby(ui));
        for (Transform* parent : {ui->roomTrm.Get(), ui->defaultSettingRoomTrm.Get(), ui->prebuildObjTrm.Get()}) {
            EXPECT_NEAR(parent->localScale().x, c.scale, 1e-3f) << parent->gameObject()->name;
            EXPECT_NEAR(parent->localScale().y, c.scale, 1e-3f);
            EXPECT_NEAR(parent->localScale().z, c.scale, 1e-3f);
        }
        DestroyLobby(ui);
    }
}

// Three of three spots in room 1 moves the record to room 2 with nothing built. Two of three stays
// as it is, and so does the complete room 2, which has no room after it.
TEST_F(LobbyUIManagerTest, SetUpLetsACompleteRoomGiveWayUnlessItIsTheLast) {
    struct Case {
        int room, built;
        int roomAfter, builtAfter;
    };
    // Liam's room has 3 spots, Noah's (the last of two) 1.
    for (const Case& c : {Case{1, 3, 2, 0}, Case{1, 2, 1, 2}, Case{2, 1, 2, 1}}) {
        SCOPED_TRACE(c.room * 10 + c.built);
        LobbyUIManager* ui = MakeLobby();
        // The manager has read its record by now, so these values replace what came from the file,
        // and set-up then decides on them.
        ui->gameData.roomIndex = c.room;
        ui->gameData.builtCountInRoom = c.built;
        ASSERT_TRUE(SetUpLobby(ui));
        EXPECT_EQ(ui->gameData.roomIndex, c.roomAfter);
        EXPECT_EQ(ui->gameData.builtCountInRoom, c.builtAfter);
        DestroyLobby(ui);
    }
}

TEST_F(LobbyUIManagerTest, SetUpListsTheRoomBuildsThePopupsAndRunsTheWidgetsInOrder) {
    // Writes down its id when set-up calls Init. The ids go in as 2, 1, 3, so running them sorted
    // by id would give a different list.
    struct OrderWidget : InitializeUI {
        std::vector<int>* order = nullptr;
        int id = 0;
        void Init() override { order->push_back(id); }
    };
    std::vector<int> order;
    LobbyUIManager* ui = MakeLobby();
    for (int id : {2, 1, 3}) {
        auto* w = GameObject::Create("Widget")->AddComponent<OrderWidget>();
        w->order = &order;
        w->id = id;
        ui->initUIs.push_back(w);
    }
    // Handed over before set-up, because set-up is what makes it available under the
    // SHOW_BUILD_HISTORY name.
    auto* history = GameObject::CreateUI("History", ui->RootCvs())->AddComponent<popuptest::CountingPopup>();
    ui->showBuildHistoryPopup = history;
    EXPECT_EQ(Uplink<IMetaLobby>::Get(), ui->MetaLobby()) << "the rooms reach the lobby while it lives";
    ASSERT_TRUE(SetUpLobby(ui));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(ui->GetUI(LobbyUIManager::SHOW_BUILD_HISTORY), history);
    EXPECT_NE(ui->GetUI("NoAds"), nullptr);
    // An unstarted room: its pre-placed bed stands at once, the preview waits for the popups.
    EXPECT_EQ(ui->defaultSettingRoomTrm->childCount(), 1);
    EXPECT_TRUE(static_cast<bool>(MetaManager::Instance()->ShowWholeMetaDissolving));

    DestroyLobby(ui);
    EXPECT_EQ(Uplink<IMetaLobby>::Get(), nullptr) << "gone with the lobby";
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
}

// The chain as it stands: the notice, the cross promotion and the endless gift wait for their
// popups' own content, so even with every switch on only the no-ads offer may open.
TEST_F(LobbyUIManagerTest, TheOpeningChainOffersNoAdsOnceAtStageTwelveThenPreviewsTheRoom) {
    // The notice and the cross promotion are switched on here, so their staying closed below
    // cannot be put down to the switches.
    Predefined::Notice_Enabled = true;
    Predefined::CrossPromotion_AutoPopupEnabled = true;
    Predefined::Interstitial_Clear_PlayableLevel = 11;
    // Stage 12 against a playable level of 11 brings the offer. The test after this one has stage
    // 11 against the same level and gets none.
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 12);

    LobbyUIManager* ui = MakeLobby();
    ui->gameData.lastDay = "2026-03-09 00:00:00";  // yesterday
    ASSERT_TRUE(SetUpLobby(ui));
    for (const char* later : {"Notice", "CrossPromotion", "EndlessGift"})
        EXPECT_FALSE(Popup(ui, later)->IsShown()) << later;
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LobbyLoadedCount, 0), 0) << "the skipped notice leaves its count";
    popuptest::CountingPopup* noAds = Popup(ui, "NoAds");
    ASSERT_TRUE(noAds->IsShown());
    EXPECT_TRUE(ui->gameData.isNoAdsPopupExposed);
    EXPECT_EQ(ui->roomTrm->childCount(), 0) << "the preview waits for the offer to close";
    // Close lets 20 frames pass, hides the popup over 0.25 s (15 frames) and waits 20 more, so
    // what follows the offer has been set going before the 90 frames below.
    Close(noAds);
    Engine::RunFrames(90);  // the grant settles for a second first
    EXPECT_GT(ui->roomTrm->childCount(), 0) << "then the unstarted room previews itself";
    // Writes the exposed flag to the file. The second manager reads its record from there, and
    // with the stage still at 12 that flag is what keeps the offer closed.
    ui->SaveData();
    DestroyLobby(ui);

    // The next lobby entry, same stage: once only.
    LobbyUIManager* again = MakeLobby();
    ASSERT_TRUE(SetUpLobby(again));
    EXPECT_FALSE(Popup(again, "NoAds")->IsShown());
    Engine::RunFrames(90);  // the grant settles for a second first
    EXPECT_GT(again->roomTrm->childCount(), 0) << "straight on to the preview";
}

TEST_F(LobbyUIManagerTest, NoNoAdsOfferBelowStageTwelveAndTheRewardsQueuedForTheLobbyArePaid) {
    Predefined::Interstitial_Clear_PlayableLevel = 11;
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 11);
    LobbyUIManager* ui = MakeLobby();
    const int coins = ui->gameData.coin;
    // Queued before set-up, as a reward waiting for the player to come back to the lobby. The 300
    // frames below give the payment five seconds to arrive.
    ui->rewardDict[eRewardType::Coin] = 40;
    ASSERT_TRUE(SetUpLobby(ui));
    EXPECT_FALSE(Popup(ui, "NoAds")->IsShown());
    Engine::RunFrames(300);
    EXPECT_EQ(ui->gameData.coin, coins + 40);
    // A paid reward may be erased or left at zero. The empty check comes first because the
    // subscript would add a missing entry.
    EXPECT_TRUE(ui->rewardDict.empty() || ui->rewardDict[eRewardType::Coin] == 0);
}

TEST_F(LobbyUIManagerTest, TheNoticeShowsOncePerLaunchWhenSwitchedOnAndOnline) {
    struct Case {
        bool enabled, online;
        int loadedCount;
        bool opens;
    };
    for (const Case& c : {Case{true, true, 0, true}, Case{true, true, 1, false}, Case{false, true, 0, false},
                          Case{true, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.online << c.loadedCount);
        Predefined::Notice_Enabled = c.enabled;
        Network::SetReachable(c.online);
        // Set again for each case, since an opened notice leaves the count at 1 for the next
        // lobby.
        PlayerPrefs::SetInt(PrefKeys::LobbyLoadedCount, c.loadedCount);
        LobbyUIManager* ui = MakeLobby();
        // Builds the popups without the opening chain, so the call below is the one thing that can
        // open the notice or move the counter.
        ui->SetPopupDict();
        int next = 0;
        ui->ExposeNoticePopup([&next] { ++next; });
        popuptest::CountingPopup* notice = Popup(ui, "Notice");
        EXPECT_EQ(notice->IsShown(), c.opens);
        EXPECT_EQ(next, c.opens ? 0 : 1) << "at once when it does not open";
        if (c.opens) {
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LobbyLoadedCount, 0), 1);
            Close(notice);
            EXPECT_EQ(next, 1) << "when it closes";
            // The count is now 1, so this call goes straight to its continuation: the counter
            // moves from 1 to 2 with the popup still closed.
            ui->ExposeNoticePopup([&next] { ++next; });
            EXPECT_FALSE(notice->IsShown()) << "not again in this launch";
            EXPECT_EQ(next, 2);
        }
        DestroyLobby(ui);
    }
}

// The fixture's clock stands at 2026-03-10 09:00. A last day of the 9th opens the popup even if it
// was opened before; the 10th opens it only while the first-opened value is 0. Text that is no
// date keeps it closed even with that value at 0.
TEST_F(LobbyUIManagerTest, TheCrossPromotionShowsOnANewDayOrTheFirstTimeToday) {
    struct Case {
        const char* lastDay;
        int firstOpened;
        bool enabled, online;
        bool opens;
    };
    for (const Case& c : {Case{"2026-03-09 00:00:00", 1, true, true, true},   // yesterday
                          Case{"2026-03-10 00:00:00", 0, true, true, true},   // today, never yet
                          Case{"2026-03-10 00:00:00", 1, true, true, false},  // today, already
                          Case{"2026-03-09 00:00:00", 1, false, true, false},
                          Case{"2026-03-09 00:00:00", 1, true, false, false},
                          Case{"not a date", 0, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.lastDay << " " << c.firstOpened << c.enabled << c.online);
        Predefined::CrossPromotion_AutoPopupEnabled = c.enabled;
        Network::SetReachable(c.online);
        PlayerPrefs::SetInt(PrefKeys::FirstCrossPromotionOpended, c.firstOpened);
        LobbyUIManager* ui = MakeLobby();
        ui->gameData.lastDay = c.lastDay;
        ui->SetPopupDict();
        int next = 0;
        ui->ExposeCrossPromotion([&next] { ++next; });
        popuptest::CountingPopup* promo = Popup(ui, "CrossPromotion");
        EXPECT_EQ(promo->IsShown(), c.opens);
        if (c.opens) {
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FirstCrossPromotionOpended, 0), 1);
            EXPECT_EQ(next, 0);
            Close(promo);
        }
        // Both ways end with one continuation: at once if the popup stayed closed, after Close if
        // it opened.
        EXPECT_EQ(next, 1);
        DestroyLobby(ui);
    }
}

TEST_F(LobbyUIManagerTest, CanActOnlyWhenNothingPlaysAndNoPopupIsOpen) {
    LobbyUIManager* ui = MakeLobby();
    EXPECT_TRUE(ui->CanAct());
    // The popup count and the acting flag block independently, so one is cleared before the other
    // is tried.
    Util::SetPopupCount(1);
    EXPECT_FALSE(ui->CanAct());
    Util::SetPopupCount(0);
    ui->SetIsAnyActing(true, "LobbyUIManagerTest");
    EXPECT_FALSE(ui->CanAct());
    ui->SetIsAnyActing(false, "LobbyUIManagerTest");
    EXPECT_TRUE(ui->CanAct());
}

TEST_F(LobbyUIManagerTest, OverlappingBlocksEndWithTheLongest) {
    LobbyUIManager* ui = MakeLobby();
    auto* group = GameObject::CreateUI("MainUI", ui->RootCvs())->AddComponent<CanvasGroup>();
    // The group must be in place before the first block, which switches off its raycasts.
    ui->cvsGroup_FadeWithBuild = group;
    ui->BlockAllInteractForSeconds(1.0f);
    ui->BlockAllInteractForSeconds(0.5f);  // a shorter one does not cut the first short
    EXPECT_TRUE(ui->IsAnyActing());
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable) << "only the touches are held";
    // After 45 frames the half-second block (30 frames) has run out but the one-second block (60)
    // has not. At 65 frames both are over.
    Engine::RunFrames(45);
    EXPECT_TRUE(ui->IsAnyActing());
    Engine::RunFrames(20);
    EXPECT_FALSE(ui->IsAnyActing());
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(LobbyUIManagerTest, ATurnAskedByTheRoomsWhileTheLobbyIsHeldComesWhenTheHoldEnds) {
    LobbyUIManager* ui = MakeLobby();
    std::vector<int> pages;
    // Takes the place of the page swiper and records the pages it is asked for, in order.
    ui->SwipePage = [&pages](int page, bool) { pages.push_back(page); };
    ui->BlockAllInteractForSeconds(1.0f);
    ui->MetaLobby()->SwipePage(3, false);
    EXPECT_TRUE(pages.empty()) << "not while held: the swiper would refuse it";
    EXPECT_TRUE(ui->HasPendingSwipe());
    // Stops on the frame the hold ends, so the turn must already have been passed on by then. The
    // hold lasts about 60 frames, well within the limit of 120.
    Engine::RunUntil([ui] { return !ui->IsAnyActing(); }, 120);
    EXPECT_EQ(pages, std::vector<int>{3}) << "in the frame the hold ends";
    EXPECT_FALSE(ui->HasPendingSwipe());
    // More frames after the hold show that the kept turn is passed on once and not repeated.
    Engine::RunFrames(5);
    EXPECT_EQ(pages.size(), 1u);

    ui->MetaLobby()->SwipePage(2, false);  // a free lobby turns at once
    EXPECT_EQ(pages, (std::vector<int>{3, 2}));
}

TEST_F(LobbyUIManagerTest, FadingAGroupSwitchesItsTouchesAtOnceAndItsAlphaOverHalfASecond) {
    LobbyUIManager* ui = MakeLobby();
    auto* group = GameObject::CreateUI("MainUI", ui->RootCvs())->AddComponent<CanvasGroup>();
    ui->cvsGroup_FadeWithBuild = group;
    ui->FadeCvsBuilding(false);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    // 15 frames is half of the fade, so the alpha is still above zero while the touches are
    // already off.
    Engine::RunFrames(15);
    EXPECT_GT(group->alpha(), 0.0f);
    ui->FadeCvsBuilding(true);  // turning back midway stops the running fade
    EXPECT_TRUE(group->blocksRaycasts);
    // The fade back takes at most 30 frames, so after 32 the alpha must rest at exactly 1.
    Engine::RunFrames(32);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

} // namespace
