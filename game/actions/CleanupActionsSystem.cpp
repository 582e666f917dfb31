/*
 * Destroys the entities that the Action context holds when cleanup runs.
 */
#include "game/actions/CleanupActionsSystem.h"

namespace Brindlewood::Tessellon {

void CleanupActionsSystem::Cleanup() {
    for (ActionEntity* e : _action.GetEntities()) {
        e->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon
