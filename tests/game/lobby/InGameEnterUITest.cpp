// The level entry on the home page, with the shipped rooms, popups and stages: play spends a life
// and starts the stored stage through the scene loader (or opens the life refill, which only
// refills), the level sign, the build button's progress, the coin ad's cooldown on virtual time, the
// offer buttons and their popups, and the picture of the whole page.
#include "game/uiframework/ShippedSceneFixture.h"
#include "game/UplinkFakes.h"
#include "TestPaths.h"
#include "game/ResetWorld.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/PrefKeys.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "ingame/InGameUIManager.h"
#include "lobby/InGameEnterUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "meta/MetaManager.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/IAnalyticsService.h"
#include "platform/Localization.h"
#include "platform/MemoryAdService.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "services/AdManager.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "templates/InGameEnterTemplate.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "uiframework/HeartPayPopup.h"
#include "uiframework/PopupScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tn;

namespace {

// Copies every logged event, name and parameters, into a vector the caller owns. Only a raw
// pointer is kept here, so that vector must outlive the service; the fixture passes its own events
// member, which lets a test read the log after Analytics has taken the service.
class InGameEnterAnalytics : public IAnalyticsService {
public:
    explicit InGameEnterAnalytics(std::vector<std::pair<std::string, std::map<std::string, std::string>>>* out)
        : _out(out) {}
    void LogEvent(const std::string& name, const EventParams& params) override {
        // The parameters go into a std::map so that a test can look one up by key with at(), which
        // throws when the key was never sent.
        std::map<std::string, std::string> m(params.begin(), params.end());
        _out->emplace_back(name, std::move(m));
    }

private:
    std::vector<std::pair<std::string, std::map<std::string, std::string>>>* _out;
};

class InGameEnterFixture : public scenetest::ShippedSceneTest {
protected:
    // Runs before each test and is also called by hand after test::ResetWorld() in the tests that
    // loop over cases. Whatever is added here must therefore stand being run several times within
    // one test.
    void SetUp() override {
        // A fatal assertion inside the base SetUp only leaves that function. The wrapper makes
        // this one return as well, so nothing below runs on a half-prepared scene.
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        if (!Display::isOpen()) Display::OpenNull();
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
        auto fake = std::make_unique<MemoryAdService>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Ads owns the service from then on, and the pointer is only good until another service is
        // set, which the next SetUp does.
        ads = fake.get();
        Ads::Set(std::move(fake));
        // Emptied on every SetUp, so counts such as exactly one LevelStart cover the current case
        // and not the ones before it in the same test.
        events.clear();
        Analytics::Set(std::make_unique<InGameEnterAnalytics>(&events));
        InGameScene::Register();  // the level scene, and every popup template
        LoadingScene::Register();
        SceneLoader::InstallSceneChangeHook();
        AdManager::Instance();
        MetaManager::Instance()->SetDatas();
    }

    // The lobby's manager with its popups and the level entry on a home page, not yet initialised.
    void Build() {
        // Building is kept apart from Init so that a test can write gameData in between: the entry
        // takes its first look at the record in Init. A test that needs a special starting record
        // calls Build, sets the fields, then calls Init; the others use BuildAndInit.
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camGo->AddComponent<Camera>()->backgroundColor = Color::FromRGB(0xF6E6CF);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvasGo = GameObject::CreateUI("LobbyCanvas");
        canvasGo->AddComponent<Canvas>();
        lobby = GameObject::Create("LobbyUIManager")->AddComponent<LobbyUIManager>();
        lobby->SetRootCanvas(canvasGo->transform());
        GameObject* page = GameObject::CreateUI("HomePage", canvasGo->transform());
        page->rectTransform()->Stretch();
        page->transform()->SetAsFirstSibling();  // under the popups
        entry = InGameEnterTemplate::Build(page->transform());
        lobby->SetPopupDict();
    }
    // One engine step follows the entry's own Init, so that a frame has passed before the first
    // check or press.
    void Init() {
        entry->Init();
        Engine::Step();
    }
    void BuildAndInit() {
        Build();
        Init();
    }

