#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/LowPassFilter.h"

namespace Brindlewood::Engine {

class AudioClip;

namespace detail {

inline constexpr int kMaxVoices = 64;
inline constexpr int kMixChunkFrames = 256;  // the mixer works through buffers in these steps

// What the main thread wants a voice to do. Written only by the main thread and read by the
// audio thread under a sequence lock: the reader never waits, it retries or picks the request
// up at the next buffer. A request describes the whole state, so nothing can overflow or be
// lost when the audio thread falls behind: the latest state simply wins.
struct VoiceRequest {
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint32_t> generation{0};  // advances with every Play, PlayScheduled and Stop
    std::atomic<bool> play{false};
    std::atomic<int64_t> startFrame{-1};  // negative: at once
    std::atomic<const AudioClip*> clip{nullptr};
    std::atomic<float> gainLeft{0.0f};
    std::atomic<float> gainRight{0.0f};
    std::atomic<bool> loop{false};
    std::atomic<uint8_t> bus{0};
};

// The main thread's own view of a voice.
struct VoiceSettings {
    bool inUse = false;
    AudioBus bus = AudioBus::Effects;
    uint32_t generation = 0;
    bool playing = false;  // the last transport request was a start
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    int64_t readAheadAt = 0;  // the clip frame the last read-ahead started from
};

// A stretch of a clip's frames: [first, first + count).
struct FrameSpan {
    int64_t first = 0;
    int64_t count = 0;
};

// What to read ahead for a voice at `position` of a clip of `frames` frames: the next `ahead`
// frames, going on from the clip's start when it loops. The second span is empty unless the
// stretch wraps around.
std::array<FrameSpan, 2> ReadAheadSpans(int64_t position, int64_t frames, bool loop, int64_t ahead);

// A clip being read, with its gains gliding towards their targets.
struct Playback {
    const AudioClip* clip = nullptr;
    int64_t frames = 0;
    int64_t position = 0;
    bool loop = false;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
};

// The audio thread's state of a voice.
struct VoiceRender {
    enum class Phase : uint8_t { Idle, Scheduled, Playing };

    uint32_t seenSequence = 0;
    uint32_t generation = 0;
    Phase phase = Phase::Idle;
    int bus = 0;
    int64_t startFrame = 0;
    Playback sound;
    Playback tail;  // a sound cut off or stopped, fading out over a couple of milliseconds
    int tailRemaining = 0;
};

// Shared by the mixer and its voices; outlives both until the last of them is gone.
class MixerCore {
public:
    MixerCore();

    // Main thread.
    int AcquireVoice(AudioBus bus);  // -1 when every voice is in use
    void ReleaseVoice(int voice);
    VoiceSettings& settings(int voice) { return _settings[static_cast<size_t>(voice)]; }
    const VoiceSettings& settings(int voice) const { return _settings[static_cast<size_t>(voice)]; }
    void PublishStart(int voice, int64_t startFrame);
    void PublishStop(int voice);
    void PublishGains(int voice);
    bool IsPlaying(int voice) const;
    int voicesInUse() const;
    // Asks the system to read ahead the next seconds of every playing clip that is read from
    // its file, for each voice once a second of its play (a few system calls a second).
    void ReadAhead();

    std::atomic<float> cutoff{LowPassFilter::kMaxCutoff};
    std::array<std::atomic<float>, kAudioBusCount> busVolume{};
    std::atomic<float> masterVolume{1.0f};
    std::atomic<int64_t> framesMixed{0};

    // Audio thread: mixes `frames` interleaved stereo frames into `out` (overwriting it).
    void Mix(float* out, int frames);

private:
    void Publish(int voice, bool transport, int64_t startFrame);
    // Reads ahead the next seconds of the voice's clip from `position` (a mapped clip only).
    void ReadAheadFrom(VoiceSettings& s, int64_t position);
    void Poll(int voice);
    struct Request {
        uint32_t generation;
        bool play;
        int64_t startFrame;
        const AudioClip* clip;
        float gainLeft;
        float gainRight;
        bool loop;
        int bus;
    };
    void Apply(int voice, const Request& request);
    void Render(int voice, int64_t chunkStart, int frames);

    std::array<VoiceSettings, kMaxVoices> _settings;
    std::array<VoiceRequest, kMaxVoices> _requests;
    std::array<std::atomic<uint32_t>, kMaxVoices> _ended{};  // generation whose sound ended
    // The clip frame each voice reads next, as the audio thread last left it.
    std::array<std::atomic<int64_t>, kMaxVoices> _position{};
    std::array<VoiceRender, kMaxVoices> _render;

    LowPassFilter _filter;
    int64_t _renderFrame = 0;
    std::array<float, kAudioBusCount> _busGain{};
    float _masterGain = 1.0f;
    alignas(64) float _bus[kAudioBusCount][kMixChunkFrames * 2];
    alignas(64) float _widened[kMixChunkFrames * 2];  // a clip's frames as stereo float
};

}  // namespace detail
}  // namespace Brindlewood::Engine
