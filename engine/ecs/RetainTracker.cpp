/*
 * Builds the errors for misuse of SafeRetainTracker, kept apart from the inline code that detects
 * it. Retain and Release call these before any owner or count has changed, so a caught error
 * leaves the tracker as it was.
 */
#include "engine/ecs/RetainTracker.h"

#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void SafeRetainTracker::ThrowRetainedTwice(const Entity& entity) {
    throw EcsError("Cannot retain " + entity.ToString() + " of context " + entity.contextName() +
                       ": it is already retained by this owner.",
                   "An owner may retain an entity only once; check IsRetainedBy first.");
}

void SafeRetainTracker::ThrowNotRetained(const Entity& entity) {
    throw EcsError("Cannot release " + entity.ToString() + " of context " + entity.contextName() +
                       ": it is not retained by this owner.",
                   "An owner can only release an entity it retained.");
}

}  // namespace Brindlewood::Engine
