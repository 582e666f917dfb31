#pragma once

namespace Brindlewood::Engine {

class Entity;

// Binds a scene object to an entity, so that a ray-cast hit on the object finds the entity.
// The link retains the entity while linked. The scene gives every object one link.
class EntityLink {
public:
    EntityLink() = default;
    EntityLink(const EntityLink&) = delete;
    EntityLink& operator=(const EntityLink&) = delete;
    ~EntityLink();

    // Throws EcsError when already linked.
    void Link(Entity* entity);
    // Releases the entity; throws EcsError when not linked.
    void Unlink();

    [[nodiscard]] Entity* entity() const { return _entity; }
    [[nodiscard]] bool isLinked() const { return _entity != nullptr; }

private:
    Entity* _entity = nullptr;
};

}  // namespace Brindlewood::Engine
