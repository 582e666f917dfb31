/*
 * Takes the frame time off the countdown of each waiting tile. When a countdown runs out, the tile
 * asks for a tap effect, loses its countdown and is hidden.
 */
#include "game/tile/ExplodeTilesSystem.h"

#include "engine/core/Random.h"
#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

ExplodeTilesSystem::ExplodeTilesSystem(Contexts& contexts, Engine::Random& random)
    : _game(contexts.game),
      _random(random),
      _tiles(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::TileView(), GameMatcher::ViewEnabled(), GameMatcher::WaitForExplode()}))) {}

void ExplodeTilesSystem::Execute() {
    const float delta = _game.realTime().deltaTime;
    // Works on a copy, because Explode removes a component the group matches on.
    _tiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        float remaining = tile->waitForExplode().explodeInSeconds - delta;
        // Zero counts as run out, so a tile given a wait of 0 bursts on its first pass.
        if (remaining <= 0.0f) {
            Explode(tile);
        } else {
            tile->ReplaceWaitForExplode(remaining);
        }
    }
}

void ExplodeTilesSystem::Explode(GameEntity* tile) {
    RequestTapSuccessEffect(tile);
    tile->RemoveWaitForExplode();
    tile->ReplaceViewEnabled(false);
}

void ExplodeTilesSystem::RequestTapSuccessEffect(GameEntity* tile) {
    const auto& colors = _game.tileConfig().value->fillColors;
    // The upper bound is the last valid index: four colours give Range(0, 3).
    int index = _random.Range(0, static_cast<int>(colors.size()) - 1);
    tile->ReplaceRequestTapSuccessEffect(colors.at(static_cast<size_t>(index)));
}

}  // namespace Brindlewood::Tessellon
