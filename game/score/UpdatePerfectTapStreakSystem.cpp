/*
 * Turns tap verdicts into the shared streak, one entity at a time in batch order, so a miss
 * between two perfect taps leaves the streak at 1.
 */
#include "game/score/UpdatePerfectTapStreakSystem.h"

#include <cmath>

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

UpdatePerfectTapStreakSystem::UpdatePerfectTapStreakSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::TapSuccess(), GameMatcher::TapFailed()})),
      _game(contexts.game) {
    _game.ReplacePerfectTapStreak(0);
}

void UpdatePerfectTapStreakSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        ProcessEntity(e);
    }
}

void UpdatePerfectTapStreakSystem::ProcessEntity(GameEntity* entity) {
    const float perfectWindow = _game.gameConfig().value->perfectTapWindowMs / 1000.0f;
    // The window reaches both ways and includes its edge: at 50 ms, a tap 0.04 s off to either
    // side counts, while one 0.06 s off succeeds as a tap but still resets the streak.
    if (entity->hasTapSuccess() && std::fabs(entity->tapSuccess().deltaSeconds) <= perfectWindow) {
        IncrementStreak();
    } else {
        ResetStreak();
    }
}

void UpdatePerfectTapStreakSystem::IncrementStreak() {
    _game.ReplacePerfectTapStreak(_game.perfectTapStreak().value + 1);
}

void UpdatePerfectTapStreakSystem::ResetStreak() {
    _game.ReplacePerfectTapStreak(0);
}

}  // namespace Brindlewood::Tessellon
