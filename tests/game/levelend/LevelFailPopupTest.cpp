// The level-fail screen: the reason for the loss, the coin continue (the shop when short, three
// tray tiles back for 400 coins, time on a daily level's clock), the ad continue (two tiles, the
// daily counter, time), giving up (the last chance on a normal level, the lobby with the daily
// level's rewards otherwise), and peeking at the board by holding the press area.
#include "game/levelend/LevelFailFixture.h"

#include "common/PrefKeys.h"

using namespace tn;
using namespace boardtest;
using levelfailtest::LevelFailLobbyStub;
using levelfailtest::LevelFailTest;

namespace {

// Adds the two measurements the peek test needs: where on the screen to press, and how opaque the
// popup currently is. The cases that loop build a fresh scene per row and shut the engine down at
// the end of it, so no popup or board pointer may be kept from one row to the next.
class LevelFailPopupTest : public LevelFailTest {
protected:
    // The screen point at the middle of the press area.
    Vector2 TriggerPoint() {
        auto* rt = Fail()->trigger->rectTransform();
        // Converts canvas units to pixels for a layout 1920 units high: on a screen 960 pixels
        // high the factor is 0.5, so an anchored y of -400 lands 200 pixels below the centre. This
        // holds only while the area is anchored to the middle of the screen.
        const float s = static_cast<float>(Screen::height()) / 1920.0f;
        return {Screen::width() / 2.0f + rt->anchoredPosition().x * s, Screen::height() / 2.0f + rt->anchoredPosition().y * s};
    }
    float Alpha() { return Fail()->CanvasGroupOf()->alpha(); }
};

} // namespace

TEST_F(LevelFailPopupTest, TheReasonMatchesTheWayTheLevelWasLost) {
    WriteTwoPartStage();
    BuildScene();
    const std::pair<eFailCase, const char*> cases[] = {{eFailCase::SpaceFull, "The tray is full!"},
                                                       {eFailCase::TimeOver, "Time's up!"}};
    for (const auto& [failCase, text] : cases) {
        SCOPED_TRACE(EnumName(failCase));
        EXPECT_EQ(Fail()->Set(failCase), Fail()) << "returned for the opener";
        EXPECT_EQ(Fail()->failDescText->text(), text);
    }
}

