// AdManager over a scripted ad service: one ad of each kind kept loaded, rewards paid only for an
// ad watched to the end and only once, requests dropped while not ready, showing or offline, and
// the start and end of each ad in analytics and the interstitial count.
#include "game/board/BoardFixture.h"

#include "common/PrefKeys.h"
#include "platform/Ads.h"
#include "platform/MemoryAdService.h"
#include "services/AdManager.h"
#include "services/INetworkConfirm.h"
#include "common/Uplink.h"

using namespace tn;
using namespace boardtest;

namespace {

// The tests work both ends of the ad exchange. They ask `manager` for ads as the game does and
// answer as the provider through `ads`, with Close, AnswerLoad and FailShowing. Outcomes are read
// from three places: the show log in `ads`, the analytics in `events`, and `rewards`, which grows
// only when a reward callback runs.
class AdManagerTest : public BoardTest {
protected:
    // The order matters: the fake service goes in before the manager is fetched, because the
    // manager's first loads are expected to be counted on it.
    void SetUp() override {
        BoardTest::SetUp();
        auto fake = std::make_unique<MemoryAdService>();
        // The pointer is taken before the move. Ads owns the service from then on, and `ads` only
        // borrows it.
        ads = fake.get();
        Ads::Set(std::move(fake));
        // The stage behind the level parameters: rewarded ads log it as it is, "14", and
        // interstitials log the level before it, "13".
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 14);
        manager = AdManager::Instance();
    }

public:  // the tables of cases reach these
    // Asks for a reward that counts itself in `rewards`.
    void ShowReward(const std::string& type) {
        manager->ShowReward(type, [this] { ++rewards; });
    }
    // Names in the order they were logged, so that one comparison also catches an extra, missing
    // or misplaced event.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events.analytics) out.push_back(e.name);
        return out;
    }

    MemoryAdService* ads = nullptr;
    AdManager* manager = nullptr;
    int rewards = 0;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(AdManagerTest, LoadsOneAdOfEachKindWhenCreatedAndAnotherAfterEachShow) {
    EXPECT_EQ(ads->LoadCount(AdKind::Interstitial), 1);
    EXPECT_EQ(ads->LoadCount(AdKind::Rewarded), 1);
    EXPECT_TRUE(manager->IsInterstitialReady());
    EXPECT_TRUE(manager->IsRewardedAdReady());
    EXPECT_EQ(manager->gameObject()->scene(), &SceneManager::persistentScene());

    // Neither ad is watched to the end, so this also shows that an early close is enough to load
    // the next one. Each count goes from 1 to 2.
    ShowReward("RewardDouble");
    ads->Close(false);
    manager->ShowInterstitial("GameCleared");
    ads->Close(false);
    EXPECT_EQ(ads->LoadCount(AdKind::Interstitial), 2);
    EXPECT_EQ(ads->LoadCount(AdKind::Rewarded), 2);
    EXPECT_TRUE(manager->IsInterstitialReady() && manager->IsRewardedAdReady());

    // A second manager (back at the title screen) removes itself and loads nothing.
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    // The duplicate is only required to be gone after a frame. The rewarded count staying at 2
    // shows that it asked for no ad of its own.
    Engine::Step();
    EXPECT_EQ(AdManager::Instance(), manager);
    EXPECT_EQ(ads->LoadCount(AdKind::Rewarded), 2);
}

