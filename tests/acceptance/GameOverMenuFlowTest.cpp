// The game-over menu played through the headless game: its buttons tapped as a player would,
// through the interface, once it has appeared.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/scene/CanvasViewport.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/entities/Contexts.h"
#include "game/menu/GameOverMenuView.h"
#include "game/tile/TileView.h"
#include "tools/lab/Autoplay.h"

namespace {

using json = nlohmann::ordered_json;
using namespace Brindlewood;
using Tessellon::Contexts;
using Tessellon::GameContext;
using Tessellon::GameEntity;
using Tessellon::GameMatcher;
using Tessellon::GameOverMenuView;
using Tessellon::Lab::Autoplay;
using Tessellon::Lab::AutoplayOptions;

// Level 4 (two targets a bar) with its third target (bar 2) left to expire.
AutoplayOptions MissTheThirdTarget() {
    AutoplayOptions options;
    options.level = 4;
    options.missAt = 3;
    return options;
}

GameOverMenuView& Menu(Autoplay& run) {
    GameContext& game = run.game().contexts().game;
    return *game.GetGroup(GameMatcher::GameOverMenu()).GetSingleEntity()->gameOverMenu().view;
}

Engine::SceneObject& MenuPart(Autoplay& run, const char* name) {
    return *Menu(run).object().FindChild(name);
}

// A finger on the button's middle, lifted again a moment later; the frames run until the
// click has gone through the game's step.
void TapButton(Autoplay& run, const char* name) {
    const Engine::Rect r =
        MenuPart(run, name).GetBehaviour<Engine::Button>()->targetGraphic()->canvasRect();
    const Engine::Screen& screen = run.game().services().screen;
    const Engine::Vector2 at =
        Engine::CanvasViewport::Fit(static_cast<float>(screen.width()),
                                    static_cast<float>(screen.height()))
            .CanvasToTarget(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2});
    const double now = run.game().time();
    run.game().input().Tap(now + 0.001, at, 0.05);
    run.RunTo(now + 0.1);
}

// Once the tiles take taps again, a tap on one that holds no target: the level is lost.
void TapAnEmptyTile(Autoplay& run) {
    GameContext& game = run.game().contexts().game;
    auto tiles = game.GetGroup(GameMatcher::AllOf({GameMatcher::TileView()}));
    run.RunUntil([&] {
        for (GameEntity* tile : tiles.GetEntities()) {
            if (tile->isTileTapEnabled()) {
                return true;
            }
        }
        return false;
    });
    for (GameEntity* tile : tiles.GetEntities()) {
        if (!tile->hasTarget()) {
            const auto position = tile->tileView().value->object().position();
            run.game().input().Tap(run.game().time() + 0.001, run.game().ScreenPointOf(position),
                                   0.05);
            return;
        }
    }
    FAIL() << "every tile holds a target";
}

TEST(GameOverMenuFlow, ContinueTappedOnTheMenuResumesTheLevelWithTheScoreKept) {
    Autoplay run(MissTheThirdTarget());
    run.Run();  // the miss, then the menu's delay
    ASSERT_EQ(run.EventsOf("game_over").size(), 1u);
    ASSERT_TRUE(Menu(run).isEnabled()) << "the menu has appeared";
    ASSERT_TRUE(MenuPart(run, "Continue").activeSelf());
    const int scoreAtFailure = run.Summary()["score"];
    ASSERT_GT(scoreAtFailure, 0);
    const size_t eventsAtFailure = run.events().size();

    run.ClearEnding();
    TapButton(run, "Continue");
    EXPECT_FALSE(Menu(run).isEnabled()) << "hidden by the request";
    run.Run();

    EXPECT_TRUE(run.Summary()["finished"].get<bool>());
    // From bar 2 on: the eleven targets minus the two of bar 1, every one a hit.
    const auto verdicts = run.EventsOf("verdict", eventsAtFailure);
    EXPECT_EQ(verdicts.size(), 9u);
    const auto scores = run.EventsOf("score", eventsAtFailure);
    ASSERT_FALSE(scores.empty());
    EXPECT_GT(scores.front()["value"].get<int>(), scoreAtFailure) << "counted on, not from 0";
    EXPECT_GT(run.Summary()["score"].get<int>(), scoreAtFailure);
}

TEST(GameOverMenuFlow, ContinueIsOfferedOnEveryOtherGameOverWhateverTheChoice) {
    Autoplay run(MissTheThirdTarget());
    std::vector<bool> offered;
    // Lost by the miss; continued; lost again; restarted; lost a third time.
    run.Run();
    offered.push_back(MenuPart(run, "Continue").activeSelf());
    run.ClearEnding();
    TapButton(run, "Continue");
    TapAnEmptyTile(run);
    run.Run();
    offered.push_back(MenuPart(run, "Continue").activeSelf());
    run.ClearEnding();
    TapButton(run, "Restart");
    TapAnEmptyTile(run);
    run.Run();
    offered.push_back(MenuPart(run, "Continue").activeSelf());

    EXPECT_EQ(run.EventsOf("game_over").size(), 3u);
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Menu(run).isEnabled());
    EXPECT_FALSE(run.Summary()["finished"].get<bool>());
}

TEST(GameOverMenuFlow, LevelsLostAndRestartedAgainAndAgainLeaveNoTargetsBehind) {
    // Lost at the first tap each time, so most of the level's targets were still waiting.
    Autoplay run(MissTheThirdTarget());
    GameContext& game = run.game().contexts().game;
    run.Run();
    std::vector<int> entities;
    for (int restart = 0; restart < 5; ++restart) {
        run.ClearEnding();
        TapButton(run, "Restart");
        TapAnEmptyTile(run);
        run.Run();
        ASSERT_TRUE(Menu(run).isEnabled()) << "lost again, restart " << restart;
        entities.push_back(game.count());
        EXPECT_TRUE(game.GetGroup(GameMatcher::UnscheduledTarget()).GetEntities().empty())
            << "restart " << restart;
    }
    EXPECT_EQ(run.EventsOf("game_over").size(), 6u);
    EXPECT_EQ(entities, std::vector<int>(entities.size(), entities.front()));
}

}  // namespace
