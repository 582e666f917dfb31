/*
 * Checks the glow that fades over each count, first alone and then on the tiles of a grid. A pulse
 * picks a start and an end alpha, and the frames after it move the sprite's alpha evenly from one
 * to the other without touching its colour. The single-glow tests call Pulse themselves; in the
 * grid, PulseSystem calls it when the BeatTime lands on a count.
 */
#include <gtest/gtest.h>

#include <set>

#include "../grid/GridScene.h"
#include "engine/runtime/HeadlessServices.h"
#include "game/effects/SpritePulserView.h"
#include "game/time/PulseSystem.h"

using namespace GridTest;

namespace {

// Either end of a fade may be lowered by the scatter, so a fade starts at 0.6 or 0.5 and ends at
// 0.2 or 0.1.
constexpr float kMax = 0.6f;
constexpr float kMin = 0.2f;
constexpr float kScatter = 0.1f;

// One glow on its own, pulsed by hand, frames of 1/100 s.
class SpritePulse : public ::testing::Test {
protected:
    SpritePulse() {
        // A fixed seed makes the scatter draw the same values on each run.
        services.random.Seed(11);
        scene.Load([&] {
            Engine::SceneObject& object = scene.CreateObject("Glow");
            sprite = &object.AddBehaviour<Engine::SpriteRenderer>();
            sprite->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
            pulser = &object.AddBehaviour<SpritePulserView>(SpritePulserView::Fields{
                .sprite = sprite, .maxAlpha = kMax, .minAlpha = kMin, .alphaScatter = kScatter});
        });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(0.01f);
        }
    }

    Engine::HeadlessServices services;

    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    Engine::SpriteRenderer* sprite = nullptr;
    SpritePulserView* pulser = nullptr;
};

}  // namespace

TEST_F(SpritePulse, IsOffUntilTheFirstCount) {
    Frames(3);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    // Setting alpha to 1 on the copy leaves only red, green and blue to compare.
    EXPECT_EQ(sprite->color().WithAlpha(1.0f), Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(SpritePulse, FadesFromItsMaximumToItsMinimumOverACount) {
    Frames(1);
    pulser->Pulse(0.5f);  // a count at 120 beats a minute
    // Read back from the view because the scatter makes them differ from pulse to pulse.
    const float start = pulser->startAlpha();
    const float end = pulser->endAlpha();
    // A frame of zero length applies the alpha without moving the fade on.
    loop.RunFrame(0.0f);  // the count's own frame shows its start
    EXPECT_FLOAT_EQ(sprite->alpha(), start);
    struct Sample {
        int frames;  // of 0.01 s, after the last sample
        float part;  // of the way from start to end
    };
    // The frames add up: 25 are half the count, 50 all of it, and 90 lie beyond it, where the
    // alpha must hold its end value. A fade from 0.6 to 0.1 would show 0.35 at the half.
    for (const Sample s : {Sample{25, 0.5f}, Sample{25, 1.0f}, Sample{40, 1.0f}}) {
        Frames(s.frames);
        EXPECT_NEAR(sprite->alpha(), start + (end - start) * s.part, 1e-4f) << s.part;
    }
    EXPECT_EQ(sprite->color().WithAlpha(1.0f), Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(SpritePulse, ScatterLowersEitherEndOrNeither) {
    std::set<float> starts;
    std::set<float> ends;
    // Enough pulses for both outcomes to turn up at both ends. A scatter spread over a range would
    // leave more than two values in a set.
    for (int i = 0; i < 64; ++i) {
        pulser->Pulse(0.5f);
        starts.insert(pulser->startAlpha());
        ends.insert(pulser->endAlpha());
    }
    EXPECT_EQ(starts, (std::set<float>{kMax - kScatter, kMax}));
    EXPECT_EQ(ends, (std::set<float>{kMin - kScatter, kMin}));
}

TEST_F(SpritePulse, APulseShorterThanAFrameEndsByTheNextFrame) {
    Frames(1);
    // One frame of 0.01 s is ten times this pulse, so the fade must stop at its end instead of
    // running past it.
    pulser->Pulse(0.001f);
    Frames(1);
    EXPECT_FLOAT_EQ(sprite->alpha(), pulser->endAlpha());
}

namespace {

class GridPulse : public GridScene, public ::testing::Test {};

}  // namespace

TEST_F(GridPulse, EveryTilesGlowPulsesOnEachCountOfTheMusic) {
    systems.Add<PulseSystem>(contexts);
    // A set counts a view once however many entities refer to it, so nine entries are nine
    // separate glows.
    std::set<IPulserView*> pulsers;
    for (GameEntity* e : game.GetGroup(GameMatcher::Pulser()).GetEntities()) {
        pulsers.insert(e->pulser().view);
    }
    EXPECT_EQ(pulsers.size(), 9u) << "one glow a tile";

    game.ReplaceBeatTime(BeatTime(1, 1, 2));  // between counts: nothing
    Frame();
    for (IPulserView* p : pulsers) {
        // The start alpha is 0 until a first pulse sets it, which makes it the sign of whether one
        // came. The cast holds only while the grid's pulsers are all SpritePulserViews.
        EXPECT_EQ(static_cast<SpritePulserView*>(p)->startAlpha(), 0.0f);
    }
    // The first sixteenth of a beat is a count, so this change reaches every glow.
    game.ReplaceBeatTime(BeatTime(1, 2, 1));
    Frame();
    for (IPulserView* p : pulsers) {
        EXPECT_GT(static_cast<SpritePulserView*>(p)->startAlpha(), 0.0f);
    }
}
