// The sliding sound switch: set up two frames after Init from the sound manager's switches, knob
// positions from the track's and knob's widths, the press flipping its setting (music starting or
// stopping at once, the lobby's music in the lobby and the level's elsewhere), and the 0.4 s
// slide on unscaled time.
#include "game/player/PlayerFixture.h"
#include "game/support/SoundFixture.h"

#include "core/RectTransform.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "render/Display.h"
#include "resources/Resources.h"
#include "support/OnOffUI.h"
#include "templates/SettingTemplate.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"

#include <fmt/format.h>

using namespace tn;
using soundtest::Plays;

namespace {

class OnOffUITest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Audio::Open(true);
        if (!Display::isOpen()) Display::OpenNull();
        soundtest::WriteGameSounds(assets);
        Resources::AddOverlay(assets.Path());
        for (const char* scene : {"Lobby", "InGame"}) SceneManager::Register(scene, [](Scene&) {});
    }

    // A switch on a canvas in `scene`, as the settings page builds it.
    OnOffUI* Build(const std::string& scene = "Lobby") {
        EXPECT_TRUE(SceneManager::LoadSceneNow(scene));
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        return SettingTemplate::BuildOnOff(canvas->transform(), "bgmOnOff", {0, 0}, "setting_on", "setting_off");
    }
    static bool Press(OnOffUI* s) {
        const bool clicked = EventSystem::current()->Click(s->_onOffBtn->gameObject());
        Engine::Step();
        return clicked;
    }
    static float KnobX(const OnOffUI* s) { return s->_moveImg->gameObject()->rectTransform()->anchoredPosition().x; }
    static bool Shows(const Ref<Text>& label) { return label->gameObject()->activeSelf(); }

    test::TestDirectory assets;
};

} // namespace

// Both switches from the record, in each of its states; a vibration switch keeps its own state.
TEST_F(OnOffUITest, TwoFramesAfterInitItShowsItsSetting) {
    struct Case { eOnOffType type; bool bgm, sfx, on; };
    const Case cases[] = {
        {eOnOffType::Bgm, true, false, true},  {eOnOffType::Bgm, false, true, false},
        {eOnOffType::Sfx, false, true, true},  {eOnOffType::Sfx, true, false, false},
        {eOnOffType::Vibrate, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("type {} music {} effects {}", static_cast<int>(c.type), c.bgm, c.sfx));
        SoundManager* sound = soundtest::FreshSoundManager();
        sound->gameData.isBgmOn = c.bgm;
        sound->gameData.isSfxOn = c.sfx;
        OnOffUI* s = Build();
        s->isOn = !c.on;  // whatever the template left: the setting decides
        if (c.type == eOnOffType::Vibrate) s->isOn = c.on;
        s->Init(c.type);
        Engine::Step();
        EXPECT_FALSE(s->IsReady()) << "the layout is not ready on the first frame";
        Press(s);  // not bound yet: changes nothing
        EXPECT_TRUE(s->IsReady());
        EXPECT_EQ(sound->gameData.isBgmOn, c.bgm);
        EXPECT_EQ(sound->gameData.isSfxOn, c.sfx);
        EXPECT_TRUE(Plays().empty());
        EXPECT_EQ(s->isOn, c.on);
        EXPECT_FLOAT_EQ(KnobX(s), c.on ? s->onPointX : s->offPointX);
        EXPECT_EQ(s->_fillImage->color(), c.on ? s->_onColor_bg : s->_offColor_bg);
        EXPECT_EQ(Shows(s->_onText), c.on);
        EXPECT_EQ(Shows(s->_offText), !c.on);
        test::ResetWorld();
        PlayerTest::SetUp();
        SetUp();
    }
}

// On at the track's right end, off at its left end, the knob inside the track as far from either
// end as from its top and bottom (no inset for a knob taller than the track).
TEST_F(OnOffUITest, KnobPositionsComeFromTheSizes) {
    struct Case { float track, knob, on, off; };
    const Case cases[] = {
        {240, 120, 0, -120},  // knob taller than the 100-high track: flush with the ends
        {300, 80, -10, -210},
        {160, 100, 0, -60},
        {240, 96, -2, -142},  // the settings page's switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("track {} knob {}", c.track, c.knob));
        OnOffUI* s = Build();
        s->gameObject()->rectTransform()->SetSizeDelta({c.track, 100});
        s->_moveImg->gameObject()->rectTransform()->SetSizeDelta({c.knob, c.knob});
        s->Init(eOnOffType::Bgm);
        Engine::RunFrames(2);
        ASSERT_TRUE(s->IsReady());
        EXPECT_FLOAT_EQ(s->onPointX, c.on);
        EXPECT_FLOAT_EQ(s->offPointX, c.off);
        EXPECT_GT(s->onPointX, s->offPointX) << "on is to the right";
        Object::DestroyImmediate(s->gameObject());
    }
}

