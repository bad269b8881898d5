// The sound manager: its own copy of the record, its channels and mixer groups, and what Play does
// with music, effects, the per-name cap, the switches and the volume it is asked for. What was
// played is read from the mixer's play log (the null backend plays in virtual time).
#include "game/player/PlayerFixture.h"
#include "game/support/SoundFixture.h"

#include "core/SceneManager.h"
#include "core/Time.h"
#include "resources/Resources.h"

#include <fmt/format.h>

using namespace tn;
using soundtest::Plays;

namespace {
// These tests need only the save file and the manager's lifetime, so no sound definitions are
// written and nothing is played. Playback has its own fixture further down.
class SoundManagerTest : public playertest::PlayerTest {};
} // namespace

TEST_F(SoundManagerTest, ReadsItsOwnCopyOfTheRecordFromTheSaveFile) {
    GameData saved;
    saved.isBgmOn = false;
    saved.coin = 9;
    // The file must be written before the first Instance(), because the manager reads the record
    // when it is created. The coin value shows that more than the two switches is read, and the
    // untouched effects switch keeps its default.
    WriteRecord(saved);
    SoundManager* sound = SoundManager::Instance();
    EXPECT_FALSE(sound->gameData.isBgmOn);
    EXPECT_TRUE(sound->gameData.isSfxOn);
    EXPECT_EQ(sound->gameData.coin, 9);
}

TEST_F(SoundManagerTest, WithoutAFileItStartsFromANewRecord) {
    EXPECT_TRUE(SoundManager::Instance()->gameData.isBgmOn);
    // Reading must not create the file: a new record stays in memory until something saves it.
    EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself) {
    SoundManager* first = SoundManager::Instance();
    // A Ref turns empty once its object is destroyed, so it can be tested after the step, where a
    // plain pointer would dangle.
    Ref<SoundManager> second(GameObject::Create("Another")->AddComponent<SoundManager>());
    Engine::Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance(), first);
}

// The UI manager copies the switches into the record it saves; the next run's manager reads them.
TEST_F(SoundManagerTest, TheSwitchesSurviveARestart) {
    struct Case { bool bgm, sfx; };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(fmt::format("music {} effects {}", c.bgm, c.sfx));
        SoundManager* sound = soundtest::FreshSoundManager();
        // Watches the first manager without keeping it alive. The check below that it is gone
        // proves that the later values came from the file and not from an object still in memory.
        Ref<SoundManager> before = sound;
        sound->gameData.isBgmOn = c.bgm;
        sound->gameData.isSfxOn = c.sfx;
        playertest::TestUIManager* ui = MakeManager();
        // The scene's record gets the opposite of each switch, so the file shows which side won.
        // For music off and effects on, the UI manager holds on and off, yet the file must say off
        // and on.
        ui->gameData.isBgmOn = !c.bgm;  // the scene's record does not decide
        ui->gameData.isSfxOn = !c.sfx;
        ui->SaveData();
        Object::DestroyImmediate(ui->gameObject());

        // Stands for the restart: it destroys the old manager and creates one that has to read the
        // file just saved.
        SoundManager* next = soundtest::FreshSoundManager();
        ASSERT_FALSE(before) << "a new run's manager";
        EXPECT_EQ(next->gameData.isBgmOn, c.bgm);
        EXPECT_EQ(next->gameData.isSfxOn, c.sfx);
        // The file is also read directly, so a manager that agreed with the expected values for
        // some other reason would not be enough.
        EXPECT_EQ(ReadRecord().isBgmOn, c.bgm);
        EXPECT_EQ(ReadRecord().isSfxOn, c.sfx);
    }
}

namespace {

// A tiny assets overlay: an effect (0.5 s), two pieces of music (2 s), a definition of the master
// kind and one that does not parse.
class SoundPlayback : public playertest::PlayerTest {
protected:
    // Opens the audio and puts the definitions in place without creating a manager. That happens
    // on the first Manager() or FreshSoundManager() call, so a test can still change the assets
    // before it.
    void SetUp() override {
        PlayerTest::SetUp();
        tn::Audio::Open(true);
        soundtest::WriteGameSounds(assets);
        soundtest::WriteSound(assets, "Whole", AudioType::MASTER, 0.5);
        assets.Write("AudioSO/Broken.json", "{not json");
        tn::Resources::AddOverlay(assets.Path());
    }
    // The first call creates the manager, and later calls return the same one.
    SoundManager* Manager() { return SoundManager::Instance(); }
    // Plays that began since the log was last cleared, by clip name.
    static std::vector<std::string> PlayedClips() {
        // In the order the plays began, so the tests can compare the whole sequence and notice an
        // extra play.
        std::vector<std::string> names;
        for (const auto& p : Plays()) names.push_back(p.clip);
        return names;
    }
    tn::test::TestDirectory assets;
};

} // namespace

