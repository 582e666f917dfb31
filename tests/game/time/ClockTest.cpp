/*
 * Drives the audio clock smoothing with hand-set readings and checks the three values built on it:
 * the smoothed time, the next loop time of the song, and the offset between the frame clock and
 * what is heard. Each step sets the raw reading and the frame delta, ticks the system once and
 * reads the result from the game context. The system keeps state from frame to frame, so the order
 * of the readings within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../support/Fixture.h"
#include "game/time/UpdateDspTimeSystem.h"
#include "game/time/UpdateSongTimeSystem.h"

using namespace TestSupport;

namespace {

// The audio clock and the frame delta as the test sets them.
class SmoothedClock : public GameFixture, public ::testing::Test {
protected:
    double raw = 0.0;
    float frameDelta = 1.0f / 60.0f;
    // The lambdas read the two fields above at each tick, so changing a field is enough to move a
    // clock. No step length is supplied here, unlike in the device cases further down.
    UpdateDspTimeSystem dsp{contexts,
                            ClockSource{[this] { return raw; }, [this] { return frameDelta; }, nullptr}};

    // One frame of the clock: both inputs are set before the tick, and the smoothed time it leaves
    // is returned.
    double Frame(double audio, float delta) {
        raw = audio;
        frameDelta = delta;
        Tick(dsp);
        return game.dspTime().smoothDspTime;
    }
};

}  // namespace

TEST_F(SmoothedClock, FirstFrameTakesTheRawReadingOrTheLargerStartReading) {
    raw = 0.5;
    dsp.Initialize();
    EXPECT_DOUBLE_EQ(game.dspTime().smoothDspTime, 0.5);
    EXPECT_DOUBLE_EQ(Frame(0.4, 0.016f), 0.5) << "never backwards";
    EXPECT_DOUBLE_EQ(Frame(0.6, 0.016f), 0.6);
}

TEST_F(SmoothedClock, RunsOnWithTheFrameClockInTheFirstStillFrameOnlyAndNeverPastTheNextTick) {
    dsp.Initialize();
    const float frame = 1.0f / 60.0f;
    Frame(1.00, frame);
    Frame(1.02, frame);  // the audio clock ticks in steps of 20 ms
    // The reading has not moved, so the frame delta is added: 1.02 + 0.0167 = 1.0367, under the
    // limit of 1.039.
    double still = Frame(1.02, frame);
    EXPECT_NEAR(still, 1.02 + frame, 1e-6) << "below 1.02 + 0.02 - 0.001: runs on";
    EXPECT_DOUBLE_EQ(Frame(1.02, frame), still) << "second still frame: holds";
    EXPECT_DOUBLE_EQ(Frame(1.02, frame), still) << "third: holds";
    EXPECT_DOUBLE_EQ(Frame(1.04, frame), 1.04) << "the next tick takes the raw reading";

    Frame(1.06, 0.0f);
    // 1.06 + 0.025 = 1.085 would pass the limit of 1.06 + 0.02 - 0.001 = 1.079. Holding there
    // keeps the clock from having to step back at the next tick.
    EXPECT_DOUBLE_EQ(Frame(1.06, 0.025f), 1.06) << "a run-on past 1.079 is refused: holds";
}

// The delta of 0.5 s is far larger than the move, so a run-on by the frame clock could not be
// mistaken for the raw reading.
TEST_F(SmoothedClock, ADifferenceOfExactlyOneMillisecondCountsAsAMove) {
    dsp.Initialize();
    Frame(2.0, 0.016f);
    EXPECT_DOUBLE_EQ(Frame(2.0 + static_cast<double>(0.001f), 0.5f),
                     2.0 + static_cast<double>(0.001f));
}

TEST_F(SmoothedClock, SongTimeMovesOnOnePassPerFrame) {
    UpdateSongTimeSystem song(contexts);
    // Passes of 16 s with the next loop time at 1 s give 17, 33 and 49. At audio time 40 the third
    // is still ahead, so the fourth tick changes nothing.
    game.ReplaceSongTime(16.0, 1.0, 1.0);
    dsp.Initialize();
    Frame(40.0, 0.016f);  // two loop ends passed during one long frame
    Tick(song);
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopDspTime, 17.0);
    Tick(song);
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopDspTime, 33.0);
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopRealTime, 33.0);
    Tick(song);
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopDspTime, 49.0);
    Tick(song);
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopDspTime, 49.0) << "caught up";
}

namespace {

struct OffsetCase {
    int stepFrames;  // the audio clock's step
    double fps;
    double latency;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OffsetCase.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << "steps of " << c.stepFrames << " frames at " << c.fps << " fps, " << c.latency
        << " s late";
}

class HeardTimeOffset : public GameFixture, public ::testing::TestWithParam<OffsetCase> {};

}  // namespace

// A sound card's clock steps once per buffer and reads what was heard at the step; frames
// sample it at every phase. The frame-clock time of what is heard follows within a millisecond.
TEST_P(HeardTimeOffset, FindsWhenTheAudioClockIsHeardOnTheFrameClockWithinAMillisecond) {
    const OffsetCase c = GetParam();
    // 2048 frames at 48 kHz make a step of 42.7 ms, longer than a frame at 60 fps, so several
    // frames in a row can see the same reading.
    const double step = c.stepFrames / 48000.0;
    double now = 0.0;
    // Rounding down to a whole step makes a single reading up to one step old, far more than the
    // millisecond allowed at the end.
    UpdateDspTimeSystem dsp{contexts, ClockSource{[&] {
                                                      const double heard = now - c.latency;
                                                      return std::floor(heard / step) * step;
                                                  },
                                                  [&] { return static_cast<float>(1.0 / c.fps); },
                                                  [&] { return step; }}};
    dsp.Initialize();
    // Three seconds of frames, so the samples fall at different phases of the step before the
    // offset is judged.
    for (int frame = 0; frame < 3 * static_cast<int>(c.fps); ++frame) {
        now = 100.0 + frame / c.fps;
        At(now);
        Tick(dsp);
    }
    EXPECT_NEAR(game.heardTimeOffset().value, c.latency, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Devices, HeardTimeOffset,
                         ::testing::Values(OffsetCase{512, 59.0, 0.040}, OffsetCase{256, 60.0, 0.0},
                                           OffsetCase{2048, 30.0, 0.040},
                                           OffsetCase{1024, 144.0, 0.120},
                                           OffsetCase{2048, 60.0, 0.015}));

TEST_F(SmoothedClock, AnExactAudioClockIsHeardAtTheFrameClockItReads) {
    dsp.Initialize();
    for (double t : {1.0, 1.5, 2.25}) {
        // The frame clock has to be set before the tick, which compares the two. All values here
        // are exact in binary, so the offset can be compared without a tolerance.
        At(t + 0.25);
        Frame(t, 0.016f);
        EXPECT_DOUBLE_EQ(game.heardTimeOffset().value, 0.25) << t;
    }
}
