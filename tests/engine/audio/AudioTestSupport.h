#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Brindlewood::Engine::Testing {

// A mono clip of `frames` samples, each `value`.
inline AudioClip ConstantClip(int64_t frames, float value = 1.0f, std::string name = "dc") {
    std::vector<float> samples(static_cast<size_t>(frames), value);
    return AudioClip(std::move(name), samples, 1, 48000);
}

// A mono sine clip at 48 kHz.
inline AudioClip SineClip(double hz, int64_t frames, float amplitude = 0.5f,
                          std::string name = "sine") {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / 48000.0));
    }
    return AudioClip(std::move(name), samples, 1, 48000);
}

// Index of the first frame whose left or right sample is not zero, or -1.
inline int64_t FirstSoundingFrame(std::span<const float> interleaved) {
    for (size_t i = 0; i < interleaved.size(); ++i) {
        if (interleaved[i] != 0.0f) {
            return static_cast<int64_t>(i / 2);
        }
    }
    return -1;
}

// RMS of one channel over frames [from, to).
inline double ChannelRms(std::span<const float> interleaved, int channel, int64_t from,
                         int64_t to) {
    double sum = 0.0;
    for (int64_t f = from; f < to; ++f) {
        double v = interleaved[static_cast<size_t>(2 * f + channel)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace Brindlewood::Engine::Testing
