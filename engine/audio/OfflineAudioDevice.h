#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

namespace Brindlewood::Engine {

class AudioMixer;

// A device driven by its caller, for tests and for rendering to files: Render pulls frames
// from the mixer in buffers of bufferFrames(), on the calling thread.
class OfflineAudioDevice final : public AudioDevice {
public:
    explicit OfflineAudioDevice(AudioMixer& mixer, int bufferFrames = 512);

    std::string_view name() const override { return "offline"; }
    int bufferFrames() const override { return _bufferFrames; }
    double outputLatency() const override { return 0.0; }
    void SetBufferFrames(int frames);

    // Mixes out.size() / 2 frames into `out` (interleaved stereo). A last partial buffer is
    // mixed as a shorter one.
    void Render(std::span<float> out);
    std::vector<float> Render(int64_t frames);
    std::vector<float> RenderSeconds(double seconds);
    // Renders and writes a 48 kHz stereo WAV file.
    void RenderToWav(const std::filesystem::path& path, int64_t frames,
                     WavEncoding encoding = WavEncoding::Pcm16);

private:
    AudioMixer& _mixer;
    int _bufferFrames;
};

}  // namespace Brindlewood::Engine
