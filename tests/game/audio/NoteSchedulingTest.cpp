/*
 * Checks how the targets on tiles become voices started at exact moments of the audio clock, and
 * how those voices are silenced. A test places tiles, sets the frame clock with At and the audio
 * clock through the game's DspTime, then ticks the scheduling system. The outcome is read from the
 * tile's ScheduledNote and Wait, from the voices of the notes view and from the first sounding
 * frame of the mix. Nothing runs by itself: the wait and cancel systems act only in the tests that
 * tick them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"
#include "game/actions/UpdateWaitSystem.h"
#include "game/audio/CancelNotesSystem.h"
#include "game/audio/ScheduleNotesSystem.h"
#include "tests/game/audio/AudioFixture.h"

using namespace TestSupport;

namespace {

class NoteScheduling : public AudioFixture, public ::testing::Test {
protected:
    // The song is looked up by this name, and the base constructor has already put its config in
    // place.
    NoteScheduling() { game.SetCurrentSong("velmora"); }

    // A tile at column x whose fill has begun, holding a target at the position.
    GameEntity* Tile(int x, BeatTime time, std::string note = "C4") {
        GameEntity* tile = game.CreateEntity();
        tile->AddGridPosition(x, 1);
        tile->AddTarget(Target(time, x, 1, std::move(note)));
        tile->AddTileFillColor(Engine::Color(1, 0, 0, 1));
        return tile;
    }
    // A voice waiting for its start counts as playing, so notes show up here before anything is
    // rendered. The order is that of the pool, which is the order of scheduling while the pool is
    // free.
    std::vector<const Engine::AudioVoice*> Playing() {
        std::vector<const Engine::AudioVoice*> playing;
        for (const auto& voice : notes().voices()) {
            if (voice.IsPlaying()) {
                playing.push_back(&voice);
            }
        }
        return playing;
    }

    ScheduleNotesSystem schedule{contexts};
    CancelNotesSystem cancel{contexts};
    UpdateWaitSystem waits{contexts};
};

// Bar 6 at 120 bpm is frame time 10.0 s.
constexpr BeatTime kAtTen{6, 1, 1};

}  // namespace

TEST_F(NoteScheduling, TheNoteIsScheduledForItsMomentLessTheMusicOffset) {
    records.game.musicOffsetMs = -40;
    // The audio clock is deliberately far from the frame clock: only the lead of 0.54 s carries
    // over, so the note must start at 7.54 s and not near 10 s.
    game.ReplaceDspTime(7.0);
    GameEntity* tile = Tile(0, kAtTen);
    At(9.5f);
    Tick(schedule);
    const float s = 10.0f - 9.5f - (-40.0f / 1000.0f);  // 0.54 s, in single precision
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->clip(), &c4);
    EXPECT_FLOAT_EQ(Playing()[0]->volume(), 1.0f);
    ASSERT_TRUE(tile->hasScheduledNote());
    EXPECT_EQ(tile->scheduledNote().target, tile->target().value);
    ASSERT_TRUE(tile->hasWait());
    EXPECT_FLOAT_EQ(tile->wait().secondsRemaining, s);
    // Nothing has been mixed before, so frame numbers in this buffer are frames of the audio
    // clock. 7.6 s reaches just past the expected start.
    const std::vector<float> out = Render(Engine::AudioFrameAt(7.6));
    EXPECT_EQ(Engine::Testing::FirstSoundingFrame(out),
              Engine::AudioFrameAt(7.0 + static_cast<double>(s)));

    // The wait takes ScheduledNote away once the moment has come.
    At(9.5f + s, s);
    Tick(waits);
    EXPECT_FALSE(tile->hasScheduledNote());
}

TEST_F(NoteScheduling, OnlyNotesDueWithinTheHorizonAreScheduled) {
    const struct {
        float now;
        bool scheduled;
    } cases[] = {
        {8.5f, false},                   // 1.5 s ahead: later
        {8.75f, false},                  // 1.25 s
        {9.0f, true},                    // exactly postScheduleDelay ahead
        {9.9f, true},   {10.0f, false},  // due now: too late to schedule
        {10.2f, false},                  // already past
    };
    for (const auto& c : cases) {
        GameEntity* tile = Tile(1, kAtTen);
        At(c.now);
        Tick(schedule);
        EXPECT_EQ(tile->hasScheduledNote(), c.scheduled) << "at " << c.now;
        // Each case needs a fresh start: a note still scheduled for the same moment would keep the
        // next tile from getting one, and its voice would stay busy.
        tile->Destroy();
        notes().Stop();
    }
}

// Two tiles in different columns share one BeatTime, and just one of them gets the note; the test
// leaves open which. The tile a sixteenth later has a moment of its own and gets its own note.
TEST_F(NoteScheduling, OneNotePerGridPositionWhileItIsScheduled) {
    GameEntity* first = Tile(0, kAtTen, "E4");
    GameEntity* second = Tile(2, kAtTen, "G4");
    GameEntity* later = Tile(1, BeatTime(6, 1, 2), "C4");
    At(9.5f);
    Tick(schedule);
    // The second tick finds the moment already taken, so it adds no voice for the tile that was
    // left out.
    Tick(schedule);
    EXPECT_NE(first->hasScheduledNote(), second->hasScheduledNote());
    EXPECT_TRUE(later->hasScheduledNote());
    EXPECT_EQ(Playing().size(), 2u);
}

TEST_F(NoteScheduling, TheColumnsPanAcrossTheFieldAndAOneColumnGridIsCentred) {
    const struct {
        int x;
        int nX;
        float pan;
    } cases[] = {{0, 3, -0.6f}, {1, 3, 0.0f}, {2, 3, 0.6f}, {0, 1, 0.0f}, {1, 5, -0.3f}};
    // The pan runs evenly from -0.6 at the first column to 0.6 at the last. Column 1 of 5 is a
    // quarter of the way: -0.6 + 1.2 / 4 = -0.3. With one column there is no span to divide by,
    // and the pan is 0.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ScheduleNotesSystem::GetNotePanning(c.x, c.nX, 0.6f), c.pan)
            << c.x << " of " << c.nX;
    }
    Tile(2, kAtTen);
    At(9.5f);
    Tick(schedule);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0]->pan(), 0.6f);
}

TEST_F(NoteScheduling, AnUnknownNoteNamePlaysTheSongsFirstNote) {
    Tile(0, kAtTen, "tom_low");
    // One sixteenth later than the other tile, since two targets at the same moment would yield a
    // single note.
    Tile(1, BeatTime(6, 1, 2), "F#9");
    At(9.5f);
    Tick(schedule);
    ASSERT_EQ(Playing().size(), 2u);
    EXPECT_EQ(Playing()[0]->clip(), &tom);
    EXPECT_EQ(Playing()[1]->clip(), &c4);
}

TEST_F(NoteScheduling, AnUnknownSongIsLoggedEveryFrame) {
    game.ReplaceCurrentSong("nocturne");
    Tile(0, kAtTen);
    At(9.5f);
    Engine::LogCapture log;
    Tick(schedule);
    Tick(schedule);
    // The tile gets no ScheduledNote when the lookup fails, so the next tick tries again and logs
    // again.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.Contains("SongConfig not found: nocturne"));
    EXPECT_TRUE(Playing().empty());
}

// The whole way to the speaker: the note's first sample is the frame of its audio-clock time.
TEST_F(NoteScheduling, AScheduledNoteStartsOnTheExactSampleOfItsMoment) {
    // 512 * 30 = 15360 frames, and 15360 / 48000 = 0.32 s. The next buffer begins there, which is
    // why the same number is added back to the frame found in it.
    Render(512 * 30);  // the audio clock is at 0.32 s
    game.ReplaceDspTime(audio.dspTime());
    Tile(1, kAtTen);
    At(9.3f);
    Tick(schedule);
    const float s = 10.0f - 9.3f;
    const int64_t expected = Engine::AudioFrameAt(0.32 + static_cast<double>(s));
    const std::vector<float> out = Render(48000 * 2);
    EXPECT_EQ(Engine::Testing::FirstSoundingFrame(out) + 512 * 30, expected);
}

// Once the song runs, a note goes on the music's own sixteenth, counted from the sixteenth the
// audio clock is in (whose label is the current BeatTime), whatever the smoothed clock's jitter.
TEST_F(NoteScheduling, ANoteIsPlacedOnTheMusicsSixteenthOfItsTarget) {
    const struct {
        float musicOffsetMs;
        double intoSixteenth;  // the smoothed audio clock this frame, inside sixteenth (5, 3, 2)
    } cases[] = {{0.0f, 0.003}, {0.0f, 0.1}, {-40.0f, -0.04 + 0.01}};
    for (const auto& c : cases) {
        records.game.musicOffsetMs = c.musicOffsetMs;
        const int64_t mixed = audio.mixer().framesMixed();
        // The engine keeps running from case to case, so each one puts its music at a whole second
        // at least 1 s past what is already mixed. With nothing mixed this gives 1.0.
        const double passStart = std::ceil(static_cast<double>(mixed) / 48000.0) + 1.0;
        // The next loop is one duration of 16 s ahead, which places the start of the current pass
        // at passStart.
        game.ReplaceSongTime(16.0, passStart + 16.0, passStart + 16.0);
        // Sixteenth (5, 3, 2) lies 9 sixteenths into bar 5: two beats of four, plus one. In the
        // last case the label runs 40 ms ahead of the audio, so the clock is still 30 ms short of
        // that sixteenth.
        game.ReplaceDspTime(passStart + 9 * 0.125 + c.intoSixteenth);
        game.ReplaceBeatTime(BeatTime(5, 3, 2));
        game.ReplaceBeatReferenceTime(0.0f);
        // (6, 1, 1) is 7 sixteenths on from (5, 3, 2): at 10.0 on the frame clock.
        GameEntity* tile = Tile(0, kAtTen);
        At(9.5f);
        Tick(schedule);
        ASSERT_TRUE(tile->hasScheduledNote()) << c.intoSixteenth;
        // The same for all cases: 16 sixteenths of 0.125 s are 2 s after passStart, so neither the
        // jitter nor the music offset may move the note.
        const double music = passStart + (9 + 7) * 0.125;
        // Render counts from the frames already mixed, so they come off the end point here and go
        // back onto the frame found below.
        const std::vector<float> out = Render(Engine::AudioFrameAt(music + 0.5) - mixed);
        EXPECT_EQ(Engine::Testing::FirstSoundingFrame(out) + mixed, Engine::AudioFrameAt(music))
            << c.intoSixteenth;
        tile->Destroy();
        notes().Stop();
    }
}

TEST_F(NoteScheduling, AFailedTapOrAGameOverSilencesTheScheduledNotes) {
    for (int trigger = 0; trigger < 2; ++trigger) {
        GameEntity* tile = Tile(0, kAtTen);
        Tile(1, BeatTime(6, 1, 3));
        At(9.5f);
        Tick(schedule);
        ASSERT_EQ(Playing().size(), 2u);
        if (trigger == 0) {
            // Only this tile fails, yet the other tile's note has to fall silent too.
            tile->isTapFailed(true);
        } else {
            game.ReplaceGameOver(BeatTime(5, 4, 4));
        }
        Tick(cancel);
        EXPECT_TRUE(Playing().empty()) << trigger;
        // Two seconds reach past both notes' moments. Neither had begun to sound, so there is no
        // fade to skip and the whole buffer must be silent.
        const std::vector<float> out = Render(48000 * 2);
        EXPECT_EQ(Engine::Testing::FirstSoundingFrame(out), -1) << trigger;
        // Targets left from the first trigger, one with its failed tap, would otherwise take part
        // in the second pass.
        for (GameEntity* e : game.GetGroup(GameMatcher::Target()).GetEntities()) {
            e->Destroy();
        }
    }
}
