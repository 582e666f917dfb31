/*
 * Clears the flag through a copied list, because clearing shrinks the group.
 */
#include "game/target/CleanupTargetsSystem.h"

namespace Brindlewood::Tessellon {

void CleanupTargetsSystem::Cleanup() {
    _expired.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->isTargetExpired(false);
    }
}

}  // namespace Brindlewood::Tessellon
