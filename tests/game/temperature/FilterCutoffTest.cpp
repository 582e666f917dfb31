#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/temperature/CameraTintTemperatureView.h"
#include "game/temperature/CompositeTemperatureView.h"
#include "game/temperature/FilterCutoffTemperatureView.h"

using namespace TestSupport;

namespace {

// The filter view in a headless scene on a mixer of its own; frames of 0.1 s.
class FilterCutoff : public ::testing::Test {
protected:
    FilterCutoff() {
        Engine::Time::Shared().Reset();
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

    Contexts contexts;
    Engine::AudioMixer mixer;
    Engine::Scene scene;
    Engine::FrameLoop loop{scene};
    FilterCutoffTemperatureView* view = nullptr;
};

}  // namespace

TEST_F(FilterCutoff, StartsAtItsDefaultAndRegistersAsATemperatureView) {
    EXPECT_FLOAT_EQ(Cutoff(), 8000.0f);
    auto views = contexts.game.GetGroup(GameMatcher::TemperatureView()).GetEntities();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->temperatureView().value, view);
}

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
    Frames(6);
    EXPECT_FLOAT_EQ(view->temperature(), 1.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 20000.0f);

    view->SetTemperature(0.0f);  // closing takes two seconds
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
    Frames(10);
    EXPECT_NEAR(view->temperature(), reached + (0.2f - reached) * 0.5f, 1e-4f);
    Frames(20);
    EXPECT_FLOAT_EQ(view->temperature(), 0.2f);
}

TEST_F(FilterCutoff, AFadeOfNoLengthAppliesAtOnce) {
    FilterCutoffTemperatureView* instant = nullptr;
    Engine::Scene other;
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
    Engine::Scene scene;
    Engine::Camera* camera = nullptr;
    CameraTintTemperatureView* tint = nullptr;
    CompositeTemperatureView* composite = nullptr;
    const Engine::Color cold{0.0f, 0.0f, 0.2f, 1.0f};
    const Engine::Color hot{1.0f, 0.0f, 0.0f, 1.0f};
    scene.Load([&] {
        camera = &scene.CreateObject("Camera").AddBehaviour<Engine::Camera>();
        Engine::SceneObject& object = scene.CreateObject("Backdrop");
        tint = &object.AddBehaviour<CameraTintTemperatureView>(
            CameraTintTemperatureView::Fields{.camera = camera, .coldColor = cold, .hotColor = hot},
            contexts);
        composite =
            &object.AddBehaviour<CompositeTemperatureView>(std::vector<TemperatureView*>{tint});
    });
    EXPECT_EQ(camera->backgroundColor(), cold);
    composite->SetTemperature(0.5f);
    EXPECT_EQ(camera->backgroundColor(), Engine::Color(0.5f, 0.0f, 0.1f, 1.0f));
    composite->SetTemperature(3.0f);
    EXPECT_EQ(camera->backgroundColor(), hot);
    EXPECT_THROW(CompositeTemperatureView(std::vector<TemperatureView*>{nullptr}),
                 Engine::SceneError);
}
