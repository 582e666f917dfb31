/*
 * Passes each tile with a failed tap to its view; the flag is only read here and stays on the
 * entity for other systems.
 */
#include "game/tile/RenderTapFailedSystem.h"

#include "game/tile/TileView.h"

namespace Brindlewood::Tessellon {

RenderTapFailedSystem::RenderTapFailedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::TapFailed()})) {}

void RenderTapFailedSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* tile : entities) {
        tile->tileView().value->ShowFail();
    }
}

}  // namespace Brindlewood::Tessellon
