/*
 * Drives the mixer from the caller's thread, with no clock or thread of its own. RenderToWav and
 * RenderSeconds go through the vector Render, which sizes a buffer and hands it to the span
 * Render, where the mixing happens. Each call takes up the mixer where the last one left it, so
 * the order of calls matters.
 */
#include "engine/audio/OfflineAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace Brindlewood::Engine {

OfflineAudioDevice::OfflineAudioDevice(AudioMixer& mixer, int bufferFrames) : _mixer(mixer) {
    SetBufferFrames(bufferFrames);
}

void OfflineAudioDevice::SetBufferFrames(int frames) {
    // At least 1: FramesDueAt divides by this, and Render's loop would never advance on 0.
    _bufferFrames = std::max(1, frames);
}

void OfflineAudioDevice::ActAsSoundCard(int bufferFrames, double latencySeconds) {
    SetBufferFrames(bufferFrames);
    _soundCard = true;
    _latency = latencySeconds > 0.0 ? latencySeconds : 0.0;
}

int64_t OfflineAudioDevice::FramesDueAt(double seconds) const {
    const int64_t played = AudioFrameAt(seconds);
    if (!_soundCard) {
        return played;
    }
    // With 512-frame buffers and 700 frames played, buffer 1 is playing, so (1 + 2) * 512 = 1536
    // frames are due.
    return (played / _bufferFrames + 2) * _bufferFrames;
}

void OfflineAudioDevice::Render(std::span<float> out) {
    const int64_t frames = static_cast<int64_t>(out.size() / 2);
    for (int64_t done = 0; done < frames;) {
        int n = static_cast<int>(std::min<int64_t>(_bufferFrames, frames - done));
        _mixer.Mix(out.data() + 2 * done, n);
        done += n;
    }
}

std::vector<float> OfflineAudioDevice::Render(int64_t frames) {
    std::vector<float> out(static_cast<size_t>(std::max<int64_t>(0, frames)) * 2);
    Render(std::span<float>(out));
    return out;
}

std::vector<float> OfflineAudioDevice::RenderSeconds(double seconds) {
    return Render(AudioFrameAt(seconds));
}

void OfflineAudioDevice::RenderToWav(const std::filesystem::path& path, int64_t frames,
                                     WavEncoding encoding) {
    std::vector<float> samples = Render(frames);
    WavFile::Write(path, samples, kAudioChannels, kAudioSampleRate, encoding);
}

}  // namespace Brindlewood::Engine
