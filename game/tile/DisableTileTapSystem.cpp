/*
 * Switches tapping off on every entity with a tile view once a level finishes or a game over
 * appears; the triggering entities are ignored, since one pass covers all tiles.
 */
#include "game/tile/DisableTileTapSystem.h"

namespace Brindlewood::Tessellon {

DisableTileTapSystem::DisableTileTapSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _tiles(contexts.game.GetGroup(GameMatcher::TileView())) {}

void DisableTileTapSystem::Execute(std::vector<GameEntity*>&) {
    for (GameEntity* tile : _tiles) {
        tile->isTileTapEnabled(false);
    }
}

}  // namespace Brindlewood::Tessellon
