/*
 * Walks a copy of the group, since clearing the fill-finished flag takes a tile out of it; target
 * and colour may be absent, so each is checked before removal.
 */
#include "game/tile/FinishFillSystem.h"

namespace Brindlewood::Tessellon {

void FinishFillSystem::Cleanup() {
    _finished.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        if (tile->hasTarget()) {
            tile->RemoveTarget();
        }
        tile->ReplaceTileFill(0);
        tile->isFillFinished(false);
        tile->isNextTargetRequested(true);
        if (tile->hasTileFillColor()) {
            tile->RemoveTileFillColor();
        }
    }
}

}  // namespace Brindlewood::Tessellon
