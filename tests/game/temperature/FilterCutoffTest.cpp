/*
 * Checks how a temperature becomes something heard or seen: a cutoff value on an audio mixer, and
 * a background colour on a camera. The fixture adds the filter view during the scene's load. Most
 * of its tests then call SetTemperature, advance the loop in 0.1 s frames and read the result back
 * from the view and the mixer. The colour tests run no frames, because a temperature set through
 * the composite must show on the camera at once, and the ramp itself is a static function of stops
 * and temperature.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/TemperatureViews.h"
#include "game/temperature/CameraTintTemperatureView.h"
#include "game/temperature/CompositeTemperatureView.h"
#include "game/temperature/FilterCutoffTemperatureView.h"

using namespace TestSupport;

namespace {

// The filter view in a headless scene on a mixer of its own; frames of 0.1 s.
class FilterCutoff : public ::testing::Test {
protected:
    // The body runs after all the members are initialised, so the nullptr initialiser of view
    // cannot overwrite the pointer stored here. The tests use view straight away, which requires
    // the load callback to have run by the time Load returns.
    FilterCutoff() {
        scene.Load([&] {
            view = &scene.CreateObject("Music Filter")
                        .AddBehaviour<FilterCutoffTemperatureView>(
                            FilterCutoffTemperatureView::Fields{
                                .mixer = &mixer,
                                .minCutoff = 500.0f,
                                .maxCutoff = 20000.0f,
                                .openFadeDuration = 1.0f,
                                .closeFadeDuration = 2.0f,
                                .defaultCutoff = 8000.0f,
                            },
                            contexts);
        });
    }
    // An ASSERT would not compile in a function that returns a value, so a failed lookup is
    // recorded as a test failure and the helper still returns.
    float Cutoff() const {
        float value = 0.0f;
        EXPECT_TRUE(mixer.GetFloat("Cutoff", value));
        return value;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(0.1f);
        }
    }

    // Declaration order matters: the scene is destroyed before the services, mixer and contexts
    // declared above it, so those outlive the view that was given the mixer and contexts. The loop
    // takes the scene and must therefore come after it.
    Contexts contexts;
    Engine::AudioMixer mixer;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    FilterCutoffTemperatureView* view = nullptr;
};

}  // namespace

TEST_F(FilterCutoff, StartsAtItsDefaultAndRegistersAsATemperatureView) {
    // No temperature has been set and no frame has run. The default of 8000 differs from both ends
    // of the range, so it cannot be confused with the cutoff for temperature 0 or 1.
    EXPECT_FLOAT_EQ(Cutoff(), 8000.0f);
    auto views = contexts.game.GetGroup(GameMatcher::TemperatureView()).GetEntities();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->temperatureView().value, view);
}

// The cutoff is min + (max - min) * t^4 with t held at 1 from above. At 0.5 that is 500 + 19500 *
// 0.0625 = 1718.75, and 1.5 gives the same 20000 as 1.0.
TEST_F(FilterCutoff, OpensWithTheFourthPowerOfTheTemperature) {
    struct Case {
        float temperature;
        float cutoff;
    };
    for (const Case c :
         {Case{0.0f, 500.0f}, Case{0.5f, 1718.75f}, Case{1.0f, 20000.0f}, Case{1.5f, 20000.0f}}) {
        EXPECT_FLOAT_EQ(view->CalculateCutoff(c.temperature), c.cutoff) << c.temperature;
    }
}

TEST_F(FilterCutoff, FadesUpQuicklyAndDownSlowly) {
    Frames(1);
    view->SetTemperature(1.0f);
    EXPECT_FLOAT_EQ(view->temperature(), 0.0f) << "the fade starts where the view was";
    Frames(5);
    EXPECT_NEAR(view->temperature(), 0.5f, 1e-4f);
    // Eleven frames make 1.1 s, past the 1 s opening fade, so rounding in the summed frame times
    // cannot leave the view just short of its target.
    Frames(6);
    EXPECT_FLOAT_EQ(view->temperature(), 1.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 20000.0f);

    view->SetTemperature(0.0f);  // closing takes two seconds
    // Half a second is a quarter of the 2 s closing fade, which brings the temperature from 1.0 to
    // 0.75. The mixer must follow the faded temperature through the same curve, not fade the
    // cutoff itself in a straight line.
    Frames(5);
    EXPECT_NEAR(view->temperature(), 0.75f, 1e-4f);
    EXPECT_NEAR(Cutoff(), view->CalculateCutoff(0.75f), 0.01f);
}

TEST_F(FilterCutoff, ANewTemperatureRestartsTheFadeFromTheLastValueApplied) {
    Frames(1);
    view->SetTemperature(1.0f);
    Frames(4);
    const float reached = view->temperature();
    EXPECT_NEAR(reached, 0.4f, 1e-4f);
    view->SetTemperature(0.2f);  // lower: the slow fade, from where it had got to
    EXPECT_FLOAT_EQ(view->temperature(), reached);
    // One second is half of the closing fade: from 0.4 towards 0.2 the view stands at 0.3. The
    // twenty frames after it run well past the end.
    Frames(10);
    EXPECT_NEAR(view->temperature(), reached + (0.2f - reached) * 0.5f, 1e-4f);
    Frames(20);
    EXPECT_FLOAT_EQ(view->temperature(), 0.2f);
}

TEST_F(FilterCutoff, AViewSwitchedOffStopsItsFadeWhereItWas) {
    Frames(1);
    view->SetTemperature(1.0f);
    Frames(3);
    view->SetEnabled(false);
    // Read after the switch-off, so this also holds if switching off were to change the value;
    // from here on neither the disabled frames nor the enabled ones may move it.
    const float reached = view->temperature();
    Frames(10);
    EXPECT_FLOAT_EQ(view->temperature(), reached);
    view->SetEnabled(true);
    Frames(10);
    EXPECT_FLOAT_EQ(view->temperature(), reached) << "the stopped fade does not come back";
}

TEST_F(FilterCutoff, AFadeOfNoLengthAppliesAtOnce) {
    FilterCutoffTemperatureView* instant = nullptr;
    // This scene has no frame loop, so a value that needed even one frame to arrive would fail the
    // test. Its view writes to the fixture's mixer, which is why Cutoff() can read the result.
    // Both fade durations are left out of the fields.
    Engine::Scene other{services};
    other.Load([&] {
        instant = &other.CreateObject("Instant").AddBehaviour<FilterCutoffTemperatureView>(
            FilterCutoffTemperatureView::Fields{.mixer = &mixer,
                                                .minCutoff = 500.0f,
                                                .maxCutoff = 20000.0f,
                                                .defaultCutoff = 500.0f},
            contexts);
    });
    instant->SetTemperature(1.0f);
    EXPECT_FLOAT_EQ(instant->temperature(), 1.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 20000.0f);
}

TEST(TemperatureViews, TheBackdropWarmsAndACompositePassesToEachChild) {
    Contexts contexts;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::Camera* camera = nullptr;
    CameraTintTemperatureView* tint = nullptr;
    CompositeTemperatureView* composite = nullptr;
    const Engine::Color cold{0.0f, 0.0f, 0.2f, 1.0f};
    const Engine::Color hot{1.0f, 0.0f, 0.0f, 1.0f};
    scene.Load([&] {
        camera = &scene.CreateObject("Camera").AddBehaviour<Engine::Camera>();
        Engine::SceneObject& object = scene.CreateObject("Backdrop");
        // The tint view is created first because the composite takes the pointer to it, and the
        // camera before that because the tint view needs it. The stops put cold at 0 and hot at 1.
        tint = &object.AddBehaviour<CameraTintTemperatureView>(
            CameraTintTemperatureView::Fields{.camera = camera, .stops = {{0.0f, cold}, {1.0f, hot}}},
            contexts);
        composite =
            &object.AddBehaviour<CompositeTemperatureView>(std::vector<TemperatureView*>{tint});
    });
    EXPECT_EQ(camera->backgroundColor(), cold);
    // Halfway between the stops red is 0.5 and blue is half of 0.2. The call goes to the
    // composite, so the camera only changes if the child is told. At 3.0 the last stop holds and
    // nothing is extrapolated.
    composite->SetTemperature(0.5f);
    EXPECT_EQ(camera->backgroundColor(), Engine::Color(0.5f, 0.0f, 0.1f, 1.0f));
    composite->SetTemperature(3.0f);
    EXPECT_EQ(camera->backgroundColor(), hot);
    // A null child is rejected in the constructor, before a temperature could be passed on to it.
    EXPECT_THROW(CompositeTemperatureView(std::vector<TemperatureView*>{nullptr}),
                 Engine::SceneError);
}

TEST(BackdropRamp, BlendsBetweenTheStopsAroundTheTemperatureAndHoldsTheEnds) {
    const Engine::Color a{0.0f, 0.0f, 0.4f, 1.0f};
    const Engine::Color b{0.4f, 0.0f, 0.4f, 1.0f};
    const Engine::Color c{0.8f, 0.4f, 0.0f, 1.0f};
    const std::vector<CameraTintTemperatureView::Stop> stops{{0.2f, a}, {0.6f, b}, {1.0f, c}};
    struct Case {
        float temperature;
        Engine::Color color;
    };
    // 0.4 is halfway from 0.2 to 0.6, so red is halfway from 0 to 0.4. 0.8 is halfway from b to c,
    // giving red 0.6, green 0.2 and blue 0.2. The other rows sit on a stop or beyond the ends.
    const Case cases[] = {
        {-1.0f, a}, {0.2f, a}, {0.4f, {0.2f, 0.0f, 0.4f, 1.0f}}, {0.6f, b},
        {0.8f, {0.6f, 0.2f, 0.2f, 1.0f}}, {1.0f, c}, {5.0f, c},
    };
    for (const Case& k : cases) {
        const Engine::Color got = CameraTintTemperatureView::ColorAt(stops, k.temperature);
        EXPECT_NEAR(got.r, k.color.r, 1e-5f) << k.temperature;
        EXPECT_NEAR(got.g, k.color.g, 1e-5f) << k.temperature;
        EXPECT_NEAR(got.b, k.color.b, 1e-5f) << k.temperature;
    }

    Engine::Camera* camera = nullptr;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    // The camera is a real one so that the exceptions below can only come from the stops.
    scene.Load([&] { camera = &scene.CreateObject("Camera").AddBehaviour<Engine::Camera>(); });
    using Fields = CameraTintTemperatureView::Fields;
    Contexts contexts;
    EXPECT_THROW(CameraTintTemperatureView(Fields{.camera = camera, .stops = {}}, contexts),
                 Engine::SceneError);
    // Two stops at the same temperature leave no width to blend across, so the ramp is refused
    // just like one without stops.
    EXPECT_THROW(
        CameraTintTemperatureView(Fields{.camera = camera, .stops = {{0.5f, a}, {0.5f, b}}}, contexts),
        Engine::SceneError);
}

// Heat, not dirt: over the whole range the shipped backdrop is a clearly coloured hue (never a
// grey or a muddy brown) that only gains light as it warms, and the top glows.
TEST(BackdropRamp, TheShippedBackdropStaysSaturatedAndBrightensAllTheWayUp) {
    Engine::Camera* camera = nullptr;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    scene.Load([&] { camera = &scene.CreateObject("Camera").AddBehaviour<Engine::Camera>(); });
    const CameraTintTemperatureView::Fields ramp = BackdropRamp(*camera);
    float lastValue = 0.0f;
    // Counting in whole steps avoids accumulated rounding and makes the last sample exactly 1.0.
    for (int step = 0; step <= 100; ++step) {
        const float t = static_cast<float>(step) / 100.0f;
        const Engine::Color c = CameraTintTemperatureView::ColorAt(ramp.stops, t);
        const float value = std::max({c.r, c.g, c.b});
        // Value and saturation as in HSV: the strongest channel, and the spread of the channels
        // relative to it. A pure black would give 0 / 0, a NaN, which fails the comparison below.
        const float saturation = (value - std::min({c.r, c.g, c.b})) / value;
        EXPECT_GE(saturation, 0.6f) << "a washed-out colour at " << t;
        // Equal neighbours are allowed, and the small tolerance absorbs rounding on a flat
        // stretch.
        EXPECT_GE(value, lastValue - 1e-6f) << "darker while warming at " << t;
        lastValue = value;
    }
    const Engine::Color cold = CameraTintTemperatureView::ColorAt(ramp.stops, 0.0f);
    // After the loop lastValue holds the brightness at temperature 1.0, which must be more than
    // three times that at 0.
    EXPECT_GT(lastValue, 3.0f * std::max({cold.r, cold.g, cold.b})) << "the top glows";
}
