#pragma once

namespace Brindlewood::Engine {

// A stereo 12 dB/octave low-pass (state-variable filter, trapezoidal integration, Butterworth
// damping). Its cutoff glides towards the target on a logarithmic scale and the coefficients
// follow it every 32 samples, so sweeping it makes no zipper noise. Audio thread only.
class LowPassFilter {
public:
    static constexpr float kMinCutoff = 20.0f;
    static constexpr float kMaxCutoff = 22000.0f;

    explicit LowPassFilter(float sampleRate, float cutoffHz = kMaxCutoff);

    // Where the cutoff glides to; clamped to kMinCutoff..min(kMaxCutoff, 0.46 × sample rate).
    void SetTarget(float cutoffHz);
    // Jumps to the target at once (before the first sound, nothing can click).
    void Snap();
    // Filters interleaved stereo frames in place.
    void Process(float* interleaved, int frames);

    float cutoff() const;
    float target() const;

private:
    struct Coefficients {
        float a1 = 0.0f;
        float a2 = 0.0f;
        float a3 = 0.0f;
    };

    Coefficients CoefficientsFor(float log2Cutoff) const;

    float _sampleRate;
    float _limit;
    float _log2Target;
    float _log2Cutoff;
    float _glidePerBlock;
    Coefficients _current;
    float _ic1[2] = {0.0f, 0.0f};
    float _ic2[2] = {0.0f, 0.0f};
};

}  // namespace Brindlewood::Engine
