/*
 * Checks that a scheduled voice first sounds on the frame nearest its time, whatever the buffer
 * size, and that the mixer's clock counts the frames it has mixed. Time passes only when a test
 * calls Render on the offline device, so each case knows exactly which frames have gone by. The
 * clips are constant and non-zero, so a zero in the output marks a frame where no voice sounds. A
 * voice is given its clip, then its start time, and only then is the device rendered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Brindlewood::Engine;
using namespace Brindlewood::Engine::Testing;

namespace {

struct ScheduleCase {
    int bufferFrames;
    double dspTime;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << "t = " << c.dspTime << " s, buffers of " << c.bufferFrames;
}

class MixerScheduling : public ::testing::TestWithParam<ScheduleCase> {};

}  // namespace

TEST_P(MixerScheduling, AScheduledVoiceStartsOnTheRoundedFrameOfItsTime) {
    const ScheduleCase c = GetParam();
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, c.bufferFrames);
    AudioClip clip = ConstantClip(4000);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Notes);
    voice.SetClip(&clip);
    voice.PlayScheduled(c.dspTime);
    EXPECT_TRUE(voice.IsPlaying()) << "scheduled counts as playing";

    // The nearest frame, not the one below: 0.3333333 s is frame 15999.9984, so the first sound is
    // due on 16000, which is frame 124 of a 441-frame buffer.
    const int64_t expected = std::llround(c.dspTime * 48000.0);
    // The clip takes 4000 of the extra frames; the other 2000 let the mixer pass its end, which
    // the last two checks need.
    std::vector<float> out = device.Render(expected + 6000);
    EXPECT_EQ(FirstSoundingFrame(out), expected);
    // And it sounds without a hole from there to the clip's end.
    for (int64_t f = expected; f < expected + 4000; ++f) {
        ASSERT_NE(out[static_cast<size_t>(2 * f)], 0.0f) << "frame " << f;
    }
    EXPECT_EQ(out[static_cast<size_t>(2 * (expected + 4000))], 0.0f);
    EXPECT_FALSE(voice.IsPlaying()) << "ended with its clip";
}

INSTANTIATE_TEST_SUITE_P(
    BufferSizesAndTimes, MixerScheduling,
    ::testing::Values(ScheduleCase{512, 0.0}, ScheduleCase{512, 0.25},
                      ScheduleCase{512, 0.1234567},              // mid-buffer, rounds down
                      ScheduleCase{512, 1.0 + 300.5 / 48000.0},  // half a frame
                      ScheduleCase{64, 0.5 + 63.0 / 48000.0},    // last frame of a buffer
                      ScheduleCase{441, 0.3333333}, ScheduleCase{1024, 2.0 - 1.0 / 48000.0},
                      ScheduleCase{4096, 0.7777}, ScheduleCase{1, 0.01}, ScheduleCase{37, 0.2}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) {
        // The index keeps the names apart, as gtest needs them unique and 512 appears four times.
        return "buffer" + std::to_string(info.param.bufferFrames) + "_case" +
               std::to_string(info.index);
    });

TEST(MixerClock, AdvancesByWholeBuffersOfFramesMixed) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 480);
    EXPECT_EQ(mixer.dspTime(), 0.0);
    device.Render(480 * 3);
    EXPECT_EQ(mixer.framesMixed(), 1440);
    EXPECT_DOUBLE_EQ(mixer.dspTime(), 0.03);
    device.Render(100);  // a short last buffer is one short step
    EXPECT_EQ(mixer.framesMixed(), 1540);
}

TEST(MixerClock, ATimeAlreadyPastStartsAtTheNextBuffer) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 512);
    // 2048 frames put the clock near 42.7 ms, well past the time asked for below.
    device.Render(512 * 4);
    AudioClip clip = ConstantClip(100);
    AudioVoice voice = mixer.CreateVoice(AudioBus::Effects);
    voice.SetClip(&clip);
    voice.PlayScheduled(0.001);  // frame 48, long gone
    std::vector<float> out = device.Render(512);
    EXPECT_EQ(FirstSoundingFrame(out), 0);
}

TEST(MixerClock, SeveralVoicesScheduledInsideOneBufferEachStartOnTheirFrame) {
    AudioMixer mixer;
    OfflineAudioDevice device(mixer, 1024);
    AudioClip clip = ConstantClip(1);  // a single-frame click marks each start
    std::vector<AudioVoice> voices;
    // 1023 and 1024 lie on either side of the buffer boundary. The list must ascend, since it is
    // compared with frames gathered in order.
    const std::vector<int64_t> starts = {3, 17, 500, 1023, 1024, 1500};
    for (int64_t start : starts) {
        voices.push_back(mixer.CreateVoice(AudioBus::Notes));
        voices.back().SetClip(&clip);
        voices.back().PlayScheduled(static_cast<double>(start) / 48000.0);
    }
    std::vector<float> out = device.Render(2048);
    std::vector<int64_t> sounding;
    for (int64_t f = 0; f < 2048; ++f) {
        if (out[static_cast<size_t>(2 * f)] != 0.0f) {
            sounding.push_back(f);
        }
    }
    EXPECT_EQ(sounding, starts);
}
