#include "engine/ecs/RetainTracker.h"

#include <algorithm>

#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void SafeRetainTracker::Retain(const Entity& entity, const void* owner) {
    if (IsRetainedBy(owner)) {
        throw EcsError("Cannot retain " + entity.ToString() + " of context " +
                           entity.contextName() + ": it is already retained by this owner.",
                       "An owner may retain an entity only once; check IsRetainedBy first.");
    }
    _owners.push_back(owner);
}

void SafeRetainTracker::Release(const Entity& entity, const void* owner) {
    auto it = std::find(_owners.begin(), _owners.end(), owner);
    if (it == _owners.end()) {
        throw EcsError("Cannot release " + entity.ToString() + " of context " +
                           entity.contextName() + ": it is not retained by this owner.",
                       "An owner can only release an entity it retained.");
    }
    *it = _owners.back();
    _owners.pop_back();
}

bool SafeRetainTracker::IsRetainedBy(const void* owner) const {
    return std::find(_owners.begin(), _owners.end(), owner) != _owners.end();
}

}  // namespace Brindlewood::Engine
