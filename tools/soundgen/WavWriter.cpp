/*
 * Packs float samples into a complete WAV image in memory, then stores it in one step. Write
 * creates the target folder first and returns false if that fails.
 */
#include "WavWriter.h"

#include "storage/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

// Shifts put the low byte first, as WAV requires, whatever the host's byte order.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

} // namespace

std::string WavWriter::Encode(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: the 44-byte header less 8, plus the data, so 100 samples
    // give 236.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the result within 16 bits; -1 becomes -32767, so both signs scale
        // alike.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

bool WavWriter::Write(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    // A sound is either the old file or the whole new one, never half written.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !tn::Files::CreateDirectories(folder)) return false;
    return tn::Files::WriteAtomic(path, Encode(samples, sampleRate));  // says what failed
}