// The music switch in each scene: off stops the music, on starts the scene's music from the start.
TEST_F(OnOffUITest, TheMusicSwitchStopsAndStartsTheScenesMusic) {
    struct Case { const char* scene; const char* music; };
    for (const Case c : {Case{"Lobby", "LobbyBgm"}, Case{"InGame", "InGameBgm"}}) {
        SCOPED_TRACE(c.scene);
        SoundManager* sound = soundtest::FreshSoundManager();
        OnOffUI* s = Build(c.scene);
        sound->Play(c.music);
        s->Init(eOnOffType::Bgm);
        Engine::RunFrames(2);
        AudioMixer::main().ClearPlayLog();

        ASSERT_TRUE(Press(s));
        EXPECT_FALSE(sound->gameData.isBgmOn);
        EXPECT_FALSE(s->isOn);
        EXPECT_FALSE(sound->bgmSource()->isPlaying());
        EXPECT_TRUE(Shows(s->_offText));
        EXPECT_FALSE(Shows(s->_onText));

        ASSERT_TRUE(Press(s));
        EXPECT_TRUE(sound->gameData.isBgmOn);
        EXPECT_TRUE(s->isOn);
        EXPECT_TRUE(sound->bgmSource()->isPlaying());
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_EQ(Plays()[0].clip, c.music);
        EXPECT_TRUE(sound->gameData.isSfxOn) << "the effects switch stays";
        test::ResetWorld();
        PlayerTest::SetUp();
        SetUp();
    }
}

TEST_F(OnOffUITest, TheEffectsAndVibrationSwitchesPlayNothing) {
    SoundManager* sound = SoundManager::Instance();
    struct Case { eOnOffType type; bool sfxAfter; };
    for (const Case c : {Case{eOnOffType::Sfx, false}, Case{eOnOffType::Vibrate, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        sound->gameData.isSfxOn = true;
        OnOffUI* s = Build();
        s->Init(c.type);
        Engine::RunFrames(2);
        AudioMixer::main().ClearPlayLog();
        ASSERT_TRUE(Press(s));
        EXPECT_EQ(sound->gameData.isSfxOn, c.sfxAfter);
        EXPECT_TRUE(sound->gameData.isBgmOn);
        EXPECT_FALSE(s->isOn) << "the display flips either way";
        EXPECT_TRUE(Plays().empty());
        Object::DestroyImmediate(s->gameObject());
    }
}

// The slide takes 0.4 s of unscaled time, so it also runs in a paused level; a press in the
// middle of a slide turns back from where the knob is.
TEST_F(OnOffUITest, TheSlideTakesFourTenthsOfASecondWhateverTheTimeScale) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(fmt::format("time scale {}", timeScale));
        SoundManager::Instance()->gameData.isSfxOn = true;
        OnOffUI* s = Build();
        s->Init(eOnOffType::Sfx);
        Engine::RunFrames(2);
        Time::SetTimeScale(timeScale);
        const float on = s->onPointX, off = s->offPointX;
        ASSERT_TRUE(Press(s));
        Engine::RunFrames(11);  // about 0.2 s in
        const float midway = KnobX(s);
        const float lo = std::min(on, off), hi = std::max(on, off);
        EXPECT_GT(midway, lo + 1);
        EXPECT_LT(midway, hi - 1);
        EXPECT_NE(s->_fillImage->color(), s->_offColor_bg);
        EXPECT_NE(s->_fillImage->color(), s->_onColor_bg);
        Engine::RunFrames(13);  // 0.4 s
        EXPECT_FLOAT_EQ(KnobX(s), off);
        EXPECT_EQ(s->_fillImage->color(), s->_offColor_bg);

        ASSERT_TRUE(Press(s));
        Engine::RunFrames(6);
        ASSERT_TRUE(Press(s));  // back to off, from where the knob got to
        const float turned = KnobX(s);
        EXPECT_GT(std::abs(turned - off), 1) << "it had left the off end";
        EXPECT_GT(turned, lo);
        EXPECT_LT(turned, hi);
        Engine::RunFrames(25);
        EXPECT_FLOAT_EQ(KnobX(s), off);
        EXPECT_FALSE(s->isOn);
        EXPECT_EQ(s->_fillImage->color(), s->_offColor_bg);
        Time::SetTimeScale(1);
        Object::DestroyImmediate(s->gameObject());
    }
}
