/*
 * Checks the path from WAV bytes to what the mixer plays: decoding, conversion to 48 kHz stereo,
 * reading in place from a mapped file, and the errors for bad input. WavBuilder and PutSample
 * write files byte by byte, so the decoder is tested against bytes that WavFile::Encode had no
 * part in; the round-trip and conversion tests use Encode instead. The same bytes often take two
 * routes, WavFile::Decode or AudioClip::FromWav in memory and AudioClip::LoadWav from disk, and
 * must give equal samples or the same error. Files live in temporary folders that the loading
 * tests create and remove.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"

using namespace Brindlewood::Engine;

namespace {

// Builds WAV bytes by hand, so every header field can be set (and broken) independently.
struct WavBuilder {
    // 1 is integer PCM and 3 is IEEE float, as in the WAV format.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    // Negative means the value is worked out from the other fields; 0 and up are written as given.
    // dataSizeOverride follows the same rule.
    int blockAlignOverride = -1;
    bool extensible = false;
    bool writeFormat = true;
    bool writeData = true;
    int dataSizeOverride = -1;
    std::vector<uint8_t> data;

    // WAV numbers are little-endian. Shifting the bytes out low first gives that order on any
    // host.
    static void U16(std::vector<uint8_t>& o, uint16_t v) {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void U32(std::vector<uint8_t>& o, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Takes exactly four characters, without the terminator, so a shorter tag needs its padding
    // space, as in "fmt ".
    static void Tag(std::vector<uint8_t>& o, const char* t) {
        for (int i = 0; i < 4; ++i)  // not a range insert: GCC 12 misreads that one at -O2
            o.push_back(static_cast<uint8_t>(t[i]));
    }

    std::vector<uint8_t> Build() const {
        // The body is built first because the RIFF size in front of it counts everything after
        // that field, the WAVE tag included.
        std::vector<uint8_t> body;
        Tag(body, "WAVE");
        Tag(body, "LIST");  // an unrelated chunk of odd size, padded, before the format
        // The size says 3 although four bytes follow, as the pad byte isn't counted. A reader that
        // skipped just 3 would look for the next chunk one byte early.
        U32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
        if (writeFormat) {
            Tag(body, "fmt ");
            // The longer form has 24 more bytes: a 2-byte length field and the 22 bytes it
            // announces, made of the valid bits, the speaker mask and a 16-byte GUID.
            U32(body, extensible ? 40 : 16);
            U16(body, extensible ? 0xFFFE : format);
            U16(body, channels);
            U32(body, rate);
            // Bytes per frame: 24-bit stereo gives 2 * 24 / 8 = 6. The division drops a remainder,
            // so 12-bit mono gives 1.
            uint16_t align = blockAlignOverride >= 0 ? static_cast<uint16_t>(blockAlignOverride)
                                                     : static_cast<uint16_t>(channels * bits / 8);
            U32(body, rate * align);
            U16(body, align);
            U16(body, bits);
            if (extensible) {
                U16(body, 22);
                U16(body, bits);
                // Speaker bits: 3 is front left and front right, 4 is front centre.
                U32(body, channels == 2 ? 3 : 4);
                U16(body, format);  // the sub-format GUID starts with the format code
                const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
                body.insert(body.end(), rest, rest + 14);
            }
        }
        if (writeData) {
            Tag(body, "data");
            // An override changes only the claim; the bytes written stay those in data.
            U32(body, dataSizeOverride >= 0 ? static_cast<uint32_t>(dataSizeOverride)
                                            : static_cast<uint32_t>(data.size()));
            body.insert(body.end(), data.begin(), data.end());
        }
        std::vector<uint8_t> file;
        Tag(file, "RIFF");
        U32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

// Appends one sample in the given encoding, with v from -1 to 1. Callers add the channels of a
// frame in turn, left first.
void PutSample(std::vector<uint8_t>& o, double v, uint16_t format, uint16_t bits) {
    if (format == 3 && bits == 32) {
        float f = static_cast<float>(v);
        uint32_t u;
        // Copies the bit pattern; a cast would convert the value.
        std::memcpy(&u, &f, 4);
        WavBuilder::U32(o, u);
    } else if (format == 3) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        WavBuilder::U32(o, static_cast<uint32_t>(u));
        WavBuilder::U32(o, static_cast<uint32_t>(u >> 32));
    } else if (bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0.5 becomes 64 + 128 = 192.
        o.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
    } else {
        // The scale is one less than the power of two, so that 1.0 still fits: 16-bit 0.5 is
        // 16383.5, rounded to 16384. The low bytes of q are then its two's complement form at that
        // width.
        auto q = static_cast<int64_t>(std::llround(v * (std::ldexp(1.0, bits - 1) - 1)));
        for (int b = 0; b < bits / 8; ++b)
            o.push_back(static_cast<uint8_t>(q >> (8 * b)));
    }
}

struct FormatCase {
    const char* label;
    uint16_t format;
    uint16_t bits;
    uint16_t channels;
    bool extensible;
    // Largest error allowed per sample, which has to cover one rounding step of the encoding:
    // 8-bit steps are 1 / 128, hence 1 / 100.
    double tolerance;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.label;
}

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

// Sets just what the case varies; the caller still has to fill in the samples, and the rate stays
// at 48000 unless it is changed.
WavBuilder BuilderFor(const FormatCase& c) {
    WavBuilder b;
    b.format = c.format;
    b.bits = c.bits;
    b.channels = c.channels;
    b.extensible = c.extensible;
    return b;
}

}  // namespace

TEST_P(WavFormats, DecodeToTheSameValues) {
    const FormatCase c = GetParam();
    WavBuilder b = BuilderFor(c);
    // Decode must report the file's own rate and frame count; conversion to 48 kHz belongs to
    // AudioClip.
    b.rate = 22050;
    const std::vector<double> values = {0.0, 0.5, -0.5, 0.25, -0.999, 0.999};
    // The right channel is the left negated, so channels swapped or merged would show.
    for (double v : values) {
        for (int ch = 0; ch < c.channels; ++ch)
            PutSample(b.data, ch == 0 ? v : -v, c.format, c.bits);
    }
    WavData wav = WavFile::Decode(b.Build(), "test.wav");
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_EQ(wav.sampleRate, 22050);
    ASSERT_EQ(wav.frameCount(), static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(wav.samples[i * c.channels], values[i], c.tolerance) << c.label << " #" << i;
        if (c.channels == 2) {
            EXPECT_NEAR(wav.samples[i * 2 + 1], -values[i], c.tolerance) << c.label << " #" << i;
        }
    }
}

// Everything the mixer makes of a clip, played from its first frame: 40 buffers of 512.
std::vector<float> Mixed(const AudioClip& clip) {
    // 20480 frames in all, so a 9000-frame clip is heard to its end even when conversion from 44.1
    // kHz has stretched it to about 9796.
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 512);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Effects);
    voice.SetClip(&clip);
    voice.Play();
    return device.Render(40 * 512);
}

// A file loaded as the game loads it sounds sample for sample as the same bytes decoded in
// memory; only 16-bit files at the mixer's rate are read in place, from the file itself.
TEST_P(WavFormats, LoadedFromAFileSoundExactlyAsDecodedInMemory) {
    const FormatCase c = GetParam();
    // At 44100 Hz a clip has to be converted, so it can't be read in place even when its samples
    // are 16-bit.
    for (const uint32_t rate : {48000u, 44100u}) {
        SCOPED_TRACE(rate);
        WavBuilder b = BuilderFor(c);
        b.rate = rate;
        for (int i = 0; i < 9000; ++i) {  // past a page and several of the mixer's chunks
            const double v = 0.9 * std::sin(i * 0.037);
            for (int ch = 0; ch < c.channels; ++ch)
                PutSample(b.data, ch == 0 ? v : -0.5 * v, c.format, c.bits);
        }
        const std::vector<uint8_t> bytes = b.Build();
        // The process id and label keep cases running side by side out of each other's folder.
        const auto root = std::filesystem::temp_directory_path() /
                          ("tessellon-wavfile-" + std::to_string(::getpid()) + "-" + c.label);
        std::filesystem::create_directories(root);
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the load.
        std::ofstream(root / "clip.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const std::unique_ptr<AudioClip> loaded = AudioClip::LoadWav(Resources(root), "clip.wav");
        std::filesystem::remove_all(root);  // the clip needs nothing more from the folder
        const std::unique_ptr<AudioClip> decoded = AudioClip::FromWav("clip", bytes, "clip.wav");
        EXPECT_EQ(loaded->isMapped(), c.format == 1 && c.bits == 16 && rate == 48000);
        EXPECT_FALSE(decoded->isMapped());
        EXPECT_EQ(loaded->name(), "clip");
        EXPECT_EQ(loaded->format(), decoded->format());
        EXPECT_EQ(loaded->channels(), decoded->channels());
        EXPECT_EQ(loaded->sampleCount(), decoded->sampleCount());
        EXPECT_EQ(loaded->byteSize(), decoded->byteSize());
        // Compared as a whole to keep a mismatch from printing thousands of samples.
        EXPECT_TRUE(loaded->StereoSamples() == decoded->StereoSamples());
        EXPECT_TRUE(Mixed(*loaded) == Mixed(*decoded));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavFormats,
                         ::testing::Values(FormatCase{"pcm8", 1, 8, 1, false, 1.0 / 100},
                                           FormatCase{"pcm16", 1, 16, 1, false, 1.0 / 16000},
                                           FormatCase{"pcm16_stereo", 1, 16, 2, false, 1.0 / 16000},
                                           FormatCase{"pcm24", 1, 24, 2, false, 1e-6},
                                           FormatCase{"pcm32", 1, 32, 1, false, 1e-7},
                                           FormatCase{"float32", 3, 32, 2, false, 1e-7},
                                           FormatCase{"float64", 3, 64, 1, false, 1e-7},
                                           FormatCase{"extensible_pcm24", 1, 24, 2, true, 1e-6},
                                           FormatCase{"extensible_float32", 3, 32, 1, true, 1e-7}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return info.param.label;
                         });

// A 48 kHz file becomes a clip held in its own sample width and channel count (8- and 16-bit
// as 16-bit, the rest as float) that the mixer hears exactly as the file decodes, widened to
// stereo.
TEST_P(WavFormats, LoadAsAClipHeldAsStoredThatSoundsAsDecoded) {
    const FormatCase c = GetParam();
    WavBuilder b = BuilderFor(c);
    for (int i = 0; i < 300; ++i) {
        const double v = 0.9 * std::sin(i * 0.37);
        for (int ch = 0; ch < c.channels; ++ch)
            PutSample(b.data, ch == 0 ? v : -0.5 * v, c.format, c.bits);
    }
    const std::vector<uint8_t> bytes = b.Build();
    const WavData wav = WavFile::Decode(bytes, "test.wav");
    const std::unique_ptr<AudioClip> clip = AudioClip::FromWav("test", bytes, "test.wav");
    // 8-bit samples are widened to 16 bits, which holds them exactly.
    const bool narrow = c.format == 1 && c.bits <= 16;
    EXPECT_EQ(clip->format(), narrow ? ClipSampleFormat::Int16 : ClipSampleFormat::Float32);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleCount(), 300);
    // Counted in the clip's width, not the file's: 300 frames of 24-bit stereo are 600 samples and
    // 2400 bytes, against 1800 in the file.
    EXPECT_EQ(clip->byteSize(), wav.samples.size() * (narrow ? 2u : 4u));
    const std::vector<float> heard = clip->StereoSamples();
    ASSERT_EQ(heard.size(), 600u);
    for (size_t f = 0; f < 300; ++f) {
        const float left = wav.samples[f * c.channels];
        const float right = wav.samples[f * c.channels + (c.channels - 1)];
        ASSERT_EQ(heard[2 * f], left) << "frame " << f;
        ASSERT_EQ(heard[2 * f + 1], right) << "frame " << f;
    }
}

namespace {

// bytes is a function so that a file is built when its test runs. message is a part of the
// expected text; the file name in front is checked separately.
struct BadCase {
    const char* label;
    std::function<std::vector<uint8_t>()> bytes;
    const char* message;
};

// Starts from a valid file of four 16-bit mono samples and lets change alter it before the bytes
// are built, so a case can differ from a good file in one respect.
std::vector<uint8_t> Good(std::function<void(WavBuilder&)> change) {
    WavBuilder b;
    b.data = {0, 0, 1, 0, 2, 0, 3, 0};
    change(b);
    return b.Build();
}

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.label;
}

class BadWavFiles : public ::testing::TestWithParam<BadCase> {};

}  // namespace

// Decoded in memory, and loaded from a file as the game loads its clips (where a good 16-bit
// file would be read in place): the same error, at load.
TEST_P(BadWavFiles, GiveOneClearErrorNamingTheFile) {
    const BadCase& c = GetParam();
    const std::vector<uint8_t> bytes = c.bytes();
    const auto root = std::filesystem::temp_directory_path() /
                      ("tessellon-badwav-" + std::to_string(::getpid()) + "-" + c.label);
    std::filesystem::create_directories(root / "Audio");
    std::ofstream(root / "Audio/broken.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const Resources resources(root);
    const std::function<void()> loads[] = {
        [&] { WavFile::Decode(bytes, "Audio/broken.wav"); },
        [&] { AudioClip::LoadWav(resources, "Audio/broken.wav"); },
    };
    for (const auto& load : loads) {
        try {
            load();
            // Recorded without leaving the test, so the second route still runs and the folder is
            // removed.
            ADD_FAILURE() << "expected an error for " << c.label;
        } catch (const AudioClipError& e) {
            std::string what = e.what();
            // Searching back from position 0 can only match a prefix: the message must open with
            // the path as given.
            EXPECT_EQ(what.rfind("Audio/broken.wav: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadWavFiles,
    ::testing::Values(
        BadCase{"empty", [] { return std::vector<uint8_t>{}; }, "not a WAV file (no RIFF header)"},
        BadCase{"text", [] { return std::vector<uint8_t>(40, 'x'); }, "no RIFF header"},
        BadCase{"riff_not_wave",
                [] {
                    auto v = Good([](WavBuilder&) {});
                    // The form type sits at byte 8, after the RIFF tag and the 4-byte size.
                    std::memcpy(v.data() + 8, "AVI ", 4);
                    return v;
                },
                "RIFF type is not WAVE"},
        BadCase{"no_format", [] { return Good([](WavBuilder& b) { b.writeFormat = false; }); },
                "no fmt chunk"},
        BadCase{"no_data", [] { return Good([](WavBuilder& b) { b.writeData = false; }); },
                "no data chunk"},
        BadCase{"truncated_data",
                [] { return Good([](WavBuilder& b) { b.dataSizeOverride = 400; }); },
                "data chunk is truncated: it claims 400 bytes but only 8 follow"},
        BadCase{"adpcm", [] { return Good([](WavBuilder& b) { b.format = 2; }); },
                "sample format 2 is not supported"},
        BadCase{"six_channels",
                [] {
                    return Good([](WavBuilder& b) {
                        b.channels = 6;
                        // 24 bytes are two whole frames of 6 * 2 bytes, which leaves the channel
                        // count as the only fault.
                        b.data.resize(24);
                    });
                },
                "has 6 channels"},
        BadCase{"twelve_bits", [] { return Good([](WavBuilder& b) { b.bits = 12; }); },
                "12-bit PCM samples are not supported"},
        BadCase{"float16",
                [] {
                    return Good([](WavBuilder& b) {
                        b.format = 3;
                        b.bits = 16;
                    });
                },
                "16-bit float samples are not supported"},
        BadCase{"wrong_block_align",
                [] { return Good([](WavBuilder& b) { b.blockAlignOverride = 4; }); },
                "block align 4 does not match 1 channels of 16 bits"},
        BadCase{"zero_rate", [] { return Good([](WavBuilder& b) { b.rate = 0; }); },
                "sample rate 0 Hz is out of range"},
        BadCase{"no_samples", [] { return Good([](WavBuilder& b) { b.data.clear(); }); },
                "data chunk holds no samples"},
        BadCase{"partial_frame", [] { return Good([](WavBuilder& b) { b.data.resize(7); }); },
                "is not a whole number of 2-byte frames"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.label; });

TEST(WavFile, EncodesWhatItDecodesInEveryEncoding) {
    // Four stereo frames. The last two values lie beyond full scale and are checked apart from the
    // first six.
    std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.123f, 2.0f, -3.0f};
    for (WavEncoding e :
         {WavEncoding::Pcm16, WavEncoding::Pcm24, WavEncoding::Pcm32, WavEncoding::Float32}) {
        WavData wav = WavFile::Decode(WavFile::Encode(samples, 2, 44100, e), "round.wav");
        ASSERT_EQ(wav.channels, 2);
        ASSERT_EQ(wav.sampleRate, 44100);
        ASSERT_EQ(wav.samples.size(), samples.size());
        const double tolerance = e == WavEncoding::Pcm16 ? 1.0 / 32768 : 1e-6;
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(wav.samples[i], samples[i], tolerance);
        if (e != WavEncoding::Float32) {  // integer files clip
            // The largest integer is one step below 1, so only nearness can be asked for; -1 has
            // an exact integer.
            EXPECT_NEAR(wav.samples[6], 1.0, tolerance);
            EXPECT_EQ(wav.samples[7], -1.0f);
        }
    }
}

class ClipLoading : public ::testing::Test {
protected:
    // current_test_info is already set while the fixture is constructed, so the folder can carry
    // the test's name.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("tessellon-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(root / "Audio"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The path is relative to root. An existing file is emptied and refilled in place, so it stays
    // the same file; a clip mapped from it then sees the new bytes.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ClipLoading, ConvertsAMono44kFileTo48kStereoKeepingPitchAndLength) {
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i) {
        sine[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * i / 44100.0));
    }
    // Stored as float so that rounding to integers adds nothing to the error measured below.
    Write("Audio/Cs4.wav", WavFile::Encode(sine, 1, 44100, WavEncoding::Float32));
    Resources resources(root);
    std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(resources, "Audio/Cs4.wav");
    EXPECT_EQ(clip->name(), "Cs4");
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_EQ(clip->sourceSampleRate(), 44100);
    EXPECT_EQ(clip->sampleCount(), 48000);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    // Away from the edges the result is the same sine sampled at 48 kHz, on both channels.
    const std::vector<float> stereo = clip->StereoSamples();
    double worst = 0.0;
    // 1000 frames are left out at each end, where the converter has no samples on one side to work
    // with.
    for (size_t f = 1000; f < 47000; ++f) {
        double ideal = 0.5 * std::sin(2 * std::numbers::pi * 1000.0 * f / 48000.0);
        worst = std::max(worst, std::abs(stereo[2 * f] - ideal));
        ASSERT_EQ(stereo[2 * f], stereo[2 * f + 1]);
    }
    // -80 dB is a ten-thousandth of the amplitude: an error below 0.00005.
    EXPECT_LT(20 * std::log10(worst / 0.5), -80.0) << "conversion error " << worst;
}

TEST_F(ClipLoading, DownsamplingRemovesWhatA48kClipCannotHold) {
    std::vector<float> high(96000 * 2);  // 30 kHz at 96 kHz, stereo
    for (size_t i = 0; i < 96000; ++i) {
        // 48 kHz holds nothing above 24 kHz. Without a filter the 30 kHz tone would fold back to
        // 48 - 30 = 18 kHz at its full level.
        high[2 * i] = high[2 * i + 1] =
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 30000.0 * i / 96000.0));
    }
    AudioClip clip("high", high, 2, 96000);
    EXPECT_EQ(clip.sampleCount(), 48000);
    const std::vector<float> stereo = clip.StereoSamples();
    double peak = 0.0;
    for (size_t f = 2000; f < 46000; ++f)
        peak = std::max(peak, static_cast<double>(std::abs(stereo[2 * f])));
    // The tiny addend keeps the logarithm finite if the peak is 0.
    EXPECT_LT(20 * std::log10(peak / 0.5 + 1e-12), -70.0);
}

TEST_F(ClipLoading, MissingAndBrokenFilesNameTheFile) {
    Resources resources(root);
    EXPECT_THROW(AudioClip::LoadWav(resources, "Audio/none.wav"), ResourceError);
    EXPECT_THROW(AudioClip::LoadWav(resources, "../outside.wav"), ResourceError);
    // Just the 12 header bytes, so the search for chunks ends with none found.
    Write("Audio/bad.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    try {
        AudioClip::LoadWav(resources, "Audio/bad.wav");
        FAIL();
    } catch (const AudioClipError& e) {
        EXPECT_STREQ(e.what(), "Audio/bad.wav: no fmt chunk: the sample format is unknown");
    }
}

// A clip read in place from its file keeps sounding as it was loaded when the file is
// replaced (written beside it and renamed over it, as the sound generator does) or removed.
// A file cut short in place (copied over) cannot keep what it lost: that part is silence,
// and nothing stops.
TEST_F(ClipLoading, AClipReadFromItsFileOutlivesWhatHappensToTheFile) {
    std::vector<float> tone(2 * 48000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i) * 0.01));
    }
    const std::vector<uint8_t> bytes = WavFile::Encode(tone, 2, 48000, WavEncoding::Pcm16);
    // As long as the tone, so both files have the same size, and constant, so the two can't be
    // mistaken for each other.
    const std::vector<uint8_t> other = WavFile::Encode(std::vector<float>(tone.size(), -0.25f), 2,
                                                       48000, WavEncoding::Pcm16);
    const std::vector<float> heard = AudioClip::FromWav("song", bytes, "song.wav")->StereoSamples();
    Resources resources(root);

    Write("Audio/song.wav", bytes);
    std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(resources, "Audio/song.wav");
    ASSERT_TRUE(clip->isMapped());
    Write("Audio/next.wav", other);
    // The name now leads to the new file, while the mapping holds on to the old one.
    std::filesystem::rename(root / "Audio/next.wav", root / "Audio/song.wav");
    EXPECT_TRUE(clip->StereoSamples() == heard);
    std::filesystem::remove(root / "Audio/song.wav");
    // The mapping keeps the data alive after the last name is gone; this time it is read by way of
    // the mixer.
    EXPECT_TRUE(Mixed(*clip) == Mixed(*AudioClip::FromWav("song", bytes, "song.wav")));

    Write("Audio/song.wav", bytes);
    clip = AudioClip::LoadWav(resources, "Audio/song.wav");
    const size_t kept = 10000;  // bytes of the file left: its header and the first samples
    std::filesystem::resize_file(root / "Audio/song.wav", kept);
    const std::vector<float> cut = clip->StereoSamples();
    ASSERT_EQ(cut.size(), heard.size());
    // (10000 - 44) / 2 = 4978 samples, or 2489 stereo frames, are kept.
    const size_t keptSamples = (kept - 44) / 2;  // after the 44-byte header
    for (size_t i = 0; i < cut.size(); ++i) {
        ASSERT_EQ(cut[i], i < keptSamples ? heard[i] : 0.0f) << "sample " << i;
    }

    // Written over in place (the same file, not a new one renamed over it): the new sound is
    // what is heard from then on.
    Write("Audio/song.wav", bytes);
    clip = AudioClip::LoadWav(resources, "Audio/song.wav");
    ASSERT_TRUE(clip->isMapped());
    Write("Audio/song.wav", other);
    EXPECT_TRUE(clip->StereoSamples() ==
                AudioClip::FromWav("other", other, "other.wav")->StereoSamples());
}

TEST_F(ClipLoading, ClipsLongerThanFiveMinutesAreRefusedWithOneLineNamingThem) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        double seconds;
        bool loads;
    };
    // At 1000 Hz a long clip is a small file. Exactly 300 s is allowed; half a second more isn't.
    const Case cases[] = {
        {"Audio/seventy_minutes.wav", 1000, 1, 70 * 60, false},  // 4 MB on disk, 1.6 GB loaded
        {"Audio/just_over.wav", 1000, 2, 300.5, false},
        {"Audio/five_minutes.wav", 1000, 1, 300, true},
    };
    Resources resources(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = static_cast<size_t>(c.rate * c.seconds);
        // Frames count once for all channels, so just_over needs 300500 * 2 = 601000 samples.
        Write(c.name, WavFile::Encode(std::vector<float>(frames * c.channels, 0.25f), c.channels,
                                      c.rate, WavEncoding::Pcm16));
        if (c.loads) {
            EXPECT_NEAR(AudioClip::LoadWav(resources, c.name)->length(), c.seconds, 1e-6);
            continue;
        }
        try {
            AudioClip::LoadWav(resources, c.name);
            ADD_FAILURE() << "loaded";
        } catch (const AudioClipError& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.find('\n'), std::string::npos);
            EXPECT_EQ(text.rfind(std::string(c.name) + ": the clip is ", 0), 0u) << text;
            EXPECT_NE(text.find("clips may be at most 300 s"), std::string::npos) << text;
        }
    }
}

TEST(WavFile, FloatSamplesFarPastFullScaleAreHeldTwelveDecibelsAboveIt) {
    const float file[] = {3.0e38f,
                          -3.0e38f,
                          2.5f,
                          -3.9f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    // The samples sit at the end of an encoded float file; written raw, as another tool might.
    std::vector<uint8_t> bytes =
        WavFile::Encode(std::vector<float>(std::size(file)), 1, 48000, WavEncoding::Float32);
    // The data chunk comes last, and its six floats are the file's last 24 bytes.
    std::memcpy(bytes.data() + bytes.size() - sizeof file, file, sizeof file);
    const WavData wav = WavFile::Decode(bytes, "hot.wav");
    // Values are held at 4, which is 20 * log10(4) = 12.04 dB; 2.5 and -3.9 lie inside and pass
    // unchanged, while infinity and NaN become 0.
    EXPECT_EQ(wav.samples, (std::vector<float>{4.0f, -4.0f, 2.5f, -3.9f, 0.0f, 0.0f}));
}
