#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "game/time/ResetBeatTimeSystem.h"
#include "game/time/UpdateBeatSystem.h"
#include "game/time/UpdateSongTimeSystem.h"

using namespace TestSupport;

namespace {

// A song that started at audio time 0 and is in its first pass (the start-up guard passed).
class BeatGrid : public GameFixture, public ::testing::Test {
protected:
    UpdateSongTimeSystem songTime{contexts};
    UpdateBeatSystem beat{contexts};
    ResetBeatTimeSystem resets{contexts};

    void StartSong(double duration) {
        game.ReplaceSongTime(duration, duration, static_cast<double>(duration));
        game.ReplaceDspTime(0.0);
    }
    void AudioAt(double seconds) {
        game.ReplaceDspTime(seconds);
        Tick(songTime);
        Tick(beat);
    }
    BeatTime Now() { return game.beatTime().value; }
};

}  // namespace

TEST_F(BeatGrid, HoldsAtTheFirstSixteenthUntilTheMusicStarts) {
    game.ReplaceSongTime(16.0, 1.5, 1.5);  // scheduled to start at 1.5 s
    game.ReplaceDspTime(1.0);
    Tick(beat);
    EXPECT_EQ(Now(), BeatTime(1, 1, 1));
}

TEST_F(BeatGrid, CountAndSixteenthFollowTheTrackAndTheBarStepsWhenTheCountFallsBack) {
    StartSong(16.0);
    struct Case {
        double audio;
        BeatTime expected;
    };
    const Case cases[] = {
        {0.00, {1, 1, 1}}, {0.13, {1, 1, 2}}, {0.63, {1, 2, 2}}, {1.99, {1, 4, 4}},
        {2.00, {2, 1, 1}}, {2.50, {2, 2, 1}}, {3.99, {2, 4, 4}}, {4.00, {3, 1, 1}},
    };
    for (const auto& c : cases) {
        AudioAt(c.audio);
        EXPECT_EQ(Now(), c.expected) << c.audio;
    }
    // Sixteenth by sixteenth through the rest of the pass and over the loop point.
    for (int step = 33; step <= 130; ++step) {
        AudioAt(step * 0.125 + 0.01);
    }
    EXPECT_EQ(Now(), BeatTime(9, 1, 3)) << "the loop point was one more bar start";
}

TEST_F(BeatGrid, ALongFrameStepsTheBarOnceAndAnUnchangedPositionReplacesNothing) {
    StartSong(16.0);
    game.ReplaceBeatTime(BeatTime(5, 3, 2));
    AudioAt(8.0 + 1.0 + 0.125);  // still (5, 3, 2)
    ASSERT_EQ(Now(), BeatTime(5, 3, 2));
    AudioAt(12.0);  // (7, 1, 1) on the track
    EXPECT_EQ(Now(), BeatTime(6, 1, 1));
    GameEntity* holder = game.beatTimeEntity();
    auto* before = &game.beatTime();
    AudioAt(12.01);
    EXPECT_EQ(&game.beatTime(), before) << "same sixteenth: no replacement";
    EXPECT_EQ(game.beatTimeEntity(), holder);
}

TEST_F(BeatGrid, AWholeNumberOfSixteenthsIsStretchedOverEachPass) {
    StartSong(16.01);  // 128.08 sixteenths at 120 bpm: 128 per pass
    AudioAt(16.01 * 127.5 / 128.0);
    EXPECT_EQ(Now(), BeatTime(1, 4, 4)) << "the 128th sixteenth is the pass's last";
    AudioAt(16.01);
    EXPECT_EQ(Now(), BeatTime(2, 1, 1));
}

TEST_F(BeatGrid, APositiveMusicOffsetTakesThePassStartFromThePreviousPass) {
    records.game.musicOffsetMs = 40;
    StartSong(16.0);
    AudioAt(0.02);  // 20 ms into the pass, 20 ms before its first sixteenth
    EXPECT_EQ(Now(), BeatTime(1, 4, 4)) << "the previous pass's last sixteenth, no error";
    AudioAt(0.05);
    EXPECT_EQ(Now(), BeatTime(2, 1, 1));
}

TEST_F(BeatGrid, ResetWaitsForABarStartAndAnchorsTheGridToTheFrameClock) {
    StartSong(16.0);
    game.ReplaceBeatTime(BeatTime(9, 1, 1));
    AudioAt(16.0);
    Tick(resets);
    contexts.command.CreateEntity()->AddResetBeatTime(BeatTime(-1, 1, 1));
    At(100.0f);
    AudioAt(16.125);  // (9, 1, 2): not a bar start
    Tick(resets);
    EXPECT_EQ(Now(), BeatTime(9, 1, 2));
    EXPECT_EQ(contexts.signal.count(), 0);

    AudioAt(18.0);  // (10, 1, 1)
    Tick(resets);
    EXPECT_EQ(Now(), BeatTime(-1, 1, 1));
    EXPECT_FLOAT_EQ(game.beatReferenceTime().value, 104.0f);
    EXPECT_EQ(contexts.signal.GetGroup(SignalMatcher::BeatTimeWasReset()).count(), 1);
    EXPECT_EQ(contexts.command.GetGroup(CommandMatcher::ResetBeatTime()).count(), 0);
}

// The frame that notices a bar start comes up to a frame (and a sound card's buffer) after the
// bar was heard to begin; the grid is anchored to the bar itself.
TEST_F(BeatGrid, AResetIsAnchoredToWhenItsBarWasHeardNotToTheFrameThatSawIt) {
    const struct {
        float musicOffsetMs;
        double seenAt;  // audio clock of the frame that saw the bar start
        double barStart;
    } cases[] = {{0.0f, 18.007, 18.0}, {0.0f, 18.0, 18.0}, {-40.0f, 17.969, 17.96}};
    for (const auto& c : cases) {
        records.game.musicOffsetMs = c.musicOffsetMs;
        StartSong(16.0);
        game.ReplaceBeatTime(BeatTime(9, 4, 4));
        game.ReplaceHeardTimeOffset(0.040);  // the frame clock hears the audio clock 40 ms late
        contexts.command.CreateEntity()->AddResetBeatTime(BeatTime(-1, 1, 1));
        At(123.0f);  // the frame clock plays no part
        AudioAt(c.seenAt);
        Tick(resets);
        EXPECT_EQ(Now(), BeatTime(-1, 1, 1)) << c.seenAt;
        EXPECT_NEAR(game.beatReferenceTime().value, c.barStart + 0.040 + 4.0, 1e-5) << c.seenAt;
    }
}

TEST_F(BeatGrid, SeveralPendingResetsAllApplyAndTheLastOneStands) {
    StartSong(16.0);
    AudioAt(2.0);
    contexts.command.CreateEntity()->AddResetBeatTime(BeatTime(0, 1, 1));
    contexts.command.CreateEntity()->AddResetBeatTime(BeatTime(1, 1, 1));
    game.ReplaceBeatTime(BeatTime(2, 1, 1));
    Tick(resets);
    EXPECT_EQ(Now(), BeatTime(1, 1, 1));
    EXPECT_EQ(contexts.signal.GetGroup(SignalMatcher::BeatTimeWasReset()).count(), 2);
}
