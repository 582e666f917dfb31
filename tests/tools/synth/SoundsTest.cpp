// The sounds the synthesizer writes into the build's assets, heard through the game's mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/resources/Resources.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNotes = {"C4", "D4", "E4", "G4", "A4", "C5",
                                         "D5", "E5", "G5", "A5", "C6"};
const std::vector<std::string> kEffects = {"finish_long", "fail", "explosion", "coin2", "scoring"};
constexpr int64_t kLoopFrames = 768000;  // 8 bars at 120 bpm

std::vector<std::string> AllFiles() {
    std::vector<std::string> files = {"Audio/Songs/velmora.wav", "Audio/Notes/tom_low.wav"};
    for (const auto& n : kNotes) {
        files.push_back("Audio/Notes/" + n + ".wav");
    }
    for (const auto& e : kEffects) {
        files.push_back("Audio/Sfx/" + e + ".wav");
    }
    return files;
}

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clips = new std::map<std::string, std::unique_ptr<AudioClip>>();
        Resources resources(TESSELLON_TEST_ASSETS_DIR);
        for (const auto& file : AllFiles()) {
            (*clips)[file] = AudioClip::LoadWav(resources, file);
        }
    }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    static const AudioClip& Clip(const std::string& file) { return *clips->at(file); }

    static std::map<std::string, std::unique_ptr<AudioClip>>* clips;
};

std::map<std::string, std::unique_ptr<AudioClip>>* Sounds::clips = nullptr;

struct Energy {
    double above;  // energy above the line
    double total;
};

// The energy of interleaved stereo frames, in all and above `hz`, from the spectrum of their
// whole length (channels averaged, zero-padded to a power of two).
Energy EnergyAbove(std::span<const float> s, double hz) {
    const size_t frames = s.size() / 2;
    size_t n = 1;
    while (n < frames) {
        n *= 2;
    }
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < frames; ++i) {
        x[i] = 0.5 * (static_cast<double>(s[2 * i]) + s[2 * i + 1]);
    }
    // In-place radix-2 FFT.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (size_t len = 2; len <= n; len *= 2) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> a = x[i + k];
                const std::complex<double> b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
    const double binHz = static_cast<double>(kAudioSampleRate) / static_cast<double>(n);
    Energy e{0.0, 0.0};
    for (size_t k = 0; k <= n / 2; ++k) {
        const double energy = std::norm(x[k]);
        e.total += energy;
        if (static_cast<double>(k) * binHz > hz) {
            e.above += energy;
        }
    }
    return e;
}

double EnergyShareAbove(const AudioClip& clip, double hz) {
    const Energy e = EnergyAbove(clip.StereoSamples(), hz);
    return e.above / e.total;
}

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(Sounds, EveryClipIsThereUnderItsAssetNameKeptAsItsFileHoldsIt) {
    const AudioClip& song = Clip("Audio/Songs/velmora.wav");
    EXPECT_EQ(song.name(), "velmora");
    EXPECT_EQ(song.sampleCount(), kLoopFrames);
    EXPECT_EQ(song.sourceSampleRate(), 48000);
    EXPECT_EQ(song.channels(), 2);
    for (const auto& file : AllFiles()) {
        const AudioClip& clip = Clip(file);
        EXPECT_EQ(clip.name(), fs::path(file).stem().string());
        // 16-bit at 48 kHz: held as 16-bit, at the file's channel count (mono but the song).
        EXPECT_EQ(clip.format(), ClipSampleFormat::Int16) << file;
        EXPECT_TRUE(clip.isMapped()) << file << " is read from its file, not copied";
        EXPECT_EQ(clip.byteSize(), static_cast<size_t>(clip.sampleCount() * clip.channels() * 2))
            << file;
        const std::vector<float> samples = clip.StereoSamples();
        if (file.find("/Notes/") != std::string::npos) {
            EXPECT_GE(clip.length(), 0.5) << file;
            EXPECT_LE(clip.length(), 1.0) << file;
        }
        if (file.find("/Songs/") == std::string::npos) {
            // Heard from the very sample it is scheduled on, and it ends in silence.
            EXPECT_EQ(clip.channels(), 1) << file;
            EXPECT_NE(samples[0], 0.0f) << file;
            EXPECT_EQ(samples[samples.size() - 1], 0.0f) << file;
        }
    }
}

TEST_F(Sounds, TheLoopPointIsNoStepLargerThanTheMusicMakesItself) {
    const std::vector<float> s = Clip("Audio/Songs/velmora.wav").StereoSamples();
    float largest = 0.0f;
    for (size_t i = 2; i < s.size(); ++i) {
        largest = std::max(largest, std::abs(s[i] - s[i - 2]));
    }
    for (int c = 0; c < 2; ++c) {
        const float seam = std::abs(s[static_cast<size_t>(c)] - s[s.size() - 2 + c]);
        EXPECT_LT(seam, 0.25f * largest) << "channel " << c;
    }
}

// A phone's speaker plays little below 300 Hz: every effect and note keeps at least a third of
// its energy above that, so it is still heard there.
TEST_F(Sounds, EveryEffectAndNoteCarriesOnASmallSpeaker) {
    for (const auto& file : AllFiles()) {
        if (file.find("/Songs/") != std::string::npos) {
            continue;
        }
        const double share = EnergyShareAbove(Clip(file), 300.0);
        EXPECT_GT(share, 1.0 / 3.0) << file;
        RecordProperty(fs::path(file).stem().string(), std::to_string(share));
    }
}

