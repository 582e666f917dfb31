/*
 * Collects the scored entities into a buffer first, because removing TapScore changes the group.
 */
#include "game/score/CleanupScoreSystem.h"

namespace Brindlewood::Tessellon {

void CleanupScoreSystem::Cleanup() {
    _scores.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->RemoveTapScore();
    }
}

}  // namespace Brindlewood::Tessellon