    static GameObject* Find(const std::string& tail) {
        const std::string suffix = "/" + tail;
        for (Scene* scene : SceneManager::loadedScenes()) {
            std::vector<Transform*> stack;
            for (GameObject* root : scene->GetRootGameObjects()) stack.push_back(root->transform());
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                const std::string path = "/" + t->gameObject()->Path();
                if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                    return t->gameObject();
                for (Transform* child : t->children())
                    if (child) stack.push_back(child);
            }
        }
        return nullptr;
    }
    // Presses as a player would: through the event system, so blocked buttons do nothing.
    static bool Press(Button* b) { return b && EventSystem::current()->Click(b->gameObject()); }
    // The limit of 900 makes a scene change that never ends come back as false, which fails the
    // caller's assertion instead of hanging the test run.
    static bool FinishChange() {
        return Engine::RunUntil([] { return !SceneLoader::Instance()->IsChanging(); }, 900);
    }
    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product that lands a hair under a whole number does not lose one: 0.35 s gives
    // 21 frames and 0.15 s gives 9.
    static void Wait(float seconds) { Engine::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::vector<std::string> OpenPopups() const { return lobby->OpenPopupNames(); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e.first == event ? 1 : 0;
        return n;
    }

    // Borrowed from Ads, not owned. Tests use it to see which ads were shown and to close them as
    // watched or as broken off.
    MemoryAdService* ads = nullptr;
    // Filled by the sound listener in the order heard. SetUp does not empty it, so a test that
    // looks at the first sound has to clear it just before the press.
    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    // Set by Build, like entry below. After test::ResetWorld() both belong to the world that was
    // torn down and must not be used until Build has run again.
    LobbyUIManager* lobby = nullptr;
    InGameEnterUI* entry = nullptr;
};

// ---------------------------------------------------------------- play

// Lives before and after, with and without unlimited lives; the level that starts is the stored one.
TEST_F(InGameEnterFixture, PlaySpendsOneLifeUnlessUnlimitedAndStartsTheStoredStage) {
    // The four rows cover the two ways to be allowed in. With no unlimited time a life is spent, 5
    // to 4 and 1 to 0. With time running nothing is spent, so 3 stays 3, and even a player with 0
    // lives gets to play.
    struct Case {
        int hearts;
        float infinite;
        int heartsAfter;
    };
    for (const Case c : {Case{5, 0, 4}, Case{1, 0, 0}, Case{3, 600, 3}, Case{0, 90, 0}}) {
        SCOPED_TRACE(testing::Message() << c.hearts << " lives, " << c.infinite << " s unlimited");
        // Stored before the page is built, so that the entry and the level that starts both work
        // from the same stage, 7.
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 7);
        BuildAndInit();
        lobby->gameData.heartCount = c.hearts;
        lobby->gameData.heartInfiniteTime = c.infinite;
        lobby->gameData.lastDateTime = Clock::Now().ToString();
        // Building the page may have made sounds of its own; clearing them here means the front
        // entry checked below belongs to this press.
        sounds.clear();
        ASSERT_TRUE(Press(entry->playBtn.Get()));
        EXPECT_EQ(sounds.front(), "Button");
        EXPECT_EQ(lobby->gameData.heartCount, c.heartsAfter);
        EXPECT_TRUE(OpenPopups().empty()) << "a life was there: no refill offer";
        ASSERT_TRUE(SceneLoader::Instance()->IsChanging());
        ASSERT_TRUE(FinishChange());
        EXPECT_EQ(SceneManager::activeSceneName(), "InGame");
        StageManager* sm = World::FindObjectOfType<StageManager>();
        GameManager* gm = World::FindObjectOfType<GameManager>();
        ASSERT_NE(sm, nullptr);
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(sm->StageIndex(), 7);
        EXPECT_EQ(sm->stageType, eStageType::Normal);
        EXPECT_EQ(gm->playType, PlayType::LobbyStart);
        EXPECT_EQ(gm->clearType, ClearType::OneTryClear);
        // Both states are accepted, since the map texts may still be loading or may already have
        // arrived by the time the scene change ends. A stage that was never started would show
        // neither.
        EXPECT_TRUE(sm->IsLoading() || !sm->mapDataTexts.empty()) << "the callback started the stage";
        // This has to be a fatal check: it guarantees that the search on the next line finds an
        // entry, so dereferencing its result cannot touch the end of the vector.
        ASSERT_EQ(Count("LevelStart"), 1);
        const auto& started = *std::find_if(events.begin(), events.end(), [](const auto& e) { return e.first == "LevelStart"; });
        EXPECT_EQ(started.second.at("Start_Level"), "7");
        EXPECT_EQ(started.second.at("PlayType"), "LobbyStart");
        // The level's manager has a gameData of its own, so this proves that the count after the
        // press reached the new scene and not just the lobby's copy.
        EXPECT_EQ(InGameUIManager::Instance()->gameData.heartCount, c.heartsAfter) << "the level sees the spent life";
        // Each case ends by tearing the world down and preparing a new one, because the press has
        // left the lobby for the level. The next round then starts from a fresh page, ad service
        // and event log.
        test::ResetWorld();
        SetUp();
    }
}

