/*
 * Gives each entity with a tile view its own burst delay once a level finishes, in the order the
 * group yields them.
 */
#include "game/tile/InitExplodeTilesSystem.h"

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

InitExplodeTilesSystem::InitExplodeTilesSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()),
      _game(contexts.game),
      _tiles(contexts.game.GetGroup(GameMatcher::TileView())) {}

void InitExplodeTilesSystem::Execute(std::vector<GameEntity*>&) {
    InitExplodeTiles();
}

void InitExplodeTilesSystem::InitExplodeTiles() {
    const float interval = _game.levelCompleteConfig().value->explodeTileInterval;
    int i = 0;
    for (GameEntity* tile : _tiles) {
        // With an interval of 0.1 the tiles wait 0, 0.1, 0.2 and so on.
        tile->ReplaceWaitForExplode(interval * static_cast<float>(i));
        ++i;
    }
}

}  // namespace Brindlewood::Tessellon
