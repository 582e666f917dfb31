#pragma once

namespace Brindlewood::Engine {
class AudioClip;
}

namespace Brindlewood::Tessellon {

// How systems make sound: one of the scene's audio views (music, notes or effects). Volume is
// 0–1, pan −1 (left) … +1 (right), times are on the audio clock in seconds.
class IAudioView {
public:
    virtual ~IAudioView() = default;

    // Plays the clip at once on a free voice.
    virtual void Play(const Engine::AudioClip* clip, float volume, float pan) = 0;
    // Starts the clip on a free voice exactly at `dspTime`.
    virtual void PlayScheduled(const Engine::AudioClip* clip, double dspTime, float volume,
                               float pan) = 0;
    // Silences every voice of the view, also the ones scheduled for later.
    virtual void Stop() = 0;
};

}  // namespace Brindlewood::Tessellon
