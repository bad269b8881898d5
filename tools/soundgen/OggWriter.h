#pragma once
// Mono Ogg Vorbis files (variable bit rate). The same samples and stream id give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

class OggWriter {
public:
    // `quality` is Vorbis's -0.1..1 scale. False (and one log line) when encoding or writing fails.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate, double quality,
                      uint32_t streamId);
    static std::string Encode(const std::vector<float>& samples, int sampleRate, double quality, uint32_t streamId);
};
