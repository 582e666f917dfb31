// The audio clock the game reads is the place in the mix being heard, on every device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace Brindlewood::Engine;
using namespace Brindlewood::Engine::Testing;

namespace {

struct CardCase {
    int buffer;
    double latencyMs;
    double playedSeconds;
};

void PrintTo(const CardCase& c, std::ostream* os) {
    *os << "buffers of " << c.buffer << ", " << c.latencyMs << " ms, played " << c.playedSeconds
        << " s";
}

class SoundCardClock : public ::testing::TestWithParam<CardCase> {};

}  // namespace

// A card mixes up to the end of the buffer after the one playing; its clock reads the frame
// reaching the ear when the playing buffer began: never ahead of what is heard, and behind it
// by less than one buffer.
TEST_P(SoundCardClock, ReadsWhatIsHeardWithinOneBufferAndNeverAhead) {
    const CardCase c = GetParam();
    AudioEngine engine(AudioDeviceKind::Offline);
    OfflineAudioDevice& card = *engine.offline();
    card.ActAsSoundCard(c.buffer, c.latencyMs / 1000.0);
    const int64_t due = card.FramesDueAt(c.playedSeconds);
    EXPECT_EQ(due % c.buffer, 0);
    const int64_t played = AudioFrameAt(c.playedSeconds);
    EXPECT_GT(due, played + c.buffer - 1) << "the next buffer is queued";
    EXPECT_LE(due, played + 2 * c.buffer);
    card.Render(due);
    const double heard = c.playedSeconds - c.latencyMs / 1000.0;
    EXPECT_LE(engine.dspTime(), heard + 1e-9);
    EXPECT_GT(engine.dspTime(), heard - static_cast<double>(c.buffer) / 48000.0);
    EXPECT_DOUBLE_EQ(engine.clockStep(), c.buffer / 48000.0);
}

INSTANTIATE_TEST_SUITE_P(Cards, SoundCardClock,
                         ::testing::Values(CardCase{512, 40.0, 1.0}, CardCase{512, 40.0, 1.005},
                                           CardCase{256, 0.0, 0.25}, CardCase{2048, 40.0, 3.3},
                                           CardCase{1024, 120.0, 10.0}));

TEST(SpeakerClock, ASoundScheduledAtTIsHeardAtTOnACard) {
    AudioEngine engine(AudioDeviceKind::Offline);
    engine.offline()->ActAsSoundCard(512, 0.040);
    const AudioClip click = ConstantClip(64, 0.5f);
    AudioVoice voice = engine.CreateVoice(AudioBus::Effects);
    voice.SetClip(&click);
    voice.PlayScheduled(1.0);
    const std::vector<float> out = engine.offline()->Render(engine.offline()->FramesDueAt(1.5));
    // Output frame k reaches the ear at k / 48000 + 40 ms, which is when the clock reads
    // k / 48000 + 40 ms - 40 ms: the sound of clock time 1.0 is output frame 48000.
    EXPECT_EQ(FirstSoundingFrame(out), 48000);
}

TEST(SpeakerClock, TheIdealOfflineDeviceIsHeardAsItMixes) {
    AudioEngine engine(AudioDeviceKind::Offline, 300);
    EXPECT_EQ(engine.offline()->FramesDueAt(0.5), 24000);
    engine.offline()->Render(int64_t{24001});
    EXPECT_DOUBLE_EQ(engine.dspTime(), 24001 / 48000.0);
    EXPECT_EQ(engine.clockStep(), 0.0);
}