TEST_F(LevelFailPopupTest, TheCoinContinueOpensTheShopWhenShortAndOtherwiseGivesTilesBackForFourHundred) {
    struct Case {
        const char* name;
        int coins;
        int trayTiles;
        bool continues;
        int coinsAfter;
        int trayAfter;
    };
    // At most three tiles come back, so 6 leaves 3 while 2 leaves 0. The price does not shrink
    // with the number returned: 1000 coins become 600 in the last row too.
    const Case cases[] = {
        {"399 coins: the shop, nothing spent", 399, 6, false, 399, 6},
        {"400 coins: three tiles back", 400, 6, true, 0, 3},
        {"two tiles in the tray: both back", 1000, 2, true, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTwoPartStage();
        BuildScene();
        StartLevel();
        // The first part holds a single kind of tile, and LoseWithTrayOf needs as many different
        // kinds as tiles it takes. Six are available only on the second part, which has seven.
        PlayToSecondPart();
        LoseWithTrayOf(c.trayTiles);
        Record().coin = c.coins;
        OpenFail(eFailCase::SpaceFull);
        // Drops the events logged while the level was played, so the counts below cover the press
        // alone.
        events.analytics.clear();

        EXPECT_TRUE(Press(Fail()->continueBtn.Get()));
        EXPECT_EQ(Record().coin, c.coinsAfter);
        EXPECT_EQ(checker->gatheredTileList.size(), static_cast<size_t>(c.trayAfter));
        EXPECT_EQ(gm->isGameOvered, !c.continues);
        EXPECT_EQ(Record().putDownItemCount, 1) << "the continue is not the booster";
        Engine::RunFrames(60);
        // Checks that the tiles missing from the tray were put down and not destroyed: with 400
        // coins, 6 - 3 = 3 of them.
        EXPECT_EQ(checker->putDownedTileList.size(), static_cast<size_t>(c.trayTiles - c.trayAfter));
        if (c.continues) {
            EXPECT_EQ(Open(), std::vector<std::string>{}) << "the level goes on";
            ASSERT_EQ(events.Count(events.analytics, "CoinConsumed"), 1);
            EXPECT_EQ(events.Last("CoinConsumed")->params.at("CoinConsumed_Type"), "Continue");
            EXPECT_EQ(events.Last("CoinConsumed")->params.at("CoinConsumed_Amount"), "400");
        } else {
            EXPECT_EQ(Open(), (std::vector<std::string>{"LevelFail", "Shop"}));
            EXPECT_EQ(events.Count(events.analytics, "CoinConsumed"), 0);
        }
        Engine::Shutdown();
    }
}

// A time-over leaves the clock at 0: clearing the loss alone would lose the level again on the
// next frame. The coins buy 10 seconds on a daily level, and are taken once.
TEST_F(LevelFailPopupTest, ACoinContinueAfterTheClockRanOutBuysTimeAndIsPaidOnce) {
    struct Case {
        const char* name;
        bool daily;
        int trayTiles;
        bool continues;
        int coinsAfter;
        int trayAfter;
    };
    // Both daily rows pay 500 - 400 = 100 even when no tile can be returned, because the time
    // alone is worth buying. On a normal level an empty tray leaves nothing to sell, so the loss
    // and the coins stay.
    const Case cases[] = {
        {"daily, empty tray: time only", true, 0, true, 100, 0},
        {"daily, two tiles: tiles and time", true, 2, true, 100, 0},
        {"normal, empty tray: nothing to give, nothing taken", false, 0, false, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTwoPartStage();
        WriteDailyStage();
        BuildScene();
        if (c.daily) StartDailyLevel();
        else StartLevel();
        LoseWithTrayOf(c.trayTiles);
        Record().coin = 500;
        OpenFail(c.daily ? eFailCase::TimeOver : eFailCase::SpaceFull);

        EXPECT_TRUE(Press(Fail()->continueBtn.Get()));
        Engine::RunFrames(30);
        EXPECT_EQ(Record().coin, c.coinsAfter);
        EXPECT_EQ(checker->gatheredTileList.size(), static_cast<size_t>(c.trayAfter));
        EXPECT_EQ(gm->isGameOvered, !c.continues) << "still playing half a second later";
        if (c.daily) {
            // Press runs one frame and the loop above 30 more, so 31 frames at 60 per second have
            // passed: 10 - 0.517 = 9.483 seconds. The tolerance is a little under two frames.
            EXPECT_NEAR(gm->timer, 10.0f - 31.0f / 60.0f, 0.03f);
        }
        EXPECT_EQ(Fail()->IsShown(), !c.continues);
        Engine::Shutdown();
    }
}

TEST_F(LevelFailPopupTest, AWatchedAdGivesTwoTilesBackAndCountsAndAnUnfinishedOneChangesNothing) {
    struct Case {
        const char* name;
        bool daily;
        bool watched;
    };
    const Case cases[] = {{"normal, watched", false, true}, {"daily, watched", true, true}, {"normal, closed early", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTwoPartStage();
        WriteDailyStage();
        BuildScene();
        if (c.daily) StartDailyLevel();
        else StartLevel();
        // Only the normal level has to move on to find five different kinds; the daily stage
        // already starts with seven.
        if (!c.daily) PlayToSecondPart();
        LoseWithTrayOf(5);
        // Too little for the 400 coin continue, so a continue that went through the coin path
        // would open the shop instead of passing.
        Record().coin = 50;
        OpenFail(c.daily ? eFailCase::TimeOver : eFailCase::SpaceFull);

        EXPECT_TRUE(Press(Fail()->adsContinueBtn.Get()));
        ASSERT_EQ(ads->shows.size(), 1u);
        EXPECT_EQ(ads->shows[0].placement, "AddMove");
        // The outcome is decided here and not at the press: true finishes the ad and earns the
        // reward, false closes it early and must leave the tray at 5 and the counter at 0.
        EXPECT_TRUE(ads->Close(c.watched));
        Engine::RunFrames(20);
        EXPECT_EQ(Record().addMoveRewardedCount, c.watched ? 1 : 0);
        EXPECT_EQ(checker->gatheredTileList.size(), c.watched ? 3u : 5u);
        EXPECT_EQ(Record().coin, 50) << "the ad pays";
        EXPECT_EQ(gm->isGameOvered, !c.watched);
        EXPECT_EQ(Fail()->IsShown(), !c.watched);
        if (c.daily) {
            // The ten seconds are granted when the ad closes, after the frame that Press ran, so
            // just 20 frames count: 10 - 0.333 = 9.667.
            EXPECT_NEAR(gm->timer, 10.0f - 20.0f / 60.0f, 0.03f);
        }
        Engine::Shutdown();
        // The ad service is set up once per test and outlives each scene. Without this the next
        // row would find two shows where it asserts one.
        ads->shows.clear();
    }
}

TEST_F(LevelFailPopupTest, GivingUpANormalLevelOpensTheLastChanceOverTheFailScreen) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    PlayToSecondPart();
    LoseWithTrayOf(2);
    OpenFail(eFailCase::SpaceFull);
    EXPECT_TRUE(Press(Fail()->stopGameBtn.Get()));
    Engine::RunFrames(20);
    EXPECT_EQ(Open(), (std::vector<std::string>{"LevelFail", "TemptAddMove"}));
    EXPECT_TRUE(sceneChanges.empty());
    EXPECT_FALSE(Press(Fail()->continueBtn.Get())) << "the fail screen beneath takes no presses";
}

TEST_F(LevelFailPopupTest, GivingUpADailyLevelGoesToTheLobbyOwingWhatItCollected) {
    struct Case {
        int storedStage;
        int exitAds;
    };
    // The two rows sit on either side of the exit ad's threshold: a stored stage of 12 shows one
    // on arrival, 11 shows none.
    for (const Case c : {Case{12, 1}, Case{11, 0}}) {
        SCOPED_TRACE(c.storedStage);
        WriteDailyStage();
        PlayerPrefs::SetInt(PrefKeys::StageIndex, c.storedStage);
        BuildScene();
        StartDailyLevel();
        LoseWithTrayOf(3);
        // Replaces the scene's own collection with a fixed 25 coins, so the debt can be checked
        // without clearing any part. It has to be in place before the press, which is when the
        // debt is recorded.
        sm->GetCollectedPackageDatas = [] { return PackageData(25); };  // the coins of its cleared parts
        OpenFail(eFailCase::TimeOver);
        events.analytics.clear();
        // Taken as a baseline because the record may already owe coins; the checks below compare
        // against it plus 25.
        const int owedBefore = Record().OwedAmount(eRewardType::Coin);

        EXPECT_TRUE(Press(Fail()->stopGameBtn.Get()));
        EXPECT_EQ(Record().OwedAmount(eRewardType::Coin), owedBefore + 25) << "owed before the scene changes";
        ASSERT_EQ(sceneChanges.size(), 1u);
        EXPECT_EQ(sceneChanges[0].sceneName, "Lobby");
        EXPECT_FALSE(Press(Fail()->stopGameBtn.Get())) << "one scene change";
        EXPECT_EQ(sceneChanges.size(), 1u);
        ASSERT_EQ(events.Count(events.analytics, "DailyBounsLevel_LevelFailed"), 1);
        EXPECT_EQ(events.Last("DailyBounsLevel_LevelFailed")->params.at("Failed_DailyBounsLevel"), "1-Wednesday");

        // Loading the lobby replaces the level scene, so Fail(), gm and sm must not be used after
        // this. The debt is therefore read from the lobby's own manager, which shows that it
        // survived the change.
        LevelFailLobbyStub* lobby = ArriveInLobby();
        ASSERT_NE(lobby, nullptr);
        // Saved with the record: the lobby's opening pays it through its "Reward" popup.
        const PackageData carried = lobby->CarriedDebt();
        ASSERT_EQ(carried.items.size(), 1u);
        EXPECT_EQ(carried.items[0].type, eRewardType::Coin);
        EXPECT_EQ(carried.amounts[0], owedBefore + 25);
        EXPECT_EQ(Shows("IngameExit"), c.exitAds);
        Engine::Shutdown();
        sceneChanges.clear();
        ads->shows.clear();
    }
}

TEST_F(LevelFailPopupTest, HoldingThePressAreaFadesTheScreenOutAndLettingGoBringsItBack) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    PlayToSecondPart();
    LoseWithTrayOf(2);
    // Opened by hand because OpenFail runs 40 frames, which would already be past the half second
    // this test has to observe. Sixteen frames are about 0.27 seconds, just enough for the 0.25
    // second opening to finish.
    Fail()->Set(eFailCase::SpaceFull)->ScreenOn(true, 0.25f);
    Engine::RunFrames(16);
    ASSERT_FLOAT_EQ(Alpha(), 1);
    const std::vector<RaycastHit> hits = EventSystem::RaycastAll(TriggerPoint());
    ASSERT_FALSE(hits.empty());
    // The press area must be the topmost hit, otherwise the queued pointer would land on something
    // else and the rest of the test would prove nothing.
    EXPECT_EQ(hits.front().gameObject, Fail()->trigger.Get());

    // Held from a quarter second after the opening: nothing until half a second has passed.
    Input::QueuePointerDown(TriggerPoint());
    Engine::Step();
    EXPECT_TRUE(Fail()->IsPressing());
    // 16 + 1 + 12 = 29 frames since the opening, about 0.48 seconds, so peeking is still refused
    // although the area is held.
    Engine::RunFrames(12);
    EXPECT_FALSE(Fail()->IsPeekAllowed());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    ASSERT_TRUE(Engine::RunUntil([this] { return Fail()->IsPeekAllowed(); }, 10));
    Engine::RunFrames(70);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "about 67 frames to fade out";

    Input::QueuePointerUp(TriggerPoint());
    Engine::Step();
    EXPECT_FALSE(Fail()->IsPressing());
    // Roughly 30 of the 67 frames of a full fade, so the alpha should be near 0.45. The bounds
    // catch both a jump straight back and a fade that never starts; the 40 frames after it
    // complete the return.
    Engine::RunFrames(30);
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 0.6f);
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    // A close in the middle of a peek leaves nothing for the next opening.
    Input::QueuePointerDown(TriggerPoint());
    // Long enough to be partly faded but far from finished, so the close below interrupts a fade
    // that is still running.
    Engine::RunFrames(20);
    Fail()->ScreenOn(false, 0.25f);
    Engine::RunFrames(20);
    // Let go only once the popup has closed, so the reset cannot depend on the popup being open to
    // see the release.
    Input::QueuePointerUp(TriggerPoint());
    Engine::Step();
    EXPECT_FALSE(Fail()->IsShown());
    EXPECT_FALSE(Fail()->IsPeekAllowed());
    Fail()->ScreenOn(true, 0.25f);
    // Twenty frames outlast the 0.25 second opening, so full opacity here means neither the old
    // fade nor the old hold carried over.
    Engine::RunFrames(20);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}
