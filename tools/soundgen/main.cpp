// soundgen: synthesises every sound of the game, levels it and writes it with its definition.
//   soundgen [--out ASSETS_DIR] [--only NAME]   (default "assets")
// Writes Sounds/<Name>.wav for the effects (16-bit mono, 44.1 kHz), Sounds/<Name>.ogg for the two
// music loops (mono Vorbis, 44.1 kHz, a few minutes each, seamless at the loop point), removes the
// same name in the other format, and writes AudioSO/<Name>.json. Prints a mixing table: length,
// size, peak and RMS in dBFS, the K-weighted levels the clips are matched by (effects by their
// loudest 100 ms, music by its average) and the level each plays at in the game (music through
// the "BGM" group's -20 dB). Deterministic: the same recipes and seeds give the same bytes.
// Built only where libvorbis-dev is installed; the committed files are its output.
#include "Loudness.h"
#include "OggReader.h"
#include "OggWriter.h"
#include "SoundLibrary.h"
#include "WavWriter.h"

#include "core/Log.h"
#include "storage/Files.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace {

constexpr double kSoundgenOggQuality = 0.4;

// Brings a clip to its target level with the peaks under the ceiling. Loudness is measured on
// the K-weighted curve; the limiter takes the few peaks that would pass the ceiling. Returns how
// many dB the limiter took off the highest peak.
double SoundgenLevel(Synth& s, const SoundLibrary::Entry& e) {
    const bool music = e.audioType == SoundLibrary::MUSIC;
    const double ceiling = music ? SoundLibrary::MUSIC_CEILING : SoundLibrary::PEAK_CEILING;
    double limited = 0;
    for (int round = 0; round < 6; ++round) {
        const Loudness l = Loudness::Measure(s.samples(), s.sampleRate(), s.loops());
        const double level = music ? l.integratedDb : l.loudestDb;
        if (std::abs(level - e.target) < 0.1 && l.peakDb <= Loudness::ToDb(ceiling) + 0.01) break;
        s.Scale(std::pow(10.0, (e.target - level) / 20.0));
        limited = std::max(limited, l.peakDb + (e.target - level) - Loudness::ToDb(ceiling));
        s.Limit(ceiling, music ? 0.25 : 0.06);
    }
    return limited;
}

uint32_t SoundgenStreamId(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: a stable serial number per file
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "assets";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: soundgen [--out ASSETS_DIR] [--only NAME]\n");
            return 2;
        }
    }
    const std::filesystem::path root(out);
    tn::Files::CreateDirectories((root / "AudioSO").string());
    tn::Files::CreateDirectories((root / "Sounds").string());
    bool ok = true;
    size_t total = 0;
    std::printf("%-22s %-6s %-4s %7s %6s %8s %7s %7s %8s %8s %8s %8s\n", "sound", "type", "fmt", "seconds", "Hz",
                "bytes", "peak", "rms", "K-100ms", "K-avg", "in game", "limited");
    for (const auto& e : SoundLibrary::All()) {
        if (!only.empty() && e.name != only) continue;
        Synth s = e.make();
        const double limited = SoundgenLevel(s, e);
        const bool music = e.audioType == SoundLibrary::MUSIC;
        const std::filesystem::path base = root / "Sounds" / e.name;
        std::vector<float> heard = s.samples();  // what the game decodes
        size_t bytes = 0;
        if (music) {
            const std::string encoded = OggWriter::Encode(s.samples(), s.sampleRate(), kSoundgenOggQuality,
                                                          SoundgenStreamId(e.name));
            heard = OggReader::Decode(encoded);
            if (encoded.empty() || heard.empty()) {
                tn::Log::Error("{}: the Vorbis round trip failed", e.name);
                ok = false;
                continue;
            }
            ok = tn::Files::WriteAtomic(base.string() + ".ogg", encoded) && ok;
            bytes = encoded.size();
        } else {
            const std::string encoded = WavWriter::Encode(s.samples(), s.sampleRate());
            ok = WavWriter::Write(base.string() + ".wav", s.samples(), s.sampleRate()) && ok;
            bytes = encoded.size();
        }
        // The loader takes .wav before .ogg: the other format of this name must go.
        const std::string stale = base.string() + (music ? ".wav" : ".ogg");
        if (tn::Files::Exists(stale) && !tn::Files::Delete(stale)) ok = false;

        const std::string def = fmt::format("{{\"audioType\":{},\"clip\":\"Sounds/{}\"}}\n", e.audioType, e.name);
        ok = tn::Files::WriteAtomic((root / "AudioSO" / (e.name + ".json")).string(), def) && ok;
        total += bytes;

        const Loudness l = Loudness::Measure(heard, s.sampleRate(), s.loops());
        const double inGame = music ? l.integratedDb + SoundLibrary::MUSIC_GROUP_DB : l.loudestDb;
        std::printf("%-22s %-6s %-4s %7.2f %6d %8zu %7.2f %7.2f %8.2f %8.2f %8.2f %8.2f\n", e.name.c_str(),
                    music ? "music" : "effect", music ? "ogg" : "wav", s.seconds(), s.sampleRate(), bytes, l.peakDb,
                    l.rmsDb, l.loudestDb, l.integratedDb, inGame, std::max(0.0, limited));
        if (l.peakDb > -1.0) {
            tn::Log::Error("{}: peak {:.2f} dBFS is over the -1 dBFS ceiling", e.name, l.peakDb);
            ok = false;
        }
        if (std::abs(l.dcOffset) > 1e-3) {
            tn::Log::Error("{}: offset {:.4f} from zero", e.name, l.dcOffset);
            ok = false;
        }
    }
    std::printf("total %zu bytes\n", total);
    if (!ok) tn::Log::Error("some sounds were not written");
    return ok ? 0 : 1;
}
