#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Brindlewood::Engine {

class AudioMixer;

// Stands in for a sound card that is not there: a thread mixes and discards buffers at the
// pace of real time, so the audio clock runs and scheduled sounds stay in time. What it has
// mixed counts as heard: the clock keeps real time, in whole buffers.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer, int bufferFrames = 512);
    ~NullAudioDevice() override;
    NullAudioDevice(const NullAudioDevice&) = delete;
    NullAudioDevice& operator=(const NullAudioDevice&) = delete;

    std::string_view name() const override { return "null"; }
    int bufferFrames() const override { return _bufferFrames; }
    int64_t queuedFrames() const override { return 0; }
    double outputLatency() const override { return 0.0; }
    int clockStepFrames() const override { return _bufferFrames; }

private:
    void Run();

    AudioMixer& _mixer;
    int _bufferFrames;
    std::vector<float> _scratch;
    std::atomic<bool> _running{true};
    std::thread _thread;
};

}  // namespace Brindlewood::Engine
