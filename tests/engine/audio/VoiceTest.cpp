/*
 * Checks what a voice makes the mixer produce: pan and volume gains, fades, restarts, loops, clip
 * formats, slot reuse and read-ahead ranges. Calls on a voice are heard when the offline device
 * next renders, while IsPlaying reflects Play and Stop at once; the tests rely on that split by
 * asserting before and after Render. Output is interleaved stereo, so frame f is at 2 * f on the
 * left and 2 * f + 1 on the right. Several tests pan hard left, where the gain is 1 and the left
 * channel carries the clip's own samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerCore.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Brindlewood::Engine;
using namespace Brindlewood::Engine::Testing;

namespace {

// The device is built from the mixer, so the mixer must be declared first; it is then also
// destroyed after the device. A voice is given the address of its clip, and a test's voices are
// locals that go before dc does.
class Voices : public ::testing::Test {
protected:
    AudioMixer mixer;
    OfflineAudioDevice device{mixer, 512};
    AudioClip dc = ConstantClip(48000);
};

struct PanCase {
    float pan;
    double left;
    double right;
};

void PrintTo(const PanCase& c, std::ostream* os) {
    *os << "pan " << c.pan;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one from Voices.
class PanLaw : public Voices, public ::testing::WithParamInterface<PanCase> {};

}  // namespace

TEST_P(PanLaw, SplitsPowerEquallyAndKeepsItConstant) {
    const PanCase c = GetParam();
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&dc);
    voice.SetPan(c.pan);
    voice.Play();
    std::vector<float> out = device.Render(256);
    // Frame 100 of a clip of ones, so the two values are the gains themselves.
    EXPECT_NEAR(out[200], c.left, 1e-6);
    EXPECT_NEAR(out[201], c.right, 1e-6);
    EXPECT_NEAR(out[200] * out[200] + out[201] * out[201], 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pans, PanLaw,
                         ::testing::Values(PanCase{-1.0f, 1.0, 0.0}, PanCase{1.0f, 0.0, 1.0},
                                           PanCase{0.0f, std::sqrt(0.5), std::sqrt(0.5)},
                                           PanCase{-0.6f, std::cos(0.4 * std::numbers::pi / 4),
                                                   std::sin(0.4 * std::numbers::pi / 4)},
                                           PanCase{0.6f, std::cos(1.6 * std::numbers::pi / 4),
                                                   std::sin(1.6 * std::numbers::pi / 4)},
                                           PanCase{-7.0f, 1.0, 0.0}));  // out of range: clamped

TEST_F(Voices, VolumeScalesBothSidesAndAChangeWhileSoundingGlidesWithoutAStep) {
    AudioVoice voice = mixer.CreateVoice(AudioBus::Effects);
    voice.SetClip(&dc);
    voice.SetPan(-1.0f);
    voice.SetVolume(0.5f);
    voice.Play();
    std::vector<float> first = device.Render(512);
    EXPECT_FLOAT_EQ(first[2 * 100], 0.5f);
    voice.SetVolume(0.25f);
    std::vector<float> second = device.Render(512);
    EXPECT_LT(second[0], 0.5f);
    EXPECT_GT(second[0], 0.25f) << "the new volume is reached over a few milliseconds";
    // The bound makes the drop of 0.25 take at least 25 frames; by frame 400, about 8 ms in, it
    // must have arrived.
    for (size_t f = 1; f < 256; ++f) {
        EXPECT_LE(std::abs(second[2 * f] - second[2 * (f - 1)]), 0.01f) << "frame " << f;
    }
    EXPECT_FLOAT_EQ(second[2 * 400], 0.25f);
}

TEST_F(Voices, StopCancelsAScheduledStart) {
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&dc);
    // Frame 2400, in the fifth buffer, so the voice is still waiting when it is stopped, and the
    // later render runs well past its start.
    voice.PlayScheduled(0.05);
    device.Render(512);  // the mixer has taken the schedule
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    std::vector<float> out = device.Render(48000);
    EXPECT_EQ(FirstSoundingFrame(out), -1);
}

TEST_F(Voices, StopSilencesASoundingVoiceWithinTwoMilliseconds) {
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&dc);
    voice.Play();
    device.Render(1024);
    voice.Stop();
    std::vector<float> out = device.Render(1024);
    EXPECT_GT(out[0], 0.0f) << "fades rather than cuts";
    // Two milliseconds are 96 frames, after which the output must be exactly zero; before that it
    // may only fall or hold.
    for (size_t f = 96; f < 1024; ++f) {
        ASSERT_EQ(out[2 * f], 0.0f) << "frame " << f;
    }
    for (size_t f = 1; f < 96; ++f) {
        EXPECT_LE(out[2 * f], out[2 * (f - 1)]);
    }
}

TEST_F(Voices, PlayAgainCutsTheOldSoundAndRestartsTheClip) {
    std::vector<float> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // Each value tells its own position in the clip, so an output sample shows which frame is
        // being heard.
        ramp[i] = static_cast<float>(i) / 4000.0f;
    }
    AudioClip clip("ramp", ramp, 1, 48000);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&clip);
    voice.SetPan(-1.0f);
    voice.Play();
    device.Render(1024);
    voice.Play();
    std::vector<float> out = device.Render(512);
    // New sound from sample 0 plus the old one (at 1024/4000) fading out.
    EXPECT_NEAR(out[0], 1024.0f / 4000.0f, 0.01f);
    // By frame 200, about 4 ms in, the old sound must be gone: a rest of it would add to the new
    // clip's 0.05.
    EXPECT_NEAR(out[2 * 200], 200.0f / 4000.0f, 1e-6f);
}

TEST_F(Voices, IsPlayingFollowsTheSoundAndAClipThatIsMissingNeverPlays) {
    AudioClip shortClip = ConstantClip(100);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Effects);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying()) << "no clip";
    voice.SetClip(&shortClip);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying()) << "at once, before the mixer ran";
    // The clip's 100 frames end inside this one buffer.
    device.Render(512);
    EXPECT_FALSE(voice.IsPlaying());
    voice.SetClip(&dc);
    voice.Play();
    voice.SetClip(&shortClip);
    EXPECT_FALSE(voice.IsPlaying()) << "changing the clip stops the voice";
}

TEST_F(Voices, ALoopingVoiceRepeatsItsClipSampleForSampleAcrossBuffers) {
    // 1000 frames, not a divisor of the buffer, with a sharp edge at the loop point.
    std::vector<float> saw(1000);
    for (size_t i = 0; i < saw.size(); ++i) {
        saw[i] = -0.5f + static_cast<float>(i) / 1000.0f;
    }
    AudioClip clip("saw", saw, 1, 48000);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&clip);
    voice.SetPan(-1.0f);
    voice.SetLoop(true);
    // An odd start keeps the loop points off the buffer edges. 5500 frames are five and a half
    // passes.
    voice.PlayScheduled(123.0 / 48000.0);
    std::vector<float> out = device.Render(123 + 5500);
    for (int64_t f = 0; f < 5500; ++f) {
        ASSERT_EQ(out[static_cast<size_t>(2 * (123 + f))], saw[static_cast<size_t>(f % 1000)])
            << "frame " << f;
    }
    EXPECT_TRUE(voice.IsPlaying());
    // Playback is 500 frames into its sixth pass, so 500 remain and 1200 are enough to reach the
    // end.
    voice.SetLoop(false);  // the current pass finishes, then the voice ends
    device.Render(1200);
    EXPECT_FALSE(voice.IsPlaying());
}

namespace {

// One sound in the ways a clip can hold it: the reference is stereo float; the others must be
// heard as exactly the same samples.
struct HeldCase {
    // Also the test's name, so it may hold only letters, digits and underscores and must be
    // unique.
    const char* label;
    int channels;
    bool int16;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.label;
}

class HeldClips : public ::testing::TestWithParam<HeldCase> {};

// The mix of one voice playing `clip`: a start inside a buffer, a loop, a pan and a volume
// glide, a restart that cuts the first sound with a fade, and a stop.
std::vector<float> PlayThrough(const AudioClip& clip) {
    // One mixer lives through all the steps, so each later call acts on a voice already in motion.
    // Starting at 77, the first render of 1500 frames passes the loop point at 1077, the volume
    // change comes mid-pass, and the result is 3400 frames long.
    AudioMixer mixer;
    OfflineAudioDevice device{mixer, 512};
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&clip);
    voice.SetPan(0.3f);
    voice.SetLoop(true);
    voice.PlayScheduled(77.0 / 48000.0);
    std::vector<float> out = device.Render(1500);
    voice.SetVolume(0.6f);
    std::vector<float> more = device.Render(700);
    out.insert(out.end(), more.begin(), more.end());
    voice.Play();
    more = device.Render(900);
    out.insert(out.end(), more.begin(), more.end());
    voice.Stop();
    more = device.Render(300);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

}  // namespace

TEST_P(HeldClips, SoundSampleForSampleAsTheSameClipInStereoFloat) {
    const HeldCase c = GetParam();
    constexpr size_t kFrames = 1000;  // not a divisor of the buffer or of the mixer's steps
    std::vector<int16_t> narrow(kFrames * static_cast<size_t>(c.channels));
    for (size_t i = 0; i < narrow.size(); ++i) {
        narrow[i] = static_cast<int16_t>(std::lround(32767.0 * std::sin(0.013 * i * (i % 7 + 1))));
    }
    // The lowest 16-bit value has no positive counterpart; it must become exactly -1.
    narrow.front() = -32768;
    std::vector<float> wide(narrow.size());
    std::vector<float> stereo(2 * kFrames);
    for (size_t i = 0; i < narrow.size(); ++i) {
        // Dividing by a power of two loses nothing in a float, which is what allows exact
        // comparison below.
        wide[i] = narrow[i] / 32768.0f;
    }
    for (size_t f = 0; f < kFrames; ++f) {
        stereo[2 * f] = wide[f * static_cast<size_t>(c.channels)];
        // For mono, channels - 1 is 0 and both sides take the same sample; for stereo it picks the
        // right one.
        stereo[2 * f + 1] = wide[f * static_cast<size_t>(c.channels) + (c.channels - 1)];
    }
    const AudioClip reference("reference", stereo, 2, 48000);
    const AudioClip held = c.int16 ? AudioClip("held", narrow, c.channels, 48000)
                                   : AudioClip("held", wide, c.channels, 48000);
    EXPECT_EQ(held.channels(), c.channels);
    EXPECT_EQ(held.format(), c.int16 ? ClipSampleFormat::Int16 : ClipSampleFormat::Float32);
    EXPECT_EQ(held.StereoSamples(), stereo);
    const std::vector<float> expected = PlayThrough(reference);
    const std::vector<float> heard = PlayThrough(held);
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], expected[i]) << "sample " << i;
    }
    // Two silent mixes would also match, so the sound itself is required.
    EXPECT_NE(FirstSoundingFrame(heard), -1);
}

INSTANTIATE_TEST_SUITE_P(Held, HeldClips,
                         ::testing::Values(HeldCase{"int16_mono", 1, true},
                                           HeldCase{"int16_stereo", 2, true},
                                           HeldCase{"float_mono", 1, false}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return info.param.label;
                         });

TEST(VoicePool, SixtyFourVoicesAndThenAClearErrorAndReleasedVoicesAreReused) {
    AudioMixer mixer;
    std::vector<AudioVoice> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        voices.push_back(mixer.CreateVoice(AudioBus::Notes));
    }
    EXPECT_EQ(mixer.voicesInUse(), 64);
    try {
        mixer.CreateVoice(AudioBus::Notes);
        FAIL() << "expected an AudioError";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("all 64 voices"), std::string::npos) << e.what();
    }
    // Destroying the handle frees the slot at once, without a render.
    voices.pop_back();
    EXPECT_EQ(mixer.voicesInUse(), 63);
    AudioVoice again = mixer.CreateVoice(AudioBus::Music);
    EXPECT_EQ(again.bus(), AudioBus::Music);
}

TEST(VoicePool, ADestroyedVoiceFallsSilentAndItsSlotStartsClean) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 256);
    AudioClip dc = ConstantClip(48000);
    {
        AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
        voice.SetClip(&dc);
        voice.SetLoop(true);
        voice.Play();
        // The voice is looping and sounding when the block ends, so its slot is given up in
        // mid-sound.
        device.Render(256);
    }
    AudioVoice next = mixer.CreateVoice(AudioBus::Notes);
    EXPECT_FALSE(next.IsPlaying());
    EXPECT_EQ(next.clip(), nullptr);
    std::vector<float> out = device.Render(512);
    // About 6 ms in, which leaves room for a fade at the start.
    EXPECT_EQ(out[2 * 300], 0.0f);
}

TEST(MixerParameters, CutoffAndVolumesAreSetByNameAndUnknownNamesAreRefused) {
    AudioMixer mixer;
    float value = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("Cutoff", value));
    EXPECT_EQ(value, 22000.0f);
    EXPECT_TRUE(mixer.SetFloat("Cutoff", 1718.75f));
    EXPECT_TRUE(mixer.GetFloat("Cutoff", value));
    EXPECT_EQ(value, 1718.75f);
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("cutoff", 100.0f)) << "names are exact";
    EXPECT_FALSE(mixer.SetFloat("Cutoff", std::nanf("")));
    EXPECT_TRUE(log.Contains("no exposed parameter \"cutoff\""));
    // Neither refused call may have changed the value.
    EXPECT_TRUE(mixer.GetFloat("Cutoff", value));
    EXPECT_EQ(value, 1718.75f);

    OfflineAudioDevice device(mixer, 512);
    AudioClip dc = ConstantClip(48000);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Effects);
    voice.SetClip(&dc);
    voice.SetPan(-1.0f);
    voice.Play();
    mixer.SetFloat("EffectsVolume", 0.5f);
    mixer.SetFloat("MasterVolume", 0.5f);
    std::vector<float> out = device.Render(1024);
    // Bus and master volumes multiply: 0.5 * 0.5. Frame 1000 leaves time for a glide to end.
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.25f);
}

namespace {

// What the main thread asks the system to read ahead of a voice playing from a file.
TEST(ReadAhead, CoversTheNextStretchAndGoesOnFromTheStartOfALoop) {
    using Brindlewood::Engine::detail::FrameSpan;
    struct Case {
        int64_t position;
        bool loop;
        FrameSpan first;
        FrameSpan second;
    };
    const int64_t frames = 1000;
    const Case cases[] = {
        {0, false, {0, 300}, {0, 0}},       // at the start
        {500, true, {500, 300}, {0, 0}},    // in the middle, far from the end
        {900, false, {900, 100}, {0, 0}},   // near the end of a sound that ends
        {900, true, {900, 100}, {0, 200}},  // near the end of a loop: its start follows
        {1000, true, {999, 1}, {0, 299}},   // a position past the end stays in the clip
        {-5, false, {0, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // A stretch of 300 from 900 has 100 frames left before the end; a loop takes the other 200
        // from frame 0, while a sound that ends asks for nothing more. Positions outside the clip
        // are drawn in first: 1000 becomes 999 and -5 becomes 0.
        const auto spans =
            Brindlewood::Engine::detail::ReadAheadSpans(c.position, frames, c.loop, 300);
        EXPECT_EQ(spans[0].first, c.first.first);
        EXPECT_EQ(spans[0].count, c.first.count);
        EXPECT_EQ(spans[1].first, c.second.first);
        EXPECT_EQ(spans[1].count, c.second.count);
    }
    // A loop shorter than the stretch is asked for once, whole.
    const auto short_ = Brindlewood::Engine::detail::ReadAheadSpans(50, 100, true, 300);
    EXPECT_EQ(short_[0].count + short_[1].count, 100);
    // An empty clip must yield an empty range, even when looping.
    EXPECT_EQ(Brindlewood::Engine::detail::ReadAheadSpans(0, 0, true, 300)[0].count, 0);
}

}  // namespace
