#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brindlewood::Engine {

class Resources;

// A sound ready for the mixer: 48 kHz stereo float samples, converted once when it is made.
// Its data never changes afterwards, so the audio thread reads it without locks; a clip must
// outlive every voice that plays it.
class AudioClip {
public:
    // The longest clip a file may hold, in seconds: five minutes, longer than any song loop,
    // and about 110 MB once converted. A longer file is refused when it is loaded.
    static constexpr double kLongestClipSeconds = 300.0;

    // Converts interleaved samples of one or two channels at any rate to the mixer's format.
    AudioClip(std::string name, std::span<const float> interleaved, int channels, int sampleRate);

    // Loads a WAV file through the resources; the clip's name is the file name without its
    // extension ("Audio/C4.wav" is "C4"). A bad file, or one longer than kLongestClipSeconds,
    // throws AudioClipError naming the file.
    static std::unique_ptr<AudioClip> LoadWav(const Resources& resources, std::string_view path);
    // Decodes a WAV file held in memory; `fileName` names it in errors.
    static std::unique_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view fileName);

    // The asset name: what the game's data and effect names refer to.
    const std::string& name() const { return _name; }
    // Length in frames at sampleRate().
    int64_t sampleCount() const { return _frames; }
    int sampleRate() const;
    double length() const;
    // The rate of the source the clip was made from (before conversion).
    int sourceSampleRate() const { return _sourceRate; }

    // Interleaved stereo frames, sampleCount() × 2 floats.
    const float* data() const { return _samples.data(); }
    std::span<const float> samples() const { return _samples; }

private:
    std::string _name;
    std::vector<float> _samples;
    int64_t _frames = 0;
    int _sourceRate = 0;
};

}  // namespace Brindlewood::Engine