TEST_F(SoundPlayback, CreationMakesTheMusicChannelAndTheEffectChannelsInTheirGroups) {
    SoundManager* s = Manager();
    AudioSource* bgm = s->bgmSource();
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->gameObject()->name, "BGM");
    EXPECT_TRUE(bgm->loop);
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_EQ(bgm->outputGroup, "BGM");
    EXPECT_EQ(bgm->transform()->parent(), s->transform());
    // The starting number of channels comes from the manager's own field, so changing that number
    // does not break this test.
    ASSERT_EQ(static_cast<int>(s->sfxSources().size()), s->_sfxSourceCount);
    for (size_t i = 0; i < s->sfxSources().size(); ++i) {
        AudioSource* sfx = s->sfxSources()[i].Get();
        EXPECT_EQ(sfx->gameObject()->name, fmt::format("SFX ({})", i));
        EXPECT_EQ(sfx->outputGroup, "SFX");
        EXPECT_FALSE(sfx->isPlaying());
        EXPECT_EQ(sfx->transform()->parent(), s->transform());
    }
    float db = 0;
    ASSERT_TRUE(AudioMixer::main().GetFloat("BGM", db));
    EXPECT_FLOAT_EQ(db, -20.0f) << "the music sits under the effects";
    EXPECT_TRUE(Plays().empty()) << "nothing plays on start";
}

// The groups come by position among the mixer's groups under Master, not by their names.
TEST_F(SoundPlayback, TheMusicAndEffectsGroupsAreTheSecondAndThirdUnderMaster) {
    // The first case renames the groups, and the second swaps the two names, so music must go to
    // the group called "SFX". The third has nothing after "BGM", and the effects fall back to
    // "Master".
    struct Case { const char* groups; const char* music; const char* effects; };
    const Case cases[] = {
        {R"([{"name":"Master","volumeParameter":"Master"},{"name":"Songs","parent":"Master","volumeParameter":"BGM"},
             {"name":"Clicks","parent":"Master","volumeParameter":"SFX"}])", "Songs", "Clicks"},
        {R"([{"name":"Master","volumeParameter":"Master"},{"name":"SFX","parent":"Master","volumeParameter":"SFX"},
             {"name":"BGM","parent":"Master","volumeParameter":"BGM"}])", "SFX", "BGM"},
        {R"([{"name":"Master","volumeParameter":"Master"},{"name":"BGM","parent":"Master","volumeParameter":"BGM"}])",
         "BGM", "Master"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        // The mixer file has to be in place before the fresh manager is made, since the manager
        // settles its two groups on creation.
        assets.Write("AudioMixer/AudioMixer.json", std::string(R"({"groups":)") + c.groups + "}");
        SoundManager* s = soundtest::FreshSoundManager();
        EXPECT_EQ(s->musicGroup(), c.music);
        EXPECT_EQ(s->effectsGroup(), c.effects);
        EXPECT_EQ(s->bgmSource()->outputGroup, c.music);
        EXPECT_EQ(s->sfxSources().front()->outputGroup, c.effects);
    }
}

