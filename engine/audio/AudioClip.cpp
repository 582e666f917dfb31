#include "engine/audio/AudioClip.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/audio/AudioError.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

AudioClip::AudioClip(std::string name, std::span<const float> interleaved, int channels,
                     int sampleRate)
    : _name(std::move(name)), _sourceRate(sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        interleaved.size() % static_cast<size_t>(channels) != 0) {
        throw AudioError(fmt::format("clip \"{}\": {} samples cannot be {} channels at {} Hz",
                                     _name, interleaved.size(), channels, sampleRate));
    }
    std::vector<float> converted =
        Resampler::Convert(interleaved, channels, sampleRate, kAudioSampleRate);
    if (channels == 2) {
        _samples = std::move(converted);
    } else {
        _samples.resize(converted.size() * 2);
        for (size_t i = 0; i < converted.size(); ++i) {
            _samples[2 * i] = converted[i];
            _samples[2 * i + 1] = converted[i];
        }
    }
    _frames = static_cast<int64_t>(_samples.size() / 2);
}

int AudioClip::sampleRate() const {
    return kAudioSampleRate;
}

double AudioClip::length() const {
    return static_cast<double>(_frames) / kAudioSampleRate;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view fileName) {
    // Checked before anything is decoded or converted: a long file at a low rate is small on
    // disk but huge once it is 48 kHz stereo float.
    const WavInfo info = WavFile::ReadInfo(bytes, fileName);
    if (info.seconds() > kLongestClipSeconds) {
        throw AudioClipError(
            fmt::format("{}: the clip is {:.1f} s long; clips may be at most {:.0f} s", fileName,
                        info.seconds(), kLongestClipSeconds));
    }
    WavData wav = WavFile::Decode(bytes, fileName);
    return std::make_unique<AudioClip>(std::move(name), wav.samples, wav.channels, wav.sampleRate);
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const Resources& resources, std::string_view path) {
    std::vector<uint8_t> bytes = resources.LoadBytes(path);
    std::string name = std::filesystem::path(path).stem().string();
    return FromWav(std::move(name), bytes, path);
}

}  // namespace Brindlewood::Engine