// A refill taken from the play button only refills: the popup closes, the lives fly to the top
// bar, and the level waits for the player's next press, which spends one of them.
TEST_F(InGameEnterFixture, PlayWithoutALifeOpensTheRefillWhichOnlyRefills) {
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 4);
    BuildAndInit();
    // Both ways in are shut: no life, and no unlimited time that would let play go ahead at zero
    // lives.
    lobby->gameData.heartCount = 0;
    lobby->gameData.heartInfiniteTime = 0;
    ASSERT_TRUE(Press(entry->playBtn.Get()));
    EXPECT_FALSE(SceneLoader::Instance()->IsChanging());
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"HeartPay"});
    // Gives the popup half a second to open before its button is pressed, as the press goes
    // through the event system and must reach a button that can take it.
    Wait(0.5f);
    auto* hearts = lobby->GetUI<HeartPayPopup>("HeartPay");
    ASSERT_NE(hearts, nullptr);
    ASSERT_TRUE(Press(hearts->freeFillLifeBtn.Get()));
    // Long enough for the popup to close and the lives to land.
    EXPECT_FALSE(Engine::RunUntil([] { return SceneLoader::Instance()->IsChanging(); }, 6 * 60)) << "no level starts";
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(lobby->gameData.heartCount, lobby->gameData.maxheartCount) << "no refilled life is spent";
    // The lobby holds a count of its own beside the one in the record. Both have to be full by
    // now, so the refill has not only been written but has also arrived.
    EXPECT_EQ(lobby->heartCount, lobby->gameData.maxheartCount);
    EXPECT_EQ(Count("LevelStart"), 0);

    // The second press shows that the refill left play usable: it spends one life from the full
    // count and starts stage 4. LevelStart is still counted once at the end, so the first press
    // logged none.
    ASSERT_TRUE(Press(entry->playBtn.Get()));
    EXPECT_EQ(lobby->gameData.heartCount, lobby->gameData.maxheartCount - 1);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::activeSceneName(), "InGame");
    EXPECT_EQ(World::FindObjectOfType<StageManager>()->StageIndex(), 4);
    EXPECT_EQ(Count("LevelStart"), 1);
}

// While the lobby is busy or a popup is open, play only saves the room's build file.
TEST_F(InGameEnterFixture, PlayWhileTheLobbyCannotActOnlySavesTheRoom) {
    // The two rounds block play in different ways: first the lobby is marked as acting, then a
    // popup is on screen. Either one alone must be enough to stop the level from starting and to
    // leave the lives untouched.
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "a popup open");
        BuildAndInit();
        if (busy)
            lobby->SetIsAnyActing(true, "InGameEnterUITest");
        else
            lobby->GetUI("Roulette")->ScreenOn(true, 0);
        Engine::Step();
        const std::filesystem::path file = data / ("RoomBuildData/" + MetaManager::Instance()->GetRoomName() + ".txt");
        // Any build file already there is removed first, so that finding one afterwards proves
        // this press wrote it.
        std::filesystem::remove(file);
        const int before = lobby->gameData.heartCount;
        // An open popup's backdrop takes the touch itself, so the button's action is run directly.
        if (busy)
            ASSERT_TRUE(Press(entry->playBtn.Get()));
        else
            entry->OnClickPlay();
        EXPECT_FALSE(SceneLoader::Instance()->IsChanging());
        EXPECT_EQ(lobby->gameData.heartCount, before);
        EXPECT_TRUE(std::filesystem::exists(file)) << "the room is saved whatever happened";
        test::ResetWorld();
        SetUp();
    }
}

// ---------------------------------------------------------------- level sign