TEST_F(AdManagerTest, ARewardedAdClosedEarlyPaysNothing) {
    ShowReward("RewardDouble");
    // `adPlay` is the flag that blocks further requests while an ad is up, so it has to be set by
    // the show and cleared by every way an ad can end.
    EXPECT_TRUE(manager->adPlay);
    EXPECT_EQ(manager->type, "RewardDouble");
    ads->Close(false);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(manager->adPlay);
    EXPECT_EQ(EventNames(), Names{"RewardADStart"}) << "no completion logged";

    // The next ad's reward goes to the next request, not to the abandoned one.
    int second = 0;
    // A callback kept from the abandoned request would show here as `rewards` going to 1.
    manager->ShowReward("DoubleCoin", [&] { ++second; });
    ads->Close(true);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, ARewardedAdWatchedToTheEndPaysOnceAndLogsItsStartAndEnd) {
    ShowReward("RewardDouble");
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->shows[0].placement, "RewardDouble");
    ads->Close(true);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(manager->adPlay);
    // The provider repeating its reward event pays and logs nothing more.
    ads->rewarded.rewardEarned.Invoke(manager->rewardAdUnitId);
    EXPECT_EQ(rewards, 1);

    // One watched ad logs its completion twice: first with level and type, then with the type
    // alone. The repeated reward event above must not add a fourth entry.
    ASSERT_EQ(EventNames(), (Names{"RewardADStart", "RewardADCompleted", "RewardADCompleted"}));
    EXPECT_EQ(events.analytics[0].params.at("RewardADStart_Level"), "14");
    EXPECT_EQ(events.analytics[0].params.at("Type"), "RewardDouble");
    EXPECT_EQ(events.analytics[1].params.at("RewardADCompleted_Level"), "14");
    EXPECT_EQ(events.analytics[1].params.at("Type"), "RewardDouble");
    EXPECT_EQ(events.analytics[2].params.count("RewardADCompleted_Level"), 0u) << "the second one has the type alone";
    EXPECT_EQ(events.analytics[2].params.at("Type"), "RewardDouble");
}

TEST_F(AdManagerTest, RewardRequestsThatCannotBeServedDoNothing) {
    struct Case {
        const char* name;
        std::function<void(AdManagerTest&)> arrange;
    };
    const Case cases[] = {
        {"no ad filled",
         [](AdManagerTest& t) {
             // The switch affects loads made from now on. The ad already loaded still shows, and
             // the load that follows its close comes back empty.
             t.ads->fillRewarded = false;
             t.ShowReward("FillLife");  // uses the ad loaded at start; the next load finds none
             t.ads->Close(true);
         }},
        {"an interstitial playing", [](AdManagerTest& t) { t.manager->ShowInterstitial("GameCleared"); }},
        {"a rewarded ad playing", [](AdManagerTest& t) { t.manager->ShowReward("AddMove", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first takes down the world before
        // it and then builds a new manager and ad service.
        TearDown();
        SetUp();
        c.arrange(*this);
        // Arranging a case can itself pay and log. "No ad filled" watches an ad to the end, so
        // both records are cleared before the request under test.
        rewards = 0;
        events.analytics.clear();
        // Taken after arranging, because each case has already shown one ad. `playing` is false in
        // the first case and true in the other two.
        const size_t shows = ads->shows.size();
        const bool playing = manager->adPlay;
        ShowReward("ShopCoinReward");
        EXPECT_EQ(ads->shows.size(), shows) << "nothing shown";
        EXPECT_EQ(manager->adPlay, playing);
        EXPECT_NE(manager->type, "ShopCoinReward");
        EXPECT_TRUE(EventNames().empty()) << "nothing logged";
        // Where an ad is still playing, this ends it. Had the dropped request replaced the stored
        // callback, it would be paid now.
        ads->Close(true);
        EXPECT_EQ(rewards, 0) << "the callback never runs";
    }
}

TEST_F(AdManagerTest, OfflineRewardRequestsOpenTheNetworkNoticeInstead) {
    Network::SetReachable(false);
    int notices = 0;
    struct CountedNotice final : INetworkConfirm {
        int& notices;
        explicit CountedNotice(int& n) : notices(n) {}
        void ShowNetworkConfirm() override { ++notices; }
    } notice(notices);
    // The plug takes the address of a local object, so it must be cleared before this test
    // returns.
    Uplink<INetworkConfirm>::Plug(&notice);
    ShowReward("LobbyCoinReward");
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_FALSE(manager->adPlay);

    Uplink<INetworkConfirm>::Plug(nullptr);
    // Opened only now, so that the single problem line it expects comes from the request below.
    tn::test::LogCapture capture;
    ShowReward("LobbyCoinReward");
    EXPECT_TRUE(ads->shows.empty());
    ASSERT_EQ(capture.Problems().size(), 1u) << "one line says why nothing happened";
    EXPECT_NE(capture.Problems()[0].find("LobbyCoinReward"), std::string::npos);

    // The two offline requests used up nothing: the ad loaded at the start is still there to show.
    Network::SetReachable(true);
    ShowReward("LobbyCoinReward");
    EXPECT_EQ(ads->shows.size(), 1u);
}

TEST_F(AdManagerTest, AnInterstitialCountsItselfAndLogsItsStartAndEnd) {
    PlayerPrefs::SetInt(PrefKeys::ISPlayedCount, 4);
    manager->ShowInterstitial("IngameExit");
    EXPECT_TRUE(manager->adPlay);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISPlayedCount), 5);
    ASSERT_EQ(EventNames(), Names{"InterstitialStart"});
    EXPECT_EQ(events.analytics[0].params.at("InterstitialStart_Level"), "13") << "the level before the stored stage";
    EXPECT_EQ(events.analytics[0].params.at("Type"), "IngameExit");

    manager->ShowInterstitial("GameStart");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISPlayedCount), 5) << "a second one while the first shows is dropped";
    EXPECT_EQ(ads->shows.size(), 1u);

    // The dropped "GameStart" request must not have overwritten the type, so the completion still
    // carries "IngameExit".
    ads->Close(true);
    EXPECT_FALSE(manager->adPlay);
    ASSERT_EQ(EventNames(), (Names{"InterstitialStart", "InterstitialCompleted"}));
    EXPECT_EQ(events.analytics[1].params.at("InterstitialCompleted_Level"), "13");
    EXPECT_EQ(events.analytics[1].params.at("Type"), "IngameExit");
    EXPECT_EQ(rewards, 0);

    // The close above has already loaded the next ad, so the following show still counts, from 5
    // to 6. Only the load after that show comes back empty, and the last request leaves the count
    // at 6.
    ads->fillInterstitial = false;
    ads->Close(false);
    manager->ShowInterstitial("GameCleared");  // the reload after the close found nothing
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISPlayedCount), 6) << "the ad loaded before still showed";
    ads->Close(false);
    manager->ShowInterstitial("GameCleared");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ISPlayedCount), 6) << "none ready: not counted";
}