// One scripted evening with the music switch: each step, then what the music channel does and
// which clips began to play.
TEST_F(SoundPlayback, MusicFollowsItsSwitchAndNeverRestartsItself) {
    SoundManager* s = Manager();
    // Steps share one manager and run in order, each starting from the state the one before left,
    // so moving or removing a step changes what the later ones should expect. `channel` is the
    // name of the music channel's object, which changes only when other music really starts.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
        const char* channel;
        std::vector<std::string> started;
    };
    // At 60 frames a second, 150 frames are 2.5 s, past the end of the 2 s clip, so the music must
    // have looped without a new entry in the log. "InGameBgm" asked for while music is off leaves
    // the channel named "LobbyBgm", because nothing started.
    const std::vector<Step> steps = {
        {"lobby music", [&] { s->Play("LobbyBgm"); }, true, "LobbyBgm", {"LobbyBgm"}},
        {"a while later, past its loop point", [&] { Engine::RunFrames(150); }, true, "LobbyBgm", {}},
        {"asked again: goes on", [&] { s->Play("LobbyBgm", 1.0f); }, true, "LobbyBgm", {}},
        {"switched off, then asked: stops", [&] { s->gameData.isBgmOn = false; s->Play("LobbyBgm"); }, false, "LobbyBgm", {}},
        {"asked while off: stays silent", [&] { s->Play("InGameBgm"); }, false, "LobbyBgm", {}},
        {"on again: from the start", [&] { s->gameData.isBgmOn = true; s->Play("LobbyBgm"); }, true, "LobbyBgm", {"LobbyBgm"}},
        {"the level's music replaces it", [&] { s->Play("InGameBgm"); }, true, "InGameBgm", {"InGameBgm"}},
        {"effects off do not touch the music", [&] { s->gameData.isSfxOn = false; s->Play("Button"); }, true, "InGameBgm", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before each step, so `started` lists only what that step set off.
        AudioMixer::main().ClearPlayLog();
        step.act();
        EXPECT_EQ(s->bgmSource()->isPlaying(), step.playing);
        EXPECT_EQ(s->bgmSource()->gameObject()->name, step.channel);
        EXPECT_EQ(PlayedClips(), step.started);
        for (const auto& p : Plays()) {
            EXPECT_EQ(p.group, "BGM");
            EXPECT_TRUE(p.loop);
            EXPECT_EQ(p.source, p.clip) << "the channel is named after its music";
        }
    }
}

TEST_F(SoundPlayback, TheMusicKeepsPlayingAcrossSceneLoads) {
    for (const char* scene : {"Title", "Lobby", "InGame", "Loading"}) SceneManager::Register(scene, [](Scene&) {});
    SoundManager* s = Manager();
    // `starts` tells whether entering the scene begins a new play. Title and Lobby share their
    // music, so moving from one to the other must not restart it.
    struct Case { const char* scene; const char* music; bool starts; };
    // The level's music goes on through "Loading", and only the return to the lobby replaces it.
    // That makes three starts over five scene changes.
    const Case cases[] = {
        {"Title", "LobbyBgm", true}, {"Lobby", "LobbyBgm", false}, {"InGame", "InGameBgm", true},
        {"Loading", "InGameBgm", false}, {"Lobby", "LobbyBgm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        AudioMixer::main().ClearPlayLog();
        ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
        Engine::RunFrames(3);
        s->Play(SoundManager::GetAudioName());  // as every scene change does
        // A manager replaced during the load would also lose its music channel, and the song would
        // begin again.
        ASSERT_EQ(SoundManager::Instance(), s) << "the manager outlives the scene";
        EXPECT_TRUE(s->bgmSource()->isPlaying());
        EXPECT_EQ(s->bgmSource()->gameObject()->name, c.music);
        EXPECT_EQ(Plays().size(), c.starts ? 1u : 0u);
    }
}

TEST_F(SoundPlayback, TheMusicOfEachScene) {
    for (const char* scene : {"Title", "Lobby", "InGame", "Loading", "Gallery"}) SceneManager::Register(scene, [](Scene&) {});
    const std::pair<const char*, const char*> cases[] = {
        {"Title", "LobbyBgm"}, {"Lobby", "LobbyBgm"}, {"InGame", "InGameBgm"}, {"Loading", ""}, {"Gallery", ""}};
    for (const auto& [scene, music] : cases) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        // The name is asked of the class and not of an instance, and it follows the scene loaded
        // last.
        EXPECT_EQ(SoundManager::GetAudioName(), music) << scene;
    }
}

// The sixteenth overlapping play of one name within one clip length is dropped; once the first
// plays have run their length the name plays again, in real seconds, so a paused game counts too.
TEST_F(SoundPlayback, OverlappingPlaysOfOneNameAreCappedForOneClipLength) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(fmt::format("time scale {}", timeScale));
        // A fresh manager starts with no plays counted, so the second round is not affected by the
        // first.
        SoundManager* s = soundtest::FreshSoundManager();
        Time::SetTimeScale(timeScale);
        AudioMixer::main().ClearPlayLog();
        // All sixteen fall in the same frame, so none can have ended and only the cap can hold one
        // back.
        for (int i = 0; i < 16; ++i) s->Play("Button");
        EXPECT_EQ(Plays().size(), 15u) << "the sixteenth is not played";
        EXPECT_EQ(s->PlaysInProgress("Button"), 15);
        Engine::RunFrames(24);  // 0.4 s: still within the clip
        // This dropped request must not be counted or prolong the wait: eight frames later the
        // count is expected to be 0.
        s->Play("Button");
        EXPECT_EQ(Plays().size(), 15u);
        // Together with the 24 frames before, this makes 32 frames, about 0.53 s, just past the
        // 0.5 s clip. With a time scale of 0 the result must be the same.
        Engine::RunFrames(8);  // past 0.5 s
        EXPECT_EQ(s->PlaysInProgress("Button"), 0);
        s->Play("Button");
        EXPECT_EQ(Plays().size(), 16u) << "plays again after the clip's length";
        // The time scale is global, so it is put back before the next round builds its manager.
        Time::SetTimeScale(1);
    }
}