TEST_F(InGameEnterFixture, TheLevelSignNamesTheStoredStageUntilTheLastIsPassed) {
    const int stages = Util::GetMapCount();
    // The fixed case of 5 needs more than five stages, so that it stands for a stage in the middle
    // and does not fall together with the last one or the one past it.
    ASSERT_GT(stages, 5);
    struct Case {
        int stored;  // 0: nothing stored
        std::string shown;
    };
    // The last two rows sit on either side of the end: the final stage still shows its number,
    // while a stored index one past it leaves the bare word.
    const std::vector<Case> cases = {{0, "Level 1"}, {5, "Level 5"}, {stages, "Level " + std::to_string(stages)},
                                     {stages + 1, "Level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // For the first case nothing is written at all, which checks the sign's default of level 1
        // instead of a stored zero.
        if (c.stored > 0) PlayerPrefs::SetInt(PrefKeys::StageIndex, c.stored);
        BuildAndInit();
        EXPECT_EQ(entry->levelText->text(), c.shown);
        test::ResetWorld();
        SetUp();
    }
}

// ---------------------------------------------------------------- build button

TEST_F(InGameEnterFixture, TheBuildButtonShowsTheRoomAndItsProgress) {
    MetaManager* m = MetaManager::Instance();
    const int rooms = m->GetRoomCount();
    // These minimums keep the table meaningful: room 2 has to exist, and the first room needs more
    // than 3 spots so that 3 built is still a room in progress. Rooms are counted from 1.
    ASSERT_GE(rooms, 2);
    const int firstSpots = m->GetNeedBuildCountPerRoom(1);
    const int lastSpots = m->GetNeedBuildCountPerRoom(rooms);
    ASSERT_GT(firstSpots, 3);
    struct Case {
        int room;
        int built;
        std::string title;  // empty: the group is hidden
        std::string progress;
    };
    const std::vector<Case> cases = {
        {1, 0, "Liam's Room", "0 / " + std::to_string(firstSpots)},
        {1, 3, "Liam's Room", "3 / " + std::to_string(firstSpots)},
        {2, 1, "Noah's Room", "1 / " + std::to_string(m->GetNeedBuildCountPerRoom(2))},
        {rooms, lastSpots - 1, "", ""},  // the last room with one spot to go still shows
        {rooms, lastSpots, "", ""},      // every room done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", built " << c.built);
        Build();
        lobby->gameData.roomIndex = c.room;
        lobby->gameData.builtCountInRoom = c.built;
        Init();
        // Only the last room with all its spots built hides the group. With one spot fewer in that
        // same room the group must still show, so the two final rows differ by a single build.
        const bool allDone = c.room == rooms && c.built == lastSpots;
        EXPECT_EQ(entry->BuildGroup()->gameObject()->activeSelf(), !allDone);
        if (!c.title.empty()) {
            EXPECT_EQ(entry->roomNameText->text(), c.title);
            EXPECT_EQ(entry->buildUpProgressText->text(), c.progress);
            // The bar must agree with the text beside it. Both are built over needed for that
            // room, so 3 built fills three parts out of the first room's spot count.
            EXPECT_FLOAT_EQ(entry->slider->normalizedValue(),
                            static_cast<float>(c.built) / static_cast<float>(m->GetNeedBuildCountPerRoom(c.room)));
        }
        test::ResetWorld();
        SetUp();
        // The manager is fetched again because the pointer from before the reset may belong to the
        // old world, and the next round asks it for the room's spot count.
        m = MetaManager::Instance();
    }
}

// The mark asks for a tap while the room is unstarted; the tap starts it, and once started the
// tap opens the spot list.
TEST_F(InGameEnterFixture, TheBuildButtonStartsAnUnstartedRoomAndOpensTheSpotListOfAStartedOne) {
    MetaManager* m = MetaManager::Instance();
    BuildAndInit();
    RoomSO* room = m->GetCurrentBuildingRoom();
    ASSERT_NE(room, nullptr);
    // The rest of the test rests on this starting state: with a room already started, the first
    // press would take the other path and open the spot list at once.
    ASSERT_FALSE(room->isBuildStarted);
    EXPECT_TRUE(entry->showBuildableNewMetaMark->gameObject()->activeSelf()) << "an unstarted room asks for a tap";
    ASSERT_TRUE(Press(entry->selectMetaBtn.Get()));
    EXPECT_TRUE(room->isBuildStarted);
    EXPECT_TRUE(OpenPopups().empty()) << "the preview melts first";
    // The wait is derived from the manager's own constant plus half a second of slack, so the test
    // keeps up if the delay is changed.
    Wait(MetaManager::START_WAIT_SECONDS + 0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"SelectMeta"});
    lobby->GetUI("SelectMeta")->ScreenOn(false, 0);
    // Closed with a duration of 0 and given two frames to settle. The checks that follow make sure
    // no popup is left and the lobby can act, as the second press would otherwise be held back for
    // the wrong reason.
    Engine::RunFrames(2);
    ASSERT_TRUE(OpenPopups().empty());
    ASSERT_TRUE(lobby->CanAct());

    // Started now: the spot list opens at once, and the widget follows the lobby's build event.
    ASSERT_TRUE(Press(entry->selectMetaBtn.Get()));
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"SelectMeta"});
    lobby->gameData.builtCountInRoom = 2;
    // Changing the record alone is not what refreshes the text; the widget is expected to redraw
    // when this event fires, turning the count of 2 into the text checked below.
    lobby->UpdateBuildUIs.Invoke();
    EXPECT_EQ(entry->buildUpProgressText->text(), "2 / " + std::to_string(m->GetNeedBuildCountPerRoom()));
}

// ---------------------------------------------------------------- coin ad

