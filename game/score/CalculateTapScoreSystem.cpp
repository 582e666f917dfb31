/*
 * Turns each tap's timing error into points and stores them on the same entity as TapScore.
 * CalculateScore ignores the error's sign and reads the streak from the game context as it stands
 * at that moment.
 */
#include "game/score/CalculateTapScoreSystem.h"

#include <algorithm>
#include <cmath>

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

CalculateTapScoreSystem::CalculateTapScoreSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::TapSuccess()), _game(contexts.game) {}

void CalculateTapScoreSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        e->ReplaceTapScore(CalculateScore(e->tapSuccess().deltaSeconds));
    }
}

int32_t CalculateTapScoreSystem::CalculateScore(double deltaSeconds) {
    const GameConfig& config = *_game.gameConfig().value;
    const double error = std::fabs(deltaSeconds);
    const double perfectWindow = static_cast<double>(config.perfectTapWindowMs / 1000.0f);
    if (error <= perfectWindow) {
        // A streak of 0 here makes a perfect tap worth 0 points.
        int32_t multiplier = std::min(_game.perfectTapStreak().value, config.maxTapScoreMultiplier);
        return multiplier * config.perfectTapScore;
    }
    // With windows of 50 and 150 ms, an error of 100 ms gives 0.5, so scores from 10 to 50 yield
    // 30. An error beyond the tap window goes negative and is clamped to the minimum.
    double ramp =
        (static_cast<double>(config.tapWindowMs) - 1000.0 * error) /
        (static_cast<double>(config.tapWindowMs) - static_cast<double>(config.perfectTapWindowMs));
    float t = std::clamp(static_cast<float>(ramp), 0.0f, 1.0f);
    float score = static_cast<float>(config.minTapScore) +
                  static_cast<float>(config.maxTapScore - config.minTapScore) * t;
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(score));
}

}  // namespace Brindlewood::Tessellon
