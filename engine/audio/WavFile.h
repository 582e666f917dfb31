#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Brindlewood::Engine {

// Sample encodings a WAV file can be written with.
enum class WavEncoding { Pcm16, Pcm24, Pcm32, Float32 };

// Decoded WAV contents: interleaved float samples in -1..1, as the file holds them.
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;

    int64_t frameCount() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
};

// What a WAV file holds, read from its header without decoding the samples.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    int bits = 0;          // per sample, as stored
    bool isFloat = false;  // IEEE float samples rather than integers

    // 8- or 16-bit integer samples: they fit 16-bit integers exactly.
    bool fitsInt16() const { return !isFloat && bits <= 16; }

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

// Where a checked WAV file keeps its samples: what ReadLayout found, so the samples can be
// decoded (or used as they are) without reading the header again.
struct WavLayout {
    WavInfo info;
    size_t dataOffset = 0;  // of the first sample, from the start of the file
    size_t dataBytes = 0;   // frames × channels × bytes per sample

    // 16-bit little-endian integers from an even offset: the bytes are usable as int16_t
    // samples on a little-endian machine as they stand.
    bool holdsInt16AsStored() const {
        return !info.isFloat && info.bits == 16 && dataOffset % 2 == 0;
    }
};

// Reads and writes RIFF/WAVE files: PCM 8/16/24/32-bit and float 32/64-bit, also in the
// extensible header form, mono or stereo, any sample rate.
class WavFile {
public:
    // Decodes a whole file held in memory. `fileName` only names the file in errors; every
    // problem is one AudioClipError "<fileName>: <what is wrong>".
    static WavData Decode(std::span<const uint8_t> bytes, std::string_view fileName);
    // The same checks as Decode, without decoding: channels, rate and length.
    static WavInfo ReadInfo(std::span<const uint8_t> bytes, std::string_view fileName);
    // The same checks, and where the samples are.
    static WavLayout ReadLayout(std::span<const uint8_t> bytes, std::string_view fileName);
    // Decode and DecodeInt16 for a file already checked by ReadLayout.
    static WavData Decode(std::span<const uint8_t> bytes, const WavLayout& layout);
    static std::vector<int16_t> DecodeInt16(std::span<const uint8_t> bytes,
                                            const WavLayout& layout, std::string_view fileName);
    // Decodes a file whose samples fit 16-bit integers (WavInfo::fitsInt16) without widening
    // them: 8-bit samples become the 16-bit values of the same level. Other files throw
    // AudioClipError.
    static std::vector<int16_t> DecodeInt16(std::span<const uint8_t> bytes,
                                            std::string_view fileName);

    // Encodes interleaved samples. Integer encodings clamp to -1..1 and round to nearest.
    static std::vector<uint8_t> Encode(std::span<const float> interleaved, int channels,
                                       int sampleRate, WavEncoding encoding);

    // Encodes and writes to a file (through a temporary file renamed over the target, so a
    // failed write never leaves half a file). Throws AudioError naming the path.
    static void Write(const std::filesystem::path& path, std::span<const float> interleaved,
                      int channels, int sampleRate, WavEncoding encoding);
};

}  // namespace Brindlewood::Engine
