/*
 * Keeps a scene object's entity retained, with the link's own address as owner, until Unlink or
 * destruction.
 */
#include "engine/ecs/EntityLink.h"

#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

EntityLink::~EntityLink() {
    if (_entity != nullptr) {
        _entity->Release(this);
    }
}

void EntityLink::Link(Entity* entity) {
    if (_entity != nullptr) {
        throw EcsError("Cannot link " + entity->ToString() + " of context " +
                           entity->contextName() + ": the object is already linked to " +
                           _entity->ToString() + ".",
                       "Unlink the object before linking it again.");
    }
    // Retain comes first: if it throws, the link stays unlinked and its destructor releases
    // nothing.
    entity->Retain(this);
    _entity = entity;
}

void EntityLink::Unlink() {
    if (_entity == nullptr) {
        throw EcsError("Cannot unlink an object that is not linked to an entity.",
                       "Check isLinked first.");
    }
    Entity* e = _entity;
    // Cleared before Release, so a throw there cannot make the destructor release again.
    _entity = nullptr;
    e->Release(this);
}

}  // namespace Brindlewood::Engine