TEST_F(AdManagerTest, AFailedLoadIsCountedAndARetryThatFillsResetsTheCount) {
    // Set after the first ads were loaded. From here a load stays pending until AnswerLoad settles
    // it, and its true result proves that a load had been asked for.
    ads->answerLoadsAtOnce = false;
    ShowReward("FillLife");  // the ad loaded at start; its close asks for the next
    ads->Close(false);
    ASSERT_TRUE(ads->AnswerLoad(AdKind::Rewarded, false));
    // The first failure came from the load after the close, this second one is asked for by hand,
    // and together they bring the attempt count to 2.
    manager->LoadRewardedAd();
    ASSERT_TRUE(ads->AnswerLoad(AdKind::Rewarded, false));
    EXPECT_EQ(manager->rewardRetryAttempt, 2);
    EXPECT_FALSE(manager->IsRewardedAdReady());
    ShowReward("FillLife");
    EXPECT_EQ(ads->shows.size(), 1u) << "nothing to show";

    manager->LoadRewardedAd();
    ASSERT_TRUE(ads->AnswerLoad(AdKind::Rewarded, true));
    EXPECT_EQ(manager->rewardRetryAttempt, 0);
    ShowReward("FillLife");
    ads->Close(true);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(manager->interRetryAttempt, 0) << "the kinds count apart";
}

TEST_F(AdManagerTest, AnAdThatFailsToShowEndsThePlayAndLoadsTheNext) {
    ShowReward("DailySpinDouble");
    // No close is sent here, so the failure itself has to clear `adPlay` and load the next ad. A
    // flag left set would drop every later request.
    ASSERT_TRUE(ads->FailShowing("the device refused"));
    EXPECT_FALSE(manager->adPlay);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(ads->LoadCount(AdKind::Rewarded), 2);
    manager->ShowInterstitial("GameCleared");
    EXPECT_TRUE(manager->adPlay) << "later ads can show";
}

TEST_F(AdManagerTest, EventsOfOtherAdUnitsAreNotTheManagers) {
    ShowReward("RewardDouble");
    // Both the reward and the close arrive under an id that is not the manager's. Neither may pay
    // or end the ad that is playing; the real close below then pays once.
    ads->rewarded.rewardEarned.Invoke("ffffffffffffffff");
    ads->rewarded.hidden.Invoke("ffffffffffffffff");
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(manager->adPlay);
    ads->Close(true);
    EXPECT_EQ(rewards, 1);
}
