// soundgen: synthesises every sound of the game and writes its definition asset.
//   soundgen [--out ASSETS_DIR]   (default "assets"): Sounds/<Name>.wav and AudioSO/<Name>.json
#include "SoundLibrary.h"
#include "WavWriter.h"

#include "core/Log.h"
#include "storage/Files.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>

int main(int argc, char** argv) {
    std::string out = "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: soundgen [--out ASSETS_DIR]\n");
            return 2;
        }
    }
    const std::filesystem::path root(out);
    tn::Files::CreateDirectories((root / "AudioSO").string());
    bool ok = true;
    size_t total = 0;
    for (const auto& e : SoundLibrary::All()) {
        const Synth s = e.make();
        const std::string wav = (root / "Sounds" / (e.name + ".wav")).string();
        ok = WavWriter::Write(wav, s.samples(), s.sampleRate()) && ok;
        const std::string def = fmt::format("{{\"audioType\":{},\"clip\":\"Sounds/{}\"}}\n", e.audioType, e.name);
        ok = tn::Files::WriteAtomic((root / "AudioSO" / (e.name + ".json")).string(), def) && ok;
        const size_t bytes = 44 + s.samples().size() * 2;
        total += bytes;
        std::printf("%-22s %s %6.2f s %5d Hz %7zu bytes\n", e.name.c_str(), e.audioType == SoundLibrary::MUSIC ? "music " : "effect",
                    static_cast<double>(s.samples().size()) / s.sampleRate(), s.sampleRate(), bytes);
    }
    std::printf("total %zu bytes\n", total);
    if (!ok) tn::Log::Error("some sounds were not written");
    return ok ? 0 : 1;
}
