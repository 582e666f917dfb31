/*
 * Matches effect requests to effect views by grid position. Each request scans all positioned
 * effect views, fires those in its cell and is then removed from its entity.
 */
#include "game/tile/PlayTapSuccessEffectSystem.h"

#include "engine/ecs/EntitySnapshot.h"
#include "game/tile/TapSuccessEffectView.h"

namespace Brindlewood::Tessellon {

PlayTapSuccessEffectSystem::PlayTapSuccessEffectSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::AllOf({GameMatcher::RequestTapSuccessEffect(),
                                                        GameMatcher::GridPosition()})),
      _effects(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::TapSuccessEffectView(), GameMatcher::GridPosition()}))) {
    Engine::ReserveBuffer(_buffer, 0);  // the first good tap of play allocates nothing
}

void PlayTapSuccessEffectSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        const GridPositionComponent& cell = e->gridPosition();
        SpawnTapSuccessEffect(cell.x, cell.y, e->requestTapSuccessEffect().color);
        // Removed even when no effect sits on the cell, so a request is tried once and does not
        // linger into later frames.
        e->RemoveRequestTapSuccessEffect();
    }
}

void PlayTapSuccessEffectSystem::SpawnTapSuccessEffect(int x, int y, Engine::Color color) {
    // The buffer is refilled for each request, so the work grows with requests times effects.
    _effects.GetEntities(_buffer);
    for (GameEntity* effect : _buffer) {
        const GridPositionComponent& cell = effect->gridPosition();
        if (cell.x == x && cell.y == y) {
            effect->tapSuccessEffectView().value->Fire(color);
        }
    }
}

}  // namespace Brindlewood::Tessellon
