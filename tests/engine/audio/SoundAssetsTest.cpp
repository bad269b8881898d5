// The shipped sounds as the game hears them: every name the game plays has a definition whose clip
// the engine's loader decodes; buttons are short and effects end cleanly; the two music loops last
// minutes and loop without a seam; nothing clips, nothing sits off zero, and the music is mixed
// under the effects once its group's -20 dB applies.
#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "audio/AudioClipData.h"
#include "core/Engine.h"
#include "resources/Resources.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tn::test {
namespace {

constexpr int kSoundAssetsMusic = 1;
constexpr int kSoundAssetsEffect = 2;
constexpr double kSoundAssetsCeiling = 0.8913;  // -1 dBFS
constexpr double kSoundAssetsMusicGroupDb = -20;  // the sound manager's drop of "BGM"

struct SoundAssetsCase {
    const char* name;
    int audioType;
    float minSeconds;
    float maxSeconds;
};

// Each sound the game plays by name, with the length it must fit: a press is over in a quarter
// second, a shimmer lasts about as long as the dissolve it goes with, the wheel ticks for its spin.
const SoundAssetsCase kSoundAssetsCases[] = {
    {"Button", kSoundAssetsEffect, 0.03f, 0.25f},
    {"SwipeButton", kSoundAssetsEffect, 0.03f, 0.25f},
    {"ReBuildBtn", kSoundAssetsEffect, 0.03f, 0.25f},
    {"ItemUI", kSoundAssetsEffect, 0.03f, 0.25f},
    {"TilePop", kSoundAssetsEffect, 0.1f, 0.5f},
    {"Purchase", kSoundAssetsEffect, 0.2f, 1.2f},
    {"Reward", kSoundAssetsEffect, 0.5f, 2.5f},
    {"SetPrebuildObj", kSoundAssetsEffect, 0.1f, 1.0f},
    {"SpreadTile", kSoundAssetsEffect, 0.3f, 1.5f},
    {"Roulette", kSoundAssetsEffect, 2.0f, 6.0f},
    {"DissolveOn", kSoundAssetsEffect, 1.0f, 2.5f},
    {"DissolveFalseAllMetas", kSoundAssetsEffect, 1.5f, 3.5f},
    {"LobbyBgm", kSoundAssetsMusic, 120.0f, 240.0f},
    {"InGameBgm", kSoundAssetsMusic, 120.0f, 240.0f},
};

// The first channel of a decoded clip, as floats in [-1, 1].
std::vector<float> SoundAssetsSamples(const AudioClip& clip) {
    std::vector<float> out;
    Mix_Chunk* chunk = clip.impl() ? clip.impl()->Chunk() : nullptr;
    if (!chunk) return out;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1) return out;
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / (2 * static_cast<size_t>(channels));
    out.reserve(frames);
    for (size_t i = 0; i < frames; ++i) out.push_back(static_cast<float>(pcm[i * channels]) / 32768.0f);
    return out;
}

double SoundAssetsRms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, count)));
}

double SoundAssetsDb(double linear) { return linear > 1e-7 ? 20 * std::log10(linear) : -140; }

// The loudest 100 ms of a clip, in dBFS RMS.
double SoundAssetsLoudest(const std::vector<float>& s, int rate) {
    const size_t window = static_cast<size_t>(rate / 10);
    double run = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        run += static_cast<double>(s[i]) * s[i];
        if (i >= window) run -= static_cast<double>(s[i - window]) * s[i - window];
        best = std::max(best, run);
    }
    return SoundAssetsDb(std::sqrt(best / static_cast<double>(window)));
}

class SoundAssets : public ::testing::Test {
protected:
    void TearDown() override { Engine::ResetContext(); }
};

