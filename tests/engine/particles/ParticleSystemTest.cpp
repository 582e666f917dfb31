/*
 * Steps particle emitters with fixed time steps and checks how many particles live, where they fly
 * and when an emitter stops. The fixture hands out emitters that are stopped and empty, so a test
 * puts its settings in first and then calls Play or Emit to bring particles into being. Simulate
 * moves time on, and the particle count and the particle list are read back. The last test leaves
 * play-on-awake on and lets the frame loop do the stepping, which also covers switching the object
 * off and on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace Brindlewood::Engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        scene = std::make_unique<Scene>(services);
        loop = std::make_unique<FrameLoop>(*scene);
    }

    // An emitter that does not play by itself, on a new object.
    ParticleSystem& Emitter(const char* name = "Sparks") {
        // The object is made in the fixture's scene, but the tests that use it step the emitter
        // themselves and don't run the frame loop, so time passes for it only through Simulate.
        SceneObject& o = scene->CreateObject(name);
        auto& emitter = o.AddBehaviour<ParticleSystem>();
        // Clearing the flag keeps a later awake from starting it, and Stop(true) ends and empties
        // whatever may have begun while the behaviour was being added.
        emitter.SetPlayOnAwake(false);
        emitter.Stop(true);
        return emitter;
    }

    // The order of these members matters: they are destroyed in reverse, so the loop goes before
    // the scene it was built on, and the scene before its services.
    HeadlessServices services;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
};

struct CountCase {
    const char* name;
    int burst;
    float rate;
    float lifetime;
    int maxParticles;
    int steps;  // of 0.1 s
    int expected;
};

TEST_F(ParticleSystemTest, BurstRateLifetimeAndCapDecideHowManyAreAlive) {
    // Worked rows: 25 per second is 2.5 a step, so 25 after ten steps needs the halves kept from
    // step to step. 5 per second over 0.3 s makes 1.5, of which one whole particle is out. Burst
    // and rate give 10 + 20 × 0.5 = 20. In the cap row the burst of 50 alone is already over 40.
    const CountCase cases[] = {
        {"the burst comes at once", 10, 0.0f, 5.0f, 1000, 1, 10},
        {"the burst comes once", 10, 0.0f, 5.0f, 1000, 10, 10},
        {"a rate of 25 per second over 1 s", 0, 25.0f, 5.0f, 1000, 10, 25},
        {"fractions carry over: 5 per second over 0.3 s", 0, 5.0f, 5.0f, 1000, 3, 1},
        {"burst and rate", 10, 20.0f, 5.0f, 1000, 5, 20},
        {"the burst dies after its lifetime", 10, 0.0f, 0.35f, 1000, 5, 0},
        // Emitted 10 per step, alive 0.25 s: those of the last three steps remain (ages 0 to 0.2).
        {"a steady state", 0, 100.0f, 0.25f, 1000, 20, 30},
        {"never more than the cap", 50, 100.0f, 5.0f, 40, 10, 40},
    };
    for (const CountCase& c : cases) {
        // A new emitter for each row, so no particles and no carried fraction reach the next one.
        ParticleSystem& e = Emitter(c.name);
        e.SetBurstCount(c.burst);
        e.SetEmissionRate(c.rate);
        e.SetStartLifetime(MinMaxFloat::Constant(c.lifetime));
        e.SetMaxParticles(c.maxParticles);
        e.Play();
        // Many short steps rather than one long one, since carried fractions and deaths part-way
        // show only across steps.
        for (int i = 0; i < c.steps; ++i) {
            e.Simulate(0.1f);
        }
        EXPECT_EQ(e.particleCount(), c.expected) << c.name;
    }
}

TEST_F(ParticleSystemTest, PlayStopAndIsPlaying) {
    ParticleSystem& e = Emitter();
    e.SetBurstCount(5);
    e.SetEmissionRate(10.0f);
    e.SetStartLifetime(MinMaxFloat::Constant(1.0f));
    EXPECT_FALSE(e.isPlaying());
    // Time passing before Play must neither emit nor save up emission for later, or the count of
    // 10 below would be higher.
    e.Simulate(0.5f);
    EXPECT_EQ(e.particleCount(), 0) << "nothing before Play";

    e.Play();
    e.Play();  // no second burst
    EXPECT_TRUE(e.isPlaying());
    // 5 from the burst and 10 × 0.5 = 5 from the rate make 10; a second burst would make it 15.
    e.Simulate(0.5f);
    EXPECT_EQ(e.particleCount(), 10);

    e.Stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.IsAlive()) << "the particles fly on";
    // Now 0.9 s after Play, so even the burst is younger than its lifetime of 1 s. The next 0.7 s
    // brings the youngest particles to at least 1.1 s, and all are gone.
    e.Simulate(0.4f);
    EXPECT_EQ(e.particleCount(), 10) << "no new ones";
    e.Simulate(0.7f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.IsAlive());

    e.Play();
    // The burst of 5 and 10 × 0.1 = 1 by rate. Without a restart there would be just the one.
    e.Simulate(0.1f);
    EXPECT_EQ(e.particleCount(), 6) << "playing again starts with the burst";
    // With true the living particles go at once, unlike the plain Stop above, which lets them live
    // out their time.
    e.Stop(true);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleSystemTest, AnEmitterThatDoesNotLoopStopsOnceItsEmissionIsOverAndItsLastDied) {
    struct Case {
        const char* name;
        bool looping;
        float duration;
        int burst;
        float rate;
        float lifetime;
        int stopsAtStep;  // of 0.125 s; 0: plays on
    };
    // Steps of 0.125 s are exact in binary, so ages and emission times add up without rounding,
    // and a rate of 8 gives exactly one particle a step.
    const Case cases[] = {
        // Emitted in step 1, the burst dies in step 4 (age 0.375).
        {"a burst alone", false, 0.0f, 5, 0.0f, 0.3f, 4},
        // One a step up to 0.5 s; the last, of step 4, dies in step 7.
        {"a burst and half a second of emission", false, 0.5f, 5, 8.0f, 0.3f, 7},
        {"nothing to emit", false, 0.0f, 0, 0.0f, 1.0f, 1},
        {"a looping burst plays on with nothing left alive", true, 0.0f, 5, 0.0f, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& e = Emitter(c.name);
        e.SetLooping(c.looping);
        e.SetDuration(c.duration);
        e.SetBurstCount(c.burst);
        e.SetEmissionRate(c.rate);
        e.SetStartLifetime(MinMaxFloat::Constant(c.lifetime));
        e.Play();
        int stoppedAt = 0;
        // Ends at the first step that finds the emitter stopped, or after 20 steps (2.5 s), which
        // leaves stoppedAt at 0 for the looping row.
        for (int step = 1; step <= 20 && stoppedAt == 0; ++step) {
            e.Simulate(0.125f);
            if (!e.isPlaying()) {
                stoppedAt = step;
                EXPECT_EQ(e.particleCount(), 0);
            }
        }
        EXPECT_EQ(stoppedAt, c.stopsAtStep);
        if (stoppedAt > 0) {
            e.Play();
            e.Simulate(0.125f);
            // One step after the restart: 5, then 5 + 8 × 0.125 = 6, then 0 for the row with
            // nothing to emit.
            EXPECT_EQ(e.particleCount(), c.burst + (c.rate > 0.0f ? 1 : 0))
                << "stopped by itself, it plays again from the burst";
        }
    }

    ParticleSystem& e = Emitter("Long-lived");
    e.SetLooping(false);
    e.SetDuration(0.5f);
    e.SetEmissionRate(8.0f);
    e.SetStartLifetime(MinMaxFloat::Constant(10.0f));
    e.Play();
    // 12 steps are 1.5 s, three times the duration, yet only 8 × 0.5 = 4 particles come out. Their
    // lifetime of 10 s then keeps the emitter playing.
    for (int step = 0; step < 12; ++step) {
        e.Simulate(0.125f);
    }
    EXPECT_EQ(e.particleCount(), 4) << "emits for its duration only";
    EXPECT_TRUE(e.isPlaying()) << "while its particles live";
}

TEST_F(ParticleSystemTest, StartSettingsAreConstantOrDrawnBetweenTwoValues) {
    ParticleSystem& e = Emitter();
    const Color a{1, 0, 0, 1};
    const Color b{0, 0, 1, 0.5f};
    e.SetStartColor(MinMaxColor::Between(a, b));
    e.SetStartSpeed(MinMaxFloat::Between(2.0f, 4.0f));
    e.SetStartLifetime(MinMaxFloat::Constant(3.0f));
    // Emit works without Play, and with no Simulate after it the particles are read just as they
    // were drawn.
    e.Emit(200);
    ASSERT_EQ(e.particleCount(), 200);
    // Each extreme starts at or beyond the far end of its range, so the particles themselves set
    // it.
    float lowestSpeed = 10.0f;
    float highestSpeed = 0.0f;
    float lowestRed = 1.0f;
    float highestRed = 0.0f;
    for (const ParticleSystem::Particle& p : e.particles()) {
        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        lowestSpeed = std::min(lowestSpeed, speed);
        highestSpeed = std::max(highestSpeed, speed);
        lowestRed = std::min(lowestRed, p.color.r);
        highestRed = std::max(highestRed, p.color.r);
        // One draw t must serve all channels: red is 1 - t, blue is t and alpha is 1 - 0.5t. With
        // t = 0.4 that is 0.6, 0.4 and 0.8. Separate draws per channel would break these sums.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f) << "a point between the two colours";
        EXPECT_NEAR(p.color.a, 1.0f - 0.5f * p.color.b, 1e-5f);
        EXPECT_FLOAT_EQ(p.lifetime, 3.0f);
    }
    EXPECT_GE(lowestSpeed, 2.0f - 1e-4f);
    EXPECT_LE(highestSpeed, 4.0f + 1e-4f);
    // The limits mark off the outer tenth of each range. With 200 even draws, missing a tenth has
    // a chance of about 0.9 to the power 200, which is practically nil.
    EXPECT_LT(lowestSpeed, 2.2f) << "spread over the range";
    EXPECT_GT(highestSpeed, 3.8f);
    EXPECT_LT(lowestRed, 0.1f);
    EXPECT_GT(highestRed, 0.9f);

    ParticleSystem& constant = Emitter("Constant");
    constant.SetStartColor(MinMaxColor::Constant(a));
    constant.SetStartSpeed(MinMaxFloat::Constant(3.0f));
    constant.Emit(20);
    for (const ParticleSystem::Particle& p : constant.particles()) {
        EXPECT_EQ(p.color, a);
        // The speed is worked out from the velocity's two parts, so it needs a tolerance, while
        // the colour is compared exactly.
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 3.0f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, ParticlesFlyFromWhereTheEmitterWasInStraightLines) {
    ParticleSystem& e = Emitter();
    e.object().SetPosition({2, 3, 0});
    e.SetStartSpeed(MinMaxFloat::Constant(1.0f));
    // Equal ends of the arc leave no room for a random direction, so the path can be worked out.
    e.SetArc(90.0f, 90.0f);  // straight up
    e.Emit(1);
    e.object().SetPosition({-5, -5, 0});  // they stay where they were emitted
    e.Simulate(0.5f);
    const ParticleSystem::Particle& p = e.particles()[0];
    EXPECT_NEAR(p.position.x, 2.0f, 1e-5f);
    // 3 + 1 × 0.5 = 3.5. A particle tied to its emitter would be near (-5, -4.5) instead.
    EXPECT_NEAR(p.position.y, 3.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Radius and speed range bring chance into where a particle starts and how fast it flies; the
    // 0.3 s step makes the speed show in the position too.
    auto positions = [&](ParticleSystem& e) {
        e.SetShapeRadius(2.0f);
        e.SetStartSpeed(MinMaxFloat::Between(0.0f, 5.0f));
        e.Emit(20);
        e.Simulate(0.3f);
        std::vector<float> out;
        for (const ParticleSystem::Particle& p : e.particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    ParticleSystem& a = Emitter("A");
    ParticleSystem& b = Emitter("B");
    ParticleSystem& c = Emitter("C");
    // Seeds are set before the first particle is drawn. If the emitters shared one generator, B
    // would carry on from where A left off and not repeat its numbers.
    a.SetSeed(42);
    b.SetSeed(42);
    c.SetSeed(43);
    const std::vector<float> first = positions(a);
    // Compared exactly and in order: the same draws through the same arithmetic give the same
    // bits.
    EXPECT_EQ(positions(b), first);
    EXPECT_NE(positions(c), first);
}

TEST_F(ParticleSystemTest, TheFrameLoopStepsEmittersThatAreActive) {
    SceneObject& o = scene->CreateObject("Scenery");
    auto& e = o.AddBehaviour<ParticleSystem>();  // plays on awake
    // Set after the behaviour was added but before the first frame, and still in time: 4 + 10 ×
    // 0.1 = 5.
    e.SetBurstCount(4);
    e.SetEmissionRate(10.0f);
    e.SetStartLifetime(MinMaxFloat::Constant(10.0f));
    loop->RunFrame(0.1f);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 5);

    o.SetActive(false);
    // Checked before another frame runs, so the clearing has to happen inside SetActive itself.
    EXPECT_EQ(e.particleCount(), 0) << "deactivated: stopped and cleared";
    loop->RunFrame(0.1f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());

    // Becoming active again counts as a fresh start, burst included; merely resuming would give 1.
    o.SetActive(true);
    loop->RunFrame(0.1f);
    EXPECT_EQ(e.particleCount(), 5) << "plays from the start again";
}

}  // namespace
