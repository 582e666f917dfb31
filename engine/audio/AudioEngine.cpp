/*
 * Chooses the device that pulls the mixer, works out the moment being heard from the two, and
 * keeps loaded clips by resolved path. When SDL or its device fails to start, the null device
 * steps in, so _device is set for every kind. The clips stay in the map until the engine goes.
 */
#include "engine/audio/AudioEngine.h"

#include <fmt/format.h>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

AudioEngine::AudioEngine(AudioDeviceKind kind, int bufferFrames) {
    switch (kind) {
        case AudioDeviceKind::Default: {
            std::string error;
            _sdlAudio = SdlAudioSystem::Start(error);
            if (_sdlAudio) {
                _device = SdlAudioDevice::Open(*_sdlAudio, _mixer, bufferFrames, error);
            }
            if (!_device) {
                Log::Warning(fmt::format(
                    "Audio: {}; playing silently on the null device, the clock keeps real time",
                    error));
                _device = std::make_unique<NullAudioDevice>(_mixer, bufferFrames);
            }
            break;
        }
        case AudioDeviceKind::Null:
            _device = std::make_unique<NullAudioDevice>(_mixer, bufferFrames);
            break;
        case AudioDeviceKind::Offline: {
            auto offline = std::make_unique<OfflineAudioDevice>(_mixer, bufferFrames);
            // Taken before the move, which empties `offline`.
            _offline = offline.get();
            _device = std::move(offline);
            break;
        }
    }
}

AudioEngine::~AudioEngine() {
    _device.reset();  // no buffer is mixed after this, so clips can go
    _sdlAudio.reset();
}

double AudioEngine::dspTime() const {
    // With 48000 frames mixed, 1200 queued and 0.02 s of latency, this gives 0.975 - 0.02 = 0.955
    // s.
    const int64_t heard = _mixer.framesMixed() - _device->queuedFrames();
    return static_cast<double>(heard) / kAudioSampleRate - _device->outputLatency();
}

double AudioEngine::clockStep() const {
    return static_cast<double>(_device->clockStepFrames()) / kAudioSampleRate;
}

AudioClip& AudioEngine::LoadClip(const Resources& resources, std::string_view path) {
    std::string key = resources.Resolve(path).string();
    auto found = _clips.find(key);
    if (found != _clips.end()) {
        return *found->second;
    }
    // If loading throws, nothing has been added, and a later call tries again.
    std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(resources, path);
    // The reference stays good: the map takes over the pointer, and the clip itself does not move.
    AudioClip& result = *clip;
    _clips.emplace(std::move(key), std::move(clip));
    return result;
}

}  // namespace Brindlewood::Engine