TEST_F(SoundAssets, EveryPlayedNameHasADefinitionWhoseClipLoads) {
    EXPECT_EQ(Resources::LoadAllText("AudioSO").size(), std::size(kSoundAssetsCases)) << "a definition for no sound";
    const std::filesystem::path sounds = std::filesystem::path(Resources::Root()) / "Sounds";
    for (const SoundAssetsCase& c : kSoundAssetsCases) {
        SCOPED_TRACE(c.name);
        const std::optional<Json> def = Resources::LoadJson(std::string("AudioSO/") + c.name);
        ASSERT_TRUE(def && def->is_object());
        EXPECT_EQ(def->value("audioType", -1), c.audioType);
        const std::string clipPath = def->value("clip", std::string());
        EXPECT_EQ(clipPath, std::string("Sounds/") + c.name);
        // The loader takes a .wav before an .ogg: a stale file of the other kind would play instead.
        EXPECT_FALSE(std::filesystem::exists(sounds / (std::string(c.name) + ".wav")) &&
                     std::filesystem::exists(sounds / (std::string(c.name) + ".ogg")));
        const AudioClipRef clip = AudioClip::Load(clipPath);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
    }
}

TEST_F(SoundAssets, SamplesAreCleanUnclippedAndMixedUnderTheEffects) {
    ASSERT_TRUE(Audio::Open(true));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    const size_t ms = static_cast<size_t>(rate / 1000);
    double quietestEffect = 0, loudestEffect = -140, loudestMusic = -140;
    for (const SoundAssetsCase& c : kSoundAssetsCases) {
        SCOPED_TRACE(c.name);
        const AudioClipRef clip = AudioClip::Load(std::string("Sounds/") + c.name);
        ASSERT_TRUE(clip);
        const std::vector<float> s = SoundAssetsSamples(*clip);
        ASSERT_GT(s.size(), 20 * ms);
        double peak = 0, sum = 0;
        for (float v : s) {
            peak = std::max(peak, static_cast<double>(std::abs(v)));
            sum += v;
        }
        EXPECT_LE(peak, kSoundAssetsCeiling) << "peak " << SoundAssetsDb(peak) << " dBFS";
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.002) << "off zero";
        if (c.audioType == kSoundAssetsEffect) {
            // Starts from silence and fades out: no click at either end.
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(SoundAssetsRms(s, s.size() - 2 * ms, 2 * ms), 0.003);
            const double loud = SoundAssetsLoudest(s, rate);
            quietestEffect = quietestEffect == 0 ? loud : std::min(quietestEffect, loud);
            loudestEffect = std::max(loudestEffect, loud);
        } else {
            // The end flows into the start: no fade at the loop point and no jump across it.
            const double endDb = SoundAssetsDb(SoundAssetsRms(s, s.size() - 500 * ms, 500 * ms));
            const double startDb = SoundAssetsDb(SoundAssetsRms(s, 0, 500 * ms));
            EXPECT_GT(std::min(endDb, startDb), -40.0) << "silence at the loop point";
            EXPECT_NEAR(endDb, startDb, 10.0);
            double stepSum = 0;
            size_t steps = 0;
            for (size_t i = s.size() - 10 * ms; i + 1 < s.size(); ++i, ++steps) stepSum += std::pow(s[i + 1] - s[i], 2);
            for (size_t i = 0; i < 10 * ms; ++i, ++steps) stepSum += std::pow(s[i + 1] - s[i], 2);
            const double typicalStep = std::sqrt(stepSum / static_cast<double>(steps));
            EXPECT_LE(std::abs(s.front() - s.back()), 4 * typicalStep + 1e-3) << "a jump where the loop wraps";
            loudestMusic = std::max(loudestMusic, SoundAssetsDb(SoundAssetsRms(s, 0, s.size())) + kSoundAssetsMusicGroupDb);
        }
    }
    // Effects sit at one level; the music, after its group's drop, is audible and well under them.
    EXPECT_LE(loudestEffect - quietestEffect, 8.0) << loudestEffect << " vs " << quietestEffect;
    EXPECT_LT(loudestMusic, quietestEffect - 6.0);
    EXPECT_GT(loudestMusic, -45.0);
}

} // namespace
} // namespace tn::test
