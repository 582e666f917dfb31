/*
 * Takes the colour from the verdict and not from the tile's fill colour, so it still works once
 * that is removed; a request already pending on the tile is replaced.
 */
#include "game/tile/RenderTapSuccessSystem.h"

#include "game/tile/TileView.h"

namespace Brindlewood::Tessellon {

RenderTapSuccessSystem::RenderTapSuccessSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::TapSuccess()})) {}

void RenderTapSuccessSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* tile : entities) {
        const Engine::Color color = tile->tapSuccess().targetColor;
        tile->tileView().value->ShowSuccess(color);
        tile->ReplaceRequestTapSuccessEffect(color);
    }
}

}  // namespace Brindlewood::Tessellon
