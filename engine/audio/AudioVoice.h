#pragma once

#include <memory>

#include "engine/audio/AudioFormat.h"

namespace Brindlewood::Engine {

class AudioClip;

namespace detail {
class MixerCore;
}

// One playback source of the mixer, made on the main thread and kept for a long time (an
// audio view owns a fixed pool). Every call is for the main thread; the audio thread hears of
// changes at its next buffer. Moving keeps the voice; destroying it stops its sound.
class AudioVoice {
public:
    AudioVoice() = default;
    AudioVoice(std::shared_ptr<detail::MixerCore> core, int index);
    ~AudioVoice();
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Changing the clip stops what the voice is playing.
    void SetClip(const AudioClip* clip);
    // 0..1, applied with a short glide while sounding.
    void SetVolume(float volume);
    // −1 left … +1 right, equal-power (−3 dB per side at the centre).
    void SetPan(float pan);
    // A looping voice repeats its clip without a gap until stopped.
    void SetLoop(bool loop);

    // Starts the clip from its beginning at the top of the next buffer, cutting off (with a
    // 2 ms fade) whatever the voice was playing.
    void Play();
    // Starts the clip exactly at frame round(dspTime × 48000) of the audio clock, also inside a
    // buffer. A time already past starts at once.
    void PlayScheduled(double dspTime);
    // Stops the sound (2 ms fade) or cancels the schedule.
    void Stop();
    // True from Play or PlayScheduled until the clip ends or the voice is stopped, including
    // the time a scheduled start is still ahead.
    bool IsPlaying() const;

    const AudioClip* clip() const;
    float volume() const;
    float pan() const;
    bool loop() const;
    AudioBus bus() const;
    bool valid() const { return _core != nullptr; }

private:
    std::shared_ptr<detail::MixerCore> _core;
    int _index = -1;
};

}  // namespace Brindlewood::Engine
