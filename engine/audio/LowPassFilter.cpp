#include "engine/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brindlewood::Engine {

namespace {

constexpr int kBlock = 32;               // samples between coefficient targets
constexpr float kGlideSeconds = 0.030f;  // time constant of the cutoff's glide
constexpr float kDamping = 1.41421356f;  // 1 / Q with Q = 1/√2: flat pass band, no peak

}  // namespace

LowPassFilter::LowPassFilter(float sampleRate, float cutoffHz)
    : _sampleRate(sampleRate), _limit(std::min(kMaxCutoff, sampleRate * 0.46f)) {
    _glidePerBlock = 1.0f - std::exp(-static_cast<float>(kBlock) / (sampleRate * kGlideSeconds));
    SetTarget(cutoffHz);
    Snap();
}

void LowPassFilter::SetTarget(float cutoffHz) {
    if (std::isnan(cutoffHz)) {
        return;
    }
    _log2Target = std::log2(std::clamp(cutoffHz, kMinCutoff, _limit));
}

void LowPassFilter::Snap() {
    _log2Cutoff = _log2Target;
    _current = CoefficientsFor(_log2Cutoff);
}

float LowPassFilter::cutoff() const {
    return std::exp2(_log2Cutoff);
}
float LowPassFilter::target() const {
    return std::exp2(_log2Target);
}

LowPassFilter::Coefficients LowPassFilter::CoefficientsFor(float log2Cutoff) const {
    float g = std::tan(std::numbers::pi_v<float> * std::exp2(log2Cutoff) / _sampleRate);
    Coefficients c;
    c.a1 = 1.0f / (1.0f + g * (g + kDamping));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}

void LowPassFilter::Process(float* interleaved, int frames) {
    int done = 0;
    while (done < frames) {
        const int n = std::min(kBlock, frames - done);
        Coefficients to = _current;
        if (_log2Cutoff != _log2Target) {
            float step = (_log2Target - _log2Cutoff) * _glidePerBlock * n / kBlock;
            _log2Cutoff += step;
            if (std::abs(_log2Target - _log2Cutoff) < 1e-4f) {
                _log2Cutoff = _log2Target;
            }
            to = CoefficientsFor(_log2Cutoff);
        }
        // Coefficients step once per block of 32 samples (0.7 ms) along the gliding cutoff:
        // far too fine a step to hear, and it keeps the per-sample loop short.
        const float a2 = to.a2;
        const float a3 = to.a3;
        const float m11 = 2.0f * to.a1 - 1.0f;
        const float twoA2 = 2.0f * a2;
        const float m22 = 1.0f - 2.0f * a3;
        const float twoA3 = 2.0f * a3;
        const float outIc2 = 1.0f - a3;
        float* p = interleaved + 2 * done;
        // The filter in state-space form, both channels side by side: each step's dependency
        // chain is a multiply and two adds, and the two channels overlap.
        float ic1L = _ic1[0], ic2L = _ic2[0];
        float ic1R = _ic1[1], ic2R = _ic2[1];
        for (int i = 0; i < n; ++i) {
            const float xL = p[2 * i];
            const float xR = p[2 * i + 1];
            p[2 * i] = outIc2 * ic2L + (a2 * ic1L + a3 * xL);
            p[2 * i + 1] = outIc2 * ic2R + (a2 * ic1R + a3 * xR);
            const float nextIc1L = m11 * ic1L + twoA2 * (xL - ic2L);
            const float nextIc1R = m11 * ic1R + twoA2 * (xR - ic2R);
            ic2L = m22 * ic2L + (twoA2 * ic1L + twoA3 * xL);
            ic2R = m22 * ic2R + (twoA2 * ic1R + twoA3 * xR);
            ic1L = nextIc1L;
            ic1R = nextIc1R;
        }
        // Let a silent filter settle to exact zeros instead of crawling through denormals.
        auto settle = [](float v) { return std::abs(v) < 1e-20f ? 0.0f : v; };
        _ic1[0] = settle(ic1L);
        _ic2[0] = settle(ic2L);
        _ic1[1] = settle(ic1R);
        _ic2[1] = settle(ic2R);
        _current = to;
        done += n;
    }
}

}  // namespace Brindlewood::Engine
