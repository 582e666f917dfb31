// The sounds the synthesizer writes into the build's assets, heard through the game's mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(Sounds, EveryClipIsThereUnderItsAssetNameInTheMixersFormat) {
    const AudioClip& song = Clip("Audio/Songs/velmora.wav");
    EXPECT_EQ(song.name(), "velmora");
    EXPECT_EQ(song.sampleCount(), kLoopFrames);
    EXPECT_EQ(song.sourceSampleRate(), 48000);
    for (const auto& file : AllFiles()) {
        const AudioClip& clip = Clip(file);
        EXPECT_EQ(clip.name(), fs::path(file).stem().string());
        if (file.find("/Notes/") != std::string::npos) {
            EXPECT_GE(clip.length(), 0.5) << file;
            EXPECT_LE(clip.length(), 1.0) << file;
        }
        if (file.find("/Songs/") == std::string::npos) {
            // Heard from the very sample it is scheduled on, and it ends in silence.
            EXPECT_NE(clip.samples()[0], 0.0f) << file;
            EXPECT_EQ(clip.samples()[clip.samples().size() - 1], 0.0f) << file;
        }
    }
}

TEST_F(Sounds, TheLoopPointIsNoStepLargerThanTheMusicMakesItself) {
    std::span<const float> s = Clip("Audio/Songs/velmora.wav").samples();
    float largest = 0.0f;
    for (size_t i = 2; i < s.size(); ++i) {
        largest = std::max(largest, std::abs(s[i] - s[i - 2]));
    }
    for (int c = 0; c < 2; ++c) {
        const float seam = std::abs(s[static_cast<size_t>(c)] - s[s.size() - 2 + c]);
        EXPECT_LT(seam, 0.25f * largest) << "channel " << c;
    }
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
