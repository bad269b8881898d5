// The last chance: its coin continue (the price on its label only while the level is over), a
// retry that spends a life and reloads the stage from its first part (or asks for lives first),
// the once-only last-chance package, leaving for the lobby, and normal time again whenever it
// closes.
#include "game/levelend/LevelFailFixture.h"

#include "common/PrefKeys.h"
#include "core/Time.h"
#include "economy/BMManager.h"

using namespace tn;
using namespace boardtest;
using levelfailtest::LevelFailTest;

namespace {

// Every test loses or starts a real level, presses real buttons through Press, steps frames and
// reads the record, the managers and the list of open popups. The helpers fetch the popup anew
// through Tempt() on each call, so they still work after a test has shut the engine down and built
// another scene.
class TemptAddMovePopupTest : public LevelFailTest {
protected:
    // A normal level lost on its second part with `tray` tiles in the tray, its last chance open.
    void LoseOnSecondPartAndOpen(int tray = 6) {
        // The order matters: the stage is written before the scene that plays it is built, and the
        // level must stand on its second part before the tray loses it, since the retry tests look
        // for the drop from part 2 to part 1.
        WriteTwoPartStage();
        BuildScene();
        StartLevel();
        PlayToSecondPart();
        LoseWithTrayOf(tray);
        OpenTempt();
    }
    std::string ContinueLabel() { return Tempt()->continueBtn->gameObject()->GetComponentInChildren<Text>()->text(); }
    ShopPackageUI* Package() { return Tempt()->lastChancePackageUI.Get(); }
    // The x scale tells whether the package is on offer: 1 while it can be bought, 0 once it has
    // shrunk away.
    float PackageScale() { return Package()->transform()->localScale().x; }
};

} // namespace

TEST_F(TemptAddMovePopupTest, TheContinueLabelShowsThePriceOnlyWhileTheLevelIsOver) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    OpenTempt();
    EXPECT_EQ(ContinueLabel(), "Continue") << "from the pause menu: the level just goes on";
    Tempt()->ScreenOn(false, 0);
    gm->isGameOvered = true;
    OpenTempt();
    EXPECT_EQ(ContinueLabel(), "Continue     <size=58><sprite=0></size>400");
}

