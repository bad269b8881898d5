/*
 * Checks sound from the mixer's gain arithmetic up to playback on a silent or a real backend. The
 * playback tests write silent WAV files into a temporary directory laid over the resources, load
 * them as clips, start them from AudioSource components and advance the engine frame by frame.
 * Results are read back from isPlaying, the effective gain, the mixer's play log and the clip's
 * decoded chunk. Audio::Open(true) gives a backend that counts time in engine frames, so tests on
 * it can name the frame where a sound ends. The playback fixture resets the engine context
 * afterwards, because sources and mixer levels are shared state.
 */
#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "audio/AudioClipData.h"
#include "audio/AudioMixer.h"
#include "audio/MixerAudioBackend.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "resources/Resources.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace tn::test {
namespace {

// A silent 16-bit mono PCM WAV of `seconds` at `rate` Hz.
void WriteWav(const std::string& path, float seconds, int rate = 22050) {
    // An output stream does not create missing directories, so the Sounds folder has to exist
    // before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The fraction of a sample is cut off, and each sample takes two bytes: 0.5 s at 22050 Hz is
    // 11025 samples and 22050 data bytes.
    uint32_t samples = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory, which matches the little-endian
    // WAV format on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own tag and size field: the header is 44 bytes, so 36 of them
    // count, plus the data.
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    // The format block is 16 bytes: PCM, one channel, the rate, bytes per second (rate times 2), 2
    // bytes per frame and 16 bits per sample. Clip lengths follow from these numbers, so they must
    // agree with the data size.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate) * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    std::string zeros(dataBytes, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(AudioMixerGain, DecibelsMultiplyUpTheGroupChain) {
    // Gain is 10^(dB/20) and decibels add along the parents: -6.0206 halves, and the same on both
    // Master and BGM gives -12.0412 dB, or 0.25. By that formula -80 dB is 0.0001, which the 1e-3
    // tolerance accepts as zero.
    struct Case { float master, bgm, sfx; const char* group; float gain; };
    const Case cases[] = {
        {0, 0, 0, "BGM", 1.0f},
        {-6.0206f, 0, 0, "BGM", 0.5f},
        {-6.0206f, -6.0206f, 0, "BGM", 0.25f},
        {-6.0206f, -6.0206f, 0, "SFX", 0.5f},
        {0, -80, 0, "BGM", 0.0f},
        {0, -80, 0, "SFX", 1.0f},
        {-80, 0, 0, "SFX", 0.0f},
        {-20, 0, 0, "Master", 0.1f},
        {0, 6.0206f, 0, "BGM", 2.0f},
        {-6.0206f, 0, 0, "NoSuchGroup", 0.5f},  // plays through Master
    };
    for (const Case& c : cases) {
        // A new mixer for each case keeps the levels of the previous one out of the result.
        AudioMixer m;
        ASSERT_TRUE(m.SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(m.SetFloat("BGMVolume", c.bgm));
        ASSERT_TRUE(m.SetFloat("SFXVolume", c.sfx));
        EXPECT_NEAR(m.GroupGain(c.group), c.gain, 1e-3f) << c.master << " " << c.bgm << " " << c.sfx << " " << c.group;
    }
}

TEST(AudioMixerGain, ExposedParametersOnly) {
    AudioMixer m;
    // Starts at a value the mixer would not return, so the 0 read below shows that GetFloat wrote
    // it.
    float v = 123;
    EXPECT_TRUE(m.GetFloat("BGMVolume", v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(m.SetFloat("BGMVolume", -12.5f));
    EXPECT_TRUE(m.GetFloat("BGMVolume", v));
    EXPECT_EQ(v, -12.5f);
    v = 7;
    EXPECT_FALSE(m.SetFloat("Reverb", 1));
    EXPECT_FALSE(m.GetFloat("Reverb", v));
    EXPECT_EQ(v, 7.0f) << "untouched on failure";
    // UI hangs under SFX, so with both at -6.0206 dB its gain is 0.5 * 0.5 = 0.25. A group whose
    // parent is unknown is refused, as the last check shows.
    ASSERT_TRUE(m.AddGroup("UI", "SFX", "UIVolume"));
    m.SetFloat("SFXVolume", -6.0206f);
    m.SetFloat("UIVolume", -6.0206f);
    EXPECT_NEAR(m.GroupGain("UI"), 0.25f, 1e-3f) << "a nested group";
    EXPECT_FALSE(m.AddGroup("Orphan", "Missing", "OrphanVolume"));
}

TEST(AudioMixerGain, LoadsItsLayoutFromAnAsset) {
    TestDirectory dir;
    Resources::AddOverlay(dir.Path());
    dir.Write("AudioMixer/Custom.json",
              R"({"groups": [{"name": "Master", "parent": "", "volumeParameter": "MasterVolume"},
                             {"name": "Music", "parent": "Master", "volumeParameter": "MusicVolume", "dB": -6.0206}]})");
    AudioMixer& m = AudioMixer::Load("AudioMixer/Custom");
    // Load fills the shared main mixer and returns it, so a loaded layout replaces the default
    // groups for the whole engine until Reset.
    EXPECT_EQ(&m, &AudioMixer::main());
    EXPECT_TRUE(m.HasGroup("Music"));
    EXPECT_FALSE(m.HasGroup("BGM"));
    EXPECT_NEAR(m.GroupGain("Music"), 0.5f, 1e-3f);
    // The custom layout has no BGM, so the defaults must be back before the missing asset is
    // loaded; otherwise the check for BGM would fail whatever Load did.
    AudioMixer::main().Reset();
    AudioMixer::Load("AudioMixer/Missing");
    EXPECT_TRUE(AudioMixer::main().HasGroup("BGM")) << "a missing asset keeps the default layout";
    // This test has no fixture to clean up after it, so it takes its overlay away itself before
    // the directory goes.
    Resources::ClearOverlays();
}

// Groups are found by their path under their parents, in mixer order: a group comes before its
// children, siblings in the order they were added (whatever the order of adding across levels).
TEST(AudioMixerGroups, MatchingGroupsComeInMixerOrder) {
    AudioMixer m;
    // UI is added before Jingles, yet Jingles is listed first because its parent BGM comes before
    // SFX: the order follows the tree, not the calls.
    ASSERT_TRUE(m.AddGroup("UI", "SFX", "UIVolume"));
    ASSERT_TRUE(m.AddGroup("Jingles", "BGM", "JinglesVolume"));
    // An empty parent makes Voice a second root, so it is absent from the matches for Master and
    // appears only under its own name or the empty path.
    ASSERT_TRUE(m.AddGroup("Voice", "", "VoiceVolume"));
    struct Case { const char* subPath; std::vector<std::string> found; };
    const Case cases[] = {
        {"Master", {"Master", "BGM", "Jingles", "SFX", "UI"}},
        {"Master/SFX", {"SFX", "UI"}},
        {"BGM", {"BGM", "Jingles"}},
        {"Voice", {"Voice"}},
        {"", {"Master", "BGM", "Jingles", "SFX", "UI", "Voice"}},
        {"Reverb", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(m.FindMatchingGroups(c.subPath), c.found) << c.subPath;
    EXPECT_EQ(m.GroupPath("UI"), "Master/SFX/UI");
    EXPECT_EQ(m.GroupPath("Voice"), "Voice");
    // An unknown group has an empty path, not an error.
    EXPECT_EQ(m.GroupPath("Nope"), "");
}

// Gives each playback test its own resource directory and a fresh engine. TearDown runs before the
// members are destroyed, so the directory still exists while the engine context is being reset.
class AudioPlayback : public ::testing::Test {
protected:
    void SetUp() override { Resources::AddOverlay(dir.Path()); }
    void TearDown() override { Engine::ResetContext(); }
    // Paths go without an extension, as the game's do. A clip that cannot be found leaves
    // src->clip null, and the source belongs to its GameObject, so callers destroy the object
    // rather than the returned pointer.
    AudioSource* MakeSource(const std::string& clipPath) {
        auto* src = GameObject::Create("Audio")->AddComponent<AudioSource>();
        src->clip = AudioClip::Load(clipPath);
        return src;
    }
    TestDirectory dir;
};

TEST_F(AudioPlayback, ClipLengthComesFromTheSamples) {
    WriteWav(dir / "Sounds/half.wav", 0.5f);
    WriteWav(dir / "Sounds/long.wav", 2.25f, 44100);
    // The length must come out the same with a backend open and with none, so the same files are
    // loaded once each way.
    for (bool withDecoders : {true, false}) {
        SCOPED_TRACE(withDecoders ? "null backend" : "no backend open");
        if (withDecoders) Audio::Open(true);
        AudioClipRef half = AudioClip::Load("Sounds/half");
        AudioClipRef longer = AudioClip::Load("Sounds/long");
        ASSERT_TRUE(half);
        ASSERT_TRUE(longer);
        EXPECT_NEAR(half->length(), 0.5f, 0.01f);
        EXPECT_NEAR(longer->length(), 2.25f, 0.01f);
        EXPECT_EQ(half->name(), "half");
        Audio::Close();
        // Without this the second pass could get the clips cached by the first, and would not test
        // loading with no backend.
        AudioClip::ClearCache();
    }
}

TEST_F(AudioPlayback, NullBackendPlaysForTheClipLengthInVirtualTime) {
    WriteWav(dir / "Sounds/half.wav", 0.5f);
    Audio::Open(true);
    // playingUntil is a frame at which the sound must still be running, stoppedAt one at which it
    // must be over, with a frame of slack on each side. At pitch 2 the 30 frames shrink to 15,
    // hence 14 and 16. A stoppedAt of -1 means it does not end: 600 frames are 20 rounds of the
    // loop.
    struct Case { const char* name; bool loop; float pitch; int playingUntil; int stoppedAt; };
    // 60 frames per second: 0.5 s is 30 frames.
    const Case cases[] = {
        {"once", false, 1, 29, 31},
        {"double speed", false, 2, 14, 16},
        {"looping", true, 1, 600, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* src = MakeSource("Sounds/half");
        src->loop = c.loop;
        src->pitch = c.pitch;
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        Engine::RunFrames(c.playingUntil);
        EXPECT_TRUE(src->isPlaying());
        if (c.stoppedAt > 0) {
            // RunFrames counts on from the current frame, so only the difference is run: 31 - 29 =
            // 2.
            Engine::RunFrames(c.stoppedAt - c.playingUntil);
            EXPECT_FALSE(src->isPlaying());
        }
        // Removes the source before the next case; the looping one would otherwise go on playing.
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(AudioPlayback, PauseHoldsPositionAndTimeScaleDoesNot) {
    WriteWav(dir / "Sounds/half.wav", 0.5f);
    Audio::Open(true);
    AudioSource* src = MakeSource("Sounds/half");
    src->Play();
    Engine::RunFrames(20);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Sixty frames are far more than the 10 left in the clip, so it could not still play after
    // UnPause if its position had moved during the pause.
    Engine::RunFrames(60);
    src->UnPause();
    Engine::RunFrames(8);
    EXPECT_TRUE(src->isPlaying()) << "20 + 8 of 30 frames played";
    Time::SetTimeScale(0);
    // 28 frames are already played, so 3 more reach 31 and pass the end at 30, although scaled
    // time stands still.
    Engine::RunFrames(3);
    EXPECT_FALSE(src->isPlaying()) << "sound runs on unscaled time";
}

TEST_F(AudioPlayback, StopDisableAndRestart) {
    WriteWav(dir / "Sounds/half.wav", 0.5f);
    Audio::Open(true);
    AudioSource* src = MakeSource("Sounds/half");
    src->Play();
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    Engine::RunFrames(20);
    src->Play();  // restarts from the beginning
    // Without the restart this would be frame 40 of a 30-frame clip; still playing here shows that
    // the second Play went back to the start.
    Engine::RunFrames(20);
    EXPECT_TRUE(src->isPlaying());
    src->gameObject()->SetActive(false);
    // Enabling the object again must not resume the sound that disabling it stopped.
    src->gameObject()->SetActive(true);
    EXPECT_FALSE(src->isPlaying()) << "disabling stops";
}

TEST_F(AudioPlayback, MissingClipNeverCrashes) {
    Audio::Open(true);
    AudioSource* src = MakeSource("Sounds/NoSuchSound");
    EXPECT_EQ(src->clip, nullptr);
    // Play meets a null clip on the source, and PlayOneShot a null argument, given directly and
    // through a failed load. Stop and Pause then run on a source that never started.
    src->Play();
    src->PlayOneShot(nullptr);
    src->PlayOneShot(AudioClip::Load("Sounds/NoSuchSound"), 0.5f);
    Engine::RunFrames(2);
    EXPECT_FALSE(src->isPlaying());
    src->Stop();
    src->Pause();
}

TEST_F(AudioPlayback, SourceGainFollowsVolumeMuteAndMixer) {
    // No backend is opened here: the effective gain is worked out from the source and the mixer
    // alone.
    AudioSource* src = GameObject::Create("A")->AddComponent<AudioSource>();
    src->outputGroup = "BGM";
    src->volume = 0.5f;
    EXPECT_NEAR(src->EffectiveGain(), 0.5f, 1e-4f);
    AudioMixer::main().SetFloat("BGMVolume", -6.0206f);
    EXPECT_NEAR(src->EffectiveGain(), 0.25f, 1e-3f);
    // Three factors multiply: volume 0.5, group gain 0.5 and the one-shot's own scale 0.5, giving
    // 0.125.
    EXPECT_NEAR(src->EffectiveGain(0.5f), 0.125f, 1e-3f) << "one-shot volume scale";
    src->mute = true;
    EXPECT_EQ(src->EffectiveGain(), 0.0f);
}

// Each start through a source is logged by its mixer: what, where, how loud, looping or not, by
// which source; stops and failed starts are not; the log keeps the latest plays only.
TEST_F(AudioPlayback, TheMixerLogsWhatItsSourcesStart) {
    Audio::Open(true);
    WriteWav(dir / "Sounds/beep.wav", 0.25f);
    WriteWav(dir / "Sounds/song.wav", 1.0f);
    AudioMixer& m = AudioMixer::main();
    m.SetFloat("SFXVolume", -6.0206f);
    AudioSource* sfx = MakeSource("Sounds/beep");
    sfx->gameObject()->name = "Effects";
    sfx->outputGroup = "SFX";
    sfx->volume = 0.5f;
    AudioSource* music = MakeSource("Sounds/song");
    music->gameObject()->name = "Music";
    music->outputGroup = "NoSuchGroup";
    music->loop = true;
    Engine::Step();
    // Empties the log so that the records compared below come only from the calls that follow.
    m.ClearPlayLog();

    sfx->Play();
    music->Play();
    sfx->PlayOneShot(sfx->clip, 0.5f);
    music->Stop();
    sfx->clip = nullptr;
    sfx->Play();  // nothing to play
    const std::vector<AudioMixer::PlayRecord> log(m.playLog().begin(), m.playLog().end());
    ASSERT_EQ(log.size(), 3u);
    struct Want { const char* clip; const char* group; float volume, gain; bool loop; const char* source; };
    // Volume is the source's volume times any one-shot scale, and gain also takes in the mixer:
    // the last record has 0.5 * 0.5 = 0.25, then 0.25 * 0.5 = 0.125. The unknown group is logged
    // as Master, the one it really plays through.
    const Want want[] = {
        {"beep", "SFX", 0.5f, 0.25f, false, "Effects"},
        {"song", "Master", 1.0f, 1.0f, true, "Music"},
        {"beep", "SFX", 0.25f, 0.125f, false, "Effects"},
    };
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].clip, want[i].clip);
        EXPECT_EQ(log[i].group, want[i].group);
        EXPECT_NEAR(log[i].volume, want[i].volume, 1e-4f);
        EXPECT_NEAR(log[i].gain, want[i].gain, 1e-3f);
        EXPECT_EQ(log[i].loop, want[i].loop);
        EXPECT_EQ(log[i].source, want[i].source);
        // The engine is not stepped between the plays and this check, so all the records carry the
        // current frame.
        EXPECT_EQ(log[i].frame, Time::frameCount());
    }

    music->loop = false;
    // Ten plays more than the log holds push out the three earlier records. The oldest of those
    // was a beep, so a song at the front shows which end is dropped.
    for (size_t i = 0; i < AudioMixer::kPlayLogSize + 10; ++i) music->Play();
    EXPECT_EQ(m.playLog().size(), AudioMixer::kPlayLogSize);
    EXPECT_EQ(m.playLog().front().clip, "song") << "the oldest went first";
    m.Reset();
    EXPECT_TRUE(m.playLog().empty());
}

// With no sound card (CI) the mixer backend falls back to the silent dummy driver and keeps working.
TEST_F(AudioPlayback, MixerBackendPlaysAndStops) {
    WriteWav(dir / "Sounds/long.wav", 5.0f);
    Audio::Open(false);
    ASSERT_TRUE(Audio::isOpen());
    AudioSource* src = MakeSource("Sounds/long");
    ASSERT_TRUE(src->clip);
    EXPECT_NEAR(src->clip->length(), 5.0f, 0.01f);
    src->Play();
    if (!Audio::isNull()) {
        EXPECT_TRUE(src->isPlaying());
    }
    src->PlayOneShot(src->clip, 0.3f);
    Engine::Step();
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

// Music streams: a long looping clip plays on the mixer's music stream and is never decoded whole;
// a short effect plays from its decoded samples on a channel.
TEST_F(AudioPlayback, MixerBackendStreamsLongLoopsAndDecodesShortSounds) {
    // The low rate keeps half a minute of sound down to 480000 data bytes.
    WriteWav(dir / "Sounds/song.wav", 30.0f, 8000);
    WriteWav(dir / "Sounds/tick.wav", 0.1f);
    Audio::Open(false);
    // The cast gives null when another backend was opened in its place; streaming cannot be
    // observed there, so the test is skipped rather than failed.
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&Audio::backend());
    if (!mixer) GTEST_SKIP() << "no mixer device, not even the silent one";
    AudioSource* music = MakeSource("Sounds/song");
    ASSERT_TRUE(music->clip);
    EXPECT_NEAR(music->clip->length(), 30.0f, 0.01f);
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    // A nonzero voice means the single music stream is taken; it must be back at 0 once the music
    // stops.
    EXPECT_NE(mixer->streamVoice(), 0);
    EXPECT_EQ(music->clip->impl()->chunk, nullptr) << "streamed, not decoded";
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());

    AudioSource* effect = MakeSource("Sounds/tick");
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    // The short sound does not loop and takes the other path: its samples are decoded into a
    // chunk, which leaves the stream to the music.
    EXPECT_NE(effect->clip->impl()->chunk, nullptr);
    EXPECT_TRUE(music->isPlaying()) << "an effect leaves the music alone";

    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer->streamVoice(), 0);
}

} // namespace
} // namespace tn::test

