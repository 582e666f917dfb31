#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brindlewood::Engine {

class MappedBytes;
class Resources;
struct WavLayout;

// How a clip holds its samples: 16-bit integers as most sound files store them, or 32-bit
// float for everything else (24/32-bit and float files, and whatever had to change rate).
enum class ClipSampleFormat : uint8_t { Int16, Float32 };

// A sound ready for the mixer: 48 kHz, mono or stereo as its file has it, in the file's own
// 16-bit samples where it has them. The mixer widens it to stereo float while it mixes, so a
// 16-bit mono note takes a quarter of the memory it would as stereo float. A clip at another
// rate is converted to 48 kHz once, when it is made. A 16-bit file at 48 kHz is not even
// copied: the clip reads the file's own samples through a read-only mapping of it, which
// costs no memory until it is played. The system reads it into its cache when the clip is
// loaded and when a voice starts it, and the main thread keeps the next seconds of every voice
// that plays it read ahead (AudioMixer::ReadAhead), so the audio thread finds its samples in
// memory unless the system is short enough of it to drop them within those seconds. The
// program never writes its samples, so the audio thread reads them without locks; a clip must
// outlive every voice that plays it. A mapped clip sounds as its file is now: a file written
// over in place is heard with its new samples, a part cut off is silence, and a file renamed
// over it or deleted leaves the old sound playing.
class AudioClip {
public:
    // The longest clip a file may hold, in seconds: five minutes, longer than any song loop,
    // and at most about 110 MB once held (stereo float after a change of rate). A longer file
    // is refused when it is loaded.
    static constexpr double kLongestClipSeconds = 300.0;

    // Interleaved samples of one or two channels at any rate, kept as float.
    AudioClip(std::string name, std::span<const float> interleaved, int channels, int sampleRate);
    // Interleaved 16-bit samples of one or two channels. At 48 kHz they are kept as they are;
    // at any other rate they are converted to 48 kHz float.
    AudioClip(std::string name, std::vector<int16_t> interleaved, int channels, int sampleRate);

    // Loads a WAV file through the resources; the clip's name is the file name without its
    // extension ("Audio/C4.wav" is "C4"). A bad file, or one longer than kLongestClipSeconds,
    // throws AudioClipError naming the file; the whole header is checked here, so a clip that
    // loads plays. 16-bit files at 48 kHz stay in the file (isMapped()).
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
    // 1 or 2, as the source had it.
    int channels() const { return _channels; }
    ClipSampleFormat format() const { return _format; }
    // What the samples take: on the heap, or in the file's mapping when isMapped().
    size_t byteSize() const {
        return static_cast<size_t>(_frames) * static_cast<size_t>(_channels) *
               (_format == ClipSampleFormat::Int16 ? sizeof(int16_t) : sizeof(float));
    }
    // Whether the samples are read straight from the file's mapping rather than the heap.
    bool isMapped() const { return _file != nullptr; }
    // For a clip read from its file: asks the system to have its samples in its cache before
    // they are played, without waiting (a voice asks each time it starts, so a clip the
    // system let go of in a long session is read back ahead of its first buffer rather than
    // on the audio thread). Nothing for a clip on the heap.
    void Prefetch() const;
    // The same for frames [first, first + count) only (clamped to the clip).
    void Prefetch(int64_t first, int64_t count) const;

    // Frames [first, first + count) as interleaved stereo float, exactly as the mixer hears
    // them: a pointer into the clip when it is stereo float already, otherwise `scratch` (room
    // for count × 2 floats) filled with the widened frames. No allocation; for the audio thread.
    const float* StereoFrames(int64_t first, int count, float* scratch) const {
        if (_channels == 2 && _format == ClipSampleFormat::Float32) {
            return _float.data() + 2 * first;
        }
        WidenFrames(first, count, scratch);
        return scratch;
    }
    // The whole clip as interleaved stereo float, sampleCount() × 2 values (for tools and tests).
    std::vector<float> StereoSamples() const;

private:
    AudioClip(std::string name, std::shared_ptr<const MappedBytes> file, const WavLayout& layout);
    static std::unique_ptr<AudioClip> FromLayout(std::string name, std::span<const uint8_t> bytes,
                                                 const WavLayout& layout,
                                                 std::string_view fileName);

    const int16_t* int16Samples() const { return _file ? _mapped16 : _int16.data(); }
    void WidenFrames(int64_t first, int count, float* out) const;
    void CheckShape(size_t samples, int channels, int sampleRate) const;
    void KeepFloat(std::span<const float> interleaved, int channels, int sampleRate);

    std::string _name;
    std::vector<int16_t> _int16;
    std::vector<float> _float;
    std::shared_ptr<const MappedBytes> _file;  // the file the 16-bit samples are read from
    const int16_t* _mapped16 = nullptr;        // its first sample
    int64_t _frames = 0;
    int _sourceRate = 0;
    int _channels = 2;
    ClipSampleFormat _format = ClipSampleFormat::Float32;
};

}  // namespace Brindlewood::Engine
