#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double TAU = 6.283185307179586;
}

Synth::Synth(int sampleRate, double seconds, bool loop)
    : _rate(sampleRate), _loop(loop), _buf(static_cast<size_t>(std::max(1.0, std::round(seconds * sampleRate))), 0.0f) {}

double Synth::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void Synth::Add(long index, double value) {
    const long n = static_cast<long>(_buf.size());
    if (_loop) index = ((index % n) + n) % n;
    if (index < 0 || index >= n) return;
    _buf[static_cast<size_t>(index)] += static_cast<float>(value);
}

double Synth::Envelope(double t, double duration, double attack, double decay, double release) {
    double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0 && t > attack) e *= std::exp(-(t - attack) / decay);
    const double left = duration - t;
    if (release > 0 && left < release) e *= std::max(0.0, left / release);
    return e;
}

double Synth::Osc(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(TAU * p);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0;
}

void Synth::Tone(double start, double duration, double freq, double gain, const ToneShape& s) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    double phase = 0, phase2 = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / _rate;
        double f = freq;
        if (s.glideTo > 0) f = freq * std::pow(s.glideTo / freq, t / duration);
        if (s.vibrato > 0) f *= std::pow(2.0, s.vibrato / 12.0 * std::sin(TAU * 5.0 * t));
        phase += f / _rate;
        phase2 += 2.0 * f / _rate;
        double v = Osc(s.wave, phase);
        if (s.overtone > 0) v += s.overtone * std::sin(TAU * phase2);
        Add(first + i, gain * Envelope(t, duration, s.attack, s.decay, s.release) * v);
    }
}

void Synth::Noise(double start, double duration, double gain, double attack, double decay, double smoothing,
                  bool highPass, uint32_t seed) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    uint32_t x = seed ? seed : 0x9E3779B9u;
    double low = 0;
    for (long i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
        low += (1.0 - smoothing) * (white - low);
        const double v = highPass ? white - low : low;
        const double t = static_cast<double>(i) / _rate;
        Add(first + i, gain * Envelope(t, duration, attack, decay, 0.01) * v);
    }
}

void Synth::Echo(double delay, double feedback, int repeats) {
    const std::vector<float> dry = _buf;
    const long d = std::lround(delay * _rate);
    double g = feedback;
    for (int r = 1; r <= repeats; ++r, g *= feedback)
        for (size_t i = 0; i < dry.size(); ++i) Add(static_cast<long>(i) + d * r, g * dry[i]);
}

void Synth::Normalize(double peak) {
    float m = 0;
    for (float v : _buf) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : _buf) v *= k;
}

void Synth::FadeOut(double seconds) {
    const size_t n = std::min(_buf.size(), static_cast<size_t>(std::lround(seconds * _rate)));
    for (size_t i = 0; i < n; ++i) _buf[_buf.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}
