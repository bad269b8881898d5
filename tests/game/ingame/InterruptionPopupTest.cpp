// The pause popup: the level's time stands still while it shows; continue (or its close button)
// plays on at normal speed; quit in a normal level hands over to the continue offer with the time
// still stopped; quit in a daily bonus level goes to the lobby; the two switches turn music and
// sound effects on and off.
#include "game/UplinkFakes.h"
#include "game/ingame/HudFixture.h"
#include "game/support/SoundFixture.h"

#include "common/eStageType.h"
#include "support/SoundManager.h"

using namespace tn;
using hudtest::HudTest;

namespace {

// One scene request as the plugged loader received it. SetUp's lambda fills all three fields, so
// the defaults never show up in a recorded entry.
struct InterruptionSceneChange {
    bool on = true;
    std::string key = "unset";
    std::string scene;
};

class InterruptionPopupTest : public HudTest {
protected:
    // The order matters: the base fixture comes first, then the stage files and the stored stage
    // number, then the loader, and only then the HUD and the level that use them. Every test
    // therefore begins in a playable stage 2 at normal speed.
    void SetUp() override {
        HudTest::SetUp();
        WriteStages(2);
        PlayerPrefs::SetInt("StageIndex", 2);  // past the first stage's lesson
        // The lambda records the request and drops its callback, so asking for the lobby leaves
        // the level scene in place and the test can go on inspecting it.
        tn::test::PlugSceneLoader([this](bool on, const std::string& key, const std::string& scene,
                                         std::function<void()>) { changes.push_back({on, key, scene}); });
        BuildHud();
        StartLevel();
    }
    // The plugged loader holds this fixture's pointer, so it is unplugged before the fixture goes
    // away; a later scene change would otherwise write into a dead list.
    void TearDown() override {
        tn::test::PlugSceneLoader(nullptr);
        HudTest::TearDown();
    }
    // Frames go on while the time scale is 0, so the fade can finish: 20 frames are a third of a
    // second at 60 a second. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void OpenPause() {
        ASSERT_TRUE(hud->OnClickOption());
        Engine::RunFrames(20);
        ASSERT_TRUE(pause->IsShown());
    }

    std::vector<InterruptionSceneChange> changes;
};

} // namespace

TEST_F(InterruptionPopupTest, PausingFreezesTheLevelAndContinueOrCloseRestoresNormalTime) {
    // Both ways run on the same level, so the second pass also proves that the first left nothing
    // behind that stops the popup from opening again.
    for (const char* way : {"continue", "close"}) {
        SCOPED_TRACE(way);
        OpenPause();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        const float timer = gm->timer;
        // The clock is switched on by hand because this is a normal level; with it off, the timer
        // would hold still even if pausing froze nothing. It is switched off again before time
        // resumes.
        gm->isTimerRunning = true;
        Engine::RunFrames(60);
        EXPECT_FLOAT_EQ(gm->timer, timer) << "the clock of a timed level stops too";
        gm->isTimerRunning = false;
        sounds.clear();
        EXPECT_TRUE(Click(std::string(way) == "continue" ? static_cast<Component*>(pause->continueBtn.Get())
                                                          : static_cast<Component*>(pause->ExitButton())));
        EXPECT_EQ(sounds, (std::vector<std::string>{"Button"}));
        Engine::RunFrames(20);
        EXPECT_FALSE(pause->IsShown());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Util::PopupCount(), 0);
    }
}

