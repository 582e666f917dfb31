/*
 * Gives the scenery's particle views emitters in a headless scene, sets a temperature, and reads
 * back the emitter settings that result. Each view holds rows of settings with a temperature
 * threshold, but they differ in how they pick: the fireworks settle on one row, while stars and
 * streams apply the reached rows in order, so the last one shows. Two tests go on to pulse the
 * fireworks and count which emitters play, one of them stepping the particles frame by frame.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/FireworkParticlesView.h"
#include "game/effects/FishParticlesView.h"
#include "game/effects/SpaceParticlesTemperatureView.h"
#include "game/effects/StreamParticlesTemperatureView.h"
#include "game/scene/Worlds.h"

namespace {

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;
using Engine::Color;
using Engine::ParticleSystem;

class Scenery : public ::testing::Test {
protected:
    // Play on awake is off, so an emitter stays idle until a test or a view starts it. The scene
    // owns it, which keeps the reference good for the whole test.
    ParticleSystem& Emitter() {
        auto& particles = scene.CreateObject("Emitter").AddBehaviour<ParticleSystem>();
        particles.SetPlayOnAwake(false);
        return particles;
    }
    // Declared before the scene, which is built on it, and therefore destroyed after it.
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
};

using Firework = FireworkParticlesView::ParticleConfig;

TEST_F(Scenery, AFireworkTakesTheHighestThresholdReachedAndNeverALaterEqualOrLowerOne) {
    struct Case {
        std::vector<Firework> configs;
        float temperature;
        int chosen;
    };
    // A row is threshold, speed, number of particles. The first row stands unless a later one is
    // both reached and has a higher threshold, so at -1 the first row is still used although its
    // threshold of 0 is not reached.
    const std::vector<Firework> ascending{{0.0f, 1, 10}, {0.5f, 2, 20}, {0.8f, 3, 30}};
    // The first row's 0.8 is already the highest here, so no later row can replace it, not even at
    // 0.6, where 0.5 is reached and 0.8 is not.
    const std::vector<Firework> shuffled{{0.8f, 3, 30}, {0.0f, 1, 10}, {0.5f, 2, 20}};
    // At 0.7 the second row's 0.5 beats 0.2, but the third row only equals it, so the second
    // stays.
    const std::vector<Firework> ties{{0.2f, 1, 10}, {0.5f, 2, 20}, {0.5f, 3, 30}};
    const Case cases[] = {
        {ascending, 0.3f, 0}, {ascending, 0.5f, 1}, {ascending, 0.95f, 2}, {ascending, -1.0f, 0},
        {shuffled, 0.1f, 0},  {shuffled, 0.6f, 0},  {shuffled, 0.9f, 0},   {ties, 0.7f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        FireworkParticlesView view({{&Emitter()}, c.configs, {Color::White()}});
        // The particle numbers differ within each list, so comparing them is enough to tell which
        // row was picked.
        EXPECT_EQ(view.GetConfig(c.temperature).nParticles,
                  c.configs[static_cast<size_t>(c.chosen)].nParticles);
    }
}

TEST_F(Scenery, AFireworkBurstsFromAnIdleEmitterInOneOfItsColours) {
    ParticleSystem& busyA = Emitter();
    ParticleSystem& idle = Emitter();
    ParticleSystem& busyB = Emitter();
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    auto& view =
        scene.CreateObject("Fireworks")
            .AddBehaviour<FireworkParticlesView>(FireworkParticlesView::Fields{
                {&busyA, &idle, &busyB}, {{0.0f, 2.0f, 12}, {0.5f, 6.0f, 40}}, {red, blue}});
    view.SetTemperature(0.7f);
    // The settings go to every emitter at once, busy or not, so whichever one is picked later is
    // ready to burst.
    for (ParticleSystem* p : {&busyA, &idle, &busyB}) {
        EXPECT_EQ(p->startSpeed().max, 6.0f);
        EXPECT_EQ(p->burstCount(), 40);
    }
    // No frame is stepped in this test, so these two do not run out by themselves.
    busyA.Play();
    busyB.Play();
    // A miss has a chance of 16/81, about 0.2, so some 40 of the 50 counts should start the idle
    // emitter. The bound of 35 leaves room for chance.
    int idleStarts = 0;
    for (int i = 0; i < 50; ++i) {
        idle.Stop(true);
        view.Pulse(0.5f);
        idleStarts += idle.isPlaying() ? 1 : 0;
        const Color c = idle.startColor().max;
        // The colour is looked at only when the emitter was started on this count.
        EXPECT_TRUE(!idle.isPlaying() || c == red || c == blue);
    }
    // Four picks find the idle one but for (2/3)^4 of the counts.
    EXPECT_GT(idleStarts, 35);
    EXPECT_TRUE(busyA.isPlaying() && busyB.isPlaying());
}

TEST_F(Scenery, TheFireworksLauncherOfAFinishedBurstIsIdleAgain) {
    WorldsConfig worlds;
    worlds.worlds.push_back({"fireworks", "Fireworks", nullptr, nullptr, true, true});
    BuildWorlds(scene, worlds);
    Engine::SceneObject& root = scene.Instantiate("Fireworks Scenery");
    auto* view = root.GetBehaviour<FireworkParticlesView>();
    ASSERT_NE(view, nullptr);
    std::vector<ParticleSystem*> launchers;
    root.GetBehavioursInChildren(launchers);
    // With a single launcher, a burst longer than a count would leave nothing idle to pick.
    ASSERT_GT(launchers.size(), 1u);
    auto playing = [&] {
        int n = 0;
        for (const ParticleSystem* p : launchers) {
            n += p->isPlaying() ? 1 : 0;
        }
        return n;
    };
    services.random.Seed(5);
    view->SetTemperature(1.0f);
    // A burst on every count at 120 bpm, 60 frames a second. A burst outlives a count or two,
    // so there is always a launcher at rest; one that starts a busy one over adds none.
    int ontoIdle = 0;
    const int counts = 80;
    for (int count = 0; count < counts; ++count) {
        // Pulse adds one to the number playing only if it starts a launcher at rest, so comparing
        // before and after tells the two cases apart. The 30 frames that follow make up the 0.5
        // seconds of one count.
        const int before = playing();
        view->Pulse(0.5f);
        ontoIdle += playing() > before ? 1 : 0;
        for (int frame = 0; frame < 30; ++frame) {
            ParticleSystem::StepAll(scene, 1.0f / 60.0f);
        }
    }
    EXPECT_GT(ontoIdle, counts * 8 / 10);
    // Two seconds with no further pulse, enough for the last bursts to end.
    for (int frame = 0; frame < 120; ++frame) {
        ParticleSystem::StepAll(scene, 1.0f / 60.0f);
    }
    EXPECT_EQ(playing(), 0) << "every burst has died down";
}

TEST_F(Scenery, TheShoalUsesTheReachedConfigurationsSpeedLifetimeAndRate) {
    ParticleSystem& fish = Emitter();
    FishParticlesView view(&fish, {{0.0f, 0.5f, 10, 3}, {0.6f, 1.5f, 6, 9}});
    view.SetTemperature(0.2f);
    EXPECT_EQ(fish.startSpeed().max, 0.5f);
    EXPECT_EQ(fish.startLifetime().max, 10.0f);
    EXPECT_EQ(fish.emissionRate(), 3.0f);
    // Exactly on the second threshold, which counts as reached.
    view.SetTemperature(0.6f);
    EXPECT_EQ(fish.startSpeed().max, 1.5f);
    EXPECT_EQ(fish.startLifetime().max, 6.0f);
    EXPECT_EQ(fish.emissionRate(), 9.0f);
}

TEST_F(Scenery, StarsAndStreamsApplyEveryReachedThresholdInOrderAndKeepTheirSettingsBelowAll) {
    const Color a{0.1f, 0.1f, 0.1f, 1}, b{0.2f, 0.2f, 0.2f, 1}, c{0.8f, 0.8f, 0.8f, 1},
        d{0.9f, 0.9f, 0.9f, 1};
    ParticleSystem& stars = Emitter();
    SpaceParticlesTemperatureView space(&stars, {{0.3f, a, b, 5.0f}, {0.5f, c, d, 20.0f}});
    // A value that is in neither row, so finding it again shows the view left the emitter alone.
    stars.SetEmissionRate(1.0f);
    space.SetTemperature(0.1f);
    EXPECT_EQ(stars.emissionRate(), 1.0f) << "below every threshold";
    space.SetTemperature(0.7f);
    EXPECT_EQ(stars.emissionRate(), 20.0f);
    EXPECT_EQ(stars.startColor().min, c);
    EXPECT_EQ(stars.startColor().max, d);
    // Going back down from 0.7 brings the first row back: 0.3 is reached and 0.5 no longer is.
    space.SetTemperature(0.4f);
    EXPECT_EQ(stars.emissionRate(), 5.0f);

    ParticleSystem& stream = Emitter();
    // After the threshold and two colours, a row gives lowest speed, highest speed, rate and
    // lifetime. At 0.9 both rows are reached and the second, applied last, shows: speed 5 to 8,
    // rate 12, lifetime 1.5.
    StreamParticlesTemperatureView view(
        &stream, {{0.0f, a, b, 1.0f, 2.0f, 4.0f, 3.0f}, {0.5f, c, d, 5.0f, 8.0f, 12.0f, 1.5f}});
    view.SetTemperature(0.9f);
    EXPECT_EQ(stream.startColor().min, c);
    EXPECT_EQ(stream.startSpeed().min, 5.0f);
    EXPECT_EQ(stream.startSpeed().max, 8.0f);
    EXPECT_EQ(stream.startLifetime().max, 1.5f);
    EXPECT_EQ(stream.emissionRate(), 12.0f);
}

}  // namespace
