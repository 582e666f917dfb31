#pragma once

#include <functional>

#include "engine/ecs/Systems.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

// Shared set-up for the game's unit tests: fresh contexts with the designers' records that the
// tests' numbers are worked out with (120 bpm, windows of 100 ms and 30 ms, scores 10 / 50 /
// 100, multiplier cap 4, one bar of count-in).
namespace TestSupport {

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;

struct Records {
    Tessellon::GameConfig game{
        .bpm = 120,
        .countInBars = 1,
        .tapWindowMs = 100,
        .perfectTapWindowMs = 30,
        .tapTargetOffsetMs = 0,
        .musicOffsetMs = 0,
        .minTapScore = 10,
        .maxTapScore = 50,
        .perfectTapScore = 100,
        .maxTapScoreMultiplier = 4,
        .prizeLevelInterval = 5,
        .enableTileTapDelay = 0.25f,
    };
    Tessellon::TileConfig tile{{Engine::Color(1, 0, 0, 1), Engine::Color(0, 1, 0, 1),
                                Engine::Color(0, 0, 1, 1), Engine::Color(1, 1, 1, 1)}};
    Tessellon::LevelCompleteConfig levelComplete{
        .explodeTileInterval = 0.1f, .levelCompleteDuration = 2.0f, .gameOverDuration = 1.0f};
};

class GameFixture {
public:
    GameFixture() {
        contexts.game.SetGameConfig(&records.game);
        contexts.game.SetTileConfig(&records.tile);
        contexts.game.SetLevelCompleteConfig(&records.levelComplete);
        contexts.game.ReplaceRealTime(0.0f, 0.0f);
    }

    // Sets the frame clock for the systems that read it.
    void At(double time, float delta = 1.0f / 60.0f) { contexts.game.ReplaceRealTime(time, delta); }

    static void Tick(Engine::IExecuteSystem& system) { system.Execute(); }
    static void Tick(Engine::ICleanupSystem& system) { system.Cleanup(); }

    Records records;
    Contexts contexts;
    GameContext& game = contexts.game;
};

}  // namespace TestSupport
