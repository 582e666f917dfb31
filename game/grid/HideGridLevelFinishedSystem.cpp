/*
 * Reacts to LevelFinished by turning off the grid entity's ViewEnabled with no wait, and does
 * nothing if there is no grid entity. Tiles are not touched here.
 */
#include "game/grid/HideGridLevelFinishedSystem.h"

namespace Brindlewood::Tessellon {

HideGridLevelFinishedSystem::HideGridLevelFinishedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()),
      _grid(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::GridView(), GameMatcher::ViewEnabled()}))) {}

void HideGridLevelFinishedSystem::Execute(std::vector<GameEntity*>&) {
    if (GameEntity* grid = _grid.GetSingleEntity()) {
        grid->ReplaceViewEnabled(false);
    }
}

}  // namespace Brindlewood::Tessellon
