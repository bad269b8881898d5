// The sound manager's own copy of the record and its single persistent instance.
#include "game/player/PlayerFixture.h"

#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "core/SceneManager.h"
#include "resources/Resources.h"

#include <filesystem>
#include <fmt/format.h>

using namespace tn;

namespace {
class SoundManagerTest : public playertest::PlayerTest {};
} // namespace

TEST_F(SoundManagerTest, ReadsItsOwnCopyOfTheRecordFromTheSaveFile) {
    GameData saved;
    saved.isBgmOn = false;
    saved.coin = 9;
    WriteRecord(saved);
    SoundManager* sound = SoundManager::Instance();
    EXPECT_FALSE(sound->gameData.isBgmOn);
    EXPECT_TRUE(sound->gameData.isSfxOn);
    EXPECT_EQ(sound->gameData.coin, 9);
}

TEST_F(SoundManagerTest, WithoutAFileItStartsFromANewRecord) {
    EXPECT_TRUE(SoundManager::Instance()->gameData.isBgmOn);
    EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself) {
    SoundManager* first = SoundManager::Instance();
    Ref<SoundManager> second(GameObject::Create("Another")->AddComponent<SoundManager>());
    Engine::Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance(), first);
}

namespace {

// A tiny assets overlay: a mixer, an effect and two pieces of music with short WAV clips.
class SoundPlayback : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        tn::Audio::Open(true);
        WriteWav("Sounds/Blip.wav", 0.5);
        WriteWav("Sounds/SongA.wav", 2.0);
        WriteWav("Sounds/SongB.wav", 2.0);
        WriteText("AudioSO/Button.json", R"({"audioType":2,"clip":"Sounds/Blip"})");
        WriteText("AudioSO/LobbyBgm.json", R"({"audioType":1,"clip":"Sounds/SongA"})");
        WriteText("AudioSO/InGameBgm.json", R"({"audioType":1,"clip":"Sounds/SongB"})");
        WriteText("AudioSO/Broken.json", "{not json");
        tn::Resources::AddOverlay(assets.Path());
    }
    void WriteText(const std::string& rel, const std::string& text) {
        tn::Files::CreateDirectories(std::filesystem::path(assets / rel).parent_path().string());
        ASSERT_TRUE(tn::Files::WriteAtomic(assets / rel, text));
    }
    // 8 kHz 16-bit mono silence of the given length.
    void WriteWav(const std::string& rel, double seconds) {
        const uint32_t rate = 8000, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
        std::string w = "RIFF";
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF); };
        auto u16 = [&](uint16_t v) { w += static_cast<char>(v & 0xFF); w += static_cast<char>(v >> 8); };
        u32(36 + bytes);
        w += "WAVEfmt ";
        u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
        w += "data";
        u32(bytes);
        w.append(bytes, '\0');
        WriteText(rel, w);
    }
    SoundManager* Manager() {
        SoundManager* s = SoundManager::Instance();
        return s;
    }
    tn::test::TestDirectory assets;
};

} // namespace

TEST_F(SoundPlayback, MusicSwitchStopsAndRestartsAndSameMusicDoesNotRestart) {
    SoundManager* s = Manager();
    s->Play("LobbyBgm");
    ASSERT_NE(s->bgmSource(), nullptr);
    EXPECT_TRUE(s->bgmSource()->isPlaying());
    EXPECT_EQ(s->bgmSource()->gameObject()->name, "LobbyBgm");
    tn::Engine::RunFrames(30);
    s->Play("LobbyBgm");  // already playing: goes on
    tn::Engine::RunFrames(90);
    EXPECT_TRUE(s->bgmSource()->isPlaying()) << "a looping song keeps playing";
    s->gameData.isBgmOn = false;
    s->Play("LobbyBgm");
    EXPECT_FALSE(s->bgmSource()->isPlaying());
    s->gameData.isBgmOn = true;
    s->Play("InGameBgm");
    EXPECT_TRUE(s->bgmSource()->isPlaying());
    EXPECT_EQ(s->bgmSource()->gameObject()->name, "InGameBgm");
}

TEST_F(SoundPlayback, OverlappingPlaysAreCappedAndChannelsGrow) {
    SoundManager* s = Manager();
    const size_t start = s->sfxSources().size();
    for (int i = 0; i < 20; ++i) s->Play("Button", 0.1f);
    EXPECT_EQ(s->PlaysInProgress("Button"), 15);  // the sixteenth is dropped
    EXPECT_EQ(s->sfxSources().size(), std::max<size_t>(start, 15));
    EXPECT_EQ(s->sfxSources().back()->gameObject()->name, fmt::format("SFX ({})", s->sfxSources().size() - 1));
    for (auto& src : s->sfxSources()) EXPECT_FLOAT_EQ(src->volume, 1.0f) << "volume requests do not change playback";
    tn::Engine::RunFrames(40);  // longer than the clip
    EXPECT_EQ(s->PlaysInProgress("Button"), 0);
    s->Play("Button");
    EXPECT_EQ(s->sfxSources().size(), std::max<size_t>(start, 15)) << "a free channel is reused";
}

TEST_F(SoundPlayback, UnknownNamesAndEffectsOffPlayNothing) {
    SoundManager* s = Manager();
    s->Play("NoSuchSound");
    s->Play("Broken");
    s->gameData.isSfxOn = false;
    s->Play("Button");
    for (auto& src : s->sfxSources()) EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(s->CanPlaySound(AudioType::MASTER));
}
