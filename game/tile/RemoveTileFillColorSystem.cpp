/*
 * Strips the fill colour from tiles that were hit, missed or left to expire; the colour may
 * already be absent, so it is checked before removal.
 */
#include "game/tile/RemoveTileFillColorSystem.h"

namespace Brindlewood::Tessellon {

RemoveTileFillColorSystem::RemoveTileFillColorSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::TapSuccess(), GameMatcher::TapFailed(),
                                         GameMatcher::TargetExpired()})) {}

void RemoveTileFillColorSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        if (e->hasTileFillColor()) {
            e->RemoveTileFillColor();
        }
    }
}

}  // namespace Brindlewood::Tessellon
