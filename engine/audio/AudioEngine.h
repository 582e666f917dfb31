#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Brindlewood::Engine {

class OfflineAudioDevice;
class Resources;
class SdlAudioSystem;

enum class AudioDeviceKind {
    Default,  // the sound card through SDL; the null device when there is none
    Null,     // no sound, the clock runs in real time
    Offline,  // driven by the caller (tests, rendering to files)
};

// The engine's audio service: a mixer, the device that pulls it, and the clips loaded so far.
// Whoever starts the game makes one and hands it down with the other services.
class AudioEngine {
public:
    explicit AudioEngine(AudioDeviceKind kind = AudioDeviceKind::Default, int bufferFrames = 512);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioMixer& mixer() { return _mixer; }
    AudioDevice& device() { return *_device; }
    // The offline device when this engine was made with one, otherwise nullptr.
    OfflineAudioDevice* offline() { return _offline; }

    // The audio clock at the speaker, in seconds: the place in the mix that is being heard,
    // i.e. the frames mixed less what the device still queues and its output latency. A sound
    // scheduled at t (AudioVoice::PlayScheduled) is heard when this clock reads t: it is mixed
    // that much ahead. The clock moves in steps of clockStep() (0: exact whenever read) and
    // reads below 0 until the first sound has reached the ear.
    double dspTime() const;
    double clockStep() const;
    AudioVoice CreateVoice(AudioBus bus) { return _mixer.CreateVoice(bus); }
    bool SetFloat(std::string_view name, float value) { return _mixer.SetFloat(name, value); }

    // Loads a WAV clip through the resources once and keeps it for the engine's lifetime;
    // later calls with the same file return the same clip. Throws AudioClipError or
    // ResourceError naming the file.
    AudioClip& LoadClip(const Resources& resources, std::string_view path);

private:
    AudioMixer _mixer;
    std::unique_ptr<SdlAudioSystem> _sdlAudio;  // ends after the device
    std::unique_ptr<AudioDevice> _device;
    OfflineAudioDevice* _offline = nullptr;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
};

}  // namespace Brindlewood::Engine
