#pragma once
// A tiny additive synthesiser: tones with envelopes and glides, filtered noise, a feedback
// echo. In loop mode every sound that runs past the end wraps around to the start, so the
// buffer loops without a seam. Deterministic: the noise has its own generator.
#include <cstdint>
#include <vector>

class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    struct ToneShape {
        Wave wave = Wave::Sine;
        double attack = 0.005;  // seconds to full level
        double decay = 0;       // seconds for the level to fall to about a third; 0 holds it
        double release = 0.02;  // fade at the end of the tone
        double glideTo = 0;     // end frequency of a glide, 0 for none
        double vibrato = 0;     // depth in semitones, at 5 Hz
        double overtone = 0;    // level of the octave above, for a bell-like colour
    };

    Synth(int sampleRate, double seconds, bool loop = false);

    void Tone(double start, double duration, double freq, double gain, const ToneShape& shape);
    // Noise smoothed by a one-pole low-pass (0 keeps it white, toward 1 it gets darker);
    // `highPass` subtracts the smoothed part instead, keeping the hiss.
    void Noise(double start, double duration, double gain, double attack, double decay, double smoothing,
               bool highPass, uint32_t seed);
    void Echo(double delay, double feedback, int repeats);
    void Normalize(double peak);
    // Fades the last `seconds` to silence, so an effect cut at its end does not click.
    void FadeOut(double seconds);

    int sampleRate() const { return _rate; }
    const std::vector<float>& samples() const { return _buf; }

    static double Midi(double note);  // frequency of a MIDI note number (69 = A 440 Hz)

private:
    void Add(long index, double value);
    static double Envelope(double t, double duration, double attack, double decay, double release);
    static double Osc(Wave wave, double phase);

    int _rate;
    bool _loop;
    std::vector<float> _buf;
};
