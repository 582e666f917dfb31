#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Brindlewood::Engine;
using namespace Brindlewood::Engine::Testing;

namespace {

struct ResponseCase {
    float cutoff;
    double toneHz;
    double expectedDb;
    double toleranceDb;
};

void PrintTo(const ResponseCase& c, std::ostream* os) {
    *os << c.toneHz << " Hz through a " << c.cutoff << " Hz cutoff";
}

class MusicFilterResponse : public ::testing::TestWithParam<ResponseCase> {};

// Level of a tone on the music bus relative to the same tone on the unfiltered notes bus.
double MeasureDb(float cutoff, double hz, AudioBus bus) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 512);
    mixer.SetFloat("Cutoff", cutoff);
    AudioClip tone = SineClip(hz, 4800);  // a whole number of periods for every tone used
    AudioVoice voice = mixer.CreateVoice(bus);
    voice.SetClip(&tone);
    voice.SetLoop(true);
    voice.SetPan(-1.0f);
    voice.Play();
    std::vector<float> out = device.Render(48000);
    double rms = ChannelRms(out, 0, 24000, 48000);  // after the filter has settled
    return 20.0 * std::log10(rms / (0.5 / std::sqrt(2.0)));
}

}  // namespace

TEST_P(MusicFilterResponse, AttenuatesTonesAboveTheCutoffAtTwelveDecibelsPerOctave) {
    const ResponseCase c = GetParam();
    EXPECT_NEAR(MeasureDb(c.cutoff, c.toneHz, AudioBus::Music), c.expectedDb, c.toleranceDb)
        << "cutoff " << c.cutoff << " Hz, tone " << c.toneHz << " Hz";
}

// Second-order Butterworth (bilinear, prewarped at the cutoff): −3 dB at the cutoff, then
// 1 / sqrt(1 + Ω⁴) with Ω the warped frequency ratio: about −12 dB per octave.
INSTANTIATE_TEST_SUITE_P(Cutoffs, MusicFilterResponse,
                         ::testing::Values(ResponseCase{1000.0f, 100.0, 0.0, 0.1},
                                           ResponseCase{1000.0f, 1000.0, -3.0, 0.2},
                                           ResponseCase{1000.0f, 2000.0, -12.38, 0.3},
                                           ResponseCase{1000.0f, 4000.0, -24.48, 0.3},
                                           ResponseCase{500.0f, 4000.0, -36.52, 0.5},
                                           ResponseCase{4000.0f, 1000.0, 0.0, 0.1},
                                           ResponseCase{22000.0f, 10000.0, 0.0, 0.3}));

TEST(MusicFilter, OnlyTheMusicBusIsFiltered) {
    EXPECT_NEAR(MeasureDb(500.0f, 4000.0, AudioBus::Notes), 0.0, 0.01);
    EXPECT_NEAR(MeasureDb(500.0f, 4000.0, AudioBus::Effects), 0.0, 0.01);
}

TEST(MusicFilter, ACutoffChangeGlidesOverTensOfMillisecondsWithoutAStepInTheSound) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 256);
    AudioClip tone = SineClip(100.0, 4800);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Music);
    voice.SetClip(&tone);
    voice.SetLoop(true);
    voice.Play();
    std::vector<float> before = device.Render(9600);
    mixer.SetFloat("Cutoff", 150.0f);  // from fully open to just above the tone, at once
    std::vector<float> after = device.Render(19200);
    // A 100 Hz sine of amplitude 0.35 moves at most 0.0046 per sample; a step would show.
    float largest = 0.0f;
    for (size_t f = 1; f < 19200; ++f) {
        largest = std::max(largest, std::abs(after[2 * f] - after[2 * (f - 1)]));
    }
    EXPECT_LT(largest, 0.006f);
    EXPECT_LT(std::abs(after[0] - before[2 * 9599]), 0.006f);
    // The level settles at that of a tone two thirds of the cutoff (−0.78 dB).
    double settled = ChannelRms(after, 0, 14400, 19200) / ChannelRms(before, 0, 0, 9600);
    EXPECT_NEAR(20.0 * std::log10(settled), -0.78, 0.1);
}

TEST(LowPassFilter, GlidesToItsTargetAndSnapsWhenAsked) {
    LowPassFilter filter(48000.0f, 20000.0f);
    std::vector<float> silence(2 * 480, 0.0f);
    filter.SetTarget(500.0f);
    filter.Process(silence.data(), 32);
    EXPECT_LT(filter.cutoff(), 20000.0f);
    EXPECT_GT(filter.cutoff(), 10000.0f) << "one block moves it only a little";
    for (int i = 0; i < 40; ++i) {  // 400 ms
        filter.Process(silence.data(), 480);
    }
    EXPECT_NEAR(filter.cutoff(), 500.0f, 1.0f);
    filter.SetTarget(1e9f);
    EXPECT_FLOAT_EQ(filter.target(), 22000.0f);
    filter.SetTarget(1.0f);
    filter.Snap();
    EXPECT_FLOAT_EQ(filter.cutoff(), 20.0f);
}
