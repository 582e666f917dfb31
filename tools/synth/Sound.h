#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/synth/Dsp.h"

namespace Brindlewood::Synth {

// A sound being built: one or two channels of double samples at 48 kHz. A looping sound is
// circular: whatever is written past its end wraps round to its start, so the tails of the
// last bar ring on into the first and the loop point cannot be heard.
class Sound {
public:
    enum class Layout { Mono, Stereo };

    Sound(int64_t frames, Layout layout, bool looping = false);

    int64_t frames() const { return _frames; }
    bool stereo() const { return _layout == Layout::Stereo; }
    bool looping() const { return _looping; }

    // Adds to frame `frame` (wrapped on a looping sound, dropped past the end otherwise); a
    // mono sound takes the average of the two.
    void Add(int64_t frame, double left, double right);
    // Adds a mono sample placed in the stereo field (equal power, -1 left … +1 right). On a
    // mono sound the pan is ignored.
    void AddPanned(int64_t frame, double value, double pan);
    // Mixes another sound in, starting at `frame`, times `gain`.
    void Mix(const Sound& other, int64_t frame, double gain, double pan = 0.0);

    // Changes every frame in place: f(frame, left, right). On a mono sound both start as the
    // sample and only `left` is kept.
    void Map(const std::function<void(int64_t frame, double& left, double& right)>& f);

    // Rounds off every sample with SoftClip: denser, so louder at the same peak.
    void Saturate(double drive);

    double Peak() const;
    // Scales the whole sound so that its largest sample is `peak`.
    void NormalizePeak(double peak);
    // The value of frame `frame` (both channels averaged on a stereo sound).
    double At(int64_t frame) const;

    // Interleaved float samples, as a WAV file holds them.
    std::vector<float> Interleaved() const;

private:
    int64_t Index(int64_t frame) const;

    int64_t _frames;
    Layout _layout;
    bool _looping;
    std::vector<double> _left;
    std::vector<double> _right;  // empty on a mono sound
};

// A mono sound `seconds` long whose sample at t seconds from its start is voice(t), called
// once per frame in order (voices keep oscillator and filter state between calls).
template <class Voice>
Sound MonoSound(double seconds, Voice&& voice) {
    Sound s(Frames(seconds), Sound::Layout::Mono);
    for (int64_t i = 0; i < s.frames(); ++i) {
        const double v = voice(Seconds(i));
        s.Add(i, v, v);
    }
    return s;
}

}  // namespace Brindlewood::Synth
