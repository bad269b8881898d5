#pragma once
// A small synthesiser for the game's sounds: tones with envelopes and glides, struck partials
// (mallets, bells, chimes), plucked strings, filtered noise, filters, an echo and a room reverb.
// In loop mode every sound that runs past the end wraps around to the start, and the filters and
// the reverb run over the buffer as a circle, so the buffer loops without a seam.
// Deterministic: the noise and the strings have their own seeded generators.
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
        double glideTime = 0;   // seconds the glide takes; 0 spreads it over the whole tone
        double vibrato = 0;     // depth in semitones, at 5 Hz
        double overtone = 0;    // level of the octave above, for a bell-like colour
    };

    // One partial of a struck sound: frequency ratio to the fundamental, level, decay in seconds.
    struct Partial {
        double ratio = 1;
        double level = 1;
        double decay = 0.5;
    };

    Synth(int sampleRate, double seconds, bool loop = false);

    void Tone(double start, double duration, double freq, double gain, const ToneShape& shape);
    // A struck body: sine partials, each with its own exponential decay, a short attack and a
    // release at the end of `duration`.
    void Strike(double start, double duration, double freq, double gain, const std::vector<Partial>& partials,
                double attack = 0.002);
    // A plucked string (Karplus-Strong): `brightness` 0..1 sets how long the high partials ring.
    void String(double start, double duration, double freq, double gain, double brightness, uint32_t seed);
    // Noise smoothed by a one-pole low-pass (0 keeps it white, toward 1 it gets darker);
    // `highPass` subtracts the smoothed part instead, keeping the hiss.
    void Noise(double start, double duration, double gain, double attack, double decay, double smoothing,
               bool highPass, uint32_t seed);
    // Noise through a resonant band-pass whose centre glides from `fromHz` to `toHz`.
    void BandNoise(double start, double duration, double gain, double attack, double decay, double fromHz,
                   double toHz, double q, uint32_t seed);

    // Whole-buffer effects.
    void Echo(double delay, double feedback, int repeats);
    void LowPass(double cutoffHz);
    void HighPass(double cutoffHz);
    // A small room: parallel damped combs into all-passes, `mix` of the wet signal added.
    void Reverb(double mix, double size, double damping);
    // Takes out any constant offset and the rumble below 20 Hz.
    void RemoveDC() { HighPass(20); }
    // Levels the loud parts toward `ceiling` with a smooth gain (look-ahead, no distortion).
    void Limit(double ceiling, double releaseSeconds);
    void Scale(double gain);
    void Normalize(double peak);
    // Short fades at the ends, so an effect starts and stops without a click.
    void FadeIn(double seconds);
    void FadeOut(double seconds);

    int sampleRate() const { return _rate; }
    bool loops() const { return _loop; }
    double seconds() const { return static_cast<double>(_buf.size()) / _rate; }
    const std::vector<float>& samples() const { return _buf; }

    static double Midi(double note);  // frequency of a MIDI note number (69 = A 440 Hz)

private:
    void Add(long index, double value);
    // Runs `step` over the buffer; in loop mode twice around, keeping the second lap, so the
    // filter's state at the start is the one it had at the end.
    template <typename Step> void Process(Step step);
    static double Envelope(double t, double duration, double attack, double decay, double release);
    static double Osc(Wave wave, double phase);

    int _rate;
    bool _loop;
    std::vector<float> _buf;
};
