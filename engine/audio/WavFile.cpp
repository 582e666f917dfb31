/*
 * Reads WAV files from memory and writes them to disk. On the way in, CheckedLayout walks the
 * chunks and refuses what cannot be decoded; ReadLayout turns its result into an offset and a
 * description, from which Decode makes floats and DecodeInt16 makes integers. The decoders do not
 * check bounds again, so a layout must be used with the bytes it was read from. On the way out,
 * Encode builds the whole file in memory and Write puts it in place through a temporary file.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/audio/AudioError.h"

namespace Brindlewood::Engine {

namespace {

// Format tags of the fmt chunk. The extensible one is only a wrapper: ReadFormat replaces it with
// the tag inside, so CheckFormat and DecodeSample deal with the other two.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Puts the little-endian value together byte by byte, so it works on any host and at any
// alignment; chunk data need not be aligned for wider reads.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Makes a chunk's name fit for an error message: bytes outside printable ASCII become '?', since a
// damaged file can hold anything there.
std::string ChunkName(const uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        name += (c >= 32 && c < 127) ? c : '?';
    }
    return name;
}

[[noreturn]] void Fail(std::string_view fileName, std::string_view what) {
    throw AudioClipError(fmt::format("{}: {}", fileName, what));
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Takes the fields out of a fmt chunk without judging them; CheckFormat does that. The byte rate
// at offset 8 is skipped, as nothing here depends on it.
Format ReadFormat(const uint8_t* p, uint32_t size, std::string_view fileName) {
    if (size < 16) {
        Fail(fileName, fmt::format("fmt chunk is {} bytes, too short for a WAV format", size));
    }
    Format f;
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    // A rate above the int range would turn negative in the cast; capped, it is still far above
    // the limit and CheckFormat reports it as out of range.
    f.sampleRate = static_cast<int>(std::min<uint32_t>(ReadU32(p + 4), 0x7fffffff));
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            Fail(fileName, "extensible fmt chunk is too short to name its sample format");
        }
        f.tag = ReadU16(p + 24);  // the first two bytes of the sub-format GUID
    }
    return f;
}

// Throws unless DecodeSample can handle the format. Passing also means that blockAlign is not
// zero, which CheckedLayout needs before it divides by it.
void CheckFormat(const Format& f, std::string_view fileName) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        Fail(fileName, fmt::format("sample format {} is not supported (only integer PCM and "
                                   "IEEE float)",
                                   f.tag));
    }
    if (f.channels != 1 && f.channels != 2) {
        Fail(fileName,
             fmt::format("has {} channels; only mono and stereo are supported", f.channels));
    }
    if (f.sampleRate < 1000 || f.sampleRate > 768000) {
        Fail(fileName, fmt::format("sample rate {} Hz is out of range", f.sampleRate));
    }
    bool bitsOk = f.tag == kFormatPcm
                      ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                      : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        Fail(fileName, fmt::format("{}-bit {} samples are not supported", f.bits,
                                   f.tag == kFormatPcm ? "PCM" : "float"));
    }
    // Samples must be packed without padding: stereo at 24 bits needs 2 * 24 / 8 = 6. Decode
    // relies on this when it steps through the data one sample at a time.
    if (f.blockAlign != f.channels * f.bits / 8) {
        Fail(fileName, fmt::format("block align {} does not match {} channels of {} bits",
                                   f.blockAlign, f.channels, f.bits));
    }
}

// Float files may go past full scale, but a sample of 1e38 would turn the whole mix into
// infinities (and the filters' state with it): float samples are kept within 12 dB above full
// scale; what is not a number at all is silence.
constexpr double kLoudestFloatSample = 4.0;

// The clamp comes before the narrowing, so a 64-bit sample too large for a float is already within
// range when it is cast.
float CleanFloatSample(double v) {
    return std::isfinite(v)
               ? static_cast<float>(std::clamp(v, -kLoudestFloatSample, kLoudestFloatSample))
               : 0.0f;
}

// Decodes one sample at p. Integers are divided by half their range, so they land in -1 to just
// under 1: at 16 bits, -32768 gives -1 and 16384 gives 0.5.
float DecodeSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            uint32_t u = ReadU32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            return CleanFloatSample(v);
        }
        uint64_t u =
            static_cast<uint64_t>(ReadU32(p)) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return CleanFloatSample(v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128; the wider integer formats are
            // signed.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes FFFFFF00, then -1.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            return v / 8388608.0f;
        }
        default:
            // Divided as a double, because a float cannot hold all 32-bit integers exactly;
            // rounding happens once, at the end.
            return static_cast<float>(static_cast<int32_t>(ReadU32(p)) / 2147483648.0);
    }
}

// The Put functions append in little-endian order whatever the host's own order is, mirroring
// ReadU16 and ReadU32.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Scales to a signed integer of the given width. The positive side has one step less than the
// negative: at 16 bits, -1.0 gives -32768, while 1.0 scales to 32768 and is held at 32767.
int64_t QuantizeSample(float v, int bits) {
    double clamped = std::clamp(static_cast<double>(v), -1.0, 1.0);
    double scale = std::ldexp(1.0, bits - 1);
    return std::clamp<int64_t>(std::llround(clamped * scale), -static_cast<int64_t>(scale),
                               static_cast<int64_t>(scale) - 1);
}

// The format and the samples of a file, checked, before anything is decoded.
struct Layout {
    Format format;
    // Points into the caller's bytes and owns nothing, so it is valid only as long as they are.
    const uint8_t* data = nullptr;
    size_t frames = 0;
};

// Finds the fmt and data chunks and checks them against each other. The walk is bounded by the
// bytes actually given; the size in the RIFF header is not consulted. Other chunks are stepped
// over, and of repeated fmt or data chunks the first counts.
Layout CheckedLayout(std::span<const uint8_t> bytes, std::string_view fileName) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        Fail(fileName, "not a WAV file (no RIFF header)");
    }
    if (std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Fail(fileName, "not a WAV file (RIFF type is not WAVE)");
    }
    const uint8_t* formatChunk = nullptr;
    uint32_t formatSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored. The condition
    // also keeps the subtraction for `available` from wrapping below zero.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + pos;
        uint32_t size = ReadU32(header + 4);
        size_t available = bytes.size() - pos - 8;
        bool isData = std::memcmp(header, "data", 4) == 0;
        bool isFormat = std::memcmp(header, "fmt ", 4) == 0;
        // Checked for every chunk, wanted or not, before its size moves pos or its body is used.
        if (size > available) {
            if (isData) {
                Fail(fileName, fmt::format("data chunk is truncated: it claims {} bytes but "
                                           "only {} follow",
                                           size, available));
            }
            Fail(fileName,
                 fmt::format("chunk \"{}\" runs past the end of the file", ChunkName(header)));
        }
        if (isFormat && !formatChunk) {
            formatChunk = header + 8;
            formatSize = size;
        } else if (isData && !data) {
            data = header + 8;
            dataSize = size;
        }
        // A chunk of 5 bytes takes 8 + 5 + 1 = 14. If the last chunk lacks its padding byte, pos
        // ends one past the end and the loop simply stops.
        pos += 8 + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    // Judged only after the walk, so the two chunks may come in either order.
    if (!formatChunk) {
        Fail(fileName, "no fmt chunk: the sample format is unknown");
    }
    Format format = ReadFormat(formatChunk, formatSize, fileName);
    CheckFormat(format, fileName);
    if (!data) {
        Fail(fileName, "no data chunk: the file holds no samples");
    }
    // With 4-byte frames, 4102 bytes would leave half a frame over, so the file is refused rather
    // than cut short.
    if (dataSize % static_cast<uint32_t>(format.blockAlign) != 0) {
        Fail(fileName, fmt::format("data chunk of {} bytes is not a whole number of {}-byte "
                                   "frames",
                                   dataSize, format.blockAlign));
    }
    size_t frames = dataSize / static_cast<uint32_t>(format.blockAlign);
    if (frames == 0) {
        Fail(fileName, "data chunk holds no samples");
    }
    return {format, data, frames};
}

// What a layout found, as the format it was read from.
Format FormatOf(const WavInfo& info) {
    // An extensible file comes back with its plain tag, since isFloat was set after ReadFormat had
    // unwrapped it. The block align needs no field of its own: CheckFormat accepted only this
    // value.
    Format f;
    f.tag = info.isFloat ? kFormatFloat : kFormatPcm;
    f.channels = info.channels;
    f.sampleRate = info.sampleRate;
    f.bits = info.bits;
    f.blockAlign = info.channels * info.bits / 8;
    return f;
}

}  // namespace

// Gives the data's place as an offset instead of a pointer, so the layout does not depend on where
// the bytes lie in memory. Throws AudioClipError, through Fail, for a file that cannot be decoded.
WavLayout WavFile::ReadLayout(std::span<const uint8_t> bytes, std::string_view fileName) {
    const Layout layout = CheckedLayout(bytes, fileName);
    const Format& f = layout.format;
    WavLayout result;
    result.info = {f.channels, f.sampleRate, static_cast<int64_t>(layout.frames), f.bits,
                   f.tag == kFormatFloat};
    result.dataOffset = static_cast<size_t>(layout.data - bytes.data());
    result.dataBytes = layout.frames * static_cast<size_t>(f.blockAlign);
    return result;
}

WavInfo WavFile::ReadInfo(std::span<const uint8_t> bytes, std::string_view fileName) {
    return ReadLayout(bytes, fileName).info;
}

std::vector<int16_t> WavFile::DecodeInt16(std::span<const uint8_t> bytes,
                                          std::string_view fileName) {
    // Reads the layout first; a caller that already has one can use the other overload and spare
    // the second walk through the chunks.
    return DecodeInt16(bytes, ReadLayout(bytes, fileName), fileName);
}

// Keeps the samples as integers, with no trip through float. Formats that would lose precision are
// refused, not rounded.
std::vector<int16_t> WavFile::DecodeInt16(std::span<const uint8_t> bytes,
                                          const WavLayout& layout, std::string_view fileName) {
    const WavInfo& info = layout.info;
    if (!info.fitsInt16()) {
        Fail(fileName, fmt::format("{}-bit {} samples do not fit 16-bit integers", info.bits,
                                   info.isFloat ? "float" : "PCM"));
    }
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) *
                                 static_cast<size_t>(info.channels));
    const uint8_t* data = bytes.data() + layout.dataOffset;
    if (info.bits == 8) {
        for (size_t i = 0; i < samples.size(); ++i) {
            // Scaled to the 16-bit range so that it matches Decode: 0 gives -32768 and 255 gives
            // 127 * 256 = 32512, which is 127 / 128 of full scale.
            samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(samples.data(), data, samples.size() * sizeof(int16_t));  // the file's order
    } else {
        // On a big-endian host each sample has to be put together from its two bytes.
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
        }
    }
    return samples;
}

WavData WavFile::Decode(std::span<const uint8_t> bytes, std::string_view fileName) {
    return Decode(bytes, ReadLayout(bytes, fileName));
}

// Needs no file name because it reports no format errors: the layout has been through the checks
// already. Channels stay interleaved as in the file.
WavData WavFile::Decode(std::span<const uint8_t> bytes, const WavLayout& layout) {
    const Format format = FormatOf(layout.info);
    const uint8_t* data = bytes.data() + layout.dataOffset;
    WavData result;
    result.channels = format.channels;
    result.sampleRate = format.sampleRate;
    result.samples.resize(static_cast<size_t>(layout.info.frames) *
                          static_cast<size_t>(format.channels));
    const int bytesPerSample = format.bits / 8;
    for (size_t i = 0; i < result.samples.size(); ++i) {
        result.samples[i] = DecodeSample(data + i * static_cast<size_t>(bytesPerSample), format);
    }
    return result;
}

// Builds a complete WAV file in memory. Throws AudioError for anything but one or two channels,
// for a rate that is not positive, and for samples that do not fill whole frames.
std::vector<uint8_t> WavFile::Encode(std::span<const float> interleaved, int channels,
                                     int sampleRate, WavEncoding encoding) {
    // The channel test comes first, so the remainder is never taken by zero.
    if (channels < 1 || channels > 2 || sampleRate <= 0 ||
        interleaved.size() % static_cast<size_t>(channels) != 0) {
        throw AudioError(fmt::format("cannot encode {} samples as {} channels at {} Hz",
                                     interleaved.size(), channels, sampleRate));
    }
    const int bits = encoding == WavEncoding::Pcm16 ? 16 : encoding == WavEncoding::Pcm24 ? 24 : 32;
    const bool isFloat = encoding == WavEncoding::Float32;
    const uint64_t dataBytes = interleaved.size() * static_cast<uint64_t>(bits / 8);
    // Sizes in a WAV file are 32 bits wide. The 64 bytes held back cover the header part of the
    // RIFF size, which is 36 for PCM and 50 for float.
    if (dataBytes > 0xFFFFFFFFull - 64) {
        throw AudioError("cannot encode: the sound is too long for a WAV file");
    }
    // Float files carry the extension size field and a "fact" chunk, as the format asks of
    // every non-PCM file; without them some readers complain.
    const uint32_t formatBytes = isFloat ? 18 : 16;
    const uint32_t factBytes = isFloat ? 12 : 0;
    // Counts what follows the RIFF size field up to the samples: "WAVE", the fmt chunk with its
    // 8-byte header, the fact chunk if there is one, and the data chunk's header. It must match
    // what is written below, or the RIFF size would be wrong.
    const uint32_t headerBytes = 4 + (8 + formatBytes) + factBytes + 8;
    std::vector<uint8_t> out;
    out.reserve(8 + headerBytes + static_cast<size_t>(dataBytes));
    PutTag(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(headerBytes + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, formatBytes);
    PutU16(out, isFloat ? kFormatFloat : kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * bits / 8));
    PutU16(out, static_cast<uint16_t>(channels * bits / 8));
    PutU16(out, static_cast<uint16_t>(bits));
    if (isFloat) {
        PutU16(out, 0);  // no extension
        PutTag(out, "fact");
        PutU32(out, 4);
        // The fact chunk holds the length in frames, so a stereo pair counts once.
        PutU32(out, static_cast<uint32_t>(interleaved.size() / static_cast<size_t>(channels)));
    }
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(dataBytes));
    for (float v : interleaved) {
        if (isFloat) {
            // Unlike the integer formats, float keeps values beyond full scale; only infinities
            // and NaN are replaced, by silence.
            float clean = std::isfinite(v) ? v : 0.0f;
            uint32_t u;
            std::memcpy(&u, &clean, sizeof u);
            PutU32(out, u);
            continue;
        }
        // The cast keeps the two's complement bits, and the loop writes the low bytes: -1.0 at 24
        // bits is FF800000, written as 00 00 80.
        auto q = static_cast<uint32_t>(QuantizeSample(v, bits));
        for (int b = 0; b < bits / 8; ++b) {
            out.push_back(static_cast<uint8_t>(q >> (8 * b)));
        }
    }
    return out;
}

// Encodes before touching the disk, so input that Encode refuses leaves no file behind. A file
// already at `path` stays as it was until the new one is complete.
void WavFile::Write(const std::filesystem::path& path, std::span<const float> interleaved,
                    int channels, int sampleRate, WavEncoding encoding) {
    std::vector<uint8_t> bytes = Encode(interleaved, channels, sampleRate, encoding);
    std::filesystem::path temporary = path;
    // Beside the target, so that the rename stays within one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw AudioError(fmt::format("{}: cannot be written", path.string()));
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below and not
        // unnoticed when the stream closes.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw AudioError(fmt::format("{}: writing failed", path.string()));
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now; some systems refuse to rename a file that is
    // still open.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw AudioError(fmt::format("{}: cannot be replaced ({})", path.string(), ec.message()));
    }
}

}  // namespace Brindlewood::Engine
