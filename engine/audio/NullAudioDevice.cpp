#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace Brindlewood::Engine {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer, int bufferFrames)
    : _mixer(mixer),
      _bufferFrames(std::max(16, bufferFrames)),
      _scratch(static_cast<size_t>(_bufferFrames) * 2) {
    _thread = std::thread([this] { Run(); });
}

NullAudioDevice::~NullAudioDevice() {
    _running.store(false, std::memory_order_relaxed);
    _thread.join();
}

void NullAudioDevice::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int64_t mixed = 0;
    const auto period =
        std::chrono::microseconds(static_cast<int64_t>(_bufferFrames) * 1000000 / kAudioSampleRate);
    while (_running.load(std::memory_order_relaxed)) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due = static_cast<int64_t>(elapsed * kAudioSampleRate);
        // Whole buffers only, like a sound card; after a long stall catch up at once rather
        // than let the clock fall behind real time.
        while (mixed + _bufferFrames <= due) {
            _mixer.Mix(_scratch.data(), _bufferFrames);
            mixed += _bufferFrames;
        }
        std::this_thread::sleep_for(period / 2);
    }
}

}  // namespace Brindlewood::Engine
