/*
 * Copies each group into a buffer before the loop, because destroying touches and clearing marks
 * changes the groups' membership.
 */
#include "game/input/CleanupInputSystem.h"

namespace Brindlewood::Tessellon {

void CleanupInputSystem::Cleanup() {
    _touches.GetEntities(_touchBuffer);
    for (InputEntity* e : _touchBuffer) {
        e->Destroy();
    }
    _hits.GetEntities(_hitBuffer);
    for (GameEntity* e : _hitBuffer) {
        e->isTouchDownHit(false);
    }
}

}  // namespace Brindlewood::Tessellon