namespace tn::test {
namespace {

// Runs `f` with standard error going to a file; returns what was written there.
std::string StandardErrorOf(const std::function<void()>& f, const std::filesystem::path& file) {
    // Text buffered earlier must reach the real standard error first, or it would end up in the
    // file and count as output of f.
    std::fflush(stderr);
    // The swap is made on the descriptor itself, so output of C libraries is caught as well. This
    // duplicate keeps the original open so that it can be put back.
    const int saved = ::dup(STDERR_FILENO);
    const int sink = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(sink, STDERR_FILENO);
    ::close(sink);
    f();
    // Flushed while the descriptor still points at the file; done after the switch back, the last
    // text of f would be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AudioPlayback, OpeningTheSoundDevicePrintsNothingButTheLogLine) {
    // Must exist before the device is opened, so that it captures the log line written during
    // opening.
    LogCapture log;
    const std::string printed = StandardErrorOf([] { Audio::Open(false); }, dir / "stderr.txt");
    EXPECT_EQ(printed, "") << "the device probe's own chatter stays off the terminal";
    EXPECT_LE(log.Problems().size(), 1u) << "at most the one line saying there is no device";
    // Whatever was opened still plays.
    WriteWav(dir / "Sounds/beep.wav", 0.25f);
    AudioSource* src = MakeSource("Sounds/beep");
    ASSERT_NE(src->clip, nullptr);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
}

// A silent run reads a clip's length from its stream: minutes of music are never decoded.
TEST_F(AudioPlayback, ASilentRunKnowsALongClipsLengthWithoutDecodingIt) {
    Audio::Open(true);
    struct Case { const char* name; float seconds; int rate; };
    // The song would be about 3.3 million samples if decoded. The 0.001 s tolerance is 22 samples
    // at its rate and 44 at the click's.
    for (const Case c : {Case{"song", 150.0f, 22050}, Case{"click", 0.12f, 44100}}) {
        SCOPED_TRACE(c.name);
        WriteWav(dir / (std::string("Sounds/") + c.name + ".wav"), c.seconds, c.rate);
        AudioClipRef clip = AudioClip::Load(std::string("Sounds/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), c.seconds, 0.001f);
        // Looked at after length() has been called, so it also shows that asking for the length
        // did not decode the clip.
        EXPECT_EQ(clip->impl()->chunk, nullptr) << "not decoded";
    }
}

TEST_F(AudioPlayback, ASilentRunDecodesAClipOnlyWhenItsLengthIsAsked) {
    Audio::Open(true);
    LogCapture log;
    // Starts like a WAV but has no valid content, so the fault comes to light only when something
    // reads the sound.
    dir.Write("Sounds/broken.wav", "RIFF but not a sound");
    WriteWav(dir / "Sounds/fine.wav", 0.75f);
    AudioClipRef broken = AudioClip::Load("Sounds/broken");
    AudioClipRef fine = AudioClip::Load("Sounds/fine");
    ASSERT_NE(fine, nullptr);
    ASSERT_NE(broken, nullptr) << "not decoded at load";
    EXPECT_TRUE(log.Problems().empty());
    EXPECT_NEAR(fine->length(), 0.75f, 0.01f);
    // A clip that cannot be read has length 0, and the problem is logged at this first request,
    // not at load.
    EXPECT_EQ(broken->length(), 0.0f);
    EXPECT_EQ(log.Problems().size(), 1u) << "the clip that does not decode says so once";
    // A second request must use the remembered failure: the problem count stays at 1 instead of
    // growing with each call.
    broken->length();
    EXPECT_EQ(log.Problems().size(), 1u);
}

} // namespace
} // namespace tn::test
