/*
 * Takes tap verdicts off their entities, copying each group into one reused buffer first because
 * removal changes the group.
 */
#include "game/tile/CleanupTileSystem.h"

namespace Brindlewood::Tessellon {

void CleanupTileSystem::Cleanup() {
    _successes.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->RemoveTapSuccess();
    }
    _failures.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->isTapFailed(false);
    }
}

}  // namespace Brindlewood::Tessellon