TEST_F(InterruptionPopupTest, ItsButtonsDoNothingWhileItIsStillOpening) {
    ASSERT_TRUE(hud->OnClickOption());
    Engine::Step();
    ASSERT_TRUE(pause->IsFading());
    sounds.clear();
    // The handlers are called directly, so the refusal has to come from them and not from a button
    // that cannot be pressed yet.
    pause->OnClickContinue();
    pause->OnClickQuit();
    EXPECT_TRUE(sounds.empty());
    Engine::RunFrames(20);
    // Once the fade is over the popup is still there and time is still stopped, so the early calls
    // were dropped and not kept for later.
    EXPECT_TRUE(pause->IsShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(ui->GetUI("TemptAddMove")->IsShown());
}

TEST_F(InterruptionPopupTest, QuitInANormalLevelOpensTheContinueOfferWithTheLevelStillStopped) {
    OpenPause();
    EXPECT_TRUE(Click(pause->quitBtn.Get()));
    Engine::RunFrames(30);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(ui->OpenPopupNames(), (std::vector<std::string>{"TemptAddMove"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "nothing moves until the player has chosen";
    EXPECT_TRUE(changes.empty());
    // The next pause (once the offer has given time back) starts from normal time again.
    ui->GetUI("TemptAddMove")->ScreenOn(false, 0);
    // The offer was closed directly, without the player choosing anything in it, so the test puts
    // the time scale back itself before pausing again.
    Time::SetTimeScale(1);
    OpenPause();
    pause->OnClickContinue();
    Engine::RunFrames(20);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(InterruptionPopupTest, QuitInADailyBonusLevelGoesToTheLobby) {
    // The type changes after the level has started as a normal one, so quitting has to look at the
    // stage type as it is now.
    sm->stageType = eStageType::DailyBonus;
    OpenPause();
    EXPECT_TRUE(Click(pause->quitBtn.Get()));
    // No frame runs between the click and this check: the request must be made within the click
    // itself.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Lobby");
    EXPECT_FALSE(changes[0].on);
    Engine::RunFrames(20);
    EXPECT_FALSE(ui->GetUI("TemptAddMove")->IsShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(InterruptionPopupTest, TheSwitchesTurnMusicAndEffectsOnAndOffWhileTheLevelStandsStill) {
    soundtest::WriteGameSounds(root);
    SoundManager* sound = soundtest::FreshSoundManager();
    // The two flags start out opposite, so a switch wired to the wrong setting shows up at once in
    // the isOn checks below.
    sound->gameData.isBgmOn = false;
    sound->gameData.isSfxOn = true;
    OpenPause();
    OnOffUI* music = pause->bgmOnOffUI.Get();
    OnOffUI* effects = pause->sfxOnOffUI.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(music->IsReady() && effects->IsReady()) << "set up by frames, with the time scale at 0";
    EXPECT_FALSE(music->isOn);
    EXPECT_TRUE(effects->isOn);
    EXPECT_EQ(music->_fillImage->color(), music->_offColor_bg);
    EXPECT_TRUE(music->_offText->gameObject()->activeSelf());
    EXPECT_FALSE(music->_onText->gameObject()->activeSelf());

    EXPECT_TRUE(Click(music->_onOffBtn.Get()));
    EXPECT_TRUE(sound->gameData.isBgmOn);
    ASSERT_NE(sound->bgmSource(), nullptr);
    EXPECT_TRUE(sound->bgmSource()->isPlaying()) << "the level's music starts at once";
    EXPECT_EQ(sound->bgmSource()->gameObject()->name, "InGameBgm");
    EXPECT_TRUE(Click(effects->_onOffBtn.Get()));
    EXPECT_FALSE(sound->gameData.isSfxOn);
    EXPECT_TRUE(sound->gameData.isBgmOn) << "one switch at a time";

    // The slide runs on unscaled time: it ends while the level is still paused.
    Engine::RunFrames(26);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(music->_fillImage->color(), music->_onColor_bg);
    // The two knobs end at opposite points, since music went from off to on and effects from on to
    // off.
    EXPECT_FLOAT_EQ(music->_moveImg->gameObject()->rectTransform()->anchoredPosition().x, music->onPointX);
    EXPECT_FLOAT_EQ(effects->_moveImg->gameObject()->rectTransform()->anchoredPosition().x, effects->offPointX);

    // The scene saves what the switches say.
    pause->OnClickContinue();
    Engine::RunFrames(20);
    ui->SaveData();
    EXPECT_TRUE(ui->gameData.isBgmOn);
    EXPECT_FALSE(ui->gameData.isSfxOn);
}
