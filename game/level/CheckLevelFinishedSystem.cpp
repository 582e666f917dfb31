/*
 * Checks on each change of BeatTime whether the current level has run out of bars. With 4 bars,
 * bar 4 still plays and bar 5 ends the level.
 */
#include "game/level/CheckLevelFinishedSystem.h"

namespace Brindlewood::Tessellon {

CheckLevelFinishedSystem::CheckLevelFinishedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::BeatTime()), _game(contexts.game) {}

void CheckLevelFinishedSystem::Execute(std::vector<GameEntity*>&) {
    if (_game.isLevelFinished() || _game.hasGameOver()) {
        return;
    }
    GameEntity* current = _game.currentLevelEntity();
    if (current != nullptr && current->hasLevel() &&
        current->level().value.NBars() < _game.beatTime().value.Bar()) {
        // With the level removed and the flag set, later beats cannot finish the same level again.
        current->RemoveLevel();
        _game.isLevelFinished(true);
    }
}

}  // namespace Brindlewood::Tessellon
