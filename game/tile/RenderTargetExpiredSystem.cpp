/*
 * Sends tiles with an expired target to their view's failure animation; the tutorial flag belongs
 * to the game context, so it drops the whole batch and not single tiles.
 */
#include "game/tile/RenderTargetExpiredSystem.h"

#include "game/tile/TileView.h"

namespace Brindlewood::Tessellon {

RenderTargetExpiredSystem::RenderTargetExpiredSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::TargetExpired()})),
      _game(contexts.game) {}

void RenderTargetExpiredSystem::Execute(std::vector<GameEntity*>& entities) {
    if (_game.isTutorial()) {
        return;
    }
    for (GameEntity* tile : entities) {
        tile->tileView().value->ShowFail();
    }
}

}  // namespace Brindlewood::Tessellon
