// Every sound the game plays by name: an effect is a valid WAV at the right rate, a music loop an
// Ogg Vorbis file, and an AudioSO definition of the right type names it. The decoded samples (peaks,
// the loop seam, the mix) are checked in tests/engine/audio/SoundAssetsTest.cpp.
#include "game/content/ContentTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0, format = 0;
    // Filled as 16-bit values whatever `bits` says, so they mean something only once the format
    // and bit depth have been checked.
    std::vector<int16_t> samples;
};

// Little-endian read; the caller makes sure four bytes exist at `at`. Going through uint8_t stops
// a byte of 0x80 or more from being sign-extended. The bytes 44 AC 00 00 give 68 + 172 * 256 =
// 44100.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Reads RIFF chunks in any order; false on anything malformed.
bool ReadWav(const fs::path& file, Wav& w) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string b = s.str();
    // The twelve bytes are "RIFF", a size and "WAVE". The size is not compared with the file's
    // real length.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        // A chunk claiming more bytes than the file holds is rejected here, which keeps the reads
        // below inside the buffer.
        if (at + 8 + size > b.size()) return false;
        // Sixteen bytes reach through the bit depth, the last field read, at offset 14 of the
        // chunk's body. Longer format chunks are accepted and their extra bytes passed over.
        if (id == "fmt " && size >= 16) {
            w.format = U16(b, at + 8);
            w.channels = U16(b, at + 10);
            w.rate = static_cast<int>(U32(b, at + 12));
            w.bits = U16(b, at + 22);
            fmt = true;
        } else if (id == "data") {
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(U16(b, at + 8 + 2 * i));
            data = true;
        }
        // Chunks are padded to an even length and the pad byte is not part of `size`: a 5-byte
        // body advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return fmt && data;
}

struct Sound {
    const char* name;
    // Chooses the file extension, .ogg or .wav, and the audioType expected in the definition.
    bool music;
};

// The names the game plays (music loops and effects).
const Sound SOUNDS[] = {{"Button", false},       {"Purchase", false},   {"Reward", false},
                        {"Roulette", false},     {"TilePop", false},    {"SpreadTile", false},
                        {"ItemUI", false},       {"SwipeButton", false}, {"ReBuildBtn", false},
                        {"SetPrebuildObj", false}, {"DissolveOn", false}, {"DissolveFalseAllMetas", false},
                        {"LobbyBgm", true},      {"InGameBgm", true}};

} // namespace

class SoundAssetTest : public ContentTest {};

TEST_F(SoundAssetTest, EveryEffectIsAShortMonoWavAndEveryLoopAnOggFile) {
    uintmax_t total = 0;
    for (const auto& s : SOUNDS) {
        std::error_code ec;
        if (s.music) {
            const fs::path file = Assets() / "Sounds" / (std::string(s.name) + ".ogg");
            std::ifstream in(file, std::ios::binary);
            // Zeroed so that a missing or too short file compares as unequal instead of reading
            // leftover memory.
            char magic[4] = {};
            in.read(magic, 4);
            EXPECT_EQ(std::string(magic, 4), "OggS") << s.name << ": missing or not an Ogg file";
            EXPECT_FALSE(fs::exists(Assets() / "Sounds" / (std::string(s.name) + ".wav"))) << s.name << ": a WAV would shadow it";
            total += fs::file_size(file, ec);
            // Music stops here: the checks below need the PCM samples that only ReadWav delivers.
            continue;
        }
        const fs::path file = Assets() / "Sounds" / (std::string(s.name) + ".wav");
        Wav w;
        ASSERT_TRUE(ReadWav(file, w)) << s.name << ": missing or not a WAV file";
        total += fs::file_size(file, ec);
        EXPECT_EQ(w.format, 1) << s.name << " is not PCM";
        EXPECT_EQ(w.channels, 1) << s.name;
        EXPECT_EQ(w.bits, 16) << s.name;
        EXPECT_EQ(w.rate, 44100) << s.name;
        // The mean below divides by the sample count, so an empty clip has to end the test first.
        ASSERT_FALSE(w.samples.empty()) << s.name;
        // The longest effect ticks through the prize wheel's five-second spin.
        EXPECT_LE(static_cast<double>(w.samples.size()) / w.rate, 6.0) << s.name;
        // Audible, yet with headroom (no clipped peaks).
        int peak = 0;
        // A double, because full-scale squares are near 1.07 billion and a 32-bit int would
        // overflow by the third one.
        double energy = 0;
        for (int16_t v : w.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LT(peak, 32000) << s.name;
        // Root mean square over the whole clip, so one loud click in a long silence does not pass
        // as audible.
        EXPECT_GT(std::sqrt(energy / w.samples.size()), 1000.0) << s.name << " is nearly silent";
    }
    // Effects and music together stay under 6 MiB.
    EXPECT_LT(total, 6u * 1024 * 1024);
}

TEST_F(SoundAssetTest, EffectsEndInSilence) {
    for (const auto& s : SOUNDS) {
        if (s.music) continue;
        Wav w;
        ASSERT_TRUE(ReadWav(Assets() / "Sounds" / (std::string(s.name) + ".wav"), w)) << s.name;
        const auto& v = w.samples;
        // Looks at the very last sample, which must be within about 0.6 percent of full scale;
        // stopping mid-wave leaves a step that is heard as a click.
        EXPECT_LT(std::abs(static_cast<int>(v.back())), 200) << s.name << " is cut off at its end";
    }
}

TEST_F(SoundAssetTest, EveryAudioDefinitionNamesAnExistingClipOfItsType) {
    std::set<std::string> defined;
    std::error_code ec;
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // last loop then reports each sound as undefined.
    for (const auto& e : fs::directory_iterator(Assets() / "AudioSO", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        // Exceptions are off, so broken JSON comes back as a discarded value and fails the
        // is_object check.
        const auto j = nlohmann::ordered_json::parse(in, nullptr, false);
        const std::string name = e.path().stem().string();
        ASSERT_TRUE(j.is_object()) << name;
        ASSERT_TRUE(j.contains("audioType") && j["audioType"].is_number_integer()) << name;
        ASSERT_TRUE(j.contains("clip") && j["clip"].is_string()) << name;
        const std::string clip = j["clip"].get<std::string>();
        EXPECT_TRUE(fs::exists(Assets() / (clip + ".wav")) || fs::exists(Assets() / (clip + ".ogg")))
            << name << " names a missing clip " << clip;
        defined.insert(name);
        // Definitions whose name is not in SOUNDS are allowed; they need only the two fields and
        // an existing clip.
        for (const auto& s : SOUNDS)
            if (name == s.name) {
                EXPECT_EQ(j["audioType"].get<int>(), s.music ? 1 : 2) << name;
                EXPECT_EQ(clip, "Sounds/" + name);
            }
    }
    for (const auto& s : SOUNDS) EXPECT_TRUE(defined.count(s.name)) << "no AudioSO for " << s.name;
}
