// The house-ad provider: loads answered on the next frame by fill rate and switched-on failures,
// rewarded ads that pay only when watched to the end, interstitials that cannot be closed before
// their countdown, and countdowns that run while the game is paused.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "platform/HouseAdOverlay.h"
#include "platform/HouseAdService.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tn;

namespace {

const std::string kUnit = "0123456789abcdef";

// Turns the events of both ad kinds into lines of text in one shared log, so a test can check what
// fired and in which order across the kinds. A test drives the service with Load, Show and
// Seconds, then calls Take to compare the lines gathered since the last Take.
class HouseAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        house = std::make_unique<HouseAdService>(7);
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
            AdEvents& e = house->events(kind);
            const std::string k = AdKindName(kind);
            // The kind's name is captured by value because k belongs to this pass of the loop,
            // while the handlers run much later, during a frame or a Show.
            subs.push_back(e.loaded.Subscribe([this, k](const std::string&) { log.push_back(k + " loaded"); }));
            subs.push_back(e.loadFailed.Subscribe(
                [this, k](const std::string&, const std::string& why) { log.push_back(k + " load failed: " + why); }));
            subs.push_back(e.shown.Subscribe([this, k](const std::string&) { log.push_back(k + " shown"); }));
            subs.push_back(e.showFailed.Subscribe(
                [this, k](const std::string&, const std::string& why) { log.push_back(k + " show failed: " + why); }));
            subs.push_back(e.hidden.Subscribe([this, k](const std::string&) { log.push_back(k + " hidden"); }));
            subs.push_back(e.rewardEarned.Subscribe([this, k](const std::string&) { log.push_back(k + " reward"); }));
        }
        // Subscribing comes before this call, so whatever the service raises from here on lands in
        // the log.
        house->Initialize();
    }
    void TearDown() override {
        // The subscriptions go while the service whose events they refer to still exists, then the
        // service goes, and the engine context is reset last.
        subs.clear();
        house.reset();
        Engine::ResetContext();
    }

    // Loads one ad of the kind and lets the frame answer it.
    void Load(AdKind kind) {
        house->Load(kind, kUnit);
        Engine::Step();
    }
    // Converts to frames at 60 a second. The added 0.5 makes the cast round to the nearest frame:
    // 14.5 gives 870, and 4.6, whose product may land just under 276, still gives 276.
    void Seconds(float s) { Engine::RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // There is no null check, so call it only once a Show has put an overlay up.
    HouseAdOverlay& Overlay() { return *house->overlay(); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::unique_ptr<HouseAdService> house;
    std::vector<Subscription> subs;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(HouseAdTest, LoadsAreAnsweredOnTheNextFrameByFillRateAndFailures) {
    struct Case {
        float fill;
        bool failures;
        const char* answer;
    };
    // Rates of 0 and 1 leave nothing to chance, so the answers do not depend on the seed. The
    // third row shows that the failure switch wins over a full fill rate.
    const Case cases[] = {
        {1.0f, false, "Rewarded loaded"},
        {0.0f, false, "Rewarded load failed: no fill"},
        {1.0f, true, "Rewarded load failed: load failures are switched on"},
        {-3.0f, false, "Rewarded load failed: no fill"},  // clamped to 0
        {7.0f, false, "Rewarded loaded"},                 // clamped to 1
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " failures " << c.failures);
        const std::string unit = "unit" + std::to_string(i++);  // so an earlier case's ad does not count
        house->SetFillRate(c.fill);
        house->SetLoadFailures(c.failures);
        house->Load(AdKind::Rewarded, unit);
        EXPECT_TRUE(Take().empty()) << "no answer before the frame";
        Engine::Step();
        EXPECT_EQ(Take(), Lines{c.answer});
        EXPECT_EQ(house->IsReady(AdKind::Rewarded, unit), std::string(c.answer) == "Rewarded loaded");
        EXPECT_FALSE(house->IsReady(AdKind::Interstitial, unit)) << "kinds are loaded apart";
    }
}

TEST_F(HouseAdTest, APartialFillRateFillsAboutThatShareAndRepeatsWithTheSeed) {
    // Makes 400 loads on a service of its own and returns one character for each answer, 1 for a
    // fill and 0 for a failure. Tick stands in for the engine frame, so a load is answered before
    // the next is asked. The ad is never shown, and if a loaded ad answered later loads by itself
    // the string would be nearly all 1s, which the upper bound below rules out.
    auto run = [](uint64_t seed) {
        HouseAdService h(seed);
        h.SetFillRate(0.3f);
        std::string pattern;
        h.interstitial.loaded += [&](const std::string&) { pattern += '1'; };
        h.interstitial.loadFailed += [&](const std::string&, const std::string&) { pattern += '0'; };
        for (int i = 0; i < 400; ++i) {
            h.Load(AdKind::Interstitial, kUnit);
            h.Tick();
        }
        return pattern;
    };
    const std::string a = run(11);
    ASSERT_EQ(a.size(), 400u);
    const auto filled = std::count(a.begin(), a.end(), '1');
    // At 0.3 the expected count is 400 x 0.3 = 120 with a standard deviation of about 9, so the
    // bounds lie a little over three deviations away. With a fixed seed the count is the same on
    // each run.
    EXPECT_GT(filled, 90);
    EXPECT_LT(filled, 150);
    EXPECT_EQ(run(11), a) << "the same seed, the same answers";
    EXPECT_NE(run(12), a);
}

TEST_F(HouseAdTest, AFailedLoadCanBeAskedAgainAndThenFills) {
    house->SetLoadFailures(true);
    Load(AdKind::Interstitial);
    EXPECT_EQ(Take(), Lines{"Interstitial load failed: load failures are switched on"});
    house->SetLoadFailures(false);
    EXPECT_FALSE(house->IsReady(AdKind::Interstitial, kUnit)) << "switching back loads nothing by itself";
    Load(AdKind::Interstitial);
    EXPECT_EQ(Take(), Lines{"Interstitial loaded"});
    EXPECT_TRUE(house->IsReady(AdKind::Interstitial, kUnit));
}

TEST_F(HouseAdTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float watched;  // seconds before the close button is pressed
        Lines closing;
    };
    // The times bracket the end of the countdown: 14.5 s is 870 frames and still unpaid, 15.2 s is
    // 912 frames and paid. The reward has to be reported before the ad is hidden.
    const Case cases[] = {
        {"closed at once", 0.0f, {"Rewarded hidden"}},
        {"closed a moment before the end", 14.5f, {"Rewarded hidden"}},
        {"watched to the end", 15.2f, {"Rewarded reward", "Rewarded hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing uses up the ad, so each case loads a new one. The Take after it drops the
        // "Rewarded loaded" line.
        Load(AdKind::Rewarded);
        Take();
        house->Show(AdKind::Rewarded, kUnit, "RewardDouble");
        EXPECT_EQ(Take(), Lines{"Rewarded shown"});
        EXPECT_TRUE(house->IsShowing());
        EXPECT_FALSE(house->IsReady(AdKind::Rewarded, kUnit)) << "a shown ad is used up";
        Seconds(c.watched);
        Button* close = Overlay().closeBtn();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->IsInteractable()) << "a rewarded ad may always be left";
        // The label is found by position: it must be the last child of the close button. A child
        // added after it would make this line read the wrong object.
        Text* label = close->gameObject()->transform()->children().back()->gameObject()->GetComponent<Text>();
        // A closing list of two lines means that a reward is due, so its size also tells which
        // label to expect.
        EXPECT_EQ(label->text(), c.closing.size() == 2 ? "Collect" : "Close");
        // Clicking through the event system, rather than calling PressClose, also proves that the
        // button can be reached on screen.
        EXPECT_TRUE(EventSystem::current()->Click(close->gameObject()));
        EXPECT_EQ(Take(), c.closing);
        EXPECT_FALSE(house->IsShowing());
        Overlay().PressClose();
        EXPECT_TRUE(Take().empty()) << "a closed ad pays and closes once";
    }
}

TEST_F(HouseAdTest, CountdownsRunOnUnscaledTimeWhileTheGameIsPaused) {
    Load(AdKind::Rewarded);
    Time::SetTimeScale(0);
    house->Show(AdKind::Rewarded, kUnit, "AddMove");
    Take();
    Seconds(10.5f);
    // 630 frames have run here. The next 276 bring the total to 906 frames, or 15.1 s, which is
    // past the end. On scaled time the countdown would not move at all with the scale at 0.
    EXPECT_EQ(Overlay().countdownText()->text(), "5");
    EXPECT_FALSE(Overlay().rewardReady());
    Seconds(4.6f);
    EXPECT_TRUE(Overlay().rewardReady());
    Overlay().PressClose();
    EXPECT_EQ(Take(), (Lines{"Rewarded reward", "Rewarded hidden"}));
}

TEST_F(HouseAdTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    Load(AdKind::Interstitial);
    house->Show(AdKind::Interstitial, kUnit, "GameCleared");
    Take();
    Button* close = Overlay().closeBtn();
    // 270 frames are too few; the 36 added further down make 5.1 s, which is enough.
    Seconds(4.5f);
    EXPECT_FALSE(close->IsInteractable());
    EXPECT_FALSE(EventSystem::current()->Click(close->gameObject()));
    // This goes past the button and its interactable state, so the overlay itself has to enforce
    // the countdown.
    Overlay().PressClose();
    EXPECT_TRUE(house->IsShowing()) << "not even a direct press closes it early";
    EXPECT_TRUE(Take().empty());
    Seconds(0.6f);
    EXPECT_TRUE(EventSystem::current()->Click(close->gameObject()));
    EXPECT_EQ(Take(), Lines{"Interstitial hidden"}) << "an interstitial never pays";
}

TEST_F(HouseAdTest, ShowingWithoutAReadyAdOrOverAnotherAdFails) {
    house->Show(AdKind::Rewarded, kUnit, "FillLife");
    EXPECT_EQ(Take(), Lines{"Rewarded show failed: no ad is ready"});
    Load(AdKind::Rewarded);
    Load(AdKind::Interstitial);
    Take();
    house->Show(AdKind::Rewarded, "fedcba9876543210", "FillLife");
    EXPECT_EQ(Take(), Lines{"Rewarded show failed: no ad is ready"}) << "an ad loaded for another unit";
    house->Show(AdKind::Rewarded, kUnit, "FillLife");
    // The interstitial is loaded for this very unit, so the refusal can come only from the
    // rewarded ad already on screen.
    house->Show(AdKind::Interstitial, kUnit, "GameCleared");
    EXPECT_EQ(Take(), (Lines{"Rewarded shown", "Interstitial show failed: an ad is already showing"}));
    EXPECT_TRUE(house->IsReady(AdKind::Interstitial, kUnit)) << "the refused ad stays loaded";
}

TEST_F(HouseAdTest, TheOverlayCoversEverySceneAndOutlivesSceneChanges) {
    Load(AdKind::Rewarded);
    house->Show(AdKind::Rewarded, kUnit, "DoubleCoin");
    Take();
    // Something in the scene under the ad, that a press must not reach.
    GameObject* below = GameObject::CreateUI("Below");
    // A high sorting order makes this a real contest: the ad has to sort above 500, and the
    // stretched button fills the canvas beneath it.
    below->AddComponent<Canvas>()->sortingOrder = 500;
    GameObject* btn = GameObject::CreateUI("belowBtn", below->transform());
    btn->rectTransform()->Stretch();
    btn->AddComponent<Image>();
    int pressedBelow = 0;
    btn->AddComponent<Button>()->onClick += [&] { ++pressedBelow; };
    Engine::Step();
    EXPECT_FALSE(EventSystem::current()->Click(btn)) << "the ad's panel is on top";
    EXPECT_EQ(pressedBelow, 0);
    // Living in the persistent scene is what lets the overlay survive the scene load below.
    EXPECT_EQ(Overlay().gameObject()->scene(), &SceneManager::persistentScene());

    SceneManager::Register("AfterTheAd", [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("AfterTheAd"));
    Engine::Step();
    ASSERT_NE(house->overlay(), nullptr);
    EXPECT_TRUE(house->IsShowing()) << "a scene change under the ad leaves it up";
    Seconds(15.1f);
    Overlay().PressClose();
    EXPECT_EQ(Take(), (Lines{"Rewarded reward", "Rewarded hidden"}));
}

TEST_F(HouseAdTest, AnOverlayLeftBehindByItsServiceDoesNothing) {
    Load(AdKind::Rewarded);
    house->Show(AdKind::Rewarded, kUnit, "RewardDouble");
    // The pointer is taken now because the service cannot be asked for it once it is gone. The
    // overlay's game object has to outlive the service for the calls below.
    HouseAdOverlay* overlay = house->overlay();
    Take();
    // TearDown repeats these two steps, which do nothing on an empty vector and a null pointer.
    subs.clear();
    house.reset();  // the app is shutting down
    Engine::RunFrames(2);
    overlay->PressClose();
    EXPECT_TRUE(log.empty());
}
