/*
 * Sums the batch in a local value and replaces Score once, so the total changes in one step rather
 * than tap by tap.
 */
#include "game/score/UpdateScoreSystem.h"

namespace Brindlewood::Tessellon {

UpdateScoreSystem::UpdateScoreSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::TapScore()), _game(contexts.game) {}

void UpdateScoreSystem::Execute(std::vector<GameEntity*>& entities) {
    int32_t score = _game.score().value;
    for (GameEntity* e : entities) {
        score += e->tapScore().value;
    }
    _game.ReplaceScore(score);
}

}  // namespace Brindlewood::Tessellon
