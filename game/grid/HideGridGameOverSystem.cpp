/*
 * Reacts to GameOver by putting a timed hide request on the grid entity and on every tile entity
 * in its group, rather than hiding them itself. The duration is read once, so all of them get the
 * same wait. If there is no grid entity, the tiles still get theirs.
 */
#include "game/grid/HideGridGameOverSystem.h"

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

HideGridGameOverSystem::HideGridGameOverSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::GameOver()),
      _game(contexts.game),
      _grid(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::GridView(), GameMatcher::ViewEnabled()}))),
      _tiles(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::ViewEnabled()}))) {}

void HideGridGameOverSystem::Execute(std::vector<GameEntity*>&) {
    const float duration = _game.levelCompleteConfig().value->gameOverDuration;
    if (GameEntity* grid = _grid.GetSingleEntity()) {
        grid->ReplaceWaitThenEnableView(duration, false);
    }
    _tiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        tile->ReplaceWaitThenEnableView(duration, false);
    }
}

}  // namespace Brindlewood::Tessellon
