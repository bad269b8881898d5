#pragma once
// 16-bit mono PCM WAV files.
#include <string>
#include <vector>

class WavWriter {
public:
    // Samples in [-1, 1] (clamped); false (and one log line) when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate);
    static std::string Encode(const std::vector<float>& samples, int sampleRate);
};
