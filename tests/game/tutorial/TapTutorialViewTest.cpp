/*
 * Checks the animated tap hint of the tutorial and the system that starts it. The view shows one
 * of its sprites at a time: index 0 is the resting picture, and firing plays from index 1 to the
 * last and then returns to 0. The system fires the view when a target falls due, earlier by the
 * view's lead so that the touch picture lands on the beat. Two clocks are in play: the loop's
 * frames advance the animation, while the fixture's time decides when the system fires, so the
 * tests move each one separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/tutorial/PlayTapTutorialSystem.h"
#include "game/tutorial/TapTutorialView.h"

using namespace TestSupport;

namespace {

// A hint of some frames of 0.1 s in a headless scene, with an instruction if asked for; frames
// of the loop are 0.1 s too.
class HintScene : public GameFixture {
protected:
    // The members below have their initial values before this body runs, so the scene is ready to
    // load. The instruction comes first because the view's fields take its pointer; without one
    // the pointer stays null.
    HintScene(int frames, int tapFrame, bool withInstruction) {
        scene.Load([&] {
            Engine::SceneObject& root = scene.CreateObject("Hint");
            // Created outside the hint's own object, so switching it on or off leaves the hint's
            // sprites alone.
            if (withInstruction) {
                instruction = &scene.CreateObject("Instruction");
            }
            TapTutorialView::Fields fields{.sprites = {},
                                           .frameDuration = 0.1f,
                                           .tapFrame = tapFrame,
                                           .instruction = instruction};
            for (int i = 0; i < frames; ++i) {
                // A child object for each picture. The order of creation is the order of the
                // animation, and both lists hold the same renderers.
                Engine::SceneObject& frame = scene.CreateObject("Frame", &root);
                sprites.push_back(&frame.AddBehaviour<Engine::SpriteRenderer>());
                fields.sprites.push_back(sprites.back());
            }
            view = &root.AddBehaviour<TapTutorialView>(fields, contexts);
        });
    }
    // One flag for each sprite in animation order, so a test can see that exactly one picture is
    // on.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* s : sprites) {
            shown.push_back(s->enabled());
        }
        return shown;
    }

    Engine::HeadlessServices services;

    // The order matters: the scene is built on the services and the loop on the scene, and they
    // are destroyed in reverse.
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    std::vector<Engine::SpriteRenderer*> sprites;
    Engine::SceneObject* instruction = nullptr;
    TapTutorialView* view = nullptr;
};

// Four frames, the first one the touch: the hint fires at the moment itself.
class TapHint : public HintScene, public ::testing::Test {
protected:
    // Touch index 1 is the first picture after the resting one, so the lead is (1 - 1) * 0.1 = 0
    // s.
    TapHint() : HintScene(4, 1, false) {}
};

// Five frames, the third one the touch, and an instruction.
class EarlyHint : public HintScene, public ::testing::Test {
protected:
    // Touch index 3 comes two frames after the start, so the lead is (3 - 1) * 0.1 = 0.2 s.
    EarlyHint() : HintScene(5, 3, true) {}
};

}  // namespace

TEST_F(TapHint, RestsOnFrameZeroAndRegistersItself) {
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    // The view is found through the game context with no frame run yet, so it registers while the
    // scene loads.
    auto views = game.GetGroup(GameMatcher::TapTutorialView()).GetEntities();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->tapTutorialView().value, view);
}

TEST_F(TapHint, PlaysEachFrameInTurnThenRestsAgain) {
    loop.RunFrame(0.1f);
    view->Fire();
    // Firing shows index 1 at once, without waiting for a frame. The first recorded value is
    // therefore taken before the loop moves on.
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
    // Four frames bring the hint back to 0. Otherwise the check below could not tell a second
    // firing from the first one still playing.
    for (int i = 0; i < 4; ++i) {
        loop.RunFrame(0.1f);
    }
    At(12.5f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0) << "once per target";

    // Clearing the played mark leaves the tutorial flag as the only thing that holds the due
    // target back.
    tile->isTutorialPlayed(false);
    game.isTutorial(false);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0) << "not outside the tutorial";
}

// The constructor throws by itself, with no scene or object around it, for an empty list and for a
// list holding only a null sprite.
TEST(TapHintFields, AHintWithoutFramesIsRefused) {
    Contexts contexts;
    EXPECT_THROW(TapTutorialView(TapTutorialView::Fields{}, contexts), Engine::SceneError);
    EXPECT_THROW(TapTutorialView(TapTutorialView::Fields{.sprites = {nullptr}}, contexts),
                 Engine::SceneError);
}

TEST_F(EarlyHint, ComesAheadOfTheMomentSoItsTouchShowsOnTheBeat) {
    PlayTapTutorialSystem play{contexts};
    game.isTutorial(true);
    game.ReplaceBeatReferenceTime(10.0f);
    GameEntity* tile = game.CreateEntity();
    tile->AddTarget(Target(BeatTime(2, 1, 1), 1, 1));  // due at 12 s
    EXPECT_FLOAT_EQ(view->hintLead(), 0.2f);
    loop.RunFrame(0.1f);

    At(11.79f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 0);
    // The target is due at 12 s and the lead is 0.2 s, so the hint starts at 11.8 s. At 11.79 s it
    // must still rest.
    At(11.8f);
    Tick(play);
    EXPECT_EQ(view->currentFrame(), 1) << "two frames before the touch";
    loop.RunFrame(0.1f);
    loop.RunFrame(0.1f);
    EXPECT_EQ(view->currentFrame(), 3) << "the touch, 0.2 s later: on the beat";
}

TEST_F(EarlyHint, TheInstructionShowsWhileTheTutorialRunsUntilItsFinish) {
    struct Case {
        bool tutorial;
        bool finished;
        bool shown;
    };
    // The rows run in order on one view. The third shows that finishing hides the instruction even
    // while the tutorial flag is set, and the last returns to the starting state.
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        game.isTutorial(c.tutorial);
        game.isLevelFinished(c.finished);
        // The view picks up the flags when a frame runs, so the check has to follow one.
        loop.RunFrame(0.1f);
        EXPECT_EQ(instruction->activeSelf(), c.shown)
            << "tutorial " << c.tutorial << ", finished " << c.finished;
    }
}

TEST(TapHintFields, ATouchFrameOutsideTheHintIsRefused) {
    Contexts contexts;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    std::vector<Engine::SpriteRenderer*> sprites;
    // Real renderers are used so that the touch index is the only thing left to refuse.
    scene.Load([&] {
        for (int i = 0; i < 3; ++i) {
            sprites.push_back(&scene.CreateObject("Frame").AddBehaviour<Engine::SpriteRenderer>());
        }
    });
    // Three sprites have indices 0 to 2. Index 0 is the resting picture and 3 lies past the end,
    // which leaves 1 and 2 for the touch.
    for (int tapFrame : {0, 3}) {
        EXPECT_THROW(TapTutorialView(TapTutorialView::Fields{.sprites = sprites, .tapFrame = tapFrame},
                                     contexts),
                     Engine::SceneError)
            << tapFrame;
    }
}