TEST_F(InGameEnterFixture, TheCoinAdCountsItsCooldownDownEverySecondThenPays) {
    Build();
    // Set before Init so that the page opens in the middle of a cooldown. 75 seconds read as 1:15,
    // and the waits of 1, 14 and 60 seconds below add up to exactly those 75, passing 1:14 and
    // 1:00 on the way to zero.
    lobby->gameData.curCoinRewardAdCoolTime = 75;
    lobby->gameData.lastDateTime = Clock::Now().ToString();
    Init();
    Button* ad = entry->coinRewardAdsBtn.Get();
    Image* adImg = entry->coinRewardAdsBtn->targetGraphic.Get() ? dynamic_cast<Image*>(entry->coinRewardAdsBtn->targetGraphic.Get()) : nullptr;
    ASSERT_NE(adImg, nullptr);
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), "1:15");
    EXPECT_FALSE(ad->interactable);
    EXPECT_EQ(adImg->color(), InGameEnterUI::kCoinAdWaiting);
    EXPECT_EQ(entry->speechImg->color(), InGameEnterUI::kCoinAdWaiting);
    Wait(1.0f);
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), "1:14");
    Wait(14.0f);
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), "1:00");
    Wait(60.0f);
    EXPECT_EQ(lobby->gameData.curCoinRewardAdCoolTime, 0);
    // With the cooldown over, the label changes from a time to the number of coins the ad pays,
    // the same 30 that are added to the purse further down.
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), "30");
    EXPECT_TRUE(ad->interactable);
    EXPECT_EQ(adImg->color(), InGameEnterUI::kCoinAdReady);
    EXPECT_EQ(entry->speechImg->color(), InGameEnterUI::kCoinAdReady);
    // Three more seconds past the end check that the counter does not run on below zero.
    Wait(3.0f);
    EXPECT_EQ(lobby->gameData.curCoinRewardAdCoolTime, 0) << "held at nothing left";

    // Watched to the end: 30 coins fly in and the full cooldown starts, greyed.
    const int coins = lobby->gameData.coin;
    ASSERT_TRUE(Press(ad));
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->shows.back().placement, "LobbyCoinReward");
    ASSERT_TRUE(ads->Close(true));
    // A few frames are left for the ad's result to be handled before the coins and the new
    // cooldown are read.
    Engine::RunFrames(5);
    EXPECT_EQ(lobby->gameData.coin, coins + 30);
    EXPECT_EQ(lobby->gameData.curCoinRewardAdCoolTime, lobby->gameData.coinRewardAdCoolTime);
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), "30:00");
    EXPECT_FALSE(ad->interactable);
    EXPECT_EQ(entry->speechImg->color(), InGameEnterUI::kCoinAdWaiting);
}

// Lobby time counts once on the cooldown, however often the lives' accounting runs meanwhile: a
// life arriving, the refill popup opening, the record being read again.
TEST_F(InGameEnterFixture, TheCoinAdCooldownCountsLobbyTimeOnceWhileLivesAreAccounted) {
    Build();
    lobby->gameData.curCoinRewardAdCoolTime = 1800;
    lobby->gameData.heartCount = 3;
    lobby->gameData.curHeartCoolTime = 150;  // a life arrives after 150 s
    lobby->gameData.lastDateTime = Clock::Now().ToString();
    Init();
    auto* hearts = lobby->GetUI<HeartPayPopup>("HeartPay");
    ASSERT_NE(hearts, nullptr);
    for (int minute = 1; minute <= 10; ++minute) {
        // Sixty frames of one second each make a minute of virtual time, so ten minutes of lobby
        // time take only some 600 frames.
        Engine::RunFrames(60, 1.0f);
        if (minute == 4) {
            hearts->ScreenOn(true, 0.25f);  // its opening accounts the time
            Engine::RunFrames(2, 1.0f);
            hearts->ScreenOn(false, 0.25f);
            Engine::RunFrames(1, 1.0f);
        }
        // Runs the accounting of lives once more at the end of each minute. If a run took time off
        // the ad's cooldown a second time, the total would drop well below the 1197 seconds
        // expected at the end.
        lobby->UpdateHeartUIData();
    }
    EXPECT_EQ(lobby->gameData.heartCount, 4) << "the life came on its time";
    // Ten minutes and three seconds of lobby time have run.
    EXPECT_NEAR(lobby->gameData.curCoinRewardAdCoolTime, 1800 - 603, 1);
    // The remaining time may be off by one second, so the label is compared with the formatted
    // value of the actual counter and not with a fixed text.
    EXPECT_EQ(entry->coinRewardAdTimerText->text(), InGameEnterUI::CoolTimeText(lobby->gameData.curCoinRewardAdCoolTime));
}

