#include "game/level/GameOverSystem.h"

namespace Brindlewood::Tessellon {

GameOverSystem::GameOverSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::TapFailed(), GameMatcher::TargetExpired()})),
      _game(contexts.game),
      _fills(contexts.game.GetGroup(GameMatcher::TileFill())),
      _effectRequests(contexts.game.GetGroup(GameMatcher::RequestTapSuccessEffect())) {}

void GameOverSystem::Execute(std::vector<GameEntity*>&) {
    // A verdict that comes in the frame a level finishes (a target due just before the end,
    // a last tap) is late: the level has been won and is not lost as well.
    if (_game.isTutorial() || _game.isLevelFinished()) {
        return;
    }
    _game.ReplaceGameOver(_game.beatTime().value);
    _fills.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->ReplaceTileFill(0);
    }
    _effectRequests.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->RemoveRequestTapSuccessEffect();
    }
}

}  // namespace Brindlewood::Tessellon
