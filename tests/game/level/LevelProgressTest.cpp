/*
 * Drives the real progress bar through whole frames and checks when it shows, how far it fills,
 * what its labels say and how it is drawn. The tests change game state or raise signals, run a
 * frame, and then read the scene objects. Within that frame the systems turn the change into
 * components and the listeners carry these to the view, so nothing is visible before a frame has
 * run. Visibility and filling are independent: the bar is kept up to date while hidden.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Time.h"
#include "engine/ecs/EntityLink.h"
#include "engine/ecs/Feature.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/entities/EventSystems.h"
#include "game/level/HideLevelProgressSystem.h"
#include "game/level/LevelProgressView.h"
#include "game/level/ShowLevelProgressSystem.h"
#include "game/level/UpdateLevelProgressSystem.h"
#include "game/scene/LevelProgressBar.h"

using namespace TestSupport;

namespace {

// The shipped progress bar on a canvas, with its three systems and the listeners, run as the
// pipeline runs them: show and hide, then the update, then the listeners.
class LevelProgress : public GameFixture, public ::testing::Test {
protected:
    LevelProgress() {
        scene.Load([&] {
            Engine::SceneObject& camera = scene.CreateObject("Main Camera");
            camera.AddBehaviour<Engine::Camera>().SetOrthographicSize(9.6f);
            Engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddBehaviour<Engine::Canvas>();
            view = &BuildLevelProgressBar(canvas, contexts);
        });
        game.ReplaceCurrentLevel(2);
        // Put on the entity directly, as no loading system runs here. Its eight bars of four
        // counts make the 32 steps the fill is measured in.
        game.currentLevelEntity()->AddLevel(Level("first", 8, 3, 3, {}));
        systems.Add<ShowLevelProgressSystem>(contexts);
        systems.Add<HideLevelProgressSystem>(contexts);
        systems.Add<UpdateLevelProgressSystem>(contexts);
        systems.Add<GameEventSystems>(contexts);
        // Only Execute is run and no cleanup phase, so a test that raises several signals has to
        // clear them itself.
        loop.SetGameStep([this] { systems.Execute(); });
        systems.Initialize();
    }

    // The name must be that of an existing child, as the result is dereferenced at once. The
    // helpers below rest on the same rule.
    Engine::SceneObject& Part(const char* name) { return *view->object().FindChild(name); }
    Engine::Label& LabelOf(const char* name) { return *Part(name).GetBehaviour<Engine::Label>(); }
    Engine::Rect Bar() { return Part("Bar").GetBehaviour<Engine::UIImage>()->canvasRect(); }
    Engine::Rect Fill() { return Part("Fill").GetBehaviour<Engine::UIImage>()->canvasRect(); }
    bool Shown() { return view->object().activeInHierarchy(); }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    // The scene is built on the services and the loop on the scene, so these three keep this
    // order.
    Engine::HeadlessServices services;

    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    LevelProgressView* view = nullptr;
    Engine::Feature systems;
};

}  // namespace

TEST_F(LevelProgress, TheBarMakesItsLinkedEntityAndIsHiddenAtStartUp) {
    GameEntity* entity = game.GetGroup(GameMatcher::LevelProgressView()).GetSingleEntity();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->levelProgressView().value, view);
    EXPECT_EQ(view->object().GetEntityLink()->entity(), entity);
    EXPECT_EQ(entity->viewEnabledListener().value, std::vector<IViewEnabledListener*>{view});
    EXPECT_FLOAT_EQ(Fill().width, 0.0f);
    // Initialize has run, but the listeners have not: hiding reaches the object only with the
    // first frame.
    EXPECT_TRUE(Shown());
    Frame();
    EXPECT_FALSE(Shown()) << "hidden by the start-up step";
}

TEST_F(LevelProgress, ShowsForALoadedLevelAndHidesWhenItFinishesOrIsLost) {
    struct Step {
        const char* what;
        std::function<void()> happen;
        bool shown;
    };
    // The steps build on each other and must stay in order. The finished flag is taken back before
    // the next level loads, and the game over comes last because nothing here clears it.
    const Step steps[] = {
        {"level loaded", [&] { contexts.signal.CreateEntity()->isLevelLoaded(true); }, true},
        {"level finished", [&] { game.isLevelFinished(true); }, false},
        {"next level loaded",
         [&] {
             game.isLevelFinished(false);
             contexts.signal.CreateEntity()->isLevelLoaded(true);
         },
         true},
        {"game over", [&] { game.ReplaceGameOver(BeatTime(3, 2, 1)); }, false},
    };
    for (const Step& step : steps) {
        step.happen();
        Frame();
        // Otherwise the loaded signal would still be there when the next step is to hide the bar.
        contexts.signal.Reset();
        EXPECT_EQ(Shown(), step.shown) << step.what;
    }
}

TEST_F(LevelProgress, EveryGridStepShowsTheLevelAndHowFarItHasGot) {
    struct Case {
        BeatTime time;
        float progress;  // of the bar's width
    };
    // The count being played is included: 4.3.2 is 3 * 4 + 3 = 15 of 32, and its sixteenth plays
    // no part. 8.4.1 is 28 + 4 = 32, already full. Bar 0 gives a negative count and bar 9 gives
    // 33, so both ends are clamped.
    const Case cases[] = {
        {{1, 1, 1}, 1.0f / 32.0f}, {{4, 3, 2}, 15.0f / 32.0f},
        {{8, 4, 1}, 1.0f},  // full from the last count on
        {{0, 2, 1}, 0.0f},  // the count-in stays empty
        {{9, 1, 1}, 1.0f},  // past the end: no further
    };
    // Measured once, as the track stays fixed while the fill changes.
    const Engine::Rect bar = Bar();
    for (const Case& c : cases) {
        game.ReplaceBeatTime(c.time);
        Frame();
        EXPECT_NEAR(Fill().width, bar.width * c.progress, 0.01f) << c.time.Bar();
        EXPECT_NEAR(Fill().x, bar.x, 0.01f) << "grows from the left edge";
        EXPECT_FLOAT_EQ(Fill().height, bar.height);
    }
    EXPECT_EQ(LabelOf("Current Level").text(), "2");
    EXPECT_EQ(LabelOf("Next Level").text(), "3");
    // No level was announced in this test, so the bar has been hidden since the first frame.
    EXPECT_FALSE(Shown()) << "updated while hidden";

    game.ReplaceCurrentLevel(12);
    game.ReplaceBeatTime(BeatTime(1, 1, 1));
    Frame();
    EXPECT_EQ(LabelOf("Current Level").text(), "12");
    EXPECT_EQ(LabelOf("Next Level").text(), "13");
}

TEST_F(LevelProgress, DrawsTheFilledPartOverTheTrack) {
    // Without this the bar would stay hidden and no pixel of it would be drawn.
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    game.ReplaceBeatTime(BeatTime(5, 1, 1));  // half way through eight bars
    Frame();
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    Engine::SceneRenderer().Draw(scene, *renderer);
    const auto folder = std::filesystem::path(TESSELLON_TEST_ASSETS_DIR).parent_path() / "renders";
    // The picture is kept for looking at; the test itself judges only the two pixels below.
    std::filesystem::create_directories(folder);
    renderer->SavePng(folder / "level_progress.png");

    // Canvas positions serve as pixel positions because the renderer has the size of the unscaled
    // canvas.
    const Engine::Rect bar = Bar();
    const int y = static_cast<int>(bar.y + bar.height / 2);
    // At 5.1.1 the fill covers 17 of 32 counts, about 0.53 of the width, so 0.4 lies inside it and
    // 0.6 beyond it.
    const Engine::Color filled = renderer->PixelAt(static_cast<int>(bar.x + bar.width * 0.4f), y);
    const Engine::Color track = renderer->PixelAt(static_cast<int>(bar.x + bar.width * 0.6f), y);
    EXPECT_GT(filled.r, 0.7f);
    EXPECT_LT(track.r, 0.3f);
}