TEST_F(TemptAddMovePopupTest, TheContinueOfALostLevelCostsFourHundredAndClosesEveryPopup) {
    struct Case {
        const char* name;
        int coins;
        bool continues;
    };
    // The two cases sit on either side of the price. With 399 coins nothing is taken and the tray
    // keeps its 6 tiles; with 400 the purse ends at 0 and the tray at 6 - 3 = 3.
    for (const Case& c : {Case{"399: the shop", 399, false}, Case{"400: three tiles back", 400, true}}) {
        SCOPED_TRACE(c.name);
        LoseOnSecondPartAndOpen();
        // A second popup is opened as well, so the paid continue has to close more than the one
        // whose button was pressed. When the coins fall short both stay, with the shop added after
        // them.
        Fail()->Set(eFailCase::SpaceFull)->ScreenOn(true, 0);
        Record().coin = c.coins;
        EXPECT_TRUE(Press(Tempt()->continueBtn.Get()));
        Engine::RunFrames(3);
        EXPECT_EQ(Record().coin, c.continues ? 0 : 399);
        EXPECT_EQ(checker->gatheredTileList.size(), c.continues ? 3u : 6u);
        EXPECT_EQ(gm->isGameOvered, !c.continues);
        if (c.continues) {
            EXPECT_EQ(Open(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(Open(), (std::vector<std::string>{"TemptAddMove", "LevelFail", "Shop"}));
        }
        // Each turn ends its own world, because LoseOnSecondPartAndOpen builds a complete scene at
        // the start of the next one.
        Engine::Shutdown();
    }
}

TEST_F(TemptAddMovePopupTest, ARetrySpendsALifeAndReloadsTheStageFromItsFirstPart) {
    struct Case {
        const char* name;
        int lives;
        float unlimitedSeconds;
        bool reloads;
        int livesAfter;
    };
    // Unlimited time beats an empty life count: 0 lives with 600 seconds left reloads and stays at
    // 0, where an ordinary retry goes from 3 to 2.
    const Case cases[] = {
        {"3 lives", 3, 0, true, 2},
        {"no life: the life popup first", 0, 0, false, 0},
        {"unlimited lives: free", 0, 600, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the scene is built and again in each turn, so every case plays the same
        // stage whatever the turn before left in the preferences.
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 1);
        LoseOnSecondPartAndOpen();
        Record().heartCount = c.lives;
        Record().heartInfiniteTime = c.unlimitedSeconds;
        // The level's first start has already logged a LevelStart. Without this the count of 1
        // below would not be the retry's own event.
        events.analytics.clear();

        EXPECT_TRUE(Press(Tempt()->reTryBtn.Get()));
        Engine::RunFrames(2);
        EXPECT_EQ(Record().heartCount, c.livesAfter);
        // Two frames are enough for the reload to begin but not to end, so the part index and play
        // type below are read while the stage is still loading.
        EXPECT_EQ(sm->IsLoading(), c.reloads);
        if (c.reloads) {
            EXPECT_EQ(sm->subStageIndex, 1);
            EXPECT_EQ(gm->playType, PlayType::FailedRetry);
            EXPECT_EQ(gm->clearType, ClearType::RetryClear);
            ASSERT_EQ(events.Count(events.analytics, "LevelStart"), 1);
            EXPECT_EQ(events.Last("LevelStart")->params.at("PlayType"), "FailedRetry");
            EXPECT_EQ(Open(), std::vector<std::string>{});
            // The tiles can be counted only once the board is complete, so a load that never
            // becomes playable stops the test here.
            ASSERT_TRUE(RunUntilPlayable());
            EXPECT_EQ(gm->tileList.size(), 3u) << "the first part's board";
            EXPECT_FALSE(gm->isGameOvered);
        } else {
            // The board of the second part stays, and so does the part it belongs to.
            EXPECT_EQ(sm->subStageIndex, 2);
            EXPECT_EQ(Open(), (std::vector<std::string>{"TemptAddMove", "HeartPay"}));
            EXPECT_EQ(events.Count(events.analytics, "LevelStart"), 0);
        }
        Engine::Shutdown();
    }
}

TEST_F(TemptAddMovePopupTest, ARetryWithoutLivesRetriesOnceTheLivesAreRefilled) {
    LoseOnSecondPartAndOpen();
    Record().heartCount = 0;
    EXPECT_TRUE(Press(Tempt()->reTryBtn.Get()));
    Engine::RunFrames(20);
    ASSERT_EQ(Open(), (std::vector<std::string>{"TemptAddMove", "HeartPay"}));

    // Closing the life popup without a refill leaves the level as it was; a later refill elsewhere
    // does not retry.
    Hearts()->ScreenOn(false, 0.25f);
    // Twenty frames are a third of a second at 60 a second, longer than the fade of 0.25 s (15
    // frames), so the popup has closed completely.
    Engine::RunFrames(20);
    // The retry waits in this callback. If closing left it set, a refill made later from somewhere
    // else would restart a level the player had not asked to retry.
    EXPECT_FALSE(Hearts()->OnFilledLife);
    EXPECT_EQ(sm->subStageIndex, 2);
    EXPECT_TRUE(gm->isGameOvered);

    // The callback went with the closed popup, so the button has to be pressed again to set up the
    // retry that the refill then carries out.
    EXPECT_TRUE(Press(Tempt()->reTryBtn.Get()));
    Engine::RunFrames(20);
    ASSERT_TRUE(Hearts()->IsShown());
    EXPECT_TRUE(Press(Hearts()->freeFillLifeBtn.Get()));
    Engine::RunFrames(2);
    EXPECT_EQ(Record().heartCount, Record().maxheartCount - 1) << "filled, then one spent on the retry";
    EXPECT_TRUE(sm->IsLoading());
    EXPECT_EQ(sm->subStageIndex, 1);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(Open(), std::vector<std::string>{});
    EXPECT_EQ(gm->tileList.size(), 3u);
}

TEST_F(TemptAddMovePopupTest, TheLastChancePackageIsSoldOnceAndNeverOfferedAgain) {
    LoseOnSecondPartAndOpen();
    const BMManager::PackageRef& pkg = BMManager::Instance()->LastChancePackageData();
    // The tests of the rewards below read their amounts through this reference, so a missing
    // package must stop the test here.
    ASSERT_NE(pkg, nullptr);
    EXPECT_FLOAT_EQ(PackageScale(), 1);
    EXPECT_EQ(Package()->priceText->text(), "$0.99");
    // A purse that is not empty shows that the reward is added to the coins and does not replace
    // them.
    Record().coin = 10;
    const int putDowns = Record().putDownItemCount, undos = Record().undoItemCount;
    int purchases = 0;
    Subscription onPurchase = ui->OnPurchase.Subscribe([&purchases] { ++purchases; });
    events.analytics.clear();

    EXPECT_TRUE(Press(Package()->payBtn.Get()));
    // No frame has run since the press: the paid flag, the purchase notice and the coin event are
    // all in place before the animation starts to play out, so they don't depend on its end.
    EXPECT_TRUE(Record().isPaidLastChangePack);
    EXPECT_EQ(purchases, 1);
    EXPECT_TRUE(Record().isDoubleCollecting) << "the first purchase ever";
    ASSERT_EQ(events.Count(events.analytics, "CoinEarned"), 1);
    EXPECT_EQ(events.Last("CoinEarned")->params.at("CoinEarned_By"), "Purchase");
    EXPECT_TRUE(Tempt()->IsAnyUITweening());
    EXPECT_FALSE(Press(Tempt()->continueBtn.Get())) << "no input while the tile shrinks";
    // 240 frames are four seconds, enough for the whole chain to finish before the rewards are
    // counted.
    Engine::RunFrames(240);  // shrink, fade out, the reward flight, fade in
    EXPECT_FALSE(Tempt()->IsAnyUITweening());
    EXPECT_FLOAT_EQ(PackageScale(), 0);
    EXPECT_EQ(Record().coin, 10 + pkg->GetRewardAmount(eRewardType::Coin));
    EXPECT_EQ(Record().putDownItemCount, putDowns + pkg->GetRewardAmount(eRewardType::PutDown));
    EXPECT_EQ(Record().undoItemCount, undos + pkg->GetRewardAmount(eRewardType::Undo));
    EXPECT_FLOAT_EQ(Tempt()->CanvasGroupOf()->alpha(), 1) << "faded back in";

    Tempt()->ScreenOn(false, 0);
    OpenTempt();
    EXPECT_FLOAT_EQ(PackageScale(), 0) << "not offered again";

    // After the record has been written and read back by a new level scene.
    ui->SaveData();
    // Shutting down drops the live record, so the paid flag seen in the next scene can only have
    // come from the saved file.
    Engine::Shutdown();
    BuildScene();
    EXPECT_TRUE(Record().isPaidLastChangePack);
    OpenTempt();
    EXPECT_FLOAT_EQ(PackageScale(), 0);
}

// The pause menu opens the last chance with the level's time stopped; buying must still end.
TEST_F(TemptAddMovePopupTest, BuyingWhileTheLevelsTimeIsStoppedStillGrantsThePackage) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    // Stopped before the popup opens, as the pause menu does. An animation or wait that counted
    // level time would stand still from here on, and the 240 frames below would pass without the
    // coins arriving or the popup fading back in.
    Time::SetTimeScale(0);
    OpenTempt();
    EXPECT_FLOAT_EQ(PackageScale(), 1);
    const int coins = Record().coin;
    EXPECT_TRUE(Press(Package()->payBtn.Get()));
    Engine::RunFrames(240);
    EXPECT_FALSE(Tempt()->IsAnyUITweening());
    EXPECT_EQ(Record().coin, coins + 400);
    EXPECT_FLOAT_EQ(Tempt()->CanvasGroupOf()->alpha(), 1);
}

TEST_F(TemptAddMovePopupTest, LeavingGoesToTheLobbyWithTheExitInterstitialFromStageTwelve) {
    // The stored index is tested on both sides of the limit: 12 brings one exit interstitial and
    // 11 brings none.
    for (const auto& [stored, exitAds] : {std::pair{12, 1}, std::pair{11, 0}}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt(PrefKeys::StageIndex, stored);
        WriteStages(12);
        BuildScene();
        StartLevel();
        Time::SetTimeScale(0);  // opened from the pause menu
        OpenTempt();
        const int lives = Record().heartCount;
        EXPECT_TRUE(Press(Tempt()->ExitButton()));
        // Checked before any frame runs: the press itself restores the time scale, so the change
        // to the lobby does not start with time stopped.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        ASSERT_EQ(sceneChanges.size(), 1u);
        EXPECT_EQ(sceneChanges[0].sceneName, "Lobby");
        EXPECT_TRUE(Tempt()->IsShown()) << "the frame's button leaves instead of closing";
        // The popup is still up during the change, so its button can be pressed again; the second
        // press must be refused or a second change would follow the first.
        EXPECT_FALSE(Press(Tempt()->ExitButton())) << "one scene change";
        EXPECT_EQ(Shows("IngameExit"), 0) << "on arrival, not before";
        EXPECT_EQ(Record().heartCount, lives) << "the life spent on the level is not returned";
        ArriveInLobby();  // the level scene and its manager are gone from here on
        EXPECT_EQ(Shows("IngameExit"), exitAds);
        Engine::Shutdown();
        // These two logs belong to the fixture and carry over into the next turn, where the single
        // scene change and the zero interstitials before arrival would no longer hold.
        sceneChanges.clear();
        ads->shows.clear();
    }
}

TEST_F(TemptAddMovePopupTest, LeavingInTheWaitBeforeTheNextPartLetsNothingOfTheBoardFireOnTheWayOut) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    // The first part's tiles taken: they land and pop, and the wait before the next part begins.
    for (TileBase* t : std::vector<TileBase*>(gm->tileList)) gm->TakeTile(t);
    ASSERT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.empty(); }, 120));
    Time::SetTimeScale(0);  // paused there
    OpenTempt();
    EXPECT_TRUE(Press(Tempt()->ExitButton()));
    ASSERT_EQ(sceneChanges.size(), 1u);
    RunSeconds(1);  // the scene change takes its moment, with time running again
    EXPECT_EQ(sm->subStageIndex, 1) << "the next part never comes";
    EXPECT_TRUE(gm->tileList.empty());
    EXPECT_FALSE(sm->IsLoading());
}

TEST_F(TemptAddMovePopupTest, TimeRunsAgainWheneverItCloses) {
    WriteTwoPartStage();
    BuildScene();
    StartLevel();
    Time::SetTimeScale(0);  // the pause menu stopped the level
    OpenTempt();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "frozen while it shows";
    Tempt()->ScreenOn(false, 0.25f);
    Engine::RunFrames(20);
    EXPECT_FALSE(Tempt()->IsShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}
