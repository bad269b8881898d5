/*
 * Renders a sound into one mono float buffer. The generators work out sample positions from
 * seconds and mix in additively through Add, so they can overlap in time and be called in whatever
 * order suits. The whole-buffer effects then rewrite what is already there, so an effect reaches
 * just the sounds added before it. The filters and the reverb share Process, which lets loop mode
 * run them over the buffer as a circle. Levels are free to pass 1.0 until Scale, Normalize or
 * Limit brings them down.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr double kSynthTau = 6.283185307179586;
constexpr double kSynthPi = 3.141592653589793;

// The state must not be zero: shifts and XORs of zero give zero for good. The generators therefore
// swap a zero seed for a fixed constant.
uint32_t SynthXorShift(uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Dividing by 2^31 maps the 32-bit range to just inside -1..1; the largest value, 4294967295,
// gives about 0.9999999995.
double SynthWhite(uint32_t& x) { return static_cast<double>(SynthXorShift(x)) / 2147483648.0 - 1.0; }

// A second-order section in direct form I (coefficients already divided by a0).
struct SynthBiquad {
    // These defaults pass the input through unchanged until Set is called.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older slots must be filled first; storing x before this line would leave x1 and x2
        // equal.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Butterworth-style shapes after the well-known audio cookbook formulas.
    void Set(int kind, double rate, double freq, double q) {
        // The clamp keeps w under pi, so the sine and alpha stay positive; at 44.1 kHz the top is
        // 19845 Hz. Just the coefficients change here, not the history, which lets BandNoise
        // retune a running filter without restarting it. q must be above zero.
        const double w = kSynthTau * std::clamp(freq, 10.0, rate * 0.45) / rate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        if (kind == 0) {  // low-pass
            b0 = (1 - cw) / 2 / a0;
            b1 = (1 - cw) / a0;
            b2 = b0;
        } else if (kind == 1) {  // high-pass
            b0 = (1 + cw) / 2 / a0;
            b1 = -(1 + cw) / a0;
            b2 = b0;
        } else {  // band-pass, 0 dB at the centre
            b0 = alpha / a0;
            b1 = 0;
            b2 = -alpha / a0;
        }
        a1 = -2 * cw / a0;
        a2 = (1 - alpha) / a0;
    }
};

} // namespace

// At least one sample is allocated even for zero seconds, because the modulo in Add and the index
// clamp in Limit need a non-empty buffer.
Synth::Synth(int sampleRate, double seconds, bool loop)
    : _rate(sampleRate), _loop(loop), _buf(static_cast<size_t>(std::max(1.0, std::round(seconds * sampleRate))), 0.0f) {}

// Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
double Synth::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Loop mode wraps in both directions: with 100 samples, index 205 lands on 5 and -3 on 97. The
// extra + n is needed because % keeps the sign of a negative index. Otherwise whatever falls
// outside the buffer is dropped, so tails need room at the end.
void Synth::Add(long index, double value) {
    const long n = static_cast<long>(_buf.size());
    if (_loop) index = ((index % n) + n) % n;
    if (index < 0 || index >= n) return;
    _buf[static_cast<size_t>(index)] += static_cast<float>(value);
}

template <typename Step> void Synth::Process(Step step) {
    if (_loop)
        for (float v : _buf) step(static_cast<double>(v));  // the first lap only settles the state
    // Samples are replaced in place, which is fine because step sees one value at a time and keeps
    // its own history. The settling lap writes nothing, so this lap still reads the unfiltered
    // input.
    for (float& v : _buf) v = static_cast<float>(step(static_cast<double>(v)));
}

// Linear attack, exponential decay counted from the end of the attack, and a linear release, all
// multiplied together. With attack 0.01 and decay 0.5, the level at t = 0.51 is exp(-1), about
// 0.37. Because the release multiplies, it also works when it overlaps the attack in a very short
// sound.
double Synth::Envelope(double t, double duration, double attack, double decay, double release) {
    double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0 && t > attack) e *= std::exp(-(t - attack) / decay);
    const double left = duration - t;
    if (release > 0 && left < release) e *= std::max(0.0, left / release);
    return e;
}

// Phase is in cycles, not radians, and just its fractional part counts. Sine starts at 0, while
// triangle and saw start at -1, so those lean on the attack to avoid a jump at the start.
double Synth::Osc(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(kSynthTau * p);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0;
}

void Synth::Tone(double start, double duration, double freq, double gain, const ToneShape& s) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    const double glideTime = s.glideTime > 0 ? s.glideTime : duration;
    // Phase is summed sample by sample rather than computed as f * t, so a changing frequency
    // bends the wave without breaking it.
    double phase = 0, phase2 = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / _rate;
        double f = freq;
        // The glide moves by equal ratios, as pitch is heard: halfway from 440 to 880 Hz it is at
        // about 622 Hz. After glideTime the min holds it at the end frequency. freq must be above
        // zero.
        if (s.glideTo > 0) f = freq * std::pow(s.glideTo / freq, std::min(1.0, t / glideTime));
        if (s.vibrato > 0) f *= std::pow(2.0, s.vibrato / 12.0 * std::sin(kSynthTau * 5.0 * t));
        phase += f / _rate;
        // The octave has its own phase at twice the current frequency, so it follows the glide and
        // the vibrato.
        phase2 += 2.0 * f / _rate;
        double v = Osc(s.wave, phase);
        if (s.overtone > 0) v += s.overtone * std::sin(kSynthTau * phase2);
        Add(first + i, gain * Envelope(t, duration, s.attack, s.decay, s.release) * v);
    }
}

void Synth::Strike(double start, double duration, double freq, double gain, const std::vector<Partial>& partials,
                   double attack) {
    // The partials are summed into body first, so that one attack and one release shape them all
    // together.
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    const long attackN = std::max(1L, std::lround(attack * _rate));
    // At least one sample, since it is a divisor below, and no more than the whole strike.
    const long releaseN = std::min(count, std::max(1L, std::lround(0.03 * _rate)));
    std::vector<float> body(static_cast<size_t>(std::max(0L, count)), 0.0f);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= _rate * 0.45) continue;  // above what the rate can carry
        // A rotating phasor with a per-sample decay: cheap, and exact enough over a few seconds.
        const double w = kSynthTau * f / _rate;
        const double cr = std::cos(w), sr = std::sin(w);
        // Per-sample factor that brings a partial to 1/e of its level after `decay` seconds. The
        // floor of 1e-4 avoids dividing by zero.
        const double fall = std::exp(-1.0 / (std::max(1e-4, p.decay) * _rate));
        double c = 1, s = 0, amp = p.level;
        // A partial stops once it is 100 dB below full scale: level 1 with decay 0.5 ends after
        // about 5.8 s, however long the strike.
        for (long i = 0; i < count && amp > 1e-5; ++i) {
            body[static_cast<size_t>(i)] += static_cast<float>(amp * s);
            // The new cosine waits in nc because the sine update on the next line still needs the
            // old one.
            const double nc = c * cr - s * sr;
            s = s * cr + c * sr;
            c = nc;
            amp *= fall;
        }
    }
    for (long i = 0; i < count; ++i) {
        double e = i < attackN ? static_cast<double>(i) / attackN : 1.0;
        if (count - i < releaseN) e *= static_cast<double>(count - i) / releaseN;
        Add(first + i, gain * e * body[static_cast<size_t>(i)]);
    }
}

void Synth::String(double start, double duration, double freq, double gain, double brightness, uint32_t seed) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    // The loop delay must equal one period. The line has n + 1 slots, averaging two neighbours
    // takes off half a sample, and the all-pass adds frac. For 440 Hz at 44.1 kHz the period is
    // 100.227: 100 slots give 99.5 and frac is 0.727. Changing the averaging or the line size
    // detunes the string.
    const double period = _rate / freq;
    const long n = std::max(2L, static_cast<long>(std::floor(period - 0.5)));
    const double frac = period - 0.5 - static_cast<double>(n);
    const double c = (1 - frac) / (1 + frac);  // all-pass tuning of the fractional delay
    std::vector<double> line(static_cast<size_t>(n + 1), 0.0);
    uint32_t x = seed ? seed : 0x2545F491u;
    double low = 0;
    const double soften = 1.0 - std::clamp(brightness, 0.05, 1.0);
    for (auto& v : line) {
        // Smoothing the starting noise darkens the pluck: brightness 1 leaves it white, low values
        // keep mostly the slow movement.
        low += (1.0 - soften) * (SynthWhite(x) - low);
        v = low;
    }
    double mean = 0;
    for (double v : line) mean += v;
    mean /= static_cast<double>(line.size());
    for (auto& v : line) v -= mean;  // no offset to ring on
    // Applied once per trip round the line, so higher notes die sooner. It stays below 1 for
    // brightness 0..1; at 0.5 it is 0.998, which leaves about 0.41 after the 440 trips of one
    // second at 440 Hz.
    const double loss = 0.9965 + 0.003 * brightness;
    const long releaseN = std::min(count, std::max(1L, std::lround(0.04 * _rate)));
    size_t pos = 0;
    double prev = 0, apIn = 0, apOut = 0;
    for (long i = 0; i < count; ++i) {
        const size_t next = (pos + 1) % line.size();
        const double avg = 0.5 * (line[pos] + line[next]);
        const double tuned = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = tuned;
        // Read before the slot is overwritten, so the first period plays the noise burst itself.
        const double out = line[pos];
        line[pos] = loss * tuned;
        pos = next;
        double e = 1.0;
        if (count - i < releaseN) e = static_cast<double>(count - i) / releaseN;
        // A touch of pick attack smoothing keeps the first sample from jumping.
        prev += 0.6 * (out - prev);
        Add(first + i, gain * e * prev);
    }
}

void Synth::Noise(double start, double duration, double gain, double attack, double decay, double smoothing,
                  bool highPass, uint32_t seed) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    uint32_t x = seed ? seed : 0x9E3779B9u;
    double low = 0;
    for (long i = 0; i < count; ++i) {
        const double white = SynthWhite(x);
        low += (1.0 - smoothing) * (white - low);
        // With smoothing 0 the low part equals the white noise, so highPass would leave silence;
        // it needs a value above 0.
        const double v = highPass ? white - low : low;
        const double t = static_cast<double>(i) / _rate;
        Add(first + i, gain * Envelope(t, duration, attack, decay, 0.01) * v);
    }
}

void Synth::BandNoise(double start, double duration, double gain, double attack, double decay, double fromHz,
                      double toHz, double q, uint32_t seed) {
    const long first = std::lround(start * _rate);
    const long count = std::lround(duration * _rate);
    uint32_t x = seed ? seed : 0x68E31DA4u;
    SynthBiquad bp;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / _rate;
        // Retuning every 32 samples, about 0.7 ms at 44.1 kHz, saves trigonometry. The centre
        // moves by equal ratios, so 500 to 2000 Hz passes 1000 halfway; both ends must be above
        // zero.
        if (i % 32 == 0) bp.Set(2, _rate, fromHz * std::pow(toHz / fromHz, t / duration), q);
        const double v = bp(SynthWhite(x));
        Add(first + i, gain * Envelope(t, duration, attack, decay, std::min(0.03, duration / 3)) * v);
    }
}

void Synth::Echo(double delay, double feedback, int repeats) {
    // Repeats are taken from this copy; reading _buf would echo the echoes already added. With
    // feedback 0.5 the repeats play at 0.5, 0.25 and 0.125.
    const std::vector<float> dry = _buf;
    const long d = std::lround(delay * _rate);
    double g = feedback;
    for (int r = 1; r <= repeats; ++r, g *= feedback)
        for (size_t i = 0; i < dry.size(); ++i) Add(static_cast<long>(i) + d * r, g * dry[i]);
}

void Synth::LowPass(double cutoffHz) {
    SynthBiquad f;
    // A q of 0.7071 gives the flattest pass band, 3 dB down at the cutoff with no bump before it.
    f.Set(0, _rate, cutoffHz, 0.7071);
    Process([&f](double v) { return f(v); });
}

void Synth::HighPass(double cutoffHz) {
    SynthBiquad f;
    f.Set(1, _rate, cutoffHz, 0.7071);
    Process([&f](double v) { return f(v); });
}

void Synth::Reverb(double mix, double size, double damping) {
    // Delay lengths of a classic small-room design, in samples at 44.1 kHz.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int allPassLengths[] = {556, 441, 341};
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double low = 0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t pos = 0;
    };
    // Keeps the delays the same length in time at other rates. Size stretches just the combs, not
    // the all-passes.
    const double scale = _rate / 44100.0;
    std::vector<Comb> combs;
    for (int len : combLengths)
        combs.push_back(Comb{std::vector<double>(static_cast<size_t>(std::max(8.0, len * scale * size)), 0.0)});
    std::vector<AllPass> passes;
    for (int len : allPassLengths)
        passes.push_back(AllPass{std::vector<double>(static_cast<size_t>(std::max(4.0, len * scale)), 0.0)});
    // Stays between 0.78 and 0.87, below 1, so the comb tails die away for damping in 0..1.
    const double feedback = 0.78 + 0.06 * std::clamp(size, 0.0, 1.5);
    Process([&](double in) {
        double wet = 0;
        const double input = in * 0.12;
        for (Comb& c : combs) {
            const double out = c.line[c.pos];
            // A low-pass inside the feedback path: each trip loses more treble as damping rises,
            // and at 1 nothing is fed back.
            c.low = out * (1 - damping) + c.low * damping;
            c.line[c.pos] = input + c.low * feedback;
            c.pos = (c.pos + 1) % c.line.size();
            wet += out;
        }
        for (AllPass& a : passes) {
            const double buffered = a.line[a.pos];
            a.line[a.pos] = wet + buffered * 0.5;
            a.pos = (a.pos + 1) % a.line.size();
            wet = buffered - wet;
        }
        return in + mix * wet;
    });
}

void Synth::Limit(double ceiling, double releaseSeconds) {
    const long n = static_cast<long>(_buf.size());
    const long look = std::max(2L, std::lround(0.004 * _rate));
    auto at = [&](long i) -> long {
        if (_loop) return ((i % n) + n) % n;
        return std::clamp(i, 0L, n - 1);
    };
    std::vector<double> need(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double a = std::abs(static_cast<double>(_buf[static_cast<size_t>(i)]));
        need[static_cast<size_t>(i)] = a > ceiling ? ceiling / a : 1.0;
    }
    // held[j]: the lowest gain needed over the next `look` samples, then let back up slowly.
    std::vector<double> held(static_cast<size_t>(n));
    std::deque<long> window;  // indices with rising need, for the running minimum
    // The window for sample j covers j to j + look - 1. The loop below loads all but its last
    // index, which the main loop adds.
    const long ahead = look - 1;
    for (long k = 0; k < ahead; ++k) {
        while (!window.empty() && need[static_cast<size_t>(at(window.back()))] >= need[static_cast<size_t>(at(k))])
            window.pop_back();
        window.push_back(k);
    }
    for (long j = 0; j < n; ++j) {
        // Indices run past n unwrapped so they can be compared with j; at() folds them back, or
        // holds the last sample in a one-shot.
        const long k = j + ahead;
        while (!window.empty() && need[static_cast<size_t>(at(window.back()))] >= need[static_cast<size_t>(at(k))])
            window.pop_back();
        window.push_back(k);
        while (window.front() < j) window.pop_front();
        held[static_cast<size_t>(j)] = need[static_cast<size_t>(at(window.front()))];
    }
    const double up = 1.0 - std::exp(-1.0 / (releaseSeconds * _rate));
    double g = 1.0;
    for (int lap = _loop ? 2 : 1; lap > 0; --lap)
        for (long j = 0; j < n; ++j) {
            // Drops at once when more reduction is needed, and otherwise closes the gap to 1 by
            // about 63% per releaseSeconds. In loop mode the first lap just carries the recovery
            // from the end round to the start, and leaves held untouched for the second.
            g = std::min(held[static_cast<size_t>(j)], g + up * (1.0 - g));
            if (lap == 1) held[static_cast<size_t>(j)] = g;
        }
    // The average of `look` held gains, each already low enough for sample i.
    double sum = 0;
    // Sum for sample 0. Each held value averaged for sample i comes from a window that contains i,
    // so the average is no higher than i needs. Shortening one span without the other would let
    // peaks through.
    for (long j = -look + 1; j <= 0; ++j) sum += held[static_cast<size_t>(at(j))];
    std::vector<float> out(_buf.size());
    for (long i = 0; i < n; ++i) {
        if (i > 0) sum += held[static_cast<size_t>(at(i))] - held[static_cast<size_t>(at(i - look))];
        out[static_cast<size_t>(i)] = static_cast<float>(_buf[static_cast<size_t>(i)] * sum / look);
    }
    _buf = std::move(out);
}

void Synth::Scale(double gain) {
    for (float& v : _buf) v = static_cast<float>(v * gain);
}

void Synth::Normalize(double peak) {
    float m = 0;
    for (float v : _buf) m = std::max(m, std::abs(v));
    // Silence is left as it is instead of dividing by zero.
    if (m <= 0) return;
    Scale(peak / m);
}

void Synth::FadeIn(double seconds) {
    const size_t n = std::min(_buf.size(), static_cast<size_t>(std::lround(seconds * _rate)));
    for (size_t i = 0; i < n; ++i) _buf[i] *= static_cast<float>(static_cast<double>(i) / n);
}

// Counts back from the last sample, which gets gain 0; halfway through the fade the gain is 0.5. A
// fade longer than the buffer is cut to its length.
void Synth::FadeOut(double seconds) {
    const size_t n = std::min(_buf.size(), static_cast<size_t>(std::lround(seconds * _rate)));
    // A raised-cosine tail: no corner where the fade begins.
    for (size_t i = 0; i < n; ++i)
        _buf[_buf.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kSynthPi * static_cast<double>(i) / n));
}