// A cooldown of zero makes the button ready straight after Init. Closing the ad with false stands
// for breaking it off, after which the player must be able to try again at once.
TEST_F(InGameEnterFixture, ACoinAdClosedEarlyPaysNothingAndStartsNoCooldown) {
    BuildAndInit();
    const int coins = lobby->gameData.coin;
    ASSERT_TRUE(Press(entry->coinRewardAdsBtn.Get()));
    ASSERT_TRUE(ads->Close(false));
    Engine::RunFrames(5);
    EXPECT_EQ(lobby->gameData.coin, coins);
    EXPECT_EQ(lobby->gameData.curCoinRewardAdCoolTime, 0);
    EXPECT_TRUE(entry->coinRewardAdsBtn->interactable);
}

// Minutes are written without padding and seconds always with two digits: 605 is 10 minutes and 5
// seconds, so 10:05, and 59 stays under a minute as 0:59.
TEST_F(InGameEnterFixture, CoolTimeTextIsMinutesAndTwoDigitSeconds) {
    const std::vector<std::pair<int, std::string>> cases = {{75, "1:15"}, {1800, "30:00"}, {59, "0:59"}, {605, "10:05"}, {0, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(InGameEnterUI::CoolTimeText(seconds), text) << seconds;
}

// ---------------------------------------------------------------- offers

TEST_F(InGameEnterFixture, OfferButtonsOpenTheirPopupsOnlineAndTheNetworkNoticeOffline) {
    struct Case {
        // A pointer to member, because the table is written before any entry exists and each round
        // builds a new one. It is applied to the current entry just before the press.
        Ref<Button> InGameEnterUI::*button;
        std::string popup;
        bool needsNetwork;
    };
    const std::vector<Case> cases = {
        {&InGameEnterUI::rouletteBtn, "Roulette", false},   {&InGameEnterUI::piggyBankBtn, "PiggyBank", true},
        {&InGameEnterUI::noAdsBtn, "NoAds", true},          {&InGameEnterUI::endlessGiftBtn, "EndlessGift", true},
        {&InGameEnterUI::starterPackBtn, "StarterPack", true},
    };
    for (const bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.popup + (online ? " online" : " offline"));
            Build();
            // The bank's button is hidden while the bank is inactive, and a hidden button could
            // not be pressed. It is switched on in the record before Init reads it.
            lobby->gameData.isPiggyBankActived = true;
            Init();
            Network::SetReachable(online);
            // This button stays hidden until the lobby asks for it, and it grows in over a short
            // time, so it is called up and given 0.4 seconds before the press.
            if (c.popup == "StarterPack") {
                lobby->UpdateStarterPackUI(true);
                Wait(0.4f);
            }
            Button* b = (entry->*c.button).Get();
            ASSERT_TRUE(b->gameObject()->activeInHierarchy());
            ASSERT_TRUE(Press(b));
            Wait(0.3f);
            // Only an offer that needs the network gives way to the notice, and only offline.
            // Roulette opens in both rounds, while PiggyBank offline becomes Confirm.
            const std::string expected = online || !c.needsNetwork ? c.popup : "Confirm";
            EXPECT_EQ(OpenPopups(), std::vector<std::string>{expected});
            test::ResetWorld();
            SetUp();
        }
    }
}

TEST_F(InGameEnterFixture, TheStarterPackButtonGrowsInAndShrinksAwayOnTheLobbysCall) {
    BuildAndInit();
    Button* b = entry->starterPackBtn.Get();
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "hidden until an offer is due";
    // Checks that a handler has been attached to the lobby by now, since the calls below go
    // straight through it.
    ASSERT_TRUE(lobby->UpdateStarterPackUI);
    lobby->UpdateStarterPackUI(true);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    Wait(0.35f);
    EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-4f);
    lobby->UpdateStarterPackUI(false);
    // The two waits bracket the shrinking: after 0.15 seconds the button must still be active, and
    // after 0.35 in all it must be switched off with its scale at zero.
    Wait(0.15f);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "still shrinking";
    Wait(0.2f);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_NEAR(b->transform()->localScale().x, 0.0f, 1e-4f);
}

// What the pack queued is granted when it closes, not before.
TEST_F(InGameEnterFixture, ClosingTheStarterPackGrantsWhatItQueued) {
    BuildAndInit();
    lobby->UpdateStarterPackUI(true);
    Wait(0.4f);
    ASSERT_TRUE(Press(entry->starterPackBtn.Get()));
    Wait(0.3f);
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"StarterPack"});
    const int coins = lobby->gameData.coin;
    // Queued while the pack is still open. The half second after it gives an early grant time to
    // show up, so the unchanged purse means the 50 coins are being held back.
    lobby->StackPackageData(PackageData(50));
    Wait(0.5f);
    EXPECT_EQ(lobby->gameData.coin, coins);
    lobby->GetUI("StarterPack")->ScreenOn(false, 0.25f);
    // Leaves time for the popup to close over its quarter second and for the coins to be handed
    // out after that.
    Wait(3.0f);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(lobby->gameData.coin, coins + 50);
}

