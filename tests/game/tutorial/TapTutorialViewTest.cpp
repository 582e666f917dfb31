#include <gtest/gtest.h>

#include <vector>

#include "../support/Fixture.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/tutorial/PlayTapTutorialSystem.h"
#include "game/tutorial/TapTutorialView.h"

using namespace TestSupport;

namespace {

// A hint of four frames of 0.1 s in a headless scene; frames of the loop are 0.1 s too.
class TapHint : public GameFixture, public ::testing::Test {
protected:
    TapHint() {
        Engine::Time::Shared().Reset();
        scene.Load([&] {
            Engine::SceneObject& root = scene.CreateObject("Hint");
            TapTutorialView::Fields fields{.sprites = {}, .frameDuration = 0.1f};
            for (int i = 0; i < 4; ++i) {
                Engine::SceneObject& frame = scene.CreateObject("Frame", &root);
                sprites.push_back(&frame.AddBehaviour<Engine::SpriteRenderer>());
                fields.sprites.push_back(sprites.back());
            }
            view = &root.AddBehaviour<TapTutorialView>(fields, contexts);
        });
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* s : sprites) {
            shown.push_back(s->enabled());
        }
        return shown;
    }

    Engine::Scene scene;
    Engine::FrameLoop loop{scene};
    std::vector<Engine::SpriteRenderer*> sprites;
    TapTutorialView* view = nullptr;
};

}  // namespace

TEST_F(TapHint, RestsOnFrameZeroAndRegistersItself) {
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    auto views = game.GetGroup(GameMatcher::TapTutorialView()).GetEntities();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->tapTutorialView().value, view);
}

TEST_F(TapHint, PlaysEachFrameInTurnThenRestsAgain) {
    loop.RunFrame(0.1f);
    view->Fire();
    std::vector<int> frames{view->currentFrame()};
    for (int i = 0; i < 4; ++i) {
        loop.RunFrame(0.1f);
        frames.push_back(view->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(TapHint, FiresOnceWhenTheTargetFallsDueInTheTutorial) {
    PlayTapTutorialSystem play{contexts};
    game.isTutorial(true);
    game.ReplaceBeatReferenceTime(10.0f);
    GameEntity* tile = game.CreateEntity();
    tile->AddTarget(Target(BeatTime(2, 1, 1), 1, 1));  // due at 10 + 2 s (one bar at 120 bpm)
    loop.RunFrame(0.1f);

    At(11.99f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0);
    At(12.0f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_TRUE(tile->isTutorialPlayed());
    for (int i = 0; i < 4; ++i) {
        loop.RunFrame(0.1f);
    }
    At(12.5f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0) << "once per target";

    tile->isTutorialPlayed(false);
    game.isTutorial(false);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0) << "not outside the tutorial";
}

TEST(TapHintFields, AHintWithoutFramesIsRefused) {
    Contexts contexts;
    EXPECT_THROW(TapTutorialView(TapTutorialView::Fields{}, contexts), Engine::SceneError);
    EXPECT_THROW(TapTutorialView(TapTutorialView::Fields{.sprites = {nullptr}}, contexts),
                 Engine::SceneError);
}
