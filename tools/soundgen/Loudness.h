#pragma once
// Levels of a clip, as the mixing table prints them. "K" levels are K-weighted (the broadcast
// loudness curve: less weight on the bass, a little more on the presence range), in dB relative
// to full scale, so clips of different colour compare by how loud they sound.
#include <vector>

struct Loudness {
    double peakDb = -120;       // highest sample
    double rmsDb = -120;        // plain RMS over the whole clip
    double loudestDb = -120;    // K-weighted, loudest 100 ms window (how loud a short effect hits)
    double integratedDb = -120; // K-weighted over the whole clip (how loud music sits)
    double dcOffset = 0;        // mean sample value

    static Loudness Measure(const std::vector<float>& samples, int sampleRate, bool loops);
    static double ToDb(double linear);
};
