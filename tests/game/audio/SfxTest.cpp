/*
 * Checks the path from a request for a sound to a voice of the effects view. A request is a
 * command entity that carries a clip name; SfxPlayer makes one, and so does the listener system on
 * a game over or a finished level. The playing system then finds the clip by name, starts it and
 * removes the entity, even when no clip matches.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/audio/PlaySfxSystem.h"
#include "game/audio/SfxListenerSystem.h"
#include "game/audio/SfxPlayer.h"
#include "tests/game/audio/AudioFixture.h"

using namespace TestSupport;

namespace {

class SoundEffects : public AudioFixture, public ::testing::Test {
protected:
    // The listener goes first, so a request it raises is played and removed within the same frame.
    void Frame() {
        Tick(listener);
        Tick(player);
    }
    int Commands() { return static_cast<int>(contexts.command.GetEntities().size()); }

    SfxListenerSystem listener{contexts};
    PlaySfxSystem player{contexts};
};

}  // namespace

TEST_F(SoundEffects, APlayerRequestIsPlayedCentredAtItsVolumeAndConsumed) {
    SfxPlayer& button = scene.CreateObject("Button").AddBehaviour<SfxPlayer>("coin2", contexts);
    button.Play();
    // Play leaves only a request behind; the voice starts when the systems run.
    ASSERT_EQ(Commands(), 1);
    EXPECT_EQ(contexts.command.GetEntities()[0]->playSfx().name, "coin2");
    Frame();
    const Engine::AudioVoice& voice = effects().voices()[0];
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.clip(), &coin);
    EXPECT_FLOAT_EQ(voice.volume(), 0.5f);
    EXPECT_FLOAT_EQ(voice.pan(), 0.0f);
    EXPECT_EQ(Commands(), 0);
}

TEST_F(SoundEffects, AnUnknownNameIsLoggedAndConsumedAndNothingPlays) {
    Engine::LogCapture log;
    contexts.command.CreateEntity()->AddPlaySfx("Coin2");  // names are exact
    Frame();
    EXPECT_TRUE(log.Contains("AudioClip not found: Coin2"));
    EXPECT_EQ(Commands(), 0);
    for (const auto& voice : effects().voices()) {
        EXPECT_FALSE(voice.IsPlaying());
    }
}

TEST_F(SoundEffects, GameOverPlaysFailThenExplosionAndAFinishedLevelTheFanfare) {
    game.SetGameOver(BeatTime(3, 2, 1));
    Frame();
    const auto& voices = effects().voices();
    EXPECT_EQ(voices[0].clip(), &fail);
    EXPECT_EQ(voices[1].clip(), &explosion);
    EXPECT_TRUE(voices[0].IsPlaying() && voices[1].IsPlaying());
    EXPECT_FALSE(voices[2].IsPlaying());
    EXPECT_EQ(Commands(), 0);

    game.isLevelFinished(true);
    Frame();
    // Nothing is rendered between the two frames, so fail and explosion still hold the first two
    // voices. The game over is still set but is not played again, which leaves the third voice for
    // the fanfare.
    EXPECT_EQ(voices[2].clip(), &finish);
    EXPECT_TRUE(voices[2].IsPlaying());
}