// Music is never counted against the per-name cap: switching it off and on twenty times within one
// loop's length, or entering the lobby and a level as often, starts it every time, while the
// effects alongside stay capped.
TEST_F(SoundPlayback, MusicStartedMoreThanFifteenTimesWithinOneLoopStillPlays) {
    struct Case {
        const char* what;
        std::function<void(SoundManager*, int)> start;  // the i-th start; the music's expected after it
        std::function<const char*(int)> music;
    };
    const Case cases[] = {
        {"the switch toggled",
         [](SoundManager* s, int) {
             // Asking for the music with the switch off is what stops it; changing the field alone
             // does not call the manager. The second request then finds the channel silent and has
             // to start it again, which gives one new play in each pass.
             s->gameData.isBgmOn = false;
             s->Play("LobbyBgm");
             s->gameData.isBgmOn = true;
             s->Play("LobbyBgm");
         },
         [](int) { return "LobbyBgm"; }},
        {"the lobby and a level in turn", [](SoundManager* s, int i) { s->Play(i % 2 ? "InGameBgm" : "LobbyBgm"); },
         [](int i) { return i % 2 ? "InGameBgm" : "LobbyBgm"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundManager* s = soundtest::FreshSoundManager();
        AudioMixer::main().ClearPlayLog();
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(fmt::format("start {}", i + 1));
            c.start(s, i);
            // The effect is asked for as often as the music, twenty times, so the same run shows
            // the cap at work on one and not on the other.
            s->Play("Button");
            Engine::RunFrames(1);  // 20 frames in all: within the 2 s loop and the 0.5 s click
            EXPECT_TRUE(s->bgmSource()->isPlaying());
            EXPECT_EQ(s->bgmSource()->gameObject()->name, c.music(i));
        }
        int music = 0, clicks = 0;
        // The condition picks which counter to raise: the music group's plays go to `music`,
        // everything else to `clicks`.
        for (const auto& p : Plays()) (p.group == "BGM" ? music : clicks) += 1;
        EXPECT_EQ(music, 20) << "every start plays";
        EXPECT_EQ(clicks, 15) << "the effect keeps its cap";
        // Twenty frames are about 0.33 s, so not even the first click has ended and all fifteen
        // are still counted.
        EXPECT_EQ(s->PlaysInProgress("Button"), 15);
    }
}

TEST_F(SoundPlayback, TheVolumeAndPitchAskedForDoNotChangePlayback) {
    SoundManager* s = Manager();
    s->Play("Button", 1.0f, false);
    // Must be a copy: Plays() returns a temporary list, and the log itself is cleared before each
    // case.
    const AudioMixer::PlayRecord loud = Plays().back();
    struct Case { float volume; bool pitchDown; };
    // The volumes lie below, at and above the usual range, and even 0 must play at full volume.
    // With the reference call this makes five plays of "Button", well under the cap of fifteen.
    for (const Case c : {Case{0.1f, false}, Case{0.0f, false}, Case{2.5f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(fmt::format("volume {} pitch down {}", c.volume, c.pitchDown));
        AudioMixer::main().ClearPlayLog();
        s->Play("Button", c.volume, c.pitchDown);
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_FLOAT_EQ(Plays()[0].volume, 1.0f);
        EXPECT_FLOAT_EQ(Plays()[0].gain, loud.gain) << "as loud as a call with 1";
        EXPECT_EQ(Plays()[0].group, "SFX");
        EXPECT_FALSE(Plays()[0].loop);
    }
}

// Effects take the first channel that is free; with every channel busy a new one joins the end.
TEST_F(SoundPlayback, EffectsTakeTheFirstFreeChannelElseANewOne) {
    SoundManager* s = Manager();
    const int start = s->_sfxSourceCount;
    // Two more than there are channels, all in one frame so that none comes free. The cap applies
    // here too: the starting count plus two must not exceed fifteen, so this test holds for at
    // most 13 starting channels.
    for (int i = 0; i < start + 2; ++i) s->Play("Button");
    ASSERT_EQ(static_cast<int>(s->sfxSources().size()), start + 2);
    std::vector<std::string> channels;
    for (const auto& p : Plays()) channels.push_back(p.source);
    // Play number i must land on channel number i. With 4 starting channels, for example, six
    // plays would use "SFX (0)" to "SFX (5)", the last two being new.
    for (int i = 0; i < start + 2; ++i) EXPECT_EQ(channels[static_cast<size_t>(i)], fmt::format("SFX ({})", i));
    EXPECT_EQ(s->sfxSources().back()->gameObject()->name, fmt::format("SFX ({})", start + 1));

    // 32 frames are about 0.53 s, longer than the 0.5 s click, so every channel is free again,
    // including the two that were added.
    Engine::RunFrames(32);  // every click has ended
    AudioMixer::main().ClearPlayLog();
    s->Play("Button");
    s->Play("Button");
    ASSERT_EQ(Plays().size(), 2u);
    // With all of them free, the search begins again at the lowest number and does not go on from
    // the channel used last.
    EXPECT_EQ(Plays()[0].source, "SFX (0)");
    EXPECT_EQ(Plays()[1].source, "SFX (1)");
    EXPECT_EQ(static_cast<int>(s->sfxSources().size()), start + 2) << "channels only grow when all are busy";
}

TEST_F(SoundPlayback, WhatPlaysNothing) {
    SoundManager* s = Manager();
    struct Case { const char* what; std::function<void()> act; };
    // The first three are refused because of their definition, with both switches on. The last two
    // have a good definition and are refused by their switch alone.
    const Case cases[] = {
        {"a name without a definition", [&] { s->Play("NoSuchSound"); }},
        {"a definition that does not parse", [&] { s->Play("Broken"); }},
        {"a definition of the master kind", [&] { s->Play("Whole"); }},
        {"an effect with effects off", [&] { s->gameData.isSfxOn = false; s->Play("Button"); }},
        {"music with music off", [&] { s->gameData.isBgmOn = false; s->Play("LobbyBgm"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases turn a switch off, so both are turned on again before each case;
        // otherwise a later case could be silent for the wrong reason.
        s->gameData.isBgmOn = s->gameData.isSfxOn = true;
        AudioMixer::main().ClearPlayLog();
        c.act();
        EXPECT_TRUE(Plays().empty());
        // The channels are checked as well as the log, so a sound left running without a log entry
        // would also fail.
        for (auto& src : s->sfxSources()) EXPECT_FALSE(src->isPlaying());
        EXPECT_FALSE(s->bgmSource()->isPlaying());
    }
}

TEST_F(SoundPlayback, CanPlaySoundFollowsTheSwitches) {
    SoundManager* s = Manager();
    struct Case { bool bgm, sfx; };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        s->gameData.isBgmOn = c.bgm;
        s->gameData.isSfxOn = c.sfx;
        EXPECT_EQ(s->CanPlaySound(AudioType::BGM), c.bgm);
        EXPECT_EQ(s->CanPlaySound(AudioType::SFX), c.sfx);
        // The master kind has no switch of its own and can't be played under any setting, which is
        // why the "Whole" definition above stays silent.
        EXPECT_FALSE(s->CanPlaySound(AudioType::MASTER));
    }
}

TEST_F(SoundPlayback, VolumeControlSetsTheExposedVolumeWithin40DecibelsOfFull) {
    SoundManager* s = Manager();
    struct Case { AudioType type; const char* parameter; float asked, set; };
    // The range is -40 to 0 decibels, both ends included: -55 is raised to -40, 6 is lowered to 0,
    // and -12, -40 and 0 pass unchanged.
    const Case cases[] = {
        {AudioType::MASTER, "Master", -12, -12}, {AudioType::BGM, "BGM", -55, -40}, {AudioType::SFX, "SFX", 6, 0},
        {AudioType::SFX, "SFX", -40, -40},       {AudioType::BGM, "BGM", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.parameter, c.asked));
        s->VolumeControl(c.type, c.asked);
        // Starts outside the allowed range, so a value that was never filled in can't be mistaken
        // for a correct one.
        float db = 99;
        ASSERT_TRUE(AudioMixer::main().GetFloat(c.parameter, db));
        EXPECT_FLOAT_EQ(db, c.set);
    }
}
