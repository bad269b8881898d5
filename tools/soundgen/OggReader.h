#pragma once
// Decodes an Ogg Vorbis file held in memory back to samples, so the tool can check what the
// codec did to the peaks.
#include <string>
#include <vector>

class OggReader {
public:
    // Mono (the first channel) samples; empty when the bytes do not decode.
    static std::vector<float> Decode(const std::string& bytes, int* sampleRate = nullptr);
};
