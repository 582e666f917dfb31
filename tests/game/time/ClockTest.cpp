#include <gtest/gtest.h>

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
    UpdateDspTimeSystem dsp{contexts,
                            ClockSource{[this] { return raw; }, [this] { return frameDelta; }}};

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
    double still = Frame(1.02, frame);
    EXPECT_NEAR(still, 1.02 + frame, 1e-6) << "below 1.02 + 0.02 - 0.001: runs on";
    EXPECT_DOUBLE_EQ(Frame(1.02, frame), still) << "second still frame: holds";
    EXPECT_DOUBLE_EQ(Frame(1.02, frame), still) << "third: holds";
    EXPECT_DOUBLE_EQ(Frame(1.04, frame), 1.04) << "the next tick takes the raw reading";

    Frame(1.06, 0.0f);
    EXPECT_DOUBLE_EQ(Frame(1.06, 0.025f), 1.06) << "a run-on past 1.079 is refused: holds";
}

TEST_F(SmoothedClock, ADifferenceOfExactlyOneMillisecondCountsAsAMove) {
    dsp.Initialize();
    Frame(2.0, 0.016f);
    EXPECT_DOUBLE_EQ(Frame(2.0 + static_cast<double>(0.001f), 0.5f),
                     2.0 + static_cast<double>(0.001f));
}

TEST_F(SmoothedClock, SongTimeMovesOnOnePassPerFrame) {
    UpdateSongTimeSystem song(contexts);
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
