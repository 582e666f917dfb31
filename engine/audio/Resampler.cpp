/*
 * Resamples by evaluating a windowed sinc around each output frame's position in the input.
 * Convert first tabulates one side of the kernel for the given pair of rates, then sums the input
 * frames within its reach, weighted by distance. Nothing is kept between calls, so a clip has to
 * be passed whole: input beyond either end counts as silence.
 */
#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brindlewood::Engine {

namespace {

constexpr int kZeroCrossings = 24;     // each side of the kernel, at the filter's cutoff
constexpr int kTableResolution = 512;  // kernel samples per input sample
constexpr double kKaiserBeta = 9.0;    // about 90 dB of stop-band rejection
constexpr double kPassBand = 0.94;     // share of the lower Nyquist frequency kept flat

// Modified Bessel function of order zero, summed as its power series; each term follows from the
// one before, and the loop stops once a term no longer changes the sum.
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return sum;
}

}  // namespace

int64_t Resampler::OutputFrames(int64_t inputFrames, int fromRate, int toRate) {
    // One second at 44100 Hz, 44100 frames, becomes 48000 frames at 48000 Hz.
    return static_cast<int64_t>(std::llround(static_cast<double>(inputFrames) * toRate / fromRate));
}

std::vector<float> Resampler::Convert(std::span<const float> interleaved, int channels,
                                      int fromRate, int toRate) {
    if (fromRate == toRate || channels <= 0) {
        return {interleaved.begin(), interleaved.end()};
    }
    const int64_t inFrames = static_cast<int64_t>(interleaved.size()) / channels;
    const int64_t outFrames = OutputFrames(inFrames, fromRate, toRate);
    const double step = static_cast<double>(fromRate) / toRate;  // input samples per output
    // Cutoff in cycles per input sample: below the lower of the two Nyquist frequencies.
    const double cutoff = 0.5 * std::min(1.0, 1.0 / step) * kPassBand;
    // From 44100 to 48000 Hz the cutoff is 0.47 and this is about 25.5; from 96000 to 48000 Hz the
    // cutoff halves to 0.235 and the kernel doubles to about 51.
    const double halfWidth = kZeroCrossings / (2.0 * cutoff);  // in input samples
    // The spare entries let interpolation read index + 1 past the kernel's edge, where the table
    // holds zeros.
    const int tableLength = static_cast<int>(std::ceil(halfWidth * kTableResolution)) + 2;

    // One side of the symmetric kernel, sampled finely; read with linear interpolation.
    std::vector<float> table(static_cast<size_t>(tableLength));
    const double i0Beta = BesselI0(kKaiserBeta);
    for (int i = 0; i < tableLength; ++i) {
        double x = static_cast<double>(i) / kTableResolution;
        double value = 0.0;
        // Inside this bound r stays below 1, so the square root below is real.
        if (x < halfWidth) {
            double arg = 2.0 * std::numbers::pi * cutoff * x;
            double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
            double r = x / halfWidth;
            double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / i0Beta;
            value = 2.0 * cutoff * sinc * window;
        }
        table[static_cast<size_t>(i)] = static_cast<float>(value);
    }

    std::vector<float> out(static_cast<size_t>(outFrames * channels), 0.0f);
    const int reach = static_cast<int>(std::floor(halfWidth));
    for (int64_t n = 0; n < outFrames; ++n) {
        // Multiplied afresh for each frame rather than accumulated, so rounding errors do not add
        // up over a long clip.
        const double center = n * step;
        const int64_t base = static_cast<int64_t>(std::floor(center));
        const int64_t first = std::max<int64_t>(0, base - reach);
        const int64_t last = std::min<int64_t>(inFrames - 1, base + reach + 1);
        double acc[2] = {0.0, 0.0};
        for (int64_t k = first; k <= last; ++k) {
            double position = std::abs(center - static_cast<double>(k)) * kTableResolution;
            auto index = static_cast<int>(position);
            // The range of k is rounded outward, so its outermost frames can lie beyond the table;
            // their weight would be zero.
            if (index + 1 >= tableLength) {
                continue;
            }
            double frac = position - index;
            double weight =
                table[static_cast<size_t>(index)] +
                (table[static_cast<size_t>(index) + 1] - table[static_cast<size_t>(index)]) * frac;
            const float* frame = interleaved.data() + k * channels;
            for (int c = 0; c < channels && c < 2; ++c) {
                acc[c] += weight * frame[c];
            }
        }
        for (int c = 0; c < channels && c < 2; ++c) {
            out[static_cast<size_t>(n * channels + c)] = static_cast<float>(acc[c]);
        }
    }
    return out;
}

}  // namespace Brindlewood::Engine
