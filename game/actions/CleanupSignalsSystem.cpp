/*
 * Destroys the entities that the Signal context holds when cleanup runs.
 */
#include "game/actions/CleanupSignalsSystem.h"

namespace Brindlewood::Tessellon {

void CleanupSignalsSystem::Cleanup() {
    for (SignalEntity* e : _signal.GetEntities()) {
        e->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon
