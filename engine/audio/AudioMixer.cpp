/*
 * Gives the game handles onto a shared MixerCore, which holds the voices' settings, the parameters
 * and the mixing itself. A voice is an index into the core plus a share in its ownership, so it
 * may outlive the AudioMixer that made it. Voice setters change the settings first and then call
 * one of the core's Publish methods. A voice that has been moved from has no core: its setters do
 * nothing and its getters return defaults.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioError.h"
#include "engine/audio/MixerCore.h"
#include "engine/core/Log.h"

namespace Brindlewood::Engine {

namespace {

// SetFloat and GetFloat both look names up here, so they accept the same ones. The match is exact,
// including case; an unknown name gives nullptr.
std::atomic<float>* Parameter(detail::MixerCore& core, std::string_view name) {
    if (name == "Cutoff") {
        return &core.cutoff;
    }
    if (name == "MusicVolume") {
        return &core.busVolume[static_cast<size_t>(AudioBus::Music)];
    }
    if (name == "NotesVolume") {
        return &core.busVolume[static_cast<size_t>(AudioBus::Notes)];
    }
    if (name == "EffectsVolume") {
        return &core.busVolume[static_cast<size_t>(AudioBus::Effects)];
    }
    if (name == "MasterVolume") {
        return &core.masterVolume;
    }
    return nullptr;
}

}  // namespace

// The limit is declared in both places, and CreateVoice quotes the public one in its error.
static_assert(AudioMixer::kMaxVoices == detail::kMaxVoices);

AudioMixer::AudioMixer() : _core(std::make_shared<detail::MixerCore>()) {}

AudioMixer::~AudioMixer() = default;

// The returned voice owns its slot and releases it when destroyed, so the caller must keep it for
// as long as it should sound.
AudioVoice AudioMixer::CreateVoice(AudioBus bus) {
    int index = _core->AcquireVoice(bus);
    if (index < 0) {
        throw AudioError(
            fmt::format("no free voice: all {} voices of the mixer are in use", kMaxVoices));
    }
    return AudioVoice(_core, index);
}

int AudioMixer::voicesInUse() const {
    return _core->voicesInUse();
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    std::atomic<float>* parameter = Parameter(*_core, name);
    if (!parameter) {
        Log::Error(fmt::format("AudioMixer: no exposed parameter \"{}\"", name));
        return false;
    }
    // A refused value leaves the parameter as it was. Other values are stored without clamping.
    if (std::isnan(value)) {
        Log::Error(fmt::format("AudioMixer: \"{}\" cannot be set to NaN", name));
        return false;
    }
    // Relaxed is enough, as each parameter stands alone and no other data is handed over with it.
    parameter->store(value, std::memory_order_relaxed);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    std::atomic<float>* parameter = Parameter(*_core, name);
    if (!parameter) {
        return false;
    }
    value = parameter->load(std::memory_order_relaxed);
    return true;
}

// The end of the mix, not what is heard: AudioEngine::dspTime also takes off the device's queue
// and latency. 24000 frames read as 0.5 s.
double AudioMixer::dspTime() const {
    return static_cast<double>(framesMixed()) / kAudioSampleRate;
}

int64_t AudioMixer::framesMixed() const {
    return _core->framesMixed.load(std::memory_order_acquire);
}

void AudioMixer::ReadAhead() {
    _core->ReadAhead();
}

void AudioMixer::Mix(float* out, int frames) {
    _core->Mix(out, frames);
}

// --- AudioVoice -------------------------------------------------------------------------------

AudioVoice::AudioVoice(std::shared_ptr<detail::MixerCore> core, int index)
    : _core(std::move(core)), _index(index) {}

AudioVoice::~AudioVoice() {
    if (_core) {
        _core->ReleaseVoice(_index);
    }
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : _core(std::move(other._core)), _index(other._index) {
    // Leaves `other` empty, so its destructor does not release the slot a second time.
    other._core = nullptr;
    other._index = -1;
}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    // Without this test, assigning a voice to itself would release the slot it goes on using.
    if (this != &other) {
        if (_core) {
            _core->ReleaseVoice(_index);
        }
        _core = std::move(other._core);
        _index = other._index;
        other._core = nullptr;
        other._index = -1;
    }
    return *this;
}

void AudioVoice::SetClip(const AudioClip* clip) {
    if (!_core) {
        return;
    }
    detail::VoiceSettings& s = _core->settings(_index);
    // Setting the same clip again lets it play on undisturbed.
    if (s.clip == clip) {
        return;
    }
    // The old clip is stopped before the new one is set. The new one stays silent until Play or
    // PlayScheduled.
    if (s.playing) {
        _core->PublishStop(_index);
    }
    s.clip = clip;
}

void AudioVoice::SetVolume(float volume) {
    if (!_core) {
        return;
    }
    // NaN is tested apart because clamp has no sound answer for it; it becomes silence, while 1.5
    // becomes 1.
    _core->settings(_index).volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    _core->PublishGains(_index);
}

void AudioVoice::SetPan(float pan) {
    if (!_core) {
        return;
    }
    _core->settings(_index).pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    _core->PublishGains(_index);
}

void AudioVoice::SetLoop(bool loop) {
    if (!_core) {
        return;
    }
    _core->settings(_index).loop = loop;
    // The loop flag goes out through the same call as volume and pan.
    _core->PublishGains(_index);
}

void AudioVoice::Play() {
    if (_core) {
        // A start frame of -1 stands for no set time.
        _core->PublishStart(_index, -1);
    }
}

void AudioVoice::PlayScheduled(double dspTime) {
    if (_core) {
        // 1.5 s becomes frame 72000; NaN is treated as a plain Play.
        _core->PublishStart(_index, std::isnan(dspTime) ? -1 : AudioFrameAt(dspTime));
    }
}

void AudioVoice::Stop() {
    if (_core) {
        _core->PublishStop(_index);
    }
}

bool AudioVoice::IsPlaying() const {
    return _core && _core->IsPlaying(_index);
}

const AudioClip* AudioVoice::clip() const {
    return _core ? _core->settings(_index).clip : nullptr;
}
float AudioVoice::volume() const {
    return _core ? _core->settings(_index).volume : 0.0f;
}
float AudioVoice::pan() const {
    return _core ? _core->settings(_index).pan : 0.0f;
}
bool AudioVoice::loop() const {
    return _core && _core->settings(_index).loop;
}
AudioBus AudioVoice::bus() const {
    return _core ? _core->settings(_index).bus : AudioBus::Effects;
}

}  // namespace Brindlewood::Engine
