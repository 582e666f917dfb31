#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Brindlewood::Engine {

// Band-limited sample-rate conversion (Kaiser-windowed sinc, about 90 dB stop band). Meant for
// load time: clips are converted once, never while mixing.
class Resampler {
public:
    // Converts interleaved samples of `channels` channels from one rate to another. The result
    // has round(frames × toRate / fromRate) frames; equal rates return a copy.
    static std::vector<float> Convert(std::span<const float> interleaved, int channels,
                                      int fromRate, int toRate);

    static int64_t OutputFrames(int64_t inputFrames, int fromRate, int toRate);
};

}  // namespace Brindlewood::Engine
