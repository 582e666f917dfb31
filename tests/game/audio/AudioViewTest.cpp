/*
 * Checks how an audio view ties a pool of voices to its game entity and hands those voices out to
 * clips. The tests use the fixture's three views, or one built here with three voices, and read
 * results from the voices' state and from the samples of the offline mix. Rendering moves the
 * audio clock on, so it decides which clips have ended and which still wait to start.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/audio/AudioFixture.h"

using namespace TestSupport;

namespace {

class AudioViews : public AudioFixture, public ::testing::Test {};

}  // namespace

TEST_F(AudioViews, EachViewMakesItsEntityWithItsRoleAndTheMusicLoops) {
    const struct {
        const char* name;
        AudioView::Type type;
        size_t voices;
        bool loops;
    } cases[] = {
        {"Music", AudioView::Type::Music, kMusicVoices, true},
        {"Notes", AudioView::Type::Notes, kNotesVoices, false},
        {"Sfx", AudioView::Type::Sfx, kSfxVoices, false},
    };
    for (const auto& c : cases) {
        AudioView& view = View(c.name);
        EXPECT_EQ(view.audioType(), c.type);
        ASSERT_EQ(view.voices().size(), c.voices);
        EXPECT_EQ(view.voices()[0].loop(), c.loops) << c.name;
        GameEntity* e = view.entity();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->audioView().value, &view);
        EXPECT_EQ(e->isMusicAudio(), c.type == AudioView::Type::Music) << c.name;
        EXPECT_EQ(e->isNotesAudio(), c.type == AudioView::Type::Notes) << c.name;
        EXPECT_EQ(e->isSfxAudio(), c.type == AudioView::Type::Sfx) << c.name;
    }
    // An empty pool is refused at construction: a full view cuts off its first voice, so it needs
    // at least one.
    EXPECT_THROW(AudioView(AudioView::Type::Sfx, {}, contexts), std::invalid_argument);
}

TEST_F(AudioViews, AClipTakesTheFirstFreeVoiceAndAFullPoolCutsOffVoiceOne) {
    std::vector<Engine::AudioVoice> pool;
    for (int i = 0; i < 3; ++i) {
        pool.push_back(audio.CreateVoice(Engine::AudioBus::Effects));
    }
    AudioView& view = scene.CreateObject("Three").AddBehaviour<AudioView>(
        AudioView::Type::Sfx, std::move(pool), contexts);
    const auto& voices = view.voices();
    view.Play(&fail, 1.0f, 0.0f);
    view.PlayScheduled(&explosion, 5.0, 1.0f, 0.0f);  // waiting to start counts as playing
    // Asking for a voice does not claim it, so the Play below still lands on voices[2].
    EXPECT_EQ(&view.GetVoice(), &voices[2]);
    view.Play(&coin, 1.0f, 0.0f);
    EXPECT_EQ(voices[0].clip(), &fail);
    EXPECT_EQ(voices[1].clip(), &explosion);
    EXPECT_EQ(voices[2].clip(), &coin);

    // 512 frames are far fewer than a clip's 4800, so no voice has come free yet.
    Render(512);
    view.Play(&scoring, 0.5f, -1.0f);  // all three busy: the first is cut off
    EXPECT_EQ(voices[0].clip(), &scoring);
    EXPECT_FLOAT_EQ(voices[0].volume(), 0.5f);
    EXPECT_FLOAT_EQ(voices[0].pan(), -1.0f);
    EXPECT_EQ(voices[1].clip(), &explosion);
    EXPECT_TRUE(voices[1].IsPlaying());
    EXPECT_EQ(voices[2].clip(), &coin);

    Render(48000);  // the short clips end; the pool frees up in order again
    EXPECT_EQ(&view.GetVoice(), &voices[0]);
}

TEST_F(AudioViews, StopSilencesSoundingAndScheduledVoices) {
    notes().Play(&c4, 1.0f, 0.0f);
    // Due at 0.5 s, while 1024 frames reach only about 0.02 s: Stop meets one sounding voice and
    // one still waiting.
    notes().PlayScheduled(&e4, 0.5, 1.0f, 0.0f);
    Render(1024);
    notes().Stop();
    for (const auto& voice : notes().voices()) {
        EXPECT_FALSE(voice.IsPlaying());
    }
    const std::vector<float> out = Render(48000);
    // The mix holds two samples per frame, so 2 * 96 skips 96 frames, which is 2 ms at 48 kHz.
    EXPECT_EQ(Engine::Testing::FirstSoundingFrame(std::span(out).subspan(2 * 96)), -1)
        << "silent after the 2 ms fade";
}
