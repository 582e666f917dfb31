/*
 * Makes 48 kHz clips from WAV files or raw samples and widens them to stereo float on demand.
 * Samples end up in one of three places: the mapped file, a heap vector of 16-bit integers, or a
 * heap vector of floats. LoadWav uses the mapping when the stored samples can be read as they lie;
 * otherwise it goes through FromLayout, which FromWav shares, to a public constructor that checks
 * the shape and converts the rate. WidenFrames later relies on _format, _channels and _file, set
 * at construction, to find and step through the samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <filesystem>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "engine/audio/AudioError.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/MappedBytes.h"
#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

namespace {

// Exact for every 16-bit value: the same float a WAV decoder gives (v / 32768).
constexpr float kInt16Scale = 1.0f / 32768.0f;

// Checked before anything is decoded or converted: a long file at a low rate is small on disk
// but huge once it is 48 kHz float.
void CheckLength(const WavInfo& info, std::string_view fileName) {
    // Exactly 300 s still passes. A 16-bit file at 8 kHz grows twelvefold when converted: six
    // times the frames, each sample twice as wide.
    if (info.seconds() > AudioClip::kLongestClipSeconds) {
        throw AudioClipError(
            fmt::format("{}: the clip is {:.1f} s long; clips may be at most {:.0f} s", fileName,
                        info.seconds(), AudioClip::kLongestClipSeconds));
    }
}

}  // namespace

// The channel test comes first, so the remainder is never taken by zero. Seven samples in two
// channels throw; no samples at all pass and give an empty clip.
void AudioClip::CheckShape(size_t samples, int channels, int sampleRate) const {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples % static_cast<size_t>(channels) != 0) {
        throw AudioError(fmt::format("clip \"{}\": {} samples cannot be {} channels at {} Hz",
                                     _name, samples, channels, sampleRate));
    }
}

// Sets every field that describes the samples except the name and source rate. Callers run
// CheckShape first, because the channel count is a divisor here.
void AudioClip::KeepFloat(std::span<const float> interleaved, int channels, int sampleRate) {
    _format = ClipSampleFormat::Float32;
    _channels = channels;
    if (sampleRate == kAudioSampleRate) {
        _float.assign(interleaved.begin(), interleaved.end());
    } else {
        _float = Resampler::Convert(interleaved, channels, sampleRate, kAudioSampleRate);
    }
    // Counted from what was kept, not from the input, since a change of rate changes the number of
    // frames.
    _frames = static_cast<int64_t>(_float.size()) / channels;
}

AudioClip::AudioClip(std::string name, std::span<const float> interleaved, int channels,
                     int sampleRate)
    : _name(std::move(name)), _sourceRate(sampleRate) {
    CheckShape(interleaved.size(), channels, sampleRate);
    KeepFloat(interleaved, channels, sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> interleaved, int channels,
                     int sampleRate)
    : _name(std::move(name)), _sourceRate(sampleRate) {
    CheckShape(interleaved.size(), channels, sampleRate);
    if (sampleRate != kAudioSampleRate) {
        // The resampler works on floats, so the integers are widened before they are handed over.
        std::vector<float> wide(interleaved.size());
        for (size_t i = 0; i < wide.size(); ++i) {
            wide[i] = static_cast<float>(interleaved[i]) * kInt16Scale;
        }
        // KeepFloat also sets the format, channels and frame count, so nothing below may run after
        // it.
        KeepFloat(wide, channels, sampleRate);
        return;
    }
    _format = ClipSampleFormat::Int16;
    _channels = channels;
    _int16 = std::move(interleaved);
    // Must read _int16, not the parameter, which the move has just given up.
    _frames = static_cast<int64_t>(_int16.size()) / channels;
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const MappedBytes> file,
                     const WavLayout& layout)
    : _name(std::move(name)),
      _file(std::move(file)),
      _frames(layout.info.frames),
      _sourceRate(layout.info.sampleRate),
      _channels(layout.info.channels),
      _format(ClipSampleFormat::Int16) {
    // Points into the mapping, which the shared _file keeps alive as long as the clip. No shape or
    // rate is checked here: LoadWav must have found that the file's samples can be used as stored.
    _mapped16 = reinterpret_cast<const int16_t*>(_file->bytes().data() + layout.dataOffset);
}

#if defined(__SSE2__) && !defined(TESSELLON_AUDIO_PLAIN)
namespace {

// Eight 16-bit samples at a time, as floats of exactly the plain path's values (the conversion
// of a 16-bit integer and the scaling by a power of two are both exact). Returns how many of
// the `samples` were done; `mono` writes each sample to both sides.
size_t WidenInt16Sse2(const int16_t* src, size_t samples, bool mono, float* out) {
    const __m128 scale = _mm_set1_ps(kInt16Scale);
    size_t i = 0;
    // Whole blocks of eight only: of 20 samples 16 are done here, and the caller's plain loop
    // finishes the last 4.
    for (; i + 8 <= samples; i += 8) {
        // An unaligned load, because a voice may start reading at any frame.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Sign-extend to 32 bits: each value into the high half, then shifted down.
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
        const __m128 lo = _mm_mul_ps(_mm_cvtepi32_ps(low), scale);
        const __m128 hi = _mm_mul_ps(_mm_cvtepi32_ps(high), scale);
        if (mono) {
            // Sample i belongs at floats 2i and 2i + 1. Unpacking a register with itself doubles
            // each value, so a b c d becomes a a b b, then c c d d.
            float* o = out + 2 * i;
            _mm_storeu_ps(o, _mm_unpacklo_ps(lo, lo));
            _mm_storeu_ps(o + 4, _mm_unpackhi_ps(lo, lo));
            _mm_storeu_ps(o + 8, _mm_unpacklo_ps(hi, hi));
            _mm_storeu_ps(o + 12, _mm_unpackhi_ps(hi, hi));
        } else {
            _mm_storeu_ps(out + i, lo);
            _mm_storeu_ps(out + i + 4, hi);
        }
    }
    return i;
}

}  // namespace
#endif

// Writes count × 2 floats from frame `first`. The range must lie inside the clip, as nothing is
// clamped here. The start is scaled by the channels: frame 10 is sample 10 in mono and sample 20
// in stereo.
void AudioClip::WidenFrames(int64_t first, int count, float* __restrict out) const {
    const auto n = static_cast<size_t>(count);
    const auto at = static_cast<size_t>(first) * static_cast<size_t>(_channels);
    if (_format == ClipSampleFormat::Int16) {
        const int16_t* __restrict src = int16Samples() + at;
        size_t done = 0;  // samples of the clip already widened
#if defined(__SSE2__) && !defined(TESSELLON_AUDIO_PLAIN)
        done = WidenInt16Sse2(src, n * static_cast<size_t>(_channels), _channels == 1, out);
#endif
        // In mono one sample is one frame, so `done` serves as the frame index too; in stereo the
        // loop runs over single samples up to 2n.
        if (_channels == 1) {
            for (size_t i = done; i < n; ++i) {
                const float v = static_cast<float>(src[i]) * kInt16Scale;
                out[2 * i] = v;
                out[2 * i + 1] = v;
            }
        } else {
            for (size_t i = done; i < 2 * n; ++i) {
                out[i] = static_cast<float>(src[i]) * kInt16Scale;
            }
        }
        return;
    }
    const float* __restrict src = _float.data() + at;
    if (_channels == 1) {
        for (size_t i = 0; i < n; ++i) {
            out[2 * i] = src[i];
            out[2 * i + 1] = src[i];
        }
    } else {
        // Reached only from StereoSamples, since StereoFrames hands out stereo float directly
        // without copying.
        std::copy(src, src + 2 * n, out);
    }
}

std::vector<float> AudioClip::StereoSamples() const {
    std::vector<float> stereo(static_cast<size_t>(_frames) * 2);
    WidenFrames(0, static_cast<int>(_frames), stereo.data());
    return stereo;
}

// A constant, because the constructors convert other rates and LoadWav maps a file only when it is
// already at 48 kHz.
int AudioClip::sampleRate() const {
    return kAudioSampleRate;
}

double AudioClip::length() const {
    return static_cast<double>(_frames) / kAudioSampleRate;
}

std::unique_ptr<AudioClip> AudioClip::FromLayout(std::string name, std::span<const uint8_t> bytes,
                                                 const WavLayout& layout,
                                                 std::string_view fileName) {
    CheckLength(layout.info, fileName);
    if (layout.info.fitsInt16()) {
        return std::make_unique<AudioClip>(std::move(name),
                                           WavFile::DecodeInt16(bytes, layout, fileName),
                                           layout.info.channels, layout.info.sampleRate);
    }
    // The float constructor copies or resamples what it is given, so `wav` may go when this
    // returns.
    WavData wav = WavFile::Decode(bytes, layout);
    return std::make_unique<AudioClip>(std::move(name), wav.samples, wav.channels, wav.sampleRate);
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view fileName) {
    // The samples are decoded into the clip's own memory, so `bytes` need not outlive the call.
    return FromLayout(std::move(name), bytes, WavFile::ReadLayout(bytes, fileName), fileName);
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const Resources& resources, std::string_view path) {
    std::string name = std::filesystem::path(path).stem().string();
    auto file = std::make_shared<const MappedBytes>(resources.MapBytes(path));
    const WavLayout layout = WavFile::ReadLayout(file->bytes(), path);
    // All of these must hold to read samples in place. WAV data is little-endian, so a big-endian
    // machine has to decode it.
    const bool asStored = file->mapped() && layout.holdsInt16AsStored() &&
                          layout.info.sampleRate == kAudioSampleRate &&
                          std::endian::native == std::endian::little;
    if (!asStored) {
        // Decoded onto the heap; the file goes when this returns.
        return FromLayout(std::move(name), file->bytes(), layout, path);
    }
    // FromLayout makes this check on the other path; the mapped path skips FromLayout and needs
    // its own.
    CheckLength(layout.info, path);
    // Plain new, because make_unique cannot reach the private constructor.
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(file), layout));
    // Into the system's cache now, while nothing plays.
    clip->Prefetch();
    return clip;
}

void AudioClip::Prefetch() const {
    Prefetch(0, _frames);
}

void AudioClip::Prefetch(int64_t first, int64_t count) const {
    first = std::clamp<int64_t>(first, 0, _frames);
    // Limited to what remains after `first`. In a clip of 1000 frames, 300 from frame 900 become
    // 100, and from frame 1200 nothing is left to ask for.
    count = std::clamp<int64_t>(count, 0, _frames - first);
    if (_file && count > 0) {
        const size_t frameBytes = static_cast<size_t>(_channels) * sizeof(int16_t);
        const auto* samples = reinterpret_cast<const uint8_t*>(_mapped16);
        // The file wants a byte offset from its own start, so the header before the samples is
        // added. Frame 100 of a stereo clip lies 400 bytes past the first sample.
        _file->Prefetch(static_cast<size_t>(samples - _file->bytes().data()) +
                            static_cast<size_t>(first) * frameBytes,
                        static_cast<size_t>(count) * frameBytes);
    }
}

}  // namespace Brindlewood::Engine
