/*
 * Reduces a clip to a handful of levels in two passes. The raw samples give the peak, the RMS and
 * the mean; a weighted copy, made by running them through two filters in series, gives the
 * whole-clip loudness and the loudest short window. The filters remember earlier samples, so they
 * must be fed in playing order and built anew for each clip. Levels too low for a logarithm come
 * out as -120.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLoudnessPi = 3.141592653589793;

// A second-order filter with its coefficients already divided by a0. The last two inputs and
// outputs stay in the object, so each call depends on the calls before it.
struct LoudnessStage {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value has to move on before the newer one overwrites it.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages designed for any sample rate (shelf, then the low cut).
LoudnessStage LoudnessShelf(double rate) {
    const double g = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
    const double k = std::tan(kLoudnessPi * f0 / rate);
    const double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

LoudnessStage LoudnessLowCut(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kLoudnessPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The first three coefficients add up to 0, so a constant offset is filtered out.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

} // namespace

// 1e-6 is exactly -120 dB, so the curve meets its floor without a jump.
double Loudness::ToDb(double linear) { return linear > 1e-6 ? 20.0 * std::log10(linear) : -120.0; }

Loudness Loudness::Measure(const std::vector<float>& samples, int sampleRate, bool loops) {
    Loudness l;
    // An empty clip would divide by zero below, so it keeps the defaults of -120.
    if (samples.empty() || sampleRate <= 0) return l;
    double peak = 0, sum = 0, sumSq = 0;
    for (float v : samples) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
        sum += v;
        sumSq += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(samples.size());
    l.peakDb = ToDb(peak);
    l.rmsDb = ToDb(std::sqrt(sumSq / n));
    l.dcOffset = sum / n;

    LoudnessStage shelf = LoudnessShelf(sampleRate), cut = LoudnessLowCut(sampleRate);
    std::vector<double> weighted(samples.size());
    // A loop is measured as it plays: the filters run in from the loop's own end.
    if (loops)
        for (float v : samples) cut(shelf(v));
    for (size_t i = 0; i < samples.size(); ++i) weighted[i] = cut(shelf(samples[i]));
    double total = 0;
    for (double v : weighted) total += v * v;
    // Takes a mean square, already a power, hence 10 and not 20 times the logarithm.
    auto toK = [](double meanSquare) { return meanSquare > 1e-12 ? -0.691 + 10.0 * std::log10(meanSquare) : -120.0; };
    l.integratedDb = toK(total / n);

    // At least one sample, so the division at the end holds even at tiny rates.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(0.1 * sampleRate));
    double run = 0, loudest = 0;
    for (size_t i = 0; i < weighted.size(); ++i) {
        run += weighted[i] * weighted[i];
        // Keeps a running sum: once the window is full, each new square pushes out the oldest.
        if (i >= window) run -= weighted[i - window] * weighted[i - window];
        loudest = std::max(loudest, run);
    }
    // A clip shorter than the window counts its silence too: a very short sound is heard as softer.
    l.loudestDb = toK(loudest / static_cast<double>(window));
    return l;
}