// On a phone's speaker, each effect and note started at full volume over the song at full
// volume (as the game plays them, centred) stands above the music over its length, wherever in
// the loop it starts. Effects by 6 dB: room enough for the game's effect volumes, none below 0.7
// (-3 dB). Notes, which are part of the music, by 2 dB: the melody the player taps is heard.
TEST_F(Sounds, EveryEffectAndNoteStandsAboveTheMusicOnASmallSpeakerWhereverItStarts) {
    const std::vector<float> songSamples = Clip("Audio/Songs/velmora.wav").StereoSamples();
    const std::span<const float> song = songSamples;
    for (const auto& file : AllFiles()) {
        if (file.find("/Songs/") != std::string::npos) {
            continue;
        }
        const double minimum = file.find("/Sfx/") != std::string::npos ? 6.0 : 2.0;
        const AudioClip& clip = Clip(file);
        const std::vector<float> samples = clip.StereoSamples();
        const double above = EnergyAbove(samples, 300.0).above;
        double lowest = 1e9;
        // Every beat and a half: on every beat and offbeat of the loop in turn.
        for (int64_t start = 0; start + clip.sampleCount() <= kLoopFrames; start += 36000) {
            const double music =
                EnergyAbove(song.subspan(static_cast<size_t>(2 * start), samples.size()),
                            300.0)
                    .above;
            lowest = std::min(lowest, 10.0 * std::log10(above / music));
        }
        EXPECT_GE(lowest, minimum) << file;
        RecordProperty(clip.name() + "_over_music_db", std::to_string(lowest));
    }
}

// A test of the measure itself: a tone below the line has nothing above it, one above has all
// of its energy there, and an equal mix of the two splits half and half.
TEST(EnergyShareAbove, SplitsATwoToneClipAtTheLine) {
    const int frames = 24000;
    auto clip = [&](double low, double high) {
        std::vector<float> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kAudioSampleRate;
            samples[static_cast<size_t>(i)] =
                static_cast<float>(low * std::sin(2.0 * std::numbers::pi * 150.0 * t) +
                                   high * std::sin(2.0 * std::numbers::pi * 1200.0 * t));
        }
        return AudioClip("tone", samples, 1, kAudioSampleRate);
    };
    EXPECT_LT(EnergyShareAbove(clip(0.5, 0.0), 300.0), 0.01);
    EXPECT_GT(EnergyShareAbove(clip(0.0, 0.5), 300.0), 0.99);
    EXPECT_NEAR(EnergyShareAbove(clip(0.5, 0.5), 300.0), 0.5, 0.01);
}

// The loudest the game gets: the looping song, a three-note chord across a three-column grid
// and an effect, all at full volume, started together at 32 different sixteenths of the loop.
// (Game over plays "fail" and "explosion" at once, so that pair is heard together too.)
TEST_F(Sounds, SongChordAndEffectTogetherStayBelowFullScaleAnywhereInTheLoop) {
    std::vector<std::vector<std::string>> effectSets;
    for (const auto& e : kEffects) {
        effectSets.push_back({e});
    }
    effectSets.push_back({"fail", "explosion"});
    const std::vector<std::pair<std::string, float>> chord = {
        {"C4", -0.6f}, {"E4", 0.0f}, {"G4", 0.6f}};
    // 17 sixteenths apart, so every event lands on another sixteenth of the loop; longer than
    // any effect, so the events never overlap.
    const double spacing = 17 * 0.125;

    float loudest = 0.0f;
    for (const auto& effects : effectSets) {
        AudioMixer mixer;
        OfflineAudioDevice device(mixer, 512);
        AudioVoice music = mixer.CreateVoice(AudioBus::Music);
        music.SetClip(&Clip("Audio/Songs/velmora.wav"));
        music.SetLoop(true);
        music.Play();
        std::vector<AudioVoice> notes;
        for (const auto& [note, pan] : chord) {
            notes.push_back(mixer.CreateVoice(AudioBus::Notes));
            notes.back().SetClip(&Clip("Audio/Notes/" + note + ".wav"));
            notes.back().SetPan(pan);
        }
        std::vector<AudioVoice> sfx;
        for (const auto& e : effects) {
            sfx.push_back(mixer.CreateVoice(AudioBus::Effects));
            sfx.back().SetClip(&Clip("Audio/Sfx/" + e + ".wav"));
        }
        for (int k = 0; k < 32; ++k) {
            const double at = 1.0 + spacing * k;
            for (AudioVoice& v : notes) {
                v.PlayScheduled(at);
            }
            for (AudioVoice& v : sfx) {
                v.PlayScheduled(at);
            }
            const std::vector<float> out =
                device.Render(AudioFrameAt(at + spacing) - mixer.framesMixed());
            for (float v : out) {
                loudest = std::max(loudest, std::abs(v));
            }
        }
    }
    EXPECT_LT(loudest, 1.0f);
    RecordProperty("loudest", std::to_string(loudest));
}

TEST(Synthesizer, WritesTheSameBytesOnEveryRun) {
    const fs::path root =
        fs::temp_directory_path() /
        ("tessellon-synth-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    const std::string command =
        std::string("\"") + TESSELLON_SYNTH_PATH + "\" \"" + root.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& file : AllFiles()) {
        EXPECT_TRUE(Bytes(root / file) == Bytes(fs::path(TESSELLON_TEST_ASSETS_DIR) / file))
            << file;
    }
    fs::remove_all(root);
}
