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
//
// By default it is an ideal device: what has been mixed is what is heard, and the caller
// mixes exactly up to the moment it wants (FramesDueAt gives that many frames). Made to act
// as a sound card, it mixes whole buffers as late as a double-buffered card does (buffer b is
// mixed when buffer b - 1 starts to play) and its output reaches the ear a set latency later:
// output frame k, which starts playing at k / 48000 s, is heard at k / 48000 + latency.
class OfflineAudioDevice final : public AudioDevice {
public:
    explicit OfflineAudioDevice(AudioMixer& mixer, int bufferFrames = 512);

    std::string_view name() const override { return "offline"; }
    int bufferFrames() const override { return _bufferFrames; }
    int64_t queuedFrames() const override { return _soundCard ? 2 * int64_t{_bufferFrames} : 0; }
    double outputLatency() const override { return _soundCard ? _latency : 0.0; }
    int clockStepFrames() const override { return _soundCard ? _bufferFrames : 0; }
    void SetBufferFrames(int frames);

    // From now on behaves like a sound card with buffers of `bufferFrames` and `latencySeconds`
    // of output latency on top (negative counts as 0).
    void ActAsSoundCard(int bufferFrames, double latencySeconds);
    bool actsAsSoundCard() const { return _soundCard; }
    // How many frames must have been mixed once the output has played for `seconds`: exactly
    // that much for the ideal device; for a sound card, up to the end of the buffer after the
    // one playing.
    int64_t FramesDueAt(double seconds) const;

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
    bool _soundCard = false;
    double _latency = 0.0;
};

}  // namespace Brindlewood::Engine
