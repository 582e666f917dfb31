/*
 * Holds a sound as one or two buffers of doubles and builds it up by addition. Mix sends each
 * source sample to Add, by way of AddPanned when the source is mono, and Index decides where it
 * lands. Map, Saturate and NormalizePeak then rework the finished buffer in place, and Interleaved
 * converts it to float. A mono sound leaves _right empty, so loops over both channels suit either
 * layout.
 */
#include "tools/synth/Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brindlewood::Synth {

Sound::Sound(int64_t frames, Layout layout, bool looping)
    : _frames(frames),
      _layout(layout),
      _looping(looping),
      _left(static_cast<size_t>(frames), 0.0),
      _right(layout == Layout::Stereo ? static_cast<size_t>(frames) : 0, 0.0) {}

int64_t Sound::Index(int64_t frame) const {
    // The remainder of a negative frame is negative, hence the second modulo: with 4 frames, -1
    // becomes 3. A looping sound needs at least one frame, or this divides by zero.
    if (_looping) {
        return ((frame % _frames) + _frames) % _frames;
    }
    // Add drops a sample whose index is -1, so a tail running past the end is cut off.
    return frame >= 0 && frame < _frames ? frame : -1;
}

void Sound::Add(int64_t frame, double left, double right) {
    const int64_t i = Index(frame);
    if (i < 0) {
        return;
    }
    if (stereo()) {
        _left[static_cast<size_t>(i)] += left;
        _right[static_cast<size_t>(i)] += right;
    } else {
        // Averaging keeps the level: equal left and right values come out unchanged.
        _left[static_cast<size_t>(i)] += 0.5 * (left + right);
    }
}

void Sound::AddPanned(int64_t frame, double value, double pan) {
    if (!stereo()) {
        Add(frame, value, value);
        return;
    }
    // Maps pan -1..1 to 0..π/2. At the centre cos(π/4) * sqrt2 = 1; hard to one side, that channel
    // gets 1.41 times the value and the other nothing.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // Scaled so that the centre keeps the sample's own level in each channel.
    Add(frame, value * std::cos(angle) * std::numbers::sqrt2,
        value * std::sin(angle) * std::numbers::sqrt2);
}

void Sound::Mix(const Sound& other, int64_t frame, double gain, double pan) {
    for (int64_t f = 0; f < other._frames; ++f) {
        const size_t i = static_cast<size_t>(f);
        // A stereo source keeps its own placement; pan applies to mono sources only.
        if (other.stereo()) {
            Add(frame + f, other._left[i] * gain, other._right[i] * gain);
        } else {
            AddPanned(frame + f, other._left[i] * gain, pan);
        }
    }
}

void Sound::Map(const std::function<void(int64_t, double&, double&)>& f) {
    for (int64_t i = 0; i < _frames; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (stereo()) {
            f(i, _left[k], _right[k]);
        } else {
            // The callback always gets two channels; for mono the right one is a copy, and changes
            // to it are discarded.
            double right = _left[k];
            f(i, _left[k], right);
        }
    }
}

// The curve depends on level: with drive 2, a peak of 1 becomes tanh(2) / 2, about 0.48, while
// quiet samples barely change.
void Sound::Saturate(double drive) {
    for (double& v : _left) {
        v = SoftClip(v, drive);
    }
    for (double& v : _right) {
        v = SoftClip(v, drive);
    }
}

double Sound::Peak() const {
    double peak = 0.0;
    for (double v : _left) {
        peak = std::max(peak, std::abs(v));
    }
    for (double v : _right) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

void Sound::NormalizePeak(double peak) {
    const double current = Peak();
    // Silence stays silent instead of dividing by zero.
    if (current <= 0.0) {
        return;
    }
    const double gain = peak / current;
    for (double& v : _left) {
        v *= gain;
    }
    for (double& v : _right) {
        v *= gain;
    }
}

// Reads the buffer directly without Index, so even a looping sound needs a frame from 0 to _frames
// - 1.
double Sound::At(int64_t frame) const {
    const size_t i = static_cast<size_t>(frame);
    return stereo() ? 0.5 * (_left[i] + _right[i]) : _left[i];
}

std::vector<float> Sound::Interleaved() const {
    if (!stereo()) {
        return {_left.begin(), _left.end()};
    }
    std::vector<float> out(static_cast<size_t>(_frames) * 2);
    for (size_t i = 0; i < static_cast<size_t>(_frames); ++i) {
        out[2 * i] = static_cast<float>(_left[i]);
        out[2 * i + 1] = static_cast<float>(_right[i]);
    }
    return out;
}

}  // namespace Brindlewood::Synth
