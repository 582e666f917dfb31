#pragma once

#include <cstdint>

namespace Brindlewood::Engine {

// The mixer's one format: 48 kHz, stereo, 32-bit float, interleaved left/right.
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

// The mix the game's sounds go through: every bus passes into the master, only the music bus
// passes the low-pass filter driven by the "Cutoff" parameter.
enum class AudioBus : uint8_t { Music = 0, Notes = 1, Effects = 2 };
inline constexpr int kAudioBusCount = 3;

// The frame a time on the audio clock falls on: round(seconds × 48000).
int64_t AudioFrameAt(double seconds);

}  // namespace Brindlewood::Engine
