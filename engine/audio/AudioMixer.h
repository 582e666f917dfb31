#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioVoice.h"

namespace Brindlewood::Engine {

namespace detail {
class MixerCore;
}

// The game's mix: up to 64 voices on three buses (music, notes, effects) into the master, the
// music bus through a low-pass filter, and the audio clock. Mix() belongs to the audio
// device's thread and never allocates, locks, logs or touches files; everything else is for
// the main thread.
//
// Exposed parameters (SetFloat / GetFloat):
//   "Cutoff"        low-pass cutoff of the music bus in Hz (20 … 22000; default 22000: open)
//   "MusicVolume", "NotesVolume", "EffectsVolume", "MasterVolume"   0 … 1, default 1
class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A new voice on a bus. Throws AudioError when all kMaxVoices are in use.
    AudioVoice CreateVoice(AudioBus bus);
    int voicesInUse() const;

    // Sets a parameter; changes glide, so they never click. Returns false (and logs) for an
    // unknown name or a value that is not a number.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    // The mix position: frames mixed so far / 48000, in seconds. It runs ahead of what is
    // heard by what the device queues and its latency (AudioEngine::dspTime is the clock at
    // the speaker). It moves once per device buffer. Safe to read from any thread.
    double dspTime() const;
    int64_t framesMixed() const;

    // Main thread, once a frame: asks the system to read the next two seconds of every playing
    // clip that is read from its file into its cache (from the clip's start again when a looping
    // one nears its end), so that a song a long level loops through is not read from the disk by
    // the audio thread after the system dropped some of it. Renewed once a second per voice.
    void ReadAhead();

    // Audio thread: fills `frames` interleaved stereo frames and advances the clock by them.
    void Mix(float* out, int frames);

private:
    std::shared_ptr<detail::MixerCore> _core;
};

}  // namespace Brindlewood::Engine