TEST_F(InGameEnterFixture, ThePiggyBankAndNoAdsFollowTheRecord) {
    struct Case {
        bool piggyActive;
        int stacked;
        bool skipAds;
    };
    // A stacked value of -1 is a marker for a full bank. It is replaced by the capacity from the
    // bank's data, which is only known once the managers are running.
    for (const Case c : {Case{false, 0, false}, Case{true, 120, true}, Case{true, -1, false}}) {
        SCOPED_TRACE(c.stacked);
        Build();
        const auto& list = BMManager::Instance()->GetPiggyBankData();
        ASSERT_GE(list.size(), 2u);
        const int full = list[1]->amounts[0];
        lobby->gameData.isPiggyBankActived = c.piggyActive;
        lobby->gameData.stackedCoin = c.stacked < 0 ? full : c.stacked;
        lobby->gameData.isSkipAds = c.skipAds;
        Init();
        EXPECT_EQ(entry->piggyBankUI->gameObject()->activeSelf(), c.piggyActive);
        EXPECT_EQ(entry->noAdsBtn->gameObject()->activeSelf(), !c.skipAds);
        EXPECT_EQ(entry->stackedCoinText->text(), c.stacked < 0 ? "Full" : std::to_string(c.stacked));
        // A purchase shows the bank's coins as they are.
        lobby->gameData.stackedCoin = 42;
        // Fired directly, without a real purchase. In the last case the label has to go from Full
        // back to a plain 42.
        lobby->OnPurchase.Invoke();
        EXPECT_EQ(entry->stackedCoinText->text(), "42");
        test::ResetWorld();
        SetUp();
    }
}

TEST_F(InGameEnterFixture, TheCrossPromotionIconShowsOnlyOnceItHasDownloaded) {
    struct Case {
        bool enabled;
        bool downloads;
        bool shown;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.downloads);
        Predefined::CrossPromotion_BtnEnabled = c.enabled;
        Predefined::CrossPromotion_IconURL = "file:///promo/icon.png";
        std::vector<std::string> asked;
        std::function<void(std::shared_ptr<Sprite>)> answer;
        // Replaces the download with one that notes the address and keeps the callback, so the
        // test decides when and how it ends. The lambda holds references to the two locals above,
        // so it must be unplugged before they go out of scope at the end of the round.
        test::PlugIconDownload([&](const std::string& url, std::function<void(std::shared_ptr<Sprite>)> cb) {
            asked.push_back(url);
            answer = std::move(cb);
        });
        BuildAndInit();
        EXPECT_FALSE(entry->crossPromotionBtn->gameObject()->activeSelf()) << "hidden while it downloads";
        EXPECT_EQ(asked.size(), c.enabled ? 1u : 0u);
        // When the button is disabled nothing was asked and there is no callback to run. Otherwise
        // a null sprite plays the failed download, and any shipped sprite will do for a successful
        // one.
        if (answer) answer(c.downloads ? Sprite::Load("Sprites/LobbyEntry/Roulette") : nullptr);
        Engine::RunFrames(2);
        EXPECT_EQ(entry->crossPromotionBtn->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            events.clear();
            ASSERT_TRUE(Press(entry->crossPromotionBtn.Get()));
            Wait(0.3f);
            EXPECT_EQ(OpenPopups(), std::vector<std::string>{"CrossPromotion"});
            EXPECT_EQ(Count("PromotionIconClick"), 1);
        }
        test::PlugIconDownload(nullptr);
        test::ResetWorld();
        SetUp();
    }
}

// ---------------------------------------------------------------- focus

TEST_F(InGameEnterFixture, BoostersFlyingInLiftThePlayButtonAboveTheLobbyAndPutItBack) {
    BuildAndInit();
    Transform* play = entry->playBtn->transform();
    Transform* home = play->parent();
    // The place among its siblings is noted first, because coming back to the same parent at
    // another index would change the order in which the page draws its widgets.
    const int sibling = play->GetSiblingIndex();
    ASSERT_TRUE(lobby->FocusItemUI);
    lobby->FocusItemUI(eRewardType::Undo, true);
    EXPECT_EQ(play->parent(), lobby->RootCvs());
    // The last child of the root canvas is drawn over the others, which is what keeps the button
    // visible above the popups and the rest of the lobby.
    EXPECT_EQ(play->GetSiblingIndex(), static_cast<int>(lobby->RootCvs()->children().size()) - 1);
    lobby->FocusItemUI(eRewardType::Undo, false);
    EXPECT_EQ(play->parent(), home);
    EXPECT_EQ(play->GetSiblingIndex(), sibling);
    EXPECT_EQ(lobby->startBtnTrm.Get(), play) << "boosters fly to the play button";
}

