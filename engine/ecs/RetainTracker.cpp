#include "engine/ecs/RetainTracker.h"

#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void SafeRetainTracker::Retain(const Entity& entity, const void* owner) {
    if (IsRetainedBy(owner)) {
        throw EcsError("Cannot retain " + entity.ToString() + " of context " +
                           entity.contextName() + ": it is already retained by this owner.",
                       "An owner may retain an entity only once; check IsRetainedBy first.");
    }
    if (_count < kInline) {
        _inline[_count] = owner;
    } else {
        _overflow.push_back(owner);
    }
    ++_count;
}

void SafeRetainTracker::Release(const Entity& entity, const void* owner) {
    int at = Find(owner);
    if (at < 0) {
        throw EcsError("Cannot release " + entity.ToString() + " of context " +
                           entity.contextName() + ": it is not retained by this owner.",
                       "An owner can only release an entity it retained.");
    }
    At(at) = At(_count - 1);
    --_count;
    if (_count >= kInline) {
        _overflow.pop_back();
    }
}

}  // namespace Brindlewood::Engine
