#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/ecs/EntitySet.h"
#include "engine/ecs/EntitySnapshot.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/RetainTracker.h"

namespace Brindlewood::Engine {

class Entity;

struct ContextInfo {
    std::string name;
    std::vector<std::string_view> componentNames;
    std::vector<ComponentType> componentTypes;
};

using EntityFactory = Entity* (*)();

// Owns the entities of one kind, their recycled component instances and the groups over them.
class Context {
public:
    Context(int totalComponents, int startCreationIndex, ContextInfo contextInfo,
            RetainTrackerFactory retainTrackerFactory, EntityFactory entityFactory);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // An enabled entity with no components; a recycled one when any is free.
    [[nodiscard]] Entity* CreateEntity();
    void DestroyAllEntities();
    [[nodiscard]] bool HasEntity(const Entity* entity) const { return _alive.Contains(entity); }

    // A snapshot of every live entity; safe to walk while changing or destroying them.
    [[nodiscard]] EntitySnapshot GetEntities() { return _snapshot.Get(_alive.items()); }
    // Fills buffer with the live entities (cleared first). A buffer is given room for a busy
    // frame on its first use, which is usually long before play gets busy.
    void GetEntities(std::vector<Entity*>& buffer) const;
    [[nodiscard]] int count() const { return _alive.size(); }
    [[nodiscard]] int reusableEntitiesCount() const { return static_cast<int>(_reusable.size()); }
    [[nodiscard]] int retainedEntitiesCount() const { return _retained.size(); }

    // The group of a matcher; an equal matcher gives the same group.
    [[nodiscard]] Group& GetGroup(const Matcher& matcher);

    [[nodiscard]] std::vector<IComponent*>& GetComponentPool(int index) {
        return _componentPools[index];
    }
    // Puts `count` fresh instances of a component type into its pool, so that the first busy
    // moments of play recycle instead of allocating.
    template <class T>
    void PrewarmComponentPool(int index, int count) {
        auto& pool = _componentPools[static_cast<size_t>(index)];
        for (int i = 0; i < count; ++i) {
            pool.push_back(new T());
        }
    }
    void ClearComponentPools();
    // Makes `count` entity objects ready for CreateEntity, so that the first entities of play
    // reuse them instead of allocating.
    void PrewarmEntities(int count);

    [[nodiscard]] const ContextInfo& contextInfo() const { return _info; }
    [[nodiscard]] const std::string& name() const { return _info.name; }
    [[nodiscard]] int totalComponents() const { return _totalComponents; }

    // Destroys every entity and starts the creation indices again.
    void Reset();

    // The error of reading a unique component that no entity of the context holds.
    [[noreturn]] void ThrowNoUniqueEntity(int index) const;

private:
    friend class Entity;

    void OnComponentAdded(Entity* entity, int index, IComponent* component);
    void OnComponentRemoved(Entity* entity, int index, IComponent* component);
    void OnComponentReplaced(Entity* entity, int index, IComponent* previous, IComponent* current);
    void OnEntityReleased(Entity* entity);
    void DestroyEntity(Entity* entity);
    void UpdateGroupsAddedOrRemoved(Entity* entity, int index, IComponent* component);
    static void FreeComponent(IComponent* component);

    int _totalComponents;
    int _startCreationIndex;
    int _creationIndex;
    ContextInfo _info;
    RetainTrackerFactory _retainTrackerFactory;
    EntityFactory _entityFactory;

    std::vector<Entity*> _objects;  // by slot; owned
    EntitySet _alive;
    EntitySet _retained;  // destroyed, still retained by an owner
    static constexpr size_t kPoolReserve = 128;
    std::vector<Entity*> _reusable;
    SnapshotCache _snapshot;

    std::vector<std::vector<IComponent*>> _componentPools;
    std::unordered_map<Matcher, std::unique_ptr<Group>, MatcherHash> _groups;
    std::vector<std::vector<Group*>> _groupsForIndex;
    int _dispatchDepth = 0;
};

}  // namespace Brindlewood::Engine