// ---------------------------------------------------------------- picture

// The home page as the player sees it over the room: the play button is the first thing the eye
// finds, every widget stays inside the window, and the labels carry their texts.
TEST_F(InGameEnterFixture, PictureOfTheLevelEntryOnTheHomePage) {
    // Half size, where titles and counters must still read, and full size.
    for (const int width : {540, 1080}) {
        SCOPED_TRACE(width);
        // Multiplying before dividing keeps the integer sizes exact, 540 by 960 and 1080 by 1920.
        // Where no offscreen display can be opened, the test is skipped, not failed.
        if (!Display::OpenOffscreen(width, width * 16 / 9)) GTEST_SKIP() << "no offscreen drawing";
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 12);
        Build();
        // The first room's backdrop behind the page, as the lobby's room camera draws it.
        if (RoomSO* room = MetaManager::Instance()->GetCurrentBuildingRoom()) {
            auto* sr = GameObject::Create("RoomBackdrop")->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::Load(room->backdrop);
            sr->size = {10.8f, 19.2f};
            sr->sortingOrder = -100;
            Camera* cam = World::FindObjectOfType<Camera>();
            // An orthographic size is half the visible height, so 9.6 shows 19.2 units. At 9 to 16
            // that is 10.8 units wide, and the backdrop fills the window exactly.
            cam->orthographicSize = 9.6f;
        }
        lobby->gameData.isPiggyBankActived = true;
        lobby->gameData.stackedCoin = 150;
        lobby->gameData.builtCountInRoom = 3;
        lobby->gameData.curCoinRewardAdCoolTime = 75;
        Init();
        lobby->UpdateStarterPackUI(true);
        Wait(0.5f);
        EXPECT_EQ(entry->levelText->text(), "Level 12");

        RenderPipeline::RenderFrame();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(RenderPipeline::ReadPixels(px, w, h));
        // With the environment variable set, the pictures are kept in that folder for someone to
        // look at; without it they go to the test's own data directory.
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((keep ? std::string(keep) : data.Path()) + "/level entry " + std::to_string(width) + ".png"));

        // Every widget lies inside the window, clear of its edge.
        const Rect window{0, 0, static_cast<float>(w), static_cast<float>(h)};
        for (Button* b : {entry->playBtn.Get(), entry->selectMetaBtn.Get(), entry->starterPackBtn.Get(), entry->noAdsBtn.Get(),
                          entry->rouletteBtn.Get(), entry->endlessGiftBtn.Get(), entry->piggyBankBtn.Get(),
                          entry->coinRewardAdsBtn.Get()}) {
            const Rect r = b->gameObject()->rectTransform()->worldRect();
            SCOPED_TRACE(b->gameObject()->name);
            EXPECT_GT(r.xMin(), window.xMin());
            EXPECT_LT(r.xMax(), window.xMax());
            EXPECT_GT(r.yMin(), window.yMin());
            EXPECT_LT(r.yMax(), window.yMax());
        }
        // The play button is green where it is drawn, and the largest of the buttons.
        const Rect playRect = entry->playBtn->gameObject()->rectTransform()->worldRect();
        // Samples 30 percent of the width to the right of the centre. That is still inside the
        // button, whose edge lies at 50 percent, but away from its middle.
        const int px0 = static_cast<int>(playRect.center().x) + static_cast<int>(playRect.width * 0.3f);
        // World rectangles count y upwards from the bottom while the pixel rows start at the top,
        // so the row is flipped: in a picture 960 high, a centre at y 200 is read from row 759.
        const int py0 = h - 1 - static_cast<int>(playRect.center().y);
        const uint32_t c = px[static_cast<size_t>(py0) * static_cast<size_t>(w) + static_cast<size_t>(px0)];
        const int red = static_cast<int>((c >> 16) & 0xFF), green = static_cast<int>((c >> 8) & 0xFF),
                  blue = static_cast<int>(c & 0xFF);
        // Green has to lead both other channels by more than 30 out of 255, so a grey or nearly
        // white pixel does not pass.
        EXPECT_GT(green, red + 30) << std::hex << c;
        EXPECT_GT(green, blue + 30) << std::hex << c;
        // Compares areas, not widths: play must cover more than twice the surface of each of these
        // three buttons.
        for (Button* b : {entry->selectMetaBtn.Get(), entry->rouletteBtn.Get(), entry->coinRewardAdsBtn.Get()}) {
            const Rect r = b->gameObject()->rectTransform()->worldRect();
            EXPECT_GT(playRect.width * playRect.height, 2 * r.width * r.height) << b->gameObject()->name;
        }
        test::ResetWorld();
        SetUp();
    }
}

} // namespace
