/*
 * Plays through losing a level with the real menu: the wait before it appears, the countdown on
 * Continue, the taps and what they request. Time advances only by frames of fixed length, so every
 * wait is an exact number of frames. A tap is picked up by the click systems, turned into a
 * request that the level systems serve in the same frame, and the listeners then hide the menu.
 * The offer to continue alternates from one game over to the next, so the number of losses before
 * a check matters. A last fixture builds a bare menu by hand to try a countdown of zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Time.h"
#include "engine/ecs/Feature.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/Label.h"
#include "game/actions/CleanupActionsSystem.h"
#include "game/actions/WaitThenEnableViewSystem.h"
#include "game/entities/EventSystems.h"
#include "game/level/RestartLevelSystem.h"
#include "game/level/ResumeLevelSystem.h"
#include "game/menu/GameOverMenuView.h"
#include "game/menu/HandleClickContinueButtonSystem.h"
#include "game/menu/HandleClickRestartButtonSystem.h"
#include "game/menu/StartWaitForGameOverMenuSystem.h"
#include "game/scene/GameOverMenu.h"

using namespace TestSupport;

namespace {

// One frame in seconds: 60 frames make up the one-second wait.
constexpr float kFrame = 1.0f / 60.0f;

// The shipped game-over menu on a canvas with its systems, the level requests that hide it,
// the view timer and the listeners, in pipeline order. A level of ten bars is in play; the
// menu appears one second (gameOverDuration) after a game over.
class GameOverMenu : public GameFixture, public ::testing::Test {
protected:
    GameOverMenu() {
        scene.Load([&] {
            Engine::SceneObject& camera = scene.CreateObject("Main Camera");
            camera.AddBehaviour<Engine::Camera>().SetOrthographicSize(9.6f);
            Engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddBehaviour<Engine::Canvas>();
            view = &BuildGameOverMenu(canvas, contexts);
        });
        game.ReplaceCurrentLevel(3);
        game.currentLevelEntity()->AddLevel(Level("third", 10, 3, 3, {}));
        // The click systems come ahead of the restart and resume systems, so a tap is served in
        // the frame that reads it.
        systems.Add<HandleClickRestartButtonSystem>(contexts);
        systems.Add<HandleClickContinueButtonSystem>(contexts);
        systems.Add<RestartLevelSystem>(contexts);
        systems.Add<ResumeLevelSystem>(contexts);
        systems.Add<StartWaitForGameOverMenuSystem>(contexts);
        systems.Add<WaitThenEnableViewSystem>(contexts);
        systems.Add<GameEventSystems>(contexts);
        systems.Add<CleanupActionsSystem>(contexts);
        loop.SetGameStep([this] {
            const Engine::Time& time = services.time;
            // The wait before the menu is measured in real time, so this is brought up to date
            // before the systems execute.
            game.ReplaceRealTime(time.time(), time.deltaTime());
            systems.Execute();
            systems.Cleanup();
        });
        systems.Initialize();
        menu = game.GetGroup(GameMatcher::GameOverMenu()).GetSingleEntity();
    }

    // Takes a path such as "Continue/Timer". The part must exist, as the result is dereferenced at
    // once.
    Engine::SceneObject& Part(const char* path) { return *view->object().FindChild(path); }
    Engine::Label& LabelOf(const char* path) { return *Part(path).GetBehaviour<Engine::Label>(); }
    Engine::Button& Continue() { return *Part("Continue").GetBehaviour<Engine::Button>(); }
    Engine::Button& Restart() { return *Part("Restart").GetBehaviour<Engine::Button>(); }
    Engine::CanvasGroup& Group() { return *view->object().GetBehaviour<Engine::CanvasGroup>(); }
    std::string Timer() { return LabelOf("Continue/Timer").text(); }
    // The button a finger on it would press, if any.
    Engine::Button* Touched(Engine::Button& button) {
        // Asks at the centre of the button's graphic, by the same lookup a finger goes through. It
        // returns null while the menu lets touches pass, and would return another button if one
        // lay on top.
        const Engine::Rect r = button.targetGraphic()->canvasRect();
        return Engine::InterfaceInput::ButtonAt(scene, {r.x + r.width / 2, r.y + r.height / 2});
    }
    void Frame() { loop.RunFrame(kFrame); }
    void RunFor(float seconds) {
        // Adding 0.5 rounds to the nearest frame, since the division can fall just short of a
        // whole number: 0.9 s is 54 frames and 1.1 s is 66.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frame();
        }
    }
    // The frame run here lets the systems see the loss and already counts towards the wait.
    void LoseAt(BeatTime time) {
        game.ReplaceGameOver(time);
        Frame();
    }
    // Lost, the menu shown, then dismissed by Restart.
    void LoseAndRestart() {
        LoseAt(BeatTime(2, 1, 1));
        // Past the one-second wait, as the button takes no tap while the menu is hidden.
        RunFor(1.1f);
        Restart().Click();
        Frame();
    }
    // Tells the two requests apart by what they leave: both ask for a beat time reset, but only a
    // restart also resets the score.
    int Commands(bool restart) {
        int n = 0;
        for (CommandEntity* e : contexts.command.GetEntities()) {
            n += restart ? e->isResetScore() : !e->isResetScore() && e->hasResetBeatTime();
        }
        return n;
    }

    // First of the members that depend on each other: the scene is built on it and the loop on the
    // scene.
    Engine::HeadlessServices services;

    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    GameOverMenuView* view = nullptr;
    GameEntity* menu = nullptr;
    Engine::Feature systems;
};

}  // namespace

TEST_F(GameOverMenu, StaysInvisibleAndUntouchableUntilTheGameOverDurationHasPassed) {
    Frame();
    EXPECT_FALSE(menu->viewEnabled().isEnabled);
    EXPECT_FLOAT_EQ(Group().alpha(), 0.0f);
    EXPECT_TRUE(menu->allowContinue().value);

    LoseAt(BeatTime(6, 1, 1));
    // With the frame in LoseAt this makes 55 frames, still short of 60; the 12 frames further down
    // bring it to 67.
    RunFor(0.9f);
    EXPECT_FLOAT_EQ(Group().alpha(), 0.0f);
    EXPECT_EQ(Touched(Continue()), nullptr) << "touches pass through the hidden menu";
    EXPECT_FALSE(Continue().IsInteractable());
    RunFor(0.2f);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FLOAT_EQ(Group().alpha(), 1.0f);
    EXPECT_EQ(Touched(Continue()), &Continue());
    EXPECT_TRUE(Continue().IsInteractable());
    // 6.1.1 is 5 * 4 + 1 = 21 counts, and 52.5 is rounded down.
    EXPECT_EQ(LabelOf("Percent").text(), "52% Complete");  // 21 of 40 counts
}

TEST_F(GameOverMenu, TellsHowMuchOfTheLevelWasDoneRoundedDownAndAtMost100) {
    struct Case {
        BeatTime time;
        const char* text;
    };
    // Bar 0 gives a negative count, shown as 0. 12.1.1 is count 45 of 40, which would be 112
    // percent, and is held at 100.
    const Case cases[] = {
        {{0, 3, 1}, "0% Complete"},    // lost in the count-in
        {{1, 1, 1}, "2% Complete"},    // 1 of 40 counts
        {{10, 3, 1}, "97% Complete"},  // 39 of 40: 97.5
        {{12, 1, 1}, "100% Complete"},
    };
    for (const Case& c : cases) {
        LoseAt(c.time);
        // Read one frame after the loss, long before the menu appears, so the text is set by the
        // game over and not by the showing.
        EXPECT_EQ(LabelOf("Percent").text(), c.text) << c.time.Bar();
    }
}

TEST_F(GameOverMenu, OffersContinueOnEveryOtherGameOver) {
    std::vector<bool> offered;
    for (int i = 0; i < 4; ++i) {
        LoseAndRestart();
        // Read after the menu was dismissed: the button's own active flag keeps the offer until
        // the next game over.
        offered.push_back(Part("Continue").activeSelf());
        if (!offered.back()) {
            EXPECT_EQ(Timer(), "5") << "the last countdown is not restarted";
        }
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true, false}));
}

// With Continue and without, the buttons follow the texts with no empty slot between them, the
// panel ends one margin below the last button, and Restart is where a finger finds it.
TEST_F(GameOverMenu, IsLaidOutWithAndWithoutContinue) {
    struct Layout {
        float gapAboveFirstButton;
        float marginBelowLastButton;
    };
    // Measures a menu that is on screen, since the touch check inside needs it shown. The first
    // button is Continue when offered and otherwise Restart, so the gap is taken from the text to
    // whichever comes first.
    auto measure = [&] {
        const Engine::Rect panel = Part("Panel").GetBehaviour<Engine::Graphic>()->canvasRect();
        const Engine::Rect percent = LabelOf("Percent").canvasRect();
        const Engine::Rect restart = Restart().targetGraphic()->canvasRect();
        Engine::Rect first = restart;
        if (Part("Continue").activeSelf()) {
            first = Continue().targetGraphic()->canvasRect();
            EXPECT_LT(first.y + first.height, restart.y) << "Continue above Restart";
        }
        EXPECT_EQ(Touched(Restart()), &Restart());
        // Canvas y runs downwards, so y plus height is the lower edge.
        return Layout{first.y - (percent.y + percent.height),
                      panel.y + panel.height - (restart.y + restart.height)};
    };
    LoseAt(BeatTime(2, 1, 1));
    RunFor(1.1f);
    ASSERT_TRUE(Part("Continue").activeSelf());
    const Layout with = measure();
    Restart().Click();
    Frame();
    // The second loss is the one without an offer, which gives the other layout.
    LoseAt(BeatTime(2, 1, 1));
    RunFor(1.1f);
    ASSERT_FALSE(Part("Continue").activeSelf());
    const Layout without = measure();
    EXPECT_NEAR(without.gapAboveFirstButton, with.gapAboveFirstButton, 1.0f);
    EXPECT_NEAR(without.marginBelowLastButton, with.marginBelowLastButton, 1.0f);

    // Offered again, Continue gets its row back.
    Restart().Click();
    Frame();
    LoseAt(BeatTime(2, 1, 1));
    RunFor(1.1f);
    ASSERT_TRUE(Part("Continue").activeSelf());
    // Shows that hiding the row is undone completely, and not merely that the button is active
    // again.
    EXPECT_NEAR(measure().marginBelowLastButton, with.marginBelowLastButton, 1.0f);
}

TEST_F(GameOverMenu, TheCountdownRunsFiveSecondsThenContinueCanNoLongerBeTapped) {
    LoseAt(BeatTime(3, 2, 1));
    // Ends just after the menu has appeared, so the samples fall early in each second of the
    // countdown. The sixth is taken after five seconds, when the text is empty.
    RunFor(1.0f);
    std::vector<std::string> shown;
    for (int second = 0; second < 6; ++second) {
        shown.push_back(Timer());
        RunFor(1.0f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
    // When time is up the button keeps its place in the layout and only refuses the tap, which
    // Click reports as false.
    EXPECT_TRUE(Part("Continue").activeSelf());
    EXPECT_FALSE(Continue().Click());
    EXPECT_TRUE(Restart().Click()) << "Restart stays";
}

TEST_F(GameOverMenu, ContinueAndRestartAskForTheLevelAndHideTheMenu) {
    for (const bool restart : {false, true}) {
        game.ReplaceGameOver(BeatTime(4, 2, 3));
        // Set in both passes, so that neither depends on whose turn it is in the alternation. It
        // comes before the frame that handles the loss.
        menu->ReplaceAllowContinue(true);
        Frame();
        RunFor(1.1f);
        ASSERT_TRUE(view->isEnabled());
        // Leaves only what the taps below produce to be counted.
        contexts.command.DestroyAllEntities();
        // Two taps in one frame are one request.
        (restart ? Restart() : Continue()).Click();
        (restart ? Restart() : Continue()).Click();
        Frame();
        EXPECT_EQ(Commands(restart), 1) << restart;
        if (!restart) {
            // Continuing goes back to the start of the bar: 4.2.3 becomes 4.1.1.
            EXPECT_EQ(game.resumingLevel().resumeTime, BeatTime(4, 1, 1));
        }
        EXPECT_FALSE(view->isEnabled());
        EXPECT_FLOAT_EQ(Group().alpha(), 0.0f);
    }
}

TEST_F(GameOverMenu, AStaleCountdownDoesNotTakeALaterContinueAway) {
    // Continue shown, Restart at once; lost again twice. The first countdown runs out while the
    // third game over's menu is still waiting to appear.
    LoseAndRestart();
    // Uses up the turn without an offer, so that the third loss offers Continue again.
    LoseAndRestart();
    // Each round takes 68 frames, about 1.13 s, so this ends near 5.47 s. The first countdown
    // began near 1.0 s and would end near 6.0 s, while the third menu appears only near 6.48 s.
    RunFor(3.2f);
    LoseAt(BeatTime(2, 1, 1));
    // Just long enough to show the third menu, so its own countdown must still read "5".
    RunFor(1.05f);
    ASSERT_TRUE(view->isEnabled());
    EXPECT_TRUE(Part("Continue").activeSelf());
    EXPECT_TRUE(Continue().IsInteractable());
    EXPECT_EQ(Timer(), "5");
}

TEST_F(GameOverMenu, IsDrawnOnlyOnceItHasAppeared) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    // Taken while the menu is still invisible: hiding works through the group's alpha, so the
    // button already has its place.
    const Engine::Rect r = Continue().targetGraphic()->canvasRect();
    // Left of the button's text: the button's face, or what lies under the menu.
    const int x = static_cast<int>(r.x + 20.0f);
    const int y = static_cast<int>(r.y + r.height / 2);
    // Draws the scene afresh on every call and recognises the button's face by strong green and
    // blue with little red.
    auto continueFace = [&] {
        Engine::SceneRenderer().Draw(scene, *renderer);
        const Engine::Color c = renderer->PixelAt(x, y);
        return c.g > 0.6f && c.b > 0.6f && c.r < 0.4f;
    };
    LoseAt(BeatTime(3, 1, 1));
    // The loss has been handled but the wait is not over, so the pixel must not have the button's
    // colour yet.
    EXPECT_FALSE(continueFace());
    RunFor(1.1f);
    EXPECT_TRUE(continueFace());
    const auto folder = std::filesystem::path(TESSELLON_TEST_ASSETS_DIR).parent_path() / "renders";
    std::filesystem::create_directories(folder);
    // Written for looking at; nothing is compared with it.
    renderer->SavePng(folder / "game_over_menu.png");
}

namespace {

// A menu whose countdown lasts no time at all.
class GameOverMenuWithoutCountdown : public GameFixture, public ::testing::Test {
protected:
    // Wires the view by hand, because the duration is one of the fields it is constructed with. No
    // systems are added, so the test calls the view directly.
    GameOverMenuWithoutCountdown() {
        scene.Load([&] {
            Engine::SceneObject& root = scene.CreateObject("Menu");
            auto part = [&](const char* name) -> Engine::SceneObject& {
                return scene.CreateObject(name, &root);
            };
            GameOverMenuView::Fields fields;
            // The group sits on the root beside the view, while the labels and buttons are its
            // children and can be found by name.
            fields.group = &root.AddBehaviour<Engine::CanvasGroup>();
            fields.percentLabel = &part("Percent").AddBehaviour<Engine::Label>();
            fields.continueButton = &part("Continue").AddBehaviour<Engine::Button>();
            fields.restartButton = &part("Restart").AddBehaviour<Engine::Button>();
            fields.continueTimerLabel = &part("Timer").AddBehaviour<Engine::Label>();
            fields.continueTimerDuration = 0;
            view = &root.AddBehaviour<GameOverMenuView>(fields, contexts);
        });
    }
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    GameOverMenuView* view = nullptr;
};

}  // namespace

TEST_F(GameOverMenuWithoutCountdown, ShowsContinueThatCannotBeTapped) {
    // Init goes before SetEnabled, and no frame is run after them: the button must refuse taps as
    // soon as the menu is enabled, not after a first tick of the countdown.
    view->Init(0.25f, true);
    view->SetEnabled(true);
    Engine::Button& button = *view->object().FindChild("Continue")->GetBehaviour<Engine::Button>();
    // The same end state as a countdown that has run out: the button is in place, cannot be tapped
    // and has an empty timer text.
    EXPECT_TRUE(button.object().activeSelf());
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(view->object().FindChild("Timer")->GetBehaviour<Engine::Label>()->text(), "");
}
