/*
 * Checks how the current song gets from its initial request to a looping voice of the music view.
 * Initialize picks the song and leaves a ScheduleSong request that waits out a delay; once the
 * wait has run down, the scheduling system starts the track ahead on the audio clock and records
 * its times in SongTime.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/actions/UpdateWaitSystem.h"
#include "game/audio/InitSongSystem.h"
#include "game/audio/ScheduleSongSystem.h"
#include "tests/game/audio/AudioFixture.h"

using namespace TestSupport;

namespace {

class SongScheduling : public AudioFixture, public ::testing::Test {
protected:
    // One frame of the systems involved, in pipeline order.
    void Frame(float time, float delta) {
        At(time, delta);
        // Waits run down before scheduling, so the frame that ends the delay also schedules the
        // song.
        Tick(waits);
        Tick(schedule);
    }

    InitSongSystem init{contexts};
    UpdateWaitSystem waits{contexts};
    ScheduleSongSystem schedule{contexts};
};

}  // namespace

TEST_F(SongScheduling, TheTrackIsScheduledAfterTheDelayAheadOnTheAudioClockAndTheLoopIsCounted) {
    init.Initialize();
    EXPECT_EQ(game.currentSong().name, "velmora");
    Frame(0.3f, 0.3f);
    EXPECT_FALSE(game.hasSongTime()) << "preScheduleDelay is 0.5 s";
    const Engine::AudioVoice& voice = music().voices()[0];
    EXPECT_FALSE(voice.IsPlaying());

    game.ReplaceDspTime(2.25);
    Frame(0.6f, 0.3f);
    ASSERT_TRUE(game.hasSongTime());
    EXPECT_DOUBLE_EQ(game.songTime().duration, 1.0);  // 48000 frames at 48 kHz
    // The first start is recorded as the next loop: 1.0 s after the audio clock's 2.25.
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopDspTime, 2.25 + 1.0);
    // Added in single precision and widened afterwards; a sum in doubles would differ in its last
    // digits.
    EXPECT_DOUBLE_EQ(game.songTime().nextLoopRealTime, static_cast<double>(0.6f + 1.0f));
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.clip(), &track);
    EXPECT_FLOAT_EQ(voice.volume(), 1.0f);
    EXPECT_FLOAT_EQ(voice.pan(), 0.0f);
    EXPECT_TRUE(game.GetGroup(GameMatcher::ScheduleSong()).GetEntities().empty())
        << "the request is consumed";

    // It starts on the sample of 3.25 s and then loops without end.
    const std::vector<float> out = Render(48000 * 6);
    EXPECT_EQ(Engine::Testing::FirstSoundingFrame(out), 156000);
    // Two samples per frame, two full loops and 17 frames after the start: far beyond the track's
    // single second.
    EXPECT_NE(out[2 * (156000 + 48000 * 2 + 17)], 0.0f);
}

TEST_F(SongScheduling, AnUnknownSongIsLoggedAndNeverScheduled) {
    init.Initialize();
    // Replaced after Initialize, so the request is pending and the lookup fails only when the
    // delay of 0.5 s is over.
    game.ReplaceCurrentSong("nocturne");
    Engine::LogCapture log;
    Frame(1.0f, 1.0f);
    EXPECT_TRUE(log.Contains("SongConfig not found: nocturne"));
    EXPECT_FALSE(game.hasSongTime());
    EXPECT_FALSE(music().voices()[0].IsPlaying());
}
